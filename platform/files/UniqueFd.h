// A file descriptor owned by the object and closed with it. Move-only.
#pragma once

#include <unistd.h>

#include <string>
#include <string_view>
#include <utility>

namespace vb::files {

class UniqueFd {
public:
    explicit UniqueFd(int fd = -1) : fd_(fd) {}
    UniqueFd(UniqueFd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    UniqueFd& operator=(UniqueFd&& other) noexcept {
        if (this != &other) {
            if (fd_ >= 0) ::close(fd_);
            fd_ = std::exchange(other.fd_, -1);
        }
        return *this;
    }
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;
    ~UniqueFd() {
        if (fd_ >= 0) ::close(fd_);
    }
    int Get() const { return fd_; }

private:
    int fd_ = -1;
};

// Names reaching a file or folder through this process's descriptor of it: the system resolves them
// through what was opened, so a name swapped under it afterwards changes nothing.
inline constexpr std::string_view kDescriptorPathPrefix = "/proc/self/fd/";
inline std::string DescriptorPath(int fd) { return std::string(kDescriptorPathPrefix) + std::to_string(fd); }

}  // namespace vb::files
