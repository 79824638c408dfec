// The opening of a job as both programs see it in the window registry. While the manager opens a
// job, from before the hand-over until the job is listed or given up, its own window carries the
// mark of that opening: a property named after the job whose value is the manager's own handle. An
// editor that has taken a hand-over goes on only while the opening of its job goes on; otherwise it
// ends, so that no editor takes a job that the manager gave up or never finished starting.
//
// The order of the steps keeps every editor closed or listed, whatever the timing: the editor
// registers its window under the job's name before it looks for the mark, and the manager, giving
// up, takes the mark away before it looks once more for a window of that name and closes it. An
// editor that still saw the mark is therefore found by that last look; one that comes later finds
// no mark and ends by itself.
#pragma once

#include <string>

#include "platform/windows/WindowRegistry.h"

namespace protocol {

// The mark of one opening on the manager's window, set when made and taken away when it goes (or
// earlier, by Remove).
class OpeningMark {
public:
    OpeningMark(vb::HWND manager, std::string name);
    ~OpeningMark();
    OpeningMark(const OpeningMark&) = delete;
    OpeningMark& operator=(const OpeningMark&) = delete;

    // The job's name.
    const std::string& Name() const { return name_; }
    // Takes the mark away now: from here on no editor of the job goes on by it.
    void Remove();

private:
    vb::HWND manager_ = 0;
    std::string name_;
};

// Whether the editor whose window is `editor` may go on with the job `name`: its window is found
// under the job's name, and the manager's window carries the mark of the job's opening, or the
// manager has taken the window over (the window's property named after the job holds the window's
// own handle). The mark is looked at first: the manager takes a window over before it takes the
// mark away.
bool OpeningGoesOn(vb::HWND editor, const std::string& name);

}  // namespace protocol
