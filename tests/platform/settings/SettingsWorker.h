// Other processes for the settings store's tests: the test program started again as a worker that
// runs a small script against the store and prints what happened, one line per event:
//   get KEY            prints "KEY=VALUE" ("KEY=(none)" when there is no value)
//   save KEY VALUE     saves now; prints "save KEY: ok" or "save KEY: error NUMBER DESCRIPTION"
//   keep KEY VALUE     saves when the store is free; prints what became of it: "keep KEY: made",
//                      "keep KEY: kept" or "keep KEY: refused REASON"
//   delete KEY         deletes now; prints "delete KEY: ok" or "delete KEY: error ..."
//   clear              deletes the section now; prints "clear: ok" or "clear: error ..."
//   made               makes the saves kept; prints "made" or "still kept"
//   atexit KEY PATH    at the process's end, once its script is over, prints "at exit: KEY=VALUE"
//                      as the database at PATH then holds it ("(none)" for no value), read there
//                      directly (before any static object goes)
//   wait               waits for the start signal (all workers of a group start together)
//   burst W N          saves N keys of worker W, reads each back at once, then all of them again;
//                      prints "burst ok" or the first value that came back wrong
//   hold S KEY VALUE   takes the store's file wholly for itself (as another program could), sets
//                      KEY to VALUE in a transaction, prints "held", keeps the lock S seconds, then
//                      commits and prints "released" (or "hold: REASON" when it cannot)
//   write S KEY VALUE  makes the store with a rollback journal (not WAL) when missing, begins a write
//                      that sets KEY to VALUE, prints "writing", keeps the write lock S seconds (others
//                      may still read), then commits and prints "written"
//   waits BUSY RETRY   sets the store's waits, in milliseconds
//   clock              prints "clock MS", the system clock's milliseconds since the epoch
//   (a message box)    prints "box: PROMPT"
// Keys and values live in application "Talmor", section "Test". When its script is over the worker
// ends as the programs do, making the saves it still keeps (vb::SaveKeptSettingsAtEnd).
#pragma once

#include <sys/types.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/settings/Settings.h"

namespace vb {
// What became of a save that may land later, as the worker prints it ("made", "kept", "refused
// REASON"), for the tests' messages.
void PrintTo(const SaveOutcome& outcome, std::ostream* out);
}  // namespace vb

namespace settings_test {

// The value of KEY (of "Talmor", "Test") in the database at `path`, read there directly, or
// "(none)".
std::string StoredValue(const std::string& path, const std::string& key);

// The value worker W saves under its key number I: long enough that a torn value shows.
std::string BurstKey(int worker, int index);
std::string BurstValue(int worker, int index);

struct WorkerResult {
    int exitCode = -1;  // -1 when the worker did not end normally
    std::string output;
};

// A group of workers started at once; they run their scripts' "wait" when Start() is called.
class Workers {
public:
    Workers() = default;
    ~Workers();
    Workers(const Workers&) = delete;
    Workers& operator=(const Workers&) = delete;

    // Starts a worker with `script` (lines as above); as user `uid` when given (the tests run as
    // root then), with `variables` ("NAME=VALUE") added to its environment. Returns its index.
    size_t Add(const std::string& script, std::optional<uid_t> uid = std::nullopt,
               const std::vector<std::string>& variables = {});
    // Lets every worker past its "wait".
    void Start();
    // The next line worker `index` prints (without its end), or what it printed before it ended.
    std::string ReadLine(size_t index);
    // Waits for every worker and returns what each printed, in the order they were added.
    std::vector<WorkerResult> Finish();

private:
    struct Child {
        pid_t pid = -1;
        int output = -1;
    };
    std::vector<Child> children_;
    int start_[2] = {-1, -1};
};

// Runs one worker to its end.
WorkerResult RunWorker(const std::string& script, std::optional<uid_t> uid = std::nullopt,
                       const std::vector<std::string>& variables = {});

}  // namespace settings_test
