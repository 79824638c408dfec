// The base of every control of a form: position and size in its container's scale, visibility,
// enabling, tool tip, mouse pointer, z-order, and the mouse and drop events. Mouse events come in
// the order MouseDown, MouseUp, Click; a disabled or hidden control gets none. X and Y of a mouse
// event are in the container's scale, relative to the control.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/forms/Picture.h"
#include "platform/forms/Twips.h"

class QWidget;
class QObject;

namespace vb {

// Something controls are placed in: a form, a frame, a picture box, a user control.
class Container {
public:
    virtual ~Container() = default;
    // The widget the children of this container live in.
    virtual QWidget* ClientWidget() const = 0;
    // Twips per unit of the container's scale: 15 in pixel scale, 1 in twips.
    virtual double TwipsPerUnit() const { return 1.0; }
    // The back colour the container offers its user controls.
    virtual OLE_COLOR AmbientBackColor() const { return vbButtonFace; }
};

using MouseEvent = std::function<void(int Button, int Shift, float X, float Y)>;
using DropEvent = std::function<void(const std::vector<std::string>& Files)>;

class Control {
public:
    virtual ~Control();
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    double Left() const;
    double Top() const;
    double Width() const;
    double Height() const;
    void SetLeft(double v);
    void SetTop(double v);
    void SetWidth(double v);
    void SetHeight(double v);
    // Negative width or height keeps the current one.
    void Move(double left, double top, double width = -1, double height = -1);

    bool Visible() const { return visible_; }
    void SetVisible(bool v);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool v);
    const std::string& ToolTipText() const { return toolTip_; }
    void SetToolTipText(const std::string& text);
    int MousePointer() const { return mousePointer_; }
    // vbCustom shows MouseIcon, hot spot at its centre (a pointing hand while no icon is set).
    void SetMousePointer(int pointer);
    const vb::Picture& MouseIcon() const { return mouseIcon_; }
    void SetMouseIcon(const vb::Picture& icon);
    // 0 brings the control to the front of its siblings, 1 sends it to the back.
    void ZOrder(int position = 0);
    // 1 accepts dropped files (the OLEDragDrop event); 0 none.
    void SetOLEDropMode(int mode);

    // The element number inside a control array, -1 for a single control.
    int Index() const { return index_; }
    std::string Tag;

    QWidget* Widget() const { return widget_.get(); }
    Container& Parent() const { return *parent_; }

    MouseEvent MouseDown, MouseUp, MouseMove;
    std::function<void()> Click, DblClick;
    DropEvent OLEDragDrop;

    // Copies the design settings of another control of the same kind (for control arrays).
    virtual void CopySettingsFrom(const Control& other);

    // Deletes a control that is being unloaded. A control unloaded by a handler of one of its own
    // events (a list that rebuilds its labels when one is clicked) is hidden and gets no further
    // events at once, and is deleted once that event has returned.
    static void Dispose(std::unique_ptr<Control> control);

protected:
    Control(Container& parent, std::unique_ptr<QWidget> widget);
    // Geometry in twips, for derived controls that keep their own.
    double LeftTwips() const { return left_; }
    double TopTwips() const { return top_; }
    double WidthTwips() const { return width_; }
    double HeightTwips() const { return height_; }
    virtual void ApplyGeometry();
    // Hides the widget of a control that was hidden while the mouse was held on it.
    void FinishHiding();
    // Whether the widget reports Click itself (buttons); otherwise Click follows a release inside.
    bool ownClick_ = false;

private:
    friend class ControlArrayAccess;
    friend class MouseBridge;
    Container* parent_;
    std::unique_ptr<QWidget> widget_;
    std::unique_ptr<QObject> bridge_;
    double left_ = 0, top_ = 0, width_ = 1200, height_ = 375;
    bool visible_ = true;
    bool enabled_ = true;
    std::string toolTip_;
    int mousePointer_ = vbDefault;
    vb::Picture mouseIcon_;
    int index_ = -1;
    bool held_ = false;  // a mouse button is down on the control
    int eventDepth_ = 0;  // events of the control on the stack
    std::unique_ptr<Control> unloaded_;  // itself, once unloaded during one of its events
};

// Sets the array index of a control; used by ControlArray only.
class ControlArrayAccess {
public:
    static void SetIndex(Control& c, int index) { c.index_ = index; }
};

}  // namespace vb
