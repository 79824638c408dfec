// Qt helpers shared by the forms runtime's implementation and by forms that paint: colour
// conversion and a widget that paints through a function. Only implementation files include this.
#pragma once

#include <QColor>
#include <QMimeData>
#include <QPainter>
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "platform/forms/Twips.h"

namespace vb {

// Local file paths of a drop; empty when the drop carries none.
std::vector<std::string> DroppedFiles(const QMimeData* data);

inline QColor ToQColor(OLE_COLOR c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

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
