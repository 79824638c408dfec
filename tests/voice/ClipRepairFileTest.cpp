// The clipping repair of a WAV file: the result's name, a clean file back unchanged but for the
// gain and aligned sample for sample, clipped music and clipped recorded speech brought closer to
// the unclipped sound with left and right in their places, the progress and the cancel between
// blocks, and sources refused or results not written with one message and nothing left behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "RecordingProgressBar.h"
#include "audio/WavFile.h"
#include "audio/WavHeader.h"
#include "platform/runtime/DoEvents.h"
#include "tests/support/BadWavInputs.h"
#include "tests/support/ProcessState.h"
#include "tests/support/RecordingMsgBox.h"
#include "tests/support/WavBytes.h"
#include "voice/ModOverPolynom.h"

namespace fs = std::filesystem;

namespace {

using Channels = std::vector<std::vector<double>>;

fs::path Folder() { return wavbytes::FixtureFolder("cliprepair"); }

// Writes channels of full-scale samples as a PCM file (16-bit, or 8-bit).
void WriteSound(const fs::path& path, int32_t rate, const Channels& ch, int16_t bits = 16) {
    const auto n = static_cast<int32_t>(ch[0].size());
    const auto channels = static_cast<int16_t>(ch.size());
    wavbytes::ByteBuilder b;
    b.Raw(wavbytes::Header44(1, channels, rate, bits, n * channels * bits / 8));
    for (int32_t i = 0; i < n; ++i) {
        for (const auto& c : ch) {
            if (bits == 16) b.I16(audio::ToInt16Sample(c[i]));
            else b.U8(static_cast<uint8_t>(std::clamp(std::nearbyint(c[i] * 128 + 128), 0.0, 255.0)));
        }
    }
    wavbytes::WriteBytes(path, b.bytes());
}

Channels ReadSound(const fs::path& path) {
    const audio::WaveInfo w = audio::wavread(path.string());
    Array<double> a;
    EXPECT_TRUE(audio::ReadWaveRange(w, path.string(), a));
    Channels ch(static_cast<size_t>(w.Channels), std::vector<double>(static_cast<size_t>(w.Frames)));
    for (int32_t k = 0; k < w.Frames; ++k)
        for (int c = 0; c < w.Channels; ++c) ch[c][k] = a.Cells()[static_cast<size_t>(k) * w.Channels + c];
    return ch;
}

std::vector<double> Tones(int32_t rate, size_t n, double amplitude, double f1, double f2) {
    std::vector<double> x(n);
    for (size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / rate;
        x[i] = amplitude * (0.7 * std::sin(2 * M_PI * f1 * t) + 0.3 * std::sin(2 * M_PI * f2 * t + 1));
    }
    return x;
}

// Clipped at full scale, as a 16-bit recording of a too loud signal is.
std::vector<double> Clipped(std::vector<double> x) {
    for (double& v : x) v = std::clamp(v, -1.0, 32767.0 / 32768.0);
    return x;
}

// The error of `y` against `original` after the best gain in each window of `w` samples (the
// repair's gain rides slowly, so only its short-time shape is compared).
double GainMatchedError(const std::vector<double>& original, const std::vector<double>& y, size_t w) {
    double error = 0;
    for (size_t a = 0; a + w <= original.size(); a += w) {
        double oy = 0, yy = 0, oo = 0;
        for (size_t k = a; k < a + w; ++k) {
            oy += original[k] * y[k];
            yy += y[k] * y[k];
            oo += original[k] * original[k];
        }
        error += yy > 0 ? oo - oy * oy / yy : oo;
    }
    return error;
}

// The lag (within +-range) at which y follows x best.
int BestLag(const std::vector<double>& x, const std::vector<double>& y, int range) {
    int best = 0;
    double bestSum = -1e300;
    for (int lag = -range; lag <= range; ++lag) {
        double sum = 0;
        for (size_t k = static_cast<size_t>(range); k + range < x.size(); ++k) sum += x[k] * y[k + lag];
        if (sum > bestSum) bestSum = sum, best = lag;
    }
    return best;
}

// Band-limited interpolation (a Hann-windowed sinc of 16 samples each side) from rate r0 to r1.
std::vector<double> Resampled(const std::vector<double>& x, int32_t r0, int32_t r1) {
    const size_t n = x.size() * static_cast<size_t>(r1) / static_cast<size_t>(r0);
    std::vector<double> y(n);
    const int half = 16;
    for (size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) * r0 / r1;
        const auto k0 = static_cast<long>(t);
        double sum = 0;
        for (long k = k0 - half; k <= k0 + half + 1; ++k) {
            if (k < 0 || k >= static_cast<long>(x.size())) continue;
            const double d = t - static_cast<double>(k);
            if (std::abs(d) >= half + 1) continue;
            const double sinc = d == 0 ? 1.0 : std::sin(M_PI * d) / (M_PI * d);
            sum += x[static_cast<size_t>(k)] * sinc * (0.5 + 0.5 * std::cos(M_PI * d / (half + 1)));
        }
        y[i] = sum;
    }
    return y;
}

