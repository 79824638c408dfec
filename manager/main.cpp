// The job manager program "Talmor Tonewright Demo".
#include <QCoreApplication>

#include "manager/ModuleMain.h"
#include "platform/dialogs/DesktopProgram.h"
#include "protocol/HandOver.h"
#include "protocol/Names.h"

int main(int argc, char** argv) {
    // The job root the user named is the one the editors are handed over, wherever they start.
    protocol::SettleJobRootOverride();
    // Made before the windows: it ends the run after they have gone.
    vb::DesktopProgram program(argc, argv, protocol::kManagerTitle);
    const auto form = manager::Main();
    if (!form) return 0;
    form->EndProgram = [] { QCoreApplication::exit(0); };
    return program.Run();
}
