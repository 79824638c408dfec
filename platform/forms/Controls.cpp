// The standard controls over their Qt widgets.
#include "Controls.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QFrame>
#include <QIcon>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QPixmap>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <algorithm>
#include <cmath>

#include "platform/forms/Keys.h"
#include "platform/forms/Widgets.h"
#include "platform/runtime/VbError.h"

namespace vb {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

constexpr OLE_COLOR kGrayText = 0x808080;  // the text of a disabled control

// Builds a widget of the concrete type but returns it as a QWidget, as the base constructor takes
// it. Each constructor below gets the type back with a static_cast of Widget(), which holds as
// long as the cast names the type given to Make. The widget starts without a parent; the base
// constructor places it in the container.
template <class W>
std::unique_ptr<QWidget> Make() {
    return std::make_unique<W>();
}

}  // namespace

// ---- Image -----------------------------------------------------------------------------------

Image::Image(Container& parent) : Control(parent, Make<CanvasWidget>()) {
    auto* w = static_cast<CanvasWidget*>(Widget());
    // The painter runs later, from paint events, and reads the fields at that time. Setters
    // therefore need only store a value and ask for an update.
    w->paint = [this, w](QPainter& p) {
        if (picture_.Empty()) return;
        if (stretch_) {
            p.drawImage(w->rect(), *picture_.Image());
        } else {
            // Drawn at its own pixel size from the top left corner; the control's size does not
            // scale it.
            p.drawImage(0, 0, *picture_.Image());
        }
    };
}

void Image::SetPicture(const vb::Picture& picture) {
    picture_ = picture;
    // Without stretch the control takes the size of the picture, in the container's units. A
    // picture 32 pixels wide is 480 twips: a width of 480 in a container scaled in twips, or 480 /
    // 15 = 32 in one scaled in pixels. An empty picture leaves the size as it is.
    if (!stretch_ && !picture.Empty()) {
        const double unit = Parent().TwipsPerUnit();
        Move(Left(), Top(), PixelsToTwips(picture.Width()) / unit, PixelsToTwips(picture.Height()) / unit);
    }
    Widget()->update();
}

void Image::SetStretch(bool stretch) {
    // Changes how the picture is drawn and leaves the size alone; SetPicture is where the size
    // follows the picture.
    stretch_ = stretch;
    Widget()->update();
}

void Image::CopySettingsFrom(const Control& other) {
    // A control of another kind makes this reference cast throw std::bad_cast before anything has
    // been changed.
    const auto& o = dynamic_cast<const Image&>(other);
    stretch_ = o.stretch_;
    // Assigned directly, not through SetPicture, so that the size comes from the other control,
    // even where it was resized after its picture was set.
    picture_ = o.picture_;
    Control::CopySettingsFrom(other);
    Widget()->update();
}

// ---- Label -----------------------------------------------------------------------------------

Label::Label(Container& parent) : Control(parent, Make<QLabel>()) {
    auto* w = static_cast<QLabel*>(Widget());
    w->setWordWrap(true);  // not sizing itself, a label wraps inside its size
    // A caption holding markup is shown letter for letter instead of being interpreted as rich
    // text.
    w->setTextFormat(Qt::PlainText);
    w->setContentsMargins(0, 0, 0, 0);
    ApplyLook();
}

void Label::SetCaption(const std::string& caption) {
    caption_ = caption;
    auto* w = static_cast<QLabel*>(Widget());
    w->setText(Q(caption));
    FitToCaption();
}

// Brings wrapping, size and alignment in line with the caption. The order counts: the size hints
// depend on the wrap mode, and the alignment depends on the final width. Whatever changes the
// text, the font or one of the two sizing flags has to come through here.
void Label::FitToCaption() {
    auto* w = static_cast<QLabel*>(Widget());
    // Only a label that sizes itself without word wrap keeps each line of its caption whole.
    w->setWordWrap(wordWrap_ || !autoSize_);
    if (autoSize_) {
        // With word wrap the width stays and the height follows from it; without, both come from
        // the text. A hint of 80 by 26 pixels becomes 1200 by 390 in a container scaled in twips.
        const QSize size = wordWrap_ ? QSize(w->width(), w->heightForWidth(w->width())) : w->sizeHint();
        const double unit = Parent().TwipsPerUnit();
        Move(Left(), Top(), PixelsToTwips(size.width()) / unit, PixelsToTwips(size.height()) / unit);
    }
    ApplyAlignment();
}

