// The editor window's segment import: the import picture and its open dialog, the drops onto the
// window, the check that a file is PCM WAV of at most 16 bits, the job's copy of the segment in
// "segments", the source labels, and the replacement of the segment by another file. Also the
// layout tables of the controls this window adds for import, pitch change, processing and playback.
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "editor/SegmentLabels.h"
#include "editor/WaveFacts.h"
#include "dialogs/Layout.h"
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

constexpr vb::OLE_COLOR kDarkEdge = 0x404040;
constexpr vb::OLE_COLOR kLightEdge = 0xE0E0E0;
constexpr vb::OLE_COLOR kReadoutBack = 0x404040;
constexpr vb::OLE_COLOR kReadoutText = 0x00FF00;
constexpr const char* kWavFilter = "wav files (*.wav)|*.wav";
constexpr const char* kMessage10 =
    "    Operation has failed due to a file general data error, wrong format or corrupt file.";

bool EndsWithWav(const std::string& path) {
    const std::string l = vb::LCase(path);
    return l.size() >= 3 && l.compare(l.size() - 3, 3, "wav") == 0;
}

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

// The three-dimensional edges of a picture drawn with four lines: top, left, bottom, right.
void PlaceEdges(vb::ControlArray<vb::Line>& lines, const vb::Control& picture, const int (&index)[4]) {
    const double l = picture.Left(), t = picture.Top(), r = l + picture.Width(), b = t + picture.Height();
    const double points[4][4] = {{l, t, r, t}, {l, t, l, b}, {l, b, r, b}, {r, t, r, b}};
    for (int k = 0; k < 4; ++k) {
        vb::Line& line = lines.Add(index[k]);
        line.SetPoints(points[k][0], points[k][1], points[k][2], points[k][3]);
        line.SetBorderWidth(2);
    }
}

const dialogs::TextLook kRowLook{0xC0C0C0, {}, "DejaVu Sans Mono", 7};
const dialogs::TextLook kFileLook{vb::vbWhite, {}, "DejaVu Sans Mono", 7};
const dialogs::TextLook kReadoutLook{kReadoutText, kReadoutBack, "DejaVu Sans Mono", 14, true};
const dialogs::TextLook kGaugeLook{vb::vbBlack, kReadoutBack};
const dialogs::TextLook kGaugeFillLook{vb::vbBlack, 0x00FFFF};
const dialogs::TextLook kStatusLook{kReadoutText, {}, "DejaVu Sans", 7};

}  // namespace

void frmMusic::DesignSegmentAndPitch() {
    DesignMonitors();
    DesignFileRows();
    DesignReadouts();
    DesignImportAndPlay();
    DesignStatusLine();
    SetOLEDropMode(1);
}

// Monitor panels behind the label rows, the waveform, the read-outs and the import/export
// pictures; they drag the window and take drops.
void frmMusic::DesignMonitors() {
    const dialogs::Painted panel = dialogs::Panel(0x303030);
    const dialogs::LayoutRow rows[] = {
        {.control = ImgMonitor.Add(0),
         .place = {{600, 480, 6480, 1170}},
         .picture = panel,
         .dropTarget = true},
        {.control = ImgMonitor.Add(1),
         .place = {{600, 1680, 3810, 1365}},
         .picture = panel,
         .dropTarget = true},
        {.control = ImgMonitor.Add(2),
         .place = {{7140, 480, 2280, 1050}},
         .picture = panel,
         .dropTarget = true},
        {.control = ImgMonitor.Add(3),
         .place = {{5445, 1740, 1650, 2580}},
         .picture = panel,
         .dropTarget = true},
    };
    dialogs::ApplyLayout(rows);
    for (int i = 0; i < 4; ++i) ImgMonitor(i).ZOrder(1);  // behind the controls they frame
    ImgBack.ZOrder(1);  // the window's background stays the lowest
}

