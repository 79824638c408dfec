// The editor window's segment import: the import picture and its open dialog, the drops onto the
// window, the check that a file is PCM WAV of at most 16 bits, the job's copy of the segment in
// "segments", the source labels, and the replacement of the segment by another file. Also the
// order in which the window lays out its segment rows, read-outs and progress bar.
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "editor/SegmentLabels.h"
#include "editor/WaveFacts.h"
#include "editor/frmMusic.h"
#include "protocol/LastFolders.h"
#include "protocol/Names.h"
#include "platform/files/FileRuntime.h"
#include "platform/runtime/DoEvents.h"
#include "platform/runtime/VbError.h"
#include "platform/settings/Settings.h"
#include "platform/runtime/Text.h"

namespace editor {

namespace fs = std::filesystem;

namespace {

constexpr const char* kMessage10 =
    "    Operation has failed due to a file general data error, wrong format or corrupt file.";

// The name without its last four characters (the ".wav").
std::string WithoutExtension(const std::string& name) {
    return name.size() > 4 ? name.substr(0, name.size() - 4) : "";
}

// Whether two files hold the same bytes.
bool SameContent(const std::string& a, const std::string& b) {
    std::error_code ec;
    if (fs::file_size(a, ec) != fs::file_size(b, ec) || ec) return false;
    std::ifstream fa(a, std::ios::binary), fb(b, std::ios::binary);
    if (!fa || !fb) return false;
    return std::equal(std::istreambuf_iterator<char>(fa), std::istreambuf_iterator<char>(),
                      std::istreambuf_iterator<char>(fb));
}

}  // namespace

void frmMusic::DesignSegmentAndPitch() {
    Rows.DesignMonitors();
    ImgBack.ZOrder(1);  // the window's background stays the lowest
    Rows.DesignFileRows(LblDoneFileName, LblDoneFile);
    Readouts.DesignReadouts();
    Rows.DesignImportAndExport();
    Readouts.DesignProgressBar();
    Readouts.DesignStatusLine();
    SetOLEDropMode(1);
}

vb::Label& frmMusic::StatusLine() {
    return Label2.Exists(4) ? Label2(4) : Label2.Add(4);
}

// --- Messages ----------------------------------------------------------------------------------

void frmMusic::ShowFileError() {
    frmMessgBox box(MessageBoxBuild::Editor);
    box.MesgBox(*this, "WARNING!", kMessage10, 4, "", "OK", "More", "", false, 10);
    Message = 0;
}

bool frmMusic::AskReplace(const std::string& path) {
    frmMessgBox box(MessageBoxBuild::Editor);
    box.MesgBox(*this, "WARNING!", "File " + path + "already exists; do you want to replace it?", 3, "",
                "Undo", "Continue", "More", false, 11);
    if (Message == 0) return false;
    Message = 0;
    return true;
}

// --- Files -------------------------------------------------------------------------------------

std::string frmMusic::ListedName(const std::string& folder, const std::string& fileName) {
    if (fileName.empty()) return {};
    std::error_code ec;
    if (fs::is_regular_file(fs::path(folder) / fileName, ec)) return fileName;
    const std::string wanted = vb::LCase(fileName);
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        std::error_code e;
        if (!entry.is_regular_file(e)) continue;
        const std::string name = entry.path().filename().string();
        if (vb::LCase(name) == wanted) return name;
    }
    return {};
}

std::string frmMusic::SegmentCopyName() const {
    if (Rows.LblOriginalFileName.Caption().empty()) return {};
    return ListedName(JobFolderPath() + "/segments", Rows.LblOriginalFileName.Caption() + ".wav");
}

// --- Import ------------------------------------------------------------------------------------

// The import picture's and the drops' handlers, forwarding to the panel that owns the rows.
void frmMusic::ImageOpen_MouseDown(int b, int s, float x, float y) {
    Rows.ImageOpen_MouseDown(b, s, x, y);
}
void frmMusic::ImageOpen_MouseUp(int b, int s, float x, float y) {
    Rows.ImageOpen_MouseUp(b, s, x, y);
}
void frmMusic::Form_OLEDragDrop(const std::vector<std::string>& Files) {
    Rows.ImgMonitor_OLEDragDrop(-1, Files);
}
void frmMusic::ImgMonitor_OLEDragDrop(int i, const std::vector<std::string>& Files) {
    Rows.ImgMonitor_OLEDragDrop(i, Files);
}
void frmMusic::LblOriginalFile_OLEDragDrop(const std::vector<std::string>& Files) {
    Rows.LblOriginalFile_OLEDragDrop(Files);
}
void frmMusic::LblOriginalFileName_OLEDragDrop(const std::vector<std::string>& Files) {
    Rows.LblOriginalFileName_OLEDragDrop(Files);
}

