// Qt helpers shared by the forms runtime's implementation and by forms that paint: colour and font
// conversion, mouse pointers, and a widget that paints through a function. Only implementation
// files include this.
#pragma once

#include <QColor>
#include <QFont>
#include <QMimeData>
#include <QPainter>
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "platform/forms/Picture.h"
#include "platform/forms/Twips.h"

namespace vb {

// Local file paths of a drop; empty when the drop carries none.
std::vector<std::string> DroppedFiles(const QMimeData* data);

inline QColor ToQColor(OLE_COLOR c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

// A font by name, size in points and weight.
inline QFont ToQFont(const std::string& name, double size, bool bold) {
    QFont f(QString::fromStdString(name));
    f.setPointSizeF(size);
    f.setBold(bold);
    return f;
}

// Shows a mouse pointer over `widget`: vbCustom shows `icon` with its hot spot at the centre, or a
// pointing hand while no icon is set; vbHourglass and vbArrow their shapes; anything else the
// container's pointer.
void ApplyMousePointer(QWidget& widget, int pointer, const Picture& icon);

// A widget whose look is one paint function.
class CanvasWidget : public QWidget {
public:
    explicit CanvasWidget(QWidget* parent = nullptr) : QWidget(parent) {}
    std::function<void(QPainter&)> paint;

protected:
    void paintEvent(QPaintEvent*) override {
        if (!paint) return;
        QPainter p(this);
        paint(p);
    }
};

}  // namespace vb
