// The form over a top-level QWidget: life cycle, registry entry, window messages, and the
// translation of Qt window, key and mouse events into the form's handlers.
#include "Form.h"

#include <QApplication>
#include <cstdlib>
#include <cstring>
#include <QCloseEvent>
#include <QCursor>
#include <QEventLoop>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QPolygon>
#include <QRect>
#include <QRegion>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>

#include "platform/forms/Keys.h"
#include "platform/forms/Widgets.h"
#include "platform/runtime/DoEvents.h"

namespace vb {

namespace {

// A box or dialog that its program did not place opens centred over the program's own window
// (ProgramWindow), else over the screen, never at the screen's corner.
void CentreOverProgramWindow(QWidget& window) {
    // The frame rectangle of the owner is used, so its caption bar counts towards the centre;
    // availableGeometry leaves out panels and docks. With neither an owner nor a screen, the
    // window stays where it is.
    QRect over;
    if (const QWidget* owner = ProgramWindow(&window)) {
        over = owner->frameGeometry();
    } else if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        over = screen->availableGeometry();
    } else {
        return;
    }
    QRect box(QPoint(0, 0), window.size());
    // Over a rectangle of 800 by 600 at (100, 100) the centre is (499, 399), and a box of 200 by
    // 100 gets its top left at (400, 350).
    box.moveCenter(over.center());
    window.move(box.topLeft());
}

// The hook is built at first use, so it can be set before other statics of the program exist.
// Empty means that modal forms wait for the user.
ModalFormHook& ModalHook() {
    static ModalFormHook hook;
    return hook;
}

PopupMenuHook& PopupHook() {
    static PopupMenuHook hook;
    return hook;
}

// A single button becomes its code; a button other than these three gives 0, and the form's
// handler still runs with it.
int MouseButtonOf(Qt::MouseButton b) {
    return b == Qt::LeftButton ? vbLeftButton : b == Qt::RightButton ? vbRightButton : b == Qt::MiddleButton ? vbMiddleButton : 0;
}

// Asks the X window manager to keep a window above the others, or no longer (the window manager
// protocol's state message). False when the program does not run on X.
bool AskWindowManagerAbove(QWidget& window, bool above) {
    const auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    // A window has a handle only once its native window exists; before that there is no X window
    // to name in the message.
    if (!c || !window.windowHandle()) return false;
    const auto atom = [c](const char* name) {
        // Each call waits for the X server's answer. The second argument 0 lets the server create
        // an unknown name; a failed request gives no atom, and free accepts the null reply.
        xcb_intern_atom_reply_t* reply =
            xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
        const xcb_atom_t a = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
        std::free(reply);
        return a;
    };
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = static_cast<xcb_window_t>(window.windowHandle()->winId());
    event.type = atom("_NET_WM_STATE");
    event.data.data32[0] = above ? 1 : 0;  // add, remove
    event.data.data32[1] = atom("_NET_WM_STATE_ABOVE");
    event.data.data32[3] = 1;  // asked by an application
    // The message goes to the root window with the substructure masks because that is where a
    // window manager listens; sent to the window itself it would not reach it.
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    xcb_send_event(c, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&event));
    // Requests are buffered, so without the flush this one could wait until something else is
    // sent. True means only that the request went out, not that the window manager followed it.
    xcb_flush(c);
    return true;
}

// The held buttons combine into one mask, unlike MouseButtonOf: left and right together give
// vbLeftButton | vbRightButton.
int MouseButtonsOf(Qt::MouseButtons b) {
    return ((b & Qt::LeftButton) ? vbLeftButton : 0) | ((b & Qt::RightButton) ? vbRightButton : 0) |
           ((b & Qt::MiddleButton) ? vbMiddleButton : 0);
}

}  // namespace

