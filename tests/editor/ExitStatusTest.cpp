// The exit's "Close" is the job's last status: whatever reaches the window while the exit is on its
// way out (the window manager giving the activation back or resizing the window once the question
// has closed, a run that the exit interrupted finishing its blocks) writes no other state, so the
// manager never takes a closed job for one that vanished while shown.
#include <gtest/gtest.h>

#include <QMetaObject>
#include <QTest>
#include <QWindow>
#include <functional>
#include <string>
#include <vector>

#include "platform/runtime/DoEvents.h"
#include "tests/editor/EditorWindowFixture.h"
#include "tests/support/UserInput.h"

namespace {

using userinput::Click;

// What reaches the window while the exit is on its way out.
enum class OnTheWayOut { Activated, Resized, RunEnds };

class ExitStatus : public edtest::SongWindow, public testing::WithParamInterface<OnTheWayOut> {
protected:
    void SetUp() override {
        SongWindow::SetUp();
        form->Show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form->Window()));
        // One tone up, applied: a result is kept, so the exit asks first.
        ASSERT_TRUE(Click(form->Bar.cmdTonP));
        ASSERT_TRUE(Click(form->Bar.ImgFunctionUp(5)));
        ASSERT_FALSE(form->LblDoneFileName.Caption().empty());
    }

    // Answers the exit's question "Continue"; once the box has gone, while the exit goes on, the
    // desktop's event queue runs `meanwhile`.
    void ContinueThen(std::function<void()> meanwhile) {
        vb::SetModalFormHook([this, meanwhile](vb::Form& f) {
            auto& box = static_cast<dialogs::frmMessgBox&>(f);
            asked.push_back(box.Label1.Caption());
            QObject::connect(box.Window(), &QObject::destroyed, form->Window(), [this, meanwhile] {
                QMetaObject::invokeMethod(form->Window(), meanwhile, Qt::QueuedConnection);
            });
            box.Button_Click(1);
        });
    }

    std::vector<std::string> asked;
};

TEST_P(ExitStatus, TheExitsCloseStaysTheLastStatus) {
    QWidget& window = *form->Window();
    bool ran = false;
    switch (GetParam()) {
        case OnTheWayOut::Activated:
            ContinueThen([&] {
                ran = true;
                window.windowHandle()->requestActivate();  // the window manager gives the activation back
            });
            ASSERT_TRUE(Click(form->imgE));
            break;
        case OnTheWayOut::Resized:
            ContinueThen([&] {
                ran = true;
                window.resize(window.width() + 20, window.height());
            });
            ASSERT_TRUE(Click(form->imgE));
            break;
        case OnTheWayOut::RunEnds:
            // A second change applied: the exit picture is clicked while the run lets events through.
            ContinueThen([] {});
            ASSERT_TRUE(Click(form->Bar.cmdTonP));
            vb::SetDoEventsHandler([&] {
                if (ran || !form->Processing()) return;
                ran = true;
                EXPECT_TRUE(Click(form->imgE));
            });
            ASSERT_TRUE(Click(form->Bar.ImgFunctionUp(5)));
            EXPECT_FALSE(form->Processing());
            break;
    }
    ASSERT_EQ(asked.size(), 1u);
    ASSERT_TRUE(eventwait::RunPostedEvents());
    EXPECT_TRUE(ran);
    EXPECT_EQ(StoredStatus(), edtest::StatusHead(*form) + "Close\\0\\0\\0\\MusicJob0");
}

INSTANTIATE_TEST_SUITE_P(WayOut, ExitStatus,
                         testing::Values(OnTheWayOut::Activated, OnTheWayOut::Resized, OnTheWayOut::RunEnds),
                         [](const testing::TestParamInfo<OnTheWayOut>& info) {
                             switch (info.param) {
                                 case OnTheWayOut::Activated: return "ActivatedAgain";
                                 case OnTheWayOut::Resized: return "Resized";
                                 case OnTheWayOut::RunEnds: return "ARunEnds";
                             }
                             return "";
                         });

}  // namespace
