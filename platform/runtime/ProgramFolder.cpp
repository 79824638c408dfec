/*
 * Finds the folder through the /proc/self/exe link and keeps the title in a function-local static
 * that starts empty.
 */
#include "platform/runtime/ProgramFolder.h"

#include <filesystem>
#include <utility>

namespace vb {

namespace {

std::string& TitleText() {
    static std::string title;
    return title;
}

}  // namespace

std::string ProgramFolder() {
    std::error_code error;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    // When the link cannot be read, the current folder is returned instead.
    return error ? std::filesystem::current_path(error).string() : exe.parent_path().string();
}

std::string ProgramTitle() { return TitleText(); }

std::string SetProgramTitle(std::string title) { return std::exchange(TitleText(), std::move(title)); }

}  // namespace vb
