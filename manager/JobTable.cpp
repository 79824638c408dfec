#include "manager/JobTable.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "manager/HandOver.h"
#include "platform/runtime/Text.h"

namespace manager {

namespace {

std::optional<std::int32_t> ToInt32(const std::string& field) {
    std::int32_t value = 0;
    const char* first = field.data();
    const char* last = first + field.size();
    const auto [ptr, ec] = std::from_chars(first, last, value);
    if (ec != std::errc() || ptr != last || field.empty()) return std::nullopt;
    return value;
}

}  // namespace

const std::optional<JobEntry>& JobTable::Column(int i) const {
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

int JobTable::Add(const std::string& name, const WindowStatusRecord& status) {
    int column;
    if (LastColumn() == 1 && !columns_[0]) {
        column = 0;
    } else if (LastColumn() == 1 && !columns_[1]) {
        column = 1;
    } else {
        columns_.emplace_back();
        column = LastColumn();
    }
    columns_[static_cast<size_t>(column)] = JobEntry{name, status};
    return column;
}

void JobTable::RemoveJobColumn(int column) {
    if (column < 0 || column > LastColumn()) return;
    if (columns_.size() == 2) {
        if (column == 0) columns_[0] = std::move(columns_[1]);
        columns_[1].reset();
        return;
    }
    columns_.erase(columns_.begin() + column);
}

std::optional<WindowStatusRecord> ParseWindowStatus(const std::string& text) {
    if (text.size() > 32767) return std::nullopt;
    std::vector<std::string> fields;
    size_t start = 0;
    for (int i = 0; i < 7; ++i) {
        const auto cut = text.find('\\', start);
        if (cut == std::string::npos) return std::nullopt;
        fields.push_back(text.substr(start, cut - start));
        start = cut + 1;
    }
    fields.push_back(text.substr(start));  // the last field takes the rest
    const auto handle = ToInt32(fields[0]), left = ToInt32(fields[1]), top = ToInt32(fields[2]);
    const auto done = ToInt32(fields[5]), progress = ToInt32(fields[6]);
    if (!handle || !left || !top || !done || !progress) return std::nullopt;
    WindowStatusRecord r;
    r.Handle = *handle;
    r.Left = *left;
    r.Top = *top;
    r.State = fields[3];
    r.Kind = fields[4];
    r.Done = *done;
    r.Progress = *progress;
    r.JobFolder = fields[7];
    return r;
}

bool JobNameExists(const std::string& name, const JobTable& table) {
    for (int i = 0; i <= table.LastColumn(); ++i) {
        if (const auto& c = table.Column(i); c && vb::SameText(c->Name, name)) return true;
    }
    return false;
}

bool JobNameRefused(const std::string& name, const JobTable& table) {
    return JobNameExists(name, table) || vb::SameText(name, handover::kManagerTitle) ||
           name.find('/') != std::string::npos || name.find('\\') != std::string::npos;
}

}  // namespace manager
