// Folders private to the user: a folder in a shared place is used only when it is a real directory
// of this user that nobody else can have changed (the rule of Trust.h), so that another user cannot
// plant it in advance or redirect it with a symbolic link. Also where the programs keep their
// run-time files.
#pragma once

#include <filesystem>
#include <string>

#include "platform/files/UniqueFd.h"

namespace vb {

// Makes `folder` (and missing parents) when missing, closes it to group and others, and returns
// whether it is then a real folder of the user's (a link under its name is refused) that nobody else
// can have changed (see Trust.h).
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
// checked on the folder as opened, never by its name again. It must be a folder of the running user
// that nobody else may write (see Trust.h); its group and other permissions are then closed. The
// folder that holds it, and every folder on the way there, must be trusted too; $XDG_RUNTIME_DIR is
// opened without following a link.
OpenedFolder OpenRuntimeFolder();

}  // namespace vb
