// How much memory one more piece of work may take: what the system says is available, within the
// process's own limits. Operations that hold a whole recording compare their need with it before
// they allocate, so that a source too long for the machine is refused instead of exhausting it.
#pragma once

#include <cstdint>

namespace vb {

// Bytes the process can still allocate: the system's available memory (MemAvailable, or the
// physical memory where that is not known), lowered by the process's address-space and data
// limits less what it already uses. Never negative.
int64_t AvailableMemory();

}  // namespace vb
