// The standard controls the windows are built of: image used as a button, label, frame, shape,
// line, picture box with a persistent drawing surface, command button, check box, list box, text
// box and scroll bars. Each is a thin model over one Qt widget; properties keep their usual names.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/forms/Control.h"
#include "platform/forms/Picture.h"
#include "platform/windows/WindowRegistry.h"

class QImage;

namespace vb {

// A picture shown at its own size, or stretched to the control.
class Image : public Control {
public:
    explicit Image(Container& parent);
    const vb::Picture& Picture() const { return picture_; }
    void SetPicture(const vb::Picture& picture);  // without Stretch the control takes the picture's size
    bool Stretch() const { return stretch_; }
    void SetStretch(bool stretch);
    void CopySettingsFrom(const Control& other) override;

private:
    vb::Picture picture_;
    bool stretch_ = false;
};

// Text. BackStyle 0 transparent, 1 opaque; Alignment 0 left, 1 right, 2 centre; BorderStyle 1 a
// single line.
class Label : public Control {
public:
    explicit Label(Container& parent);
    const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& caption);
    OLE_COLOR ForeColor() const { return foreColor_; }
    void SetForeColor(OLE_COLOR c);
    OLE_COLOR BackColor() const { return backColor_; }
    void SetBackColor(OLE_COLOR c);
    int BackStyle() const { return backStyle_; }
    void SetBackStyle(int style);
    int Alignment() const { return alignment_; }
    void SetAlignment(int alignment);
    int BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(int style);
    void SetFont(const std::string& name, double size, bool bold = false);
    // AutoSize fits the control to its caption: without WordWrap on one line (a line break of the
    // caption still starts a new one), growing sideways; with WordWrap at its present width, growing
    // downwards. A label that does not size itself wraps its text inside its size and cuts it there,
    // whatever WordWrap says. WordWrap is False unless set. With WordWrap, a caption holding a word
    // wider than the label starts at the label's left edge, whatever the Alignment, so that the word
    // shows from its first letter.
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool autoSize);
    bool WordWrap() const { return wordWrap_; }
    void SetWordWrap(bool wordWrap);
    void CopySettingsFrom(const Control& other) override;

private:
    void ApplyLook();
    void ApplyAlignment();
    void FitToCaption();
    std::string caption_;
    OLE_COLOR foreColor_ = vbBlack;
    OLE_COLOR backColor_ = vbButtonFace;
    int backStyle_ = 1;
    int alignment_ = 0;
    int borderStyle_ = 0;
    bool autoSize_ = false;
    bool wordWrap_ = false;
};

// A container that clips its children; its children are placed in twips. BorderStyle 1 draws a
// single-line border with the caption on its top line, in the frame's font and ForeColor; with
// BorderStyle 0 (the default here) neither border nor caption shows.
class Frame : public Control, public Container {
public:
    explicit Frame(Container& parent);
    QWidget* ClientWidget() const override { return Widget(); }
    double TwipsPerUnit() const override { return 1.0; }
    OLE_COLOR AmbientBackColor() const override { return backColor_; }
    const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& caption);
    OLE_COLOR BackColor() const { return backColor_; }
    void SetBackColor(OLE_COLOR c);
    OLE_COLOR ForeColor() const { return foreColor_; }
    void SetForeColor(OLE_COLOR c);
    int BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(int style);
    void SetFont(const std::string& name, double size, bool bold = false);

private:
    std::string caption_;
    OLE_COLOR backColor_ = vbButtonFace;
    OLE_COLOR foreColor_ = vbBlack;
    int borderStyle_ = 0;
};

// A rectangle (Shape 0) or oval (Shape 2) outline; it takes no mouse events.
class Shape : public Control {
public:
    explicit Shape(Container& parent);
    OLE_COLOR BorderColor() const { return borderColor_; }
    void SetBorderColor(OLE_COLOR c);
    int BorderWidth() const { return borderWidth_; }
    void SetBorderWidth(int pixels);
    void SetShape(int shape);
    // FillStyle 1 is transparent, 0 solid in FillColor.
    void SetFillStyle(int style);
    void SetFillColor(OLE_COLOR c);
    int ShapeKind() const { return shape_; }
    int FillStyle() const { return fillStyle_; }
    OLE_COLOR FillColor() const { return fillColor_; }
    void CopySettingsFrom(const Control& other) override;

private:
    OLE_COLOR borderColor_ = vbBlack;
    int borderWidth_ = 1;
    int shape_ = 0;
    int fillStyle_ = 1;
    OLE_COLOR fillColor_ = vbBlack;
};

// A straight line from (X1, Y1) to (X2, Y2) in the container's scale; it takes no mouse events.
class Line : public Control {
public:
    explicit Line(Container& parent);
    double X1() const { return x1_; }
    double Y1() const { return y1_; }
    double X2() const { return x2_; }
    double Y2() const { return y2_; }
    void SetPoints(double x1, double y1, double x2, double y2);
    void SetX1(double v) { SetPoints(v, y1_, x2_, y2_); }
    void SetY1(double v) { SetPoints(x1_, v, x2_, y2_); }
    void SetX2(double v) { SetPoints(x1_, y1_, v, y2_); }
    void SetY2(double v) { SetPoints(x1_, y1_, x2_, v); }
    OLE_COLOR BorderColor() const { return borderColor_; }
    void SetBorderColor(OLE_COLOR c);
    int BorderWidth() const { return borderWidth_; }
    void SetBorderWidth(int pixels);
    void CopySettingsFrom(const Control& other) override;

private:
    void Place();
    double x1_ = 0, y1_ = 0, x2_ = 0, y2_ = 0;
    OLE_COLOR borderColor_ = vbBlack;
    int borderWidth_ = 1;
};

