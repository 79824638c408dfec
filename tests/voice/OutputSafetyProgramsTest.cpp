// The programs that run one voice operation on files, run as real processes against targets that
// may not be written and against another user who keeps planting links under the output's name:
// nothing is written through a link, nothing is deleted beforehand, the input is never the
// output, a failed run leaves what was there, and runs to one output each leave a whole file.
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "audio/WavHeader.h"
#include "tests/support/OtherUser.h"

#ifdef PITCH_CHANGE_PROGRAM  // built with the programs under bench/

namespace {

namespace fs = std::filesystem;

const fs::path kSpeech = fs::path(TEST_DATA_DIR) / "speech-8k.wav";
const fs::path kMaleSpeech = fs::path(TEST_DATA_DIR) / "speech-male-8k.wav";

std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

struct RunResult {
    int status = -1;
    std::string output;  // standard output and standard error
};

// Runs a program to its end; `fileLimit` (bytes, when not 0) makes every write beyond it fail;
// `inChild` runs in the child just before the program starts.
RunResult RunProgram(const std::vector<std::string>& args, const fs::path& log, rlim_t fileLimit = 0,
                     const std::function<void()>& inChild = {}) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int fd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(fd, STDOUT_FILENO);
        ::dup2(fd, STDERR_FILENO);
        if (fileLimit) {
            ::signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{fileLimit, fileLimit};
            ::setrlimit(RLIMIT_FSIZE, &limit);
        }
        if (inChild) inChild();
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    RunResult r;
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.output = Read(log);
    return r;
}

// The command lines of the programs that write an output; `out` is the output's name.
struct Writer {
    const char* name;
    std::function<std::vector<std::string>(const fs::path& in, const fs::path& out)> args;
    // The name the program writes for `out` (the clipping repair writes beside its source).
    std::function<fs::path(const fs::path& in, const fs::path& out)> target;
    // What it says of an output that is its input.
    std::string sameFile = "it is the file being read.";
};

fs::path AsGiven(const fs::path&, const fs::path& out) { return out; }

const std::vector<Writer>& Writers() {
    static const std::vector<Writer> writers = {
        {"pitch_change", [](const fs::path& in, const fs::path& out) {
             return std::vector<std::string>{PITCH_CHANGE_PROGRAM, in.string(), out.string(), "0.8"};
         }, AsGiven, "Cannot change the pitch of this file: the output file is the input file."},
        {"voice_transform", [](const fs::path& in, const fs::path& out) {
             return std::vector<std::string>{VOICE_TRANSFORM_PROGRAM, in.string(), out.string(), "0.9", "1"};
         }, AsGiven},
        {"voice_imitate", [](const fs::path& in, const fs::path& out) {
             return std::vector<std::string>{VOICE_IMITATE_PROGRAM, in.string(), kMaleSpeech.string(), out.string()};
         }, AsGiven},
        {"clip_repair", [](const fs::path& in, const fs::path&) {
             return std::vector<std::string>{CLIP_REPAIR_PROGRAM, in.string()};
         }, [](const fs::path& in, const fs::path&) { return in.parent_path() / (in.stem().string() + "tmp.wav"); }},
    };
    return writers;
}

class OutputSafety : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("tonewright-outputs-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        // A shared folder such as /tmp: everyone may make entries, only their owner remove them.
        fs::permissions(dir_, static_cast<fs::perms>(01777));
        fs::copy_file(kSpeech, dir_ / "in.wav");
        victim_ = dir_ / "private.txt";
        std::ofstream(victim_) << "the victim's own words";
        fs::permissions(victim_, fs::perms::owner_read | fs::perms::owner_write);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // The files of the folder that a run may leave behind by mistake: hidden temporaries.
    std::vector<std::string> Leftovers() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir_)) {
            const std::string n = e.path().filename().string();
            if (n.starts_with(".")) names.push_back(n);
        }
        return names;
    }

    fs::path dir_;
    fs::path victim_;
};

TEST_F(OutputSafety, ALinkPlantedAgainAndAgainByAnotherUserIsNeverWrittenThrough) {
    if (!othertest::CanBeOtherUser()) GTEST_SKIP() << "needs a second user";
    for (const Writer& w : Writers()) {
        const fs::path in = dir_ / "in.wav";
        const fs::path target = w.target(in, dir_ / "out.wav");
        // The other user swaps the output's name for a link to the victim's file, as fast as he can.
        othertest::OtherUserProcess attacker([&] {
            const std::string t = target.string(), v = victim_.string();
            for (;;) {
                ::unlink(t.c_str());
                ::symlink(v.c_str(), t.c_str());
            }
        });
        for (int run = 0; run < 5; ++run) {
            RunProgram(w.args(in, dir_ / "out.wav"), dir_ / "log");
            EXPECT_EQ(Read(victim_), "the victim's own words") << w.name << " run " << run;
        }
        attacker.Stop();
        EXPECT_TRUE(Leftovers().empty()) << w.name;
        fs::remove(target);
    }
}

