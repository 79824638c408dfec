#include "platform/runtime/Memory.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <string>

namespace vb {

namespace {

// A "<key>: <n> kB" line of a /proc file, in bytes; -1 when it is not there.
int64_t ProcKilobytes(const char* file, const std::string& key) {
    std::ifstream in(file);
    const std::string prefix = key + ":";
    for (std::string line; std::getline(in, line);) {
        if (line.starts_with(prefix)) return std::strtoll(line.c_str() + prefix.size(), nullptr, 10) * 1024;
    }
    return -1;
}

int64_t PhysicalMemory() {
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long size = sysconf(_SC_PAGESIZE);
    return pages > 0 && size > 0 ? int64_t{pages} * size : std::numeric_limits<int64_t>::max();
}

// What a soft resource limit leaves beside `used`; unlimited when no limit is set.
int64_t LeftUnder(int resource, int64_t used) {
    rlimit r{};
    if (getrlimit(resource, &r) != 0 || r.rlim_cur == RLIM_INFINITY) return std::numeric_limits<int64_t>::max();
    const auto limit = static_cast<int64_t>(std::min<rlim_t>(r.rlim_cur, std::numeric_limits<int64_t>::max()));
    return std::max<int64_t>(limit - std::max<int64_t>(used, 0), 0);
}

}  // namespace

int64_t AvailableMemory() {
    int64_t available = ProcKilobytes("/proc/meminfo", "MemAvailable");
    if (available < 0) available = PhysicalMemory();
    available = std::min(available, LeftUnder(RLIMIT_AS, ProcKilobytes("/proc/self/status", "VmSize")));
    available = std::min(available, LeftUnder(RLIMIT_DATA, ProcKilobytes("/proc/self/status", "VmData")));
    return std::max<int64_t>(available, 0);
}

}  // namespace vb
