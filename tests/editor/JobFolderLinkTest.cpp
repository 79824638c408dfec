// The editor never follows a link standing under its job folder's name: that number is passed over
// and the folder the link leads to keeps its files; a link inside a real job folder is removed itself,
// never what it leads to.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "editor/frmMusic.h"
#include "tests/editor/EditorWindowFixture.h"
#include "tests/support/JobPrograms.h"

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

}  // namespace