// A drawing surface that keeps what is drawn on it (a backing image of the control's pixel size).
// Setting BackColor clears it; Polyline and Line draw 1-pixel lines without smoothing, so drawing the
// same line again in the back colour erases it exactly.
class PictureBox : public Control, public Container {
public:
    explicit PictureBox(Container& parent);
    ~PictureBox() override;
    QWidget* ClientWidget() const override { return Widget(); }
    double TwipsPerUnit() const override { return scaleMode_ == vbPixels ? kTwipsPerPixel : 1.0; }
    OLE_COLOR AmbientBackColor() const override { return backColor_; }

    int ScaleMode() const { return scaleMode_; }
    void SetScaleMode(int mode) { scaleMode_ = mode; }
    double ScaleWidth() const;
    double ScaleHeight() const;
    OLE_COLOR BackColor() const { return backColor_; }
    void SetBackColor(OLE_COLOR c);  // clears the surface
    OLE_COLOR ForeColor() const { return foreColor_; }
    void SetForeColor(OLE_COLOR c) { foreColor_ = c; }
    int DrawWidth() const { return drawWidth_; }
    void SetDrawWidth(int pixels) { drawWidth_ = pixels; }
    void Cls();
    // A line in the picture's scale, in `color` (ForeColor when negative).
    void DrawLine(double x1, double y1, double x2, double y2, long long color = -1);
    // Connected segments through `count` points in pixels, in ForeColor.
    void Polyline(const POINTAPI* points, int count);
    // Repaints the control from its surface now.
    void Refresh();
    // The surface, for painting code and tests.
    const QImage& Surface() const;

protected:
    void ApplyGeometry() override;

private:
    std::unique_ptr<QImage> surface_;
    int scaleMode_ = vbTwips;
    OLE_COLOR backColor_ = vbButtonFace;
    OLE_COLOR foreColor_ = vbBlack;
    int drawWidth_ = 1;
};

// A push button. Style 0 is the standard button; Style 1 (graphical) shows Picture above its
// caption, DownPicture while it is held down and DisabledPicture while disabled, each when set
// (without a DisabledPicture a disabled button greys its Picture).
class CommandButton : public Control {
public:
    explicit CommandButton(Container& parent);
    const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& caption);
    int Style() const { return style_; }
    void SetStyle(int style);
    const vb::Picture& Picture() const { return picture_; }
    void SetPicture(const vb::Picture& picture);
    const vb::Picture& DownPicture() const { return downPicture_; }
    void SetDownPicture(const vb::Picture& picture);
    const vb::Picture& DisabledPicture() const { return disabledPicture_; }
    void SetDisabledPicture(const vb::Picture& picture);
    // The picture the button shows in its present state (empty for Style 0).
    vb::Picture ShownPicture() const;
    void SetFocus();
    void CopySettingsFrom(const Control& other) override;

private:
    std::string caption_;
    int style_ = 0;
    vb::Picture picture_, downPicture_, disabledPicture_;
};

// Value 0 unticked, 1 ticked. Every change of Value, by the user or by code, runs Click.
class CheckBox : public Control {
public:
    explicit CheckBox(Container& parent);
    int Value() const;
    void SetValue(int value);
    const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& caption);

private:
    std::string caption_;
};

// Setting ListIndex, by the user or by code, runs Click.
class ListBox : public Control {
public:
    explicit ListBox(Container& parent);
    void AddItem(const std::string& item, int index = -1);
    void RemoveItem(int index);
    void Clear();
    int ListCount() const;
    std::string List(int index) const;
    int ListIndex() const;
    void SetListIndex(int index);
};

// One line of text; key events carry virtual-key codes and the Shift mask.
class TextBox : public Control {
public:
    explicit TextBox(Container& parent);
    ~TextBox() override;
    std::string Text() const;
    void SetText(const std::string& text);
    void SetLocked(bool locked);
    void SetFocus();
    std::function<void()> Change;
    std::function<void(int& KeyCode, int Shift)> KeyDown, KeyUp;

private:
    std::unique_ptr<QObject> keys_;
};

// Horizontal or vertical scroll bar. Change runs for every new Value (also set by code) except while
// the thumb is dragged, when Scroll runs instead. Min is the value at the left or top end and Max
// at the other, whichever is the larger; a new range that leaves Value outside brings it to the
// nearest end, with Change.
class ScrollBar : public Control {
public:
    enum class Orientation { Horizontal, Vertical };
    ScrollBar(Container& parent, Orientation orientation);
    int Min() const { return min_; }
    int Max() const { return max_; }
    int Value() const;
    void SetMin(int v) { SetRange(v, max_); }
    void SetMax(int v) { SetRange(min_, v); }
    void SetValue(int v);
    void SetSmallChange(int v);
    void SetLargeChange(int v);
    std::function<void()> Change, Scroll;

private:
    void SetRange(int min, int max);
    // The widget runs from the smaller end to the larger; with Min the larger its values are the
    // bar's reflected, so that Min still lies at the left or top. The reflection is its own inverse.
    int Reflected(int v) const;

    int min_ = 0;
    int max_ = 32767;
};

class HScrollBar : public ScrollBar {
public:
    explicit HScrollBar(Container& parent) : ScrollBar(parent, Orientation::Horizontal) {}
};
class VScrollBar : public ScrollBar {
public:
    explicit VScrollBar(Container& parent) : ScrollBar(parent, Orientation::Vertical) {}
};

}  // namespace vb
