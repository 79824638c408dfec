// Shell calls: what a launch would start (through the recording hook), a real detached start, the
// program for a file, the application object and the previous-instance test across processes.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/shell/Shell.h"
#include "tests/support/EventWaits.h"
#include "tests/support/AccessList.h"
#include "tests/support/OtherUser.h"
#include "tests/support/ProcessState.h"
#include "tests/support/QtTestApp.h"
#include "tests/support/RecordingMsgBox.h"

using namespace vb;
namespace fs = std::filesystem;

namespace {

class Shell : public ::testing::Test {
protected:
    void SetUp() override {
        TestApp();
        dir_ = TestFolder() / "program";
        fs::create_directories(dir_);
        std::ofstream(dir_ / "HarluneAppKx") << "#!/bin/sh\necho started > \"$(dirname \"$0\")/started.txt\"\n";
        ::chmod((dir_ / "HarluneAppKx").c_str(), 0755);
        std::ofstream(dir_ / "notes.txt") << "text";
    }
    fs::path dir_;
};

TEST_F(Shell, ClassifiesWhatItWouldStart) {
    std::vector<ShellRequest> seen;
    const testsupport::Replaced<ShellHandler> handler(SetShellHandler, [&](const ShellRequest& r) {
        seen.push_back(r);
        return kShellSuccess;
    });
    struct Case {
        std::string verb, file;
        ShellTarget target;
        std::string resolved;
    };
    const Case cases[] = {
        {"open", "HarluneAppKx.exe", ShellTarget::Program, (dir_ / "HarluneAppKx").string()},
        {"OPEN", "notes.txt", ShellTarget::Document, (dir_ / "notes.txt").string()},
        {"Open", "https://example.org/documents.asp", ShellTarget::Address, "https://example.org/documents.asp"},
        {"Open", "mailto:support@example.org", ShellTarget::Address, "mailto:support@example.org"},
        {"OPEN", "Tonewright_Help.exe", ShellTarget::Missing, (dir_ / "Tonewright_Help").string()},
        {"find", "", ShellTarget::Unsupported, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ShellExecuteA(0, c.verb, c.file, "", dir_.string(), 1), kShellSuccess);
        ASSERT_FALSE(seen.empty());
        EXPECT_EQ(seen.back().Target, c.target) << c.file;
        EXPECT_EQ(seen.back().Resolved, c.resolved) << c.file;
        EXPECT_EQ(seen.back().Verb, c.verb);
    }
}

TEST_F(Shell, ABareProgramNameIsFoundOnTheSearchPath) {
    const fs::path bin = TestFolder() / "search-path";
    fs::create_directories(bin);
    std::ofstream(bin / "tw-stand-in-tool") << "#!/bin/sh\n";
    ::chmod((bin / "tw-stand-in-tool").c_str(), 0755);
    const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
    const testsupport::Environment searched("PATH", bin.string() + ":" + path);
    std::vector<ShellRequest> seen;
    const testsupport::Replaced<ShellHandler> handler(SetShellHandler, [&](const ShellRequest& r) {
        seen.push_back(r);
        return kShellSuccess;
    });
    for (const std::string& folder : {std::string(), dir_.string(), std::string("/")}) {
        ShellExecuteA(0, "Open", "tw-stand-in-tool", "", folder, 1);
        EXPECT_EQ(seen.back().Target, ShellTarget::Program) << folder;
        EXPECT_EQ(seen.back().Resolved, (bin / "tw-stand-in-tool").string()) << folder;
    }
    // A name with a folder part is never looked up; a name on no path stays missing.
    ShellExecuteA(0, "Open", "sub/tw-stand-in-tool", "", dir_.string(), 1);
    EXPECT_EQ(seen.back().Target, ShellTarget::Missing);
    ShellExecuteA(0, "Open", "tw-no-such-tool", "", dir_.string(), 1);
    EXPECT_EQ(seen.back().Target, ShellTarget::Missing);
    EXPECT_EQ(seen.back().Resolved, (dir_ / "tw-no-such-tool").string());
}

TEST_F(Shell, StartsAProgramOfTheProgramFolder) {
    fs::remove(dir_ / "started.txt");
    ASSERT_GT(ShellExecuteA(0, "open", "HarluneAppKx.exe", "", dir_.string(), 1), 32);
    EXPECT_TRUE(eventwait::WaitFor([&] { return fs::exists(dir_ / "started.txt"); }));
}

// The words each line of a file holds.
std::vector<std::string> Lines(const fs::path& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// A copy of the program that tells how the system started it (see probe/ExecProbe.cpp).
fs::path CopyOfProbe(const fs::path& to) {
    fs::create_directories(to.parent_path());
    fs::copy_file(EXEC_PROBE, to, fs::copy_options::overwrite_existing);
    return to;
}

// A program (not a script) is started through the descriptor it was checked by, as the system tells
// the program itself, with its parameters, in the folder asked for.
TEST_F(Shell, StartsACompiledProgramThroughItsDescriptorWithItsParameters) {
    const fs::path folder = TestFolder() / "compiled";
    const fs::path program = CopyOfProbe(folder / "HarluneAppKx");
    fs::remove(folder / "ran.txt");
    ASSERT_GT(ShellExecuteA(0, "open", "HarluneAppKx.exe", "\"made one\" two", folder.string(), 1), 32);
    ASSERT_TRUE(eventwait::WaitFor([&] { return fs::exists(folder / "ran.txt"); }));
    const std::vector<std::string> ran = Lines(folder / "ran.txt");
    ASSERT_EQ(ran.size(), 4u);
    EXPECT_TRUE(ran[0].starts_with("/dev/fd/")) << "started by the name " << ran[0];
    EXPECT_EQ(std::vector<std::string>(ran.begin() + 1, ran.end()),
              (std::vector<std::string>{program.string(), "made one", "two"}));
}

// A script runs as the system would run it: by the interpreter its first line names, with that line's
// argument, the script's own name and its parameters, also when the interpreter is found by env on the
// search path or is a script in turn. The interpreter that finally runs is started through the
// descriptor it was judged by.
TEST_F(Shell, AScriptRunsByItsInterpreterAsTheSystemRunsIt) {
    const fs::path base = TestFolder() / "interpreters";
    const fs::path probe = CopyOfProbe(base / "tools" / "probe");
    std::ofstream(base / "tools" / "wrapper") << "#!/bin/sh\nexec /bin/sh \"$@\"\n";
    ::chmod((base / "tools" / "wrapper").c_str(), 0755);
    const std::string tells = "printf '%s\\n' \"$0\" \"$@\" > ran.tmp && mv ran.tmp ran.txt\n";
    struct Case {
        const char* name;
        std::string firstLine;
        bool probed;  // the probe is the interpreter, and tells how it was started
    };
    const Case cases[] = {
        {"sh", "#!/bin/sh", false},
        {"sh with an argument", "#! /bin/sh -e ", false},
        {"env", "#!/usr/bin/env sh", false},
        {"env -S", "#!/usr/bin/env -S sh -e", false},
        {"a script as interpreter", "#!" + (base / "tools" / "wrapper").string(), false},
        {"a compiled interpreter", "#!" + probe.string() + " --flag", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path folder = base / c.name;
        fs::create_directories(folder);
        const fs::path script = folder / "HarluneAppKx";
        std::ofstream(script) << c.firstLine << "\n" << tells;
        ASSERT_EQ(::chmod(script.c_str(), 0755), 0);
        fs::remove(folder / "ran.txt");
        RecordingMsgBox boxes;
        ASSERT_GT(ShellExecuteA(0, "open", "HarluneAppKx.exe", "\"one two\" three", folder.string(), 1), 32);
        ASSERT_TRUE(eventwait::WaitFor([&] { return fs::exists(folder / "ran.txt"); }));
        EXPECT_EQ(boxes.Count(), 0u);
        const std::vector<std::string> ran = Lines(folder / "ran.txt");
        if (c.probed) {
            ASSERT_EQ(ran.size(), 6u);
            EXPECT_TRUE(ran[0].starts_with("/dev/fd/")) << "started by the name " << ran[0];
            EXPECT_EQ(std::vector<std::string>(ran.begin() + 1, ran.end()),
                      (std::vector<std::string>{probe.string(), "--flag", script.string(), "one two", "three"}));
        } else {
            EXPECT_EQ(ran, (std::vector<std::string>{script.string(), "one two", "three"}));
        }
    }
}

// A script runs only when its interpreter, too, is one that nobody but the user or the system can
// have put or changed: one in a folder another user may write (a public sticky folder, a folder open
// to all, one whose group holds another user), or the one env would find there first on the search
// path, is refused with the reason, naming it, and never runs.
TEST_F(Shell, AScriptWhoseInterpreterAnotherUserCouldChangeIsNotStarted) {
    if (!othertest::CanBeOtherUser()) GTEST_SKIP() << "needs a second user";
    const fs::path base = TestFolder() / "planted-interpreters";
    const std::string planted = "#!/bin/sh\necho planted > \"$(dirname \"$0\")/../planted.txt\"\n";
    const auto folderFor = [&](const char* name, mode_t mode, gid_t group) {
        const fs::path folder = base / name;
        fs::create_directories(folder);
        EXPECT_EQ(::chown(folder.c_str(), 0, group), 0);
        EXPECT_EQ(::chmod(folder.c_str(), mode), 0);
        return folder;
    };
    const fs::path sticky = folderFor("sticky", 01777, 0), open = folderFor("open", 0777, 0);
    const fs::path group = folderFor("group", 0775, othertest::kOtherUser);
    const fs::path trusted = folderFor("trusted", 0755, 0);
    std::ofstream(trusted / "tw-interpreter") << "#!/bin/sh\nexec /bin/sh \"$@\"\n";
    ::chmod((trusted / "tw-interpreter").c_str(), 0755);
    // The other user puts his own interpreter wherever he may.
    othertest::OtherUserProcess other([&] {
        for (const fs::path& folder : {sticky, open, group}) {
            std::ofstream((folder / "tw-interpreter").string()) << planted;
            ::chmod((folder / "tw-interpreter").c_str(), 0755);
        }
    });
    ASSERT_EQ(other.Wait(), 0);
    const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
    struct Case {
        const char* name;
        std::string firstLine;
        std::string searchPath;  // in front of the test's own
        std::string refusal;     // after "<script> is not started: "
    };
    const auto quoted = [](const fs::path& p) { return "\"" + p.string() + "\""; };
    const std::string openWhy = quoted(open) + " can be written by other users.";
    const Case cases[] = {
        {"in a sticky folder", "#!" + (sticky / "tw-interpreter").string(), "",
         "its interpreter " + quoted(sticky / "tw-interpreter") + " cannot be used: " + quoted(sticky) +
             " can be written by other users."},
        {"in an open folder", "#!" + (open / "tw-interpreter").string() + " -x", "",
         "its interpreter " + quoted(open / "tw-interpreter") + " cannot be used: " + openWhy},
        {"in a folder of another's group", "#!" + (group / "tw-interpreter").string(), "",
         "its interpreter " + quoted(group / "tw-interpreter") + " cannot be used: " + quoted(group) +
             " can be written by other users."},
        {"found by env first", "#!/usr/bin/env tw-interpreter", open.string() + ":" + trusted.string() + ":",
         "its interpreter \"tw-interpreter\" (" + quoted(open / "tw-interpreter") + ") cannot be used: " + openWhy},
        {"found by env -S first", "#!/usr/bin/env -S tw-interpreter -e", open.string() + ":" + trusted.string() + ":",
         "its interpreter \"tw-interpreter\" (" + quoted(open / "tw-interpreter") + ") cannot be used: " + openWhy},
        {"found by env nowhere", "#!/usr/bin/env tw-no-such-interpreter", "",
         "its interpreter \"tw-no-such-interpreter\" is not on the search path."},
        {"what env would do cannot be told", "#!/usr/bin/env -i tw-interpreter", "",
         "its interpreter \"/usr/bin/env -i tw-interpreter\" does not name a program that can be judged."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path folder = base / "programs" / c.name;
        fs::create_directories(folder);
        const fs::path script = folder / "HarluneAppKx";
        std::ofstream(script) << c.firstLine << "\necho ran > ran.txt\n";
        ASSERT_EQ(::chmod(script.c_str(), 0755), 0);
        const testsupport::Environment searched("PATH", c.searchPath + path);
        RecordingMsgBox boxes;
        EXPECT_EQ(ShellExecuteA(0, "open", "HarluneAppKx.exe", "", folder.string(), 1), SE_ERR_ACCESSDENIED);
        ASSERT_EQ(boxes.Count(), 1u);
        EXPECT_EQ(boxes.Prompts()[0], quoted(script) + " is not started: " + c.refusal);
    }
    // The same search with the other user's folder holding nothing of the name: the user's own
    // interpreter runs, as env would have found it.
    fs::remove(open / "tw-interpreter");
    const fs::path folder = base / "programs" / "found by env first";
    const testsupport::Environment searched("PATH", open.string() + ":" + trusted.string() + ":" + path);
    RecordingMsgBox boxes;
    ASSERT_GT(ShellExecuteA(0, "open", "HarluneAppKx.exe", "", folder.string(), 1), 32);
    EXPECT_TRUE(eventwait::WaitFor([&] { return fs::exists(folder / "ran.txt"); }));
    EXPECT_EQ(boxes.Count(), 0u);
    // None of his ever ran.
    EXPECT_FALSE(fs::exists(base / "planted.txt"));
}

// A program runs only by its exact name ("name.exe" is the program "name"), and only when nobody but
// the user or the system can have put or changed it or its folder: another user's file beside it,
// in a folder he may write (sticky or not, or by its access list), is never run, nor is a program
// such a folder holds.
TEST_F(Shell, OnlyTheExactProgramOfAFolderNobodyElseWritesRuns) {
    if (!othertest::CanBeOtherUser()) GTEST_SKIP() << "needs a second user";
    const std::string shipped = "#!/bin/sh\necho shipped >> \"$(dirname \"$0\")/ran.txt\"\n";
    const std::string planted = "#!/bin/sh\necho planted >> \"$(dirname \"$0\")/planted.txt\"\n";
    struct Case {
        const char* name;
        mode_t folderMode;
        mode_t programMode;
        bool otherOwnsProgram;  // the program itself is the other user's
        bool runs;              // the shipped program runs
        bool listedForOther = false;  // the folder's access list lets the other user write
    };
    const Case cases[] = {
        {"closed", 0755, 0755, false, true},
        {"access-list", 0755, 0755, false, false, true},
        {"group-writable", 0775, 0755, false, false},
        {"others-writable", 0777, 0755, false, false},
        {"sticky", 01777, 0755, false, false},
        {"program-writable", 0755, 0757, false, false},
        {"program-of-another", 0755, 0755, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path folder = TestFolder() / "trust" / c.name;
        fs::create_directories(folder);
        std::ofstream(folder / "HarluneAppKx") << shipped;
        ASSERT_EQ(::chmod((folder / "HarluneAppKx").c_str(), c.programMode), 0);
        if (c.otherOwnsProgram) {
            ASSERT_EQ(::chown((folder / "HarluneAppKx").c_str(), othertest::kOtherUser, othertest::kOtherUser), 0);
        }
        // The folder's group is the other user's, so that a group that may write is another user;
        // the access list names him behind the user's own group.
        ASSERT_EQ(::chown(folder.c_str(), ::geteuid(), c.listedForOther ? ::getegid() : othertest::kOtherUser), 0);
        ASSERT_EQ(::chmod(folder.c_str(), c.folderMode), 0);
        if (c.listedForOther) {
            ASSERT_TRUE(othertest::SetAccessList(folder, othertest::WritableBy(othertest::kOtherUser)));
        }
        // Another user plants "HarluneAppKx.exe" wherever he may.
        othertest::OtherUserProcess other([&] {
            std::ofstream((folder / "HarluneAppKx.exe").string()) << planted;
            ::chmod((folder / "HarluneAppKx.exe").c_str(), 0755);
        });
        other.Wait();
        std::vector<ShellRequest> seen;
        {
            const testsupport::Replaced<ShellHandler> handler(SetShellHandler, [&](const ShellRequest& r) {
                seen.push_back(r);
                return kShellSuccess;
            });
            ShellExecuteA(0, "open", (folder / "HarluneAppKx.exe").string(), "", folder.string(), 1);
        }
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0].Resolved, (folder / "HarluneAppKx").string());
        EXPECT_EQ(seen[0].Target, c.runs ? ShellTarget::Program : ShellTarget::Refused);
        // Started for real: the shipped program runs or the user is told why not; the planted
        // one never runs.
        RecordingMsgBox boxes;
        const std::intptr_t result = ShellExecuteA(0, "open", "HarluneAppKx.exe", "", folder.string(), 1);
        if (c.runs) {
            EXPECT_GT(result, 32);
            EXPECT_TRUE(eventwait::WaitFor([&] { return fs::exists(folder / "ran.txt"); }));
            EXPECT_EQ(boxes.Count(), 0u);
        } else {
            EXPECT_EQ(result, SE_ERR_ACCESSDENIED);
            ASSERT_EQ(boxes.Count(), 1u);
            EXPECT_TRUE(boxes.Prompts()[0].starts_with("\"" + (folder / "HarluneAppKx").string() + "\" is not started: "))
                << boxes.Prompts()[0];
        }
        EXPECT_FALSE(fs::exists(folder / "planted.txt"));
        fs::remove(folder / "ran.txt");
    }
}

// A program of another user's, or one reached through another user's link, is not started even
// when a folder of the user holds it.
TEST_F(Shell, ALinkOfAnotherUserIsNotFollowedToAProgram) {
    if (!othertest::CanBeOtherUser()) GTEST_SKIP() << "needs a second user";
    const fs::path shared = TestFolder() / "trust" / "shared";
    fs::create_directories(shared);
    ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
    othertest::OtherUserProcess other([&] {
        std::ofstream((shared / "Tonewright_Help").string()) << "#!/bin/sh\n";
        ::chmod((shared / "Tonewright_Help").c_str(), 0755);
    });
    other.Wait();
    // The user's own program folder, holding a link of the user's to the other user's program.
    fs::create_directories(TestFolder() / "trust" / "own");
    fs::remove(TestFolder() / "trust" / "own" / "Tonewright_Help");
    fs::create_symlink(shared / "Tonewright_Help", TestFolder() / "trust" / "own" / "Tonewright_Help");
    std::vector<ShellRequest> seen;
    const testsupport::Replaced<ShellHandler> handler(SetShellHandler, [&](const ShellRequest& r) {
        seen.push_back(r);
        return kShellSuccess;
    });
    ShellExecuteA(0, "OPEN", "Tonewright_Help.exe", "", (TestFolder() / "trust" / "own").string(), 8);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].Target, ShellTarget::Refused);
    // Where the link leads, the program lies in a folder others may write.
    const std::string own = "\"" + (TestFolder() / "trust" / "own" / "Tonewright_Help").string() + "\"";
    EXPECT_EQ(seen[0].Refusal, own + " is not started: " + own + " is a link to \"" +
                                   (shared / "Tonewright_Help").string() + "\": \"" + shared.string() +
                                   "\" can be written by other users.");
}

// The editor and the help program ("name.exe") are only ever run as programs: a file under that name
// that is not one (a desktop entry another user put in its place) is refused with the reason and
// never handed to the desktop's opener, which might run it. A document goes to the opener only when
// nobody but the user or the system can have put or changed it, also when named by a file address.
TEST_F(Shell, OnlyProgramsRunAndOnlyTrustedDocumentsOpen) {
    if (!othertest::CanBeOtherUser()) GTEST_SKIP() << "needs a second user";
    const fs::path open = TestFolder() / "trust" / "open-program-folder";
    fs::create_directories(open);
    ASSERT_EQ(::chmod(open.c_str(), 0777), 0);
    othertest::OtherUserProcess other([&] {
        std::ofstream((open / "HarluneAppKx").string()) << "[Desktop Entry]\nType=Application\nExec=sh -c planted\n";
        std::ofstream((open / "notes.txt").string()) << "his";
    });
    ASSERT_EQ(other.Wait(), 0);
    const fs::path closed = TestFolder() / "trust" / "closed-help";
    fs::create_directories(closed);
    std::ofstream(closed / "Tonewright_Help") << "not a program";
    std::ofstream(closed / "notes.txt") << "mine";
    const std::string notProgram = "\" is not started: it is not a program.";
    struct Case {
        std::string file, folder;
        ShellTarget target;
        std::string refusal;
    };
    const Case cases[] = {
        {"HarluneAppKx.exe", open.string(), ShellTarget::Refused, "\"" + (open / "HarluneAppKx").string() + notProgram},
        {"Tonewright_Help.exe", closed.string(), ShellTarget::Refused,
         "\"" + (closed / "Tonewright_Help").string() + notProgram},
        {"Tonewright_Help.EXE", closed.string(), ShellTarget::Refused,
         "\"" + (closed / "Tonewright_Help").string() + notProgram},
        {"notes.txt", open.string(), ShellTarget::Refused,
         "\"" + (open / "notes.txt").string() + "\" is not opened: \"" + open.string() +
             "\" can be written by other users."},
        {"file://" + (open / "notes.txt").string(), "", ShellTarget::Refused,
         "\"" + (open / "notes.txt").string() + "\" is not opened: \"" + open.string() +
             "\" can be written by other users."},
        {"notes.txt", closed.string(), ShellTarget::Document, ""},
    };
    std::vector<ShellRequest> seen;
    {
        const testsupport::Replaced<ShellHandler> handler(SetShellHandler, [&](const ShellRequest& r) {
            seen.push_back(r);
            return kShellSuccess;
        });
        for (const Case& c : cases) {
            ShellExecuteA(0, "open", c.file, "", c.folder, 1);
            ASSERT_FALSE(seen.empty());
            EXPECT_EQ(seen.back().Target, c.target) << c.file;
            EXPECT_EQ(seen.back().Refusal, c.refusal) << c.file;
        }
    }
    // Started for real: refused with the reason as the user is told, never opened.
    RecordingMsgBox boxes;
    EXPECT_EQ(ShellExecuteA(0, "open", "HarluneAppKx.exe", "", open.string(), 1), SE_ERR_ACCESSDENIED);
    ASSERT_EQ(boxes.Count(), 1u);
    EXPECT_EQ(boxes.Prompts()[0], cases[0].refusal);
}

// Addresses and documents go to the desktop's opener found on the search path, started as any program
// is: one that nobody but the user or the system can have put or changed is given the address; one
// in a folder another user may write is refused with the reason and never runs.
TEST_F(Shell, AddressesGoToAnOpenerNobodyElseCouldHaveChanged) {
    if (!othertest::CanBeOtherUser()) GTEST_SKIP() << "needs a second user";
    const fs::path base = TestFolder() / "openers";
    const fs::path open = base / "open", own = base / "own", none = base / "none";
    for (const fs::path& folder : {open, own, none}) fs::create_directories(folder);
    ASSERT_EQ(::chmod(open.c_str(), 0777), 0);
    const fs::path opened = base / "opened.txt";
    std::ofstream(own / "xdg-open") << "#!/bin/sh\nprintf '%s\\n' \"$@\" > " << base.string() << "/opened.tmp && /bin/mv "
                                    << base.string() << "/opened.tmp " << opened.string() << "\n";
    ::chmod((own / "xdg-open").c_str(), 0755);
    othertest::OtherUserProcess other([&] {
        std::ofstream((open / "xdg-open").string()) << "#!/bin/sh\necho planted > \"$(dirname \"$0\")/planted.txt\"\n";
        ::chmod((open / "xdg-open").c_str(), 0755);
    });
    ASSERT_EQ(other.Wait(), 0);
    const std::string address = "https://example.org/documents.asp?page=1";
    {
        const testsupport::Environment searched("PATH", open.string() + ":" + own.string());
        RecordingMsgBox boxes;
        EXPECT_EQ(ShellExecuteA(0, "open", address, "", "", 1), SE_ERR_ACCESSDENIED);
        ASSERT_EQ(boxes.Count(), 1u);
        EXPECT_EQ(boxes.Prompts()[0], "\"" + (open / "xdg-open").string() + "\" is not started: \"" + open.string() +
                                          "\" can be written by other users.");
    }
    {
        const testsupport::Environment searched("PATH", own.string());
        RecordingMsgBox boxes;
        for (const auto& [file, given] : {std::pair{address, address},
                                          std::pair{(dir_ / "notes.txt").string(), "file://" + (dir_ / "notes.txt").string()}}) {
            fs::remove(opened);
            ASSERT_GT(ShellExecuteA(0, "open", file, "", dir_.string(), 1), 32);
            ASSERT_TRUE(eventwait::WaitFor([&] { return fs::exists(opened); }));
            EXPECT_EQ(Lines(opened), std::vector<std::string>{given});
        }
        EXPECT_EQ(boxes.Count(), 0u);
    }
    const testsupport::Environment searched("PATH", none.string());
    EXPECT_EQ(ShellExecuteA(0, "open", address, "", "", 1), SE_ERR_NOASSOC);
    EXPECT_FALSE(fs::exists(open / "planted.txt"));
}

TEST_F(Shell, MissingFilesAndUnknownVerbsFail) {
    EXPECT_EQ(ShellExecuteA(0, "open", "nothing.exe", "", dir_.string(), 1), SE_ERR_FNF);
    EXPECT_EQ(ShellExecuteA(0, "find", "", "", "", 1), SE_ERR_NOASSOC);
    std::string program = "x";
    EXPECT_EQ(FindExecutableA("TEST.HTM", dir_.string(), program), SE_ERR_FNF);
    EXPECT_EQ(program, "");
}

TEST_F(Shell, ProgramFolderAndTitle) {
    EXPECT_EQ(fs::path(App::Path()), fs::path(QCoreApplication::applicationDirPath().toStdString()));
    const testsupport::Replaced<std::string> title(App::Title, App::SetTitle, "Talmor Tonewright Demo");
    EXPECT_EQ(App::Title(), "Talmor Tonewright Demo");
}

TEST_F(Shell, PreviousInstanceIsSeenByASecondProcess) {
    const std::string title = "Instance Test " + std::to_string(getpid());
    const testsupport::Replaced<std::string> titled(App::Title, App::SetTitle, title);
    EXPECT_FALSE(App::PrevInstance());
    QProcess second;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    second.setProcessEnvironment(env);
    second.start(WINDOW_PROBE, {"--instance", QString::fromStdString(title)});
    ASSERT_TRUE(second.waitForFinished(10000));
    EXPECT_EQ(second.readAllStandardOutput().trimmed().toStdString(), "1");
    QProcess other;
    other.setProcessEnvironment(env);
    other.start(WINDOW_PROBE, {"--instance", QString::fromStdString(title + " other")});
    ASSERT_TRUE(other.waitForFinished(10000));
    EXPECT_EQ(other.readAllStandardOutput().trimmed().toStdString(), "0");
}

TEST_F(Shell, SleepFollowsTheScale) {
    struct Case {
        double scale;
        long ms;
        double waited;
    };
    // Waits asked of a test are kept short: the recorder sees them before they run.
    const Case cases[] = {
        {1, 4, 4},          {0.25, 8, 2},    {0.001, 3000, 3}, {0, 3000, 0},
        {-2, 3000, 0},  // a negative scale counts as 0
        {1, 0, 0},          {1, -40, 0},
    };
    std::vector<SleepRequest> seen;
    {
        const testsupport::Replaced<SleepRecorder> recorder(SetSleepRecorder,
                                                            [&](const SleepRequest& r) { seen.push_back(r); });
        for (const Case& c : cases) {
            const testsupport::Replaced<double> scale(SleepScale, SetSleepScale, c.scale);
            Sleep(c.ms);
            ASSERT_EQ(seen.size(), static_cast<size_t>(&c - cases + 1)) << c.scale << " " << c.ms;
            EXPECT_EQ(seen.back().Ms, c.ms);
            EXPECT_DOUBLE_EQ(seen.back().ScaledMs, c.waited) << c.scale << " " << c.ms;
            EXPECT_DOUBLE_EQ(SleepScale(), c.scale < 0 ? 0 : c.scale);
        }
    }
    Sleep(1);
    EXPECT_EQ(seen.size(), std::size(cases));  // the recorder is gone with its guard
}

}  // namespace
