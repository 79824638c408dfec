// The pitch change's rules as plain numbers: the carry of whole tones, the fine read-out's text,
// the pitch-period factor, the quarter and half steps and the undo history; and the texts of the
// source and done-file labels.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "editor/PitchState.h"
#include "editor/SegmentLabels.h"

using namespace editor;

TEST(PitchState, CarryKeepsTheChangeAndStopsAtTheOctave) {
    struct Case {
        int T, N, D;
        bool carried;
        int T2, N2;
    };
    const Case cases[] = {
        {0, 8, 8, true, 1, 0},       // a fine step that fills a tone
        {0, -11, 8, true, -1, -3},   // -11/8 is one tone down and -3/8
        {2, 20, 16, true, 3, 4},     // 12/16 plus a half
        {5, 20, 16, true, 6, 0},     // reaches +6: the fine part goes
        {-5, -40, 16, true, -6, 0},  // would pass -6: held at the limit
        {1, 7, 8, false, 1, 7},      // nothing to carry
        {0, 64, 64, true, 1, 0},
    };
    for (const Case& c : cases) {
        std::int16_t T = c.T, N = c.N;
        EXPECT_EQ(CarryWholeTones(T, N, c.D), c.carried) << c.T << " " << c.N << "/" << c.D;
        EXPECT_EQ(T, c.T2) << c.T << " " << c.N << "/" << c.D;
        EXPECT_EQ(N, c.N2) << c.T << " " << c.N << "/" << c.D;
    }
}

TEST(PitchState, FineFigureIsPaddedToItsColumns) {
    EXPECT_EQ(FineFigure(13, 16), "13/16");
    EXPECT_EQ(FineFigure(5, 16), " 5/16");
    EXPECT_EQ(FineFigure(5, 8), " 5/8 ");
    EXPECT_EQ(FineFigure(-3, 8), " 3/8 ");  // the sign stands elsewhere
    EXPECT_EQ(FineFigure(31, 32), "31/32");
}

TEST(PitchState, PitchPeriodFactorOfWholeAndFineTones) {
    EXPECT_NEAR(PitchPeriodFactor(2, 1, 2), 0.7492, 5e-5);
    EXPECT_DOUBLE_EQ(PitchPeriodFactor(2, 1, 2), std::pow(2.0, -1.0 / 12.0 + -2.0 / 6.0));
    EXPECT_DOUBLE_EQ(PitchPeriodFactor(0, 0, 1), 1.0);
    EXPECT_DOUBLE_EQ(PitchPeriodFactor(6, 0, 1), 0.5);
    EXPECT_DOUBLE_EQ(PitchPeriodFactor(-6, 0, 1), 2.0);
    EXPECT_DOUBLE_EQ(PitchPeriodFactor(-1, -1, 4), std::pow(2.0, 1.25 / 6.0));
}

TEST(PitchState, QuarterAndHalfSteps) {
    struct Case {
        int index, T, N, D;
        bool applied;
        int N2, D2;
    };
    const Case cases[] = {
        {7, 0, 0, 0, true, 1, 4},                                 // no unit yet: quarters
        {7, 0, 1, 2, true, 3, 4},                                 // a half and a quarter
        {9, 0, 12, 16, true, 20, 16},                             // carried later by the read-out
        {8, 0, -7, 8, true, -11, 8},  {9, 0, 2, 4, true, 4, 4},   // a half in quarters is two steps
        {6, 0, 0, 1, true, -1, 4},                                // after an import
        {8, 2, 0, 1, true, -1, 2},    {7, 6, 0, 4, false, 0, 4},  // 6.25 tones: refused, nothing changes
        {6, -6, 0, 8, false, 0, 8},   {5, 1, 3, 8, true, 3, 8},   // not a step: N stays
        {7, 5, 3, 4, true, 4, 4},     {9, 5, 1, 2, true, 2, 2},   // exactly +6 tones: taken
        {6, -5, -3, 4, true, -4, 4},  {8, -5, -1, 2, true, -2, 2}, // exactly -6 tones: taken
    };
    for (const Case& c : cases) {
        std::int16_t N = c.N, D = c.D;
        EXPECT_EQ(QuarterHalfStep(c.index, c.T, N, D), c.applied) << c.index << " " << c.N << "/" << c.D;
        EXPECT_EQ(N, c.N2) << c.index << " " << c.N << "/" << c.D;
        EXPECT_EQ(D, c.D2) << c.index << " " << c.N << "/" << c.D;
    }
}

TEST(PitchState, HistoryKeepsFiveAndShiftsBackOnUndo) {
    PitchHistory h;
    for (int k = 1; k <= 6; ++k) h.Push({double(k), 0, 1});
    EXPECT_EQ(h.At(1).T, 2);
    EXPECT_EQ(h.At(5).T, 6);
    EXPECT_EQ(h.Previous().T, 5);
    h.ShiftBack({5, 0, 1});
    EXPECT_EQ(h.At(1), PitchHistory::Entry{});
    EXPECT_EQ(h.At(2).T, 2);
    EXPECT_EQ(h.Previous().T, 4);
    EXPECT_EQ(h.At(5).T, 5);
    h.Clear();
    for (int k = 1; k <= 5; ++k) EXPECT_TRUE(h.At(k).IsZero());
}

TEST(SegmentLabels, LengthSizeAndChange) {
    EXPECT_EQ(LengthText(2), "00:00:02");
    EXPECT_EQ(LengthText(125.4), "00:02:05");
    EXPECT_EQ(LengthText(75 * 60), "01:15:00");
    EXPECT_EQ(LengthText(2.5), "00:00:02");  // halves to even
    EXPECT_EQ(LengthText(3.5), "00:00:04");
    EXPECT_EQ(KiloBytesText(44100), "43.1");
    EXPECT_EQ(KiloBytesText(2048), "2");
    EXPECT_EQ(KiloBytesText(1075), "1");    // 1.0498
    EXPECT_EQ(KiloBytesText(1587), "1.5");  // 1.5498
    EXPECT_EQ(KiloBytesText(0), "0");
    EXPECT_EQ(ChangeText(-1.25), "-1.25");
    EXPECT_EQ(ChangeText(0), "0.00");
    EXPECT_EQ(ChangeText(2.5), "2.50");
    EXPECT_EQ(ChangeText(0.125), "0.13");
    EXPECT_EQ(ChangeText(-3 - 1.0 / 64), "-3.02");
    EXPECT_EQ(KeptName(1, "song.wav"), "[M#1]song.wav");
}

TEST(SegmentLabels, RowsFillTheHeaderColumns) {
    // An 8-bit mono file of 44100 bytes of data at 22050 Hz.
    EXPECT_EQ(SourceRow(WaveSeconds(44100, 22050, 1), 8, 44100, 1),
              std::string(36, ' ') + "00:00:02" + "  " + "8" + "   " + "43.1" + "   " + "M");
    // A 16-bit stereo result of 3 min 7 s at 44100 Hz, kept with -1 - 1/4 tones.
    const std::int32_t bytes = 187 * 44100 * 4;
    EXPECT_EQ(DoneRow(WaveSeconds(bytes, 44100, 4), 16, -1 - 1.0 / 4, 2),
              std::string(37, ' ') + "00:03:07" + "  " + "16" + "   " + "-1.25" + "     " + "S");
}
