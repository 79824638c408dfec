// Shared pieces of the view tests: a window that plays sound and records its end-of-play events,
// bounded waits that let the event loop run, and a level bar on a form with the checks of its
// texture list.
#pragma once

#include <gtest/gtest.h>

#include <QImage>
#include <QString>
#include <QWidget>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "platform/forms/Form.h"
#include "platform/forms/UserControl.h"
#include "platform/sound/DirectSound.h"
#include "tests/support/EventWaits.h"
#include "tests/support/QtTestApp.h"
#include "tests/support/VbErrorCapture.h"

namespace viewtest {

using eventwait::RunPostedEvents;
using eventwait::WaitFor;

// A window that owns a player, as the editor does: it records every DXCallback.
class PlayingForm : public vb::Form, public vb::sound::DirectXEvent8 {
public:
    using vb::Form::Form;
    std::vector<int32_t> events;
    void DXCallback(int32_t eventID) override { events.push_back(eventID); }
};

// A level bar on a form, in twips, recording the property names it announces.
template <class Bar>
struct LevelBarHost {
    vb::Form form;
    Bar bar{form};
    std::vector<std::string> announced;
    explicit LevelBarHost(double width = 3585, double height = 405, const vb::PropertyBag* saved = nullptr) {
        form.SetClientSize(width + 600, height + 600);
        bar.Move(300, 300, width, height);
        bar.InitDesign(saved);
        bar.OnPropertyChanged = [this](const std::string& name) { announced.push_back(name); };
    }
    double FillRight() const { return bar.picFill().Left() + bar.picFill().Width(); }
    // The bar as drawn; saved to $TONEWRIGHT_SNAPSHOT_DIR when set.
    QImage Picture(const char* name) {
        const QImage shot = bar.Widget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        if (const char* dir = std::getenv("TONEWRIGHT_SNAPSHOT_DIR")) shot.save(QString("%1/%2.png").arg(dir).arg(name));
        return shot;
    }
};

// The level bars' tests: the application is made before the first.
class LevelBarTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        TestFolder();
        TestApp();
    }
};

// The bar's texture list holds pictures of these sizes (width, height), in order; colour 5, beyond
// the list's colours 0 to 4, raises error 35600, is kept as the property and leaves the fill's
// picture as it was.
template <class Bar>
void ExpectTextureList(Bar& bar, const std::vector<std::pair<int, int>>& sizes) {
    for (size_t i = 0; i < sizes.size(); ++i) {
        const int index = static_cast<int>(i) + 1;
        EXPECT_EQ(bar.ImageList2(index).Width(), sizes[i].first) << index;
        EXPECT_EQ(bar.ImageList2(index).Height(), sizes[i].second) << index;
    }
    const vb::Picture shown = bar.picFill().Picture();
    EXPECT_EQ(VbErrorNumber([&] { bar.FillColor(5); }), 35600);
    EXPECT_EQ(bar.FillColor(), 5);
    EXPECT_TRUE(bar.picFill().Picture() == shown);
}

}  // namespace viewtest
