// The editor never follows a link standing under its job folder's name: that number is passed over
// and the folder the link leads to keeps its files; a link inside a real job folder is removed itself,
// never what it leads to; and a job folder that another user swaps for a link after the editor
// opened it redirects nothing: the import, the keep and the export work in the folder as opened.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "editor/frmMusic.h"
#include "tests/editor/EditorWindowFixture.h"
#include "tests/support/JobPrograms.h"
#include "tests/support/ObeyFilePermissions.h"
#include "tests/support/OtherUser.h"

namespace fs = std::filesystem;

namespace {

class JobFolderLink : public edtest::EditorJobRoot {
protected:
    void SetUp() override {
        EditorJobRoot::SetUp();
        elsewhere = jobtest::JobRootFolder().parent_path() / "elsewhere";
        fs::remove_all(elsewhere);
        fs::create_directories(elsewhere / "inner");
        std::ofstream(elsewhere / "keep.txt") << "precious";
        std::ofstream(elsewhere / "PlayChanges.wav") << "precious";
        std::ofstream(elsewhere / "inner" / "keep.txt") << "precious";
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(elsewhere, ec);
        // The links planted in the job root go too, so no later test meets them.
        fs::remove_all(jobtest::JobRootFolder(), ec);
        fs::create_directories(jobtest::JobRootFolder(), ec);
        EditorJobRoot::TearDown();
    }
    std::unique_ptr<editor::frmMusic> Loaded() {
        auto f = std::make_unique<editor::frmMusic>();
        f->ApPath = root;
        f->EndProgram = [] {};
        f->Load();
        return f;
    }
    void ExpectUntouched() const {
        EXPECT_TRUE(fs::exists(elsewhere / "keep.txt"));
        EXPECT_TRUE(fs::exists(elsewhere / "PlayChanges.wav"));
        EXPECT_TRUE(fs::exists(elsewhere / "inner" / "keep.txt"));
        EXPECT_FALSE(fs::exists(elsewhere / "segments"));
        EXPECT_FALSE(fs::exists(elsewhere / "donefiles"));
    }
    fs::path elsewhere;
};

TEST_F(JobFolderLink, ALinkedJobFolderIsPassedOverAndItsTargetKept) {
    const fs::path job = jobtest::JobRootFolder() / "MusicJob0";
    fs::create_directory_symlink(elsewhere, job);
    auto f = Loaded();
    EXPECT_FALSE(f->LoadFailed);
    EXPECT_EQ(f->JobNum, 1);  // the number whose folder is a link is not used
    ExpectUntouched();
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(job)));
    // Clearing on its own leaves the target alone too.
    f->JobNum = 0;
    f->ClearJobFolder(true);
    ExpectUntouched();
}

TEST_F(JobFolderLink, ALinkInsideTheJobFolderIsRemovedNotFollowed) {
    const fs::path job = jobtest::JobRootFolder() / "MusicJob0";
    fs::create_directories(job);
    fs::create_directory_symlink(elsewhere, job / "segments");
    fs::create_directory_symlink(elsewhere, job / "other");
    auto f = Loaded();
    ASSERT_FALSE(f->LoadFailed);
    ExpectUntouched();
    EXPECT_FALSE(fs::is_symlink(fs::symlink_status(job / "segments")));
    EXPECT_TRUE(fs::is_directory(fs::symlink_status(job / "segments")));
    EXPECT_FALSE(fs::exists(fs::symlink_status(job / "other")));
}

