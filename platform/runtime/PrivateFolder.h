// Folders private to the user: a folder in a shared place is used only when it is a real directory,
// owned by this user and closed to everybody else, so that another user cannot plant it in advance
// or redirect it with a symbolic link. Also where the programs keep their run-time files.
#pragma once

#include <filesystem>

namespace vb {

// Whether `folder` itself (a symbolic link is not followed) is a directory owned by the running
// user with no group or other permission bits.
bool IsPrivateFolder(const std::filesystem::path& folder);

// Makes `folder` (and missing parents) when missing, closes it to group and others, and returns
// whether it is then a private folder as IsPrivateFolder checks.
bool MakePrivateFolder(const std::filesystem::path& folder);

// The user's home folder: $HOME when set, else the home the system's user database gives the
// running user; the empty path when there is none. Never the current folder.
std::filesystem::path HomeFolder();

// Where the programs keep their run-time files for this user (the window registry and its message
// sockets, the single-instance locks): $TONEWRIGHT_WINDOW_REGISTRY when set (tests); else
// $XDG_RUNTIME_DIR/tonewright-windows; else, in the user's own home, $XDG_STATE_HOME/tonewright/
// windows (~/.local/state/tonewright/windows). Never a fixed name in a folder shared with other
// users. The empty path when there is neither a runtime folder nor a home. Callers make it with
// MakePrivateFolder and use it only when that succeeds.
std::filesystem::path RuntimeFolderPath();

}  // namespace vb
