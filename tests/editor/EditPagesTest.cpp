// The edit pages' rules and the keypad entry's decoding as plain data: page choice and its unit,
// the octave and tone buttons, pad digits, the button places, and the commits of the octave, tone
// and 1/16 pages (6 and a half names no button).
#include <gtest/gtest.h>

#include <initializer_list>

#include "editor/EditPages.h"
#include "editor/KeypadEntry.h"

using namespace editor;

// The three numbers of a PitchChange are whole tones, a signed count of fractions and the
// denominator of that fraction, so {-3, 5, 8} is three tones down and five eighths up.
TEST(EditPages, PageChoiceSetsTheUnit) {
    struct Case {
        int index;
        int page;
        PitchChange before, after;
        std::string caption;
    };
    // Buttons 12 to 15 keep the whole tones, drop the old count and set the denominator to 8, 16,
    // 32 or 64. Buttons 14 and 15 share page 4, so only the unit and the caption tell them apart.
    const Case cases[] = {
        {10, 0, {2, 1, 2}, {0, 0, 2}, ""},  // octave page keeps D
        {11, 1, {2, 1, 2}, {0, 0, 0}, ""},  // tone page: no fine part
        {12, 2, {2, 1, 2}, {2, 0, 8}, ""},  // T stays
        {13, 3, {-3, 5, 8}, {-3, 0, 16}, ""},
        {14, 4, {1, 0, 0}, {1, 0, 32}, "ADD or REDUCE 1/32 Tone"},
        {15, 4, {1, 0, 0}, {1, 0, 64}, "ADD or REDUCE 1/64 Tone"},
    };
    for (const Case& c : cases) {
        const PageChoice choice = ChoosePage(c.index);
        EXPECT_EQ(choice.page, c.page) << c.index;
        EXPECT_EQ(ApplyPageChoice(choice, c.before), c.after) << c.index;
        EXPECT_EQ(choice.padCaption, c.caption) << c.index;
    }
    // 9 and 16 lie just outside the page buttons: the page is -1, and applying such a choice
    // leaves the change as it was.
    EXPECT_EQ(ChoosePage(9).page, -1);
    EXPECT_EQ(ApplyPageChoice(ChoosePage(16), {1, 2, 4}), (PitchChange{1, 2, 4}));
}

// An octave button replaces the whole tones and keeps the fraction unless that would pass six
// tones: 6 with +3/8 loses it, while -6 with +3/8 points back towards zero and stays.
TEST(EditPages, OctaveAndToneButtonsSetTheirPartOutright) {
    const PitchChange oneAndThreeEighths{1, 3, 8};
    EXPECT_EQ(OctaveButton(0, oneAndThreeEighths), (PitchChange{6, 0, 8}));
    EXPECT_EQ(OctaveButton(1, oneAndThreeEighths), (PitchChange{3, 3, 8}));
    EXPECT_EQ(OctaveButton(2, {1, -3, 8}), (PitchChange{-6, 0, 8}));
    EXPECT_EQ(OctaveButton(2, oneAndThreeEighths), (PitchChange{-6, 3, 8}));
    EXPECT_EQ(OctaveButton(3, oneAndThreeEighths), (PitchChange{-3, 3, 8}));

    // The element counts half tones: 7 gives 3 whole and 1/2, both negated when lowering. The old
    // fraction is discarded, and an even element leaves the denominator at 0.
    EXPECT_EQ(ToneButton(7, true, {0, 0, 8}), (PitchChange{3, 1, 2}));
    EXPECT_EQ(ToneButton(7, false, {0, 0, 8}), (PitchChange{-3, -1, 2}));
    EXPECT_EQ(ToneButton(0, true, {2, 3, 8}), (PitchChange{0, 0, 0}));
    EXPECT_EQ(ToneButton(0, false, {2, 3, 8}), (PitchChange{0, 0, 0}));
    EXPECT_EQ(ToneButton(12, true, {}), (PitchChange{6, 0, 0}));
    EXPECT_EQ(ToneButton(13, true, {1, 1, 2}), (PitchChange{1, 1, 2}));  // no such button

    // Fine elements start at zero, so element 2 means 3/8. The whole tones stay even with the
    // opposite sign, and a full 16/16 is not carried into them.
    EXPECT_EQ(FineButton(2, true, 8, {-2, 0, 0}), (PitchChange{-2, 3, 8}));
    EXPECT_EQ(FineButton(15, false, 16, {1, 0, 0}), (PitchChange{1, -16, 16}));
}

