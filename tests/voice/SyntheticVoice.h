// Synthetic voices with a known pitch contour for the measured voice tests: a pulse train (one
// impulse per period, placed at its fractional instant) smoothed into a glottal-like pulse and
// passed through a few formant resonators, at any sample rate. The contour is a function of time
// in seconds giving the pitch in Hz; 0 means no voice there (silence, or noise when asked for).
// Ready-made contours: steady, gliding, vibrato; ready-made voices: low (male) and high.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "audio/WavFile.h"
#include "matrix/core/Array.h"

namespace synthvoice {

// A resonance of the vocal tract: centre frequency and bandwidth in Hz.
struct Formant {
    double Frequency;
    double Bandwidth;
};

using Contour = std::function<double(double seconds)>;

struct Voice {
    int32_t Rate = 22050;
    double Seconds = 1.0;
    Contour Pitch = [](double) { return 150.0; };
    std::vector<Formant> Formants = {{700, 110}, {1220, 120}, {2600, 160}};  // an open vowel
    double Peak = 0.5;           // the largest magnitude of the result
    double NoiseWhereSilent = 0; // level of white noise where the contour is 0 (0: silence)
    uint32_t Seed = 1;           // of that noise
};

// --- Contours ------------------------------------------------------------------------------------

inline Contour Steady(double hz) {
    return [hz](double) { return hz; };
}
// From `from` Hz to `to` Hz over `seconds`, geometric (a constant number of semitones a second).
inline Contour Glide(double from, double to, double seconds) {
    return [=](double t) { return from * std::pow(to / from, std::clamp(t / seconds, 0.0, 1.0)); };
}
// Around `hz` by +-depth (a fraction, 0.03 = 3 %) at `rateHz` cycles a second.
inline Contour Vibrato(double hz, double depth, double rateHz) {
    return [=](double t) { return hz * (1.0 + depth * std::sin(2 * std::numbers::pi * rateHz * t)); };
}
// The contour where from <= t < to, 0 elsewhere.
inline Contour Between(Contour c, double from, double to) {
    return [=](double t) { return t >= from && t < to ? c(t) : 0.0; };
}

// --- Voices --------------------------------------------------------------------------------------

// A low (male) voice: an /a/ of a long vocal tract.
inline Voice LowVoice(Contour pitch, double seconds, int32_t rate = 22050) {
    Voice v;
    v.Rate = rate;
    v.Seconds = seconds;
    v.Pitch = std::move(pitch);
    v.Formants = {{650, 90}, {1080, 110}, {2450, 160}};
    return v;
}
// A high (female or child) voice: an /e/ of a short vocal tract.
inline Voice HighVoice(Contour pitch, double seconds, int32_t rate = 22050) {
    Voice v;
    v.Rate = rate;
    v.Seconds = seconds;
    v.Pitch = std::move(pitch);
    v.Formants = {{550, 110}, {2300, 150}, {3000, 200}};
    return v;
}

// The samples of a voice, scaled to its peak.
inline std::vector<double> Synthesize(const Voice& v) {
    const auto n = static_cast<size_t>(std::llround(v.Seconds * v.Rate));
    std::vector<double> x(n, 0.0);
    // Pulse train: the phase advances by f0 / rate a sample; each whole cycle puts one impulse,
    // split between the two samples around its fractional instant.
    double phase = 0;
    bool voiced = false;
    for (size_t i = 0; i < n; ++i) {
        const double f0 = v.Pitch(double(i) / v.Rate);
        if (f0 <= 0) {
            voiced = false;
            continue;
        }
        if (!voiced) phase = 1.0;  // a voiced stretch starts with a pulse
        voiced = true;
        if (phase >= 1.0) {
            phase -= 1.0;
            const double frac = std::min(phase / (f0 / v.Rate), 1.0);  // how far back the instant lies
            x[i] += 1.0 - frac;
            if (i > 0) x[i - 1] += frac;
        }
        phase += f0 / v.Rate;
    }
    // Glottal pulse shape: two one-pole low-passes (a falling spectrum, as a voice's source has).
    const double g = std::exp(-2 * std::numbers::pi * 300.0 / v.Rate);
    for (int pass = 0; pass < 2; ++pass) {
        double y = 0;
        for (double& s : x) s = y = (1 - g) * s + g * y;
    }
    // Formant resonators in cascade, each with unit gain at 0 Hz.
    for (const Formant& f : v.Formants) {
        if (f.Frequency >= v.Rate / 2.0) continue;
        const double r = std::exp(-std::numbers::pi * f.Bandwidth / v.Rate);
        const double a1 = 2 * r * std::cos(2 * std::numbers::pi * f.Frequency / v.Rate), a2 = -r * r;
        const double gain = 1 - a1 - a2;
        double y1 = 0, y2 = 0;
        for (double& s : x) {
            const double y = gain * s + a1 * y1 + a2 * y2;
            y2 = y1;
            y1 = y;
            s = y;
        }
    }
    // Remove the constant part the low-passes leave (a one-pole DC blocker at 30 Hz).
    const double R = std::exp(-2 * std::numbers::pi * 30.0 / v.Rate);
    double in1 = 0, out1 = 0;
    for (double& s : x) {
        const double y = s - in1 + R * out1;
        in1 = s;
        s = out1 = y;
    }
    double peak = 0;
    for (double s : x) peak = std::max(peak, std::abs(s));
    if (peak > 0)
        for (double& s : x) s *= v.Peak / peak;
    if (v.NoiseWhereSilent > 0) {
        std::mt19937 gen(v.Seed);
        std::uniform_real_distribution<double> u(-1.0, 1.0);
        for (size_t i = 0; i < n; ++i)
            if (v.Pitch(double(i) / v.Rate) <= 0) x[i] = v.NoiseWhereSilent * u(gen);
    }
    return x;
}

// Speech-like sound of the given length: phrases of 1.2 to 2.5 s of a low and a high voice in
// turn, with gliding and trembling pitch, between pauses of 0.3 s of faint noise.
inline std::vector<double> SpeechLike(double seconds, int32_t rate) {
    std::vector<double> x;
    const auto total = static_cast<size_t>(seconds * rate);
    for (int k = 0; x.size() < total; ++k) {
        const double len = 1.2 + 0.1 * (k % 14);
        const double f0 = k % 2 ? 210.0 + 7 * (k % 5) : 105.0 + 4 * (k % 7);
        const Contour c = k % 3 == 0   ? Glide(f0 * 1.25, f0 * 0.8, len)
                          : k % 3 == 1 ? Vibrato(f0, 0.04, 5.5)
                                       : Glide(f0 * 0.9, f0 * 1.1, len);
        Voice v = k % 2 ? HighVoice(Between(c, 0, len), len + 0.3, rate) : LowVoice(Between(c, 0, len), len + 0.3, rate);
        v.NoiseWhereSilent = 0.003;
        v.Seed = uint32_t(k + 1);
        const std::vector<double> phrase = Synthesize(v);
        x.insert(x.end(), phrase.begin(), phrase.end());
    }
    x.resize(total);
    return x;
}

// White noise of a level (the largest magnitude), reproducible by its seed.
inline std::vector<double> Noise(double seconds, int32_t rate, double level, uint32_t seed = 7) {
    std::mt19937 gen(seed);
    std::uniform_real_distribution<double> u(-level, level);
    std::vector<double> x(static_cast<size_t>(std::llround(seconds * rate)));
    for (double& s : x) s = u(gen);
    return x;
}

// Writes samples as a 16-bit file of one or two channels; the second channel repeats the first,
// or holds `others` when that is not empty.
inline bool WriteWav(const std::string& path, const std::vector<double>& x, int32_t rate, int channels = 1,
                     const std::vector<double>& others = {}) {
    const auto n = static_cast<int32_t>(x.size());
    Array<int16_t> a = channels == 1 ? Array<int16_t>::Vector(1, n) : Array<int16_t>::Matrix(1, channels, 1, n);
    auto& cells = a.Cells();
    for (int32_t k = 0; k < n; ++k)
        for (int c = 0; c < channels; ++c) {
            const double s = c > 0 && !others.empty() ? others[std::min<size_t>(k, others.size() - 1)] : x[k];
            cells[size_t(k) * channels + c] = audio::ToInt16Sample(s);
        }
    return audio::WriteWave16(a, rate, path);
}

}  // namespace synthvoice
