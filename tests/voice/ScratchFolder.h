// A folder of its own for one test, named after the process and the running test, emptied when
// made and removed with the object.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>

class ScratchFolder {
public:
    explicit ScratchFolder(const std::string& prefix)
        : root_(std::filesystem::temp_directory_path() /
                (prefix + "-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_);
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& Root() const { return root_; }
    // A path in the folder.
    std::string Path(const std::string& name) const { return (root_ / name).string(); }
    // A sub-folder, made when missing; its path without a trailing separator.
    std::string Folder(const std::string& name) const {
        std::filesystem::create_directories(root_ / name);
        return Path(name);
    }

private:
    std::filesystem::path root_;
};
