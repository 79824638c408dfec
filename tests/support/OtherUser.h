// Another user of the machine for the tests, which run as the superuser: a child process that
// takes uid and gid 65534 and runs a piece of the test until it returns or is stopped.
#pragma once

#include <grp.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

namespace othertest {

inline constexpr uid_t kOtherUser = 65534;

// Whether the tests can act as another user (they run as the superuser).
inline bool CanBeOtherUser() { return ::geteuid() == 0; }

// Gives `path` (a link itself, not what it leads to) the other user's group, so that what its group
// may do that user may do too; without the superuser it keeps the user's own group. False when it
// failed.
inline bool GiveOtherUsersGroup(const char* path) {
    return !CanBeOtherUser() || ::lchown(path, static_cast<uid_t>(-1), kOtherUser) == 0;
}

// A child process running `body` as the other user; stopped and waited for when the object goes.
class OtherUserProcess {
public:
    explicit OtherUserProcess(const std::function<void()>& body) {
        pid_ = ::fork();
        if (pid_ == 0) {
            if (::setgroups(0, nullptr) != 0 || ::setgid(kOtherUser) != 0 || ::setuid(kOtherUser) != 0) ::_exit(120);
            // An exception must not unwind into the test program's copy, which would run on as
            // the other user.
            try {
                body();
            } catch (...) {
                ::_exit(121);
            }
            ::_exit(0);
        }
    }
    ~OtherUserProcess() { Stop(); }
    OtherUserProcess(const OtherUserProcess&) = delete;
    OtherUserProcess& operator=(const OtherUserProcess&) = delete;

    // Ends the child (when it still runs) and returns its exit status (-1 when it was killed).
    int Stop() {
        if (pid_ <= 0) return status_;
        ::kill(pid_, SIGKILL);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
        status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return status_;
    }
    // Waits for the child to end by itself.
    int Wait() {
        if (pid_ <= 0) return status_;
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
        status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return status_;
    }

private:
    pid_t pid_ = -1;
    int status_ = -1;
};

}  // namespace othertest