// A run-time error inside the import ends it with the window's one message about the file; it
// never ends the program.
void frmMusic::ImportSourceFile() try {
    if (Busy()) return;
    const std::string source = CommonDialog1.FileName;
    bool askedAlready = false;
    if (source == LastImportedPath && !Rows.LblOriginalFileName.Caption().empty()) {
        if (!AskReplace(source)) return;
        askedAlready = true;
    }
    Playback.ImgPlaySource.SetEnabled(true);
    vb::DoEvents();

    const std::size_t cut = source.find_last_of('/');
    const std::string folder = cut == std::string::npos ? std::string(".") : source.substr(0, cut);
    const std::string listed = ListedName(folder, vb::files::FileNamePart(source));
    if (listed.empty() || !vb::files::FileExists(source)) {
        ShowFileError();  // no such file
        return;
    }
    const std::string copy = TargetPath + listed;

    const audio::WavReadResult r = WaveFacts(source);
    if (!UsableWave(r)) {
        ShowFileError();
        return;
    }
    // The job's copy: made when missing; an existing copy of other content is replaced (after
    // asking), so the labels never describe other audio than the one processed.
    try {
        if (!vb::files::FileExists(copy)) {
            vb::files::FileCopy(source, copy);
        } else if (!SameContent(source, copy)) {
            if (!askedAlready && !AskReplace(source)) return;
            vb::files::FileCopy(source, copy);
        }
    } catch (const vb::VbError&) {
        ShowFileError();
        return;
    }
    const double seconds = WaveSeconds(r.DataSize, r.SampleRate, r.BlockAlign);
    LastImportedPath = source;
    protocol::RememberImportFolder(source);
    // A replay of the change must not play a result of other audio. The kept result of an earlier
    // segment stays shown, playable and exportable until a keep replaces it or a replace drops it.
    ForgetLastProcessing();
    Rows.LblOriginalFileName.SetCaption(WithoutExtension(listed));
    Rows.LblOriginalFile.SetCaption(SourceRow(seconds, r.bits, r.DataSize, r.Channels));
    ClearHistory();
    ResetPitchEditor();
} catch (const std::exception&) {
    ShowFileError();
}

void frmMusic::ResetPitchEditor() {
    for (int i = 0; i < kEditPages; ++i) Pages.FraOctava(i).SetVisible(false);
    Bar.ResetInput();
    StatusLine().SetVisible(true);
    Pages.Timer1.SetEnabled(false);
    if (KeptResultExists) {
        SetFunctionBar({PlayButton, UndoButton, ResetButton, ApplyButton});
    } else {
        SetFunctionBar({KeptResultButton, PlayButton, UndoButton, ResetButton, ApplyButton});
    }
    ImgFunctionUp_MouseUp(SourceButton, 1, 1, 1.0f, 1.0f);
    ToneSteps = 0;
    FineNum = 0;
    FineDen = 1;
    Readouts.ClearReadouts();
    ShowStepReadout();
    ClearHistory();
}

void frmMusic::ForgetKeptResult() {
    KeptResultExists = false;
    ResultCurrent = false;
    for (vb::Label* l : {&LblDoneFileName, &LblDoneFile}) l->SetCaption("");
    Playback.ImgPlayDone.SetEnabled(false);
    Rows.ImgExport.SetEnabled(false);
    Bar.ImgFunctionUp(KeptResultButton).SetEnabled(false);
}

void frmMusic::ClearAndReplaceFile(const std::string& NewFile) {
    if (Busy()) return;
    for (int i = 0; i < kEditPages; ++i) Pages.FraOctava(i).SetVisible(false);
    SegmentPath.clear();
    ExportPath.clear();
    ForgetLastProcessing();
    const std::string segments = JobFolderPath() + "/segments";
    const std::string oldCopy = ListedName(segments, Rows.LblOriginalFileName.Caption() + ".wav");
    if (!Rows.LblOriginalFileName.Caption().empty() && !oldCopy.empty())
        vb::files::RemoveFileQuietly(segments + "/" + oldCopy);
    if (!LblDoneFileName.Caption().empty()) {
        std::string done = DonePath;
        if (!done.empty() && done.back() == '/') done.pop_back();
        const std::string kept = ListedName(done, LblDoneFileName.Caption() + ".wav");
        if (!kept.empty()) vb::files::RemoveFileQuietly(DonePath + kept);
    }
    ForgetKeptResult();
    for (vb::Label* l : {&Rows.LblOriginalFile, &Rows.LblOriginalFileName}) l->SetCaption("");
    CommonDialog1.FileName.clear();
    SetFunctionBar({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15});
    EnableStepButtons();
    Playback.ImgPlaySource.SetEnabled(false);
    CommonDialog1.FileName = NewFile;
    ImportSourceFile();
}

}  // namespace editor