double Correlation(const std::vector<double>& x, const std::vector<double>& y) {
    double xy = 0, xx = 0, yy = 0;
    for (size_t k = 0; k < x.size(); ++k) xy += x[k] * y[k], xx += x[k] * x[k], yy += y[k] * y[k];
    return xy / std::sqrt(xx * yy);
}

struct Repaired {
    std::string path;
    int16_t quality = -1;
};

Repaired Repair(const fs::path& source, vb::ProgressBar* bar = nullptr) {
    RemoveOverStop = 0;
    Repaired r;
    r.path = RemoveOverFromWave(source.string(), r.quality, bar);
    return r;
}

TEST(ClipRepairFile, ResultLiesBesideTheSourceWithTmpAddedToItsName) {
    EXPECT_EQ(ClipRepairOutputPath("/jobs/MusicJob1/segments/song.wav"), "/jobs/MusicJob1/segments/songtmp.wav");
    EXPECT_EQ(ClipRepairOutputPath("/a/Take 2.WAV"), "/a/Take 2tmp.wav");
    EXPECT_EQ(ClipRepairOutputPath("x.wav"), "xtmp.wav");
}

// The engine needs a frame N of at least one sample (51 Hz and above) and a delay line of at most
// 32766 samples (up to 2463035 Hz).
TEST(ClipRepairFile, RatesTheEngineCanHold) {
    const std::string cannot = "Cannot repair the clipping of this file: ";
    struct Row {
        int32_t rate;
        std::string refusal;
    };
    const Row rows[] = {
        {50, cannot + "its sample rate is too low."}, {51, ""}, {2463035, ""},
        {2463036, cannot + "its sample rate is too high."},
    };
    for (const Row& row : rows) {
        WaveSourceInfo source;
        source.Valid = true;
        source.Channels = 1;
        source.Rate = row.rate;
        source.Bits = 16;
        source.Frames = 1000;
        EXPECT_EQ(ClipRepairRefusal(source), row.refusal) << row.rate;
    }
}

// Never beyond +-0.8: the same samples come back (the gain stays 1), in their places, with the
// source's rate, width, channels and frame count.
TEST(ClipRepairFile, CleanFileComesBackUnchangedAndAligned) {
    struct Row {
        int32_t rate;
        int channels;
        int16_t bits;
    };
    for (const Row& row : {Row{22050, 1, 16}, Row{44100, 2, 16}, Row{11025, 2, 8}, Row{48000, 1, 8}}) {
        SCOPED_TRACE(std::to_string(row.rate) + "/" + std::to_string(row.channels) + "/" + std::to_string(row.bits));
        const fs::path in = Folder() / "clean.wav";
        Channels ch;
        for (int c = 0; c < row.channels; ++c) ch.push_back(Tones(row.rate, row.rate * 3 / 2, 0.7, 300 + 200 * c, 900));
        WriteSound(in, row.rate, ch, row.bits);
        RecordingMsgBox boxes;
        const Repaired r = Repair(in);
        ASSERT_EQ(r.path, (Folder() / "cleantmp.wav").string());
        EXPECT_EQ(r.quality, 1);
        EXPECT_EQ(boxes.Count(), 0u);
        const audio::WaveInfo w = audio::wavread(r.path);
        EXPECT_EQ(w.SampleRate, row.rate);
        EXPECT_EQ(w.BitsPerSample, row.bits);
        EXPECT_EQ(w.Channels, row.channels);
        EXPECT_EQ(w.DataStart, 45);  // the plain 44-byte header
        const Channels source = ReadSound(in), result = ReadSound(r.path);
        ASSERT_EQ(result[0].size(), source[0].size());
        const double code = row.bits == 16 ? 1.0 / 32768 : 1.0 / 128;
        for (int c = 0; c < row.channels; ++c)
            for (size_t k = 0; k < source[c].size(); ++k) ASSERT_NEAR(result[c][k], source[c][k], code) << c << " " << k;
        fs::remove(r.path);
    }
}

