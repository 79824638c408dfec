// The editor window's segment import: the import picture and its open dialog, the drops onto the
// window, the check that a file is PCM WAV of at most 16 bits, the job's copy of the segment in
// "segments", the source labels, and the replacement of the segment by another file. Also the
// design (positions as tables, faces from the skin painter) of the controls this window adds for
// import, pitch change, processing and playback.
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
#include "platform/skin/SkinPainter.h"
#include "platform/runtime/Text.h"

namespace editor {

namespace fs = std::filesystem;

namespace {

constexpr vb::OLE_COLOR kDarkEdge = 0x404040;
constexpr vb::OLE_COLOR kLightEdge = 0xE0E0E0;
constexpr vb::OLE_COLOR kReadoutBack = 0x404040;
constexpr vb::OLE_COLOR kReadoutText = 0x00FF00;
// The pressed frames' place below the window's visible area; the input frame there marks neither
// the source nor the kept result.
constexpr double kPressedFrameLeft = 4480;
constexpr double kInputFrameParkedTop = 6195;
constexpr const char* kWavFilter = "wav files (*.wav)|*.wav";
constexpr const char* kMessage10 =
    "    Operation has failed due to a file general data error, wrong format or corrupt file.";

struct Rect {
    double Left, Top, Width, Height;
};

int Px(double twips) {
    return std::max(1, vb::TwipsToPixels(twips));
}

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

// A picture button's face at a control's size.
vb::Picture Face(const Rect& r, const std::string& caption) {
    return vb::skin::Button(Px(r.Width), Px(r.Height), caption);
}

// The three-dimensional edges of a picture drawn with four lines: top, left, bottom, right.
void PlaceEdges(vb::ControlArray<vb::Line>& lines, const Rect& r, const int (&index)[4]) {
    const double l = r.Left, t = r.Top, rr = r.Left + r.Width, b = r.Top + r.Height;
    const double points[4][4] = {{l, t, rr, t}, {l, t, l, b}, {l, b, rr, b}, {rr, t, rr, b}};
    for (int k = 0; k < 4; ++k) {
        vb::Line& line = lines.Add(index[k]);
        line.SetPoints(points[k][0], points[k][1], points[k][2], points[k][3]);
        line.SetBorderWidth(2);
    }
}

// The function bar: index, rectangle, caption.
struct FunctionBarFace {
    Rect r;
    const char* caption;
};
constexpr FunctionBarFace kFunctionBar[kFunctionButtons] = {
    {{4500, 1740, 855, 345}, "SOURCE"}, {{4500, 2160, 855, 345}, "KEPT"},   {{4500, 2595, 855, 555}, "PLAY"},
    {{4500, 3180, 855, 345}, "UNDO"},   {{4500, 3570, 855, 345}, "RESET"},  {{4500, 3960, 855, 345}, "APPLY"},
    {{4500, 4710, 615, 285}, "-1/4"},   {{4500, 4350, 615, 285}, "+1/4"},   {{4500, 5430, 615, 285}, "-1/2"},
    {{4500, 5070, 615, 285}, "+1/2"},   {{5865, 2100, 825, 270}, "OCTAVE"}, {{5865, 3030, 825, 270}, "TONE"},
    {{5805, 4350, 960, 285}, "1/8"},    {{5760, 4710, 1065, 285}, "1/16"},  {{5715, 5070, 1155, 285}, "1/32"},
    {{5640, 5430, 1305, 285}, "1/64"},
};

// Fills a page array from its column Lefts and row Tops: element = columns x row + column.
void PlaceGrid(vb::ControlArray<vb::Image>& array, const std::vector<double>& lefts,
               const std::vector<double>& tops, double w, double h, const std::string& sign, int count) {
    const int columns = static_cast<int>(lefts.size());
    for (int i = 0; i < count; ++i) {
        const Rect r{lefts[static_cast<std::size_t>(i % columns)],
                     tops[static_cast<std::size_t>(i / columns)], w, h};
        vb::Image& img = array.Add(i);
        img.Move(r.Left, r.Top, r.Width, r.Height);
        img.SetStretch(true);
        img.SetPicture(Face(r, sign + std::to_string(i + 1)));
        img.SetMousePointer(vb::vbCustom);
    }
}

// A digit pad: digits 7 8 9 / 4 5 6 / 1 2 3 in three rows, and 0 on its own place.
void PlacePad(vb::ControlArray<vb::Image>& pad, const double (&lefts)[3], const double (&tops)[3],
              double zeroLeft, double zeroTop) {
    for (int d = 0; d <= 9; ++d) {
        Rect r{zeroLeft, zeroTop, 465, 465};
        if (d > 0) r = Rect{lefts[(d - 1) % 3], tops[2 - (d - 1) / 3], 465, 465};
        vb::Image& img = pad.Add(d);
        img.Move(r.Left, r.Top, r.Width, r.Height);
        img.SetStretch(true);
        img.SetPicture(Face(r, std::to_string(d)));
        img.SetMousePointer(vb::vbCustom);
    }
}

}  // namespace

vb::Frame& frmMusic::Page(vb::ControlArray<vb::Frame>& pages, EditPage page) {
    return pages.Exists(page) ? pages(page) : pages.Add(page);
}

void frmMusic::DesignSegmentAndPitch() {
    // Monitor panels behind the label rows, the waveform, the read-outs and the import/export
    // pictures; they drag the window and take drops.
    const Rect monitors[4] = {
        {600, 480, 6480, 1170}, {600, 1680, 3810, 1365}, {7140, 480, 2280, 1050}, {5445, 1740, 1650, 2580}};
    for (int i = 0; i < 4; ++i) {
        vb::Image& m = ImgMonitor.Add(i);
        m.Move(monitors[i].Left, monitors[i].Top, monitors[i].Width, monitors[i].Height);
        m.SetStretch(true);
        m.SetPicture(vb::skin::Panel(Px(monitors[i].Width), Px(monitors[i].Height), 0x303030));
        m.SetOLEDropMode(1);
        m.ZOrder(1);  // behind the controls they frame
    }
    ImgBack.ZOrder(1);  // the window's background stays the lowest

    // Labels: rectangle, colours.
    struct LabelPlace {
        vb::Label& label;
        Rect r;
        vb::OLE_COLOR fore;
        bool readout;
    };
    const LabelPlace labels[] = {
        {LblSourceHeader, {660, 540, 5700, 255}, 0xC0C0C0, false},
        {LblOriginalFileName, {660, 795, 1900, 255}, vb::vbWhite, false},
        {LblOriginalFile, {660, 795, 5700, 255}, vb::vbWhite, false},
        {LblDoneHeader, {660, 1080, 5700, 255}, 0xC0C0C0, false},
        {LblDoneFileName, {660, 1335, 1900, 255}, vb::vbWhite, false},
        {LblDoneFile, {660, 1335, 5700, 255}, vb::vbWhite, false},
        {lblPlusT, {5535, 2475, 300, 420}, kReadoutText, true},
        {lblTone, {5835, 2475, 1170, 420}, kReadoutText, true},
        {lblPlusS, {5535, 3390, 300, 420}, kReadoutText, true},
        {LblSegment, {5835, 3390, 1170, 420}, kReadoutText, true},
    };
    for (const LabelPlace& p : labels) {
        p.label.Move(p.r.Left, p.r.Top, p.r.Width, p.r.Height);
        p.label.SetForeColor(p.fore);
        if (p.readout) {
            p.label.SetBackStyle(1);
            p.label.SetBackColor(kReadoutBack);
            p.label.SetFont("DejaVu Sans Mono", 14, true);
        } else {
            p.label.SetBackStyle(0);
            p.label.SetFont("DejaVu Sans Mono", 7);
        }
        p.label.ZOrder(0);
    }
    LblSourceHeader.SetCaption(" File Name                TIME    BITS   SIZE   S/M");
    LblDoneHeader.SetCaption(" File Name                TIME    BITS   CNGS   S/M");
    for (vb::Label* l : {&LblOriginalFile, &LblOriginalFileName}) l->SetOLEDropMode(1);

    // The whole-tone gauge: dark halves left and right of the centre, yellow fills hidden.
    LblLeftPosB.Move(5535, 1830, 600, 150);
    LblRightPosB.Move(6390, 1830, 600, 150);
    for (vb::Label* b : {&LblLeftPosB, &LblRightPosB}) {
        b->SetBackStyle(1);
        b->SetBackColor(kReadoutBack);
    }
    LblLeftPos.Move(5545, 1860, 600, 90);
    LblRightPos.Move(6400, 1860, 600, 90);
    for (vb::Label* f : {&LblLeftPos, &LblRightPos}) {
        f->SetBackStyle(1);
        f->SetBackColor(0x00FFFF);
        f->SetVisible(false);
        f->ZOrder(0);
    }

    // The six step buttons and the focus button.
    struct ButtonPlace {
        vb::CommandButton& button;
        Rect r;
        const char* caption;
    };
    const ButtonPlace steps[] = {
        {cmdOctavM, {5535, 2115, 285, 255}, "-"},   {cmdOctavP, {6720, 2115, 285, 255}, "+"},
        {cmdTonM, {5535, 3015, 285, 255}, "-"},     {cmdTonP, {6720, 3000, 285, 255}, "+"},
        {cmdSegmentM, {5535, 3975, 285, 255}, "-"}, {cmdSegmentP, {6720, 3975, 285, 255}, "+"},
    };
    for (const ButtonPlace& b : steps) {
        b.button.Move(b.r.Left, b.r.Top, b.r.Width, b.r.Height);
        // Picture-style buttons: the sign is drawn on the face, in its up, pressed and disabled look.
        const int w = Px(b.r.Width), h = Px(b.r.Height);
        b.button.SetStyle(1);
        b.button.SetPicture(vb::skin::Button(w, h, b.caption));
        b.button.SetDownPicture(vb::skin::Button(w, h, b.caption, vb::skin::Face::Pressed));
        b.button.SetDisabledPicture(vb::skin::Button(w, h, b.caption, vb::skin::Face::Disabled));
        b.button.SetEnabled(false);
    }
    cmdOctavM.SetToolTipText("Three tones down");
    cmdOctavP.SetToolTipText("Three tones up");
    cmdTonM.SetToolTipText("One tone down");
    cmdTonP.SetToolTipText("One tone up");
    cmdSegmentM.SetToolTipText("One fine step down");
    cmdSegmentP.SetToolTipText("One fine step up");
    Command3.Move(9570, 60, 15, 15);

    // Import and export pictures, drawn as three-dimensional buttons by four lines each.
    const Rect open{7260, 585, 2040, 375};
    const Rect exportRect{7260, 1080, 2040, 375};
    ImageOpen.Move(open.Left, open.Top, open.Width, open.Height);
    ImageOpen.SetStretch(true);
    ImageOpen.SetPicture(Face(open, "IMPORT"));
    ImageOpen.SetToolTipText("Import segment");
    ImgExport.Move(exportRect.Left, exportRect.Top, exportRect.Width, exportRect.Height);
    ImgExport.SetStretch(true);
    ImgExport.SetPicture(Face(exportRect, "EXPORT"));
    ImgExport.SetToolTipText("Export the kept result");
    ImgExport.SetEnabled(false);  // nothing to export before a keep
    PlaceEdges(Line1, open, {23, 24, 33, 34});
    PlaceEdges(Line1, exportRect, {28, 29, 25, 26});
    for (int i : {33, 34, 25, 26}) Line1(i).SetBorderColor(kDarkEdge);
    for (int i : {23, 24, 28, 29}) Line1(i).SetBorderColor(kLightEdge);

    // Play and stop pictures of the segment and of the kept result; each stop lies on its play.
    struct PicturePlace {
        vb::Image& image;
        Rect r;
        const char* caption;
        bool visible;
    };
    const PicturePlace plays[] = {
        {ImgPlaySource, {6420, 795, 600, 255}, "PLAY", true},
        {ImgStopSource, {6420, 795, 600, 255}, "STOP", false},
        {ImgPlayDone, {6420, 1335, 600, 255}, "PLAY", true},
        {ImgStopDone, {6420, 1335, 600, 255}, "STOP", false},
    };
    for (const PicturePlace& p : plays) {
        p.image.Move(p.r.Left, p.r.Top, p.r.Width, p.r.Height);
        p.image.SetStretch(true);
        p.image.SetPicture(Face(p.r, p.caption));
        p.image.SetVisible(p.visible);
        p.image.SetEnabled(false);
        p.image.SetMousePointer(vb::vbCustom);
    }

    // The waveform view and the progress bar over it (shown only while a run goes on).
    PicGraph.Move(660, 1740, 3690, 1245);
    PicGraph.SetScaleMode(vb::vbPixels);
    PicGraph.SetBackColor(0);
    FillBarPicH1.Move(660, 2715, 3690, 255);
    FillBarPicH1.InitDesign(nullptr);
    FillBarPicH1.BackColor(0x808080);
    FillBarPicH1.Max(116);
    FillBarPicH1.FillColor(3);
    FillBarPicH1.BorderStyle(3);
    FillBarPicH1.SetVisible(false);

    // The pressed frames, parked below the window, then the function bar over them.
    const struct {
        vb::Label& frame;
        double top;
    } pressed[] = {{ShapeC, 7980}, {ShapeP, 7455}, {ShapeAd, kInputFrameParkedTop}};
    for (const auto& p : pressed) {
        p.frame.Move(kPressedFrameLeft, p.top, 895, 385);
        p.frame.SetBackStyle(0);
        p.frame.SetBorderStyle(1);
        p.frame.SetForeColor(vb::vbGreen);
    }
    for (int i = 0; i < kFunctionButtons; ++i) {
        const Rect& r = kFunctionBar[i].r;
        vb::Image& b = ImgFunctionUp.Add(i);
        b.Move(r.Left, r.Top, r.Width, r.Height);
        b.SetStretch(true);
        b.SetPicture(Face(r, kFunctionBar[i].caption));
        b.SetEnabled(false);
        b.SetMousePointer(vb::vbCustom);
    }
    const Rect& play = kFunctionBar[PlayButton].r;
    Imgstopchang.Move(play.Left, play.Top, play.Width, play.Height);
    Imgstopchang.SetStretch(true);
    Imgstopchang.SetPicture(Face(play, "STOP"));
    Imgstopchang.SetVisible(false);
    Imgstopchang.SetEnabled(false);
    ShapeD.SetBorderColor(vb::vbGreen);
    ShapeD.SetVisible(false);

    // The edit pages with the fine-step arrays that the enabling rules switch.
    for (int i = 0; i < kEditPages; ++i) {
        vb::Frame& page = Page(FraOctava, EditPage(i));
        page.Move(660, 3105, 3690, 2685);
        page.SetBackColor(0x383838);
        page.SetVisible(false);
    }
    PlaceGrid(ImgTon8Up, {2025, 2550}, {570, 1095, 1620, 2150}, 465, 465, "+", 8);
    PlaceGrid(ImgTon8RedUp, {585, 1110}, {570, 1095, 1620, 2150}, 465, 465, "-", 8);
    PlaceGrid(ImgTon16Up, {2040, 2430, 2820, 3210}, {825, 1185, 1545, 1905}, 315, 255, "+", 16);
    PlaceGrid(ImgTon16RedUp, {150, 540, 930, 1320}, {1185, 1545, 1905, 2265}, 315, 255, "-", 16);
    PlacePad(ImgTon32Up, {2160, 2625, 3090}, {465, 930, 1395}, 2160, 1860);
    PlacePad(ImgTon32RedUp, {120, 585, 1050}, {435, 900, 1365}, 120, 1830);

    // The status line that an import shows.
    vb::Label& status = Label2.Exists(4) ? Label2(4) : Label2.Add(4);
    status.Move(660, 5790, 3690, 195);
    status.SetBackStyle(0);
    status.SetForeColor(kReadoutText);
    status.SetFont("DejaVu Sans", 7);
    status.SetCaption("System Ready...");

    SetOLEDropMode(1);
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
    cmdOctavP.Click = [this] { cmdOctavP_Click(); };
    cmdOctavM.Click = [this] { cmdOctavM_Click(); };
    cmdTonP.Click = [this] { cmdTonP_Click(); };
    cmdTonM.Click = [this] { cmdTonM_Click(); };
    cmdSegmentP.Click = [this] { cmdSegmentP_Click(); };
    cmdSegmentM.Click = [this] { cmdSegmentM_Click(); };
    ImgFunctionUp.MouseUp = [this](int i, int b, int s, float x, float y) {
        ImgFunctionUp_MouseUp(i, b, s, x, y);
    };
    ImgExport.Click = [this] { ImgExport_Click(); };
    ImgExport.MouseDown = [this](int b, int s, float x, float y) { ImgExport_MouseDown(b, s, x, y); };
    ImgExport.MouseUp = [this](int b, int s, float x, float y) { ImgExport_MouseUp(b, s, x, y); };
    ImgPlaySource.Click = [this] { ImgPlaySource_Click(); };
    ImgStopSource.Click = [this] { ImgStopSource_Click(); };
    ImgPlayDone.Click = [this] { ImgPlayDone_Click(); };
    ImgStopDone.MouseDown = [this](int b, int s, float x, float y) { ImgStopDone_MouseDown(b, s, x, y); };
    Imgstopchang.Click = [this] { Imgstopchang_Click(); };
    Timer4.OnTimer = [this] { Timer4_Timer(); };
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
    ImgPlaySource.SetEnabled(true);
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
    for (int i = 0; i < kEditPages; ++i) FraOctava(i).SetVisible(false);
    // A new segment is the input: neither the source nor the kept result is chosen, as at start.
    ShapeAd.Move(kPressedFrameLeft, kInputFrameParkedTop);
    chosenInput_ = SourceButton;
    if (Label2.Exists(4)) Label2(4).SetVisible(true);
    Timer1.SetEnabled(false);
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
    ImgPlayDone.SetEnabled(false);
    ImgExport.SetEnabled(false);
    ImgFunctionUp(KeptResultButton).SetEnabled(false);
}

void frmMusic::ClearAndReplaceFile(const std::string& NewFile) {
    if (Busy()) return;
    for (int i = 0; i < kEditPages; ++i) FraOctava(i).SetVisible(false);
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
    ImgPlaySource.SetEnabled(false);
    CommonDialog1.FileName = NewFile;
    ImportSourceFile();
}

}  // namespace editor
