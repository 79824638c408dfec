// The hand-over text and its split, the taking of a hand-over in turns, and the parse of a stored
// status.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "platform/settings/Settings.h"
#include "protocol/HandOver.h"
#include "protocol/WindowStatus.h"

namespace {

TEST(HandOver, TextAndSplit) {
    EXPECT_EQ(protocol::HandOverText("/opt/tw", "Music Job", 4), "/opt/tw/Music Job\\4");
    struct Case {
        std::string text;
        bool ok;
        std::string folder, name;
        int kind;
    };
    const Case cases[] = {
        {"C:\\Prog/Song One\\4", true, "C:\\Prog", "Song One", 4},
        {"/home/u/a/b/Song\\4", true, "/home/u/a/b", "Song", 4},  // splits at the last "/"
        {"/x/Job\\x\\3", true, "/x", "Job", 3},
        {"/x/Job\\4a", false, "", "", 0},   // no digit at the end
        {"no slash\\4", false, "", "", 0},
        {"/x/\\4", false, "", "", 0},       // no name
        {"/x/Job4", false, "", "", 0},      // no "\" after the name
        {"0", false, "", "", 0},
    };
    for (const Case& c : cases) {
        const auto h = protocol::SplitHandOver(c.text);
        ASSERT_EQ(h.has_value(), c.ok) << c.text;
        if (!h) continue;
        EXPECT_EQ(h->Folder, c.folder);
        EXPECT_EQ(h->Name, c.name);
        EXPECT_EQ(h->Kind, c.kind);
    }
}

// Whether thread `tid` of this process is waiting in flock (the system call it is in, as the
// kernel shows it).
bool WaitsInFlock(pid_t tid) {
    std::ifstream call("/proc/self/task/" + std::to_string(tid) + "/syscall");
    long number = -1;
    return call >> number && number == SYS_flock;
}

// An editor that holds the hand-over's lock has taken the hand-over; another editor starting
// meanwhile waits for the lock and then finds nothing left to take.
TEST(HandOver, TakingWaitsForTheLockAnotherEditorHolds) {
    namespace fs = std::filesystem;
    const fs::path base = fs::temp_directory_path() / ("tonewright-handover-" + std::to_string(getpid()));
    fs::remove_all(base);
    fs::create_directories(base / "root");
    setenv("TONEWRIGHT_JOB_ROOT", (base / "root").c_str(), 1);
    setenv("TONEWRIGHT_SETTINGS_DB", (base / "settings.db").c_str(), 1);
    const std::string text = protocol::HandOverText((base / "root").string(), "Song", 4);
    vb::SaveSetting(protocol::kSettingsApp, protocol::kSection, protocol::kJobNameKey, text);

    // This test is the editor holding the lock.
    const int lock = ::open((base / "root" / ".handover.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(lock, 0);
    ASSERT_EQ(::flock(lock, LOCK_EX), 0);
    std::atomic<pid_t> tid{0};
    std::atomic<bool> done{false};
    std::string taken = "(not yet)";
    std::thread other([&] {
        tid = static_cast<pid_t>(::syscall(SYS_gettid));
        taken = protocol::TakeHandOver();
        done = true;
    });
    const auto bound = std::chrono::steady_clock::now() + std::chrono::seconds(90);
    while (!done && !(tid != 0 && WaitsInFlock(tid)) && std::chrono::steady_clock::now() < bound) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    const bool waited = !done;
    EXPECT_TRUE(waited) << "the hand-over was taken past the lock: " << taken;
    // Taken by this editor while it holds the lock.
    if (waited) {
        EXPECT_EQ(vb::GetSetting(protocol::kSettingsApp, protocol::kSection, protocol::kJobNameKey, "0"), text);
        vb::DeleteSetting(protocol::kSettingsApp, protocol::kSection, protocol::kJobNameKey);
    }
    ::close(lock);
    other.join();
    EXPECT_EQ(taken, "");

    unsetenv("TONEWRIGHT_JOB_ROOT");
    unsetenv("TONEWRIGHT_SETTINGS_DB");
    fs::remove_all(base);
}

TEST(ParseWindowStatus, ReadsTheEightFields) {
    const auto s = ParseWindowStatus("1312\\3840\\2160\\Show\\Music\\1\\37\\MusicJob0");
    ASSERT_TRUE(s);
    EXPECT_EQ(s->Handle, 1312);
    EXPECT_EQ(s->Left, 3840);
    EXPECT_EQ(s->Top, 2160);
    EXPECT_EQ(s->State, "Show");
    EXPECT_EQ(s->Kind, "Music");
    EXPECT_EQ(s->Done, 1);
    EXPECT_EQ(s->Progress, 37);
    EXPECT_EQ(s->JobFolder, "MusicJob0");
    EXPECT_EQ(ParseWindowStatus(s->Text())->Text(), s->Text());
    const auto negative = ParseWindowStatus("7\\-120\\-45\\Hide\\0\\0\\0\\Music\\Job");
    ASSERT_TRUE(negative);
    EXPECT_EQ(negative->Left, -120);
    EXPECT_EQ(negative->JobFolder, "Music\\Job");  // the last field takes the rest
}

TEST(ParseWindowStatus, RefusesMalformedTexts) {
    for (const char* text : {"-1", "", "1\\2\\3\\Show\\0\\0\\0", "x\\2\\3\\Show\\0\\0\\0\\MusicJob0",
                             "1\\2\\3\\Show\\0\\one\\0\\MusicJob0", "1\\2\\3\\Show\\0\\0\\99999999999\\MusicJob0",
                             "1\\ 2\\3\\Show\\0\\0\\0\\MusicJob0"}) {
        EXPECT_FALSE(ParseWindowStatus(text)) << text;
    }
}

}  // namespace
