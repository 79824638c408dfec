// What the stand-in plugins of the tests do when the toolkit loads one: leave a mark, the file
// $TONEWRIGHT_TEST_PLUGIN_MARK. They serve nothing else, as a plugin planted by another user need not.
#pragma once

#include <cstdlib>
#include <fstream>

namespace {

[[gnu::constructor]] void LeaveMarkWhenLoaded() {
    if (const char* mark = std::getenv("TONEWRIGHT_TEST_PLUGIN_MARK"); mark && *mark) std::ofstream(mark) << "loaded\n";
}

}  // namespace
