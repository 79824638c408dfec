// Process-wide state that a test changes for a while, restored when the guard goes, also when an
// assertion ends the test early: environment variables, and the runtime's hooks and settings (the
// events handler, the store's waits, the shell handler, the sleep recorder and scale, the program's
// title, the file mode mask).
#pragma once

#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

// Sets or removes environment variables for its lifetime; each goes back to what it was before the
// first change, in the reverse order of the changes.
class Environment {
public:
    Environment() = default;
    // One variable set (or removed, with no value) at once.
    Environment(const char* name, const std::optional<std::string>& value) { Set(name, value); }
    ~Environment() {
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
            if (it->second) {
                ::setenv(it->first.c_str(), it->second->c_str(), 1);
            } else {
                ::unsetenv(it->first.c_str());
            }
        }
    }
    Environment(const Environment&) = delete;
    Environment& operator=(const Environment&) = delete;

    void Set(const char* name, const std::optional<std::string>& value) {
        const char* old = std::getenv(name);
        saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        if (value) {
            ::setenv(name, value->c_str(), 1);
        } else {
            ::unsetenv(name);
        }
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// A runtime setting replaced for the guard's lifetime: the earlier value is set again at the end.
template <class Value>
class Replaced {
public:
    // Through a setter that returns the earlier value (vb::SetDoEventsHandler, vb::SetSettingsWaits,
    // vb::SetShellHandler, vb::SetSleepRecorder, ::umask).
    Replaced(Value (*set)(Value), Value value)
        : set_([set](Value v) { set(std::move(v)); }), earlier_(set(std::move(value))) {}
    // Through a getter and a setter that returns nothing (vb::SleepScale and vb::SetSleepScale,
    // vb::App::Title and vb::App::SetTitle).
    template <class Get, class Set>
    Replaced(Get get, Set set, Value value) : set_(std::move(set)), earlier_(get()) {
        set_(std::move(value));
    }
    ~Replaced() { set_(std::move(earlier_)); }
    Replaced(const Replaced&) = delete;
    Replaced& operator=(const Replaced&) = delete;

private:
    std::function<void(Value)> set_;
    Value earlier_;
};

}  // namespace testsupport