// Music and speech clipped at full scale after being made 1.5 times too loud: the repair is
// closer to the unclipped sound than the clipped file is, with no shift and each channel in its
// place.
TEST(ClipRepairFile, ClippedSoundComesCloserToTheOriginal) {
    struct Case {
        std::string name;
        int32_t rate;
        Channels original;
    };
    std::vector<Case> cases;
    cases.push_back({"stereo music 44100", 44100,
                     {Tones(44100, 88200, 1.5, 220, 530), Tones(44100, 88200, 1.5, 330, 810)}});
    cases.push_back({"mono music 22050", 22050, {Tones(22050, 44100, 1.5, 260, 610)}});
    {
        // The recording (8000 Hz) at a rate of music: at 8000 Hz the engine's predictor has order 4,
        // too low to follow a voice through its clipped peaks.
        std::vector<double> loud = Resampled(ReadSound(fs::path(TEST_DATA_DIR) / "speech-8k.wav")[0], 8000, 22050);
        double peak = 0;
        for (double v : loud) peak = std::max(peak, std::abs(v));
        for (double& v : loud) v *= 1.5 / peak;
        cases.push_back({"recorded speech 22050", 22050, {loud}});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path in = Folder() / "loud.wav";
        Channels clipped;
        for (const auto& o : c.original) clipped.push_back(Clipped(o));
        WriteSound(in, c.rate, clipped);
        const Repaired r = Repair(in);
        ASSERT_FALSE(r.path.empty());
        const Channels result = ReadSound(r.path);
        ASSERT_EQ(result.size(), c.original.size());
        const size_t window = static_cast<size_t>(c.rate / 100);  // 10 ms
        for (size_t ch = 0; ch < c.original.size(); ++ch) {
            SCOPED_TRACE(ch);
            ASSERT_EQ(result[ch].size(), c.original[ch].size());
            const double before = GainMatchedError(c.original[ch], clipped[ch], window);
            const double after = GainMatchedError(c.original[ch], result[ch], window);
            EXPECT_LT(after, 0.7 * before) << "clipped " << before << ", repaired " << after;
            EXPECT_EQ(BestLag(c.original[ch], result[ch], 40), 0);
            if (c.original.size() == 2) {
                EXPECT_GT(Correlation(c.original[ch], result[ch]), Correlation(c.original[1 - ch], result[ch]) + 0.3);
            }
        }
        fs::remove(r.path);
    }
}