TEST(EditPages, PadDigitsBuildACountOfTwoFigures) {
    // The second figure multiplies the count so far by ten and moves away from zero: 3 then 2
    // gives 32, -6 then 4 gives -64. The direction is passed separately because a count of 0 has
    // no sign.
    EXPECT_EQ(PadDigit(1, 0, 3, true), 3);
    EXPECT_EQ(PadDigit(2, 3, 2, true), 32);
    EXPECT_EQ(PadDigit(2, 1, 5, true), 15);
    EXPECT_EQ(PadDigit(2, 0, 5, true), 5);
    EXPECT_EQ(PadDigit(1, 0, 6, false), -6);
    EXPECT_EQ(PadDigit(2, -6, 4, false), -64);
    EXPECT_EQ(PadDigit(2, -1, 5, false), -15);
    EXPECT_EQ(PadDigit(2, 0, 5, false), -5);  // 0 then 5 on the lowering pad
    EXPECT_TRUE(PadCountFits(32, 32));
    EXPECT_TRUE(PadCountFits(-64, 64));
    EXPECT_FALSE(PadCountFits(33, 32));
    EXPECT_FALSE(PadCountFits(-65, 64));
}

TEST(EditPages, ButtonPlaces) {
    const auto raise = TonePlaces(true);
    const auto lower = TonePlaces(false);
    // These must stop the test on failure, since the loop below indexes up to element 12.
    ASSERT_EQ(raise.size(), 13u);
    ASSERT_EQ(lower.size(), 13u);
    struct Case {
        int element;
        double rl, rt, ll, lt;
    };
    // Raising elements run left to right and lowering ones right to left. Even elements sit in the
    // upper row and odd ones below, except 0, which stands between the rows.
    const Case cases[] = {
        {0, 60, 570, 3225, 1800},   {1, 540, 860, 2760, 2040},  {2, 540, 300, 2760, 1500},
        {7, 1950, 860, 1380, 2040}, {8, 1935, 300, 1380, 1500}, {12, 2865, 300, 465, 1500},
        {11, 2865, 860, 465, 2040},
    };
    for (const Case& c : cases) {
        const auto e = static_cast<std::size_t>(c.element);
        EXPECT_EQ(raise[e].Left, c.rl) << c.element;
        EXPECT_EQ(raise[e].Top, c.rt) << c.element;
        EXPECT_EQ(lower[e].Left, c.ll) << c.element;
        EXPECT_EQ(lower[e].Top, c.lt) << c.element;
        EXPECT_EQ(raise[e].Width, 375);
        EXPECT_EQ(lower[e].Height, 465);
    }
    EXPECT_EQ(OctavePlaces()[0].Width, 1575);
    EXPECT_EQ(OctavePlaces()[3].Left, 2505);
    EXPECT_EQ(ExecutePlaces()[1].Left, 2625);
    EXPECT_EQ(ExecutePlaces()[0].Top, 1845);
    EXPECT_EQ(ClearPlace().Height, 1155);
    EXPECT_EQ(ToneCaption(0), "0");
    EXPECT_EQ(ToneCaption(7), "3\u00BD");
    EXPECT_EQ(ToneCaption(12), "6");
}

