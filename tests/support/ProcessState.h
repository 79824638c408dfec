// Process-wide state that a test changes for a while, restored when the guard goes, also when an
// assertion ends the test early: environment variables, and the runtime's hooks and settings that
// are set through a function returning the earlier value (the events handler, the store's waits).
#pragma once

#include <cstdlib>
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

// A runtime setting replaced for the guard's lifetime through its setter, which returns the earlier
// value (vb::SetDoEventsHandler, vb::SetSettingsWaits): the earlier value is set again at the end.
template <class Value>
class Replaced {
public:
    Replaced(Value (*set)(Value), Value value) : set_(set), earlier_(set(std::move(value))) {}
    ~Replaced() { set_(std::move(earlier_)); }
    Replaced(const Replaced&) = delete;
    Replaced& operator=(const Replaced&) = delete;

private:
    Value (*set_)(Value);
    Value earlier_;
};

}  // namespace testsupport
