// The facade's voice transformations on WAV files: the pitch of synthetic and recorded voices
// moved by Q_P (measured here by an autocorrelation estimate of their own, on voiced frames), the
// duration kept, no clipping, silence and unvoiced sound passed without bursts; the ratios'
// defaults and limits, the progress, the generated result names, stereo and other rates, and the
// inputs they refuse with one message.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <cstdio>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "audio/WavMatrix.h"
#include "matrix/real/clsMatrix.h"
#include "platform/runtime/ProgramFolder.h"
#include "tests/support/RecordingMsgBox.h"
#include "tests/support/WavBytes.h"
#include "tests/voice/RecordingProgressBar.h"
#include "tests/voice/SynthesisFixtures.h"
#include "tests/voice/SyntheticVoice.h"
#include "voice/FacadeWindow.h"
#include "voice/TalmorFunctions.h"

namespace {

namespace fs = std::filesystem;
using Vec = std::vector<double>;

const std::string kNoInput = "For Analysing need Filename or Sound as clsmatrix";

fs::path Folder() { return wavbytes::FixtureFolder("voice-transform"); }

class TestWindow final : public FacadeWindow {
public:
    RecordingProgressBar bar;
    int pointer = 0;
    std::vector<int> pointers;  // every pointer set, in order
    vb::ProgressBar& FillBarPicH1() override { return bar; }
    int MousePointer() const override { return pointer; }
    void MousePointer(int p) override { pointer = p, pointers.push_back(p); }
};

enum class Method { Psola, Lpc };
const char* Name(Method m) { return m == Method::Psola ? "PsolaTransform" : "LPCTransform"; }

// Runs a transformation on a fresh facade; true when the file was written.
struct Outcome {
    bool done = false;
    double Q_P = 0, Q_VT = 0;
    int16_t percent = 0;
    std::string out;
};
Outcome Transform(Method m, const fs::path& in, const fs::path& out, double qp, double qvt, TestWindow& w,
              double nasality = 0, double hoarse = 0) {
    TalmorFunctions facade;
    facade.InFileName(in.string());
    facade.OutFileName(out.string());
    facade.Q_P(qp);
    facade.Q_VT(qvt);
    facade.Nasality(nasality);
    facade.Hoarse(hoarse);
    Outcome r;
    r.done = m == Method::Psola ? facade.PsolaTransform(w) == 0 : !facade.LPCTransform(w);
    r.Q_P = facade.Q_P();
    r.Q_VT = facade.Q_VT();
    r.percent = facade.TransformPersent();
    r.out = facade.OutFileName();
    return r;
}

struct Sound {
    int32_t rate = 0, bits = 0, channels = 0;
    Vec x;  // first channel
};
Sound Read(const fs::path& path) {
    const audio::WavReadResult r = audio::wavread_matrix(path.string());
    Sound s;
    if (r.bits == -1 || !r.samples) return s;
    s.rate = r.rate;
    s.bits = r.bits;
    const clsMatrix& m = *r.samples;
    s.channels = m.size1 == 1 ? 1 : m.size2;
    const int32_t frames = m.size1 == 1 ? m.size2 : m.size1;
    s.x.assign(m.Cells().begin(), m.Cells().begin() + frames);
    return s;
}

fs::path WriteVoice(const std::string& name, const Vec& x, int32_t rate, int channels = 1) {
    const fs::path path = Folder() / name;
    EXPECT_TRUE(synthvoice::WriteWav(path.string(), x, rate, channels));
    return path;
}

// --- An independent pitch estimate ----------------------------------------------------------

// The pitch (Hz) of every 40 ms frame (10 ms apart) that is no more than 40 dB below the loudest
// and whose normalised autocorrelation has a clear peak between 60 and 500 Hz, placed between lags
// by a parabola; 0 for other frames.
Vec FramePitches(const Vec& x, int32_t rate) {
    const int W = int(0.04 * rate), hop = int(0.01 * rate);
    const int lo = int(rate / 500.0), hi = int(rate / 60.0) + 1;
    Vec energy;
    for (int start = 0; start + W + hi + 1 < int(x.size()); start += hop) {
        double e = 0;
        for (int i = 0; i < W; ++i) e += x[size_t(start + i)] * x[size_t(start + i)];
        energy.push_back(e);
    }
    const double loudest = energy.empty() ? 0 : *std::max_element(energy.begin(), energy.end());
    Vec pitches;
    for (size_t frame = 0; frame < energy.size(); ++frame) {
        const int start = int(frame) * hop;
        const double e0 = energy[frame];
        if (e0 <= 0 || e0 < 1e-4 * loudest) {
            pitches.push_back(0);
            continue;
        }
        Vec r(size_t(hi + 2), 0.0);
        for (int lag = lo - 1; lag <= hi + 1; ++lag) {
            double c = 0, e1 = 0;
            for (int i = 0; i < W; ++i) {
                c += x[size_t(start + i)] * x[size_t(start + i + lag)];
                e1 += x[size_t(start + i + lag)] * x[size_t(start + i + lag)];
            }
            r[size_t(lag)] = c / std::sqrt(e0 * e1 + 1e-20);
        }
        const double best = *std::max_element(r.begin() + lo, r.begin() + hi + 1);
        // The first local peak close to the best: the period, not a multiple of it.
        int lag = 0;
        for (int k = lo; k <= hi; ++k)
            if (r[size_t(k)] >= 0.9 * best && r[size_t(k)] >= r[size_t(k - 1)] && r[size_t(k)] >= r[size_t(k + 1)]) {
                lag = k;
                break;
            }
        if (best < 0.8 || lag == 0) {
            pitches.push_back(0);
            continue;
        }
        const double a = r[size_t(lag - 1)], b = r[size_t(lag)], c = r[size_t(lag + 1)];
        const double d = a - 2 * b + c;
        const double shift = d < 0 ? 0.5 * (a - c) / d : 0;
        pitches.push_back(rate / (lag + shift));
    }
    return pitches;
}

double Median(Vec v) {
    if (v.empty()) return NAN;
    std::nth_element(v.begin(), v.begin() + long(v.size() / 2), v.end());
    return v[v.size() / 2];
}

// The median pitch error in cents over frames voiced in both: the output's pitch against the
// source's divided by Q_P, frame by frame (the duration is kept, so the frames line up), skipping
// the frames next to a change of voicing. `voiced` receives the number of frames compared.
double MedianCentsError(const Vec& in, const Vec& out, int32_t rate, double qp, size_t* voiced = nullptr) {
    const Vec a = FramePitches(in, rate), b = FramePitches(out, rate);
    Vec errors;
    for (size_t f = 2; f + 2 < std::min(a.size(), b.size()); ++f) {
        bool steady = true;
        for (size_t k = f - 2; k <= f + 2; ++k) steady = steady && a[k] > 0 && b[k] > 0;
        if (steady) errors.push_back(std::abs(1200 * std::log2(b[f] / (a[f] / qp))));
    }
    if (voiced) *voiced = errors.size();
    return Median(errors);
}

Vec SteadyVoice(double hz, double seconds, int32_t rate) {
    return synthvoice::Synthesize(synthvoice::LowVoice(synthvoice::Steady(hz), seconds, rate));
}

// --- The pitch moves, the duration stays ----------------------------------------------------

TEST(VoiceTransform, MovesThePitchOfASyntheticVoiceByQ_P) {
    struct Case {
        Method method;
        double qp;
        synthvoice::Voice voice;
    };
    const Case cases[] = {
        {Method::Psola, 0.8, synthvoice::LowVoice(synthvoice::Steady(120), 5, 22050)},
        {Method::Psola, 1.25, synthvoice::LowVoice(synthvoice::Steady(120), 5, 22050)},
        {Method::Psola, 0.8, synthvoice::HighVoice(synthvoice::Vibrato(220, 0.03, 5), 5, 22050)},
        {Method::Psola, 1.25, synthvoice::HighVoice(synthvoice::Glide(180, 260, 5), 5, 44100)},
        {Method::Lpc, 0.8, synthvoice::LowVoice(synthvoice::Steady(120), 5, 22050)},
        {Method::Lpc, 1.25, synthvoice::LowVoice(synthvoice::Steady(120), 5, 22050)},
        {Method::Lpc, 0.8, synthvoice::HighVoice(synthvoice::Vibrato(220, 0.03, 5), 5, 22050)},
        {Method::Lpc, 1.25, synthvoice::HighVoice(synthvoice::Glide(180, 260, 5), 5, 44100)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(Name(c.method)) + " Q_P " + std::to_string(c.qp) + " rate " + std::to_string(c.voice.Rate));
        const Vec x = synthvoice::Synthesize(c.voice);
        const fs::path in = WriteVoice("voice.wav", x, c.voice.Rate), out = Folder() / "moved.wav";
        TestWindow w;
        ASSERT_TRUE(Transform(c.method, in, out, c.qp, 1.0, w).done);
        const Sound y = Read(out);
        ASSERT_EQ(y.rate, c.voice.Rate);
        size_t voiced = 0;
        const double cents = MedianCentsError(x, y.x, y.rate, c.qp, &voiced);
        EXPECT_GT(voiced, 400u);
        std::printf("%s Q_P %.2f rate %d: median error %.1f cents over %zu frames\n", Name(c.method), c.qp,
                    int(c.voice.Rate), cents, voiced);
        // Within the method's resolution: the spacing ratio is quantised to 1/N (at most 4 cents at
        // N = 220), and the pitch-synchronous result is resampled to the source's length after a
        // stretch whose end falls short by up to about 2.5 N (about 7 cents over 5 s).
        EXPECT_LT(cents, 12.0);
        // The duration stays within a frame of the source's.
        const int N = int(std::nearbyint(c.voice.Rate * 220.0 / 22050));
        EXPECT_NEAR(double(y.x.size()), double(x.size()), N);
    }
}

TEST(VoiceTransform, MovesThePitchOfRecordedVoicesByQ_P) {
    for (const char* file : {"speech-8k.wav", "speech-male-8k.wav"}) {
        // The recorded prompt four times over, so that its ends weigh little.
        const Sound clip = Read(fs::path(TEST_DATA_DIR) / file);
        ASSERT_EQ(clip.rate, 8000) << file;
        Vec x;
        for (int k = 0; k < 4; ++k) x.insert(x.end(), clip.x.begin(), clip.x.end());
        const fs::path in = WriteVoice("speech.wav", x, 8000);
        for (Method m : {Method::Psola, Method::Lpc}) {
            for (double qp : {0.8, 1.25}) {
                SCOPED_TRACE(std::string(file) + " " + Name(m) + " Q_P " + std::to_string(qp));
                const fs::path out = Folder() / "speech-moved.wav";
                TestWindow w;
                ASSERT_TRUE(Transform(m, in, out, qp, 1.0, w).done);
                const Sound y = Read(out);
                size_t voiced = 0;
                const double cents = MedianCentsError(x, y.x, 8000, qp, &voiced);
                EXPECT_GT(voiced, 80u);
                std::printf("%s %s Q_P %.2f: median error %.1f cents over %zu frames\n", file, Name(m), qp, cents,
                            voiced);
                // Real speech changes its pitch within a frame, so the frame-by-frame comparison
                // is looser than on the synthetic voices.
                EXPECT_LT(cents, 20.0);
                EXPECT_NEAR(double(y.x.size()), double(x.size()), 80);
            }
        }
    }
}

// A scaled vocal tract changes the gain of the filtering; the linear-prediction transformation
// keeps its result within 3 dB of the loudness the same Q_P gives with the tract unscaled (Q_VT =
// Q_P), over a grid of both ratios, on a synthetic and on a recorded voice kept quiet enough that
// the writer never scales a result down.
TEST(VoiceTransform, LinearPredictionKeepsTheLoudnessWhenTheTractIsScaled) {
    const auto rms = [](const Vec& y) {
        return y.empty() ? 0.0 : std::sqrt(std::inner_product(y.begin(), y.end(), y.begin(), 0.0) / double(y.size()));
    };
    synthvoice::Voice low = synthvoice::LowVoice(synthvoice::Glide(110, 150, 1.5), 1.5, 22050);
    low.Peak = 0.25;
    const Sound clip = Read(fs::path(TEST_DATA_DIR) / "speech-8k.wav");
    Vec speech = clip.x;
    const double peak = std::abs(*std::max_element(speech.begin(), speech.end(), [](double a, double b) {
        return std::abs(a) < std::abs(b);
    }));
    for (double& s : speech) s *= 0.25 / peak;
    const struct {
        const char* what;
        Vec x;
        int32_t rate;
    } voices[] = {{"synthetic low voice", synthvoice::Synthesize(low), 22050}, {"recorded voice", speech, 8000}};
    for (const auto& v : voices) {
        const fs::path in = WriteVoice("loudness.wav", v.x, v.rate), out = Folder() / "loudness-out.wav";
        const auto loudness = [&](double qp, double qvt) {
            TestWindow w;
            EXPECT_TRUE(Transform(Method::Lpc, in, out, qp, qvt, w).done);
            return rms(Read(out).x);
        };
        for (double qp : {0.8, 1.0, 1.25}) {
            const double unscaled = loudness(qp, qp);
            ASSERT_GT(unscaled, 0) << v.what;
            for (double qvt : {0.7, 0.8, 0.9, 1.0, 1.2, 1.5}) {
                const double dB = 20 * std::log10(loudness(qp, qvt) / unscaled);
                std::printf("%s Q_P %.2f Q_VT %.2f: %+.2f dB against the unscaled tract\n", v.what, qp, qvt, dB);
                EXPECT_LE(std::abs(dB), 3.0) << v.what << " Q_P " << qp << " Q_VT " << qvt;
            }
        }
    }
}

TEST(VoiceTransform, NeverClips) {
    // A loud voice whose stretched and rebuilt waveform exceeds full scale is scaled down whole.
    synthvoice::Voice v = synthvoice::LowVoice(synthvoice::Steady(110), 1.0, 22050);
    v.Peak = 0.999;
    const Vec x = synthvoice::Synthesize(v);
    const fs::path in = WriteVoice("loud.wav", x, 22050);
    for (Method m : {Method::Psola, Method::Lpc}) {
        for (double qp : {0.8, 1.25}) {
            TestWindow w;
            ASSERT_TRUE(Transform(m, in, Folder() / "loud-out.wav", qp, 1.0, w).done) << Name(m);
            const Vec y = Read(Folder() / "loud-out.wav").x;
            const auto atFullScale = std::count_if(y.begin(), y.end(), [](double s) { return std::abs(s) >= 32766.5 / 32768; });
            EXPECT_LE(atFullScale, 1) << Name(m) << " " << qp;
        }
    }
}

TEST(VoiceTransform, SilenceAndUnvoicedSoundPassWithoutBursts) {
    // Silence stays silence; a voice with noise between its words keeps the noise's level there.
    synthvoice::Voice v = synthvoice::LowVoice(synthvoice::Between(synthvoice::Steady(130), 0.5, 1.0), 1.5, 22050);
    v.NoiseWhereSilent = 0.05;
    const Vec speechy = synthvoice::Synthesize(v);
    struct Case {
        const char* what;
        Vec x;
        double limit;  // the largest magnitude allowed where the source is unvoiced
    };
    const Case cases[] = {
        {"silence", Vec(33075, 0.0), 0.0},
        {"noise around a voiced stretch", speechy, 0.05 * 1.6 * 1.5},
    };
    for (const Case& c : cases) {
        const fs::path in = WriteVoice("quiet.wav", c.x, 22050);
        for (Method m : {Method::Psola, Method::Lpc}) {
            SCOPED_TRACE(std::string(c.what) + " " + Name(m));
            TestWindow w;
            const Outcome r = Transform(m, in, Folder() / "quiet-out.wav", 0.8, 1.0, w);
            if (!r.done) continue;  // a source without any voice may be refused with a message
            const Vec y = Read(Folder() / "quiet-out.wav").x;
            // The first 0.4 s lie in the unvoiced part.
            double peak = 0;
            for (size_t i = 0; i < std::min<size_t>(y.size(), 8820); ++i) peak = std::max(peak, std::abs(y[i]));
            EXPECT_LE(peak, c.limit + 1.0 / 32768);
        }
    }
}

// --- Ratios, progress, names ----------------------------------------------------------------

TEST(VoiceTransform, RatiosTakeTheirDefaultsAndLimits) {
    const fs::path in = WriteVoice("ratios.wav", SteadyVoice(140, 0.5, 22050), 22050);
    struct Case {
        Method method;
        double qp, qvt, soundDP, targetDP;
        double wantQP, wantQVT;
    };
    const Case cases[] = {
        {Method::Psola, 0, 1, 0, 165, 1, 1},
        {Method::Psola, 0, 1, 110, 165, 1.5, 1},
        {Method::Psola, 0, 0.5, 110, 220, 2, 1.25},
        {Method::Psola, 2, 1, 0, 0, 2, 1.25},
        {Method::Psola, 0.5, 1, 0, 0, 0.5, 0.5 / 0.6},
        {Method::Psola, 1.6, 1, 0, 0, 1.6, 1},
        {Method::Psola, 1, 0, 0, 0, 1, 1},
        {Method::Lpc, 0, 1, 0, 165, 1, 1},
        {Method::Lpc, 2, 1, 0, 0, 2, 2 / 1.8},
        {Method::Lpc, 0.5, 1, 0, 0, 0.5, 0.5 / 0.6},
        {Method::Lpc, 1.8, 1, 0, 0, 1.8, 1},
    };
    for (const Case& c : cases) {
        TalmorFunctions facade;
        facade.InFileName(in.string());
        facade.OutFileName((Folder() / "ratios-out.wav").string());
        facade.Q_P(c.qp);
        facade.Q_VT(c.qvt);
        facade.SoundDP(c.soundDP);
        facade.TargetDP(c.targetDP);
        TestWindow w;
        const bool done = c.method == Method::Psola ? facade.PsolaTransform(w) == 0 : !facade.LPCTransform(w);
        EXPECT_TRUE(done) << Name(c.method) << " " << c.qp;
        EXPECT_DOUBLE_EQ(facade.Q_P(), c.wantQP) << Name(c.method) << " " << c.qp;
        EXPECT_DOUBLE_EQ(facade.Q_VT(), c.wantQVT) << Name(c.method) << " " << c.qp;
    }
}

// Both ratios may lie anywhere from 1/8 to 8, both ends included; a hair beyond is refused with
// the ratio's name before the source is read (a source that is no WAV file shows which check met
// the run first). The linear-prediction transformation checks Q_VT only after its analysis.
TEST(VoiceTransform, RatioLimitsAreOneEighthAndEightInclusive) {
    const fs::path in = Folder() / "not-a-wav.wav", out = Folder() / "limits-out.wav";
    wavbytes::WriteBytes(in, {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'});
    struct Row {
        double qp, qvt;
        const char* refused;  // the ratio named in the refusal, or none
    };
    const Row rows[] = {
        {0.125, 1, nullptr},   {0.1249, 1, "Q_P"}, {8, 8, nullptr},        {8.001, 8, "Q_P"},
        {8, 8.001, "Q_VT"}, {0.125, 0.125, nullptr}, {0.125, 0.1249, "Q_VT"},
    };
    for (const Row& row : rows) {
        for (Method m : {Method::Psola, Method::Lpc}) {
            const bool checkedLater = m == Method::Lpc && row.refused && std::string(row.refused) == "Q_VT";
            if (checkedLater) continue;
            SCOPED_TRACE(std::string(Name(m)) + " " + std::to_string(row.qp) + " " + std::to_string(row.qvt));
            RecordingMsgBox boxes;
            TestWindow w;
            EXPECT_FALSE(Transform(m, in, out, row.qp, row.qvt, w).done);
            ASSERT_EQ(boxes.Count(), 1u);
            const std::string prompt = boxes.Shown()[0].Prompt;
            if (row.refused) {
                EXPECT_EQ(prompt, std::string("Cannot transform the voice: ") + row.refused +
                                      " must lie between 0.125 and 8.");
            } else {
                EXPECT_EQ(prompt.find("must lie between"), std::string::npos) << prompt;
            }
        }
    }
}

TEST(VoiceTransform, ProgressAndPointer) {
    const fs::path in = WriteVoice("progress.wav", SteadyVoice(140, 0.5, 22050), 22050);
    {
        TestWindow w;
        w.pointer = 3;
        const Outcome r = Transform(Method::Psola, in, Folder() / "p.wav", 1.1, 1.0, w);
        ASSERT_TRUE(r.done);
        // The pitch analysis it runs first shows its 12.
        EXPECT_EQ(w.bar.Writes,
                  (std::vector<std::string>{"Value=12", "Value=8", "Value=14", "Value=19", "Value=60", "Value=100"}));
        EXPECT_EQ(r.percent, 100);
        ASSERT_FALSE(w.pointers.empty());
        EXPECT_EQ(w.pointers.front(), 11);
        EXPECT_EQ(w.pointers.back(), 3);
    }
    {
        TestWindow w;
        const Outcome r = Transform(Method::Lpc, in, Folder() / "p.wav", 1.1, 1.0, w);
        ASSERT_TRUE(r.done);
        // The analysis it runs first drives the bar too; the transformation's own values end it.
        const std::vector<std::string> tail(w.bar.Writes.end() - 4, w.bar.Writes.end());
        EXPECT_EQ(tail, (std::vector<std::string>{"Value=50", "Value=80", "Value=90", "Value=100"}));
        EXPECT_EQ(r.percent, 100);
    }
}

// The program folder is shared with every test program that releases a facade, which deletes such
// files: the check takes the first two names and makes the result again when it was deleted early.
TEST(VoiceTransform, AnEmptyOutputNameTakesAGeneratedNameInTheProgramFolder) {
    const fs::path in = WriteVoice("named.wav", SteadyVoice(140, 0.4, 22050), 22050);
    for (Method m : {Method::Psola, Method::Lpc}) {
        const std::string prefix = m == Method::Psola ? "PsolaTrans" : "LPCTrans";
        synthfix::ExpectThirdGeneratedName(prefix, [&] {
            TestWindow w;
            auto facade = std::make_unique<TalmorFunctions>();
            facade->InFileName(in.string());
            facade->Q_P(1.1);
            facade->Q_VT(1);
            const bool done = m == Method::Psola ? facade->PsolaTransform(w) == 0 : !facade->LPCTransform(w);
            EXPECT_TRUE(done) << Name(m);
            // The name taken is kept as the output name.
            EXPECT_EQ(fs::path(facade->OutFileName()), fs::path(vb::ProgramFolder()) / (prefix + "3.wav")) << Name(m);
            return facade;
        });
    }
}

TEST(VoiceTransform, StereoAndOtherRatesGiveMonoAtTheSourcesRate) {
    struct Case {
        int32_t rate;
        int channels;
    };
    for (const Case c : {Case{44100, 2}, Case{11025, 1}, Case{8000, 1}, Case{48000, 2}}) {
        const Vec x = SteadyVoice(150, 0.6, c.rate);
        // A second channel of silence: the output follows the first.
        const fs::path in = Folder() / "multi.wav";
        ASSERT_TRUE(synthvoice::WriteWav(in.string(), x, c.rate, c.channels, Vec(x.size(), 0.0)));
        for (Method m : {Method::Psola, Method::Lpc}) {
            SCOPED_TRACE(std::string(Name(m)) + " " + std::to_string(c.rate) + "/" + std::to_string(c.channels));
            TestWindow w;
            ASSERT_TRUE(Transform(m, in, Folder() / "multi-out.wav", 0.9, 1.0, w).done);
            const Sound y = Read(Folder() / "multi-out.wav");
            EXPECT_EQ(y.rate, c.rate);
            EXPECT_EQ(y.channels, 1);
            EXPECT_EQ(y.bits, 16);
            EXPECT_NEAR(double(y.x.size()), double(x.size()), c.rate * 0.011);
            double peak = 0;
            for (double s : y.x) peak = std::max(peak, std::abs(s));
            // The first channel's voice, not the silent second one (the linear-prediction result can
            // be much quieter than its source: its gain follows the scaled vocal tract).
            EXPECT_GT(peak, 0.002);
        }
    }
}

TEST(VoiceTransform, ColouringsKeepTheDuration) {
    const Vec x = SteadyVoice(130, 1.0, 22050);
    const fs::path in = WriteVoice("colour.wav", x, 22050);
    struct Case {
        double nasality, hoarse;
    };
    for (const Case c : {Case{1.3, 0}, Case{0, 0.02}, Case{1.2, 0.05}}) {
        TestWindow w;
        ASSERT_TRUE(Transform(Method::Lpc, in, Folder() / "colour-out.wav", 1.0, 1.0, w, c.nasality, c.hoarse).done);
        const Vec y = Read(Folder() / "colour-out.wav").x;
        // The jitter lays periods end to end, so the length may drift by a few periods.
        EXPECT_NEAR(double(y.size()), double(x.size()), c.hoarse > 0 ? 0.05 * x.size() : 220) << c.nasality << " " << c.hoarse;
    }
}

// --- Refusals -------------------------------------------------------------------------------

TEST(VoiceTransform, AMissingSourceShowsTheMessageAndChangesNothing) {
    for (Method m : {Method::Psola, Method::Lpc}) {
        for (const std::string& name : {std::string(), (Folder() / "absent.wav").string()}) {
            RecordingMsgBox boxes;
            TestWindow w;
            w.pointer = 5;
            TalmorFunctions facade;
            facade.InFileName(name);
            facade.Q_P(0);
            facade.Q_VT(0);
            const bool done = m == Method::Psola ? facade.PsolaTransform(w) == 0 : !facade.LPCTransform(w);
            EXPECT_FALSE(done);
            if (m == Method::Psola) {
                EXPECT_EQ(facade.PsolaTransform(w), -1);
            }
            ASSERT_GE(boxes.Count(), 1u);
            EXPECT_EQ(boxes.Shown()[0].Prompt, kNoInput);
            EXPECT_EQ(boxes.Shown()[0].Title, "Analysing");
            EXPECT_EQ(boxes.Shown()[0].Buttons, vb::vbCritical | vb::vbOKOnly);
            EXPECT_EQ(facade.Q_P(), 0);
            EXPECT_EQ(facade.Q_VT(), 0);
            EXPECT_EQ(w.pointer, 5);
            EXPECT_TRUE(w.pointers.empty());
            EXPECT_TRUE(w.bar.Writes.empty());
        }
    }
}

TEST(VoiceTransform, SourcesItCannotUseAreRefusedWithOneMessage) {
    struct Case {
        const char* what;
        wavbytes::Bytes bytes;
        double qp;
        std::vector<Method> methods = {Method::Psola, Method::Lpc};
    };
    wavbytes::ByteBuilder shortData;
    for (int k = 0; k < 300; ++k) shortData.I16(int16_t(3000 * std::sin(k / 7.0)));
    wavbytes::ByteBuilder voiceData;
    for (double s : SteadyVoice(140, 0.5, 22050)) voiceData.I16(int16_t(s * 32767));
    const Case cases[] = {
        {"not a WAV file", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'}, 1.1},
        {"too short for the analyses", wavbytes::Wav44(1, 22050, 16, shortData.bytes()), 1.1},
        {"a ratio below 0", wavbytes::Wav44(1, 22050, 16, voiceData.bytes()), -1.0},
        {"a ratio far beyond three octaves", wavbytes::Wav44(1, 22050, 16, voiceData.bytes()), 40.0},
        // The pitch-synchronous transformation passes silence through; the linear prediction needs a voice.
        {"silence", wavbytes::Wav44(1, 22050, 16, wavbytes::Bytes(44100, 0)), 1.1, {Method::Lpc}},
    };
    for (const Case& c : cases) {
        const fs::path in = Folder() / "bad.wav", out = Folder() / "bad-out.wav";
        wavbytes::WriteBytes(in, c.bytes);
        for (Method m : c.methods) {
            SCOPED_TRACE(std::string(c.what) + " " + Name(m));
            fs::remove(out);
            RecordingMsgBox boxes;
            TestWindow w;
            w.pointer = 2;
            EXPECT_FALSE(Transform(m, in, out, c.qp, 1.0, w).done);
            EXPECT_EQ(boxes.Count(), 1u) << testing::PrintToString(boxes.Prompts());
            EXPECT_FALSE(fs::exists(out));
            EXPECT_EQ(w.pointer, 2);
        }
    }
}

}  // namespace
