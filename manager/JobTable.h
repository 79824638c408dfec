// The manager's table of open jobs: one column per job, holding the job's name and its editor's
// status as it stood when the job joined. Jobs stand in columns 0, 1, 2, ... without a gap; the
// table never has fewer than two columns. Also the checks of a new job's name.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "protocol/JobFolder.h"
#include "protocol/WindowStatus.h"

namespace manager {

// One job: the name as typed at the opening, the parsed status, and the hold that keeps the job's
// number (and so its folder) from new editors while the job is in the table (shared by the
// table's copies; none when it could not be had).
struct JobEntry {
    std::string Name;
    WindowStatusRecord Status;
    std::shared_ptr<const protocol::JobNumberHold> Hold;
};

class JobTable {
public:
    JobTable() : columns_(2) {}

    // Index of the last column (at least 1).
    int LastColumn() const { return static_cast<int>(columns_.size()) - 1; }
    // The job of a column, or no value for an empty column or one beyond the end.
    const std::optional<JobEntry>& Column(int i) const;
    // The jobs, from column 0 up to the first empty column.
    std::vector<JobEntry> Jobs() const;
    int JobCount() const { return static_cast<int>(Jobs().size()); }

    // Puts a job into column 0 or 1 when the table has two columns and that one is empty, else
    // into a new last column. Returns the column.
    int Add(const std::string& name, const WindowStatusRecord& status,
            std::shared_ptr<const protocol::JobNumberHold> hold = nullptr);
    // Takes a column out: with two columns it empties column 1 (moving it into column 0 first when
    // column 0 goes); with more, the later columns move one place left and the table shrinks.
    void RemoveJobColumn(int column);

private:
    std::vector<std::optional<JobEntry>> columns_;
};

// True when some job of the table has this name, compared without regard to case (window titles
// are found without regard to case).
bool JobNameExists(const std::string& name, const JobTable& table);

// Whether a job name must be refused: it names an open job or the manager itself (in any case),
// or contains "/" or "\", which the hand-over text cannot carry.
bool JobNameRefused(const std::string& name, const JobTable& table);

// Keeps the number of a job folder "MusicJob<n>" of the job root from new editors; nothing when
// the name is not a job folder's or the number cannot be kept (a keep file that is not the user's
// alone is told once).
std::shared_ptr<const protocol::JobNumberHold> KeepJobNumber(const std::string& jobFolder);

}  // namespace manager
