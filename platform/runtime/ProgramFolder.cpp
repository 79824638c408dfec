#include "platform/runtime/ProgramFolder.h"

#include <filesystem>

namespace vb {

std::string ProgramFolder() {
    std::error_code error;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::current_path(error).string() : exe.parent_path().string();
}

}  // namespace vb
