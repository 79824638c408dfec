// The hand-over text and its split, and the parse of a stored status.
#include <gtest/gtest.h>

#include <string>

#include "protocol/HandOver.h"
#include "protocol/WindowStatus.h"

namespace {

TEST(HandOver, TextAndSplit) {
    EXPECT_EQ(protocol::HandOverText("/opt/tw", "Music Job", 4), "/opt/tw/Music Job\\4");
    struct Case {
        std::string text;
        bool ok;
        std::string folder, name;
        int kind;
    };
    const Case cases[] = {
        {"C:\\Prog/Song One\\4", true, "C:\\Prog", "Song One", 4},
        {"/home/u/a/b/Song\\4", true, "/home/u/a/b", "Song", 4},  // splits at the last "/"
        {"/x/Job\\x\\3", true, "/x", "Job", 3},
        {"/x/Job\\4a", false, "", "", 0},   // no digit at the end
        {"no slash\\4", false, "", "", 0},
        {"/x/\\4", false, "", "", 0},       // no name
        {"/x/Job4", false, "", "", 0},      // no "\" after the name
        {"0", false, "", "", 0},
    };
    for (const Case& c : cases) {
        const auto h = protocol::SplitHandOver(c.text);
        ASSERT_EQ(h.has_value(), c.ok) << c.text;
        if (!h) continue;
        EXPECT_EQ(h->Folder, c.folder);
        EXPECT_EQ(h->Name, c.name);
        EXPECT_EQ(h->Kind, c.kind);
    }
}

TEST(ParseWindowStatus, ReadsTheEightFields) {
    const auto s = ParseWindowStatus("1312\\3840\\2160\\Show\\Music\\1\\37\\MusicJob0");
    ASSERT_TRUE(s);
    EXPECT_EQ(s->Handle, 1312);
    EXPECT_EQ(s->Left, 3840);
    EXPECT_EQ(s->Top, 2160);
    EXPECT_EQ(s->State, "Show");
    EXPECT_EQ(s->Kind, "Music");
    EXPECT_EQ(s->Done, 1);
    EXPECT_EQ(s->Progress, 37);
    EXPECT_EQ(s->JobFolder, "MusicJob0");
    EXPECT_EQ(ParseWindowStatus(s->Text())->Text(), s->Text());
    const auto negative = ParseWindowStatus("7\\-120\\-45\\Hide\\0\\0\\0\\Music\\Job");
    ASSERT_TRUE(negative);
    EXPECT_EQ(negative->Left, -120);
    EXPECT_EQ(negative->JobFolder, "Music\\Job");  // the last field takes the rest
}

TEST(ParseWindowStatus, RefusesMalformedTexts) {
    for (const char* text : {"-1", "", "1\\2\\3\\Show\\0\\0\\0", "x\\2\\3\\Show\\0\\0\\0\\MusicJob0",
                             "1\\2\\3\\Show\\0\\one\\0\\MusicJob0", "1\\2\\3\\Show\\0\\0\\99999999999\\MusicJob0",
                             "1\\ 2\\3\\Show\\0\\0\\0\\MusicJob0"}) {
        EXPECT_FALSE(ParseWindowStatus(text)) << text;
    }
}

}  // namespace