// The rows of the segment and of the kept result, each under its header.
void frmMusic::DesignFileRows() {
    const dialogs::LayoutRow rows[] = {
        {.control = LblSourceHeader,
         .place = {{660, 540, 5700, 255}},
         .caption = " File Name                TIME    BITS   SIZE   S/M",
         .text = &kRowLook},
        {.control = LblOriginalFileName,
         .place = {{660, 795, 1900, 255}},
         .text = &kFileLook,
         .dropTarget = true},
        {.control = LblOriginalFile,
         .place = {{660, 795, 5700, 255}},
         .text = &kFileLook,
         .dropTarget = true},
        {.control = LblDoneHeader,
         .place = {{660, 1080, 5700, 255}},
         .caption = " File Name                TIME    BITS   CNGS   S/M",
         .text = &kRowLook},
        {.control = LblDoneFileName, .place = {{660, 1335, 1900, 255}}, .text = &kFileLook},
        {.control = LblDoneFile, .place = {{660, 1335, 5700, 255}}, .text = &kFileLook},
    };
    dialogs::ApplyLayout(rows);
    for (const dialogs::LayoutRow& row : rows) row.control.ZOrder(0);
}

// The two read-outs with the whole-tone gauge over them (dark halves left and right of the centre,
// yellow fills hidden), and the focus button.
void frmMusic::DesignReadouts() {
    const dialogs::LayoutRow readouts[] = {
        {.control = lblPlusT, .place = {{5535, 2475, 300, 420}}, .text = &kReadoutLook},
        {.control = lblTone, .place = {{5835, 2475, 1170, 420}}, .text = &kReadoutLook},
        {.control = lblPlusS, .place = {{5535, 3390, 300, 420}}, .text = &kReadoutLook},
        {.control = LblSegment, .place = {{5835, 3390, 1170, 420}}, .text = &kReadoutLook},
    };
    dialogs::ApplyLayout(readouts);
    for (const dialogs::LayoutRow& row : readouts) row.control.ZOrder(0);
    const dialogs::LayoutRow rows[] = {
        {.control = LblLeftPosB, .place = {{5535, 1830, 600, 150}}, .text = &kGaugeLook},
        {.control = LblRightPosB, .place = {{6390, 1830, 600, 150}}, .text = &kGaugeLook},
        {.control = LblLeftPos, .place = {{5545, 1860, 600, 90}}, .text = &kGaugeFillLook, .visible = false},
        {.control = LblRightPos, .place = {{6400, 1860, 600, 90}}, .text = &kGaugeFillLook, .visible = false},
        {.control = Command3, .place = {{9570, 60, 15, 15}}},
    };
    dialogs::ApplyLayout(rows);
    LblLeftPos.ZOrder(0);
    LblRightPos.ZOrder(0);
}

// Import and export pictures, drawn as three-dimensional buttons by four lines each; the progress
// bar over the waveform view (shown only while a run goes on).
void frmMusic::DesignImportAndPlay() {
    const dialogs::Painted face = dialogs::Button();
    const dialogs::LayoutRow rows[] = {
        {.control = ImageOpen,
         .place = {{7260, 585, 2040, 375}},
         .picture = face,
         .caption = "IMPORT",
         .tip = "Import segment"},
        // Nothing to export before a keep.
        {.control = ImgExport,
         .place = {{7260, 1080, 2040, 375}},
         .picture = face,
         .caption = "EXPORT",
         .tip = "Export the kept result",
         .enabled = false},
        {.control = FillBarPicH1, .place = {{660, 2715, 3690, 255}}},
    };
    dialogs::ApplyLayout(rows);
    PlaceEdges(Line1, ImageOpen, {23, 24, 33, 34});
    PlaceEdges(Line1, ImgExport, {28, 29, 25, 26});
    for (int i : {33, 34, 25, 26}) Line1(i).SetBorderColor(kDarkEdge);
    for (int i : {23, 24, 28, 29}) Line1(i).SetBorderColor(kLightEdge);
    FillBarPicH1.InitDesign(nullptr);
    FillBarPicH1.BackColor(0x808080);
    FillBarPicH1.Max(116);
    FillBarPicH1.FillColor(3);
    FillBarPicH1.BorderStyle(3);
    FillBarPicH1.SetVisible(false);
}

