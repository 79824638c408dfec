// The facade's private analysis members as the voice tests read them (the facade names this
// struct its friend).
#pragma once

#include <cstdint>
#include <memory>

#include "matrix/real/clsMatrix.h"
#include "voice/TalmorFunctions.h"

// Hands out matrices and a status value held in the facade's private `f`, without computing or
// copying any matrix. Each returned pointer shares ownership, so the matrix outlives the facade if
// need be, and writing through it changes the facade's own data despite the const parameter. An
// empty pointer comes back empty.
struct TalmorFunctionsInspector {
    static std::shared_ptr<clsMatrix> SoundPitchStory(const TalmorFunctions& t) { return t.f.SoundPitchStory; }
    static std::shared_ptr<clsMatrix> SoundKey(const TalmorFunctions& t) { return t.f.SoundKey; }
    static std::shared_ptr<clsMatrix> SoundParcor(const TalmorFunctions& t) { return t.f.SoundParcor; }
    static std::shared_ptr<clsMatrix> SoundSource(const TalmorFunctions& t) { return t.f.SoundSource; }
    static std::shared_ptr<clsMatrix> TargetPitchStory(const TalmorFunctions& t) { return t.f.TargetPitchStory; }
    static std::shared_ptr<clsMatrix> TargetKey(const TalmorFunctions& t) { return t.f.TargetKey; }
    static std::shared_ptr<clsMatrix> TargetSource(const TalmorFunctions& t) { return t.f.TargetSource; }
    // Returned by value, unlike the matrices: a number read before a further analysis doesn't
    // follow later changes, so read it again.
    static int16_t AnalysisFailed(const TalmorFunctions& t) { return t.f.AnalysisFailed; }
};