// The form's window. Key preview is an application event filter that sees keys bound for the
// window's children before they do; the same filter follows the pointer for a caption drag.
class FormWindow : public QWidget {
public:
    explicit FormWindow(Form& form) : form_(form) {
        // Without tracking, Qt reports moves only while a button is held, and Form_MouseMove would
        // miss the others.
        setMouseTracking(true);
        qApp->installEventFilter(this);
    }

protected:
    // An armed caption drag watches the pointer. A key bound for the window's focused child reaches
    // the form first when KeyPreview is on; when the child passes it on to the window, the form does
    // not see it a second time.
    bool eventFilter(QObject* watched, QEvent* event) override {
        // FollowDrag only watches; the event still goes on to its widget, unless the key preview
        // below consumes it.
        if (form_.moveArmed_) FollowDrag(watched, event);
        if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease) return false;
        // Keys sent to the window itself are left to keyPressEvent and keyReleaseEvent. Other
        // objects than this window's focused child are passed over, since the filter sees the
        // events of the whole application.
        if (!form_.KeyPreview || watched == this || watched != focusWidget() || !isAncestorOf(focusWidget())) {
            return false;
        }
        // The sense is turned round: Key gives false for a cancelled key, and the filter must
        // return true to keep it from the child.
        return !Key(static_cast<QKeyEvent*>(event));
    }

    // An armed caption drag starts at the first move of the held left button over this window and
    // ends unstarted at a release.
    void FollowDrag(QObject* watched, QEvent* event) {
        if (event->type() == QEvent::MouseButtonRelease) {
            form_.moveArmed_ = false;
            return;
        }
        if (event->type() != QEvent::MouseMove) return;
        // Qt also delivers mouse events to native window objects, which are no widgets; the cast
        // drops those, and the ancestor test drops moves over other windows.
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget || (widget != this && !isAncestorOf(widget))) return;
        if (!(static_cast<QMouseEvent*>(event)->buttons() & Qt::LeftButton)) return;
        // Disarmed before the move starts, so that further mouse moves of the same press cannot
        // start it again.
        form_.moveArmed_ = false;
        ++form_.systemMoves_;
        if (QWindow* handle = windowHandle()) handle->startSystemMove();
    }

    // True when the filter has already offered the focused child's key to the form. With no
    // focused child the key comes straight to the window and must be handled there.
    bool Previewed() const { return form_.KeyPreview && focusWidget() && focusWidget() != this; }
    void keyPressEvent(QKeyEvent* e) override {
        if (!Previewed()) Key(e);
    }
    void keyReleaseEvent(QKeyEvent* e) override {
        if (!Previewed()) Key(e);
    }

    void mousePressEvent(QMouseEvent* e) override {
        const QPointF p = Scaled(e->position());
        form_.Form_MouseDown(MouseButtonOf(e->button()), Shift(e->modifiers()), p.x(), p.y());
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        const QPointF p = Scaled(e->position());
        form_.Form_MouseUp(MouseButtonOf(e->button()), Shift(e->modifiers()), p.x(), p.y());
        // Click comes after MouseUp, and only for the left button let go inside the window. Qt
        // sends the release here even when the pointer has left, hence the test.
        if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) form_.Form_Click();
    }
    void mouseMoveEvent(QMouseEvent* e) override {
        const QPointF p = Scaled(e->position());
        form_.Form_MouseMove(MouseButtonsOf(e->buttons()), Shift(e->modifiers()), p.x(), p.y());
    }

    void closeEvent(QCloseEvent* e) override {
        // A form that is not loaded, or is just unloading, has no handlers left to ask, so the
        // close simply goes through.
        if (form_.unloading_ || !form_.loaded_) {
            e->accept();
            return;
        }
        e->ignore();  // the form hides itself when it unloads
        form_.TryUnload(vbFormControlMenu);
    }

    void resizeEvent(QResizeEvent*) override {
        // Sizes set before Load, such as those of the form's construction, do not run the handler.
        if (form_.loaded_) form_.Form_Resize();
    }

    void changeEvent(QEvent* e) override {
        if (!form_.loaded_) return;
        // The same event comes when the window loses activation; isActiveWindow keeps only the
        // gain.
        if (e->type() == QEvent::ActivationChange && isActiveWindow()) form_.Form_Activate();
        if (e->type() == QEvent::WindowStateChange) form_.Form_Resize();
    }

    // The registry follows the real show and hide events, so it is right whichever method or
    // outside request changed the visibility.
    void showEvent(QShowEvent*) override { form_.SyncRegistry(); }
    void hideEvent(QHideEvent*) override { form_.SyncRegistry(); }

    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        // The back colour fills the whole client area first; the picture then lies at its own size
        // in the top left corner, unstretched.
        p.fillRect(rect(), ToQColor(form_.backColor_));
        if (!picture.Empty()) p.drawImage(0, 0, *picture.Image());
    }

    void dragEnterEvent(QDragEnterEvent* e) override {
        // Accepting here is what lets Qt send the drop later; a drag without files is refused at
        // once.
        if (!DroppedFiles(e->mimeData()).empty()) e->acceptProposedAction();
    }
    void dropEvent(QDropEvent* e) override {
        const auto files = DroppedFiles(e->mimeData());
        if (files.empty()) return;  // nothing to open
        e->acceptProposedAction();
        form_.Form_OLEDragDrop(files);
    }

