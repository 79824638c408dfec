// The editor's boxes open centred over the editor's window, wherever it stands: also right after a
// file dialog has closed, when the desktop has not yet given the activation back to the editor,
// and for the platform's own box of a failed run.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/dialogs/Dialogs.h"
#include "platform/runtime/MsgBox.h"
#include "tests/editor/EditorWindowFixture.h"
#include "tests/support/UserInput.h"

namespace {

namespace fs = std::filesystem;
using userinput::Click;

struct Placed {
    std::string Text;
    QPoint Centre;
};

class BoxPlacement : public edtest::SongWindow {
protected:
    void SetUp() override {
        SongWindow::SetUp();
        form->Show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form->Window()));
        // Away from the middle of the screen, where a box that knows no window would open.
        form->Move(0, 0);
        const QPoint screenMiddle = QGuiApplication::primaryScreen()->availableGeometry().center();
        ASSERT_GT((EditorCentre() - screenMiddle).manhattanLength(), 40);

        // A file dialog is a window of its own: it takes the activation and, once answered,
        // closes, leaving the editor without it until the desktop gives it back.
        vb::SetDialogHandler([this](const vb::DialogRequest& r) {
            dialogs.push_back(r);
            QWidget dialog;
            dialog.resize(400, 300);
            dialog.show();
            EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog));
            dialog.hide();
            vb::DialogAnswer a{true, {}};
            if (!dialogAnswers.empty()) {
                a = dialogAnswers.front();
                dialogAnswers.pop_front();
            }
            return a;
        });
        // The editor's own box: where it opens, then the first button.
        vb::SetModalFormHook([this](vb::Form& f) {
            auto& box = static_cast<dialogs::frmMessgBox&>(f);
            placed.push_back({box.Label1.Caption(), box.Window()->frameGeometry().center()});
            box.Button_Click(0);
        });
        // The platform's box, shown for real: where it opens, then Enter.
        vb::InstallQtMsgBox();
        QObject::connect(&watch_, &QTimer::timeout, &watch_, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible()) return;
            placed.push_back({box->text().toStdString(), box->frameGeometry().center()});
            QTest::keyClick(box, Qt::Key_Return);
        });
        watch_.start(5);
    }
    void TearDown() override {
        watch_.stop();
        vb::SetMsgBoxHandler({});
        SongWindow::TearDown();
    }
    QPoint EditorCentre() const { return form->Window()->frameGeometry().center(); }

    std::vector<Placed> placed;
    QTimer watch_;
};

TEST_F(BoxPlacement, EachBoxOpensOverTheEditorsWindow) {
    ASSERT_TRUE(Click(form->Bar.cmdTonP));
    ASSERT_TRUE(Click(form->Bar.ImgFunctionUp(5)));  // APPLY: a result is kept
    ASSERT_FALSE(form->LblDoneFileName.Caption().empty());
    const fs::path existing = sources / "taken.wav";
    edtest::WriteSine16(existing, 0.1);

    const struct {
        const char* what;
        std::function<void()> run;
        std::string text;
    } cases[] = {
        {"export over an existing file",
         [&] {
             AnswerDialog(existing.string());
             ASSERT_TRUE(Click(form->Rows.ImgExport));
         },
         "File " + existing.string() + "already exists; do you want to replace it?"},
        {"a new import of the segment's file",
         [&] {
             form->SegmentPath = sources.string() + "/";
             AnswerDialog((sources / "song.wav").string());
             ASSERT_TRUE(Click(form->Rows.ImageOpen));
         },
         "File " + (sources / "song.wav").string() + "already exists; do you want to replace it?"},
        {"a run whose input has gone",
         [&] {
             ASSERT_TRUE(Click(form->Bar.ImgFunctionUp(1)));  // KEPT: the kept result is the input
             fs::remove(form->LastKeptPath);
             ASSERT_TRUE(Click(form->Bar.cmdTonP));
             ASSERT_TRUE(Click(form->Bar.ImgFunctionUp(5)));
         },
         "For Analysing need Filename or Sound as clsmatrix"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        placed.clear();
        c.run();
        ASSERT_EQ(placed.size(), 1u);
        EXPECT_EQ(placed[0].Text, c.text);
        const QPoint off = placed[0].Centre - EditorCentre();
        EXPECT_LE(off.manhattanLength(), 2) << "the box's middle lies (" << off.x() << ", " << off.y()
                                            << ") from the editor's";
    }
}

}  // namespace
