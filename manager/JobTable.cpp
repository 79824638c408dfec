/*
 * Keeps the open jobs in a vector of optional columns that starts with two empty ones and grows or
 * shrinks at its end. Add and RemoveJobColumn together keep the jobs packed to the left, which
 * Jobs relies on when it stops at the first empty column. A column's index is therefore no lasting
 * identity: a removal shifts the jobs to its right.
 */
#include "manager/JobTable.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "protocol/HandOver.h"
#include "platform/runtime/Text.h"

namespace manager {

const std::optional<JobEntry>& JobTable::Column(int i) const {
    // Shared empty value, so that a reference can be returned for an index outside the table.
    static const std::optional<JobEntry> none;
    if (i < 0 || i >= static_cast<int>(columns_.size())) return none;
    return columns_[static_cast<size_t>(i)];
}

std::vector<JobEntry> JobTable::Jobs() const {
    std::vector<JobEntry> jobs;
    for (const auto& c : columns_) {
        if (!c || c->Name.empty()) break;
        jobs.push_back(*c);
    }
    return jobs;
}

int JobTable::Add(const std::string& name, const WindowStatusRecord& status,
                  std::shared_ptr<const protocol::JobNumberHold> hold) {
    int column;
    if (LastColumn() == 1 && !columns_[0]) {
        column = 0;
    } else if (LastColumn() == 1 && !columns_[1]) {
        column = 1;
    } else {
        // A third job lands here: the vector grows from 2 to 3 columns and the job gets column 2.
        columns_.emplace_back();
        column = LastColumn();
    }
    columns_[static_cast<size_t>(column)] = JobEntry{name, status, std::move(hold)};
    return column;
}

void JobTable::RemoveJobColumn(int column) {
    if (column < 0 || column > LastColumn()) return;
    if (columns_.size() == 2) {
        if (column == 0) columns_[0] = std::move(columns_[1]);
        // Needed after the move too: a moved-from optional still counts as filled, and column 1
        // would look occupied.
        columns_[1].reset();
        return;
    }
    columns_.erase(columns_.begin() + column);
}

bool JobNameExists(const std::string& name, const JobTable& table) {
    for (int i = 0; i <= table.LastColumn(); ++i) {
        if (const auto& c = table.Column(i); c && vb::SameText(c->Name, name)) return true;
    }
    return false;
}

bool JobNameRefused(const std::string& name, const JobTable& table) {
    return JobNameExists(name, table) || vb::SameText(name, protocol::kManagerTitle) || !protocol::HandOverCarries(name);
}

std::shared_ptr<const protocol::JobNumberHold> KeepJobNumber(const std::string& jobFolder) {
    const auto n = protocol::JobNumberOf(jobFolder);
    const auto root = protocol::Folder::Open(protocol::JobRoot());
    if (!n || !root) return nullptr;
    std::string notUsed;
    auto hold = protocol::JobNumberHold::Take(*root, *n, &notUsed);
    // Told before the hold is tested, so the message also appears when no hold was obtained.
    if (!notUsed.empty()) protocol::TellNotUsed(notUsed, protocol::kManagerTitle);
    if (!hold) return nullptr;
    return std::make_shared<const protocol::JobNumberHold>(std::move(*hold));
}

}  // namespace manager
