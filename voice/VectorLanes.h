// Four doubles side by side for the pitch change's vectorised loops, and the attribute that
// compiles a loop twice (with 256-bit vector instructions and without) and picks at run time.
// Element-wise + and * are the plain IEEE operations, so a lane computes exactly what the same
// scalar code would.
#pragma once

#include <cstdint>

typedef double Lanes __attribute__((vector_size(32)));

#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define TONEWRIGHT_VECTOR_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define TONEWRIGHT_VECTOR_CLONES
#endif
