// The editor window as a user sees it: its size, and a picture of each edit page (saved to
// $TONEWRIGHT_SNAPSHOT_DIR when set, for looking at under a real display).
#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>
#include <cstdlib>

#include "tests/editor/EditorWindowFixture.h"

namespace {

using Looks = edtest::SongWindow;

TEST_F(Looks, EachPageFillsTheWindow) {
    const char* dir = std::getenv("TONEWRIGHT_SNAPSHOT_DIR");
    // The function buttons 10 to 14 choose the octave, tone, 1/8, 1/16 and 1/32 pages.
    for (int button = 10; button <= 14; ++button) {
        const int page = button - 10;
        form->SelectEditPage(button);
        EXPECT_TRUE(form->Pages.FraOctava(page).Visible()) << page;
        const QImage shot = form->Window()->grab().toImage();
        EXPECT_EQ(shot.size(), QSize(640, 399)) << page;  // 9600 x 5985 twips
        if (dir) shot.save(QString("%1/editor-page%2.png").arg(dir).arg(page));
    }
}

}  // namespace
