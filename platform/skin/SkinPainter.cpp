// Drawing of the skin pictures with QPainter on ARGB images.
#include "SkinPainter.h"

#include <QFont>
#include <QImage>
#include <QLinearGradient>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <array>

#include "platform/forms/Widgets.h"

namespace vb::skin {

namespace {

// Sizes below 1 are raised to 1, so a zero or negative request still gives the painter an image to
// work on. The callers take their edges from the image rather than from their arguments for that
// reason. The fill is needed because a new QImage holds undefined pixels.
QImage Blank(int width, int height) {
    QImage image(std::max(1, width), std::max(1, height), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// Centre colours of the five texture colours (blue, grey, green, red, magenta).
constexpr std::array<OLE_COLOR, 5> kTextureCentres = {
    RGB(12, 0, 252), RGB(199, 199, 199), RGB(0, 252, 36), RGB(252, 0, 0), RGB(255, 0, 228),
};

}  // namespace

// The ten numbers share five colours: 7 gives (7 - 1) % 5 = 1, grey, the same as 2. A number
// outside 1 to 10 gives black here, while Texture gives an empty picture for it.
OLE_COLOR TextureCentre(int index) {
    if (index < 1 || index > 10) return vbBlack;
    return kTextureCentres[static_cast<size_t>((index - 1) % 5)];
}

Picture Panel(int width, int height, OLE_COLOR colour) {
    QImage image = Blank(width, height);
    QPainter p(&image);
    const QColor base = ToQColor(colour);
    QLinearGradient g(0, 0, 0, image.height());
    g.setColorAt(0, base.lighter(125));
    g.setColorAt(1, base.darker(125));
    p.fillRect(image.rect(), g);
    p.setPen(base.lighter(160));
    p.drawLine(0, 0, image.width() - 1, 0);
    p.drawLine(0, 0, 0, image.height() - 1);
    // The dark edges are drawn after the light ones, so they own the top right and bottom left
    // corner pixels that both pairs touch.
    p.setPen(base.darker(180));
    p.drawLine(0, image.height() - 1, image.width() - 1, image.height() - 1);
    p.drawLine(image.width() - 1, 0, image.width() - 1, image.height() - 1);
    // The painter is still in scope at the return, so it is ended by hand to let go of the image
    // before the picture is made from it.
    p.end();
    return Picture(image);
}

Picture Button(int width, int height, const std::string& caption, Face face) {
    QImage image = Blank(width, height);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Pressed puts the darker tone on top, turning the shading over so that the face looks sunk.
    // Disabled starts from the same colours as Up and is faded at the end.
    const QColor top = face == Face::Pressed ? QColor(70, 86, 120) : QColor(112, 136, 184);
    const QColor bottom = face == Face::Pressed ? QColor(104, 124, 168) : QColor(52, 66, 100);
    QLinearGradient g(0, 0, 0, image.height());
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    // The half-pixel inset centres the one-pixel outline on whole pixels; on the image's very
    // edge, antialiasing would blur it and half would be cut off.
    const QRectF r = QRectF(image.rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const qreal radius = std::min(r.width(), r.height()) / 5.0;
    p.setPen(QPen(QColor(24, 30, 48), 1));
    p.setBrush(g);
    p.drawRoundedRect(r, radius, radius);
    if (!caption.empty()) {
        // The caption stays on one line: the font shrinks until it fits inside the rounded face.
        const QString text = QString::fromStdString(caption);
        QFont font("DejaVu Sans");
        font.setBold(true);
        // Four tenths of the height, held between 7 and 14: a height of 30 starts at 12, a height
        // of 60 gives 24 and so starts at 14.
        int size = std::max(7, std::min(image.height() * 4 / 10, 14));
        for (; size > 5; --size) {
            font.setPixelSize(size);
            const QFontMetricsF m(font);
            if (m.horizontalAdvance(text) <= r.width() - 2 * std::max<qreal>(2, radius / 2) && m.height() <= r.height())
                break;
        }
        // When no size from the start down to 6 fits, the loop leaves the font at 6 and the number
        // at 5, so the size is set again here. That last size is used without being measured.
        font.setPixelSize(size);
        p.setFont(font);
        const QRectF area = face == Face::Pressed ? r.translated(1, 1) : r;
        p.setPen(face == Face::Disabled ? QColor(150, 150, 150) : QColor(255, 255, 255));
        p.drawText(area, Qt::AlignCenter, text);
    }
    if (face == Face::Disabled) {
        // DestinationIn keeps what is already drawn and scales it by the fill's alpha, here 128 of
        // 255, about half; the fill's black never shows. It has to follow all other drawing so
        // that outline and caption fade too.
        p.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        p.fillRect(image.rect(), QColor(0, 0, 0, 128));
    }
    p.end();
    return Picture(image);
}

// Shapes are placed in fractions of the size, so the icon scales as a whole: the outline of s / 32
// is one pixel wide at size 32.
Picture Icon(int id, int size) {
    if (id < 101 || id > 104) return {};
    QImage image = Blank(size, size);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = size;
    QFont font("DejaVu Sans");
    font.setBold(true);
    font.setPixelSize(static_cast<int>(s * 0.6));
    p.setFont(font);
    switch (id) {
        case 101: {  // error: red disc with a white cross
            p.setPen(QPen(QColor(128, 0, 0), s / 32));
            p.setBrush(QColor(220, 30, 30));
            p.drawEllipse(QRectF(s * 0.05, s * 0.05, s * 0.9, s * 0.9));
            p.setPen(QPen(Qt::white, s * 0.12, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(s * 0.33, s * 0.33), QPointF(s * 0.67, s * 0.67));
            p.drawLine(QPointF(s * 0.67, s * 0.33), QPointF(s * 0.33, s * 0.67));
            break;
        }
        case 102:
        case 104: {  // question or information: a speech balloon with a blue sign
            QPainterPath balloon;
            balloon.addEllipse(QRectF(s * 0.05, s * 0.05, s * 0.9, s * 0.72));
            QPainterPath tail;
            tail.moveTo(s * 0.3, s * 0.65);
            tail.lineTo(s * 0.22, s * 0.97);
            tail.lineTo(s * 0.5, s * 0.72);
            tail.closeSubpath();
            p.setPen(QPen(QColor(90, 90, 90), s / 32));
            p.setBrush(Qt::white);
            // The tail starts inside the ellipse, so uniting the two gives one outline with no
            // line across the join.
            p.drawPath(balloon.united(tail));
            p.setPen(QColor(20, 60, 210));
            p.drawText(QRectF(s * 0.05, s * 0.05, s * 0.9, s * 0.72), Qt::AlignCenter, id == 102 ? "?" : "i");
            break;
        }
        case 103: {  // warning: yellow triangle with a black exclamation mark
            QPainterPath triangle;
            triangle.moveTo(s * 0.5, s * 0.05);
            triangle.lineTo(s * 0.96, s * 0.92);
            triangle.lineTo(s * 0.04, s * 0.92);
            triangle.closeSubpath();
            p.setPen(QPen(QColor(60, 50, 0), s / 32, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.setBrush(QColor(250, 210, 0));
            p.drawPath(triangle);
            p.setPen(Qt::black);
            // The box runs from 0.28 to 0.9 of the height, which centres the mark at 0.59, in the
            // wider part of the triangle.
            p.drawText(QRectF(0, s * 0.28, s, s * 0.62), Qt::AlignCenter, "!");
            break;
        }
        default: break;
    }
    p.end();
    return Picture(image);
}

// The number alone decides the direction, whatever the width and height: 7 is grey and shaded from
// top to bottom, 2 is grey and shaded from left to right.
Picture Texture(int index, int width, int height) {
    if (index < 1 || index > 10) return {};
    QImage image = Blank(width, height);
    QPainter p(&image);
    const bool vertical = index <= 5;
    const QColor centre = ToQColor(TextureCentre(index));
    // Shaded across the short side: dark edges, the colour in the middle.
    QLinearGradient g = vertical ? QLinearGradient(0, 0, image.width(), 0) : QLinearGradient(0, 0, 0, image.height());
    // True for 2 and 7. Their edges have fixed tones, darker than the third of the brightness that
    // darker(300) would leave: 199 would become about 66, not 52 or 43.
    const bool grey = (index - 1) % 5 == 1;
    g.setColorAt(0, grey ? QColor(52, 52, 52) : centre.darker(300));
    g.setColorAt(0.5, centre);
    g.setColorAt(1, grey ? QColor(43, 43, 43) : centre.darker(300));
    p.fillRect(image.rect(), g);
    p.end();
    return Picture(image);
}

}  // namespace vb::skin
