// The control base: geometry in twips mapped to the widget in pixels, and one event filter per
// control that turns Qt mouse and drop events into the control's events.
#include "Control.h"

#include <QApplication>
#include <QCursor>
#include <QDropEvent>
#include <QGraphicsOpacityEffect>
#include <QGuiApplication>
#include <QMimeData>
#include <QMouseEvent>
#include <QPixmap>
#include <QTimer>
#include <QUrl>
#include <QWidget>

#include "platform/forms/Widgets.h"

namespace vb {

namespace {

int ButtonOf(Qt::MouseButton b) {
    switch (b) {
        case Qt::LeftButton: return vbLeftButton;
        case Qt::RightButton: return vbRightButton;
        case Qt::MiddleButton: return vbMiddleButton;
        default: return 0;
    }
}

int ButtonsOf(Qt::MouseButtons b) {
    return ((b & Qt::LeftButton) ? vbLeftButton : 0) | ((b & Qt::RightButton) ? vbRightButton : 0) |
           ((b & Qt::MiddleButton) ? vbMiddleButton : 0);
}

int ShiftOf(Qt::KeyboardModifiers m) {
    return ((m & Qt::ShiftModifier) ? vbShiftMask : 0) | ((m & Qt::ControlModifier) ? vbCtrlMask : 0) |
           ((m & Qt::AltModifier) ? vbAltMask : 0);
}

}  // namespace


std::vector<std::string> DroppedFiles(const QMimeData* data) {
    std::vector<std::string> files;
    if (!data || !data->hasUrls()) return files;
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile()) files.push_back(url.toLocalFile().toStdString());
    }
    return files;
}

class MouseBridge : public QObject {
public:
    explicit MouseBridge(Control& control) : control_(control) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != control_.Widget()) return false;
        const EventScope scope(control_);
        switch (event->type()) {
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonRelease:
            case QEvent::MouseMove:
            case QEvent::MouseButtonDblClick:
                return Mouse(static_cast<QMouseEvent*>(event));
            case QEvent::DragEnter: {
                auto* e = static_cast<QDragEnterEvent*>(event);
                if (control_.OLEDragDrop && !DroppedFiles(e->mimeData()).empty()) e->acceptProposedAction();
                return true;
            }
            case QEvent::Drop: {
                auto* e = static_cast<QDropEvent*>(event);
                const auto files = DroppedFiles(e->mimeData());
                // A drop without files is ignored.
                if (!files.empty() && control_.OLEDragDrop && control_.Enabled()) {
                    e->acceptProposedAction();
                    control_.OLEDragDrop(files);
                }
                return true;
            }
            default: return false;
        }
    }

private:
    // Marks the control as in one of its events; a control unloaded meanwhile is deleted once the
    // outermost of its events has returned.
    class EventScope {
    public:
        explicit EventScope(Control& c) : c_(c) { ++c_.eventDepth_; }
        ~EventScope() {
            if (--c_.eventDepth_ > 0 || !c_.unloaded_) return;
            std::shared_ptr<Control> doomed(std::move(c_.unloaded_));
            QTimer::singleShot(0, qApp, [doomed] {});
        }
        EventScope(const EventScope&) = delete;
        EventScope& operator=(const EventScope&) = delete;

    private:
        Control& c_;
    };

    bool Mouse(QMouseEvent* e) {
        // A control hidden by its own press still gets the release of that press.
        const bool heldRelease = control_.held_ && e->type() == QEvent::MouseButtonRelease;
        if (!control_.Enabled() || (!control_.Visible() && !heldRelease)) return false;
        const double unit = control_.Parent().TwipsPerUnit();
        const auto x = static_cast<float>(e->position().x() * kTwipsPerPixel / unit);
        const auto y = static_cast<float>(e->position().y() * kTwipsPerPixel / unit);
        const int shift = ShiftOf(e->modifiers());
        switch (e->type()) {
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonDblClick:
                // The second press of a quick double click comes as a double click: it is a press
                // all the same, then the double click.
                control_.held_ = true;
                if (control_.MouseDown) control_.MouseDown(ButtonOf(e->button()), shift, x, y);
                if (e->type() == QEvent::MouseButtonDblClick && control_.DblClick) control_.DblClick();
                break;
            case QEvent::MouseButtonRelease: {
                control_.held_ = false;
                if (control_.MouseUp) control_.MouseUp(ButtonOf(e->button()), shift, x, y);
                if (!control_.Visible()) {
                    control_.FinishHiding();
                    break;
                }
                const bool inside = control_.Widget() && control_.Widget()->rect().contains(e->position().toPoint());
                if (!control_.ownClick_ && inside && e->button() == Qt::LeftButton && control_.Click) control_.Click();
                break;
            }
            case QEvent::MouseMove:
                if (control_.MouseMove) control_.MouseMove(ButtonsOf(e->buttons()), shift, x, y);
                break;
            default: break;
        }
        // Buttons and lists handle the mouse themselves; other controls keep it from their container.
        return !control_.ownClick_;
    }

    Control& control_;
};

