// The one way files are written: into a new temporary file beside the target, created exclusively
// and without following a link, flushed to disk, then renamed over the target. The target's name
// is never opened for writing and never deleted beforehand, so a failed or abandoned write leaves
// whatever was there, a link planted under the name is replaced (never written through), and two
// writers of one name each leave a whole file.
//
// A target that is a folder, a link, a device or any other non-regular file, or that is the file
// being read (however it is named or linked), is refused before anything is made.
#pragma once

#include <sys/types.h>

#include <string>

namespace vb::files {

// The permissions a written file gets.
enum class Permissions {
    ForNewFiles,  // those a new file of this process gets (0666 less the umask in force)
    Usual,        // the user's usual ones, even where this process makes its new files private
};

// The umask the process started with (read once, at the first call: call it before changing the
// umask).
mode_t UsualMask();

// Why `target` may not be written, as a message ("Cannot write x.wav: it is a folder."), or the
// empty text when it may. `input` (when given) is a file the caller reads: the target may not be
// that file.
std::string TargetRefusal(const std::string& target, const std::string& input = {});

// A new file being written for `target`; it takes the target's place on Commit, and is removed
// when the object goes without one. Move-only.
class Replacement {
public:
    // Makes the temporary file (mode 0600 until Commit). Raises vb::VbError: 75 with the text of
    // TargetRefusal when the target is refused, else the runtime's number for the failing call.
    Replacement(const std::string& target, Permissions permissions, const std::string& input = {});
    Replacement(Replacement&& other) noexcept;
    Replacement& operator=(Replacement&& other) noexcept;
    Replacement(const Replacement&) = delete;
    Replacement& operator=(const Replacement&) = delete;
    ~Replacement();

    // The temporary file, open for reading and writing.
    int Descriptor() const { return fd_; }
    // Flushes the file to disk, gives it its permissions and renames it over the target. Raises
    // (61 disk full, 70 permission denied, 75) when that fails; the temporary is removed then.
    void Commit();

private:
    void Drop() noexcept;

    int folder_ = -1;  // the target's folder, opened once
    int fd_ = -1;
    std::string name_;       // the target's name in its folder
    std::string temporary_;  // the temporary's name in the folder
    Permissions permissions_ = Permissions::ForNewFiles;
};

}  // namespace vb::files
