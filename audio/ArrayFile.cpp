/*
 * Saves one matrix object or plain array in a binary file and rebuilds it from there. SaveArr
 * sorts the data by kind, opens the file and has WriteArrayFile put three 32-bit integers ahead of
 * the elements; LoadOpened reads those integers back and branches on the third. File positions
 * count from 1, so the elements begin at position 13, behind 12 header bytes. Sizes found in a
 * file are compared with its real length before memory is taken for the elements. The open file
 * number and its current position are the state that the steps share.
 */
#include "audio/ArrayFile.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <vector>

#include "audio/FileLayer.h"
#include "matrix/kinds/LateBound.h"
#include "matrix/core/MatrixObject.h"
#include "matrix/real/clsMatrix.h"
#include "matrix/complexmatrix/clsComplexMatrix.h"
#include "matrix/integer/clsLong.h"
#include "matrix/scalar/clsString.h"
#include "platform/files/FileRuntime.h"
#include "platform/runtime/MsgBox.h"
#include "platform/runtime/VbError.h"
#include "platform/runtime/Text.h"

namespace audio {

namespace files = vb::files;

namespace {

constexpr int32_t kReal = 3, kComplex = 4, kText = 5, kInteger = 7, kPlain = 100;

// The result is the kind code stored in the file, except for two values: 0 stands for data that is
// not written at all, a scalar or a null object, and -1 for an object without a code.
int32_t KindOf(const Variant& data) {
    if (data.IsArray()) return kPlain;
    if (!data.IsObject() || !data.Object()) return 0;
    const std::string& t = data.Object()->TypeOfMatrix;
    if (t == tag::Complex) return kComplex;
    if (t == tag::Real) return kReal;
    if (t == tag::String) return kText;
    if (t == tag::Long) return kInteger;
    return -1;  // another object: only its sizes are written
}

// Gives the type byte that ends a plain-array file and that LoadPlain switches on. Apart from two
// special cases it is the first letter of the name, so "data" gives 'd'. An empty precision gives
// a zero byte.
char TypeLetter(const std::string& precision) {
    const std::string p = vb::LCase(precision);
    if (p == "double") return 'r';
    if (p == "string") return '5';
    return p.empty() ? '\0' : p[0];
}

// fwrite answers 1 for a single long, so the product is the 4 bytes written.
int32_t WriteLong(int16_t fid, int32_t v) { return fwrite(fid, Variant(v), "long") * 4; }

// The body of SaveArr into an open file; returns the count.
int32_t WriteArrayFile(int16_t fid, const Variant& data, int32_t kind, const std::string& precision) {
    if (kind == kPlain) {
        const AnyArray& a = data.Arr();
        if (a.Rank() < 1) return 0;
        int32_t rows = a.UBound(1) - a.LBound(1) + 1;
        int32_t cols = 0;
        if (a.Rank() == 2 && a.UBound(2) >= a.LBound(2)) {
            cols = a.UBound(2) - a.LBound(2) + 1;
        } else {
            // A one-dimensional array is stored as a single row: bounds 0 to 4 give 5 elements and
            // the sizes 1 x 5.
            cols = rows;
            rows = 1;
        }
        WriteLong(fid, rows);
        WriteLong(fid, cols);
        WriteLong(fid, kPlain);
        const int32_t bytes = fwrite(fid, data, precision);
        // fwrite answers -1 for a single "uchar", so its result stays out of the sum. The byte is
        // part of the 13 below, with the 12 header bytes: six doubles give 48 + 13 = 61.
        fwrite(fid, Variant(int16_t(static_cast<uint8_t>(TypeLetter(precision)))), "uchar");
        return bytes + 13;
    }
    const ObjRef& o = data.Object();
    WriteLong(fid, late::size1(o));
    WriteLong(fid, late::size2(o));
    // The file then ends behind the two sizes, without a kind code, and the count is 0.
    if (kind < 0) return 0;
    WriteLong(fid, kind);
    int32_t bytes = 0;
    switch (kind) {
        case kReal: bytes = fwrite(fid, data, "double"); break;
        case kInteger: bytes = fwrite(fid, data, "long"); break;
        case kText: bytes = fwrite(fid, data, "string"); break;
        case kComplex:
            bytes = fwrite(fid, late::GetRealAll(o), "double");
            bytes += fwrite(fid, late::GetImageAll(o), "double");
            break;
    }
    return bytes + 12;
}

// --- Reading ---------------------------------------------------------------------------------

struct Reader {
    int16_t fid;

