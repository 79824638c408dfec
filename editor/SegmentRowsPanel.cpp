// The segment rows panel: the layout of the monitor panels, the file rows and the import and export
// pictures, the pictures' pressed edges, the import through the open dialog and the drops of files.
#include "editor/SegmentRowsPanel.h"

#include "dialogs/Layout.h"
#include "editor/frmMusic.h"
#include "platform/files/FileRuntime.h"
#include "platform/runtime/Text.h"
#include "platform/runtime/VbError.h"
#include "platform/settings/Settings.h"
#include "protocol/Names.h"

namespace editor {

namespace {

// The two greys make the buttons' relief: light top and left with dark bottom and right looks
// raised, and the swapped pairs look pressed.
constexpr vb::OLE_COLOR kDarkEdge = 0x404040;
constexpr vb::OLE_COLOR kLightEdge = 0xE0E0E0;
constexpr const char* kWavFilter = "wav files (*.wav)|*.wav";

const dialogs::TextLook kRowLook{0xC0C0C0, {}, "DejaVu Sans Mono", 7};
const dialogs::TextLook kFileLook{vb::vbWhite, {}, "DejaVu Sans Mono", 7};

// The ending is compared in lower case, so "A.WAV" passes. The length test comes first because the
// unsigned subtraction would wrap on a path shorter than three characters.
bool EndsWithWav(const std::string& path) {
    const std::string l = vb::LCase(path);
    return l.size() >= 3 && l.compare(l.size() - 3, 3, "wav") == 0;
}

// The three-dimensional edges of a picture drawn with four lines: top, left, bottom, right.
void PlaceEdges(vb::ControlArray<vb::Line>& lines, const vb::Control& picture, const int (&index)[4]) {
    // The corners come from the picture's present position and size, so the picture must be laid
    // out before this runs; a later move would leave the lines behind.
    const double l = picture.Left(), t = picture.Top(), r = l + picture.Width(), b = t + picture.Height();
    const double points[4][4] = {{l, t, r, t}, {l, t, l, b}, {l, b, r, b}, {r, t, r, b}};
    for (int k = 0; k < 4; ++k) {
        vb::Line& line = lines.Add(index[k]);
        line.SetPoints(points[k][0], points[k][1], points[k][2], points[k][3]);
        line.SetBorderWidth(2);
    }
}

}  // namespace

// --- Design --------------------------------------------------------------------------------------

SegmentRowsPanel::SegmentRowsPanel(frmMusic& window)
    : ImgMonitor(window),
      LblSourceHeader(window),
      LblDoneHeader(window),
      LblOriginalFileName(window),
      LblOriginalFile(window),
      ImageOpen(window),
      ImgExport(window),
      Line1(window),
      window_(window) {
    // The handlers are set before the design calls add any monitor panel or edge line. Those calls
    // must have run before a mouse handler recolours an element of Line1.
    Wire();
}

void SegmentRowsPanel::DesignMonitors() {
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
    // ZOrder(1) sends a panel to the back; without it a panel added after its controls could cover
    // them and take their clicks.
    for (int i = 0; i < 4; ++i) ImgMonitor(i).ZOrder(1);  // behind the controls they frame
}

// The name label and the row label of each file start at the same point, 660 across, and the row
// label is the wider one. The row's text begins with blanks, which keep the name column free. The
// done-file labels belong to the window and are only placed here.
void SegmentRowsPanel::DesignFileRows(vb::Label& doneFileName, vb::Label& doneFile) {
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
        {.control = doneFileName, .place = {{660, 1335, 1900, 255}}, .text = &kFileLook},
        {.control = doneFile, .place = {{660, 1335, 5700, 255}}, .text = &kFileLook},
    };
    dialogs::ApplyLayout(rows);
    // ZOrder(0) brings each control to the front in table order, so a row label ends up above the
    // name label that shares its place.
    for (const dialogs::LayoutRow& row : rows) row.control.ZOrder(0);
}

