// A library that a test preloads into one of its processes (LD_PRELOAD) to set that process's wall
// clock off by $TONEWRIGHT_TEST_CLOCK_OFFSET seconds (negative: behind), as a clock set back or
// forward would be: the real-time clock's calls (clock_gettime of the real-time clocks, gettimeofday,
// time) answer the shifted time. The clocks that only go forward (steady, boot time) are left alone.
#include <dlfcn.h>
#include <sys/time.h>
#include <time.h>

#include <cstdlib>

namespace {

time_t Offset() {
    static const time_t offset = [] {
        const char* text = std::getenv("TONEWRIGHT_TEST_CLOCK_OFFSET");
        return text ? static_cast<time_t>(std::atoll(text)) : time_t{0};
    }();
    return offset;
}

// The system's own function of that name, which this library stands in front of.
template <class Function>
Function Next(const char* name) {
    return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" {

int clock_gettime(clockid_t clock, struct timespec* now) noexcept {
    static const auto next = Next<int (*)(clockid_t, struct timespec*)>("clock_gettime");
    const int rc = next(clock, now);
    if (rc == 0 && (clock == CLOCK_REALTIME || clock == CLOCK_REALTIME_COARSE)) now->tv_sec += Offset();
    return rc;
}

int gettimeofday(struct timeval* __restrict now, void* __restrict zone) noexcept {
    static const auto next = Next<int (*)(struct timeval*, void*)>("gettimeofday");
    const int rc = next(now, zone);
    if (rc == 0) now->tv_sec += Offset();
    return rc;
}

time_t time(time_t* now) noexcept {
    struct timespec shifted {};
    clock_gettime(CLOCK_REALTIME, &shifted);
    if (now) *now = shifted.tv_sec;
    return shifted.tv_sec;
}

}  // extern "C"
