// The manager window as a user sees it: the welcome panel, the job list with jobs open, the
// status panel out beside a row, the box that asks a new job's name, and each menu open with the
// windows its rows show; pictures saved to $TONEWRIGHT_SNAPSHOT_DIR when set, for looking at under
// a real display (only the part inside the window's outline is the window). Every caption of a menu
// fits its row on one line, and the pictures of a panel do not lie over each other.
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QApplication>
#include <QImage>
#include <QInputDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPolygon>
#include <QWidget>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "dialogs/ShortKeys.h"
#include "manager/frmHL.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/settings/Settings.h"
#include "platform/shell/Shell.h"
#include "tests/support/JobPrograms.h"
#include "tests/support/StandInWindows.h"
#include "tests/support/UserInput.h"

namespace {

class Looks : public jobtest::ProgramTest {
protected:
    void SetUp() override {
        vb::SetSleepScale(0.001);
        vb::DeleteSection("Talmor", "HLManagerKx");
        jobtest::ClearJobRoot();
    }
    void TearDown() override {
        vb::SetShellHandler({});
        vb::SetDialogHandler({});
        vb::SetSleepScale(1);
    }
    // The window as shown: what lies outside its outline is left transparent.
    static QImage Shot(const manager::frmHL& form) {
        const QImage whole = form.Window()->grab().toImage().convertToFormat(QImage::Format_ARGB32);
        QImage shot(whole.size(), QImage::Format_ARGB32);
        shot.fill(Qt::transparent);
        QPolygon outline;
        for (const auto& p : form.WindowRegion().Points) outline << QPoint(p.x, p.y);
        QPainterPath clip;
        clip.addPolygon(outline);
        QPainter painter(&shot);
        painter.setClipPath(clip);
        painter.drawImage(0, 0, whole);
        return shot;
    }
    static void Save(const QImage& shot, const char* name) {
        if (const char* dir = std::getenv("TONEWRIGHT_SNAPSHOT_DIR")) shot.save(QString("%1/%2.png").arg(dir).arg(name));
    }
};

TEST_F(Looks, WelcomeJobListAndStatusPanel) {
    manager::frmHL form;
    form.Show();
    QImage shot = Shot(form);
    EXPECT_EQ(shot.size(), QSize(517, 517));
    EXPECT_EQ(qAlpha(shot.pixel(300, 300)), 0) << "outside the strip";
    EXPECT_EQ(qAlpha(shot.pixel(80, 300)), 255);
    Save(shot, "manager-welcome");

    std::vector<std::unique_ptr<jobtest::StandInEditor>> editors;
    for (const std::string name :
         {"Sonata in G", "Evening Song", "Rehearsal take 3", "Beta job with a rather long name"}) {
        vb::SetDialogHandler([name](const vb::DialogRequest&) { return vb::DialogAnswer{false, name}; });
        vb::SetShellHandler([&editors, name](const vb::ShellRequest&) {
            editors.push_back(std::make_unique<jobtest::StandInEditor>(name, "Show"));
            return vb::kShellSuccess;
        });
        form.ImgTras_MouseDown(1, 0, 1, 1);
    }
    form.Timer1_Timer();
    form.ImgMusic_MouseDown(1, 0, 1, 1);
    Save(Shot(form), "manager-jobs");

    const std::string h = std::to_string(editors[1]->h);
    vb::SaveSetting("Talmor", "HLManagerKx", h, h + "\\0\\0\\Show\\Music\\0\\37\\MusicJob1");
    form.ImgCgr_MouseDown(1, 1, 0, 1, 1);
    shot = Shot(form);
    EXPECT_EQ(qAlpha(shot.pixel(250, 146 + 21 + 40)), 255) << "the status panel stands out beside row 1";
    Save(shot, "manager-status-panel");
}

// What the input box shows and how: every part of it inside it at its full size, the box at the
// one size its contents need.
void ExpectWhole(const QInputDialog& box) {
    EXPECT_EQ(box.windowTitle(), "Job Name");
    EXPECT_EQ(box.labelText(), "Enter the job's name");
    EXPECT_EQ(box.textValue(), "Music Job");
    EXPECT_EQ(box.minimumSize(), box.maximumSize()) << "a box the user can resize";
    EXPECT_EQ(box.size(), box.maximumSize());
    EXPECT_GE(box.height(), box.sizeHint().height());
    for (const QWidget* w : box.findChildren<QWidget*>()) {
        if (!w->isVisible()) continue;
        EXPECT_TRUE(box.rect().contains(QRect(w->mapTo(&box, QPoint(0, 0)), w->size()))) << w->metaObject()->className();
        if (const auto* button = qobject_cast<const QPushButton*>(w)) {
            EXPECT_GE(button->height(), button->sizeHint().height()) << button->text().toStdString();
            EXPECT_GE(button->width(), button->sizeHint().width()) << button->text().toStdString();
        }
    }
}

// "New Job" asks the job's name in the real input box: the box shows whole, and at a fixed size, so
// that no window manager puts a resize handle across its foot. Cancel opens no job.
TEST_F(Looks, TheJobNameBoxShowsWhole) {
    manager::frmHL form;
    form.Show();
    vb::SetDialogHandler({});  // the real box
    bool seen = false;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
        if (!box) return;
        answer.stop();
        seen = true;
        ExpectWhole(*box);
        Save(box->grab().toImage(), "manager-job-name");
        for (QPushButton* button : box->findChildren<QPushButton*>()) {
            if (button->text().remove('&') == "Cancel") QTest::mouseClick(button, Qt::LeftButton);
        }
        if (box->isVisible()) {
            ADD_FAILURE() << "Cancel did not close the box";
            box->reject();
        }
    });
    answer.start(10);
    ASSERT_TRUE(userinput::Click(form.BottomPane.ImgTras));
    EXPECT_TRUE(seen);
    EXPECT_EQ(form.Jobs().JobCount(), 0);
}

