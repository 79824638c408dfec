// The amplitude-fix dialog: opened beside the editor window, it repairs the clipped passages of
// the job's segment at once (inside its load, with progress and a cancel), warns when the repair
// could not rebuild everything, lets the user play the source and the repaired file, and on
// request makes the repaired file the job's new segment. The editor window is disabled while the
// dialog is open.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "dialogs/frmMessgBox.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "platform/forms/Timer.h"
#include "platform/sound/DirectSound.h"
#include "view/CWavePlayback.h"
#include "view/ClsGrafPlay.h"
#include "view/FillBarPicH.h"

namespace editor {

class frmMusic;

class FrmRemoveOverFilter : public vb::Form, public dialogs::MessageCaller, public vb::sound::DirectXEvent8 {
public:
    FrmRemoveOverFilter();
    ~FrmRemoveOverFilter() override;

    // Public variables (Message comes with MessageCaller): the segment to repair and the editor
    // window, both set by the opener before the load.
    std::string FileN;
    frmMusic* fr = nullptr;

    // The repaired file, or empty when the repair was stopped, refused or not written.
    const std::string& FilteredFile() const { return FilteredFile_; }
    // True while one of the dialog's handlers that let events run is on the stack (the repair in
    // the load, the replace question): the dialog must not be unloaded or destroyed meanwhile.
    bool Busy() const { return busy_ > 0; }

    // Event handlers.
    void Form_Load() override;
    void CmdPlaySR_Click();
    void CmdPlayDone_Click();
    void CmdStop_Click();
    void CmdReplace_Click();
    void CmdCancel_Click();
    void Timer4_Timer();
    void DXCallback(std::int32_t eventID) override;  // DirectXEvent8_DXCallback

    // Controls.
    vb::Image Image1{*this};
    vb::PictureBox PicGraph{*this};
    view::FillBarPicH FillBarPicH1{*this};
    vb::CommandButton CmdPlaySR{*this};
    vb::CommandButton CmdPlayDone{*this};
    vb::CommandButton CmdStop{*this};
    vb::CommandButton CmdReplace{*this};
    vb::CommandButton CmdCancel{*this};
    vb::Timer Timer4{60, false};

    // The player and view, made on first use (for tests: null before).
    view::CWavePlayback* Player() const { return FilterPlayer.get(); }
    view::ClsGrafPlay* View() const { return FilterView.get(); }

private:
    void Design();
    // Stops a play, drops top-most, gives the editor back and hides the dialog (it stays loaded).
    void CloseDialog();
    void PlayFile(const std::string& path);
    void GiveEditorBack();

    // Counts the handlers on the stack that let events run.
    struct BusyScope {
        explicit BusyScope(int& depth) : depth_(depth) { ++depth_; }
        ~BusyScope() { --depth_; }
        int& depth_;
    };

    std::string FilteredFile_;
    int busy_ = 0;
    // The player first: the view refers to it and goes before it.
    std::unique_ptr<view::CWavePlayback> FilterPlayer;
    std::unique_ptr<view::ClsGrafPlay> FilterView;
};

}  // namespace editor
