// The runtime's files: binary files opened under free file numbers, read and written at 1-based
// byte positions with little-endian values, and the file-system statements (existence, delete,
// copy, folders, listing). Failures raise vb::VbError with the runtime's error numbers.
//
// Paths may use "\" as well as "/" between folders; both separate folders here.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/files/SafeWrite.h"

namespace vb::files {

// The runtime's error number for a failed system call's errno, `fallback` for one it has none for.
int RuntimeErrorFor(int err, int fallback);

// How a file is opened.
enum class Access {
    Read,       // reading only; the file must exist
    ReadWrite,  // reading and writing; a missing file is created
    WriteKeep,  // writing with the contents kept; a missing file is created
    Create,     // writing a new, empty file (an existing one is emptied)
    Replace,    // writing a new file that takes the place of the path's file only when committed
                // (the safe write of SafeWrite.h); until then the path keeps what it had
};

// One open binary file. Position 1 is the first byte; Length() + 1 lies just behind the end.
class BinaryFile {
public:
    // Raises 53, 70, 75 or 76; for Replace, 75 with the refusal's text for a target that may
    // not be written. `input` is a file the caller reads, which Replace refuses as its target.
    BinaryFile(const std::string& path, Access access, Permissions permissions = Permissions::ForNewFiles,
               const std::string& input = {});
    BinaryFile(BinaryFile&&) noexcept = default;
    BinaryFile& operator=(BinaryFile&&) noexcept = default;
    ~BinaryFile() = default;

    int64_t Length();
    int64_t Position() const { return pos_; }
    // Any position from 1 on; writing behind the end fills the gap with zero bytes.
    void Seek(int64_t position);

    // Reads dst.size() bytes from the position; bytes behind the end read as 0. Returns the
    // number of bytes that came from the file. The position advances by dst.size().
    size_t Read(std::span<std::byte> dst);
    // Writes at the position and advances it; a failed write raises 61 (disk full) or 75.
    void Write(std::span<const std::byte> src);

    // Little-endian values of the arithmetic types.
    template <class T>
    T ReadValue() {
        T v{};
        ReadValues(std::span<T>(&v, 1));
        return v;
    }
    template <class T>
    void WriteValue(T v) {
        WriteValues(std::span<const T>(&v, 1));
    }
    template <class T>
    size_t ReadValues(std::span<T> dst) {
        static_assert(std::is_arithmetic_v<T>);
        const size_t got = Read(std::as_writable_bytes(dst));
        if constexpr (std::endian::native == std::endian::big && sizeof(T) > 1)
            for (T& v : dst) v = SwapBytes(v);
        return got / sizeof(T);
    }
    template <class T>
    void WriteValues(std::span<const T> src) {
        static_assert(std::is_arithmetic_v<T>);
        if constexpr (std::endian::native == std::endian::big && sizeof(T) > 1) {
            std::vector<T> le(src.begin(), src.end());
            for (T& v : le) v = SwapBytes(v);
            Write(std::as_bytes(std::span<const T>(le)));
        } else {
            Write(std::as_bytes(src));
        }
    }

    // Writes what is buffered; raises 61 when it cannot.
    void Flush();
    // A Replace file: flushes it to disk and puts it in the place of its path (raises 61, 70 or
    // 75 when that fails, and the path keeps what it had). Other files: Flush. The file stays
    // open; a Replace file that goes without Commit leaves nothing behind.
    void Commit();
    const std::string& Path() const { return path_; }

private:
    template <class T>
    static T SwapBytes(T v) {
        unsigned char b[sizeof(T)];
        std::memcpy(b, &v, sizeof(T));
        for (size_t i = 0; i < sizeof(T) / 2; ++i) std::swap(b[i], b[sizeof(T) - 1 - i]);
        std::memcpy(&v, b, sizeof(T));
        return v;
    }
    struct Closer {
        void operator()(std::FILE* f) const noexcept;
    };
    enum class LastOp { None, Read, Write };
    void PlaceAt(LastOp op);

