// Trust in what the programs keep data in, run or load: an entry is trusted when nobody but this
// user and the system (root) can have put it there or changed it. The one rule is decided here, with
// two ways in: a path walked from the root folder (each link checked, then followed), and an entry
// already opened, checked as opened.
//
// Write access of others counts from the mode bits and from the access list together: the other
// bits; an access-list entry that lets anyone but the owner write (a named user or group, the owning
// group, through the list's mask); and the group bit of a group that does not hold this user alone.
// A group holds the user alone when it is the user's primary group, named after the user, no entry
// of the group database with that number lists another member, and no other user has it as primary
// group (umask 002 with a group per user). Where that cannot be told (an access list that cannot be
// read, a user or group database that cannot be listed), the group's write access counts as others'.
#pragma once

#include <sys/stat.h>

#include <filesystem>
#include <string>

namespace vb {

// Why the entry `st` describes may have been put or changed by another user, as the end of a
// sentence: "belongs to another user" or "can be written by other users"; empty when only this user
// or root can have. `fd` reaches the entry (any descriptor, for its access list; with -1 the list
// cannot be read, and a group write bit counts as others'). `onTheWay`: a folder passed on the way, which may be open
// to others when it is sticky (they cannot move or replace what is not theirs in it). A link's own
// bits mean nothing: only its owner counts.
std::string WhyNotTrustedEntry(const struct stat& st, int fd, bool onTheWay = false);

// The same for the entry open at `fd`, checked as opened (as the end entry, never "on the way").
std::string WhyNotTrustedOpened(int fd);

// Why the entry `name` of the folder open at `folder` may have been put or changed by another user:
// "is a link" (never followed), or as WhyNotTrustedEntry; empty when it is trusted or missing.
std::string WhyNotTrustedAt(int folder, const std::string& name);

// Why `path` may hold what another user put or changed there, as a text ("\"/x\" can be written
// by other users"); empty when only this user or the system can have: the entry itself and every
// folder on the way are trusted (WhyNotTrustedEntry), a folder on the way being open to others only
// when it is sticky. A link on the way counts only when it is this user's or root's, and is then
// checked where it leads. A missing entry is not trusted.
std::string WhyNotTrusted(const std::filesystem::path& path);

// Why the file `path` may not be trusted: as WhyNotTrusted for the file and for the folder that holds
// it, and for the folder a link leads to (the file reached must lie in a trusted folder too); a file
// that is not a regular file is refused. Empty when it may.
std::string WhyNotTrustedFile(const std::filesystem::path& path);

}  // namespace vb
