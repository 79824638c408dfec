// The editor window's opener of the amplitude-fix dialog (FrmRemoveOverFilter).
#include "editor/frmMusic.h"

namespace editor {

void frmMusic::OpenAmplitudeFix() {
    if (Rows.LblOriginalFileName.Caption().empty() || Busy()) return;
    // A dialog whose load (the repair) or replace question is still on the stack, cancelled but
    // not yet returned, is not destroyed under its own handler: a new one waits until it is done.
    if (amplitudeFix_ && amplitudeFix_->Busy()) return;
    const std::string listed = SegmentCopyName();
    const std::string path = JobFolderPath() + "/segments/" +
                             (listed.empty() ? Rows.LblOriginalFileName.Caption() + ".wav" : listed);
    if (amplitudeFix_) amplitudeFix_->Unload();
    amplitudeFix_ = std::make_unique<FrmRemoveOverFilter>();
    amplitudeFix_->FileN = path;
    amplitudeFix_->fr = this;
    SetEnabled(false);
    amplitudeFix_->Load();  // the dialog repairs the segment before this returns
}

}  // namespace editor