// A job folder that cannot be made is told with the reason the system gives, not passed over in
// silence: here the job root may not be written (its lock file for number 0 is there already).
TEST_F(JobFolderLink, AJobFolderThatCannotBeMadeIsToldWithTheReason) {
    const fs::path jobs = jobtest::JobRootFolder();
    std::ofstream(jobs / ".MusicJob0.lock") << "";
    fs::permissions(jobs, static_cast<fs::perms>(0555));
    std::unique_ptr<editor::frmMusic> f;
    {
        const ObeyFilePermissions asAnyUser;  // the superuser too
        f = Loaded();
    }
    fs::permissions(jobs, static_cast<fs::perms>(0755));
    EXPECT_TRUE(f->LoadFailed);
    EXPECT_EQ(f->LoadError, "The job folder \"" + (jobs / "MusicJob0").string() +
                                "\" cannot be made (Permission denied).");
    EXPECT_FALSE(fs::exists(jobs / "MusicJob0"));
}

class SwappedJobFolder : public edtest::EditorWindow {
protected:
    void TearDown() override {
        edtest::EditorWindow::TearDown();
        std::error_code ec;
        fs::remove_all(others, ec);
        fs::permissions(jobtest::JobRootFolder(), fs::perms(0755), ec);
        fs::remove_all(jobtest::JobRootFolder(), ec);
        fs::create_directories(jobtest::JobRootFolder(), ec);
    }
    fs::path others = TestFolder() / "others-own";
};

TEST_F(SwappedJobFolder, AJobFolderSwappedForALinkAfterItWasOpenedRedirectsNothing) {
    if (!othertest::CanBeOtherUser()) GTEST_SKIP() << "needs a second user";
    const fs::path jobs = jobtest::JobRootFolder(), opened = jobs / "MusicJob0", moved = jobs / "moved-away";
    const fs::path theirs = others / "theirs";
    fs::create_directories(others);
    ASSERT_EQ(::chown(others.c_str(), othertest::kOtherUser, othertest::kOtherUser), 0);
    // A job root that others may write (as a shared one named for the tests may be): another user
    // moves the job folder away and puts a link to a folder of his own in its place.
    ASSERT_EQ(::chmod(jobs.c_str(), 0777), 0);
    othertest::OtherUserProcess other([&] {
        for (const fs::path& p : {theirs, theirs / "segments", theirs / "donefiles"}) {
            ::mkdir(p.c_str(), 0777);
            ::chmod(p.c_str(), 0777);
        }
        if (::rename(opened.c_str(), moved.c_str()) != 0) ::_exit(1);
        if (::symlink(theirs.c_str(), opened.c_str()) != 0) ::_exit(2);
    });
    ASSERT_EQ(other.Wait(), 0);
    ASSERT_TRUE(fs::is_symlink(opened));

    ImportSong(0.3);
    ASSERT_EQ(form->Rows.LblOriginalFileName.Caption(), "song");
    form->ProcessSegment(true, false, true, false);  // transform and keep
    const fs::path out = sources / "Out";
    fs::create_directories(out);
    AnswerDialog((out / "mine.wav").string());
    form->ImgExport_Click();
    EXPECT_TRUE(boxes.empty());

    // Everything landed in the folder as it was opened; nothing reached the other user's.
    EXPECT_EQ(FilesIn(moved / "segments"), std::vector<std::string>{"song.wav"});
    EXPECT_EQ(FilesIn(moved / "donefiles"), (std::vector<std::string>{"[M#1]song.wav", "song.wav"}));
    EXPECT_TRUE(FilesIn(theirs / "segments").empty());
    EXPECT_TRUE(FilesIn(theirs / "donefiles").empty());
    ASSERT_TRUE(fs::exists(out / "mine.wav"));
    EXPECT_EQ(edtest::ReadAll(out / "mine.wav"), edtest::ReadAll(moved / "donefiles" / "[M#1]song.wav"));

    // A kept result that has gone is told as gone at the export, not passed over in silence.
    fs::remove(moved / "donefiles" / "[M#1]song.wav");
    const std::size_t asked = dialogs.size();
    form->ImgExport_Click();
    EXPECT_EQ(dialogs.size(), asked);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].Text, "The kept result [M#1]song.wav is no longer there. Nothing was exported.");
}

}  // namespace
