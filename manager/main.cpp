// The job manager program "Talmor Tonewright Demo".
#include <QApplication>

#include "manager/ModuleMain.h"
#include "platform/dialogs/Dialogs.h"
#include "protocol/Names.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    vb::SetUpDesktopProgram(protocol::kManagerTitle);
    const auto form = manager::Main();
    if (!form) return 0;
    form->EndProgram = [] { QCoreApplication::exit(0); };
    return QApplication::exec();
}
