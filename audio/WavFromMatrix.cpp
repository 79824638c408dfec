#include "audio/WavFromMatrix.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <span>
#include <vector>

#include "audio/FileLayer.h"
#include "audio/WavHeaderWriter.h"
#include "matrix/core/MatrixObject.h"
#include "matrix/functions/MatrixFunctions.h"
#include "matrix/real/clsMatrix.h"
#include "platform/files/CodePage.h"
#include "platform/files/FileRuntime.h"
#include "platform/runtime/MsgBox.h"
#include "platform/runtime/VbError.h"

namespace audio {

namespace files = vb::files;

namespace {

constexpr int32_t kHeaderBytes = 44;  // the plain header, without a fact chunk
constexpr size_t kSamplesPerWrite = size_t{1} << 16;

// The file's settings as the argument forms give them.
struct Target {
    int32_t rate = 8000;
    int32_t bits = 16;
    std::string name;
    std::string trailer;
};

Target ReadArguments(const Variant& a2, const Variant& a3, const Variant& a4, const Variant& a6) {
    Target t;
    const auto number = [](const Variant& v) { return static_cast<int32_t>(std::nearbyint(v.ToDouble())); };
    if (!a6.IsMissing()) {
        t.rate = number(a2);
        t.bits = number(a3);
        t.name = a4.ToText();
        t.trailer = a6.ToText();
    } else if (!a4.IsMissing()) {
        t.rate = number(a2);
        if (a3.IsNumeric()) {
            t.bits = number(a3);
            t.name = a4.ToText();
        } else {
            t.name = a3.ToText();
            t.trailer = a4.ToText();
        }
    } else if (!a3.IsMissing()) {
        if (a2.IsNumeric()) {
            t.rate = number(a2);
            t.name = a3.ToText();
        } else {
            t.name = a2.ToText();
            t.trailer = a3.ToText();
        }
    } else {
        t.name = a2.ToText();
    }
    t.name = WithDefaultExtension(t.name, "wav");
    return t;
}

// The samples to write, as a view on the caller's cells (a matrix) or on a converted copy (an
// array), with their shape.
struct Samples {
    const clsMatrix* matrix = nullptr;  // the caller's matrix, or none for an array
    const std::vector<double>* cells = nullptr;
    std::vector<double> owned;
    int32_t rows = 0, columns = 0;
};

bool TakeSamples(const Variant& data, Samples& s) {
    if (data.IsObject()) {
        const auto* m = dynamic_cast<const clsMatrix*>(data.Object().get());
        if (!m) return false;
        s.matrix = m;
        s.cells = &m->Cells();
        s.rows = m->size1;
        s.columns = m->size2;
        return true;
    }
    if (!data.IsArray()) return false;
    const AnyArray& a = data.Arr();
    if (a.Rank() < 1 || a.Rank() > 2) return false;
    std::vector<double> values(a.size());
    for (size_t k = 0; k < values.size(); ++k) {
        const Variant v = a.At(k);
        if (!v.IsNumber()) return false;
        values[k] = v.ToDouble();
    }
    s.owned = std::move(values);
    s.cells = &s.owned;
    s.rows = a.Rank() == 1 ? 1 : a.UBound(1) - a.LBound(1) + 1;
    s.columns = a.Rank() == 1 ? static_cast<int32_t>(a.size()) : a.UBound(2) - a.LBound(2) + 1;
    return true;
}

// The peak of the samples and their largest value, found as the matrix language does: the pair
// [smallest largest], its absolute values, their maximum.
struct Peak {
    double peak = 0, largest = 0;
};

Peak PeakOf(const Samples& s) {
    std::shared_ptr<clsMatrix> pair;
    if (s.matrix) {
        pair = s.matrix->Minmax();
    } else {
        Array<double> v = Array<double>::Vector(1, static_cast<int32_t>(s.cells->size()));
        v.Cells() = *s.cells;
        pair = minmax_array(v);
    }
    if (!pair) return {};
    return {pair->AbsM()->Max(), pair->Real(1, 2)};
}

// Converts the samples frame by frame and writes them in pieces of a bounded size.
template <class Code>
void WriteCodes(files::BinaryFile& f, const std::vector<double>& cells, bool channelsAreRows, int32_t rows,
                int64_t frames, int32_t channels, int B, double divisor, bool oneToBelow, double epsilon) {
    std::vector<Code> codes;
    codes.reserve(kSamplesPerWrite);
    const auto flush = [&] {
        f.WriteValues(std::span<const Code>(codes));
        codes.clear();
    };
    for (int64_t s = 0; s < frames; ++s) {
        for (int32_t c = 0; c < channels; ++c) {
            const size_t k = channelsAreRows ? static_cast<size_t>(c + s * rows) : static_cast<size_t>(s + int64_t{c} * rows);
            double x = cells[k];
            if (divisor != 1) x = x / divisor;
            if (oneToBelow && x == 1.0) x = 1.0 - epsilon;
            const int32_t code = PcmCode(x, B);
            codes.push_back(static_cast<Code>(B == 1 ? static_cast<uint8_t>(code) : code));
            if (codes.size() == kSamplesPerWrite) flush();
        }
    }
    flush();
}

}  // namespace

int32_t PcmCode(double x, int bytes) {
    double lo, hi, r;
    switch (bytes) {
        case 1:
            lo = 0, hi = 255, r = std::nearbyint(x * 128.0 + 128.0);
            break;
        case 2:
            lo = -32768, hi = 32767, r = std::nearbyint(x * 32768.0);
            break;
        default:
            lo = -2147483648.0, hi = 2147483647.0, r = std::nearbyint(x * 2147483647.0);
            break;
    }
    if (std::isnan(r)) return bytes == 1 ? 128 : 0;
    return static_cast<int32_t>(std::clamp(r, lo, hi));
}

std::shared_ptr<clsMatrix> minmax_array(const Array<double>& arr) {
    // The real matrix's own search in pairs, on a row of the elements.
    auto row = std::make_shared<clsMatrix>();
    row->SetRealAll(Array<double>::Vector(1, static_cast<int32_t>(arr.size())));
    row->Cells() = arr.Cells();
    return row->Minmax();
}

bool wavwrite_matrix(const Variant& data, const Variant& a2, const Variant& a3, const Variant& a4,
                     const Variant& flag, const Variant& a6) {
    const Target t = ReadArguments(a2, a3, a4, a6);
    const int32_t B = (t.bits + 7) / 8;
    // A width without a sample code is refused before the file is touched.
    if (B != 1 && B != 2 && B != 4) {
        vb::MsgBox("Cannot write WAVE files with more than 16 bits/sample.", vb::vbOKOnly);
        return false;
    }
    Samples s;
    if (!TakeSamples(data, s)) {
        vb::MsgBox("Incorrect First parametr", vb::vbOKOnly);
        return false;
    }
    const bool channelsAreRows = s.columns >= 3 && s.rows < 3;
    const int32_t channels = channelsAreRows ? s.rows : s.columns;
    const int64_t frames = channelsAreRows ? s.columns : s.rows;
    const int64_t D = frames * channels * B;
    if (D + kHeaderBytes + 1 > std::numeric_limits<int32_t>::max() || channels > INT16_MAX ||
        int64_t{channels} * B * t.rate > std::numeric_limits<int32_t>::max()) {
        ErrorUsing("wavwrite_matrix", vb::ErrorDescription(vb::Overflow));
        return false;
    }

    // Scaling (flag 0): a peak above full scale is brought to 1 - epsilon; a largest sample of
    // exactly 1.0 (which has no code) becomes 1 - epsilon; nothing is scaled up.
    const double epsilon = B == 1 ? 1.0 / 128 : B == 2 ? 1.0 / 32768 : 0.0;
    double divisor = 1;
    bool oneToBelow = false;
    if (flag.ToDouble() == 0) {
        const Peak p = PeakOf(s);
        if (p.peak > 1) {
            divisor = p.peak / (1 - epsilon);
            if (!s.matrix) {
                Array<double> v = Array<double>::Vector(1, static_cast<int32_t>(s.owned.size()));
                v.Cells() = std::move(s.owned);
                s.owned = std::move(RdivideArray(v, divisor).Cells());
                s.cells = &s.owned;
                divisor = 1;
            }
        } else if (p.largest == 1.0) {
            oneToBelow = true;
        }
    }

    // A file that cannot be opened shows the writer's own message (and why, for a target that may
    // not be written); the layer's reason is not shown besides it.
    return WriteReporting("wavwrite_matrix", [&] {
        // A write that fails drops the file cut short with `open`; the old one stays.
        files::FileNumber open = CreateWave(t.name, PcmFormat(channels, t.rate, t.bits), static_cast<int32_t>(D));
        if (!open) return false;
        files::BinaryFile& f = files::File(open.get());
        const auto write = [&]<class Code>(Code) {
            WriteCodes<Code>(f, *s.cells, channelsAreRows, s.rows, frames, channels, B, divisor, oneToBelow, epsilon);
        };
        if (B == 1) write(uint8_t{});
        if (B == 2) write(int16_t{});
        if (B == 4) write(int32_t{});
        if (D % 2) f.WriteValue<uint8_t>(0);
        if (!t.trailer.empty()) {
            const std::string bytes = vb::BytesFromText(t.trailer);
            f.Write(std::as_bytes(std::span<const char>(bytes)));
        }
        open.Close();
        return true;
    });
}

}  // namespace audio