void SegmentRowsPanel::DesignImportAndExport() {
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
    };
    dialogs::ApplyLayout(rows);
    // The indexes go in the order top, left, bottom, right: for the import picture 23 is the top,
    // 24 the left, 33 the bottom and 34 the right edge. The mouse handlers use the same numbers,
    // so a change here must be made there too.
    PlaceEdges(Line1, ImageOpen, {23, 24, 33, 34});
    PlaceEdges(Line1, ImgExport, {28, 29, 25, 26});
    // Both buttons start raised, the state that the MouseUp handlers restore.
    for (int i : {33, 34, 25, 26}) Line1(i).SetBorderColor(kDarkEdge);
    for (int i : {23, 24, 28, 29}) Line1(i).SetBorderColor(kLightEdge);
}

// Each handler captures this panel's address, so the panel must stay where it was built for as
// long as its controls can raise events.
void SegmentRowsPanel::Wire() {
    ImageOpen.MouseDown = [this](int b, int s, float x, float y) { ImageOpen_MouseDown(b, s, x, y); };
    ImageOpen.MouseUp = [this](int b, int s, float x, float y) { ImageOpen_MouseUp(b, s, x, y); };
    ImgMonitor.OLEDragDrop = [this](int i, const std::vector<std::string>& f) {
        ImgMonitor_OLEDragDrop(i, f);
    };
    // The panels cover much of the window's own surface, so a press on them has to start the
    // window drag itself.
    ImgMonitor.MouseDown = [this](int, int, int, float, float) { window_.DragWindow(); };
    LblOriginalFile.OLEDragDrop = [this](const std::vector<std::string>& f) {
        LblOriginalFile_OLEDragDrop(f);
    };
    LblOriginalFileName.OLEDragDrop = [this](const std::vector<std::string>& f) {
        LblOriginalFileName_OLEDragDrop(f);
    };
    ImgExport.Click = [this] { ImgExport_Click(); };
    ImgExport.MouseDown = [this](int b, int s, float x, float y) { ImgExport_MouseDown(b, s, x, y); };
    ImgExport.MouseUp = [this](int b, int s, float x, float y) { ImgExport_MouseUp(b, s, x, y); };
}

// --- Import and export ---------------------------------------------------------------------------

void SegmentRowsPanel::ImageOpen_MouseDown(int, int, float, float) {
    // Swaps the greys so that the button looks pressed until the mouse is released.
    for (int i : {24, 23}) Line1(i).SetBorderColor(kDarkEdge);
    for (int i : {34, 33}) Line1(i).SetBorderColor(kLightEdge);
}

// The edges are restored before any of the early returns, so the button never stays pressed when
// the import doesn't go ahead. The import starts on release, not on press.
void SegmentRowsPanel::ImageOpen_MouseUp(int, int, float, float) {
    for (int i : {33, 34}) Line1(i).SetBorderColor(kDarkEdge);
    for (int i : {23, 24}) Line1(i).SetBorderColor(kLightEdge);
    frmMusic& w = window_;
    if (w.Processing()) return;
    if (w.SegmentPath.empty()) {
        // A setting that isn't stored reads as "0", so the warning shows until "Msg9" holds
        // something else. The folder is asked for in either case.
        if (vb::GetSetting(protocol::kSettingsApp, protocol::kMessagesSection, "Msg9", "0") == "0") {
            frmMessgBox box(MessageBoxBuild::Editor);
            box.MesgBox(w, "WARNING!", "YOU MUST FIRST SET FILE'S LOCATION BEFORE IMPORTING JOB'S FILE.", 4,
                        "", "OK", "", "", true, 9);
            // The box offers only OK, so its answer isn't examined; the window's Message is just
            // put back to 0.
            w.Message = 0;
        }
        w.ChooseFolder("Segment Files Location");
        // The path is tested again because the folder choice may have left it empty; then there is
        // no import.
        if (w.SegmentPath.empty()) return;
    }
    w.CommonDialog1.DialogTitle = "Music File Import";
    w.CommonDialog1.InitDir = w.SegmentPath;
    try {
        w.CommonDialog1.Filter = kWavFilter;
        // With CancelError set, Cancel raises a VbError rather than returning normally, so this
        // must come before ShowOpen for the catch to see it.
        w.CommonDialog1.CancelError = true;
        w.CommonDialog1.ShowOpen();
    } catch (const vb::VbError&) {
        return;  // Cancel, or a dialog that failed: nothing happens
    }
    // ImportSourceFile takes no argument: the chosen path is handed over in
    // CommonDialog1.FileName, which the drop handlers fill in the same way.
    if (!w.CommonDialog1.FileName.empty()) w.ImportSourceFile();
}

