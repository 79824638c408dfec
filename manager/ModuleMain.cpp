#include "manager/ModuleMain.h"

#include <cstdlib>
#include <filesystem>

#include "platform/fonts/Fonts.h"
#include "platform/runtime/BusyLoop.h"
#include "platform/runtime/MsgBox.h"
#include "platform/runtime/PrivateFolder.h"
#include "platform/runtime/Trust.h"
#include "platform/shell/Shell.h"
#include "platform/runtime/Text.h"
#include "protocol/HandOver.h"

namespace manager {

namespace fs = std::filesystem;

namespace {

// The display font `file`, opened once, when it may be loaded: nobody but the user or the system can
// have put or changed it. The user is told why not.
vb::files::UniqueFd TrustedFont(const fs::path& file) {
    vb::TrustedFile font = vb::OpenTrustedFile(file);
    if (!font.Refusal.empty()) {
        vb::MsgBox("The display font \"" + file.string() + "\" is not used: " + font.Refusal + ".", vb::vbExclamation,
                   vb::App::Title());
    }
    return std::move(font.Fd);
}

}  // namespace

std::vector<std::string> InstallDisplayFont(const std::string& programFolder, const std::string& userFontFolder) {
    // The font is taken by its exact name only, where it is installed and where it is shipped, and
    // loaded from the file as it was checked.
    const fs::path fonts = userFontFolder.empty() ? fs::path(vb::UserFontFolder()) : fs::path(userFontFolder);
    std::error_code ec;
    if (const fs::path installed = fonts / "Digit.ttf";
        !fonts.empty() && fs::exists(fs::symlink_status(installed, ec))) {
        if (const vb::files::UniqueFd font = TrustedFont(installed); font.Get() >= 0) {
            return vb::AddFontResource(font.Get());
        }
    }
    // What is installed stays in the user's fonts for good.
    const fs::path shipped = fs::path(programFolder) / "Digit.ttf";
    if (programFolder.empty() || !fs::exists(fs::symlink_status(shipped, ec))) return {};
    const vb::files::UniqueFd font = TrustedFont(shipped);
    if (font.Get() < 0) return {};
    auto families = vb::InstallUserFont(font.Get(), "Digit.ttf", fonts.string());
    // A user font folder that cannot be written, or cannot be trusted, still leaves the font usable
    // by this program.
    return families.empty() ? vb::AddFontResource(font.Get()) : families;
}

std::unique_ptr<frmHL> Main() {
    // The window registry and the instance lock live only in a folder of the user's own: without
    // one no editor could find the manager.
    if (const vb::OpenedFolder runtime = vb::OpenRuntimeFolder(); runtime.Fd.Get() < 0) {
        vb::MsgBox(vb::App::Title() + " cannot run: no folder private to you can be had for its run-time files (" +
                       runtime.Refusal + ").",
                   vb::vbOKOnly | vb::vbCritical, vb::App::Title());
        return nullptr;
    }
    // Job folders only where nobody else can swap them.
    if (const protocol::JobRootFound root = protocol::FindJobRoot(); root.Path.empty()) {
        vb::MsgBox(vb::App::Title() + " cannot run: " + root.Trouble + ".", vb::vbOKOnly | vb::vbCritical,
                   vb::App::Title());
        return nullptr;
    }
    InstallDisplayFont(vb::App::Path());
    if (vb::App::PrevInstance()) {
        vb::MsgBox(vb::App::Title() + " already running", vb::vbOKOnly, vb::App::Title());
        return nullptr;
    }
    auto form = std::make_unique<frmHL>();
    form->Show();
    return form;
}

void BusyWait(std::int32_t n) {
    if (n < 0) return;
    vb::SpinRounds(static_cast<std::int64_t>(n) * 23000 + 1);
}

}  // namespace manager