    files::BinaryFile& File() const { return files::File(fid); }
    FreadResult Read(int32_t count, const std::string& precision) const { return fread(fid, count, precision); }
    SeekResult Seek(int32_t offset, const std::string& origin) const { return fseek(fid, offset, origin); }
    // The file layer's message for a read behind the end of the file; the result is empty.
    Variant OutOfSize() const {
        ErrorUsing("fread", "Empty matrix: out of file size");
        return Variant();
    }
    // True when `count` values of `width` bytes fit between the position `from` and the end of the
    // file less `reserve` bytes (computed without overflow for any count a damaged file declares).
    bool Holds(int64_t from, int64_t count, int64_t width, int64_t reserve = 0) const {
        // The bytes from `from` to the end, less the reserve. With a length of 61, from 13 and 1
        // reserved, the room is 48, which holds 48 / 8 = 6 doubles.
        const int64_t room = File().Length() - reserve - (from - 1);
        return count >= 0 && room >= 0 && count <= room / width;
    }
    // count values of T from a 1-based position into dst.
    template <class T>
    void ReadAt(int64_t position, T* dst, size_t count) const {
        File().Seek(position);
        File().ReadValues(std::span<T>(dst, count));
    }
};

// One row becomes a one-dimensional array, other sizes a two-dimensional one. The lower bounds are
// 1, whatever they were when the array was saved.
template <class T>
Array<T> Shaped(int32_t rows, int32_t cols) {
    return rows == 1 ? Array<T>::Vector(1, cols) : Array<T>::Matrix(1, rows, 1, cols);
}

// A plain array of the type letter, rows x columns from position 13.
template <class T, class U = T>
Variant ReadPlain(const Reader& r, int32_t rows, int32_t cols, double scale = 1.0) {
    const int64_t n = int64_t{rows} * cols;
    // The reserved byte is the type letter at the end of the file, which must not pass for element
    // data.
    if (!r.Holds(13, n, sizeof(T), 1)) return r.OutOfSize();
    std::vector<T> raw(static_cast<size_t>(n));
    r.ReadAt(13, raw.data(), raw.size());
    Array<U> a = Shaped<U>(rows, cols);
    // Currency is stored in ten-thousandths and comes with a scale of 10000: 12345 becomes 1.2345.
    for (size_t k = 0; k < raw.size(); ++k) a.Cells()[k] = static_cast<U>(raw[k] / scale);
    return Variant(std::move(a));
}

// rows x columns text records from the current position.
bool ReadRecords(const Reader& r, int32_t rows, int32_t cols, Array<std::string>& out) {
    const int64_t n = int64_t{rows} * cols;
    // A record takes at least the 2 bytes of its count, so this turns away impossible sizes before
    // the array is built. ReadTextRecord then checks the real length of each record.
    if (!r.Holds(r.File().Position(), n, 2)) return false;
    out = Shaped<std::string>(rows, cols);
    for (std::string& cell : out.Cells())
        if (!ReadTextRecord(r.File(), cell)) return false;
    return true;
}

Variant LoadPlain(const Reader& r, int32_t rows, int32_t cols, bool typeOnly) {
    r.Seek(-1, "seek_end");
    const FreadResult letter = r.Read(1, "uchar");
    if (letter.count != 1) return Variant();
    const char t = static_cast<char>(static_cast<int>(letter.data.ToDouble()));
    if (typeOnly) {
        switch (t) {
            case '5': return Variant("string");
            case 'r': return Variant("double");
            case 'c': return Variant("currency");
            case 'd': return Variant("date");
            case 'l': return Variant("long");
            case 's': return Variant("single");
            case 'i': return Variant("integer");
            case 'b': return Variant("byte");
            default: return Variant();
        }
    }
    // Offset 12 is position 13. The text case depends on this seek, because ReadRecords goes on
    // from the current position; ReadPlain seeks for itself.
    r.Seek(12, "seek_set");
    switch (t) {
        case 'r':
        case 'd': return ReadPlain<double>(r, rows, cols);
        case 'c': return ReadPlain<int64_t, double>(r, rows, cols, 10000.0);
        case 's': return ReadPlain<float, double>(r, rows, cols);
        case 'l': return ReadPlain<int32_t>(r, rows, cols);
        case 'i': return ReadPlain<int16_t>(r, rows, cols);
        case 'b': return ReadPlain<uint8_t>(r, rows, cols);
        case '5': {
            Array<std::string> texts;
            if (!ReadRecords(r, rows, cols, texts)) return r.OutOfSize();
            return Variant(std::move(texts));
        }
        default: return Variant();
    }
}

// Rows first..last (columns, for one row) of a real or integer matrix.
template <class T>
bool ReadRange(const Reader& r, int32_t rows, int32_t cols, int32_t first, int32_t last, Array<T>& out) {
    constexpr int64_t e = sizeof(T);
    // The whole matrix must be in the file, even when only some rows are wanted.
    if (!r.Holds(13, int64_t{rows} * cols, e)) return false;
    const int32_t count = last - first + 1;
    const int64_t from = 13 + int64_t{first - 1} * e;
    if (rows == 1) {
        out = Array<T>::Vector(1, count);
        r.ReadAt(from, out.Cells().data(), out.size());
    } else if (cols == 1 || (first == 1 && last == rows)) {
        out = Array<T>::Matrix(1, count, 1, cols);
        r.ReadAt(from, out.Cells().data(), out.size());
    } else {
        out = Array<T>::Matrix(1, count, 1, cols);
        // Part of the rows lies scattered over the columns, so each column needs its own seek.
        // With 4 rows, 8-byte values and first = 2, column 2 is read from 13 + (4 + 2 - 1) * 8 =
        // 53. Writing through &out(1, j) relies on the cells of a column being adjacent.
        for (int32_t j = 1; j <= cols; ++j)
            r.ReadAt(13 + (int64_t{j - 1} * rows + first - 1) * e, &out(1, j), static_cast<size_t>(count));
    }
    return true;
}

Variant LoadOpened(int16_t fid, std::optional<int32_t> first, std::optional<int32_t> last, bool typeOnly,
                   bool quiet) {
    // A quiet load shows none of the reader's boxes while the file is read.
    std::optional<vb::MsgBoxCapture> silence;
    if (quiet) silence.emplace();
    const Reader r{fid};

    int32_t head[3] = {0, 0, 0};
    for (int32_t& v : head) {
        const FreadResult x = r.Read(1, "long");
        if (x.count != 1) return Variant();
        v = static_cast<int32_t>(x.data.ToDouble());
    }
    const auto [rows, cols, kind] = head;
    if (rows < 0 || cols < 0) return r.OutOfSize();

    if (kind == kPlain) return LoadPlain(r, rows, cols, typeOnly);
    if (typeOnly) {
        switch (kind) {
            case kReal: return Variant("clsMatrix");
            case kInteger: return Variant("clsLong");
            case kComplex: return Variant("clsComplexMatrix");
            case kText: return Variant("clsString");
            default: return Variant();
        }
    }
    if (kind == kReal || kind == kInteger) {
        // A one-row matrix is picked by columns, others by rows. A bound that is absent or outside
        // 1..n falls back to the full extent: with n = 5, first 4 and last 9 read 4 to 5.
        const int32_t n = rows == 1 ? cols : rows;
        int32_t b = last && *last >= 1 && *last <= n ? *last : n;
        int32_t a = first && *first >= 1 && *first <= n ? *first : 1;
        // With n = 0, a is 1 and b is 0, which makes a count of zero; swapping them would ask for
        // two rows.
        if (n >= 1 && a > b) std::swap(a, b);  // a reversed range reads the same rows
        if (kind == kReal) {
            Array<double> cells;
            if (!ReadRange(r, rows, cols, a, b, cells)) return r.OutOfSize();
            auto m = std::make_shared<clsMatrix>();
            m->SetRealAll(std::move(cells), "");
            return Variant(m);
        }
        Array<int32_t> cells;
        if (!ReadRange(r, rows, cols, a, b, cells)) return r.OutOfSize();
        auto m = std::make_shared<clsLong>();
        m->SetRealAll(std::move(cells), "");
        return Variant(m);
    }
    if (kind == kComplex) {
        const int64_t n = int64_t{rows} * cols;
        // An element takes 8 bytes in each of the two blocks. For a 2 x 3 matrix the imaginary
        // block starts at 13 + 48 = 61.
        if (!r.Holds(13, n, 16)) return r.OutOfSize();
        Array<double> re = Shaped<double>(rows, cols), im = Shaped<double>(rows, cols);
        r.ReadAt(13, re.Cells().data(), re.size());
        r.ReadAt(13 + n * 8, im.Cells().data(), im.size());
        auto m = std::make_shared<clsComplexMatrix>();
        m->SetComplexAll(std::move(re), std::move(im), "");
        return Variant(m);
    }
    if (kind == kText) {
        Array<std::string> texts;
        if (!ReadRecords(r, rows, cols, texts)) return r.OutOfSize();
        auto m = std::make_shared<clsString>();
        m->SetRealAll(std::move(texts), "");
        return Variant(m);
    }
    return Variant();
}

Variant LoadImpl(std::string& FileName, std::optional<int32_t> first, std::optional<int32_t> last, bool typeOnly,
                 bool quiet) {
    FileName = ArrayFileName(FileName);
    const int16_t fid = fopen(FileName, "rb");
    if (fid == -1) return Variant();
    files::FileNumber open(fid);
    return LoadOpened(fid, first, last, typeOnly, quiet);
}

}  // namespace

// The search for the dot starts behind the last slash, so dots in folder names do not count:
// "a.b/c.d.e" becomes "a.b/c.arr". SaveArr follows another rule and keeps an extension that is
// already there.
std::string ArrayFileName(const std::string& FileName) {
    const size_t slash = FileName.find_last_of("/\\");
    const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    const size_t dot = FileName.find('.', nameStart);
    if (dot == std::string::npos) return FileName + ".arr";
    return FileName.substr(0, dot + 1) + "arr";
}

int32_t SaveArr(std::string& FileName, const Variant& data, const std::string& precision) {
    const int32_t kind = KindOf(data);
    if (kind == 0) return 0;
    FileName = WithDefaultExtension(FileName, "arr");
    // The new file takes the place of an earlier one only when complete (see SafeWrite.h), so a
    // failed write (a full disk) loses nothing.
    const int16_t fid = fopen(FileName, "wb");
    if (fid == -1) return 0;
    int32_t count = 0;
    const bool written = WriteReporting("SaveArr", [&] {
        files::FileNumber open(fid);
        count = WriteArrayFile(fid, data, kind, precision);
        // The file is closed inside the lambda so that an error in this last step still falls
        // within WriteReporting. `count` is already set by then, so only `written` tells whether
        // it may be returned.
        open.Close();
        return true;
    });
    return written ? count : 0;
}

Variant LoadArr(std::string& FileName, std::optional<int32_t> first, std::optional<int32_t> last, bool typeOnly) {
    return LoadImpl(FileName, first, last, typeOnly, false);
}

Variant LoadArrQuiet(std::string& FileName, std::optional<int32_t> first, std::optional<int32_t> last,
                     bool typeOnly) {
    return LoadImpl(FileName, first, last, typeOnly, true);
}

Variant LoadArr(int16_t fid) { return LoadOpened(fid, {}, {}, false, false); }

}  // namespace audio
