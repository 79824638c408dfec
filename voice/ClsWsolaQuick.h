// ClsWsolaQuick: time-scale change of one channel by waveform-similarity overlap-add (WSOLA).
//
// A streaming engine: each call takes one frame of exactly N input samples and returns
// round(N * Q_T) output samples (half to even) with the pitch kept. Frames of 2N+1 samples are
// overlap-added under a Hann window at a fixed output spacing of N; the input position advances
// by N per added frame and is re-aligned by a similarity search (Pearson correlation, coarse on
// every b-th sample, then refined at full rate over 2b+1 starts) only when input and output have
// drifted too far apart. All buffers are allocated by SetUp; a call allocates nothing.
//
// Two engines can run linked, one per channel of a stereo stream (Wsola_OperationLinked): each
// keeps its own buffers and window, but the search scores every candidate on both channels
// together and both move by the same lag, so the channels keep their alignment.
//
// Positions and sizes follow the engine's 16-bit integer arithmetic: the sizes must satisfy
// c + 4N <= 32767, and every buffer index is 1-based (slot 0 of each buffer is unused), so the
// arithmetic reads as the algorithm is stated. The input and overlap-add buffers move left by
// whole blocks at every call; they are stored with room to spare, so that most moves only
// advance where they start in their storage.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

class ClsWsolaQuick {
public:
    // Starts a new stream with frame length N (Ninterval), coarse-search decimation b (Ndecim)
    // and search widening c (Nadd): allocates and zeroes all buffers and builds the window.
    // Raises run-time error 5 when N < 1, b < 1 or c < 0, and 6 (Overflow) when c + 4N > 32767.
    void SetUp(int16_t Ninterval, int16_t Ndecim, int16_t Nadd);

    // Releases all buffers; SetUp makes the engine usable again.
    void Destruct();

    // Takes the next N input samples (Sound_arr.size() must be N) and returns the next
    // round(N * Q_T) output samples. The view stays valid until the next call, SetUp or Destruct.
    // The factor may change from call to call but must keep N < 3*hop <= 6N (about 1/3 < Q_T <= 2);
    // outside that range, without SetUp, or with a frame of the wrong length the call raises
    // run-time error 5 and the engine's state is unchanged. A hop beyond 16 bits raises error 6.
    std::span<const double> Wsola_Operation(std::span<const double> Sound_arr, double Q_T);

    // The same step for the two channels of a stereo stream, each with its own engine, taking
    // one alignment decision for both: the search adds the channels' cross sums and energies
    // before the score. The engines must have been set up alike and always been called together
    // (their positions agree); otherwise, or under the conditions above, raises run-time error 5
    // with both engines unchanged. With a silent channel the other one's result is exactly what
    // Wsola_Operation gives it alone.
    static std::array<std::span<const double>, 2> Wsola_OperationLinked(ClsWsolaQuick& left, ClsWsolaQuick& right,
                                                                         std::span<const double> leftFrame,
                                                                         std::span<const double> rightFrame,
                                                                         double Q_T);

    // True between SetUp and Destruct.
    bool IsSetUp() const { return !InBuffer.empty(); }
    int16_t FrameLength() const { return N; }

    // True when the factor keeps the engine within its buffers for frame length n.
    static bool FactorInRange(int32_t n, double Q_T);
    // round(n * Q_T) half to even, as the engine computes its hop; raises error 6 beyond 16 bits.
    static int16_t HopFor(int16_t n, double Q_T);

private:
    // One call's steps for C engines that move together (C = 1: one channel alone).
    template <int C>
    static int16_t Operate(ClsWsolaQuick* const* engines, const double* const* frames, double Q_T);
    // The search shared by both modes: decimates the region, runs the coarse search and refines
    // around its winner; returns the best centre capped at `cap`.
    template <int C>
    static int32_t SearchLag(ClsWsolaQuick* const* engines, int32_t first, int32_t last, int32_t cap);
    template <int C>
    static int32_t SearchLagShrink(ClsWsolaQuick* const* engines);
    template <int C>
    static int32_t SearchLagStretch(ClsWsolaQuick* const* engines);
    template <int C>
    static int32_t FindBestLag(ClsWsolaQuick* const* engines);

    // Moves both buffers left (by N and PrevHop samples) and appends the new frame.
    void ShiftIn(const double* frame);
    void OverlapAddFrame(int32_t inPos, int32_t outPos);
    void TakeReference(int32_t inPos);
    void DecimateInto(const double* source, double* target, int32_t capacity, int32_t first, int32_t last) const;
    static int32_t MinInt(int32_t a, int32_t b) { return b >= a ? a : b; }

    // The logical 1-based buffers inside their storage.
    double* In() { return InBuffer.data() + InStart; }
    double* Ola() { return OlaBuffer.data() + OlaStart; }

    int16_t N = 0, b = 0, c = 0;
    int16_t N2 = 0, N3 = 0, N4 = 0, N2p1 = 0, cN3 = 0, cN4 = 0, Nb1 = 0;
    int32_t RefDecimLength = 0;     // floor((2N+1)/b)+1
    int32_t SearchDecimLength = 0;  // floor((c+3N+1)/b)-1

    std::vector<double> InBuffer;     // storage of In(1..c+4N): the newest frame at c+3N+1..c+4N
    std::vector<double> OlaBuffer;    // storage of Ola(1..4N): index 1 is the next sample to be returned
    int32_t InStart = 0, OlaStart = 0;
    std::vector<double> HannWin;      // 1..2N+1
    std::vector<double> RefFrame;     // 1..2N+1
    std::vector<double> RefDecim;     // 1..RefDecimLength
    std::vector<double> SearchDecim;  // 1..SearchDecimLength, then padding for the search sums
    std::vector<double> Cross;        // scratch: one cross sum per candidate lag (no per-call allocation)

    int16_t InPos = 0;    // centre in InBuffer of the last frame added
    int16_t OutPos = 0;   // centre in OlaBuffer of the last frame added
    int16_t PrevHop = 0;  // samples returned by the previous call
};