// A caption that fits its label on one line, within its frame.
void ExpectFits(const vb::Label& label) {
    const auto* w = static_cast<const QLabel*>(label.Widget());
    const QFontMetrics metrics(w->font());
    EXPECT_LE(metrics.horizontalAdvance(w->text()), w->width()) << label.Caption();
    EXPECT_LE(metrics.height(), w->height()) << label.Caption();
    const QWidget* frame = w->parentWidget();
    EXPECT_LE(w->x() + w->width(), frame->width()) << label.Caption();
    EXPECT_LE(w->y() + w->height(), frame->height()) << label.Caption();
}

TEST_F(Looks, PictureOfEachMenu) {
    dialogs::ShortKeys() = std::make_shared<clsString>();
    dialogs::LoadShortKeyTable(std::string(SHORTKEYS_FOLDER) + "/shortkeysmanager.arr");
    vb::SetShellHandler([](const vb::ShellRequest&) { return vb::kShellSuccess; });
    manager::frmHL form;
    form.Show();
    // The pictures of each panel lie apart, inside the panel.
    const auto apart = [](std::initializer_list<const vb::Control*> controls, const vb::Control& panel) {
        std::vector<QRect> rects;
        for (const vb::Control* c : controls) {
            const QRect r = c->Widget()->geometry();
            EXPECT_TRUE(QRect(QPoint(0, 0), panel.Widget()->size()).contains(r)) << c->ToolTipText();
            for (const QRect& other : rects) EXPECT_FALSE(r.intersects(other)) << c->ToolTipText();
            rects.push_back(r);
        }
    };
    apart({&form.TopPane.ImgSet, &form.TopPane.ImgSearch, &form.TopPane.LblTitle, &form.TopPane.ImgExit,
           &form.TopPane.ImgMusic},
          form.TopPane.framTop);
    apart({&form.BottomPane.ImgTras, &form.BottomPane.ImgOptions, &form.BottomPane.ImgHelp, &form.BottomPane.ImgHide},
          form.BottomPane.FramBottom);

    struct MenuShot {
        const char* name;
        std::function<void()> open;
        std::vector<const vb::Label*> rows;
    };
    const dialogs::DropDownMenu& menu = form.Menus.Menu;
    const MenuShot shots[] = {
        {"settings", [&] { form.ImgSet_MouseDown(1, 0, 1, 1); form.lblM2_MouseMove(0, 0, 1, 1); },
         {&menu.lblM1, &menu.lblM2, &menu.lblM3}},
        {"options", [&] { form.ImgOptions_MouseDown(1, 0, 1, 1); form.lblM3_MouseMove(0, 0, 1, 1); },
         {&menu.lblM1, &menu.lblM2, &menu.lblM3, &menu.LblDirect(3)}},
        {"options-shortcuts", [&] { form.ImgOptions_MouseDown(1, 0, 1, 1); form.lblM1_MouseMove(0, 0, 1, 1); form.lblMM1_MouseMove(0, 0, 1, 1); },
         {&menu.lblM1, &menu.lblM2, &menu.lblM3, &menu.lblMM1, &menu.lblMM2}},
    };
    for (const MenuShot& s : shots) {
        form.ImgTop_MouseMove(0, 0, 1, 1);
        s.open();
        ASSERT_TRUE(form.Menus.Menu.FraM1.Visible()) << s.name;
        for (const vb::Label* row : s.rows) {
            EXPECT_TRUE(row->Visible());
            ExpectFits(*row);
        }
        // The open frames lie inside the window's outline.
        QPolygon outline;
        for (const auto& p : form.WindowRegion().Points) outline << QPoint(p.x, p.y);
        for (const vb::Frame* frame : {&form.Menus.Menu.FraM1, &form.Menus.Menu.FraM2}) {
            if (!frame->Visible()) continue;
            const QRect r = frame->Widget()->geometry().adjusted(0, 0, -2, -2);
            EXPECT_TRUE(outline.containsPoint(r.topLeft(), Qt::OddEvenFill)) << s.name;
            EXPECT_TRUE(outline.containsPoint(r.bottomRight(), Qt::OddEvenFill)) << s.name;
        }
        Save(Shot(form), (std::string("manager-menu-") + s.name).c_str());
    }

    // The windows the rows show: the viewer (its first category chosen) and the about box.
    form.lblMM2_Click();
    dialogs::FrmWizard& wizard = form.Menus.Wizard();
    ASSERT_TRUE(wizard.Visible());
    EXPECT_EQ(wizard.LstCategories.ListIndex(), 0);
    // A caption lies wholly inside the client area or wholly below it, never cut by its edge.
    for (int i : wizard.Label4.Indexes()) {
        const vb::Label& caption = wizard.Label4(i);
        const bool inside = caption.Top() + caption.Height() <= wizard.ScaleHeight();
        EXPECT_TRUE(inside || caption.Top() >= wizard.ScaleHeight()) << caption.Caption();
        if (inside) ExpectFits(caption);
    }
    Save(wizard.Window()->grab().toImage(), "manager-shortcut-viewer");
    form.MnuAbout_Click();
    ASSERT_TRUE(form.Menus.AboutBox().Visible());
    Save(form.Menus.AboutBox().Window()->grab().toImage(), "manager-about");
}

}  // namespace
