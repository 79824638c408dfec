// Folders private to the user: a folder is used only when it is a folder of this user that nobody
// else can have changed, reached by a way nobody else can change (the rule of Trust.h), so that
// another user cannot plant it in advance or redirect it with a symbolic link; and nothing is made
// where he could. Also where the programs keep their run-time files.
#pragma once

#include <filesystem>
#include <string>

#include "platform/files/UniqueFd.h"

namespace vb {

// The user's home folder: $HOME when set, else the home the system's user database gives the
// running user; the empty path when there is none. Never the current folder.
std::filesystem::path HomeFolder();

// Where the programs keep their run-time files for this user (the window registry and its message
// sockets, the single-instance locks): $TONEWRIGHT_WINDOW_REGISTRY when set (tests); else
// $XDG_RUNTIME_DIR/tonewright-windows; else, in the user's own home, $XDG_STATE_HOME/tonewright/
// windows (~/.local/state/tonewright/windows). Never a fixed name in a folder shared with other
// users. The empty path when there is neither a runtime folder nor a home. Callers open it with
// OpenRuntimeFolder and use it only when that succeeds.
std::filesystem::path RuntimeFolderPath();

// A folder private to the user, as this process opened it.
struct OpenedFolder {
    files::UniqueFd Fd;          // the folder; not open when it was refused
    std::string Refusal;         // why it was refused; empty when it is open
    bool Unsafe = false;         // refused because somebody else may have changed the way to it (see
                                 // Trust.h), rather than for what the folder itself is
    std::filesystem::path Path;  // its path without links (see vb::Reached)
    // A name that reaches the opened folder itself, through this process's descriptor of it, for
    // what can only be given names (databases, local sockets, lock files): a name swapped for
    // another folder afterwards changes nothing.
    std::filesystem::path Name() const;
};

// Opens `folder` as a folder private to the user: walked as vb::ReachTrusted walks it, missing
// folders of the path made there (0700) only inside folders it trusts. The folder reached must be the
// user's own; one under the path's own name is closed to group and others as opened, while a link
// of the user's under that name is followed only to a folder that is private already (it is never
// changed). Refusal, as a text that starts with the quoted entry refused: a link is called a link,
// with where it leads ("\"/x\" is a link to \"/y\": \"/y\" is not private to you").
OpenedFolder OpenPrivateFolder(const std::filesystem::path& folder);

// Opens RuntimeFolderPath() once, as a private folder (OpenPrivateFolder), never by its name again.
// $XDG_RUNTIME_DIR must be there already and be trusted (see Trust.h). Refusal: "the runtime folder
// <path>" (that one) or "the folder <path>", then " is not safe: " or " cannot be had: " and why.
OpenedFolder OpenRuntimeFolder();

}  // namespace vb
