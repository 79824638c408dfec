// The manager's load with job folders of an earlier run: each done file is offered, saved where
// the user chooses (a replacement only when confirmed, a failed copy reported), and the folders
// go, except those of editors that still run and those the clean-up cannot empty.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "manager/frmHL.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/settings/Settings.h"
#include "platform/shell/Shell.h"
#include "protocol/HandOver.h"
#include "protocol/JobFolder.h"
#include "tests/support/JobPrograms.h"
#include "tests/support/OtherUser.h"
#include "tests/support/StandInWindows.h"

using manager::frmHL;
namespace fs = std::filesystem;

namespace {

std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}
void Write(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

// What the load showed and answered: the message boxes (heading and text) and the save dialogs.
struct Shown {
    std::string Header;
    std::string Text;
};

class JobFolders : public jobtest::ProgramTest {
protected:
    void SetUp() override {
        root = jobtest::JobRootFolder();
        jobtest::ClearJobRoot();
        out = TestFolder() / "saved";
        fs::remove_all(out);
        fs::create_directories(out);
        vb::SetModalFormHook([this](vb::Form& f) {
            auto& box = static_cast<dialogs::frmMessgBox&>(f);
            boxes.push_back({box.LabelHeader.Caption(), box.Label1.Caption()});
            int answer = 0;
            if (!answers.empty()) {
                answer = answers.front();
                answers.erase(answers.begin());
            }
            box.Button_Click(answer);
        });
        vb::SetDialogHandler([this](const vb::DialogRequest& r) {
            if (r.Kind == vb::DialogKind::Input) return vb::DialogAnswer{false, "Job"};
            dialogs.push_back(r);
            std::optional<std::string> choice;
            if (!choices.empty()) {
                choice = choices.front();
                choices.erase(choices.begin());
            }
            return vb::DialogAnswer{!choice, choice.value_or("")};
        });
    }
    void TearDown() override {
        vb::SetModalFormHook({});
        vb::SetDialogHandler({});
        vb::SetShellHandler({});
        vb::SetSleepScale(1);
    }
    std::vector<std::string> Texts() const {
        std::vector<std::string> t;
        for (const auto& b : boxes) t.push_back(b.Text);
        return t;
    }
    static std::string Offer(const std::string& kind, const std::string& file) {
        return "A Previous " + kind + " job was not closed properly, do you want to restore and save its Done file  " +
               file + "?";
    }

    fs::path root, out;
    std::vector<Shown> boxes;
    std::vector<int> answers;                          // buttons clicked in the message boxes, in order
    std::vector<std::optional<std::string>> choices;  // the save dialogs' answers (none: Cancel)
    std::vector<vb::DialogRequest> dialogs;
};

TEST_F(JobFolders, EachDoneFileIsOfferedAndTheFoldersGo) {
    Write(root / "MusicJob0/donefiles/a.wav", "result");
    Write(root / "MusicJob0/donefiles/notes.txt", "not offered");
    Write(root / "MusicJob0/segments/a.wav", "segment");
    Write(root / "MusicJob0/PlayChanges.wav", "play");
    Write(root / "TransJob3/donefiles/t.WAV", "trans");
    Write(root / "TransJob3/targets/x.wav", "target");
    Write(root / "MusicJob1001/donefiles/far.wav", "beyond the numbers");
    answers = {1, 0};
    choices = {(out / "kept.wav").string()};
    frmHL form;
    form.Load();
    // By number, and for one number the prefixes in their order.
    EXPECT_EQ(Texts(), (std::vector<std::string>{Offer("Music", "a.wav"), Offer("Transformation", "t.WAV")}));
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].Kind, vb::DialogKind::Save);
    EXPECT_EQ(dialogs[0].Filter, "wav files (*.wav)|*.wav");
    EXPECT_EQ(Read(out / "kept.wav"), "result");
    EXPECT_FALSE(fs::exists(root / "MusicJob0"));
    EXPECT_FALSE(fs::exists(root / "TransJob3"));
    EXPECT_TRUE(fs::exists(root / "MusicJob1001/donefiles/far.wav"));
    EXPECT_TRUE(form.Timer1.Enabled());
}

TEST_F(JobFolders, ANestedFolderKeepsItsJobFolderUntilTheNextLoad) {
    Write(root / "MusicJob2/donefiles/inner/b.wav", "nested");
    Write(root / "MusicJob2/donefiles/c.wav", "result");
    Write(root / "MusicJob4/segments/deeper/s.wav", "nested");
    frmHL form;
    form.Load();
    EXPECT_EQ(Texts(), (std::vector<std::string>{Offer("Music", "c.wav")}));
    EXPECT_TRUE(dialogs.empty()) << "Cancel in the offer opens no dialog";
    EXPECT_TRUE(fs::exists(root / "MusicJob2/donefiles/inner/b.wav"));
    EXPECT_FALSE(fs::exists(root / "MusicJob2/donefiles/c.wav"));
    EXPECT_TRUE(fs::exists(root / "MusicJob4/segments/deeper/s.wav"));
}

