// Folders private to the user: a folder in a shared place is used only when it is a real directory,
// owned by this user and closed to everybody else, so that another user cannot plant it in advance
// or redirect it with a symbolic link. Also where the programs keep their run-time files.
#pragma once

#include <filesystem>
#include <string>

#include "platform/files/UniqueFd.h"

namespace vb {

// Whether `folder` itself (a symbolic link is not followed) is a directory owned by the running
// user with no group or other permission bits.
bool IsPrivateFolder(const std::filesystem::path& folder);

// Makes `folder` (and missing parents) when missing, closes it to group and others, and returns
// whether it is then a private folder as IsPrivateFolder checks.
bool MakePrivateFolder(const std::filesystem::path& folder);

// Why `path` may hold what another user put or changed there, as a text ("\"/x\" can be written
// by other users"); empty when only this user or the system (root) can have: the entry itself and
// every folder on the way belong to this user or to root; the entry cannot be written by others,
// nor by its group unless that group holds this user alone (umask 002 with a group per user); a
// folder on the way may be open to others only when it is sticky (they cannot move or replace what
// is not theirs in it). A link on the way counts only when it is this user's or root's, and is then checked
// where it leads. A missing entry is not trusted.
std::string WhyNotTrusted(const std::filesystem::path& path);

// Why the file `path` may not be trusted: as WhyNotTrusted for the file and for the folder that
// holds it (that folder, too, closed to group and others), and for the file and folder a link
// leads to; a file that is not a regular file is refused. Empty when it may.
std::string WhyNotTrustedFile(const std::filesystem::path& path);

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

// The folder of the run-time files as this process opened it.
struct OpenedFolder {
    files::UniqueFd Fd;   // the folder; not open when it was refused
    std::string Refusal;  // why it was refused; empty when it is open
    // A name that reaches the opened folder itself, through this process's descriptor of it, for
    // what can only be given names (databases, local sockets, lock files): a name swapped for
    // another folder afterwards changes nothing.
    std::filesystem::path Name() const;
};

// Opens RuntimeFolderPath() once: made (0700) when missing, opened without following a link, and
// checked on the folder as opened, never by its name again. It must be a folder of the running user;
// its group and other permissions are closed. When it lies in $XDG_RUNTIME_DIR, that folder too is
// opened without following a link and must be the user's own.
OpenedFolder OpenRuntimeFolder();

}  // namespace vb
