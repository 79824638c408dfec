// The window registry: finding windows by title, properties, messages inside one process, and
// between two real processes (find, property, hide, bring back, close; a message returns once
// handled); a killed process's window is never found, and its entry and message socket go when a
// window registers.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/windows/WindowRegistry.h"
#include "tests/support/EventWaits.h"
#include "tests/support/QtTestApp.h"

using namespace vb;

namespace {

// Exercises the window registry from both ends: windows registered in this process, whose
// callbacks RecordingTarget turns into text lines, and windows owned by probe programs that
// StartProbe launches with a title as argument. The title is the link between the two sides: a
// test polls FindWindowA through WaitFor until the probe's window turns up, then works on the
// handle it got. The registry calls back through the pointer given to RegisterWindow, so a test
// unregisters its windows before their targets go out of scope.
struct RecordingTarget : WindowTarget {
    std::vector<std::string> log;
    void OnCloseRequest() override { log.push_back("close"); }
    void OnShowRequest(bool show) override { log.push_back(show ? "show" : "hide"); }
    void OnPositionRequest(HWND after, std::uint32_t flags) override {
        log.push_back("pos " + std::to_string(after) + " " + std::to_string(flags));
    }
    void OnMinimiseRequest() override { log.push_back("minimise"); }
    void OnCaptionDrag() override { log.push_back("drag"); }
    // A null region means the window's shape is taken away; otherwise only the number of points is
    // logged, not their coordinates.
    void OnRegion(const Region* r) override { log.push_back(r ? "region " + std::to_string(r->Points.size()) : "no region"); }
};

class WindowRegistry : public ::testing::Test {
protected:
    // Runs once before the suite's first test, not before each one, so a test has to unregister
    // what it registered.
    static void SetUpTestSuite() {
        TestFolder();
        TestApp();
    }
};

// Waits (letting events run) until `done` holds or the generous bound passes.
bool WaitFor(const std::function<bool()>& done, QProcess* process = nullptr) {
    QElapsedTimer clock;
    clock.start();
    // The condition is tested before the clock, so one that already holds succeeds without running
    // any events.
    while (!done()) {
        if (clock.elapsed() > eventwait::kGenerousWaitMs) return false;
        // Sleeps up to 20 ms for probe output, which paces the polling; without a process the loop
        // has no such pause.
        if (process) process->waitForReadyRead(20);
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

// The caller owns the process. Destroying a QProcess kills a program that is still running, so a
// test that stops at a failed ASSERT leaves no probe behind.
std::unique_ptr<QProcess> StartProbe(const QStringList& args) {
    auto p = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Lets the probe run on a machine without a display.
    env.insert("QT_QPA_PLATFORM", "offscreen");
    p->setProcessEnvironment(env);
    // Returns before the program is up; a failed start shows only when the caller's wait runs out.
    p->start(WINDOW_PROBE, args);
    return p;
}

// Starts a probe whose window is titled `title` and waits until the window is found and shown; the
// window's handle, or 0 when it does not come.
HWND StartShownProbe(std::unique_ptr<QProcess>& probe, const std::string& title) {
    probe = StartProbe({QString::fromStdString(title)});
    HWND h = 0;
    // The assignment inside the condition keeps the handle of the successful lookup for the second
    // wait, which is needed because a hidden window can be found too.
    if (!WaitFor([&] { return (h = FindWindowA(nullptr, title)) != 0; }, probe.get())) return 0;
    return WaitFor([&] { return IsWindowVisible(h); }, probe.get()) ? h : 0;
}

TEST_F(WindowRegistry, FindsWindowsByTitleWithoutCaseAndHiddenOnes) {
    RecordingTarget target;
    const HWND h = RegisterWindow(&target, "Talmor Tonewright Demo", false);
    ASSERT_GT(h, 0);
    for (const char* title : {"Talmor Tonewright Demo", "talmor tonewright demo", "TALMOR TONEWRIGHT DEMO"}) {
        EXPECT_EQ(FindWindowA(nullptr, title), h) << title;
    }
    // The whole title has to match; a leading part of it is not enough.
    EXPECT_EQ(FindWindowA(nullptr, "Talmor Tonewright"), 0);
    EXPECT_FALSE(IsWindowVisible(h));
    // Replaces title and visibility under the same handle, so the old title stops matching at
    // once.
    UpdateWindowEntry(h, "Song One", true);
    EXPECT_EQ(FindWindowA(nullptr, "Song One"), h);
    EXPECT_EQ(FindWindowA(nullptr, "Talmor Tonewright Demo"), 0);
    EXPECT_TRUE(IsWindowVisible(h));
    EXPECT_EQ(GetWindowTextA(h), "Song One");
    UnregisterWindow(h);
    EXPECT_EQ(FindWindowA(nullptr, "Song One"), 0);
    EXPECT_FALSE(IsWindow(h));
    EXPECT_EQ(GetWindowTextA(h), "");
}

TEST_F(WindowRegistry, HandlesAreNewForEveryWindow) {
    RecordingTarget a, b;
    const HWND h1 = RegisterWindow(&a, "A", true);
    const HWND h2 = RegisterWindow(&b, "B", true);
    UnregisterWindow(h1);
    // Same target and title as the window just removed, the case where a freed handle might be
    // handed out again.
    const HWND h3 = RegisterWindow(&a, "A", true);
    EXPECT_NE(h1, h2);
    EXPECT_NE(h3, h1);
    EXPECT_NE(h3, h2);
    UnregisterWindow(h2);
    UnregisterWindow(h3);
}

TEST_F(WindowRegistry, PropertiesByNameWithoutCase) {
    RecordingTarget target;
    const HWND h = RegisterWindow(&target, "Job window", true);
    // 0 is the answer for a missing property, so a stored 0 would look the same as none.
    EXPECT_EQ(GetPropA(h, "Music Job"), 0);
    EXPECT_TRUE(SetPropA(h, "Music Job", h));
    EXPECT_EQ(GetPropA(h, "music job"), h);
    EXPECT_TRUE(SetPropA(h, "Music Job", 7));
    EXPECT_EQ(GetPropA(h, "Music Job"), 7);
    // Removing hands back the value that was stored, here the 7 that replaced the handle.
    EXPECT_EQ(RemovePropA(h, "MUSIC JOB"), 7);
    EXPECT_EQ(GetPropA(h, "Music Job"), 0);
    SetPropA(h, "Other", 3);
    UnregisterWindow(h);
    EXPECT_EQ(GetPropA(h, "Other"), 0);
    EXPECT_FALSE(SetPropA(h, "Other", 3));  // no window, no property
}

TEST_F(WindowRegistry, MessagesToOwnWindowsAreHandledAtOnce) {
    RecordingTarget target;
    const HWND h = RegisterWindow(&target, "Own", true);
    SendMessageA(h, WM_SHOWWINDOW, 0, 0);
    SendMessageA(h, WM_SHOWWINDOW, 1, 0);
    // Logged in decimal: HWND_TOPMOST arrives as -1 and 0x43 as 67, giving "pos -1 67".
    SetWindowPos(h, HWND_TOPMOST, 0, 0, 0, 0, 0x43);
    // Neither the broadcast nor ReleaseCapture adds a log entry: "drag" directly follows "pos -1
    // 67" in the expected list.
    SendMessageA(HWND_BROADCAST, WM_FONTCHANGE, 0, 0);
    ReleaseCapture();
    SendMessageA(h, WM_NCLBUTTONDOWN, HTCAPTION, 0);
    // CloseWindow minimises, as in Win32; the close request comes from WM_CLOSE below.
    CloseWindow(h);
    const POINTAPI pts[] = {{1, 0}, {176, 0}, {176, 513}};
    const Region r = CreatePolygonRgn(pts, 3, ALTERNATE);
    SetWindowRgn(h, &r, true);
    SetWindowRgn(h, nullptr, true);
    SendMessageA(h, WM_CLOSE, 0, 0);
    const std::vector<std::string> expected = {"hide", "show", "pos -1 67", "drag", "minimise", "region 3", "no region",
                                               "close"};
    // No events are run before this check, so a message that was merely queued would be missing.
    // Comparing the whole list also catches extra or reordered calls.
    EXPECT_EQ(target.log, expected);
    UnregisterWindow(h);
}

TEST_F(WindowRegistry, TwoProcessesFindPropertyHideShowAndClose) {
    // The process id keeps test runs going on at the same time from finding each other's windows.
    const std::string title = "Probe Job " + std::to_string(getpid());
    std::unique_ptr<QProcess> probe;
    const HWND h = StartShownProbe(probe, title);
    ASSERT_NE(h, 0);
    EXPECT_EQ(FindWindowA(nullptr, "PROBE JOB " + std::to_string(getpid())), h);

    ASSERT_TRUE(SetPropA(h, title, h));
    EXPECT_EQ(GetPropA(h, title), h);

    SendMessageA(h, WM_SHOWWINDOW, 0, 0);
    EXPECT_TRUE(WaitFor([&] { return !IsWindowVisible(h); }, probe.get()));
    EXPECT_EQ(FindWindowA(nullptr, title), h);  // hidden windows are still found

    SetWindowPos(h, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
    // Topmost and then not topmost raises the window without leaving it pinned above the others.
    // The flags make the zero position and size ignored, and SWP_SHOWWINDOW ends the hiding.
    SetWindowPos(h, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
    EXPECT_TRUE(WaitFor([&] { return IsWindowVisible(h); }, probe.get()));

    SendMessageA(h, WM_CLOSE, 0, 0);
    ASSERT_TRUE(probe->waitForFinished(10000));
    // The probe exits with 0 from its form's unload handler, so this tells an orderly close from a
    // crash.
    EXPECT_EQ(probe->exitCode(), 0);
    EXPECT_EQ(FindWindowA(nullptr, title), 0);
    EXPECT_EQ(GetPropA(h, title), 0);
}

// A message to another process returns once that window has handled it, so what the sender does
// next (here: look at the window) never runs ahead of the message.
TEST_F(WindowRegistry, AMessageToAnotherProcessReturnsOnceHandled) {
    const std::string title = "Probe Sync " + std::to_string(getpid());
    std::unique_ptr<QProcess> probe;
    const HWND h = StartShownProbe(probe, title);
    ASSERT_NE(h, 0);
    // Each round flips the state twice and checks without WaitFor, so a send that returned early
    // would meet the previous state; ten rounds make a lucky pass unlikely.
    for (int round = 0; round < 10; ++round) {
        SendMessageA(h, WM_SHOWWINDOW, 0, 0);
        EXPECT_FALSE(IsWindowVisible(h)) << "round " << round;
        SetWindowPos(h, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
        EXPECT_TRUE(IsWindowVisible(h)) << "round " << round;
    }
    SendMessageA(h, WM_CLOSE, 0, 0);
    ASSERT_TRUE(probe->waitForFinished(10000));
    EXPECT_EQ(probe->exitCode(), 0);
}

TEST_F(WindowRegistry, KilledProcessWindowIsNeverFound) {
    const std::string title = "Doomed " + std::to_string(getpid());
    auto probe = StartProbe({QString::fromStdString(title)});
    HWND h = 0;
    ASSERT_TRUE(WaitFor([&] { return (h = FindWindowA(nullptr, title)) != 0; }, probe.get()));
    ASSERT_TRUE(SetPropA(h, "Doomed", 1));
    // A killed probe gets no chance to unregister, so its entry is left for the registry to see
    // through.
    probe->kill();
    ASSERT_TRUE(probe->waitForFinished(10000));
    EXPECT_EQ(FindWindowA(nullptr, title), 0);
    EXPECT_FALSE(IsWindow(h));
    EXPECT_EQ(GetWindowTextA(h), "");
    EXPECT_EQ(GetPropA(h, "Doomed"), 0);
    SendMessageA(h, WM_CLOSE, 0, 0);  // nobody to deliver to: nothing happens
}

TEST_F(WindowRegistry, SocketsOfKilledProcessesDoNotPileUp) {
    const auto sockets = [] {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(TestFolder() / "windows")) {
            const std::string name = e.path().filename().string();
            // True only for names that start with "ep-".
            if (name.rfind("ep-", 0) == 0) names.push_back(name);
        }
        return names;
    };
    RecordingTarget own;
    const HWND mine = RegisterWindow(&own, "Survivor", true);  // this process's socket stays
    // Counted after the registration above, which already cleared what probes killed in earlier
    // tests left behind.
    const auto before = sockets();
    std::vector<std::unique_ptr<QProcess>> probes;
    for (int i = 0; i < 4; ++i) {
        const std::string title = "Killed " + std::to_string(i);
        probes.push_back(StartProbe({QString::fromStdString(title)}));
        ASSERT_TRUE(WaitFor([&] { return FindWindowA(nullptr, title) != 0; }, probes.back().get()));
    }
    const auto running = StartProbe({"Still running"});
    ASSERT_TRUE(WaitFor([&] { return FindWindowA(nullptr, "Still running") != 0; }, running.get()));
    // Four probes to be killed and one that keeps running, each with its own socket.
    EXPECT_EQ(sockets().size(), before.size() + 5);
    for (auto& p : probes) {
        p->kill();
        ASSERT_TRUE(p->waitForFinished(10000));
    }
    RecordingTarget next;
    // This registration does the clearing. With 1 socket before, the probes make it 6, and
    // removing the four dead ones leaves 2; the second window of this process adds none.
    const HWND h = RegisterWindow(&next, "Next", true);
    EXPECT_EQ(sockets().size(), before.size() + 1);  // the running probe's socket stays
    const HWND alive = FindWindowA(nullptr, "Still running");
    ASSERT_NE(alive, 0);
    SendMessageA(alive, WM_CLOSE, 0, 0);  // still reachable over its socket
    EXPECT_TRUE(running->waitForFinished(10000));
    UnregisterWindow(h);
    UnregisterWindow(mine);
}

}  // namespace