// The status line that an import shows.
void frmMusic::DesignStatusLine() {
    const dialogs::LayoutRow rows[] = {
        {.control = Label2.Exists(4) ? Label2(4) : Label2.Add(4), .place = {{660, 5790, 3690, 195}},
         .caption = "System Ready...", .text = &kStatusLook},
    };
    dialogs::ApplyLayout(rows);
}

void frmMusic::WireSegmentAndPitch() {
    ImageOpen.MouseDown = [this](int b, int s, float x, float y) { ImageOpen_MouseDown(b, s, x, y); };
    ImageOpen.MouseUp = [this](int b, int s, float x, float y) { ImageOpen_MouseUp(b, s, x, y); };
    ImgMonitor.OLEDragDrop = [this](int i, const std::vector<std::string>& f) {
        ImgMonitor_OLEDragDrop(i, f);
    };
    ImgMonitor.MouseDown = [this](int, int, int, float, float) { DragWindow(); };
    LblOriginalFile.OLEDragDrop = [this](const std::vector<std::string>& f) {
        LblOriginalFile_OLEDragDrop(f);
    };
    LblOriginalFileName.OLEDragDrop = [this](const std::vector<std::string>& f) {
        LblOriginalFileName_OLEDragDrop(f);
    };
    ImgExport.Click = [this] { ImgExport_Click(); };
    ImgExport.MouseDown = [this](int b, int s, float x, float y) { ImgExport_MouseDown(b, s, x, y); };
    ImgExport.MouseUp = [this](int b, int s, float x, float y) { ImgExport_MouseUp(b, s, x, y); };
    Command3.Click = [this] { RunToneKey(vk::Enter); };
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
    if (LblOriginalFileName.Caption().empty()) return {};
    return ListedName(JobFolderPath() + "/segments", LblOriginalFileName.Caption() + ".wav");
}

// --- Import ------------------------------------------------------------------------------------

void frmMusic::ImageOpen_MouseDown(int, int, float, float) {
    for (int i : {24, 23}) Line1(i).SetBorderColor(kDarkEdge);
    for (int i : {34, 33}) Line1(i).SetBorderColor(kLightEdge);
}

void frmMusic::ImageOpen_MouseUp(int, int, float, float) {
    for (int i : {33, 34}) Line1(i).SetBorderColor(kDarkEdge);
    for (int i : {23, 24}) Line1(i).SetBorderColor(kLightEdge);
    if (Busy()) return;
    if (SegmentPath.empty()) {
        if (vb::GetSetting(protocol::kSettingsApp, protocol::kMessagesSection, "Msg9", "0") == "0") {
            frmMessgBox box(MessageBoxBuild::Editor);
            box.MesgBox(*this, "WARNING!", "YOU MUST FIRST SET FILE'S LOCATION BEFORE IMPORTING JOB'S FILE.",
                        4, "", "OK", "", "", true, 9);
            Message = 0;
        }
        ChooseFolder("Segment Files Location");
        if (SegmentPath.empty()) return;
    }
    CommonDialog1.DialogTitle = "Music File Import";
    CommonDialog1.InitDir = SegmentPath;
    try {
        CommonDialog1.Filter = kWavFilter;
        CommonDialog1.CancelError = true;
        CommonDialog1.ShowOpen();
    } catch (const vb::VbError&) {
        return;  // Cancel, or a dialog that failed: nothing happens
    }
    if (!CommonDialog1.FileName.empty()) ImportSourceFile();
}

void frmMusic::Form_OLEDragDrop(const std::vector<std::string>& Files) {
    ImgMonitor_OLEDragDrop(-1, Files);
}

