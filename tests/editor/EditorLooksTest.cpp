// The editor window as a user sees it: its size, and a picture of each edit page (saved to
// $TONEWRIGHT_SNAPSHOT_DIR when set, for looking at under a real display).
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QImage>
#include <QWidget>
#include <cstdlib>
#include <string>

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

// The job's name under the editor's title shows whole, however many words it has: every line it
// needs lies inside the label, which stays inside the window and below the title.
TEST_F(Looks, TheJobsNameShowsWholeUnderTheTitle) {
    const char* dir = std::getenv("TONEWRIGHT_SNAPSHOT_DIR");
    for (const std::string name : {"Song One", "Beta job with a rather long name",
                                   "Une chanson d'été à l'envers, deuxième prise"}) {
        SCOPED_TRACE(name);
        form->SetCaption(name);
        form->LblJobName.SetCaption(name);
        QWidget* label = form->LblJobName.Widget();
        const QRect place = label->geometry();
        const QRect needed = QFontMetrics(label->font())
                                 .boundingRect(QRect(0, 0, place.width(), 10000), Qt::TextWordWrap | Qt::AlignHCenter,
                                               QString::fromStdString(name));
        EXPECT_LE(needed.width(), place.width());
        EXPECT_LE(needed.height(), place.height());
        EXPECT_TRUE(form->Window()->rect().contains(place));
        EXPECT_GE(place.top(), form->Label2(0).Widget()->geometry().bottom());
        if (dir) {
            static int shot = 0;
            form->Window()->grab().save(QString("%1/editor-job-name%2.png").arg(dir).arg(shot++));
        }
    }
}

}  // namespace