// The progress: Value 0, Min 0, Max K + 2, then one step per whole second, one for the rest and
// Max at the end; a file shorter than a second shows 0, 1, 2.
TEST(ClipRepairFile, ProgressPerSecond) {
    struct Row {
        int32_t frames;
        std::vector<std::string> writes;
    };
    const Row rows[] = {
        {4000, {"Value=0", "Min=0", "Max=2", "Value=1", "Value=2"}},
        {16000, {"Value=0", "Min=0", "Max=4", "Value=1", "Value=2", "Value=3", "Value=4"}},
        {18000, {"Value=0", "Min=0", "Max=4", "Value=1", "Value=2", "Value=3", "Value=4"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.frames);
        const fs::path in = Folder() / "steps.wav";
        WriteSound(in, 8000, {Tones(8000, static_cast<size_t>(row.frames), 0.5, 200, 700)});
        RecordingProgressBar bar;
        int events = 0;
        const Repaired r = [&] {
            const testsupport::Replaced<vb::DoEventsHandler> counting(vb::SetDoEventsHandler,
                                                                      [&] { ++events; });
            return Repair(in, &bar);
        }();
        EXPECT_FALSE(r.path.empty());
        EXPECT_EQ(bar.Writes, row.writes);
        EXPECT_EQ(events, static_cast<int>(row.writes.size()) - 2 + 1);  // each step, and the delete
        EXPECT_EQ(ReadSound(r.path)[0].size(), static_cast<size_t>(row.frames));
    }
}

// Cancel while block b is worked on (its click runs with the events after block b): the repair
// stops after block b + 1 (the rest counting as the block after the last whole one) and writes
// nothing; an older result stays as it was.
TEST(ClipRepairFile, CancelInBlockStopsAfterTheNextAndWritesNothing) {
    const fs::path in = Folder() / "long.wav";
    WriteSound(in, 8000, {Tones(8000, 3 * 8000 + 500, 0.5, 200, 700)});  // K = 3, Max 5
    for (int b = 0; b <= 2; ++b) {
        SCOPED_TRACE(b);
        wavbytes::WriteBytes(Folder() / "longtmp.wav", {1, 2, 3});
        RecordingProgressBar bar;
        RemoveOverStop = 0;
        int16_t quality = 7;
        const std::string result = [&] {
            const testsupport::Replaced<vb::DoEventsHandler> cancelling(vb::SetDoEventsHandler, [&] {
                if (bar.Value() == b + 1) RemoveOverStop = -1;  // the dialog's cancel
            });
            return RemoveOverFromWave(in.string(), quality, &bar);
        }();
        EXPECT_EQ(result, "");
        EXPECT_EQ(quality, 1);
        EXPECT_EQ(bar.Writes.back(), "Value=" + std::to_string(b + 1));
        EXPECT_EQ(wavbytes::ReadBytes(Folder() / "longtmp.wav"), (wavbytes::Bytes{1, 2, 3}));
    }
    RemoveOverStop = 0;
}

// The file's quality follows the worse channel: a stretch held beyond the threshold for longer than
// the engine can rebuild, in either channel of a stereo file alone, drops it; the clean channel
// comes back as it was.
TEST(ClipRepairFile, QualityOfAStereoFileFollowsTheWorseChannel) {
    const int32_t rate = 22050;
    std::vector<double> held = Tones(rate, 30000, 0.5, 300, 900);
    std::fill(held.begin() + 10000, held.begin() + 10300, 0.9);
    const std::vector<double> clean = Tones(rate, 30000, 0.5, 500, 900);
    struct Row {
        const char* what;
        Channels channels;
        int16_t quality;
    };
    const Row rows[] = {
        {"both clean", {clean, clean}, 1},
        {"left held", {held, clean}, 0},
        {"right held", {clean, held}, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const fs::path in = Folder() / "onechannel.wav";
        WriteSound(in, rate, row.channels);
        const Repaired r = Repair(in);
        ASSERT_FALSE(r.path.empty());
        EXPECT_EQ(r.quality, row.quality);
        const Channels source = ReadSound(in), result = ReadSound(r.path);
        for (size_t c = 0; c < 2; ++c) {
            if (row.channels[c] != clean) continue;
            for (size_t k = 0; k < source[c].size(); ++k) ASSERT_NEAR(result[c][k], source[c][k], 1.0 / 32768) << c << " " << k;
        }
        fs::remove(r.path);
    }
}

// Digital silence: no run, no message, silence back.
TEST(ClipRepairFile, SilenceStaysSilence) {
    const fs::path in = Folder() / "quiet.wav";
    WriteSound(in, 22050, {std::vector<double>(30000, 0.0), std::vector<double>(30000, 0.0)});
    RecordingMsgBox boxes;
    const Repaired r = Repair(in);
    ASSERT_FALSE(r.path.empty());
    EXPECT_EQ(r.quality, 1);
    EXPECT_EQ(boxes.Count(), 0u);
    for (const auto& c : ReadSound(r.path))
        for (double v : c) ASSERT_EQ(v, 0.0);
}

// Every row of the table of unusual inputs: what the sample readers cannot read is refused with
// the same reason as the pitch change gives, before anything is touched (an older result stays);
// everything else is repaired into a file of the frames the source holds.
TEST(ClipRepairFile, EveryRowOfTheBadInputTable) {
    for (const badwav::Case& c : badwav::Cases()) {
        if (c.cutWhileRead || c.output != badwav::Output::Separate) continue;
        SCOPED_TRACE(c.name);
        const fs::path in = Folder() / "row.wav";
        const fs::path out = Folder() / "rowtmp.wav";
        wavbytes::WriteBytes(in, c.file);
        wavbytes::WriteBytes(out, {9, 9, 9});
        RecordingMsgBox boxes;
        const Repaired r = Repair(in);
        const std::vector<std::string> shown = boxes.Prompts();
        if (!c.clipProblem.empty()) {
            EXPECT_EQ(r.path, "");
            ASSERT_FALSE(shown.empty());
            EXPECT_EQ(shown.back(), "Cannot repair the clipping of this file: " + c.clipProblem);
            EXPECT_EQ(fs::file_size(out), 3u);  // untouched
            continue;
        }
        ASSERT_EQ(r.path, out.string());
        const audio::WaveInfo source = [&] {
            const vb::MsgBoxCapture quiet;
            return audio::wavread(in.string());
        }();
        const audio::WaveInfo w = audio::wavread(out.string());
        EXPECT_EQ(w.Frames, source.Frames);
        EXPECT_EQ(w.Channels, source.Channels);
        EXPECT_EQ(w.BitsPerSample, source.BitsPerSample);
    }
}

// Sources without a header: one message, the refusal, and nothing written.
TEST(ClipRepairFile, SourceWithoutAHeaderIsRefusedWithOneMessage) {
    const std::string refusal = "Cannot repair the clipping of this file: it has no readable WAV header.";
    for (const wavbytes::Bytes& bytes : {wavbytes::Bytes(200, 'x'), wavbytes::Bytes{}, wavbytes::Bytes{'R', 'I', 'F', 'F'}}) {
        SCOPED_TRACE(bytes.size());
        const fs::path in = Folder() / "noise.wav";
        wavbytes::WriteBytes(in, bytes);
        RecordingMsgBox boxes;
        const Repaired r = Repair(in);
        EXPECT_EQ(r.path, "");
        EXPECT_EQ(r.quality, 1);
        EXPECT_EQ(boxes.Prompts(), std::vector<std::string>{refusal});
        EXPECT_FALSE(fs::exists(Folder() / "noisetmp.wav"));
    }
    RecordingMsgBox boxes;
    EXPECT_EQ(Repair(Folder() / "missing.wav").path, "");
    EXPECT_EQ(boxes.Prompts(), std::vector<std::string>{refusal});
}

// A result name that may not be written: one message before the run, an empty result, the
// folder under that name left as it was.
TEST(ClipRepairFile, ResultNotWrittenIsAFailure) {
    const fs::path in = Folder() / "blocked.wav";
    WriteSound(in, 8000, {Tones(8000, 9000, 0.5, 200, 700)});
    fs::create_directories(Folder() / "blockedtmp.wav");  // a folder where the result would go
    RecordingMsgBox boxes;
    const Repaired r = Repair(in);
    EXPECT_EQ(r.path, "");
    EXPECT_EQ(boxes.Prompts(),
              (std::vector<std::string>{"Cannot write " + (Folder() / "blockedtmp.wav").string() + ": it is a folder."}));
    EXPECT_TRUE(fs::is_directory(Folder() / "blockedtmp.wav"));
    fs::remove_all(Folder() / "blockedtmp.wav");
}

}  // namespace
