// A form: one top-level window with its controls and event handlers. A form class derives from
// Form, holds its controls as members (constructed after the base, so the window exists) and
// overrides the handlers it needs. Load registers the window (its handle is known inside
// Form_Load) and runs Form_Load once; Show displays it, modal or not; Unload asks Form_QueryUnload
// and Form_Unload, hides the window and drops its handle; a later Load starts again.
//
// Left, Top, Width and Height of a form are in twips; its controls are placed in the form's scale
// (twips, or pixels with vbPixels). A close request from another program (WM_CLOSE) or from the
// window's close button runs the same QueryUnload/Unload path with UnloadMode vbFormControlMenu.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/forms/Control.h"
#include "platform/forms/Menu.h"
#include "platform/forms/Picture.h"
#include "platform/windows/WindowRegistry.h"

class QWidget;
class QEventLoop;

namespace vb {

class FormWindow;

class Form : public Container, public WindowTarget {
public:
    explicit Form(int scaleMode = vbTwips);
    ~Form() override;
    Form(const Form&) = delete;
    Form& operator=(const Form&) = delete;

    void Load();
    // vbModal returns when the form is unloaded or hidden.
    void Show(int modal = vbModeless);
    void Hide();
    void Unload();
    bool IsLoaded() const { return loaded_; }
    bool IsModal() const { return modalLoop_ != nullptr; }

    HWND hWnd() const { return hWnd_; }
    const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& caption);

    double Left() const;
    double Top() const;
    double Width() const;
    double Height() const;
    void SetLeft(double twips) { Move(twips, Top()); }
    void SetTop(double twips) { Move(Left(), twips); }
    // Negative width or height keeps the current one. Twips.
    void Move(double left, double top, double width = -1, double height = -1);
    // The client area in the form's scale.
    double ScaleWidth() const;
    double ScaleHeight() const;
    // Sets the client area size in twips.
    void SetClientSize(double widthTwips, double heightTwips);
    int ScaleMode() const { return scaleMode_; }

    bool Visible() const;
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    int WindowState() const;
    void SetWindowState(int state);
    // Borderless skinned window (0) or a normal one (2).
    void SetBorderStyle(int style);
    void SetTopMost(bool onTop);
    bool KeyPreview = false;
    void SetMousePointer(int pointer);
    OLE_COLOR BackColor() const { return backColor_; }
    void SetBackColor(OLE_COLOR c);
    void SetPicture(const vb::Picture& picture);
    void SetOLEDropMode(int mode);

    // Repaints the window now, without letting other events run.
    void Refresh();
    // Shows a popup menu at the mouse and runs the chosen item's Click.
    void PopupMenu(const Menu& menu);

    QWidget* Window() const;
    QWidget* ClientWidget() const override;
    double TwipsPerUnit() const override { return scaleMode_ == vbPixels ? kTwipsPerPixel : 1.0; }
    OLE_COLOR AmbientBackColor() const override { return backColor_; }

    // Window messages (WindowTarget).
    void OnCloseRequest() override;
    void OnShowRequest(bool show) override;
    void OnPositionRequest(HWND insertAfter, std::uint32_t flags) override;
    void OnMinimiseRequest() override;
    void OnCaptionDrag() override;
    void OnRegion(const Region* region) override;
    // Whether the window asked to be moved (set by a caption drag), and how many moves it has handed
    // to the window manager: a drag asked for under a held left button starts once the pointer
    // moves with the button still held, and a release first ends it unstarted. Started at the
    // press itself, a quick click could reach the window manager after its release and leave the
    // window following the pointer.
    bool MoveRequested() const { return moveRequested_; }
    int SystemMoves() const { return systemMoves_; }

    // Event handlers of the form.
    virtual void Form_Load() {}
    virtual void Form_Activate() {}
    virtual void Form_Resize() {}
    virtual void Form_QueryUnload(int& /*Cancel*/, int /*UnloadMode*/) {}
    virtual void Form_Unload(int& /*Cancel*/) {}
    virtual void Form_KeyDown(int& /*KeyCode*/, int /*Shift*/) {}
    virtual void Form_KeyUp(int& /*KeyCode*/, int /*Shift*/) {}
    virtual void Form_MouseDown(int /*Button*/, int /*Shift*/, float /*X*/, float /*Y*/) {}
    virtual void Form_MouseUp(int /*Button*/, int /*Shift*/, float /*X*/, float /*Y*/) {}
    virtual void Form_MouseMove(int /*Button*/, int /*Shift*/, float /*X*/, float /*Y*/) {}
    virtual void Form_Click() {}
    virtual void Form_OLEDragDrop(const std::vector<std::string>& /*Files*/) {}

private:
    friend class FormWindow;
    // Runs QueryUnload and Unload; true when the form was unloaded.
    bool TryUnload(int unloadMode);
    void SyncRegistry();

    int scaleMode_;
    std::string caption_;
    HWND hWnd_ = 0;
    bool loaded_ = false;
    bool enabled_ = true;
    bool moveRequested_ = false;
    bool moveArmed_ = false;
    int systemMoves_ = 0;
    bool placed_ = false;  // moved by the program: a modal form then opens where it was put
    bool unloading_ = false;
    OLE_COLOR backColor_ = vbButtonFace;
    QEventLoop* modalLoop_ = nullptr;
    // Last: the window sends events to the form while it is made and unmade, so the form's state
    // is set up before the window and outlives it.
    std::unique_ptr<FormWindow> window_;
};

// The window that a box or dialog of this program opens over: the program's active window. Right
// after an earlier box or dialog has closed, the program has none until the window manager gives
// the activation back; the box then opens over the window the user works in: the top modal window,
// else a shown window that takes input. Null when the program shows none (`except`, the box
// itself, never counts).
QWidget* ProgramWindow(const QWidget* except = nullptr);

// Test-only hooks. A modal-form hook runs once a form is shown modally (it can press the form's
// buttons by calling their handlers); a form still open when it returns is unloaded. A popup-menu
// hook answers popup menus with the index of an item (-1 for none) instead of showing them.
using ModalFormHook = std::function<void(Form&)>;
ModalFormHook SetModalFormHook(ModalFormHook hook);
using PopupMenuHook = std::function<int(const Menu&)>;
PopupMenuHook SetPopupMenuHook(PopupMenuHook hook);

// Makes the runtime's DoEvents (platform/runtime/DoEvents.h) let the pending Qt events run: input,
// timers, messages from the other program. The programs call it once at start.
void InstallQtDoEvents();

// The screen's mouse pointer for the whole program (vbDefault, vbArrow, vbHourglass).
int ScreenMousePointer();
void SetScreenMousePointer(int pointer);

// While it lives, the program's windows ignore the user's mouse and keys, so that a wait may let
// events run (the windows repaint and answer the desktop) without the user starting another action
// meanwhile. A box or dialog opened in the meantime still takes them.
class IgnoreUserInput {
public:
    IgnoreUserInput();
    ~IgnoreUserInput();
    IgnoreUserInput(const IgnoreUserInput&) = delete;
    IgnoreUserInput& operator=(const IgnoreUserInput&) = delete;

private:
    class Filter;
    std::unique_ptr<Filter> filter_;
};

}  // namespace vb