public:
    // Set through Form::SetPicture, which also asks for the repaint.
    vb::Picture picture;

private:
    // Runs the form's key handler; false when the handler cancelled the key (KeyCode set to 0).
    bool Key(QKeyEvent* e) {
        // True lets the key go on as usual: for an unloaded form, and below for a key that has no
        // virtual-key code.
        if (!form_.loaded_) return true;
        int code = VirtualKeyCode(e->key(), e->modifiers() & Qt::KeypadModifier);
        if (code == 0) return true;
        const int shift = ShiftMask(static_cast<int>(e->modifiers()));
        if (e->type() == QEvent::KeyPress) {
            form_.Form_KeyDown(code, shift);
        } else {
            // Qt sends a release before each repeat of a held key. Dropping those gives the form
            // repeated KeyDown calls and one KeyUp at the end.
            if (e->isAutoRepeat()) return true;
            form_.Form_KeyUp(code, shift);
        }
        return code != 0;
    }
    // Pixels become twips and then units of the form's scale; where one unit is one pixel the two
    // factors cancel out.
    QPointF Scaled(QPointF p) const { return p * kTwipsPerPixel / form_.TwipsPerUnit(); }
    static int Shift(Qt::KeyboardModifiers m) { return ShiftMask(static_cast<int>(m)); }

    Form& form_;
};

// The window exists from the start, hidden and unregistered, so properties can be set before Load.
Form::Form(int scaleMode) : scaleMode_(scaleMode), window_(std::make_unique<FormWindow>(*this)) {}

Form::~Form() {
    // The handle is nonzero only from Load to a completed unload, so an entry is not removed
    // twice. The unload handlers do not run here.
    if (hWnd_) UnregisterWindow(hWnd_);
    if (modalLoop_) modalLoop_->quit();
}

QWidget* Form::Window() const { return window_.get(); }
QWidget* Form::ClientWidget() const { return window_.get(); }

void Form::Load() {
    if (loaded_) return;
    hWnd_ = RegisterWindow(this, caption_, false);
    // Set before Form_Load, so that a Load or Show called inside the handler does not run it
    // again, and an Unload there takes effect. After an unload, Load starts afresh with a new
    // handle.
    loaded_ = true;
    Form_Load();
}

void Form::Show(int modal) {
    Load();
    if (!loaded_) return;  // the form unloaded itself in its load
    if (modal != vbModal) {
        window_->show();
        return;
    }
    // Modality must be set while the window is hidden; Qt applies a change on a visible window
    // only at its next show.
    window_->setWindowModality(Qt::ApplicationModal);
    if (!placed_ && !window_->isVisible()) CentreOverProgramWindow(*window_);
    window_->show();
    window_->raise();
    window_->activateWindow();
    QEventLoop loop;
    // Hide and TryUnload end the modal wait through this pointer. It is set before the hook is
    // scheduled and cleared before the local loop goes away.
    modalLoop_ = &loop;
    if (ModalHook()) {
        // The zero timer fires once the loop runs, so the hook meets a form that is already
        // waiting modally. Tied to the window, it is dropped if the window is destroyed first.
        QTimer::singleShot(0, window_.get(), [this] {
            ModalHook()(*this);
            if (modalLoop_ && loaded_) TryUnload(vbFormCode);  // left open by the hook: closed without an answer
            // Covers a window hidden without Form::Hide, which would leave the loop running with
            // nothing on the screen.
            if (modalLoop_ && !window_->isVisible()) modalLoop_->quit();
        });
    }
    // Showing can run handlers that hide or unload the form. A quit given before exec is lost, so
    // entering the loop then would wait for ever.
    if (loaded_ && window_->isVisible()) loop.exec();
    modalLoop_ = nullptr;
    window_->setWindowModality(Qt::NonModal);
}

