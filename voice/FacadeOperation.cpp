#include "voice/FacadeOperation.h"

#include "audio/WavFromMatrix.h"
#include "matrix/core/Variant.h"
#include "matrix/real/clsMatrix.h"
#include "platform/runtime/MsgBox.h"

void ShowFailure(const std::string& text) { vb::MsgBox(text, vb::vbCritical | vb::vbOKOnly, kAnalysingTitle); }

bool WriteResultWav(const std::shared_ptr<clsMatrix>& samples, int32_t rate, int32_t bits, const std::string& name) {
    return audio::wavwrite_matrix(Variant(samples), Variant(rate), Variant(bits), Variant(name), Variant(int16_t{0}));
}
