// The one way files are written: a new temporary beside the target, made exclusively and never
// through a link, renamed over the target only when whole. Targets that may not be written are
// refused before anything is made; a failed or abandoned write leaves what was there.
#include "platform/files/SafeWrite.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "platform/files/FileRuntime.h"
#include "platform/runtime/VbError.h"
#include "tests/support/ProcessState.h"

namespace files = vb::files;
namespace fs = std::filesystem;

namespace {

// A file that cannot be opened also reads as "", so an empty result does not show that the file
// exists.
std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void Put(const fs::path& p, const std::string& bytes) { std::ofstream(p, std::ios::binary) << bytes; }

// Looks at the name itself and does not follow a link. Only the permission bits are kept, without
// the file type.
mode_t ModeOf(const fs::path& p) {
    struct stat st {};
    ::lstat(p.c_str(), &st);
    return st.st_mode & 07777;
}

class SafeWrite : public ::testing::Test {
protected:
    void SetUp() override {
        files::UsualMask();  // as the programs do, before anything changes the umask
        // The process id keeps runs at the same time out of each other's folders.
        dir_ = fs::temp_directory_path() /
               ("tonewright-safewrite-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        // The victim is the file that no write may change. It serves as the aim of a link, as the
        // input being read and as the source of copies.
        Put(dir_ / "victim", "private bytes");
        fs::permissions(dir_ / "victim", fs::perms::owner_read | fs::perms::owner_write);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // The entries of the folder: a write leaves no temporary behind.
    std::vector<std::string> Names() const {
        // A folder is listed in no fixed order, so the names are sorted before tests compare them.
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir_)) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    // Writes `bytes` to `target` through a Replace file and closes it; the error text, or "".
    std::string WriteThrough(const fs::path& target, const std::string& bytes, const std::string& input = {}) {
        // Construction, Write and Commit may each raise, and all give their text to the caller. An
        // error before Commit succeeds destroys the file object uncommitted, which abandons the
        // write.
        try {
            // `input` names the file being read, so that a target which is the same file under
            // another name can be refused.
            files::BinaryFile f(target.string(), files::Access::Replace, files::Permissions::ForNewFiles, input);
            f.Write(std::as_bytes(std::span<const char>(bytes)));
            f.Commit();
        } catch (const vb::VbError& e) {
            return e.what();
        }
        return {};
    }

    fs::path dir_;
};

TEST_F(SafeWrite, TargetsThatMayNotBeWrittenAreRefusedAndLeftAsTheyWere) {
    struct Case {
        const char* name;
        // Each maker puts an obstacle at the target's name. The device case needs the right to
        // make device nodes; without it, mknod fails and the case is reported as a failure.
        std::function<bool(const fs::path&)> make;  // false: the case cannot be made here
        const char* reason;
    };
    const Case cases[] = {
        {"folder", [](const fs::path& p) { return fs::create_directory(p); }, "it is a folder."},
        {"link to a private file",
         [this](const fs::path& p) { return ::symlink((dir_ / "victim").c_str(), p.c_str()) == 0; }, "it is a link."},
        {"dangling link", [](const fs::path& p) { return ::symlink("/nonexistent/x", p.c_str()) == 0; },
         "it is a link."},
        {"fifo", [](const fs::path& p) { return ::mkfifo(p.c_str(), 0600) == 0; }, "it is not a regular file."},
        {"character device",
         [](const fs::path& p) { return ::mknod(p.c_str(), S_IFCHR | 0600, makedev(1, 3)) == 0; },
         "it is not a regular file."},
        {"the input by a second name",
         [this](const fs::path& p) { return ::link((dir_ / "victim").c_str(), p.c_str()) == 0; },
         "it is the file being read."},
    };
    for (const Case& c : cases) {
        const fs::path target = dir_ / "out.wav";
        if (!c.make(target)) {
            // Reports the case and goes on, so that one obstacle that cannot be made does not hide
            // the results of the others.
            ADD_FAILURE() << "cannot make " << c.name;
            continue;
        }
        // Takes the type of the name itself without following a link. A link that had been
        // replaced by a regular file would show up in the comparison below.
        const auto before = fs::symlink_status(target).type();
        const std::string input = (dir_ / "victim").string();
        const std::string expected = "Cannot write " + target.string() + ": " + c.reason;
        // The same refusal must come from all three ways in: the check alone, opening for Replace,
        // and FileCopy. FileCopy is given no separate input, so for the second-name case it must
        // compare the target with its own source.
        EXPECT_EQ(files::TargetRefusal(target.string(), input), expected) << c.name;
        EXPECT_EQ(WriteThrough(target, "new", input), expected) << c.name;
        try {
            files::FileCopy((dir_ / "victim").string(), target.string());
            ADD_FAILURE() << c.name << ": copied";
        } catch (const vb::VbError& e) {
            EXPECT_EQ(std::string(e.what()), expected) << c.name;
        }
        EXPECT_EQ(fs::symlink_status(target).type(), before) << c.name;
        EXPECT_EQ(Read(dir_ / "victim"), "private bytes") << c.name;
        // Exactly these two names also show that no refused attempt left a temporary behind.
        EXPECT_EQ(Names(), (std::vector<std::string>{"out.wav", "victim"})) << c.name;
        // Frees the name for the next case. For a link this removes the link and not what it
        // points to.
        fs::remove(target);
    }
}

TEST_F(SafeWrite, TheNewFileTakesTheNamesPlaceOnlyWhenCommitted) {
    const fs::path target = dir_ / "out.wav";
    Put(target, "old");
    // A second name of the old file shows that it was replaced, never written through.
    ASSERT_EQ(::link(target.c_str(), (dir_ / "other-name").c_str()), 0);
    {
        files::BinaryFile f(target.string(), files::Access::Replace);
        // The length 4 leaves out the zero that ends the literal.
        f.Write(std::as_bytes(std::span<const char>("half", 4)));
        EXPECT_EQ(Read(target), "old");  // not yet
    }  // abandoned
    // The file object went without Commit, so the target keeps its old bytes and the temporary is
    // gone.
    EXPECT_EQ(Read(target), "old");
    EXPECT_EQ(Names(), (std::vector<std::string>{"other-name", "out.wav", "victim"}));

    EXPECT_EQ(WriteThrough(target, "whole new"), "");
    EXPECT_EQ(Read(target), "whole new");
    // The rename moved only the name out.wav to the new file. The old file lives on under its
    // second name with its bytes unchanged; writing in place would have changed both.
    EXPECT_EQ(Read(dir_ / "other-name"), "old");
    EXPECT_EQ(Names(), (std::vector<std::string>{"other-name", "out.wav", "victim"}));
}

TEST_F(SafeWrite, NumberedFilesCommitOnCloseAndDropWhenAbandoned) {
    const fs::path target = dir_ / "out.arr";
    Put(target, "old");
    {
        const int16_t n = files::FreeFile();
        files::Open(n, target.string(), files::Access::Replace);
        // The guard's destructor frees the number but does not commit. Only an explicit Close puts
        // the new file in place, so code that leaves early through an error keeps the old target.
        files::FileNumber open(n);
        files::File(n).Write(std::as_bytes(std::span<const char>("cut", 3)));
    }  // a failed write: the number goes without Close
    EXPECT_EQ(Read(target), "old");
    const int16_t n = files::FreeFile();
    files::Open(n, target.string(), files::Access::Replace);
    files::FileNumber open(n);
    files::File(n).Write(std::as_bytes(std::span<const char>("new", 3)));
    // Without this call the guard would drop "new" at the end of the test, just as it dropped
    // "cut" above.
    open.Close();
    EXPECT_EQ(Read(target), "new");
    EXPECT_EQ(Names(), (std::vector<std::string>{"out.arr", "victim"}));
}

TEST_F(SafeWrite, PrivateFilesAre0600AndExportsGetTheUsualPermissions) {
    const testsupport::Replaced<mode_t> privateFiles(::umask, 077);  // as the editor runs
    struct Case {
        const char* name;
        files::Permissions permissions;
        mode_t mode;
    };
    // UsualMask was first called in SetUp, before the umask became 077, and must still answer with
    // the earlier mask. With a mask of 022, for example, this gives 0666 & ~022 = 0644.
    const mode_t usual = 0666 & ~files::UsualMask();
    const Case cases[] = {{"new.wav", files::Permissions::ForNewFiles, 0600},
                          {"export.wav", files::Permissions::Usual, usual}};
    for (const Case& c : cases) {
        // The first copy makes a new file. The 077 umask in force must not narrow the export,
        // whose mode has to come from the usual mask.
        files::FileCopy((dir_ / "victim").string(), (dir_ / c.name).string(), c.permissions);
        EXPECT_EQ(ModeOf(dir_ / c.name), c.mode) << c.name;
        EXPECT_EQ(Read(dir_ / c.name), "private bytes") << c.name;
        // An existing file of other permissions is replaced by one of the asked permissions.
        fs::permissions(dir_ / c.name, fs::perms::all);
        // The target now has mode 0777. The copy must end with the permissions asked for, not with
        // those of the file it replaces.
        files::FileCopy((dir_ / "victim").string(), (dir_ / c.name).string(), c.permissions);
        EXPECT_EQ(ModeOf(dir_ / c.name), c.mode) << c.name;
    }
}

TEST_F(SafeWrite, AFolderThatCannotBeOpenedIsAMissingPath) {
    // The temporary is made beside the target, so a missing folder stops the write at its start.
    // The text is the plain path error, not one of the "Cannot write" refusals above.
    EXPECT_EQ(WriteThrough(dir_ / "missing" / "out.wav", "x"), vb::ErrorDescription(vb::PathNotFound));
}

}  // namespace
