// Paths through a descriptor the process holds ("/proc/self/fd/<n>/...") are shown as the folder's
// own path, wherever they stand in a text; anything else is left as it is. The message box shows
// its prompt so.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/runtime/MsgBox.h"
#include "platform/runtime/ShownPath.h"
#include "tests/support/RecordingMsgBox.h"

namespace fs = std::filesystem;

namespace {

class ShownPath : public ::testing::Test {
protected:
    void SetUp() override {
        folder = fs::temp_directory_path() / ("tonewright-shown-" + std::to_string(getpid())) / "MusicJob0";
        fs::create_directories(folder);
        fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::pipe(pipeFds), 0);
        through = "/proc/self/fd/" + std::to_string(fd);
    }
    void TearDown() override {
        for (int f : {fd, pipeFds[0], pipeFds[1]}) ::close(f);
        std::error_code ec;
        fs::remove_all(folder.parent_path(), ec);
    }
    fs::path folder;
    int fd = -1;
    int pipeFds[2] = {-1, -1};
    std::string through;
};

TEST_F(ShownPath, AFolderHeldOpenIsShownByItsOwnPath) {
    const std::string real = folder.string();
    const std::string pipe = "/proc/self/fd/" + std::to_string(pipeFds[0]);
    const std::string closed = "/proc/self/fd/" + std::to_string(pipeFds[1] + 100);
    struct Case {
        std::string text, shown;
    };
    const Case cases[] = {
        {through, real},
        {through + "/segments/a.wav", real + "/segments/a.wav"},
        {"Cannot write " + through + "/donefiles/a.wav: it is a folder.",
         "Cannot write " + real + "/donefiles/a.wav: it is a folder."},
        {"\"" + through + "/a\" and \"" + through + "/b\"", "\"" + real + "/a\" and \"" + real + "/b\""},
        // Not a path through a held folder: left alone.
        {pipe + "/x", pipe + "/x"},
        {closed + "/x", closed + "/x"},
        {through + "0/x", through + "0/x"},
        {through + "x", through + "x"},
        {"/proc/self/fd/", "/proc/self/fd/"},
        {"/home/user/MusicJob0/a.wav", "/home/user/MusicJob0/a.wav"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(vb::ShownPaths(c.text), c.shown) << c.text;
}

// The folder moved after it was opened is shown where it is now.
TEST_F(ShownPath, AMovedFolderIsShownWhereItIsNow) {
    const fs::path moved = folder.parent_path() / "moved";
    fs::rename(folder, moved);
    EXPECT_EQ(vb::ShownPaths(through + "/a.wav"), moved.string() + "/a.wav");
}

TEST_F(ShownPath, TheMessageBoxShowsTheFoldersOwnPath) {
    RecordingMsgBox shown;
    vb::MsgBox("The file \"" + through + "/segments/a.wav\" cannot be played.", vb::vbExclamation, "T");
    EXPECT_EQ(shown.Prompts(),
              std::vector<std::string>{"The file \"" + folder.string() + "/segments/a.wav\" cannot be played."});
}

}  // namespace