    std::unique_ptr<std::FILE, Closer> file_;
    std::unique_ptr<Replacement> replacement_;  // a Replace file until committed
    std::string path_;
    int64_t pos_ = 1;     // 1-based position of the next byte
    int64_t stdioPos_ = 1;  // where the stream stands
    LastOp last_ = LastOp::None;
    bool writable_ = false;
};

// --- Numbered files --------------------------------------------------------------------------

// The lowest file number (1..511) that is not in use; raises 67 when all are taken.
int16_t FreeFile();
// Opens path under the number; raises 55 when the number is in use, 52 when it is out of range.
void Open(int16_t number, const std::string& path, Access access, Permissions permissions = Permissions::ForNewFiles,
          const std::string& input = {});
// The open file of that number; raises 52 when none is open under it.
BinaryFile& File(int16_t number);
bool IsOpen(int16_t number);
// Closes the file of that number (no effect when none is open); a Replace file is committed.
// Raises 61 when buffered data cannot be written (or as Commit); the number is free afterwards in
// any case.
void Close(int16_t number);
// Closes the file of that number without reporting anything; a Replace file is dropped, so its
// path keeps what it had. For a write that failed part-way.
void Abandon(int16_t number) noexcept;

// Closes its file number when it goes out of scope: Close commits, going out of scope (or being
// assigned over) abandons a Replace file.
class FileNumber {
public:
    FileNumber() = default;
    explicit FileNumber(int16_t number) : number_(number) {}
    FileNumber(FileNumber&& o) noexcept : number_(o.release()) {}
    FileNumber& operator=(FileNumber&& o) noexcept;
    FileNumber(const FileNumber&) = delete;
    FileNumber& operator=(const FileNumber&) = delete;
    ~FileNumber();

    int16_t get() const { return number_; }
    explicit operator bool() const { return number_ > 0; }
    int16_t release() noexcept {
        const int16_t n = number_;
        number_ = -1;
        return n;
    }
    // Closes now and reports a failure to write buffered data (raises 61).
    void Close();

private:
    int16_t number_ = -1;
};

// --- File-system statements ------------------------------------------------------------------

// The path with "\" turned into "/".
std::string NativePath(const std::string& path);
// The file-name part of a path: everything behind the last "/" or "\".
std::string FileNamePart(const std::string& path);

bool FileExists(const std::string& path);    // a file (not a folder) of that name exists
bool FolderExists(const std::string& path);  // a folder of that name exists
int64_t FileLen(const std::string& path);    // raises 53 when missing
// Deletes a file; raises 53 when it does not exist, 70 when it cannot be deleted.
void Kill(const std::string& path);
// Deletes a file when it exists; true when it is gone afterwards. Never raises.
bool RemoveFileQuietly(const std::string& path) noexcept;
// Copies a file over an existing target by the safe write (SafeWrite.h): a target that is the
// source, a folder, a link or another non-regular file is refused (75 with the reason), and a
// failed copy leaves the target as it was. Raises 53, 70, 75 or 61.
void FileCopy(const std::string& source, const std::string& target,
              Permissions permissions = Permissions::ForNewFiles);
// The same from an open file (read from its first byte), which is refused as the target.
void FileCopy(int source, const std::string& target, Permissions permissions);
// Renames or moves a file over an existing target; raises 53 or 70.
void Name(const std::string& from, const std::string& to);
// Cuts a file to a length (or extends it with zero bytes); raises 53 or 70.
void SetFileLength(const std::string& path, int64_t length);
void MkDir(const std::string& path);  // raises 75 when it exists or cannot be made
void RmDir(const std::string& path);  // raises 75 when it is missing or not empty
// The names (file-name parts, sorted) of the files in a folder whose names match a pattern of
// "*" (any run of characters) and "?" (one character), compared without regard to letter case.
std::vector<std::string> ListFiles(const std::string& folder, const std::string& pattern = "*");
// True when name matches the pattern as ListFiles compares.
bool LikePattern(const std::string& name, const std::string& pattern);

}  // namespace vb::files
