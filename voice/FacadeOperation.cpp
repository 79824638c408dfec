// The frame of the facade's operations: the one progress adapter, the failure box, the busy
// pointer and the writing of a result file.
#include "voice/FacadeOperation.h"

#include <cmath>
#include <filesystem>
#include <system_error>

#include "audio/WavFromMatrix.h"
#include "matrix/core/Variant.h"
#include "matrix/real/clsMatrix.h"
#include "platform/files/SafeWrite.h"
#include "platform/runtime/DoEvents.h"
#include "platform/runtime/MsgBox.h"
#include "platform/runtime/VbError.h"
#include "protocol/WindowStatus.h"
#include "voice/FacadeWindow.h"

// Engine reports enter through OperationProgress::Progress or, scaled down to a part of the whole,
// through PercentShare, and both lead to the outputs the view has switched on. Stop is asked
// before anything is shown and only while done is below total, so a final report always gets
// Continue. Failures travel as FacadeRefusal exceptions, which RunOperation turns into a box once
// BusyPointer's destructor has put the pointer back.
ProgressAnswer OperationProgress::Progress(int64_t done, int64_t total) {
    if (done < total && StopAsked()) return ProgressAnswer::Stop;
    if (view_.barCountsSteps) {
        if (vb::ProgressBar* bar = view_.bar) {
            if (done == 0) {
                bar->Value(0);
                bar->Min(0);
                bar->Max(static_cast<int32_t>(total));
            } else {
                bar->Value(done < total ? static_cast<int32_t>(done) : bar->Max());
            }
        }
        // Rounds where the percent branch below cuts off: 2 of 3 steps gives 67 here and 66 there.
        if (view_.status && done > 0) Status(static_cast<int32_t>(std::nearbyint(done * 100.0 / total)));
        if (view_.events) Events();
    } else {
        // The product is formed in 64 bits before the division; total must not be 0.
        Percent(static_cast<int32_t>(done * 100 / total));
    }
    return ProgressAnswer::Continue;
}

void OperationProgress::Percent(int32_t value, int32_t barBelow) {
    if (int16_t* percent = view_.percent) {
        // A value that has not risen ends the whole report: at 40, another 40 leaves bar and
        // status alone and runs no events.
        if (view_.percentRises && value <= *percent) return;
        *percent = static_cast<int16_t>(value);
    }
    // The limit is compared with what the bar shows now, offset included, not with the new value.
    if (view_.bar && view_.bar->Value() < barBelow) view_.bar->Value(value + view_.barOffset);
    if (view_.status) Status(value);
    if (view_.events) Events();
}

void OperationProgress::Status(int32_t progress) { StoreNoteStatus(progress); }

void OperationProgress::Events() { vb::DoEvents(); }

ProgressAnswer PercentShare::Progress(int64_t done, int64_t total) {
    if (done < total && whole_.StopAsked()) return ProgressAnswer::Stop;
    // With a share of 40, step 3 of 8 gives 120 / 8 = 15, and the last step gives 40 itself.
    whole_.Percent(static_cast<int32_t>(done * share_ / total));
    return ProgressAnswer::Continue;
}

bool InputFileExists(const std::string& name) {
    std::error_code ignored;
    // The error_code overload reports a failed lookup as false instead of throwing.
    return !name.empty() && std::filesystem::is_regular_file(std::filesystem::path(name), ignored);
}

bool RequireInput(const std::string& name) {
    if (InputFileExists(name)) return true;
    ShowFailure(kNoInput);
    return false;
}

void ShowFailure(const std::string& text) { vb::MsgBox(text, vb::vbCritical | vb::vbOKOnly, kAnalysingTitle); }

std::string StoppedMessage(const std::string& stopped, const std::string& what) {
    std::string text = stopped + ": " + what;
    // The ": " just added means back() has a character to read even when both parts are empty.
    if (text.back() != '.') text += '.';
    return text;
}

// The old pointer is read before the hourglass replaces it, so nested instances unwind in order.
BusyPointer::BusyPointer(FacadeWindow* Frm) : Frm_(Frm), saved_(Frm ? Frm->MousePointer() : 0) {
    if (Frm_) Frm_->MousePointer(kHourglassPointer);
}

BusyPointer::~BusyPointer() {
    if (Frm_) Frm_->MousePointer(saved_);
}

void RefuseOutputName(const std::string& output, const std::string& input, const std::string& other) {
    if (output.empty()) return;
    for (const std::string* read : {&input, &other}) {
        if (std::string why = vb::files::TargetRefusal(output, *read); !why.empty()) throw FacadeRefusal(why);
    }
}

void WriteResultWav(const std::shared_ptr<clsMatrix>& samples, int32_t rate, int32_t bits, const std::string& name) {
    if (!audio::wavwrite_matrix(Variant(samples), Variant(rate), Variant(bits), Variant(name), Variant(int16_t{0})))
        throw FacadeRefusal();
}

int32_t Rows(const std::shared_ptr<clsMatrix>& m) { return m ? m->size1 : 0; }

// Progress and Kind are set even without a window handle; only the storing is skipped then.
void StoreNoteStatus(int32_t progress) {
    if (WindowStatus.Closed()) return;  // the job has ended for the manager
    WindowStatus.Progress = progress;
    WindowStatus.Kind = "Music";
    // The status is the editor window's; a run without one (a command-line program) has nobody to
    // show it to and leaves the settings store alone.
    if (WindowStatus.Handle == 0) return;
    WindowStatus.StoreWhenFree();
}
