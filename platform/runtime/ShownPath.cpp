/*
 * Scans the text once from left to right, copying what lies between descriptor paths and replacing
 * each one that readlink resolves to an absolute path.
 */
#include "platform/runtime/ShownPath.h"

#include <unistd.h>

#include <cctype>
#include <string_view>

#include "platform/files/UniqueFd.h"

namespace vb {

std::string ShownPaths(const std::string& text) {
    constexpr std::string_view kPrefix = files::kDescriptorPathPrefix;
    std::string shown;
    std::size_t from = 0;
    for (std::size_t at = text.find(kPrefix); at != std::string::npos; at = text.find(kPrefix, from)) {
        std::size_t end = at + kPrefix.size();
        while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end]))) ++end;
        shown.append(text, from, at - from);
        // The search resumes behind the digits in the source text, so an inserted target is not
        // scanned again.
        from = end;
        const std::string link = text.substr(at, end - at);
        char target[4096];
        // At least one digit is needed, then a slash or the end of the text: "/proc/self/fd/17x"
        // stays as written.
        const ssize_t n = end > at + kPrefix.size() && (end == text.size() || text[end] == '/')
                              ? ::readlink(link.c_str(), target, sizeof target)
                              : -1;
        // Only a path: a pipe or a socket ("socket:[123]") has none to show.
        if (n > 0 && n < static_cast<ssize_t>(sizeof target) && target[0] == '/') {
            shown.append(target, static_cast<std::size_t>(n));
        } else {
            shown += link;
        }
    }
    shown.append(text, from, std::string::npos);
    return shown;
}

}  // namespace vb