void Label::ApplyAlignment() {
    auto* w = static_cast<QLabel*>(Widget());
    // 1 is right and 2 is centred; any other value aligns left.
    Qt::Alignment h = alignment_ == 1 ? Qt::AlignRight : alignment_ == 2 ? Qt::AlignHCenter : Qt::AlignLeft;
    // A word wider than a label that wraps words cannot be broken, and its line is wider than the
    // label: the text then starts at the label's left edge, so that the word shows from its first
    // letter and is cut at its end only (centred, it would be cut at both ends).
    if (wordWrap_) {
        const QRect room = w->contentsRect();
        // The height given is practically unlimited, so the width is what shapes the result. Text
        // that wraps fits the room, but an unbreakable word makes the rectangle wider: in a label
        // 60 pixels wide, a word of 75 gives a width of 75, and the alignment falls back to left.
        const QRect wrapped = QFontMetrics(w->font()).boundingRect(QRect(0, 0, room.width(), QWIDGETSIZE_MAX),
                                                                   Qt::TextWordWrap, w->text());
        if (wrapped.width() > room.width()) h = Qt::AlignLeft;
    }
    w->setAlignment(h | Qt::AlignTop);
}

void Label::SetForeColor(OLE_COLOR c) {
    foreColor_ = c;
    ApplyLook();
}
void Label::SetBackColor(OLE_COLOR c) {
    backColor_ = c;
    ApplyLook();
}
void Label::SetBackStyle(int style) {
    backStyle_ = style;
    ApplyLook();
}
void Label::SetAlignment(int alignment) {
    alignment_ = alignment;
    ApplyLook();
}
void Label::SetBorderStyle(int style) {
    borderStyle_ = style;
    ApplyLook();
}
void Label::SetAutoSize(bool autoSize) {
    autoSize_ = autoSize;
    FitToCaption();
}
void Label::SetWordWrap(bool wordWrap) {
    wordWrap_ = wordWrap;
    FitToCaption();
}

void Label::SetFont(const std::string& name, double size, bool bold) {
    // A new font changes the measure of the text, so size and alignment are worked out again.
    Widget()->setFont(ToQFont(name, size, bold));
    FitToCaption();
}

// Carries the stored colours, back style, alignment and border over to the widget. It can be
// called repeatedly, as it sets everything from the fields. It starts from the widget's present
// palette, so colour roles not named here are kept.
void Label::ApplyLook() {
    auto* w = static_cast<QLabel*>(Widget());
    QPalette pal = w->palette();
    // This form of setColor writes the role for all colour groups, the disabled one included. The
    // grey for disabled text must therefore be set after it, or it would be overwritten.
    pal.setColor(QPalette::WindowText, ToQColor(foreColor_));
    // A disabled label writes its text grey whatever its ForeColor, as a disabled menu row shows.
    pal.setColor(QPalette::Disabled, QPalette::WindowText, ToQColor(kGrayText));
    pal.setColor(QPalette::Window, ToQColor(backColor_));
    w->setPalette(pal);
    // Style 1 fills the label with its back colour; style 0 lets what lies behind show through.
    w->setAutoFillBackground(backStyle_ == 1);
    w->setAttribute(Qt::WA_TranslucentBackground, backStyle_ == 0);
    ApplyAlignment();
    w->setFrameStyle(borderStyle_ == 1 ? QFrame::Box | QFrame::Plain : QFrame::NoFrame);
}

