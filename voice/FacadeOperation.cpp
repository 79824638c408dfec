// The shared pieces of the facade's whole-file operations.
#include "voice/FacadeOperation.h"

#include "audio/WavFromMatrix.h"
#include "matrix/core/Variant.h"
#include "matrix/real/clsMatrix.h"
#include "platform/files/SafeWrite.h"
#include "platform/runtime/MsgBox.h"
#include "voice/FacadeWindow.h"

void ShowFailure(const std::string& text) { vb::MsgBox(text, vb::vbCritical | vb::vbOKOnly, kAnalysingTitle); }

void RefuseOutputName(const std::string& output, const std::string& input, const std::string& other) {
    if (output.empty()) return;
    for (const std::string* read : {&input, &other}) {
        if (std::string why = vb::files::TargetRefusal(output, *read); !why.empty()) throw FacadeRefusal(why);
    }
}

bool WriteResultWav(const std::shared_ptr<clsMatrix>& samples, int32_t rate, int32_t bits, const std::string& name) {
    return audio::wavwrite_matrix(Variant(samples), Variant(rate), Variant(bits), Variant(name), Variant(int16_t{0}));
}

BusyPointer::BusyPointer(FacadeWindow* Frm) : Frm_(Frm), saved_(Frm ? Frm->MousePointer() : 0) {
    if (Frm_) Frm_->MousePointer(kHourglassPointer);
}

BusyPointer::~BusyPointer() {
    if (Frm_) Frm_->MousePointer(saved_);
}
