// Text helpers of the runtime: lower case and comparison without regard to case, as names of
// files, chunks, modes and settings are compared (ASCII letters; other bytes compare as they are).
#pragma once

#include <algorithm>
#include <cctype>
#include <string>
#include <string_view>

namespace vb {

inline std::string LCase(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

inline bool SameText(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
               return std::tolower(x) == std::tolower(y);
           });
}

}  // namespace vb
