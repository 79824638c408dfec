// The editor window's read-outs as one panel: the whole-tone and fine read-outs with their signs,
// the whole-tone gauge over them, the progress bar over the waveform view, the status line, the
// focus button and the keypad entry on the edit page shown. It owns these (the status line is
// element 4 of the window's Label2 array, reached through the window's StatusLine), lays them out
// and handles their events; it works on the window's pitch change and presses the page buttons
// through the window's handlers, so a typed entry has the same effect as the same entry made with
// the mouse.
#pragma once

#include "editor/EditPages.h"
#include "editor/KeypadEntry.h"
#include "platform/forms/Controls.h"
#include "view/FillBarPicH.h"

namespace editor {

class frmMusic;

class ReadoutsPanel {
  public:
    // Makes the controls in the window and wires the focus button; the window lays them out through
    // the three design calls below, in its own order.
    explicit ReadoutsPanel(frmMusic& window);

    // The two read-outs with the whole-tone gauge over them (dark halves left and right of the
    // centre, yellow fills hidden), and the focus button.
    void DesignReadouts();
    // The progress bar over the waveform view, shown only while a run goes on.
    void DesignProgressBar();
    // The status line that an import shows.
    void DesignStatusLine();

    // The read-outs of the window's change: the whole tones with the gauge, and the fine part (a
    // fine part that reaches a whole tone is carried into the whole tones first).
    void ShowToneReadout();
    void ShowStepReadout();
    // Empties both read-outs and their signs and hides the gauge's fills.
    void ClearReadouts();
    // Shows "ERROR" in the fine read-out, without a sign.
    void RefuseFineEntry();
    // One step of the blink of a figure being typed: the whole tones `tones` in the whole-tone
    // read-out, or the fine count `count` (with its sign) in the fine read-out; blank when not
    // `shown` (the fine sign then stays).
    void BlinkTones(bool shown, int tones);
    void BlinkFineCount(bool shown, int count);

    // A keypad key (96 to 111) or Enter (13) for the edit page shown.
    void RunToneKey(int KeyCode);
    // The focus button: Enter for the edit page shown.
    void Command3_Click();

    // Controls.
    view::FillBarPicH FillBarPicH1;
    vb::Label lblPlusT;
    vb::Label lblTone;
    vb::Label lblPlusS;
    vb::Label LblSegment;
    vb::Label LblLeftPosB;
    vb::Label LblRightPosB;
    vb::CommandButton Command3;
    vb::Label LblLeftPos;
    vb::Label LblRightPos;

    // The open keypad entry (KeySign, KeyCount, KeyBuffer).
    KeypadEntry Keypad;

  private:
    // The keypad's steps: a sign opens an entry on `page`; a further key is typed into it; the
    // commit of the entry on `page` is false when it stopped (a refused entry).
    void OpenKeypadEntry(EditPage page, int KeyCode);
    void TypeKeypadKey(EditPage page, int KeyCode);
    void TypeToneDigit(int KeyCode);
    void TypeSixteenthDigit(int KeyCode);
    bool CommitKeypadEntry(EditPage page);
    bool CommitToneEntry();
    void CommitSixteenthEntry();
    // Shows "ERROR" in the whole-tone read-out and closes the entry.
    void RefuseToneEntry();

    frmMusic& window_;
};

}  // namespace editor