// The form stays loaded and keeps its handle and state; a modal Show returns to its caller.
void Form::Hide() {
    window_->hide();
    if (modalLoop_) modalLoop_->quit();
}

void Form::Unload() { TryUnload(vbFormCode); }

// Asks Form_QueryUnload, then Form_Unload; either can stop the unload by setting cancel, and the
// form then stays as it was. If the first refuses, the second does not run. True means the form is
// not loaded on return.
bool Form::TryUnload(int unloadMode) {
    if (!loaded_) return true;
    if (unloading_) return false;
    int cancel = 0;
    Form_QueryUnload(cancel, unloadMode);
    if (cancel) return false;
    Form_Unload(cancel);
    if (cancel) return false;
    unloading_ = true;
    // Hidden while the handle is still valid, so that the hide event can update the registry entry
    // before it is removed.
    window_->hide();
    UnregisterWindow(hWnd_);
    hWnd_ = 0;
    loaded_ = false;
    unloading_ = false;
    if (modalLoop_) modalLoop_->quit();
    return true;
}

void Form::SyncRegistry() {
    // Without a handle there is no entry to update; Load registers the caption held by then.
    if (hWnd_) UpdateWindowEntry(hWnd_, caption_, window_->isVisible());
}

void Form::SetCaption(const std::string& caption) {
    caption_ = caption;
    window_->setWindowTitle(QString::fromStdString(caption));
    SyncRegistry();
}

double Form::Left() const { return PixelsToTwips(window_->pos().x()); }
double Form::Top() const { return PixelsToTwips(window_->pos().y()); }
// Width and Height include the window's frame, while ScaleWidth and ScaleHeight measure the client
// area alone.
double Form::Width() const { return PixelsToTwips(window_->frameGeometry().width()); }
double Form::Height() const { return PixelsToTwips(window_->frameGeometry().height()); }

void Form::Move(double left, double top, double width, double height) {
    // Any call counts as placing the form, so a modal Show no longer centres it.
    placed_ = true;
    window_->move(TwipsToPixels(left), TwipsToPixels(top));
    // The sizes given are outer ones and resize takes the client size, so the frame is subtracted:
    // 300 pixels with 8 of frame gives 292. A negative width or height keeps the present one, and
    // the result is at least 1 pixel.
    const QSize frame = window_->frameGeometry().size() - window_->size();
    const int w = width >= 0 ? TwipsToPixels(width) - frame.width() : window_->width();
    const int h = height >= 0 ? TwipsToPixels(height) - frame.height() : window_->height();
    window_->resize(std::max(1, w), std::max(1, h));
}

// Sets the inside of the window, without the frame, and does not count as placing it.
void Form::SetClientSize(double widthTwips, double heightTwips) {
    window_->resize(TwipsToPixels(widthTwips), TwipsToPixels(heightTwips));
}

double Form::ScaleWidth() const { return PixelsToTwips(window_->width()) / TwipsPerUnit(); }
double Form::ScaleHeight() const { return PixelsToTwips(window_->height()) / TwipsPerUnit(); }

bool Form::Visible() const { return window_->isVisible(); }

void Form::SetEnabled(bool enabled) {
    enabled_ = enabled;
    window_->setEnabled(enabled);
}

int Form::WindowState() const {
    // Qt can hold both states at once, for a maximised window that was minimised; it then counts
    // as minimised.
    if (window_->isMinimized()) return vbMinimized;
    if (window_->isMaximized()) return vbMaximized;
    return vbNormal;
}

void Form::SetWindowState(int state) {
    const Qt::WindowStates s = state == vbMinimized ? Qt::WindowMinimized
                               : state == vbMaximized ? Qt::WindowMaximized
                                                      : Qt::WindowNoState;
    window_->setWindowState(s);
}

