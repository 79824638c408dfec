// Small matrices for the synthesis tests (rows, columns, key tables of equal frames), and the check
// that an operation writes its result under the next free generated name of the program folder.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "audio/WavMatrix.h"
#include "matrix/real/clsMatrix.h"
#include "platform/runtime/ProgramFolder.h"
#include "voice/TalmorFunctions.h"
#include "voice/synthesis/SynthesisVectors.h"

namespace synthfix {

inline std::shared_ptr<clsMatrix> Row(const std::vector<double>& v) { return CopiedRow(v); }

inline std::shared_ptr<clsMatrix> Column(const std::vector<double>& v) {
    auto m = std::make_shared<clsMatrix>();
    m->Initial_matrix(static_cast<int32_t>(v.size()), 1);
    std::copy(v.begin(), v.end(), m->Cells().begin());
    return m;
}

// rows x cols from cells in column-major order.
inline std::shared_ptr<clsMatrix> MatrixOf(int32_t rows, int32_t cols, const std::vector<double>& cells) {
    auto m = std::make_shared<clsMatrix>();
    m->Initial_matrix(rows, cols);
    std::copy(cells.begin(), cells.end(), m->Cells().begin());
    return m;
}

inline std::vector<double> Values(const clsMatrix& m) { return {m.Cells().begin(), m.Cells().end()}; }

// A key table of F-sample frames with the given classes.
inline std::shared_ptr<clsMatrix> Key(int32_t F, const std::vector<double>& classes) {
    const auto n = static_cast<int32_t>(classes.size());
    std::vector<double> cells(static_cast<size_t>(n) * 3);
    for (int32_t f = 0; f < n; ++f) {
        cells[f] = f * F + 1;
        cells[n + f] = (f + 1) * F;
        cells[2 * n + f] = classes[static_cast<size_t>(f)];
    }
    return MatrixOf(n, 3, cells);
}

// With prefix1.wav and prefix2.wav taken in the program folder, `run` (which must succeed) writes
// prefix3.wav; it returns its facade, whose release would delete the file. The two names are taken
// by folders, which the release of other tests' facades leaves alone (it deletes such files);
// a result that such a release deleted before it was looked at is made again.
inline void ExpectThirdGeneratedName(const std::string& prefix,
                                     const std::function<std::unique_ptr<TalmorFunctions>()>& run) {
    const std::filesystem::path folder = vb::ProgramFolder();
    const auto name = [&](int k) { return folder / (prefix + std::to_string(k) + ".wav"); };
    for (int k = 1; k <= 2; ++k) std::filesystem::create_directories(name(k));
    bool wroteThird = false;
    for (int attempt = 0; attempt < 5 && !wroteThird; ++attempt) {
        std::filesystem::remove(name(3));
        const std::unique_ptr<TalmorFunctions> facade = run();
        wroteThird = audio::wavread_matrix(name(3).string()).bits > 0;
    }
    EXPECT_TRUE(wroteThird) << prefix;
    for (int k = 1; k <= 3; ++k) std::filesystem::remove_all(name(k));
}

}  // namespace synthfix
