// The music editor program "HarluneAppKx"; the job manager starts one per job.
#include <QCoreApplication>

#include "editor/ModPlatform.h"
#include "platform/dialogs/DesktopProgram.h"
#include "protocol/Names.h"

int main(int argc, char** argv) {
    // Made before the windows: it ends the run after they have gone.
    vb::DesktopProgram program(argc, argv, protocol::kEditorTitle);
    const auto form = editor::Main();
    if (!form) return 0;
    form->EndProgram = [] { QCoreApplication::exit(0); };
    return program.Run();
}
