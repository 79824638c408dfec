// The job table (adding and removing columns) and the refused job names.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "manager/JobTable.h"

using manager::JobTable;

namespace {

// The handle also numbers the job folder, so Status(100) carries "MusicJob100" and jobs with
// different handles never share a folder.
WindowStatusRecord Status(int handle) {
    WindowStatusRecord s;
    s.Handle = handle;
    s.State = "Show";
    s.Kind = "0";
    s.JobFolder = "MusicJob" + std::to_string(handle);
    return s;
}

// Follows the order of Jobs(), so comparing the result checks the order of the jobs as well as
// which ones are left.
std::vector<std::string> Names(const JobTable& t) {
    std::vector<std::string> names;
    for (const auto& j : t.Jobs()) names.push_back(j.Name);
    return names;
}

// WithJobs(3) holds Job0 to Job2 with handles 100 to 102. The names keep the original positions,
// which shows who moved after a removal.
JobTable WithJobs(int n) {
    JobTable t;
    for (int i = 0; i < n; ++i) t.Add("Job" + std::to_string(i), Status(100 + i));
    return t;
}

// LastColumn is no job count: it is already 1 for an empty table and rises only with the third
// job. Add returns the column the job went into.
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

// `left` is in column order. `lastColumn` is the highest remaining index but at least 1: four jobs
// less one gives 2, one job less one still gives 1.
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
        // LastColumn stays 1 here although one job is left, so only an empty Column(1) shows that
        // the column was vacated, whichever of the two was removed.
        if (c.jobs == 2) {
            EXPECT_FALSE(t.Column(1).has_value());
        }
    }
}

// Open jobs and the manager's title are matched without regard to case. Job2 is accepted because
// the table holds just Job0 and Job1, and a space is no separator.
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

}  // namespace