namespace {

KeypadEntry Entry(int sign, std::initializer_list<int> keys) {
    KeypadEntry e;
    // A sign of 0 leaves the entry unopened, which stands for digits typed with no plus or minus
    // first.
    if (sign) e.Open(sign);
    for (int k : keys) e.Store(k);
    return e;
}

// An entry (its sign and keys) and the button element it names, if any.
struct EntryCase {
    int sign;
    // The list only refers to its keys; they live as long as the case array initialised in place,
    // so a copy of a case must not outlive that array.
    std::initializer_list<int> keys;
    std::optional<int> element;
};

}  // namespace

TEST(KeypadEntry, HoldsOnlyTheKeysACommitReads) {
    // Codes 96 to 105 are the keypad digits 0 to 9, so these are the keys 1 to 5, of which the
    // first three are kept.
    KeypadEntry e = Entry(vk::Plus, {97, 98, 99, 100, 101});
    EXPECT_EQ(e.KeyCount, 3);
    EXPECT_EQ(e.Key(0), 97);
    EXPECT_EQ(e.Key(2), 99);
    EXPECT_EQ(e.Key(3), 0);
    for (int i = 0; i < 1000; ++i) e.Store(105);  // a long entry stays within its buffer
    EXPECT_EQ(e.KeyCount, 3);
    e.Reset();
    EXPECT_EQ(e.KeySign, 0);
    EXPECT_EQ(e.KeyCount, 0);
    EXPECT_EQ(e.Key(0), 0);
}

TEST(KeypadEntry, OctaveEntries) {
    using vk::Divide;
    using vk::Minus;
    using vk::Plus;
    // The elements are those OctaveButton takes: 1 names a whole octave and 1/2 a half. A trailing
    // divide key still reads as 1, but an unsigned entry names nothing.
    const EntryCase cases[] = {
        {Plus, {97}, 0},
        {Minus, {97}, 2},
        {Plus, {97, Divide, 98}, 1},
        {Minus, {97, Divide, 98}, 3},
        {Plus, {98}, {}},
        {Plus, {97, 98}, {}},
        {Plus, {}, {}},
        {Plus, {97, Divide}, 0},
        {Plus, {97, Divide, 99}, {}},
        {0, {96}, {}},
    };
    for (const EntryCase& c : cases) EXPECT_EQ(OctaveEntryElement(Entry(c.sign, c.keys)), c.element);
}

TEST(KeypadEntry, ToneEntriesAndSixAndAHalf) {
    using vk::Decimal;
    using vk::Minus;
    using vk::Plus;
    // The element is twice the first digit, plus one for a following .5: 4.5 gives 9. Plus and
    // minus give the same element, and results above 12 name none.
    const EntryCase cases[] = {
        {Minus, {100, Decimal, 101}, 9},  // 4.5 down
        {Plus, {99}, 6},
        {0, {96}, 0},
        {Plus, {103}, {}},                // 7
        {Plus, {102, Decimal, 101}, {}},  // 6.5 names no button
        {Plus, {102}, 12},
        {Plus, {101, Decimal, 102}, 10},  // a second and third key other than . and 5 are ignored
        {Plus, {97, 98}, 2},
    };
    for (const EntryCase& c : cases) EXPECT_EQ(ToneEntryElement(Entry(c.sign, c.keys)), c.element);
}

TEST(KeypadEntry, SixteenthCounts) {
    struct Case {
        std::initializer_list<int> keys;
        std::optional<int> element;
    };
    // One or two digits form a count from 1 to 16, and the element is one less, as FineButton
    // expects: 12 gives 11, 05 gives 4, while 0 and 17 give none.
    const Case cases[] = {
        {{97, 98}, 11}, {{96, 101}, 4}, {{101}, 4}, {{97, 103}, {}}, {{96}, {}}, {{97, 102}, 15}, {{97}, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(SixteenthEntryElement(Entry(vk::Plus, c.keys)), c.element);
}