void Label::CopySettingsFrom(const Control& other) {
    const auto& o = dynamic_cast<const Label&>(other);
    foreColor_ = o.foreColor_;
    backColor_ = o.backColor_;
    backStyle_ = o.backStyle_;
    alignment_ = o.alignment_;
    borderStyle_ = o.borderStyle_;
    autoSize_ = o.autoSize_;
    wordWrap_ = o.wordWrap_;
    // The font is taken over before the caption is set, because fitting the caption measures it.
    Widget()->setFont(o.Widget()->font());
    ApplyLook();
    Control::CopySettingsFrom(other);
    // Last, because it refits the label: the flags and the font must be in place, and a label that
    // wraps words computes its height from the width the base has just copied.
    SetCaption(o.caption_);
}

// ---- Frame -----------------------------------------------------------------------------------

namespace {
// Where the caption of a frame starts, and the back-coloured margin around its text, in pixels.
constexpr int kFrameCaptionLeft = 6;
constexpr int kFrameCaptionMargin = 2;
}  // namespace

Frame::Frame(Container& parent) : Control(parent, Make<CanvasWidget>()) {
    auto* w = static_cast<CanvasWidget*>(Widget());
    w->paint = [this, w](QPainter& p) {
        // Without a border the caption is not drawn either; the filled background is what remains.
        if (borderStyle_ == 0) return;
        const QString text = Q(caption_);
        const QFontMetrics fm(w->font());
        // The caption sits on the top border line, which runs through the middle of the text.
        const int line = text.isEmpty() ? 0 : fm.height() / 2;
        p.setPen(ToQColor(vbBlack));
        p.setBrush(Qt::NoBrush);
        // A one-pixel outline covers one pixel more than the rectangle's width and height, hence
        // the -1. In a frame 100 pixels high with text 16 high, the line is at 8 and the height is
        // 91, so the bottom edge falls on row 99, the last one.
        p.drawRect(0, line, w->width() - 1, w->height() - 1 - line);
        if (text.isEmpty()) return;
        const int textWidth = fm.horizontalAdvance(text) + 2 * kFrameCaptionMargin;
        const QRect box(kFrameCaptionLeft, 0, textWidth, fm.height());
        // Wipes out the piece of border behind the caption, so it has to come after the outline
        // and before the text. Text 50 pixels wide gets a box of 54, from column 6 to 59.
        p.fillRect(box, ToQColor(backColor_));
        p.setPen(ToQColor(foreColor_));
        p.drawText(box, Qt::AlignCenter, text);
    };
    // Puts the initial colour into the palette and turns on the background fill.
    SetBackColor(backColor_);
}

void Frame::SetCaption(const std::string& caption) {
    caption_ = caption;
    Widget()->update();
}

void Frame::SetForeColor(OLE_COLOR c) {
    foreColor_ = c;
    Widget()->update();
}

void Frame::SetFont(const std::string& name, double size, bool bold) {
    Widget()->setFont(ToQFont(name, size, bold));
    Widget()->update();
}

void Frame::SetBackColor(OLE_COLOR c) {
    // The colour is kept twice: the palette fills the frame, and the field fills the box behind
    // the caption. Both have to change together, or the caption would stand on a patch of another
    // colour.
    backColor_ = c;
    QPalette pal = Widget()->palette();
    pal.setColor(QPalette::Window, ToQColor(c));
    Widget()->setPalette(pal);
    Widget()->setAutoFillBackground(true);
}

void Frame::SetBorderStyle(int style) {
    borderStyle_ = style;
    Widget()->update();
}

// ---- Shape -----------------------------------------------------------------------------------

