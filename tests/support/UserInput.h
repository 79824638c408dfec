// A user's mouse on the windows: the pointer moves onto a control and presses and releases the
// left button at its middle, through the control's window as a real press comes (the window
// finds the widget under the point). A control counts as reachable only where the user sees it:
// shown, inside the window's shape, and not covered by another control.
#pragma once

#include <gtest/gtest.h>

#include <QPoint>
#include <QRegion>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <string>

#include "platform/forms/Control.h"

namespace userinput {

// The middle of a control (or the point `offset` pixels from its top-left corner), in its
// window's coordinates.
inline QPoint PlaceOf(const vb::Control& c, QPoint offset = {-1, -1}) {
    const QWidget* w = c.Widget();
    const QPoint local = offset.x() < 0 ? w->rect().center() : offset;
    return w->mapTo(w->window(), local);
}

// Whether a user can press on the control at that point.
inline testing::AssertionResult Reachable(const vb::Control& c, QPoint at) {
    const QWidget* w = c.Widget();
    const QWidget* window = w->window();
    if (!window->isVisible()) return testing::AssertionFailure() << "its window is not shown";
    if (!w->isVisible()) return testing::AssertionFailure() << "it is not shown";
    const QRegion shape = window->mask();
    if (!shape.isEmpty() && !shape.contains(at)) {
        return testing::AssertionFailure() << "it lies outside the window's shape at (" << at.x() << ", " << at.y() << ")";
    }
    const QWidget* hit = window->childAt(at);
    if (hit != w && !w->isAncestorOf(hit)) {
        return testing::AssertionFailure() << "another control covers it at (" << at.x() << ", " << at.y() << ")";
    }
    return testing::AssertionSuccess();
}

inline testing::AssertionResult Reachable(const vb::Control& c) { return Reachable(c, PlaceOf(c)); }

// The pointer comes onto the control, as it does before a press.
inline testing::AssertionResult MoveTo(const vb::Control& c, QPoint offset = {-1, -1}) {
    const QPoint at = PlaceOf(c, offset);
    if (auto r = Reachable(c, at); !r) return r;
    QTest::mouseMove(c.Widget()->window()->windowHandle(), at);
    return testing::AssertionSuccess();
}

// The pointer comes onto the control and clicks it at once.
inline testing::AssertionResult Click(const vb::Control& c, QPoint offset = {-1, -1}) {
    const QPoint at = PlaceOf(c, offset);
    if (auto r = Reachable(c, at); !r) return r;
    QWindow* window = c.Widget()->window()->windowHandle();
    QTest::mouseMove(window, at);
    QTest::mouseClick(window, Qt::LeftButton, {}, at);
    return testing::AssertionSuccess();
}

}  // namespace userinput
