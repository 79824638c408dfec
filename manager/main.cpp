// The job manager program "Talmor Tonewright Demo".
#include <QApplication>

#include "manager/ModuleMain.h"
#include "platform/dialogs/Dialogs.h"
#include "protocol/Names.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // Declared before the windows: it ends the run after they have gone.
    const vb::DesktopProgram program(protocol::kManagerTitle);
    const auto form = manager::Main();
    if (!form) return 0;
    form->EndProgram = [] { QCoreApplication::exit(0); };
    return QApplication::exec();
}