Shape::Shape(Container& parent) : Control(parent, Make<CanvasWidget>()) {
    auto* w = static_cast<CanvasWidget*>(Widget());
    // Mouse events pass through to whatever lies beneath, so a shape laid over a button does not
    // block it. The mouse events of the shape itself do not occur as a result.
    w->setAttribute(Qt::WA_TransparentForMouseEvents);
    w->paint = [this, w](QPainter& p) {
        const int bw = std::max(1, borderWidth_);
        QPen pen(ToQColor(borderColor_), bw);
        // Keeps the corners of a thick border square.
        pen.setJoinStyle(Qt::MiterJoin);
        p.setPen(pen);
        p.setBrush(fillStyle_ == 0 ? QBrush(ToQColor(fillColor_)) : Qt::NoBrush);
        // A pen is centred on its outline, so the outline is moved in by half the pen width to
        // keep the stroke inside the widget. With a width of 4 in a widget of 100 by 50, the
        // outline starts at 2, 2 and measures 96 by 46.
        const QRectF r = QRectF(w->rect()).adjusted(bw / 2.0, bw / 2.0, -bw / 2.0, -bw / 2.0);
        // Shapes 2 and 3 are ellipses filling the control; other values are drawn as rectangles.
        if (shape_ == 2 || shape_ == 3) {
            p.setRenderHint(QPainter::Antialiasing);
            p.drawEllipse(r);
        } else {
            p.drawRect(r);
        }
    };
}

void Shape::SetBorderColor(OLE_COLOR c) {
    borderColor_ = c;
    Widget()->update();
}
void Shape::SetBorderWidth(int pixels) {
    borderWidth_ = pixels;
    Widget()->update();
}
void Shape::SetShape(int shape) {
    shape_ = shape;
    Widget()->update();
}
void Shape::SetFillStyle(int style) {
    fillStyle_ = style;
    Widget()->update();
}
void Shape::SetFillColor(OLE_COLOR c) {
    fillColor_ = c;
    Widget()->update();
}

void Shape::CopySettingsFrom(const Control& other) {
    const auto& o = dynamic_cast<const Shape&>(other);
    borderColor_ = o.borderColor_;
    borderWidth_ = o.borderWidth_;
    shape_ = o.shape_;
    fillStyle_ = o.fillStyle_;
    fillColor_ = o.fillColor_;
    Control::CopySettingsFrom(other);
}

// ---- Line ------------------------------------------------------------------------------------

Line::Line(Container& parent) : Control(parent, Make<CanvasWidget>()) {
    auto* w = static_cast<CanvasWidget*>(Widget());
    // As with a shape, the mouse reaches what is under the line, including the padding around it.
    w->setAttribute(Qt::WA_TransparentForMouseEvents);
    w->paint = [this, w](QPainter& p) {
        p.setPen(QPen(ToQColor(borderColor_), std::max(1, borderWidth_)));
        const double unit = Parent().TwipsPerUnit();
        // The end points are in the container's units, while the painter counts pixels from the
        // widget's corner. Each point is turned into pixels first and then shifted by the widget's
        // position.
        const QPoint origin = w->pos();
        auto at = [&](double x, double y) {
            return QPoint(TwipsToPixels(x * unit) - origin.x(), TwipsToPixels(y * unit) - origin.y());
        };
        p.drawLine(at(x1_, y1_), at(x2_, y2_));
    };
    // Replaces the default size of the base with one that fits the initial points.
    Place();
}

void Line::SetPoints(double x1, double y1, double x2, double y2) {
    x1_ = x1;
    y1_ = y1;
    x2_ = x2;
    y2_ = y2;
    Place();
}

// The widget covers the line's bounding box widened by the pen.
void Line::Place() {
    // Leaves room for the pen, also where the box has no height or width. In twips with a border
    // width of 1 the pad is 2 * 15 = 30, so a line from 0, 0 to 1500, 0 gets a widget at -30, -30
    // of 1560 by 60. Taking the smaller coordinates and absolute differences lets the line run in
    // any direction.
    const double pad = (borderWidth_ + 1) * kTwipsPerPixel / Parent().TwipsPerUnit();
    Move(std::min(x1_, x2_) - pad, std::min(y1_, y2_) - pad, std::abs(x2_ - x1_) + 2 * pad,
         std::abs(y2_ - y1_) + 2 * pad);
    Widget()->update();
}

void Line::SetBorderColor(OLE_COLOR c) {
    borderColor_ = c;
    Widget()->update();
}
void Line::SetBorderWidth(int pixels) {
    borderWidth_ = pixels;
    // The padding depends on the pen width, so the widget is placed anew rather than just
    // repainted.
    Place();
}