void frmMusic::ImgMonitor_OLEDragDrop(int, const std::vector<std::string>& Files) {
    if (Files.empty() || Busy()) return;  // a drop without a file list is ignored
    CommonDialog1.FileName.clear();
    const std::string& first = Files.front();
    if (Files.size() == 1 && EndsWithWav(first)) {
        CommonDialog1.FileName = first;
        ImportSourceFile();
        return;
    }
    const std::size_t cut = first.find_last_of('/');
    const std::string folder = cut == std::string::npos ? std::string() : first.substr(0, cut);
    CommonDialog1.FileName = folder;
    if (EndsWithWav(first)) {
        CommonDialog1.FileName = folder + "/" + ListedName(folder, vb::files::FileNamePart(first));
        ImportSourceFile();
    }
}

void frmMusic::LblOriginalFile_OLEDragDrop(const std::vector<std::string>& Files) {
    if (Files.empty() || Busy()) return;
    CommonDialog1.FileName.clear();
    if (EndsWithWav(Files.front())) {
        CommonDialog1.FileName = Files.front();
        ImportSourceFile();
    }
}

void frmMusic::LblOriginalFileName_OLEDragDrop(const std::vector<std::string>& Files) {
    LblOriginalFile_OLEDragDrop(Files);
}

// A run-time error inside the import ends it with the window's one message about the file; it
// never ends the program.
void frmMusic::ImportSourceFile() try {
    if (Busy()) return;
    const std::string source = CommonDialog1.FileName;
    bool askedAlready = false;
    if (source == LastImportedPath && !LblOriginalFileName.Caption().empty()) {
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
    ForgetLastProcessing();  // a replay of the change must not play a result of other audio
    if (KeptResultExists && KeptBaseName != listed) ForgetKeptResult();
    LblOriginalFileName.SetCaption(WithoutExtension(listed));
    LblOriginalFile.SetCaption(SourceRow(seconds, r.bits, r.DataSize, r.Channels));
    ClearHistory();
    ResetPitchEditor();
} catch (const std::exception&) {
    ShowFileError();
}

void frmMusic::ResetPitchEditor() {
    for (int i = 0; i < kEditPages; ++i) Pages.FraOctava(i).SetVisible(false);
    Bar.ResetInput();
    if (Label2.Exists(4)) Label2(4).SetVisible(true);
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
    lblTone.SetCaption("");
    LblSegment.SetCaption("");
    ShowStepReadout();
    ClearHistory();
}

void frmMusic::ForgetKeptResult() {
    KeptResultExists = false;
    ResultCurrent = false;
    for (vb::Label* l : {&LblDoneFileName, &LblDoneFile}) l->SetCaption("");
    Playback.ImgPlayDone.SetEnabled(false);
    ImgExport.SetEnabled(false);
    Bar.ImgFunctionUp(KeptResultButton).SetEnabled(false);
}

void frmMusic::ClearAndReplaceFile(const std::string& NewFile) {
    if (Busy()) return;
    for (int i = 0; i < kEditPages; ++i) Pages.FraOctava(i).SetVisible(false);
    SegmentPath.clear();
    ExportPath.clear();
    ForgetLastProcessing();
    const std::string segments = JobFolderPath() + "/segments";
    const std::string oldCopy = ListedName(segments, LblOriginalFileName.Caption() + ".wav");
    if (!LblOriginalFileName.Caption().empty() && !oldCopy.empty())
        vb::files::RemoveFileQuietly(segments + "/" + oldCopy);
    if (!LblDoneFileName.Caption().empty()) {
        std::string done = DonePath;
        if (!done.empty() && done.back() == '/') done.pop_back();
        const std::string kept = ListedName(done, LblDoneFileName.Caption() + ".wav");
        if (!kept.empty()) vb::files::RemoveFileQuietly(DonePath + kept);
    }
    ForgetKeptResult();
    for (vb::Label* l : {&LblOriginalFile, &LblOriginalFileName}) l->SetCaption("");
    CommonDialog1.FileName.clear();
    SetFunctionBar({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15});
    EnableStepButtons();
    Playback.ImgPlaySource.SetEnabled(false);
    CommonDialog1.FileName = NewFile;
    ImportSourceFile();
}

}  // namespace editor
