// What the facade's whole-file operations share: the refusal that carries its message, the one box
// of a failure, and the writing of a result file.
#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

class clsMatrix;
class FacadeWindow;

// The title of the operations' boxes.
inline const std::string kAnalysingTitle = "Analysing";

// What an operation cannot do with its input or its analyses; the message says why.
class FacadeRefusal : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Runs `work`, which returns the operation's result (False when done, True otherwise). A refusal
// shows its message (none when it has none: the step that failed has shown its own), a run-time error "<stopped>: <what>."; both in one critical box titled
// "Analysing", and the result is then True.
template <class Work>
bool ReportingFailures(const std::string& stopped, Work&& work);

// Refuses (FacadeRefusal with the reason) a result name that is a folder, a link, a device or
// another non-regular file, or that is one of the operation's inputs, before the operation runs.
// An empty name (a generated one follows) passes.
void RefuseOutputName(const std::string& output, const std::string& input, const std::string& other = {});

// Writes the samples as a PCM WAV file of the given rate and width, scaled down where they would
// clip. False when the writer failed; it has shown its message, and a file of that name keeps what
// it held.
bool WriteResultWav(const std::shared_ptr<clsMatrix>& samples, int32_t rate, int32_t bits, const std::string& name);

// Shows the box of a failure as ReportingFailures does.
void ShowFailure(const std::string& text);

// Shows the hourglass on a window (when there is one) while it lives and puts the window's
// pointer back after.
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

// The window's hourglass pointer.
inline constexpr int kHourglassPointer = 11;

template <class Work>
bool ReportingFailures(const std::string& stopped, Work&& work) {
    try {
        return work();
    } catch (const FacadeRefusal& r) {
        if (*r.what()) ShowFailure(r.what());
    } catch (const std::exception& e) {
        std::string text = stopped + ": " + e.what();
        if (text.back() != '.') text += '.';
        ShowFailure(text);
    }
    return true;
}