void Line::CopySettingsFrom(const Control& other) {
    const auto& o = dynamic_cast<const Line&>(other);
    borderColor_ = o.borderColor_;
    borderWidth_ = o.borderWidth_;
    Control::CopySettingsFrom(other);
    // Follows the base copy because the points decide the geometry; Place also needs the border
    // width copied above.
    SetPoints(o.x1_, o.y1_, o.x2_, o.y2_);
}

// ---- PictureBox ------------------------------------------------------------------------------

PictureBox::PictureBox(Container& parent)
    : Control(parent, Make<CanvasWidget>()), surface_(std::make_unique<QImage>()) {
    auto* w = static_cast<CanvasWidget*>(Widget());
    // Drawing methods write to the surface, and painting copies it to the screen. What was drawn
    // thus survives being covered and uncovered.
    w->paint = [this](QPainter& p) { p.drawImage(0, 0, *surface_); };
    // A virtual call made in the base constructor does not reach this class's ApplyGeometry, so it
    // is called again here to give the surface its first size.
    ApplyGeometry();
}

PictureBox::~PictureBox() = default;

void PictureBox::ApplyGeometry() {
    Control::ApplyGeometry();
    if (!surface_) return;  // during construction of the base
    // At least one pixel each way, because a QImage without extent is null and cannot be painted
    // on.
    const QSize size(std::max(1, Widget()->width()), std::max(1, Widget()->height()));
    if (surface_->size() == size) return;
    // The old drawing is kept at the top left: a larger box shows the back colour in the new area,
    // and a smaller one loses what lies outside it.
    QImage grown(size, QImage::Format_RGB32);
    grown.fill(ToQColor(backColor_));
    if (!surface_->isNull()) {
        // Lives in this block so that painting has ended before the image is moved into the
        // surface.
        QPainter p(&grown);
        p.drawImage(0, 0, *surface_);
    }
    *surface_ = std::move(grown);
}

// Measured on the surface in the picture box's own scale, whereas Width uses the scale of its
// container. A surface 100 pixels wide gives 1500 in twips and 100 in pixel scale.
double PictureBox::ScaleWidth() const { return PixelsToTwips(surface_->width()) / TwipsPerUnit(); }
double PictureBox::ScaleHeight() const { return PixelsToTwips(surface_->height()) / TwipsPerUnit(); }

void PictureBox::SetBackColor(OLE_COLOR c) {
    backColor_ = c;
    // Changing the back colour erases the drawing.
    Cls();
}

void PictureBox::Cls() {
    surface_->fill(ToQColor(backColor_));
    Widget()->update();
}

void PictureBox::DrawLine(double x1, double y1, double x2, double y2, long long color) {
    // Pixels per unit of the box's own scale: 1/15 in twips, so x = 1500 lands on pixel 100. A
    // negative colour selects the fore colour.
    const double k = TwipsPerUnit() / kTwipsPerPixel;
    QPainter p(surface_.get());
    p.setPen(QPen(ToQColor(color < 0 ? foreColor_ : static_cast<OLE_COLOR>(color)), std::max(1, drawWidth_)));
    p.drawLine(QPointF(x1 * k, y1 * k), QPointF(x2 * k, y2 * k));
    Widget()->update();
}

// Takes its points in pixels, without the scaling DrawLine applies. Null or fewer than two points
// draw nothing.
void PictureBox::Polyline(const POINTAPI* points, int count) {
    if (!points || count < 2) return;
    QPainter p(surface_.get());
    QPen pen(ToQColor(foreColor_), drawWidth_ <= 1 ? 0 : drawWidth_);  // width 0: one-pixel cosmetic pen
    p.setPen(pen);
    std::vector<QPoint> pts(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) pts[static_cast<size_t>(i)] = QPoint(points[i].x, points[i].y);
    p.drawPolyline(pts.data(), count);
    Widget()->update();
}

// Paints at once, where the update() calls of the drawing methods wait for the event loop. Code
// that draws in a loop without returning to it needs this to show progress.
void PictureBox::Refresh() { Widget()->repaint(); }

const QImage& PictureBox::Surface() const { return *surface_; }

// ---- CommandButton ---------------------------------------------------------------------------