Control::Control(Container& parent, std::unique_ptr<QWidget> widget)
    : parent_(&parent), widget_(std::move(widget)), bridge_(std::make_unique<MouseBridge>(*this)) {
    widget_->setParent(parent.ClientWidget());
    widget_->installEventFilter(bridge_.get());
    widget_->setMouseTracking(true);
    ApplyGeometry();
    widget_->show();
}

Control::~Control() {
    if (widget_) widget_->removeEventFilter(bridge_.get());
}

double Control::Left() const { return left_ / parent_->TwipsPerUnit(); }
double Control::Top() const { return top_ / parent_->TwipsPerUnit(); }
double Control::Width() const { return width_ / parent_->TwipsPerUnit(); }
double Control::Height() const { return height_ / parent_->TwipsPerUnit(); }
void Control::SetLeft(double v) { Move(v, Top()); }
void Control::SetTop(double v) { Move(Left(), v); }
void Control::SetWidth(double v) { Move(Left(), Top(), v); }
void Control::SetHeight(double v) { Move(Left(), Top(), Width(), v); }

void Control::Move(double left, double top, double width, double height) {
    const double unit = parent_->TwipsPerUnit();
    left_ = left * unit;
    top_ = top * unit;
    if (width >= 0) width_ = width * unit;
    if (height >= 0) height_ = height * unit;
    ApplyGeometry();
}

void Control::ApplyGeometry() {
    widget_->setGeometry(TwipsToPixels(left_), TwipsToPixels(top_), TwipsToPixels(width_), TwipsToPixels(height_));
}

void Control::SetVisible(bool v) {
    visible_ = v;
    // A press whose release went elsewhere (a dialog opened meanwhile) no longer holds it.
    if (held_ && QGuiApplication::mouseButtons() == Qt::NoButton) held_ = false;
    if (held_ && !v) {
        // Hidden while the mouse is held on it: it is only made invisible, so that the release
        // still reaches it; it hides for real after the release.
        auto* effect = new QGraphicsOpacityEffect(widget_.get());  // owned by the widget
        effect->setOpacity(0);
        widget_->setGraphicsEffect(effect);
        return;
    }
    // Shown again (in its own release too) or hidden for real: no longer kept invisible. The
    // opacity effect is the only one a control ever carries.
    if (widget_->graphicsEffect()) widget_->setGraphicsEffect(nullptr);
    widget_->setVisible(v);
}

void Control::Dispose(std::unique_ptr<Control> control) {
    if (!control || control->eventDepth_ == 0) return;  // deleted here
    Control& c = *control;
    c.MouseDown = c.MouseUp = c.MouseMove = nullptr;
    c.Click = c.DblClick = nullptr;
    c.OLEDragDrop = nullptr;
    c.visible_ = false;
    c.widget_->hide();
    c.unloaded_ = std::move(control);
}

void Control::FinishHiding() { SetVisible(visible_); }

void Control::SetEnabled(bool v) {
    enabled_ = v;
    widget_->setEnabled(v);
}

void Control::SetToolTipText(const std::string& text) {
    toolTip_ = text;
    widget_->setToolTip(QString::fromStdString(text));
}

void ApplyMousePointer(QWidget& widget, int pointer, const Picture& icon) {
    switch (pointer) {
        case vbCustom:
            if (icon.Empty()) {
                widget.setCursor(Qt::PointingHandCursor);
            } else {
                widget.setCursor(QCursor(QPixmap::fromImage(*icon.Image()), icon.Width() / 2, icon.Height() / 2));
            }
            break;
        case vbHourglass: widget.setCursor(Qt::WaitCursor); break;
        case vbArrow: widget.setCursor(Qt::ArrowCursor); break;
        default: widget.unsetCursor(); break;
    }
}

void Control::SetMousePointer(int pointer) {
    mousePointer_ = pointer;
    ApplyMousePointer(*widget_, mousePointer_, mouseIcon_);
}

void Control::SetMouseIcon(const vb::Picture& icon) {
    mouseIcon_ = icon;
    ApplyMousePointer(*widget_, mousePointer_, mouseIcon_);
}

void Control::ZOrder(int position) {
    if (position == 0) {
        widget_->raise();
    } else {
        widget_->lower();
    }
}

void Control::SetOLEDropMode(int mode) { widget_->setAcceptDrops(mode != 0); }

void Control::CopySettingsFrom(const Control& other) {
    left_ = other.left_;
    top_ = other.top_;
    width_ = other.width_;
    height_ = other.height_;
    ApplyGeometry();
    SetEnabled(other.enabled_);
    SetToolTipText(other.toolTip_);
    mouseIcon_ = other.mouseIcon_;
    SetMousePointer(other.mousePointer_);
    SetOLEDropMode(other.widget_->acceptDrops() ? 1 : 0);
    Tag = other.Tag;
}

}  // namespace vb
