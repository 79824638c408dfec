// Paths as the user reads them. Code that must not be redirected by a folder swapped under its name
// reaches the folder through the descriptor it holds open ("/proc/self/fd/<n>/file"); such a path
// means nothing to the user, nor to another program, so texts show the folder's own path instead.
#pragma once

#include <string>

namespace vb {

// `text` with every "/proc/self/fd/<n>" that this process holds open as a file or folder replaced by
// that file's or folder's own path ("/proc/self/fd/17/segments/a.wav" -> "/home/u/MusicJob0/segments/
// a.wav"); anything else, and a descriptor that is not open or names no path, stays as it is.
std::string ShownPaths(const std::string& text);

}  // namespace vb