namespace {

// A push button that draws the face of a graphical command button itself: the standard bevel, the
// picture of the button's state centred above the caption, both sunk by a pixel while held down.
class ButtonWidget : public QPushButton {
public:
    // Null until the CommandButton constructor sets it; paintEvent then falls back to the ordinary
    // button.
    const CommandButton* button = nullptr;

protected:
    void paintEvent(QPaintEvent* event) override {
        if (!button || button->Style() != 1) {
            QPushButton::paintEvent(event);
            return;
        }
        QStylePainter p(this);
        QStyleOptionButton option;
        initStyleOption(&option);
        option.text.clear();
        option.icon = QIcon();
        p.drawControl(QStyle::CE_PushButtonBevel, option);
        const int sink = isDown() ? 1 : 0;
        QRect area = rect().adjusted(2, 2, -2, -2).translated(sink, sink);
        if (!text().isEmpty()) {
            // The caption takes the lowest text line and the picture the space above. In a button
            // of 80 by 60 with text 16 high, the area covers rows 2 to 57, the caption rows 42 to
            // 57, and the picture is centred in rows 2 to 41.
            const QRect line(area.left(), area.bottom() - fontMetrics().height() + 1, area.width(),
                             fontMetrics().height());
            style()->drawItemText(&p, line, Qt::AlignCenter, palette(), button->Enabled(), text(),
                                  QPalette::ButtonText);
            area.setBottom(line.top() - 1);
        }
        const Picture shown = button->ShownPicture();
        if (shown.Empty()) return;
        QPixmap face = QPixmap::fromImage(*shown.Image());
        // A disabled button with no picture for that state gets its normal one from ShownPicture,
        // which is greyed here. A disabled picture of its own is shown unaltered.
        if (!button->Enabled() && button->DisabledPicture().Empty()) {
            face = style()->generatedIconPixmap(QIcon::Disabled, face, &option);
        }
        const QRect place = QStyle::alignedRect(layoutDirection(), Qt::AlignCenter, face.size(), area);
        p.drawPixmap(place.topLeft(), face);
    }
};

}  // namespace

CommandButton::CommandButton(Container& parent) : Control(parent, Make<ButtonWidget>()) {
    // Click comes from the widget's own signal, which also covers the keyboard. The flag stops the
    // mouse bridge from raising a second Click, and makes it pass mouse events on, without which
    // the button would not react.
    ownClick_ = true;
    auto* w = static_cast<ButtonWidget*>(Widget());
    w->button = this;
    // Keeps the Enter key in a dialog from pressing this button by itself.
    w->setAutoDefault(false);
    QObject::connect(w, &QPushButton::clicked, w, [this] {
        if (Click) Click();
    });
}

void CommandButton::SetStyle(int style) {
    style_ = style;
    Widget()->update();
}

void CommandButton::SetPicture(const vb::Picture& picture) {
    picture_ = picture;
    Widget()->update();
}

void CommandButton::SetDownPicture(const vb::Picture& picture) {
    downPicture_ = picture;
    Widget()->update();
}

void CommandButton::SetDisabledPicture(const vb::Picture& picture) {
    disabledPicture_ = picture;
    Widget()->update();
}

// Picks the picture for the present state. Disabled outranks held down, and a missing special
// picture falls back to the normal one. Outside style 1 the result is empty.
vb::Picture CommandButton::ShownPicture() const {
    if (style_ != 1) return {};
    if (!Enabled()) return disabledPicture_.Empty() ? picture_ : disabledPicture_;
    if (static_cast<const QPushButton*>(Widget())->isDown() && !downPicture_.Empty()) return downPicture_;
    return picture_;
}

void CommandButton::SetCaption(const std::string& caption) {
    caption_ = caption;
    static_cast<QPushButton*>(Widget())->setText(Q(caption));
}

void CommandButton::SetFocus() { Widget()->setFocus(); }

