#include "Rnd.h"

#include <random>
#include <utility>

namespace vb {

namespace {

RndSource BuiltIn() {
    return [gen = std::mt19937_64{0x5EEDu}]() mutable {
        return std::generate_canonical<double, 53>(gen);
    };
}

RndSource& Source() {
    static RndSource source = BuiltIn();
    return source;
}

}  // namespace

double Rnd() {
    const double v = Source()();
    // A source's 1.0 (generate_canonical can round up to it) stays inside [0, 1).
    return v < 1.0 ? v : 0.0;
}

RndSource SetRndSource(RndSource source) {
    RndSource previous = std::move(Source());
    Source() = source ? std::move(source) : BuiltIn();
    return previous;
}

}  // namespace vb
