// ClsRemoveOverPolynom: repairs clipped passages of one channel of sound while it streams through,
// one sample in and one sample out, L - 1 samples later. Stretches beyond +-0.8 (runs) are
// recorded as they enter the delay line; when the centre of the oldest run reaches the middle of
// the line, the run is rebuilt from a linear predictor fitted by least squares on the clean samples
// around it: predicted forwards from before and backwards from after, each bent by a constant
// offset so that it lands on +-0.8 at the far end, and cross-faded. A slow gain divisor, raised
// ahead of rebuilt peaks, keeps the output below full scale; every output is limited to +-0.99.
// QualityFlag drops to 0 (for good) once a run cannot be rebuilt or the runs become dense.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class ClsRemoveOverPolynom {
public:
    ClsRemoveOverPolynom() = default;

    // The decaying overshoot level: how far rebuilt samples went beyond +-1.
    double OverLevel() const { return OverLevel_; }
    void OverLevel(double v) { OverLevel_ = v; }
    // Every output sample is divided by it.
    double GainDivisor() const { return GainDivisor_; }
    void GainDivisor(double v) { GainDivisor_ = v; }
    // 1 after SetUp; 0 once a run was left as it came or the runs grew too dense.
    int16_t QualityFlag() const { return QualityFlag_; }
    void QualityFlag(int16_t v) { QualityFlag_ = v; }

    // The impulse response h(1..2R) of the all-pole model of the last fit, R the length of the run
    // being repaired.
    void ImpRespLPC();
    // Releases the arrays; SetUp must run again before the next sample.
    void Destruct();
    // Configures the engine and starts a fresh stream: the delay line of L = LongestRun + N zeros,
    // runs forgotten, a new fit forced. N is also the least number of delay-line positions a run
    // must leave outside it, and the refit interval. Times in seconds; Order is the predictor's.
    // L must stay below 32767.
    void SetUp(int16_t LongestRun, int16_t N, double ReleaseTime, double AttackTime, int16_t Order,
               int32_t SampleRate, double InitialOverLevel, double LevelCap);
    // One sample in; returns the sample that entered L - 1 calls earlier (0 during the first L - 1
    // calls), as repairs changed it, divided by GainDivisor and limited to +-0.99.
    double RemoveOver_Operation(double x);

    // The sizes SetUp derived: delay-line length L, centre position C, prediction order p.
    int32_t DelayLength() const { return L_; }
    int32_t CentrePosition() const { return C_; }
    int32_t PredictionOrder() const { return p_; }
    // Fits made since SetUp (successful or not).
    int32_t FitCount() const { return fitCount_; }

private:
    // A run by the absolute numbers of its first and last sample (the count of samples fed when
    // each entered); an open run still grows at the newest position.
    struct Run {
        int64_t first = 0, last = 0;
        bool open = true;
        int sign = 1;
    };

    bool RepairRun();
    void PredictRun(double cf, double cb);
    bool BoundaryOffsets(double& cf, double& cb) const;
    bool FitRunPolynomial();
    void ProcessRuns();
    bool SolveLinearSystem();

    // Delay-line position (1..L) of an absolute sample number, and the value at a position.
    int32_t PositionOf(int64_t sample) const { return static_cast<int32_t>(L_ - (fed_ - sample)); }
    double& X(int32_t position) { return line_[head_ + position - 1]; }
    double X(int32_t position) const { return line_[head_ + position - 1]; }
    int32_t StartOf(const Run& r) const { return PositionOf(r.first); }
    int32_t EndOf(const Run& r) const { return r.open ? L_ : PositionOf(r.last); }

    double OverLevel_ = 0;
    double GainDivisor_ = 1;
    int16_t QualityFlag_ = 1;

    // The delay line lives in a longer buffer and moves forward in it, so that a shift is one step
    // of head_ and the buffer is compacted only once per several L samples.
    std::vector<double> line_;
    size_t head_ = 0;
    int64_t fed_ = 0;  // samples fed since SetUp
    std::vector<Run> runs_;
    std::vector<double> normal_;  // p x (p + 1), row-major, 0-based
    std::vector<double> a_;       // a(1..p) at a_[0..p-1], the coefficients in use
    std::vector<double> solution_;
    std::vector<double> forward_, backward_, forwardFree_, backwardFree_;
    std::vector<double> h_;  // h(1..2R) at h_[0..2R-1]

    int32_t L_ = 0, C_ = 0, N_ = 0, p_ = 0;
    int32_t samplesSinceFit_ = 221;
    bool fitted_ = false;
    int32_t R_ = 0;
    int32_t s_ = 0, e_ = 0;  // the positions around the run being repaired (s1 - 1, e1 + 1)
    int sigma_ = 1;
    double release_ = 1, attack_ = 0.02;
    int32_t fs_ = 0;
    double d_ = 0, alpha_ = 0, cap_ = 2;
    int32_t fitCount_ = 0;
};
