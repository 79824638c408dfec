// The editor window's segment rows as one panel: the monitor panels behind the rows, the rows of the
// segment and of the kept result under their headers, and the import and export pictures with their
// three-dimensional edges. It owns these controls, lays them out and handles their events: the
// pictures' pressed edges, the import through the open dialog, the drops of files, the export. The
// import itself, the export and the kept result's row are the window's, reached through its named
// calls.
#pragma once

#include <string>
#include <vector>

#include "platform/forms/ControlArray.h"
#include "platform/forms/Controls.h"

namespace editor {

class frmMusic;

class SegmentRowsPanel {
  public:
    // Makes the controls in the window and wires them; the window lays them out through the three
    // design calls below, in its own order.
    explicit SegmentRowsPanel(frmMusic& window);

    // Monitor panels behind the label rows, the waveform, the read-outs and the import/export
    // pictures; they drag the window and take drops.
    void DesignMonitors();
    // The rows of the segment and of the kept result (whose labels are the window's), each under its
    // header.
    void DesignFileRows(vb::Label& doneFileName, vb::Label& doneFile);
    // The import and export pictures, drawn as three-dimensional buttons by four lines each.
    void DesignImportAndExport();

    // Event handlers.
    void ImageOpen_MouseDown(int Button, int Shift, float X, float Y);
    void ImageOpen_MouseUp(int Button, int Shift, float X, float Y);
    void ImgMonitor_OLEDragDrop(int Index, const std::vector<std::string>& Files);
    void LblOriginalFile_OLEDragDrop(const std::vector<std::string>& Files);
    void LblOriginalFileName_OLEDragDrop(const std::vector<std::string>& Files);
    void ImgExport_Click();
    void ImgExport_MouseDown(int Button, int Shift, float X, float Y);
    void ImgExport_MouseUp(int Button, int Shift, float X, float Y);

    // Controls.
    vb::ControlArray<vb::Image> ImgMonitor;
    vb::Label LblSourceHeader;
    vb::Label LblDoneHeader;
    vb::Label LblOriginalFileName;
    vb::Label LblOriginalFile;
    vb::Image ImageOpen;
    vb::Image ImgExport;
    vb::ControlArray<vb::Line> Line1;

  private:
    void Wire();

    frmMusic& window_;
};

}  // namespace editor
