// The job manager "Talmor Tonewright Demo" as the tests run it: the user's program with the test
// hooks of ProgramHooks.h.
#include <QApplication>

#include "manager/ModuleMain.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/forms/Form.h"
#include "protocol/Names.h"
#include "tests/driver/ProgramHooks.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    vb::SetUpDesktopProgram(protocol::kManagerTitle);
    const testdriver::ProgramHooks hooks;
    const auto form = manager::Main();
    if (!form) return 0;
    form->EndProgram = [] { QCoreApplication::exit(0); };
    return QApplication::exec();
}