// Takes one segment from a drop on any monitor panel. A single wav file is imported by its own
// path; with several files only the first counts, and its name goes through the window's
// ListedName.
void SegmentRowsPanel::ImgMonitor_OLEDragDrop(int, const std::vector<std::string>& Files) {
    frmMusic& w = window_;
    if (Files.empty() || w.Processing()) return;  // a drop without a file list is ignored
    w.CommonDialog1.FileName.clear();
    const std::string& first = Files.front();
    if (Files.size() == 1 && EndsWithWav(first)) {
        w.CommonDialog1.FileName = first;
        w.ImportSourceFile();
        return;
    }
    // Reached by a drop of several files or of one that isn't a wav. For "/m/a.wav" and "/m/b.wav"
    // the folder is "/m" and the name part "a.wav". For "/a.wav" the folder is empty, and the "/"
    // added below restores the root.
    const std::size_t cut = first.find_last_of('/');
    const std::string folder = cut == std::string::npos ? std::string() : first.substr(0, cut);
    // When the first file isn't a wav, FileName keeps just this folder and no import starts.
    w.CommonDialog1.FileName = folder;
    if (EndsWithWav(first)) {
        w.CommonDialog1.FileName =
            folder + "/" + frmMusic::ListedName(folder, vb::files::FileNamePart(first));
        w.ImportSourceFile();
    }
}

// Unlike a drop on a monitor panel, this uses the first file's path as it stands, however many
// were dropped. If that isn't a wav, FileName stays empty and nothing is imported.
void SegmentRowsPanel::LblOriginalFile_OLEDragDrop(const std::vector<std::string>& Files) {
    frmMusic& w = window_;
    if (Files.empty() || w.Processing()) return;
    w.CommonDialog1.FileName.clear();
    if (EndsWithWav(Files.front())) {
        w.CommonDialog1.FileName = Files.front();
        w.ImportSourceFile();
    }
}

// This label lies at the same spot as the row label, so a drop on either must have the same
// effect.
void SegmentRowsPanel::LblOriginalFileName_OLEDragDrop(const std::vector<std::string>& Files) {
    LblOriginalFile_OLEDragDrop(Files);
}

void SegmentRowsPanel::ImgExport_Click() {
    // The export is one mode of the window's ProcessSegment, chosen by setting only the last flag.
    window_.ProcessSegment(false, false, false, true);
}

void SegmentRowsPanel::ImgExport_MouseDown(int, int, float, float) {
    // An empty done-file row means there is no kept result to export, so the button doesn't give
    // way.
    if (window_.LblDoneFile.Caption().empty()) return;
    for (int i : {28, 29}) Line1(i).SetBorderColor(kDarkEdge);
    for (int i : {25, 26}) Line1(i).SetBorderColor(kLightEdge);
}

// Restores the raised look without testing the caption; after a press that was ignored, this sets
// the colours the edges already have.
void SegmentRowsPanel::ImgExport_MouseUp(int, int, float, float) {
    for (int i : {25, 26}) Line1(i).SetBorderColor(kDarkEdge);
    for (int i : {28, 29}) Line1(i).SetBorderColor(kLightEdge);
}

}  // namespace editor