TEST_F(OutputSafety, TargetsThatMayNotBeWrittenAreRefusedWithOneMessageAndKept) {
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> make;
        const char* reason;
    };
    const Case cases[] = {
        {"an empty folder", [](const fs::path& p) { fs::create_directory(p); }, "it is a folder."},
        {"a character device",
         [](const fs::path& p) { ASSERT_EQ(::mknod(p.c_str(), S_IFCHR | 0600, makedev(1, 3)), 0); },
         "it is not a regular file."},
        {"a link to a private file", [this](const fs::path& p) { fs::create_symlink(victim_, p); }, "it is a link."},
        {"the input by a second name", [this](const fs::path& p) { fs::create_hard_link(dir_ / "in.wav", p); },
         nullptr},  // the writer's own words for its input
    };
    const std::string input = Read(dir_ / "in.wav");
    for (const Writer& w : Writers()) {
        for (const Case& c : cases) {
            const fs::path in = dir_ / "in.wav";
            const fs::path target = w.target(in, dir_ / "out");  // no extension: as the user typed it
            c.make(target);
            const auto type = fs::symlink_status(target).type();
            const RunResult r = RunProgram(w.args(in, target), dir_ / "log");
            EXPECT_NE(r.status, 0) << w.name << ", " << c.what;
            const std::string said = c.reason ? "Cannot write " + target.string() + ": " + c.reason : w.sameFile;
            EXPECT_NE(r.output.find(said), std::string::npos)
                << w.name << ", " << c.what << ": " << r.output;
            EXPECT_EQ(fs::symlink_status(target).type(), type) << w.name << ", " << c.what;
            EXPECT_FALSE(fs::exists(dir_ / "out.wav")) << w.name << ", " << c.what;
            EXPECT_EQ(Read(in), input) << w.name << ", " << c.what;
            EXPECT_EQ(Read(victim_), "the victim's own words");
            fs::remove(target);
        }
    }
}

TEST_F(OutputSafety, TheInputItselfAsOutputIsRefused) {
    const std::string input = Read(dir_ / "in.wav");
    for (const Writer& w : Writers()) {
        if (std::string(w.name) == "clip_repair") continue;  // its output name is its own
        const RunResult r = RunProgram(w.args(dir_ / "in.wav", dir_ / "in.wav"), dir_ / "log");
        EXPECT_NE(r.status, 0) << w.name;
        EXPECT_NE(r.output.find(w.sameFile), std::string::npos) << w.name << ": " << r.output;
        EXPECT_EQ(Read(dir_ / "in.wav"), input) << w.name;
    }
}

TEST_F(OutputSafety, AFailedRunLeavesTheEarlierFile) {
    for (const Writer& w : Writers()) {
        const fs::path in = dir_ / "in.wav";
        const fs::path target = w.target(in, dir_ / "out.wav");
        std::ofstream(target) << "an earlier result";
        // Every write beyond 4 KiB fails, as on a full disk.
        const RunResult r = RunProgram(w.args(in, dir_ / "out.wav"), dir_ / "log", 4096);
        EXPECT_NE(r.status, 0) << w.name << ": " << r.output;
        EXPECT_EQ(Read(target), "an earlier result") << w.name;
        EXPECT_TRUE(Leftovers().empty()) << w.name;
        fs::remove(target);
    }
}

TEST_F(OutputSafety, RunsToOneOutputEachLeaveAWholeFile) {
    const fs::path out = dir_ / "out.wav";
    ASSERT_EQ(RunProgram(Writers()[0].args(dir_ / "in.wav", out), dir_ / "log").status, 0);
    const std::string alone = Read(out);
    fs::remove(out);
    std::vector<std::thread> runs;
    std::vector<int> status(4, -1);
    for (int k = 0; k < 4; ++k) {
        runs.emplace_back([&, k] {
            status[k] = RunProgram(Writers()[0].args(dir_ / "in.wav", out), dir_ / ("log" + std::to_string(k))).status;
        });
    }
    for (std::thread& t : runs) t.join();
    EXPECT_EQ(status, std::vector<int>(4, 0));
    EXPECT_EQ(Read(out), alone);
    EXPECT_TRUE(Leftovers().empty());
}

// The programs need no settings: run by a user of his own, they neither make a settings store nor
// say anything about one.
TEST_F(OutputSafety, AProgramNeedingNoSettingsNeitherMakesNorMentionsAStore) {
    if (!othertest::CanBeOtherUser()) GTEST_SKIP() << "needs a second user";
    const fs::path home = dir_ / "home";
    fs::create_directory(home);
    ASSERT_EQ(::chown(home.c_str(), othertest::kOtherUser, othertest::kOtherUser), 0);
    const auto asOtherUser = [&] {
        setenv("HOME", home.c_str(), 1);
        unsetenv("XDG_CONFIG_HOME");
        unsetenv("TONEWRIGHT_SETTINGS_DB");
        if (::setgroups(0, nullptr) != 0 || ::setgid(othertest::kOtherUser) != 0 || ::setuid(othertest::kOtherUser) != 0) {
            ::_exit(120);
        }
    };
    for (const Writer& w : Writers()) {
        const RunResult r = RunProgram(w.args(dir_ / "in.wav", dir_ / "out.wav"), dir_ / "log", 0, asOtherUser);
        EXPECT_EQ(r.output.find("ettings "), std::string::npos) << w.name << ": " << r.output;
        EXPECT_TRUE(fs::is_empty(home)) << w.name;
        fs::remove(w.target(dir_ / "in.wav", dir_ / "out.wav"));
    }
}

}  // namespace

#endif
