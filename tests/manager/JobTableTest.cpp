// The job table (adding and removing columns), the parse of a stored status, the refused job names,
// the hand-over text and the job-number claim.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "manager/HandOver.h"
#include "manager/JobTable.h"

using manager::JobTable;
using manager::ParseWindowStatus;

namespace {

WindowStatusRecord Status(int handle) {
    WindowStatusRecord s;
    s.Handle = handle;
    s.State = "Show";
    s.Kind = "0";
    s.JobFolder = "MusicJob" + std::to_string(handle);
    return s;
}

std::vector<std::string> Names(const JobTable& t) {
    std::vector<std::string> names;
    for (const auto& j : t.Jobs()) names.push_back(j.Name);
    return names;
}

JobTable WithJobs(int n) {
    JobTable t;
    for (int i = 0; i < n; ++i) t.Add("Job" + std::to_string(i), Status(100 + i));
    return t;
}

TEST(JobTable, AddFillsColumnsZeroAndOneThenGrows) {
    JobTable t;
    EXPECT_EQ(t.LastColumn(), 1);
    EXPECT_EQ(t.Add("A", Status(1)), 0);
    EXPECT_EQ(t.LastColumn(), 1);
    EXPECT_EQ(t.Add("B", Status(2)), 1);
    EXPECT_EQ(t.LastColumn(), 1);
    EXPECT_EQ(t.Add("C", Status(3)), 2);
    EXPECT_EQ(t.LastColumn(), 2);
    EXPECT_EQ(Names(t), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(t.Column(1)->Status.Handle, 2);
}

struct RemoveCase {
    int jobs;
    int column;
    std::vector<std::string> left;
    int lastColumn;
};

TEST(JobTable, RemoveJobColumnKeepsJobsWithoutGaps) {
    const RemoveCase cases[] = {
        {3, 2, {"Job0", "Job1"}, 1},          // the table shrinks to two columns
        {3, 0, {"Job1", "Job2"}, 1},
        {2, 0, {"Job1"}, 1},                  // the other job moves to column 0
        {2, 1, {"Job0"}, 1},
        {1, 0, {}, 1},
        {4, 1, {"Job0", "Job2", "Job3"}, 2},
    };
    for (const RemoveCase& c : cases) {
        JobTable t = WithJobs(c.jobs);
        t.RemoveJobColumn(c.column);
        EXPECT_EQ(Names(t), c.left) << c.jobs << " jobs, column " << c.column;
        EXPECT_EQ(t.LastColumn(), c.lastColumn) << c.jobs << " jobs, column " << c.column;
        if (c.jobs == 2) {
            EXPECT_FALSE(t.Column(1).has_value());
        }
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

TEST(JobNames, RefusedForOpenJobsTheManagerAndSeparators) {
    const JobTable t = WithJobs(2);
    const std::pair<const char*, bool> cases[] = {
        {"Job0", true},   {"JOB1", true},  {"job0", true},
        {"Talmor Tonewright Demo", true}, {"talmor tonewright demo", true},
        {"a/b", true},    {"a\\b", true},  {"Music Job", false}, {"Job2", false},
    };
    for (const auto& [name, refused] : cases) EXPECT_EQ(manager::JobNameRefused(name, t), refused) << name;
    EXPECT_TRUE(manager::JobNameExists("job1", t));
    EXPECT_FALSE(manager::JobNameExists("Job2", t));
}

TEST(HandOver, TextAndSplit) {
    EXPECT_EQ(handover::HandOverText("/opt/tw", "Music Job", 4), "/opt/tw/Music Job\\4");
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
        const auto h = handover::SplitHandOver(c.text);
        ASSERT_EQ(h.has_value(), c.ok) << c.text;
        if (!h) continue;
        EXPECT_EQ(h->Folder, c.folder);
        EXPECT_EQ(h->Name, c.name);
        EXPECT_EQ(h->Kind, c.kind);
    }
}

TEST(JobNumberClaim, LowestFreeNumberNeverOneInUse) {
    const auto root = std::filesystem::temp_directory_path() / ("tonewright-claim-" + std::to_string(getpid()));
    std::filesystem::create_directories(root);
    {
        auto a = handover::JobNumberClaim::Take(root.string());
        auto b = handover::JobNumberClaim::Take(root.string());
        ASSERT_TRUE(a && b);
        EXPECT_EQ(a->Number(), 0);
        EXPECT_EQ(b->Number(), 1);
        EXPECT_TRUE(handover::JobNumberInUse(root.string(), 0));
        a.reset();  // the first job ends: its number is free again, the second keeps its own
        EXPECT_FALSE(handover::JobNumberInUse(root.string(), 0));
        auto c = handover::JobNumberClaim::Take(root.string());
        ASSERT_TRUE(c);
        EXPECT_EQ(c->Number(), 0);
        EXPECT_TRUE(handover::JobNumberInUse(root.string(), 1));
        EXPECT_FALSE(handover::JobNumberInUse(root.string(), 2));
    }
    std::filesystem::remove_all(root);
}

}  // namespace
