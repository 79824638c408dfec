// The process's one uniform pseudo-random generator in [0, 1), as the language's Rnd gives it.
// The voice engines draw their noise from it. Tests install a source of their own to make a run
// repeatable; without one a fixed-seed generator serves, so runs repeat from one start to the next.
#pragma once

#include <functional>

namespace vb {

using RndSource = std::function<double()>;

// The next value in [0, 1).
double Rnd();

// Installs a source and returns the previous one; an empty source restores the built-in generator
// (from its seed again).
RndSource SetRndSource(RndSource source);

}  // namespace vb
