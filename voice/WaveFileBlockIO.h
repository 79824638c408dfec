// The pitch change's file access on the WAV file layer: header, sample ranges as Doubles, and
// 16-bit blocks written and appended.
#pragma once

#include "voice/PitchChangeRun.h"

// The process's one instance (it keeps no state between calls).
WaveBlockIO& WaveFileBlockIO();
