/*
 * Provides binary files, numbered files and file-system statements over C streams and
 * std::filesystem, and turns system errors into run-time errors. A BinaryFile keeps its own
 * position, counted from 1, and moves the stream only when a transfer needs it. With
 * Access::Replace it writes to a Replacement, which takes effect only through Commit. The numbered
 * files live in one locked table: Close commits a file, while Abandon and the FileNumber
 * destructor drop it uncommitted, so code that wants its replacement kept must call Close.
 */
#include "platform/files/FileRuntime.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <filesystem>
#include <mutex>
#include <system_error>

#include "platform/files/UniqueFd.h"
#include "platform/runtime/VbError.h"

namespace fs = std::filesystem;

namespace vb::files {

// The caller's fallback answers for every code not listed, 0 included, so it should suit the
// operation that failed.
int RuntimeErrorFor(int err, int fallback) {
    switch (err) {
        case ENOENT: return FileNotFound;
        case EACCES:
        case EPERM:
        case EROFS:
        case ETXTBSY: return PermissionDenied;
        case ENOSPC:
        case EDQUOT:
        case EFBIG: return DiskFull;
        case EMFILE:
        case ENFILE: return TooManyFiles;
        case ENOTDIR: return PathNotFound;
        case EISDIR: return PathFileAccessError;
        default: return fallback;
    }
}

namespace {

int ErrorFor(int err, int fallback) { return RuntimeErrorFor(err, fallback); }
int ErrorFor(const std::error_code& ec, int fallback) { return RuntimeErrorFor(ec.value(), fallback); }

// The system reports ENOENT for a missing file and a missing folder alike; this tells them apart.
// A bare file name has no parent part and counts as having its folder.
bool ParentMissing(const std::string& path) {
    const fs::path parent = fs::path(path).parent_path();
    std::error_code ec;
    return !parent.empty() && !fs::is_directory(parent, ec);
}

constexpr int kMaxFiles = 511;

// The file number is the index, so slot 0 stays empty. The lock guards the slots only, not the use
// of a file obtained from them.
struct FileTable {
    std::mutex lock;
    std::array<std::unique_ptr<BinaryFile>, kMaxFiles + 1> files;
};

FileTable& Table() {
    static FileTable table;
    return table;
}

void CheckNumber(int16_t number) {
    if (number < 1 || number > kMaxFiles) Raise(BadFileNameOrNumber);
}

}  // namespace

// The result of fclose is not reported, so write errors must be brought out earlier by Flush or
// Commit.
void BinaryFile::Closer::operator()(std::FILE* f) const noexcept { std::fclose(f); }

BinaryFile::BinaryFile(const std::string& path, Access access, Permissions permissions, const std::string& input)
    : path_(NativePath(path)) {
    writable_ = access != Access::Read;
    if (access == Access::Replace) {
        auto replacement = std::make_unique<Replacement>(path_, permissions, input);
        // The stream gets a descriptor of its own because fclose closes the one it holds, while
        // the Replacement still needs its descriptor for the commit.
        const int fd = ::dup(replacement->Descriptor());
        std::FILE* f = fd < 0 ? nullptr : ::fdopen(fd, "w+b");
        if (!f) {
            // A failed fdopen leaves the descriptor open, so it is closed here before raising.
            if (fd >= 0) ::close(fd);
            Raise(TooManyFiles);
        }
        file_.reset(f);
        replacement_ = std::move(replacement);
        return;
    }
    std::error_code ec;
    // Opening a folder for reading can succeed in fopen and fail only at the first read, so it is
    // refused up front.
    if (fs::is_directory(path_, ec)) Raise(PathFileAccessError);
    const char* mode = nullptr;
    switch (access) {
        case Access::Read: mode = "rb"; break;
        case Access::Create:
        case Access::Replace: mode = "w+b"; break;
        case Access::ReadWrite:
        // "r+b" keeps the contents but needs an existing file; "w+b" creates one and would empty
        // an existing file.
        case Access::WriteKeep: mode = fs::exists(path_, ec) ? "r+b" : "w+b"; break;
    }
    errno = 0;
    std::FILE* f = std::fopen(path_.c_str(), mode);
    if (!f) {
        const int err = errno;
        if (err == ENOENT && access != Access::Read && ParentMissing(path_)) Raise(PathNotFound);
        Raise(ErrorFor(err, PathFileAccessError));
    }
    file_.reset(f);
}

// Bytes still in the stream's buffer are not counted by fstat, so pending writes are flushed
// first.
int64_t BinaryFile::Length() {
    if (last_ == LastOp::Write) Flush();
    struct stat st {};
    if (::fstat(fileno(file_.get()), &st) != 0) Raise(PathFileAccessError);
    return static_cast<int64_t>(st.st_size);
}

// Only records the position; the stream follows at the next transfer. Positions past the end are
// accepted.
void BinaryFile::Seek(int64_t position) {
    if (position < 1) Raise(InvalidProcedureCall);
    pos_ = position;
}

// stdioPos_ is where the stream stands and pos_ where the caller wants to be; -1 in stdioPos_
// never equals a valid pos_ and so forces a seek.
void BinaryFile::PlaceAt(LastOp op) {
    // The C stream needs a seek between a write and a read; one here also covers moves.
    if (stdioPos_ != pos_ || (last_ != LastOp::None && last_ != op)) {
        if (last_ == LastOp::Write) Flush();  // a failed write shows as a full disk, not a bad seek
        if (fseeko(file_.get(), static_cast<off_t>(pos_ - 1), SEEK_SET) != 0) Raise(PathFileAccessError);
        stdioPos_ = pos_;
    }
    last_ = op;
}

// Fills all of dst, with zeros past the end, and returns the count really read. With a length of
// 10, position 8 and 5 bytes asked for, it reads 3, adds 2 zeros, returns 3 and leaves the
// position at 13.
size_t BinaryFile::Read(std::span<std::byte> dst) {
    if (dst.empty()) return 0;
    const int64_t length = Length();
    size_t got = 0;
    if (pos_ <= length) {
        PlaceAt(LastOp::Read);
        const size_t want = static_cast<size_t>(std::min<int64_t>(length - pos_ + 1, int64_t(dst.size())));
        got = std::fread(dst.data(), 1, want, file_.get());
        stdioPos_ += static_cast<int64_t>(got);
        if (got < want) {
            std::clearerr(file_.get());
            stdioPos_ = -1;  // unknown: seek again next time
        }
    }
    std::fill(dst.begin() + static_cast<std::ptrdiff_t>(got), dst.end(), std::byte{0});
    pos_ += static_cast<int64_t>(dst.size());
    return got;
}

void BinaryFile::Write(std::span<const std::byte> src) {
    if (!writable_) Raise(BadFileMode);
    if (src.empty()) return;
    PlaceAt(LastOp::Write);
    errno = 0;
    const size_t put = std::fwrite(src.data(), 1, src.size(), file_.get());
    if (put != src.size()) {
        const int err = errno;
        std::clearerr(file_.get());
        stdioPos_ = -1;
        // A short write that set no errno is treated as a full disk. pos_ has not moved, though
        // part of the data may already be written.
        Raise(ErrorFor(err == 0 ? ENOSPC : err, DiskFull));
    }
    stdioPos_ += static_cast<int64_t>(put);
    pos_ += static_cast<int64_t>(put);
}

void BinaryFile::Flush() {
    errno = 0;
    if (std::fflush(file_.get()) != 0) {
        const int err = errno;
        std::clearerr(file_.get());
        Raise(ErrorFor(err == 0 ? ENOSPC : err, DiskFull));
    }
}

// Flushing comes first, or bytes still buffered would be missing from the replacement. The member
// is emptied before the commit, so a second call only flushes, even after a failure.
void BinaryFile::Commit() {
    Flush();
    if (!replacement_) return;
    std::unique_ptr<Replacement> replacement = std::move(replacement_);
    replacement->Commit();
}

// --- Numbered files --------------------------------------------------------------------------

int16_t FreeFile() {
    // Does not reserve the number: a second call before Open gives the same one.
    FileTable& t = Table();
    std::lock_guard guard(t.lock);
    for (int n = 1; n <= kMaxFiles; ++n)
        if (!t.files[n]) return static_cast<int16_t>(n);
    Raise(TooManyFiles);
}

void Open(int16_t number, const std::string& path, Access access, Permissions permissions, const std::string& input) {
    CheckNumber(number);
    FileTable& t = Table();
    {
        // Checked before the file is touched, since opening with Access::Create would already have
        // emptied it.
        std::lock_guard guard(t.lock);
        if (t.files[number]) Raise(FileAlreadyOpen);
    }
    auto file = std::make_unique<BinaryFile>(path, access, permissions, input);
    std::lock_guard guard(t.lock);
    // The file was opened outside the lock, so another thread may have taken the number meanwhile;
    // the new file is then dropped uncommitted.
    if (t.files[number]) Raise(FileAlreadyOpen);
    t.files[number] = std::move(file);
}

// The reference holds only until the number is closed or abandoned, and the lock is no longer held
// when the caller uses it.
BinaryFile& File(int16_t number) {
    CheckNumber(number);
    FileTable& t = Table();
    std::lock_guard guard(t.lock);
    if (!t.files[number]) Raise(BadFileNameOrNumber);
    return *t.files[number];
}

bool IsOpen(int16_t number) {
    if (number < 1 || number > kMaxFiles) return false;
    FileTable& t = Table();
    std::lock_guard guard(t.lock);
    return t.files[number] != nullptr;
}

// The file leaves the table under the lock but commits outside it, so a slow commit does not hold
// up other numbers. A number that is not open is ignored.
void Close(int16_t number) {
    if (number < 1 || number > kMaxFiles) return;
    std::unique_ptr<BinaryFile> file;
    {
        FileTable& t = Table();
        std::lock_guard guard(t.lock);
        file = std::move(t.files[number]);
    }
    if (file) file->Commit();  // the number is already free when this raises
}

void Abandon(int16_t number) noexcept {
    if (number < 1 || number > kMaxFiles) return;
    // Declared before the guard so that it is destroyed after it: the file is closed once the lock
    // is free.
    std::unique_ptr<BinaryFile> file;
    FileTable& t = Table();
    std::lock_guard guard(t.lock);
    file = std::move(t.files[number]);
}

FileNumber& FileNumber::operator=(FileNumber&& o) noexcept {
    if (this != &o) {
        // The number held so far is abandoned, not closed, so an uncommitted replacement under it
        // is lost.
        if (number_ > 0) files::Abandon(number_);
        number_ = o.release();
    }
    return *this;
}

FileNumber::~FileNumber() {
    if (number_ > 0) files::Abandon(number_);
}

void FileNumber::Close() { files::Close(release()); }

// --- File-system statements ------------------------------------------------------------------

std::string NativePath(const std::string& path) {
    std::string p = path;
    std::replace(p.begin(), p.end(), '\\', '/');
    return p;
}

std::string FileNamePart(const std::string& path) {
    const size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool FileExists(const std::string& path) {
    std::error_code ec;
    return fs::is_regular_file(NativePath(path), ec);
}

bool FolderExists(const std::string& path) {
    std::error_code ec;
    return fs::is_directory(NativePath(path), ec);
}

int64_t FileLen(const std::string& path) {
    std::error_code ec;
    const auto n = fs::file_size(NativePath(path), ec);
    if (ec) Raise(ErrorFor(ec, FileNotFound));
    return static_cast<int64_t>(n);
}

void Kill(const std::string& path) {
    const std::string p = NativePath(path);
    if (!FileExists(p)) Raise(FileNotFound);
    std::error_code ec;
    // If the file vanished after the check, remove returns false without an error code, and the
    // fallback PermissionDenied is raised.
    if (!fs::remove(p, ec) || ec) Raise(ErrorFor(ec, PermissionDenied));
}

// True means that nothing is left at the path, so a file that was never there also gives true.
// Folders are refused.
bool RemoveFileQuietly(const std::string& path) noexcept {
    try {
        const std::string p = NativePath(path);
        std::error_code ec;
        if (fs::is_directory(p, ec)) return false;
        fs::remove(p, ec);
        return !fs::exists(p, ec);
    } catch (...) {
        return false;
    }
}

void FileCopy(const std::string& source, const std::string& target, Permissions permissions) {
    const std::string s = NativePath(source);
    if (!FileExists(s)) Raise(FileNotFound);
    const int fd = ::open(s.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) Raise(ErrorFor(errno, PermissionDenied));
    try {
        FileCopy(fd, target, permissions);
    } catch (...) {
        ::close(fd);
        throw;
    }
    ::close(fd);
}

void FileCopy(int source, const std::string& target, Permissions permissions) {
    // The open file, named for the check that it is not the target.
    Replacement to(target, permissions, DescriptorPath(source));
    std::vector<char> buffer(1 << 16);
    for (off_t at = 0;;) {
        // Reading at an explicit offset leaves the descriptor's own position alone, so the
        // caller's place in the source does not move.
        const ssize_t n = ::pread(source, buffer.data(), buffer.size(), at);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) Raise(ErrorFor(errno, PathFileAccessError));
        if (n == 0) break;
        // write may take fewer bytes than offered, so the rest is offered again until the block is
        // done.
        for (ssize_t put = 0; put < n;) {
            const ssize_t w = ::write(to.Descriptor(), buffer.data() + put, static_cast<size_t>(n - put));
            if (w < 0 && errno == EINTR) continue;
            if (w < 0) Raise(ErrorFor(errno, DiskFull));
            put += w;
        }
        at += n;
    }
    // Reached only when every byte has been written; any error above leaves the replacement
    // uncommitted.
    to.Commit();
}

void Name(const std::string& from, const std::string& to) {
    const std::string f = NativePath(from);
    std::error_code ec;
    if (!fs::exists(f, ec)) Raise(FileNotFound);
    fs::rename(f, NativePath(to), ec);
    if (ec) Raise(ErrorFor(ec, PermissionDenied));
}

void SetFileLength(const std::string& path, int64_t length) {
    const std::string p = NativePath(path);
    if (!FileExists(p)) Raise(FileNotFound);
    std::error_code ec;
    // A negative length is raised to 0 before the cast, which would otherwise make it a huge
    // unsigned size.
    fs::resize_file(p, static_cast<std::uintmax_t>(std::max<int64_t>(length, 0)), ec);
    if (ec) Raise(ErrorFor(ec, PermissionDenied));
}

void MkDir(const std::string& path) {
    std::error_code ec;
    // For a folder that already exists create_directory returns false without an error, which is
    // reported as PathFileAccessError.
    if (!fs::create_directory(NativePath(path), ec)) Raise(ec ? ErrorFor(ec, PathFileAccessError) : PathFileAccessError);
}

void RmDir(const std::string& path) {
    const std::string p = NativePath(path);
    std::error_code ec;
    // Needed because fs::remove would delete a plain file too. A folder that still has entries
    // fails below.
    if (!fs::is_directory(p, ec)) Raise(PathNotFound);
    if (!fs::remove(p, ec) || ec) Raise(PathFileAccessError);
}

// Ignores case and treats only "*" and "?" as special. For "a1.wav" and "*.wav" the star first
// takes nothing, then grows over "a" and "1" until ".wav" matches the rest.
bool LikePattern(const std::string& name, const std::string& pattern) {
    // Iterative wildcard match with one back-tracking point for the last "*".
    size_t n = 0, p = 0, star = std::string::npos, mark = 0;
    auto same = [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    };
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || (pattern[p] != '*' && same(pattern[p], name[n])))) {
            ++n;
            ++p;
        } else if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            mark = n;
        } else if (star != std::string::npos) {
            // Mismatch after a star: let the star take one more character and try the pattern
            // behind it again.
            p = star + 1;
            n = ++mark;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

// A folder that cannot be read gives an empty list, and an error on the way ends it with the names
// found so far. Sorting makes the result independent of directory order.
std::vector<std::string> ListFiles(const std::string& folder, const std::string& pattern) {
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(NativePath(folder), ec), end; !ec && it != end; it.increment(ec)) {
        // A separate error code, so that an entry whose type cannot be read is skipped without
        // ending the loop.
        std::error_code ec2;
        if (!it->is_regular_file(ec2)) continue;
        std::string name = it->path().filename().string();
        if (LikePattern(name, pattern)) names.push_back(std::move(name));
    }
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace vb::files