void CommandButton::CopySettingsFrom(const Control& other) {
    const auto& o = dynamic_cast<const CommandButton&>(other);
    style_ = o.style_;
    picture_ = o.picture_;
    downPicture_ = o.downPicture_;
    disabledPicture_ = o.disabledPicture_;
    Control::CopySettingsFrom(other);
    SetCaption(o.caption_);
}

// ---- CheckBox --------------------------------------------------------------------------------

CheckBox::CheckBox(Container& parent) : Control(parent, Make<QCheckBox>()) {
    ownClick_ = true;
    auto* w = static_cast<QCheckBox*>(Widget());
    // Follows changes of state rather than mouse clicks, so SetValue in code runs Click too when
    // it changes the state; setting the state it already has runs nothing.
    QObject::connect(w, &QCheckBox::toggled, w, [this] {
        if (Click) Click();
    });
}

int CheckBox::Value() const { return static_cast<QCheckBox*>(Widget())->isChecked() ? 1 : 0; }
void CheckBox::SetValue(int value) { static_cast<QCheckBox*>(Widget())->setChecked(value != 0); }
void CheckBox::SetCaption(const std::string& caption) {
    caption_ = caption;
    static_cast<QCheckBox*>(Widget())->setText(Q(caption));
}

// ---- ListBox ---------------------------------------------------------------------------------

ListBox::ListBox(Container& parent) : Control(parent, Make<QListWidget>()) {
    ownClick_ = true;
    auto* w = static_cast<QListWidget*>(Widget());
    QObject::connect(w, &QListWidget::currentRowChanged, w, [this](int row) {
        // Row -1 means that no item is current any more, which is not a Click.
        if (row >= 0 && Click) Click();
    });
}

void ListBox::AddItem(const std::string& item, int index) {
    auto* w = static_cast<QListWidget*>(Widget());
    // A negative index appends.
    w->insertItem(index < 0 ? w->count() : index, Q(item));
}
void ListBox::RemoveItem(int index) {
    auto* w = static_cast<QListWidget*>(Widget());
    if (index < 0 || index >= w->count()) Raise(InvalidProcedureCall);
    std::unique_ptr<QListWidgetItem> taken(w->takeItem(index));  // the list hands the item over
}
void ListBox::Clear() {
    auto* w = static_cast<QListWidget*>(Widget());
    // Keeps the emptying from reaching the Click handler through the row signal.
    const QSignalBlocker block(w);
    w->clear();
}
int ListBox::ListCount() const { return static_cast<QListWidget*>(Widget())->count(); }
std::string ListBox::List(int index) const {
    auto* item = static_cast<QListWidget*>(Widget())->item(index);
    // An index outside the list gives an empty string, where RemoveItem and SetListIndex raise an
    // error.
    return item ? item->text().toStdString() : std::string();
}
int ListBox::ListIndex() const { return static_cast<QListWidget*>(Widget())->currentRow(); }
void ListBox::SetListIndex(int index) {
    auto* w = static_cast<QListWidget*>(Widget());
    if (index < -1 || index >= w->count()) Raise(InvalidPropertyValue);
    if (index == w->currentRow()) {
        if (index >= 0 && Click) Click();  // setting the same index in code still runs Click
        return;
    }
    // Click follows through the row signal connected in the constructor; -1 removes the selection
    // without one.
    w->setCurrentRow(index);
}

// ---- TextBox ---------------------------------------------------------------------------------

namespace {

// Turns key events of a text box into its KeyDown/KeyUp events.
class KeyBridge : public QObject {
public:
    explicit KeyBridge(TextBox& box) : box_(box) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease) return false;
        auto* e = static_cast<QKeyEvent*>(event);
        // A key held down repeats its KeyDown, while the releases generated by the repetition are
        // dropped, leaving one KeyUp when the key is let go.
        if (e->isAutoRepeat() && event->type() == QEvent::KeyRelease) return false;
        int code = VirtualKeyCode(e->key(), e->modifiers() & Qt::KeypadModifier);
        const int shift = ShiftMask(static_cast<int>(e->modifiers()));
        auto& handler = event->type() == QEvent::KeyPress ? box_.KeyDown : box_.KeyUp;
        // Keys that VirtualKeyCode maps to 0 raise no event. The filter returns false either way,
        // so the text box still handles the key itself.
        if (handler && code) handler(code, shift);
        return false;
    }