void Form::SetBorderStyle(int style) {
    // Read first, because changing a window flag makes Qt hide the window; it is shown again only
    // if it was visible.
    const bool visible = window_->isVisible();
    window_->setWindowFlag(Qt::FramelessWindowHint, style == 0);
    if (visible) window_->show();
}

void Form::SetTopMost(bool onTop) {
    // On X the window manager is asked directly, so that the window keeps its X window: Qt's flag
    // would make it anew at its next show. The form's own flags still say whether it is on top.
    if (window_->isVisible() && AskWindowManagerAbove(*window_, onTop)) {
        // This only records the flags and leaves the native window alone.
        window_->overrideWindowFlags(onTop ? window_->windowFlags() | Qt::WindowStaysOnTopHint
                                           : window_->windowFlags() & ~Qt::WindowStaysOnTopHint);
        return;
    }
    if (QWindow* handle = window_->windowHandle()) {
        // Changing the flag on the native window keeps it shown.
        handle->setFlag(Qt::WindowStaysOnTopHint, onTop);
        window_->overrideWindowFlags(handle->flags());
    } else {
        // With no native window yet, the flag is used when that window is created.
        window_->setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
    }
}

void Form::SetMousePointer(int pointer) { ApplyMousePointer(*window_, pointer, {}); }

void Form::SetBackColor(OLE_COLOR c) {
    backColor_ = c;
    window_->update();
}

void Form::SetPicture(const vb::Picture& picture) {
    window_->picture = picture;
    window_->update();
}

void Form::SetOLEDropMode(int mode) { window_->setAcceptDrops(mode != 0); }

// Paints at once, while update in the setters waits for the event loop and joins several requests
// into one.
void Form::Refresh() { window_->repaint(); }

void Form::PopupMenu(const Menu& menu) {
    // These point into menu.Items, which must therefore stay unchanged until the choice has been
    // handled.
    std::vector<const Menu*> shown;
    for (const Menu& item : menu.Items) {
        if (item.Visible) shown.push_back(&item);
    }
    int chosen = -1;
    if (PopupHook()) {
        // The hook answers with an index into all the Items, hidden ones included, while the real
        // menu counts only those shown. With the second of three items hidden, the third is 2 here
        // and 1 there. An index out of range, such as -1, chooses nothing.
        chosen = PopupHook()(menu);
        if (chosen >= 0 && chosen < static_cast<int>(menu.Items.size())) {
            const Menu& item = menu.Items[static_cast<size_t>(chosen)];
            if (item.Visible && item.Enabled && item.Click) item.Click();
        }
        return;
    }
    QMenu popup(window_.get());
    for (size_t i = 0; i < shown.size(); ++i) {
        QAction* a = popup.addAction(QString::fromStdString(shown[i]->Caption));
        a->setEnabled(shown[i]->Enabled);
        a->setData(static_cast<int>(i));
    }
    // Waits until the menu closes; null means it was dismissed without a choice.
    if (QAction* a = popup.exec(QCursor::pos())) {
        const Menu* item = shown[static_cast<size_t>(a->data().toInt())];
        if (item->Click) item->Click();
    }
}

// Treated like the user closing the window, so Form_QueryUnload sees the same mode and can refuse.
void Form::OnCloseRequest() { TryUnload(vbFormControlMenu); }

void Form::OnShowRequest(bool show) {
    if (show) {
        window_->show();
    } else {
        window_->hide();
    }
}

void Form::OnPositionRequest(HWND insertAfter, std::uint32_t flags) {
    // Shown first, so that the order above the others is asked of a shown window.
    if (flags & SWP_SHOWWINDOW) {
        // show alone would leave a minimised window minimised.
        if (window_->isMinimized()) {
            window_->showNormal();
        } else {
            window_->show();
        }
    }
    // Any other value of insertAfter leaves the top-most state as it is.
    if (insertAfter == HWND_TOPMOST) SetTopMost(true);
    if (insertAfter == HWND_NOTOPMOST) SetTopMost(false);
    window_->raise();
    window_->activateWindow();
}

void Form::OnMinimiseRequest() { window_->showMinimized(); }

void Form::OnCaptionDrag() {
    // Records the request even when no button is down. The move itself starts in FollowDrag, and
    // only if the left button is held now.
    moveRequested_ = true;
    moveArmed_ = (QGuiApplication::mouseButtons() & Qt::LeftButton) != 0;
}

