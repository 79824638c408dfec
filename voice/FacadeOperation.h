// The one frame of the facade's operations. An operation's engines report their progress and hear
// Stop through a ProgressSink; OperationProgress is the one sink that turns those reports, and the
// operation's own fixed steps, into what the caller's window shows (its bar, the operation's percent
// property, the status record, pending events) and answers Stop when the caller asked for it.
// RunOperation runs the operation's body under the busy pointer and is its one failure path: a
// refusal or a run-time error shows one box and the operation counts as not done.
//
// A new operation is its engine plus one short member: check the input with RequireInput, describe
// its view, and run its steps in RunOperation, reporting each through the OperationProgress.
#pragma once

#include <climits>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/runtime/ProgressBar.h"
#include "voice/Progress.h"

class clsMatrix;
class FacadeWindow;

// The title of the operations' boxes.
inline const std::string kAnalysingTitle = "Analysing";
// The message of an operation whose input file name is empty or names no file.
inline const std::string kNoInput = "For Analysing need Filename or Sound as clsmatrix";

// What an operation cannot do with its input or its analyses; the message says why (none when the
// step that failed has shown its own).
class FacadeRefusal : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
    // A refusal whose reason has been shown already.
    FacadeRefusal() : std::runtime_error(std::string()) {}
};

// What the caller's window shows of one operation; a part left at its default shows nothing.
struct OperationView {
    // The caller's bar. Counting steps, its range is set to the steps in all when the work starts
    // (Value 0, Min 0, Max) and it shows the steps done, Max at the end; otherwise it shows the
    // percent plus barOffset.
    vb::ProgressBar* bar = nullptr;
    bool barCountsSteps = false;
    int32_t barOffset = 0;
    // The operation's percent property; with percentRises a value not above it is not shown.
    int16_t* percent = nullptr;
    bool percentRises = false;
    // The status record's Progress follows the steps done (in percent, halves to even).
    bool status = false;
    // Pending events run after every report shown.
    bool events = false;
    // The caller's stop request, asked at every report and stop point.
    std::function<bool()> stopAsked = {};
};

class OperationProgress : public ProgressSink {
public:
    explicit OperationProgress(OperationView view) : view_(std::move(view)) {}

    // An engine's report: shown as the view says, the bar from the steps or the percent
    // done * 100 / total (whole). Stop (before a step is shown) when the caller asked for it and
    // the work is not yet done.
    ProgressAnswer Progress(int64_t done, int64_t total) override;
    // The operation's own fixed progress in percent, shown as the view says; the bar moves only
    // while it shows less than barBelow.
    void Percent(int32_t value, int32_t barBelow = INT32_MAX);
    // The status record's Progress (Kind "Music").
    void Status(int32_t progress);
    // Lets pending events run.
    void Events();
    // A stop point of the operation's own: true when the caller asked it to stop.
    bool StopAsked() const { return view_.stopAsked && view_.stopAsked(); }

private:
    OperationView view_;
};

// An engine's steps shown as the first `share` percent of an operation's progress: its report of
// done of total goes on as the percent done * share / total (whole), and hears the operation's Stop.
class PercentShare final : public ProgressSink {
public:
    PercentShare(OperationProgress& whole, int32_t share) : whole_(whole), share_(share) {}
    ProgressAnswer Progress(int64_t done, int64_t total) override;

private:
    OperationProgress& whole_;
    int32_t share_;
};

// True when name is not empty and names an existing file.
bool InputFileExists(const std::string& name);
// InputFileExists, and when it is false the operations' box with kNoInput.
bool RequireInput(const std::string& name);

// Shows the box of a failure: critical, OK only, titled "Analysing".
void ShowFailure(const std::string& text);

// "<stopped>: <what>." for a run-time error that ended an operation.
std::string StoppedMessage(const std::string& stopped, const std::string& what);

// Shows the hourglass on a window (when there is one) while it lives and puts the window's
// pointer back after, on every way out.
class BusyPointer {
public:
    explicit BusyPointer(FacadeWindow* Frm);
    ~BusyPointer();
    BusyPointer(const BusyPointer&) = delete;
    BusyPointer& operator=(const BusyPointer&) = delete;

private:
    FacadeWindow* Frm_;
    int saved_;
};

// The window's pointers: the default one and the hourglass.
inline constexpr int kDefaultPointer = 0;
inline constexpr int kHourglassPointer = 11;

// Runs `work`, which returns true when the operation is done (false when it stopped or a step
// failed that has shown its own message), with the hourglass on `busy` (when given). A refusal shows
// its message, a run-time error "<stopped>: <what>."; the box comes once the pointer is back, and
// the result is then false. No run-time error leaves it.
template <class Work>
bool RunOperation(FacadeWindow* busy, const std::string& stopped, Work&& work) {
    std::string failure;
    try {
        const BusyPointer pointer(busy);
        return work();
    } catch (const FacadeRefusal& r) {
        failure = r.what();
    } catch (const std::exception& e) {
        failure = StoppedMessage(stopped, e.what());
    }
    if (!failure.empty()) ShowFailure(failure);
    return false;
}

// Refuses (FacadeRefusal with the reason) a result name that is a folder, a link, a device or
// another non-regular file, or that is one of the operation's inputs, before the operation runs.
// An empty name (a generated one follows) passes.
void RefuseOutputName(const std::string& output, const std::string& input, const std::string& other = {});

// Writes the samples as a PCM WAV file of the given rate and width, scaled down where they would
// clip. Raises a FacadeRefusal without message when the writer failed: it has shown its message,
// and a file of that name keeps what it held.
void WriteResultWav(const std::shared_ptr<clsMatrix>& samples, int32_t rate, int32_t bits, const std::string& name);

// The rows of a facade member, 0 when it holds no matrix.
int32_t Rows(const std::shared_ptr<clsMatrix>& m);

// Stores the status record with Kind "Music" and the given Progress; a settings store that cannot
// be written skips it (the progress is only shown to the manager).
void StoreNoteStatus(int32_t progress);
