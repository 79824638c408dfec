#include "editor/ModPlatform.h"

#include <filesystem>

#include "platform/files/FileRuntime.h"
#include "platform/runtime/MsgBox.h"
#include "platform/runtime/PrivateFolder.h"
#include "platform/runtime/VbError.h"
#include "platform/shell/Shell.h"
#include "platform/sound/DirectSound.h"
#include "platform/windows/WindowRegistry.h"
#include "protocol/HandOver.h"
#include "protocol/Names.h"
#include "protocol/Opening.h"

namespace editor {

namespace fs = std::filesystem;

namespace {

// The manager writes the hand-over before it starts an editor, so it is normally there at once.
constexpr long kHandOverWaitMs = 10000;

}  // namespace

std::unique_ptr<frmMusic> Main() {
    // The manager is found through the window registry, which lives only in a folder private to the
    // user: without one the editor says why rather than end without a word.
    if (const vb::OpenedFolder runtime = vb::OpenRuntimeFolder(); runtime.Fd.Get() < 0) {
        vb::MsgBox("The job cannot start: no folder private to you can be had for the run-time files (" +
                       runtime.Refusal + ").",
                   vb::vbExclamation, protocol::kEditorTitle);
        return nullptr;
    }
    if (vb::FindWindowA(nullptr, protocol::kManagerTitle) == 0) return nullptr;
    // The job folder and all that goes into it are the user's alone.
    protocol::MakeNewFilesPrivate();
    vb::sound::SetSilentOutputNotice([] {
        vb::MsgBox("No sound device was found, so playback will be silent.", vb::vbInformation, protocol::kEditorTitle);
    });
    protocol::HandOverTaking taken;
    const bool handed = protocol::WaitFor(
        [&] {
            taken = protocol::TakeHandOver();
            return !taken.Text.empty() || taken.Lasting;
        },
        kHandOverWaitMs);
    if (!taken.Trouble.empty()) {
        vb::MsgBox("The job cannot start: " + taken.Trouble + ".", vb::vbExclamation, protocol::kEditorTitle);
        return nullptr;
    }
    if (!handed) {
        // Without a hand-over there is no job (the settings store may be held by another program,
        // which the store tells): the editor says so rather than end without a word.
        vb::MsgBox(std::string("The job cannot start: no job was handed over by ") + protocol::kManagerTitle + ".",
                   vb::vbExclamation, protocol::kEditorTitle);
        return nullptr;
    }
    const auto job = protocol::SplitHandOver(taken.Text);
    if (!job) return nullptr;
    if (const protocol::JobRootFound found = protocol::FindJobRoot(); found.Path.empty()) {
        vb::MsgBox("The job \"" + job->Name + "\" cannot open: " + found.Trouble + ".", vb::vbExclamation,
                   protocol::kEditorTitle);
        return nullptr;
    }
    // Only a job folder inside the job root is ever made or emptied, in the root as opened here.
    auto root = protocol::OpenJobRoot(job->Folder);
    if (!root) {
        vb::MsgBox("The job \"" + job->Name + "\" cannot open: the folder \"" + job->Folder +
                       "\" cannot be opened as the folder of the job folders (\"" + protocol::JobRoot() + "\").",
                   vb::vbExclamation, protocol::kEditorTitle);
        return nullptr;
    }
    vb::Sleep(3000);
    if (job->Kind != protocol::kMusicKind) return nullptr;

    auto form = std::make_unique<frmMusic>();
    form->ApPath = protocol::JobRoot();
    form->UseJobRoot(std::move(*root));
    form->Load();
    if (form->LoadFailed) {
        vb::MsgBox("The job \"" + job->Name + "\" cannot open. " + form->LoadError, vb::vbExclamation,
                   protocol::kEditorTitle);
        return nullptr;
    }
    // Titled with the job's name, the window can be found by the manager. Before it shows, the
    // editor makes sure that the manager still opens the job: a job that the manager gave up, or
    // never finished starting, is not taken, and the editor ends without a word (the manager has
    // told the user why the job did not open).
    form->SetCaption(job->Name);
    form->LblJobName.SetCaption(job->Name);
    if (!protocol::OpeningGoesOn(form->hWnd(), job->Name)) return nullptr;
    form->Show();
    return form;
}

void PurgeFolder(std::string& path, bool removeFolder) {
    if (!path.empty() && (path.back() == '\\' || path.back() == '/')) path.pop_back();
    for (const std::string& name : vb::files::ListFiles(path, "*")) vb::files::Kill(path + "/" + name);
    if (removeFolder) vb::files::RmDir(path);
}

std::int16_t InStrRevI(const std::string& text, const std::string& part) {
    if (part.empty() || part.size() > text.size()) return 0;
    const auto at = text.rfind(part);
    return at == std::string::npos ? 0 : static_cast<std::int16_t>(at + 1);
}

}  // namespace editor
