// Job folders: the job root opened once, the job-number claim that keeps two running editors out of
// one job folder, and the job folder "MusicJob<n>" that an editor makes or empties at its load.
// Every step works relative to folders opened without following a symbolic link anywhere on the
// way, so a link planted or swapped in later cannot move what is made or emptied. What the editor
// makes is private to the user: folders 0700, files 0600. A job folder, lock or keep file that is
// not the user's own (root's or another user's, one that others may write, a link) is never used.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/files/UniqueFd.h"

namespace protocol {

using UniqueFd = vb::files::UniqueFd;

// An open folder (its descriptor, closed with the object), reached without following any link.
class Folder {
public:
    // Opens an absolute path component by component ("." and ".." included), refusing a symbolic
    // link or anything but a folder at every step. No value when the path cannot be opened so.
    // Folders on the way need only be searchable (a folder of mode 711 will do).
    static std::optional<Folder> Open(const std::string& path);

    int Descriptor() const { return fd_.Get(); }
    // The path it was opened by (for messages).
    const std::string& Path() const { return path_; }
    // Whether both name the same folder on disk.
    bool SameAs(const Folder& other) const;
    // The entry `name` of this folder as a folder: opened, or made private (0700) first when
    // `make`; a link, a file, or a folder that is not the user's own (see WhyNotUsed) under that
    // name is refused, and `why` (when given) gets the reason ("cannot be made (...)", "is a link",
    // "belongs to root", ...).
    std::optional<Folder> Sub(const std::string& name, bool make, std::string* why = nullptr) const;
    // Why the entry `name` is not the user's own to use: "is a link", "belongs to root", "belongs
    // to another user" or "can be written by other users" (vb::WhyNotOwnAt); empty when it is, or
    // when there is no such entry.
    std::string WhyNotUsed(const std::string& name) const;
    // Removes everything inside the folder: folders with all they hold, files, and links
    // themselves (never what they lead to). What cannot be removed stays; the clearing ends.
    void Empty() const;
    // Removes the entry `name` (a folder with all it holds, a file or a link itself).
    void Remove(const std::string& name) const;
    // Whether the folder holds an entry `name` (a link counts, never followed).
    bool Has(const std::string& name) const;
    // The names of its entries ("." and ".." left out), in the order the system lists them.
    std::vector<std::string> Names() const;
    // The entry `name` opened for reading when it is a regular file (a link is refused, never
    // followed); an invalid descriptor otherwise.
    UniqueFd OpenFile(const std::string& name) const;
    // Removes the entry `name` when it is not a folder (a link itself, never what it leads to);
    // true when it is gone.
    bool RemoveFile(const std::string& name) const;
    // Removes the entry `name` when it is an empty folder; true when it is gone.
    bool RemoveEmptyFolder(const std::string& name) const;

private:
    Folder(UniqueFd fd, std::string path) : fd_(std::move(fd)), path_(std::move(path)) {}
    UniqueFd fd_;
    std::string path_;
};

// What trying a lock file of the job root found.
enum class LockResult {
    Taken,    // locked by this process
    Held,     // another process holds it
    NotUsed,  // it is not the user's own (a link, root's or another user's, others may write it),
              // or cannot be opened
};
// Opens the lock file `name` of the root (made 0600 when missing; a link is refused, never
// followed) and locks it without waiting. `lock` gets the locked file when Taken; `why` says why
// when NotUsed ("belongs to another user", ...).
LockResult TryLock(const Folder& root, const std::string& name, UniqueFd& lock, std::string& why);

// The text that tells which entry of a folder is not used and why: "\"<path>\" <why>".
std::string NotUsedText(const Folder& folder, const std::string& name, const std::string& why);
// Tells the user (a message box titled `title`), once in this process, that an entry of the job
// root is not used and why (the text of NotUsedText); later ones are passed over in silence.
void TellNotUsed(const std::string& text, const std::string& title);

// A job number held by this process: the lowest number from 0 whose lock no other running editor
// holds (an advisory lock on ".MusicJob<n>.lock" in the job root, opened without following a link
// and released when the process ends, however it ends) and that the manager does not keep (see
// JobNumberHold). A number whose lock file, keep file or job folder is not the user's own is
// passed over. Move-only; the number is freed when the claim goes.
class JobNumberClaim {
public:
    // No value when every number from 0 to kLastJobNumber is held, kept or passed over. `notUsed`
    // (when given) gets the NotUsedText of the first entry passed over, else stays empty.
    static std::optional<JobNumberClaim> Take(const Folder& root, std::string* notUsed = nullptr);
    int Number() const { return number_; }

private:
    JobNumberClaim(UniqueFd lock, int number) : lock_(std::move(lock)), number_(number) {}
    UniqueFd lock_;  // closing it releases the lock
    int number_ = -1;
};
// Whether a running editor holds job number n in the job root. A lock file that is not the user's
// alone counts as held, so the number is not touched; `notUsed` (when given) then gets its
// NotUsedText.
bool JobNumberInUse(const Folder& root, int n, std::string* notUsed = nullptr);

// A job number the manager keeps from new editors while the job is in its table (an advisory lock
// on ".MusicJob<n>.keep", released when the object goes or the process ends): when the job's editor
// goes without closing, its folder and results stay until the manager has offered them, even while
// another job is being opened. Move-only.
class JobNumberHold {
public:
    // No value when the lock cannot be had: another process keeps the number, or the keep file is
    // not the user's own (then `notUsed`, when given, gets its NotUsedText).
    static std::optional<JobNumberHold> Take(const Folder& root, int n, std::string* notUsed = nullptr);
    int Number() const { return number_; }

private:
    JobNumberHold(UniqueFd lock, int number) : lock_(std::move(lock)), number_(number) {}
    UniqueFd lock_;
    int number_ = -1;
};

// "MusicJob" and the number.
std::string JobFolderName(int number);
// The number of a job folder's name "MusicJob<n>" (n from 0 to kLastJobNumber, plain decimal);
// no value for any other name.
std::optional<int> JobNumberOf(const std::string& folderName);

// Makes every file and folder this process creates private to the user from now on; the user's
// usual permissions stay known to vb::files::UsualMask for what is handed out (exports).
void MakeNewFilesPrivate();

}  // namespace protocol