// The dialog proposes the previous choice: taking it again replaces the saved file only when the
// user confirms; "Undo" at that question and a copy that fails (reported) bring the dialog back, so
// that each result is saved or declined by Cancel in the dialog before its folder goes.
TEST_F(JobFolders, AReplacementIsConfirmedAndAFailedCopyReported) {
    Write(root / "MusicJob0/donefiles/a.wav", "first");
    Write(root / "MusicJob1/donefiles/b.wav", "second");
    Write(root / "MusicJob2/donefiles/c.wav", "third");
    Write(root / "MusicJob3/donefiles/d.wav", "fourth");
    Write(root / "MusicJob5/donefiles/e.wav", "fifth");
    const std::string kept = (out / "kept.wav").string();
    const std::string other = (out / "other.wav").string();
    const std::string nowhere = (out / "missing" / "x.wav").string();
    // a: saved. b: the same name, replacement refused, then saved under another name. c: the
    // dialog cancelled. d: the same name, replacement confirmed. e: a folder that does not exist,
    // then the dialog cancelled.
    answers = {1, 1, 0, 1, 1, 1, 1, 0};
    choices = {kept, kept, other, std::nullopt, kept, nowhere, std::nullopt};
    frmHL form;
    form.Load();
    const std::string replace = "File " + kept + " already exists; do you want to replace it?";
    ASSERT_EQ(Texts().size(), 8u);
    EXPECT_EQ(Texts()[0], Offer("Music", "a.wav"));
    EXPECT_EQ(Texts()[2], replace);
    EXPECT_EQ(Texts()[3], Offer("Music", "c.wav"));
    EXPECT_EQ(Texts()[5], replace);
    EXPECT_EQ(boxes[7].Header, "NOTICE");
    EXPECT_EQ(boxes[7].Text.rfind("The Done file could not be saved as " + nowhere + ": ", 0), 0u) << boxes[7].Text;
    ASSERT_EQ(dialogs.size(), 7u);
    EXPECT_EQ(dialogs[1].FileName, kept) << "the previous choice is proposed";
    EXPECT_EQ(dialogs[2].FileName, kept) << "after Undo the dialog comes back with it";
    EXPECT_EQ(dialogs[6].FileName, nowhere) << "after a failed copy the dialog comes back with it";
    EXPECT_EQ(Read(kept), "fourth");
    EXPECT_EQ(Read(other), "second");
    EXPECT_FALSE(fs::exists(nowhere));
    for (const char* job : {"MusicJob0", "MusicJob1", "MusicJob2", "MusicJob3", "MusicJob5"}) {
        EXPECT_FALSE(fs::exists(root / job)) << job;
    }
}

// A folder whose editor still runs (its job number is held) is neither offered nor touched.
TEST_F(JobFolders, TheFolderOfARunningEditorIsLeftAlone) {
    const auto jobRoot = protocol::Folder::Open(root.string());
    ASSERT_TRUE(jobRoot);
    auto first = protocol::JobNumberClaim::Take(*jobRoot);  // 0
    auto second = protocol::JobNumberClaim::Take(*jobRoot);  // 1
    ASSERT_TRUE(first && second);
    ASSERT_EQ(second->Number(), 1);
    first.reset();  // number 0: its editor has gone
    Write(root / "MusicJob0/donefiles/gone.wav", "left behind");
    Write(root / "MusicJob1/donefiles/live.wav", "being made");
    frmHL form;
    form.Load();
    EXPECT_EQ(Texts(), (std::vector<std::string>{Offer("Music", "gone.wav")}));
    EXPECT_FALSE(fs::exists(root / "MusicJob0"));
    EXPECT_EQ(Read(root / "MusicJob1/donefiles/live.wav"), "being made");
}

// An editor that goes without closing (killed) while the manager runs: the watch offers its done
// files and removes its folder before a new job can take that number. An editor that closed by its
// exit leaves its folder as it is.
TEST_F(JobFolders, TheWatchOffersTheResultsOfAnEditorThatWentWithoutClosing) {
    vb::SetSleepScale(0.001);
    frmHL form;
    form.Load();
    std::unique_ptr<jobtest::StandInEditor> editor;
    vb::SetShellHandler([&](const vb::ShellRequest&) {
        editor = std::make_unique<jobtest::StandInEditor>("Job", "Show");
        return vb::kShellSuccess;
    });
    for (bool killed : {true, false}) {
        boxes.clear();
        form.ImgTras_MouseDown(1, 0, 1, 1);
        ASSERT_EQ(form.Jobs().JobCount(), 1);
        Write(root / "MusicJob0/donefiles/r.wav", "result");
        if (!killed) {
            const std::string h = std::to_string(editor->h);
            vb::SaveSetting("Talmor", "HLManagerKx", h, h + "\\0\\0\\Close\\Music\\1\\1\\MusicJob0");
        }
        editor->Gone();
        form.Timer1_Timer();
        EXPECT_EQ(form.Jobs().JobCount(), 0);
        EXPECT_EQ(Texts(), killed ? std::vector<std::string>{Offer("Music", "r.wav")} : std::vector<std::string>{});
        EXPECT_EQ(fs::exists(root / "MusicJob0"), !killed);
    }
}

