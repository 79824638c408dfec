// The manager window as a user sees it: the welcome panel, the job list with jobs open, and the
// status panel out beside a row; pictures saved to $TONEWRIGHT_SNAPSHOT_DIR when set, for looking
// at under a real display (only the part inside the window's outline is the window).
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygon>
#include <QWidget>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "manager/frmHL.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/settings/Settings.h"
#include "platform/shell/Shell.h"
#include "tests/support/JobPrograms.h"
#include "tests/support/StandInWindows.h"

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
    for (const std::string name : {"Sonata in G", "Evening Song", "Rehearsal take 3"}) {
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

}  // namespace
