/*
 * Reads and writes binary files through file numbers, with text names for the element formats. An
 * opener returns a number or -1; fseek, fread and fwrite look up the file by that number and share
 * its current position, so the order of calls decides which bytes they meet. Writing brings
 * numeric cells to the element type and puts them out as one block. Reading trims the count to
 * what is left and returns the values with a kind code, which the deblank functions take along
 * with character codes to make trimmed text.
 */
#include "audio/FileLayer.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <type_traits>
#include <vector>

#include "matrix/core/Conventions.h"
#include "matrix/kinds/LateBound.h"
#include "matrix/core/MatrixObject.h"
#include "platform/files/CodePage.h"
#include "platform/runtime/MsgBox.h"
#include "platform/runtime/VbError.h"
#include "platform/runtime/Text.h"

namespace audio {

namespace files = vb::files;

namespace {

// A whole number of type T from x, rounded half to even; outside T's range: run-time error 6.
template <class T>
T WholeChecked(double x) {
    // The range test is negated so that NaN, which fails every comparison, raises the error too.
    // Rounding comes first: for a byte, 255.5 becomes 256 and raises, while 2.5 becomes 2 and
    // fits.
    const double r = matrix::RoundHalfEven(x);
    if (!(r >= double(std::numeric_limits<T>::min()) && r <= double(std::numeric_limits<T>::max())))
        vb::Raise(vb::Overflow);
    return static_cast<T>(r);
}

int64_t CurrencyUnits(double x) {
    const double r = matrix::RoundHalfEven(x * 10000.0);
    // The upper limit is 2^63 and is excluded, because it is one more than a 64-bit integer can
    // hold; -2^63 fits and is allowed. In range, 1.2345 becomes 12345.
    if (!(r >= -9.2233720368547758e18 && r < 9.2233720368547758e18)) vb::Raise(vb::Overflow);
    return static_cast<int64_t>(r);
}

// Element types of fwrite's arrays and matrices.
enum class Elem { None, Double, Single, Long, Integer, Byte, Currency, Date, String };

// Arrays and matrices use different names: a 16-bit element is "integer" here but "short" for a
// matrix. A name that only the other list has gives None, and nothing is written. Names must
// arrive in lower case, as fwrite passes them.
Elem ElemOfArrayPrecision(const std::string& p) {
    if (p == "double") return Elem::Double;
    if (p == "single") return Elem::Single;
    if (p == "long") return Elem::Long;
    if (p == "integer") return Elem::Integer;
    if (p == "byte") return Elem::Byte;
    if (p == "currency") return Elem::Currency;
    if (p == "data") return Elem::Date;
    if (p == "string") return Elem::String;
    return Elem::None;
}

// There is no name for text here, since WriteMatrix deals with text matrices before it asks for
// the element type.
Elem ElemOfMatrixPrecision(const std::string& p) {
    if (p == "uchar") return Elem::Byte;
    if (p == "short") return Elem::Integer;
    if (p == "long") return Elem::Long;
    if (p == "single") return Elem::Single;
    if (p == "double") return Elem::Double;
    return Elem::None;
}

// Writes numbers converted to one element type; returns the bytes written.
int32_t WriteNumbers(files::BinaryFile& f, const std::vector<double>& xs, Elem e) {
    // `zero` only carries the target type into the lambda. All values are converted before the
    // write, so a value out of range raises its error with none of this block in the file.
    auto put = [&](auto zero, auto convert) {
        using T = decltype(zero);
        std::vector<T> out(xs.size());
        for (size_t k = 0; k < xs.size(); ++k) out[k] = convert(xs[k]);
        f.WriteValues(std::span<const T>(out));
        return static_cast<int32_t>(out.size() * sizeof(T));
    };
    switch (e) {
        case Elem::Double:
        case Elem::Date: return put(double{}, [](double x) { return x; });
        case Elem::Single: return put(float{}, [](double x) { return static_cast<float>(x); });
        case Elem::Long: return put(int32_t{}, [](double x) { return WholeChecked<int32_t>(x); });
        case Elem::Integer: return put(int16_t{}, [](double x) { return WholeChecked<int16_t>(x); });
        case Elem::Byte: return put(uint8_t{}, [](double x) { return WholeChecked<uint8_t>(x); });
        case Elem::Currency: return put(int64_t{}, [](double x) { return CurrencyUnits(x); });
        default: return 0;
    }
}

// The cells of an array as numbers; false when they are not numbers.
bool NumbersOf(const AnyArray& a, std::vector<double>& xs) {
    // Variant cells are tested one by one, and the first that is not numeric ends the work with xs
    // partly filled, so xs may be used only after a true result. Doubles hold the integer cell
    // types accepted here exactly.
    return std::visit(
        [&](const auto& arr) -> bool {
            using A = std::decay_t<decltype(arr)>;
            const auto& cells = arr.Cells();
            if constexpr (std::is_same_v<A, Array<double>> || std::is_same_v<A, Array<int32_t>> ||
                          std::is_same_v<A, Array<int16_t>> || std::is_same_v<A, Array<uint8_t>>) {
                xs.assign(cells.begin(), cells.end());
                return true;
            } else if constexpr (std::is_same_v<A, Array<Variant>>) {
                xs.clear();
                for (const Variant& v : cells) {
                    if (!v.IsNumeric()) return false;
                    xs.push_back(v.ToDouble());
                }
                return true;
            } else {
                return false;
            }
        },
        a.value);
}

// The cells of an array as texts; false when they are not texts.
bool TextsOf(const AnyArray& a, std::vector<std::string>& ts) {
    if (const auto* s = std::get_if<Array<std::string>>(&a.value)) {
        ts = s->Cells();
        return true;
    }
    if (const auto* v = std::get_if<Array<Variant>>(&a.value)) {
        ts.clear();
        for (const Variant& cell : v->Cells()) {
            if (!cell.IsText() && !cell.IsNumber() && !cell.IsEmpty()) return false;
            ts.push_back(cell.ToText());
        }
        return true;
    }
    return false;
}

int32_t WriteRecords(files::BinaryFile& f, const std::vector<std::string>& ts) {
    int32_t bytes = 0;
    for (const std::string& t : ts) bytes += WriteTextRecord(f, t);
    return bytes;
}

// Text matrices go out as records whatever the precision says. A complex matrix returns 0 with
// nothing written, so its two parts have to be passed to fwrite as separate arrays.
int32_t WriteMatrix(files::BinaryFile& f, const ObjRef& o, const std::string& p) {
    if (!o) return 0;
    const std::string& tag = o->TypeOfMatrix;
    if (tag == tag::String) {
        const Variant cells = late::GetRealAll(o);
        std::vector<std::string> ts;
        return TextsOf(cells.Arr(), ts) ? WriteRecords(f, ts) : 0;
    }
    if (tag != tag::Real && tag != tag::Long) return 0;
    const Elem e = ElemOfMatrixPrecision(p);
    if (e == Elem::None) return 0;
    const Variant cells = late::GetRealAll(o);
    // Cells that already have the file's type are written straight from the array, without the
    // detour through doubles.
    if (tag == tag::Real && e == Elem::Double) {
        const auto& a = *cells.ArrayOf<double>();
        f.WriteValues(std::span<const double>(a.Cells()));
        return static_cast<int32_t>(a.size() * sizeof(double));
    }
    if (tag == tag::Long && e == Elem::Long) {
        const auto& a = *cells.ArrayOf<int32_t>();
        f.WriteValues(std::span<const int32_t>(a.Cells()));
        return static_cast<int32_t>(a.size() * sizeof(int32_t));
    }
    // Cells (1..rows, 1..columns) converted in column-major order, which is the stored order.
    std::vector<double> xs;
    NumbersOf(cells.Arr(), xs);
    return WriteNumbers(f, xs, e);
}

int32_t WriteArray(files::BinaryFile& f, const AnyArray& a, const std::string& p) {
    const Elem e = ElemOfArrayPrecision(p);
    if (e == Elem::None) return 0;
    if (e == Elem::String) {
        std::vector<std::string> ts;
        return TextsOf(a, ts) ? WriteRecords(f, ts) : 0;
    }
    std::vector<double> xs;
    return NumbersOf(a, xs) ? WriteNumbers(f, xs, e) : 0;
}

// Returns the number of the opened file, or -1 after a message. "rb" and "wb+" demand an existing
// file; "wr" and "wb" do not test for one. `keepOnWb` affects only the access for "wb" and the
// name shown in messages.
int16_t OpenByMode(const std::string& FileName, const std::string& mode, bool keepOnWb) {
    using files::Access;
    const std::string op = keepOnWb ? "fopen_Tovi." : "fopen.";
    Access access;
    bool readFallback = false;
    if (mode == "rb") {
        if (!files::FileExists(FileName)) {
            ErrorUsing(op, " Cannot open specifid file for input because file not exist.");
            return -1;
        }
        access = Access::ReadWrite;
        readFallback = true;  // a file that may not be written is still read
    } else if (mode == "wb") {
        // A new file takes the old one's place only when it is closed (see SafeWrite.h).
        access = keepOnWb ? Access::WriteKeep : Access::Replace;
    } else if (mode == "wr") {
        access = Access::ReadWrite;
    } else if (mode == "wb+") {
        if (!files::FileExists(FileName)) {
            ErrorUsing(op, " Cannot open specifid file for Add because file not exist.");
            return -1;
        }
        access = Access::WriteKeep;
    } else {
        vb::MsgBox("mode must be 'rb', or 'wr' or  'wb' , or 'wb+'", vb::vbOKOnly);
        return -1;
    }
    const int16_t number = files::FreeFile();
    try {
        files::Open(number, FileName, access);
    } catch (const vb::VbError& e) {
        bool opened = false;
        if (readFallback) {
            try {
                // The number is used again because the first open failed. If this one fails too,
                // the message shown is that of the first attempt.
                files::Open(number, FileName, Access::Read);
                opened = true;
            } catch (const vb::VbError&) {
            }
        }
        if (!opened) {
            ErrorUsing(op, e.what());
            return -1;
        }
    }
    return number;
}

// Offsets count from 0 and positions from 1, hence the + 1: offset 12 with "seek_set" is position
// 13. With "seek_end", 0 is the place just behind the last byte and -1 the last byte itself.
SeekResult SeekImpl(int16_t fid, int32_t offset, const std::string& origin) {
    files::BinaryFile& f = files::File(fid);
    const std::string o = vb::LCase(origin);
    const int64_t p0 = f.Position();
    const int64_t length = f.Length();
    int64_t target;
    if (o == "seek_set") {
        target = int64_t{offset} + 1;
    } else if (o == "seek_cur") {
        target = p0 + offset;
    } else if (o == "seek_end") {
        target = length + offset + 1;
    } else {
        ErrorUsing("fseek", "The third operand must be SEEK_SET or SEEK_CUR or SEEK_END ");
        return {-1, 0};
    }
    // The place just behind the end is allowed, so that a write can append there. INT32_MAX keeps
    // the position within the 32-bit result. A refused seek leaves the position unchanged.
    if (target >= 1 && target <= length + 1 && target <= INT32_MAX) {
        f.Seek(target);
        return {0, static_cast<int32_t>(target)};
    }
    return {-1, 0};
}

// One precision of fread: width in bytes, kind letter, marker when nothing is read.
struct ReadPrecision {
    const char* name;
    int width;
    const char* kind;
    Variant marker;
};

// Names are compared as given, so upper case finds nothing here, unlike in fwrite. The table is
// static, which keeps the returned pointer valid.
const ReadPrecision* FindReadPrecision(const std::string& p) {
    static const ReadPrecision table[] = {
        {"uchar", 1, "b", Variant(int16_t{999})},      {"char", 1, "b", Variant(int16_t{-999})},
        {"short", 2, "i", Variant(int16_t{-999})},     {"ushort", 2, "L", Variant(int16_t{-999})},
        {"long", 4, "L", Variant(int16_t{-999})},      {"ulong", 4, "r", Variant(int16_t{-999})},
        {"single", 4, "single", Variant(-999.999)},    {"double", 8, "r", Variant(-999.999)},
        {"currency", 8, "currency", Variant(-999.999)}, {"data", 8, "data", Variant(-999.999)},
    };
    for (const auto& r : table)
        if (p == r.name) return &r;
    return nullptr;
}

// n values of type T read from the file, converted with `convert` into an array of type U.
template <class T, class U, class Convert>
Array<U> ReadArray(files::BinaryFile& f, int32_t n, Convert convert) {
    std::vector<T> raw(static_cast<size_t>(n));
    f.ReadValues(std::span<T>(raw));
    Array<U> a = Array<U>::Vector(1, n);
    for (int32_t k = 0; k < n; ++k) a.Cells()[k] = convert(raw[k]);
    return a;
}

template <class T, class U, class Convert>
Variant ReadValuesAs(files::BinaryFile& f, int32_t n, bool asArray, Convert convert) {
    Array<U> a = ReadArray<T, U>(f, n, convert);
    if (asArray) return Variant(std::move(a));
    return Variant(a.Cells()[0]);
}

FreadResult ReadImpl(int16_t fid, int32_t count, const std::string& precision) {
    files::BinaryFile& f = files::File(fid);
    const int64_t length = f.Length();
    const int64_t position = f.Position();
    // An empty file also ends here, with position 1 beyond length 0. A read that merely runs short
    // shows no message and returns fewer values.
    if (position > length) {
        ErrorUsing("fread", "Empty matrix: out of file size");
        return {-1, Variant(int16_t{0}), ""};
    }
    const ReadPrecision* pr = FindReadPrecision(precision);
    if (!pr) return {0, Variant(), ""};
    const std::string p = pr->name;
    const int64_t remaining = length - position + 1;
    int64_t n;
    if (pr->width == 1) {
        n = std::min<int64_t>(count, remaining);
    } else {
        n = count;
        // An incomplete element at the end is left unread: with 10 bytes remaining, a request for
        // 4 longs gives 10 / 4 = 2. The product is formed in 64 bits so that a large count cannot
        // overflow it.
        if (remaining < int64_t{count} * pr->width) n = remaining / pr->width;
    }
    const bool isChar = p == "char";
    if (n <= 0 || (isChar && count < 1)) return {0, pr->marker, pr->kind};
    // For "char" the requested count decides between array and scalar, for the others the number
    // of values available. With 1 byte left and a count of 5, "char" gives a one-element array and
    // "uchar" a scalar.
    const bool asArray = isChar ? count >= 2 : n >= 2;
    const auto m = static_cast<int32_t>(n);
    FreadResult r{m, Variant(), pr->kind};
    if (p == "uchar") {
        r.data = asArray ? Variant(ReadArray<uint8_t, uint8_t>(f, m, [](uint8_t b) { return b; }))
                         : Variant(int16_t(f.ReadValue<uint8_t>()));
    } else if (p == "char") {
        // Bytes from 128 up stand for negative numbers: 200 gives 200 - 256 = -56.
        r.data = ReadValuesAs<uint8_t, int16_t>(f, m, asArray,
                                                [](uint8_t b) { return int16_t(b < 128 ? b : b - 256); });
        if (asArray) r.kind = "i";
    } else if (p == "short") {
        r.data = ReadValuesAs<int16_t, int16_t>(f, m, asArray, [](int16_t v) { return v; });
    } else if (p == "ushort") {
        // The 16 bits are read as signed and raised by 65536 when negative: 40000 is met as -25536
        // and comes back as 40000. A scalar stays 16-bit where it fits, so its type depends on the
        // value; an array is 32-bit throughout.
        if (asArray) {
            r.data = ReadValuesAs<int16_t, int32_t>(f, m, true, [](int16_t v) { return int32_t(v) + (v < 0 ? 65536 : 0); });
        } else {
            const auto v = f.ReadValue<int16_t>();
            r.data = v < 0 ? Variant(int32_t(v) + 65536) : Variant(v);
        }
    } else if (p == "long") {
        r.data = ReadValuesAs<int32_t, int32_t>(f, m, asArray, [](int32_t v) { return v; });
    } else if (p == "ulong") {
        // Adding 2^32 turns a stored -1 into 4294967295, which needs a double because it exceeds a
        // signed 32-bit integer. A scalar that is not negative stays an integer.
        if (asArray) {
            r.data = ReadValuesAs<int32_t, double>(f, m, true, [](int32_t v) { return v < 0 ? v + 4294967296.0 : double(v); });
        } else {
            const auto v = f.ReadValue<int32_t>();
            r.data = v < 0 ? Variant(v + 4294967296.0) : Variant(v);
        }
    } else if (p == "single") {
        r.data = ReadValuesAs<float, double>(f, m, asArray, [](float v) { return double(v); });
    } else if (p == "double" || p == "data") {
        r.data = ReadValuesAs<double, double>(f, m, asArray, [](double v) { return v; });
    } else {  // currency: 64-bit fixed point with four decimal places
        r.data = ReadValuesAs<int64_t, double>(f, m, asArray, [](int64_t v) { return double(v) / 10000.0; });
    }
    return r;
}

// The codes of deblank's argument; false when there are none to take.
bool CodesOf(const Variant& codes, const std::string& kind, bool firstRow, std::vector<double>& out) {
    out.clear();
    if (codes.IsArray()) {
        // An array must come with one of these three kinds; a scalar is taken whatever its kind.
        if (kind != "r" && kind != "L" && kind != "b") return false;
        const AnyArray& a = codes.Arr();
        std::vector<double> xs;
        if (!NumbersOf(a, xs)) return false;
        if (firstRow && kind != "b" && a.Rank() == 2) {
            const size_t rows = static_cast<size_t>(a.UBound(1) - a.LBound(1) + 1);
            // Cells are in column-major order, so steps of `rows` stay in the first row: a 2 x 3
            // array gives cells 0, 2 and 4. With no rows there are no cells either, so the loop
            // ends at once.
            for (size_t k = 0; k < xs.size(); k += rows) out.push_back(xs[k]);
        } else {
            out = std::move(xs);
        }
        // Kind "r" drops the fraction where the others round: 65.7 becomes 65 under "r" and 66
        // under "L".
        for (double& x : out) x = kind == "r" ? std::floor(x) : matrix::RoundHalfEven(x);
        return true;
    }
    if (codes.IsNumber() || (codes.IsText() && codes.IsNumeric())) {
        out.push_back(matrix::RoundHalfEven(codes.ToDouble()));
        return true;
    }
    return false;
}

// Turns codes into bytes, cuts the spaces at both ends and decodes the rest as text. One code
// outside 0 to 255 discards the whole text with a message. Tabs and zero bytes are not cut.
std::string DeblankImpl(const Variant& codes, const std::string& kind, bool firstRow, const std::string& op) {
    std::vector<double> xs;
    if (!CodesOf(codes, kind, firstRow, xs)) return {};
    std::string bytes;
    bytes.reserve(xs.size());
    for (double x : xs) {
        if (!(x >= 0.0 && x <= 255.0)) {
            ErrorUsing(op, "Out of range");
            return {};
        }
        bytes += static_cast<char>(static_cast<uint8_t>(x));
    }
    const size_t first = bytes.find_first_not_of(' ');
    // Without a byte other than a space there is nothing to cut out, and the arithmetic below
    // would run on npos.
    if (first == std::string::npos) return {};
    const size_t last = bytes.find_last_not_of(' ');
    return vb::TextFromBytes(std::string_view(bytes).substr(first, last - first + 1));
}

}  // namespace

std::string ErrorUsingText(const std::string& operation, const std::string& detail) {
    return "Error using " + operation + "\r\n" + std::string(36, '-') + "\r\n" + detail;
}

void ErrorUsing(const std::string& operation, const std::string& detail) {
    vb::MsgBox(ErrorUsingText(operation, detail), vb::vbOKOnly);
}

int16_t fopen(const std::string& FileName, const std::string& mode) { return OpenByMode(FileName, mode, false); }

int16_t OpenForOutput(const std::string& FileName, const std::string& operation, const std::string& detail,
                      const std::string& input) {
    const int16_t number = files::FreeFile();
    try {
        files::Open(number, FileName, files::Access::Replace, files::Permissions::ForNewFiles, input);
    } catch (const vb::VbError& e) {
        // A refused target says why; any other failure is the detail alone.
        const std::string why = e.what();
        ErrorUsing(operation, why.rfind("Cannot write ", 0) == 0 ? detail + "\r\n" + why : detail);
        return -1;
    }
    return number;
}

// Differs from fopen in the access used for "wb", WriteKeep in place of Replace, and in the name
// its messages carry.
int16_t fopen_Tovi(const std::string& FileName, const std::string& mode) {
    return OpenByMode(FileName, mode, true);
}

SeekResult fseek(int16_t fid, int32_t offset, const std::string& origin) {
    return SeekImpl(fid, offset, origin);
}

FreadResult fread(int16_t fid, int32_t count, const std::string& precision) {
    return ReadImpl(fid, count, precision);
}

// The unit of the result depends on the data: bytes for arrays, matrices and "_string", but 1 for
// a scalar "short", "long" or "double" and -1 for a scalar "uchar". A caller that adds up bytes
// must convert the scalar results itself, as WriteLong does.
int32_t fwrite(int16_t fid, const Variant& data, const std::string& precision) {
    files::BinaryFile& f = files::File(fid);
    const std::string p = vb::LCase(precision);
    if (data.IsObject()) return WriteMatrix(f, data.Object(), p);
    if (data.IsArray()) return WriteArray(f, data.Arr(), p);
    if (p == "_string") {
        if (!data.IsText()) return 0;
        // No length goes ahead of these bytes, unlike in WriteTextRecord, so a reader must know
        // the size by other means.
        const std::string bytes = vb::BytesFromText(data.Text());
        f.Write(std::as_bytes(std::span<const char>(bytes)));
        return static_cast<int32_t>(bytes.size());
    }
    if (!data.IsNumeric()) return 0;
    const double x = data.ToDouble();
    if (p == "uchar") {
        f.WriteValue(WholeChecked<uint8_t>(x));
        return -1;
    }
    if (p == "short") {
        f.WriteValue(WholeChecked<int16_t>(x));
        return 1;
    }
    if (p == "long") {
        f.WriteValue(WholeChecked<int32_t>(x));
        return 1;
    }
    if (p == "double") {
        f.WriteValue(x);
        return 1;
    }
    return 0;
}

std::string deblank(const Variant& codes, const std::string& kind) {
    return DeblankImpl(codes, kind, false, "deblank");
}

std::string deblank1(const Variant& codes, const std::string& kind) {
    return DeblankImpl(codes, kind, true, "deblank1");
}

// Does the same work as deblank1; only the name in the error message differs.
std::string deblank_row(const Variant& codes, const std::string& kind) {
    return DeblankImpl(codes, kind, true, "deblank");
}

int32_t WriteTextRecord(files::BinaryFile& file, const std::string& text) {
    const std::string bytes = vb::BytesFromText(text);
    // The limit applies to the encoded bytes, since the count field has 16 bits. The error comes
    // before the first write, so no partial record is left behind.
    if (bytes.size() > 65535) vb::Raise(vb::Overflow);
    file.WriteValue(static_cast<uint16_t>(bytes.size()));
    file.Write(std::as_bytes(std::span<const char>(bytes)));
    return static_cast<int32_t>(2 + bytes.size());
}

bool ReadTextRecord(files::BinaryFile& file, std::string& text) {
    const int64_t length = file.Length();
    if (file.Position() + 1 > length) return false;
    const auto n = file.ReadValue<uint16_t>();
    // The last byte of the text lies at Position() + n - 1: with n = 5 at position 15 that is 19.
    // A count of 0 passes and gives an empty text. On failure `text` keeps its value, but the
    // position has already moved past the count.
    if (file.Position() + n - 1 > length) return false;
    std::string bytes(n, '\0');
    file.Read(std::as_writable_bytes(std::span<char>(bytes)));
    text = vb::TextFromBytes(bytes);
    return true;
}

// Only the file-name part is searched, so a dot in a folder name does not stop the extension from
// being added.
std::string WithDefaultExtension(const std::string& FileName, const std::string& extension) {
    if (files::FileNamePart(FileName).find('.') != std::string::npos) return FileName;
    return FileName + "." + extension;
}

}  // namespace audio
