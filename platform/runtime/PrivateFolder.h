// Folders private to the user: a folder in a shared place (the temporary folder) is used only when
// it is a real directory, owned by this user and closed to everybody else, so that another user
// cannot plant it in advance or redirect it with a symbolic link.
#pragma once

#include <filesystem>

namespace vb {

// Whether `folder` itself (a symbolic link is not followed) is a directory owned by the running
// user with no group or other permission bits.
bool IsPrivateFolder(const std::filesystem::path& folder);

// Makes `folder` (and missing parents) when missing, closes it to group and others, and returns
// whether it is then a private folder as IsPrivateFolder checks.
bool MakePrivateFolder(const std::filesystem::path& folder);

}  // namespace vb