// Job folders (or their "donefiles") that are links lead nowhere: nothing behind them is offered,
// read or deleted, whether they stand there at the load or another user of a job root he may
// write keeps swapping a job folder for a link while the load empties the folders.
TEST_F(JobFolders, LinksInTheJobRootAreNeverFollowed) {
    const fs::path victim = TestFolder() / "victim";
    fs::remove_all(victim);
    Write(victim / "private.wav", "the victim's own");
    Write(victim / "donefiles/mine.wav", "the victim's result");
    Write(victim / "sub/deeper.txt", "kept");
    fs::create_directory_symlink(victim, root / "MusicJob2");
    Write(root / "MusicJob4/PlayChanges.wav", "play");
    fs::create_directory_symlink(victim / "donefiles", root / "MusicJob4/donefiles");
    std::optional<othertest::OtherUserProcess> swapper;
    if (othertest::CanBeOtherUser()) {
        // A job root others may write is refused at the start: here it was found closed, and
        // another user was let in later.
        ASSERT_EQ(protocol::JobRoot(), root.string());
        fs::permissions(root, fs::perms::all);
        swapper.emplace([this, victim] {
            const std::string job = (root / "MusicJob3").string(), away = (root / "away").string();
            for (;;) {
                ::mkdir(job.c_str(), 0777);
                ::mkdir((job + "/donefiles").c_str(), 0777);
                ::rename(job.c_str(), away.c_str());
                ::symlink(victim.c_str(), job.c_str());
                ::unlink(job.c_str());
                ::rename(away.c_str(), job.c_str());
            }
        });
    }
    for (int load = 0; load < 4; ++load) {
        frmHL form;
        form.Load();
        EXPECT_EQ(Read(victim / "private.wav"), "the victim's own") << load;
        EXPECT_EQ(Read(victim / "donefiles/mine.wav"), "the victim's result") << load;
        EXPECT_EQ(Read(victim / "sub/deeper.txt"), "kept") << load;
    }
    if (swapper) swapper->Stop();
    for (const std::string& t : Texts()) EXPECT_EQ(t.find("mine.wav"), std::string::npos) << t;
    EXPECT_FALSE(fs::exists(root / "MusicJob4"));
    fs::permissions(root, fs::perms::owner_all, fs::perm_options::replace);
    fs::remove_all(victim);
}

// Job folders and lock files that are not the user's alone are neither offered nor emptied: one of
// another user, ones that others or only the group (with another user in it) may write, and the
// user's own folders whose locks others or that group may write.
TEST_F(JobFolders, FoldersAndLocksNotTheUsersAloneAreLeftAlone) {
    Write(root / "MusicJob1/donefiles/open.wav", "others may write");
    fs::permissions(root / "MusicJob1", fs::perms::all);
    Write(root / "MusicJob4/donefiles/group.wav", "the group may write");
    fs::permissions(root / "MusicJob4", static_cast<fs::perms>(0770));
    EXPECT_TRUE(othertest::GiveOtherUsersGroup((root / "MusicJob4").c_str()));
    Write(root / "MusicJob3/donefiles/mine.wav", "the user's, behind another's lock");
    Write(root / ".MusicJob3.lock", "");
    fs::permissions(root / ".MusicJob3.lock", fs::perms::all);
    Write(root / "MusicJob5/donefiles/mine.wav", "the user's, behind the group's lock");
    Write(root / ".MusicJob5.lock", "");
    fs::permissions(root / ".MusicJob5.lock", static_cast<fs::perms>(0660));
    EXPECT_TRUE(othertest::GiveOtherUsersGroup((root / ".MusicJob5.lock").c_str()));
    const bool other = othertest::CanBeOtherUser();
    if (other) {
        Write(root / "TransJob2/donefiles/theirs.wav", "another user's");
        for (const char* p : {"TransJob2", "TransJob2/donefiles", "TransJob2/donefiles/theirs.wav"}) {
            ASSERT_EQ(::chown((root / p).c_str(), othertest::kOtherUser, othertest::kOtherUser), 0);
        }
    }
    frmHL form;
    form.Load();
    EXPECT_EQ(Texts(), std::vector<std::string>{});
    EXPECT_EQ(Read(root / "MusicJob1/donefiles/open.wav"), "others may write");
    EXPECT_EQ(Read(root / "MusicJob3/donefiles/mine.wav"), "the user's, behind another's lock");
    EXPECT_EQ(Read(root / "MusicJob4/donefiles/group.wav"), "the group may write");
    EXPECT_EQ(Read(root / "MusicJob5/donefiles/mine.wav"), "the user's, behind the group's lock");
    if (other) {
        EXPECT_EQ(Read(root / "TransJob2/donefiles/theirs.wav"), "another user's");
    }
}

TEST_F(JobFolders, NoJobFoldersNoMessage) {
    frmHL form;
    form.Load();
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(vb::GetSetting("Talmor", "HLManagerKx", "JobsCount", "(none)"), "0");
}

}  // namespace
