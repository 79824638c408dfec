// The editor window as a user sees it: its size, and a picture of each edit page (saved to
// $TONEWRIGHT_SNAPSHOT_DIR when set, for looking at under a real display).
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QStyle>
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

// A job's name with a word too long for the label under the title shows from its first letter, cut
// at the label's right edge only; a name whose words fit stays centred under the title. The label
// writes its text where the text's rectangle lies, so that is where the user sees the name.
TEST_F(Looks, AJobsNameWithAWordTooLongShowsFromItsFirstLetter) {
    const char* dir = std::getenv("TONEWRIGHT_SNAPSHOT_DIR");
    struct Case {
        std::string name;
        bool wordTooLong;
    };
    const Case cases[] = {
        {"Supercalifragilisticexpialidocious", true},
        {"Supercalifragilisticexpialidocious take two", true},
        {"Song One", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        form->SetCaption(c.name);
        form->LblJobName.SetCaption(c.name);
        const auto* label = static_cast<const QLabel*>(form->LblJobName.Widget());
        const QRect room = label->contentsRect();
        const QRect text = label->style()->itemTextRect(label->fontMetrics(), room,
                                                        label->alignment() | Qt::TextWordWrap, true, label->text());
        ASSERT_EQ(text.width() > room.width(), c.wordTooLong);
        if (c.wordTooLong) {
            EXPECT_EQ(text.left(), room.left()) << "the name does not start at its first letter";
        } else {
            EXPECT_LE(std::abs(text.center().x() - room.center().x()), 1) << "the name is not centred";
        }
        EXPECT_TRUE(form->Window()->rect().contains(label->geometry()));
        if (dir) {
            static int shot = 0;
            form->Window()->grab().save(QString("%1/editor-long-job-name%2.png").arg(dir).arg(shot++));
        }
    }
}

}  // namespace
