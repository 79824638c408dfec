// The music editor program "HarluneAppKx"; the job manager starts one per job.
#include <QApplication>

#include "editor/ModPlatform.h"
#include "platform/dialogs/Dialogs.h"
#include "protocol/Names.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // Declared before the windows: it ends the run after they have gone.
    const vb::DesktopProgram program(protocol::kEditorTitle);
    const auto form = editor::Main();
    if (!form) return 0;
    form->EndProgram = [] { QCoreApplication::exit(0); };
    return QApplication::exec();
}
