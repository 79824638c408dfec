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

#include <fcntl.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "platform/files/UniqueFd.h"

namespace vb {

// A path as the refusals name it: between double quotes.
std::string Quoted(const std::filesystem::path& path);

// Where an entry stands in a path: at its end, or on the way to another entry.
enum class Place { End, OnTheWay };

// Why the entry `st` describes may have been put or changed by another user, as the end of a
// sentence: "belongs to another user" or "can be written by other users"; empty when only this user
// or root can have. `fd` reaches the entry (any descriptor, for its access list; with -1 the list
// cannot be read, and a group write bit counts as others'). A folder passed on the way may be open
// to others when it is sticky (they cannot move or replace what is not theirs in it). A link's own
// bits mean nothing: only its owner counts.
std::string WhyNotTrustedEntry(const struct stat& st, int fd, Place place = Place::End);

// The same for the entry open at `fd`, checked as opened (as the end entry, never "on the way").
std::string WhyNotTrustedOpened(int fd);

// Why the entry open at `fd` is not this user's own to keep his data in (job folders and their
// files): as WhyNotTrustedOpened, and "belongs to root" for the system's. Empty when it is.
std::string WhyNotOwnOpened(int fd);

// The same for the entry `name` of the folder open at `folder`: "is a link" (never followed), or as
// WhyNotOwnOpened; empty when it is the user's own, or missing.
std::string WhyNotOwnAt(int folder, const std::string& name);

// Why `path` may hold what another user put or changed there, as a text ("\"/x\" can be written
// by other users"); empty when only this user or the system can have. The path is walked from the
// root folder as the system resolves it, one entry at a time: the entry itself and every folder on
// the way are trusted (WhyNotTrustedEntry), a folder on the way being open to others only when it is
// sticky; a name followed by "/" (also "x/" or "x/." at the end) must be a folder. Each link met, in the path or in the text of another link, counts only when it is this
// user's or root's, and is then walked by its own text in its place; ".." goes up from the folder
// reached so far (after a link, from where the link led), and at most 40 links are followed. A
// refusal met through a link starts with that link and where it leads ("\"/x/l\" is a link to
// \"/y\": ..."). A missing entry is not trusted.
std::string WhyNotTrusted(const std::filesystem::path& path);

// Why the file `path` may not be trusted: as WhyNotTrusted, where the folder that holds the last
// entry of the path, and of the text of each link at its end, must be trusted as an end too (the
// file reached must lie in a folder closed to others); a file that is not a regular file is
// refused. Empty when it may.
std::string WhyNotTrustedFile(const std::filesystem::path& path);

// The entry a path reaches, walked as WhyNotTrusted walks it.
struct Reached {
    files::UniqueFd Fd;          // the entry reached, opened as a place only; not open when refused
    std::filesystem::path Path;  // its path without links, "." or ".."
    std::string Refusal;         // why not, as WhyNotTrusted says it; empty when it may be trusted
    bool Unsafe = false;         // refused by the rule, not for an entry that is missing or cannot be
                                 // read or made
};
// What a walk is asked to do besides judging: named at each call, as in
// ReachTrusted(folder, {.MakeFolders = true}).
struct ReachOptions {
    // A missing folder that the path itself names (not the text of a link) is made, inside the
    // folder the walk has reached and trusted, private to the user from the start (0700), and checked
    // as made; one refused then is removed again.
    bool MakeFolders = false;
    // The entry reached is a folder on the way to another, trusted also when it is sticky.
    bool OnTheWay = false;
};
// Walks `path` as WhyNotTrusted does and opens what it reaches.
Reached ReachTrusted(const std::filesystem::path& path, ReachOptions options = {});

// The file `path` opened with `flags` (O_RDONLY to read it, O_PATH to run it) when WhyNotTrustedFile
// allows it, and checked again as opened: what is then read, loaded or run through the descriptor
// is the file that was judged.
struct TrustedFile {
    files::UniqueFd Fd;   // not open when refused
    std::string Refusal;  // why not; empty when open
};
TrustedFile OpenTrustedFile(const std::filesystem::path& path, int flags = O_RDONLY);

}  // namespace vb