private:
    TextBox& box_;
};

}  // namespace

TextBox::TextBox(Container& parent) : Control(parent, Make<QLineEdit>()), keys_(std::make_unique<KeyBridge>(*this)) {
    ownClick_ = true;
    auto* w = static_cast<QLineEdit*>(Widget());
    w->installEventFilter(keys_.get());
    // Fires for typing and for SetText alike, provided the text differs. A Change handler that
    // sets the text is therefore entered again.
    QObject::connect(w, &QLineEdit::textChanged, w, [this] {
        if (Change) Change();
    });
}

TextBox::~TextBox() = default;

std::string TextBox::Text() const { return static_cast<QLineEdit*>(Widget())->text().toStdString(); }
void TextBox::SetText(const std::string& text) { static_cast<QLineEdit*>(Widget())->setText(Q(text)); }
void TextBox::SetLocked(bool locked) { static_cast<QLineEdit*>(Widget())->setReadOnly(locked); }
void TextBox::SetFocus() { Widget()->setFocus(); }

// ---- ScrollBar -------------------------------------------------------------------------------

ScrollBar::ScrollBar(Container& parent, Orientation orientation) : Control(parent, Make<QScrollBar>()) {
    ownClick_ = true;
    auto* w = static_cast<QScrollBar*>(Widget());
    w->setOrientation(orientation == Orientation::Horizontal ? Qt::Horizontal : Qt::Vertical);
    w->setRange(0, 32767);
    w->setSingleStep(1);
    w->setPageStep(1);
    QObject::connect(w, &QScrollBar::valueChanged, w, [this, w] {
        // Dragging the slider raises Scroll for each new value and a single Change on release,
        // through the second connection. Arrows, page clicks and SetValue raise Change directly.
        if (w->isSliderDown()) {
            if (Scroll) Scroll();
        } else if (Change) {
            Change();
        }
    });
    QObject::connect(w, &QScrollBar::sliderReleased, w, [this] {
        if (Change) Change();
    });
}

// Maps between the control's value and the bar's position when min is above max, since the widget
// needs an ascending range. With min 100 and max 0, value 30 is position 70, and position 70 gives
// 30 again, so one function serves both directions. The sum is taken in 64 bits because two large
// limits can exceed an int.
int ScrollBar::Reflected(int v) const {
    return min_ > max_ ? static_cast<int>(int64_t{min_} + max_ - v) : v;
}
int ScrollBar::Value() const { return Reflected(static_cast<QScrollBar*>(Widget())->value()); }
void ScrollBar::SetRange(int min, int max) {
    auto* w = static_cast<QScrollBar*>(Widget());
    // Read before the limits are replaced, because Value() interprets the position through them.
    const int before = Value();
    min_ = min;
    max_ = max;
    const int value = std::clamp(before, std::min(min_, max_), std::max(min_, max_));
    {
        const QSignalBlocker quiet(w);  // the value is the bar's own until it is set below
        w->setRange(std::min(min_, max_), std::max(min_, max_));
        w->setValue(Reflected(value));
    }
    // Compares values, not positions. Going from 0..100 to 100..0 at value 80 moves the bar from
    // 80 to 20 without a Change; narrowing 0..100 to 0..50 takes 80 down to 50 and raises one.
    if (value != before && Change) Change();
}
void ScrollBar::SetValue(int v) {
    // The limits may be in either order, so the check uses the smaller and the larger of them.
    // Values outside raise an error here, whereas SetRange clamps.
    if (v < std::min(min_, max_) || v > std::max(min_, max_)) Raise(InvalidPropertyValue);
    static_cast<QScrollBar*>(Widget())->setValue(Reflected(v));
}
void ScrollBar::SetSmallChange(int v) { static_cast<QScrollBar*>(Widget())->setSingleStep(v); }
void ScrollBar::SetLargeChange(int v) { static_cast<QScrollBar*>(Widget())->setPageStep(v); }

}  // namespace vb