void Form::OnRegion(const Region* region) {
    // No region, or one without points, gives the window its full rectangle back.
    if (!region || region->Points.empty()) {
        window_->clearMask();
        return;
    }
    QPolygon polygon;
    for (const POINTAPI& p : region->Points) polygon << QPoint(p.x, p.y);
    // With the odd-even rule, an area that the outline encloses twice lies outside the shape and
    // is cut out.
    window_->setMask(QRegion(polygon, Qt::OddEvenFill));
}

// Tries the active window, then the active modal one, then the first enabled top-level window.
// Popups, tool windows and splash screens do not count, nor do hidden or minimised windows; null
// when none is left.
QWidget* ProgramWindow(const QWidget* except) {
    const auto shown = [except](QWidget* w) {
        return w && w != except && w->isWindow() && w->isVisible() && !w->isMinimized() &&
               (w->windowType() == Qt::Window || w->windowType() == Qt::Dialog);
    };
    if (QWidget* active = QApplication::activeWindow(); shown(active)) return active;
    if (QWidget* modal = QApplication::activeModalWidget(); shown(modal)) return modal;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (shown(w) && w->isEnabled()) return w;
    }
    return nullptr;
}

// Returns the hook it replaces, so that a caller can put it back; an empty hook restores the
// normal waiting.
ModalFormHook SetModalFormHook(ModalFormHook hook) {
    ModalFormHook previous = std::move(ModalHook());
    ModalHook() = std::move(hook);
    return previous;
}

PopupMenuHook SetPopupMenuHook(PopupMenuHook hook) {
    PopupMenuHook previous = std::move(PopupHook());
    PopupHook() = std::move(hook);
    return previous;
}

void InstallQtDoEvents() {
    SetDoEventsHandler([] {
        // Posted events are delivered first, then whatever is pending; the call does not wait for
        // new events to arrive.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    });
}

class IgnoreUserInput::Filter : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override {
        // Returning true swallows the event. Painting, timers and the rest take the default
        // branch, so windows stay drawn while input is ignored.
        switch (event->type()) {
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonRelease:
            case QEvent::MouseButtonDblClick:
            case QEvent::MouseMove:
            case QEvent::Wheel:
            case QEvent::KeyPress:
            case QEvent::KeyRelease:
            case QEvent::ShortcutOverride:
            case QEvent::Shortcut:
            case QEvent::ContextMenu:
            case QEvent::DragEnter:
            case QEvent::DragMove:
            case QEvent::Drop:
                // A box opened meanwhile is modal: what it is sent goes through.
                return QApplication::activeModalWidget() == nullptr;
            default:
                return false;
        }
    }
};

// Installed on the application, the filter covers every window for as long as this object lives.
IgnoreUserInput::IgnoreUserInput() : filter_(std::make_unique<Filter>()) {
    if (QCoreApplication::instance()) QCoreApplication::instance()->installEventFilter(filter_.get());
}

IgnoreUserInput::~IgnoreUserInput() {
    if (QCoreApplication::instance()) QCoreApplication::instance()->removeEventFilter(filter_.get());
}

namespace {
// Holds the code last set, since Qt's override cursor cannot be turned back into it.
int& ScreenPointer() {
    static int pointer = vbDefault;
    return pointer;
}
}  // namespace

int ScreenMousePointer() { return ScreenPointer(); }

// The whole stack of override cursors is emptied first, so repeated calls do not pile up and a
// single later call can undo them.
void SetScreenMousePointer(int pointer) {
    while (QGuiApplication::overrideCursor()) QGuiApplication::restoreOverrideCursor();
    ScreenPointer() = pointer;
    switch (pointer) {
        case vbHourglass: QGuiApplication::setOverrideCursor(Qt::WaitCursor); break;
        case vbArrow: QGuiApplication::setOverrideCursor(Qt::ArrowCursor); break;
        case vbCustom: QGuiApplication::setOverrideCursor(Qt::PointingHandCursor); break;
        // vbDefault and codes without a case set no override, so each widget shows its own
        // pointer; ScreenMousePointer still returns the code given.
        default: break;
    }
}

}  // namespace vb
