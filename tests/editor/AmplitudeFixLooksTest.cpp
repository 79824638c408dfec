// The amplitude-fix dialog as a user sees it, while it repairs and when it is ready: its size,
// every control inside the window and no button over another (pictures saved to
// $TONEWRIGHT_SNAPSHOT_DIR when set, for looking at under a real display).
#include <gtest/gtest.h>

#include <QImage>
#include <QRect>
#include <QWidget>
#include <cstdlib>

#include "editor/FrmRemoveOverFilter.h"
#include "platform/runtime/DoEvents.h"
#include "tests/editor/EditorWindowFixture.h"
#include "tests/support/ProcessState.h"

namespace {

using Looks = edtest::SongWindow;

QRect Place(const vb::Control& c) {
    return QRect(vb::TwipsToPixels(c.Left()), vb::TwipsToPixels(c.Top()), vb::TwipsToPixels(c.Width()),
                 vb::TwipsToPixels(c.Height()));
}

TEST_F(Looks, AmplitudeFixDialog) {
    const char* dir = std::getenv("TONEWRIGHT_SNAPSHOT_DIR");
    bool shotWhileRepairing = false;
    {
        const testsupport::Replaced<vb::DoEventsHandler> shooting(vb::SetDoEventsHandler, [&] {
            editor::FrmRemoveOverFilter* d = form->AmplitudeFix();
            if (!d || shotWhileRepairing || !d->Window()->isVisible()) return;
            shotWhileRepairing = true;
            const QImage shot = d->Window()->grab().toImage();
            if (dir) shot.save(QString("%1/amplitude-fix-repairing.png").arg(dir));
        });
        form->OpenAmplitudeFix();
    }
    EXPECT_TRUE(shotWhileRepairing);
    editor::FrmRemoveOverFilter& d = *form->AmplitudeFix();
    const QImage shot = d.Window()->grab().toImage();
    EXPECT_EQ(shot.size(), QSize(509, 139));  // 7635 x 2085 twips
    if (dir) shot.save(QString("%1/amplitude-fix-ready.png").arg(dir));

    const QRect client(0, 0, 509, 139);
    const std::vector<const vb::Control*> buttons = {&d.CmdPlaySR, &d.CmdPlayDone, &d.CmdStop, &d.CmdReplace,
                                                     &d.CmdCancel};
    for (const vb::Control* c : buttons) EXPECT_TRUE(client.contains(Place(*c))) << c->Left();
    EXPECT_TRUE(client.contains(Place(d.PicGraph)));
    EXPECT_TRUE(client.contains(Place(d.FillBarPicH1)));
    for (size_t i = 0; i < buttons.size(); ++i) {
        EXPECT_FALSE(Place(*buttons[i]).intersects(Place(d.PicGraph)));
        for (size_t j = i + 1; j < buttons.size(); ++j)
            EXPECT_FALSE(Place(*buttons[i]).intersects(Place(*buttons[j]))) << i << " " << j;
    }
}

}  // namespace
