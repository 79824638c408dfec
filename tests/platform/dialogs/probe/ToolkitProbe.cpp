// A desktop program for the tests of a program's start: it starts as the programs do
// (vb::DesktopProgram), prints "started" and the toolkit's plugin search, one folder a line, and ends.
#include <QCoreApplication>
#include <cstdio>

#include "platform/dialogs/DesktopProgram.h"

int main(int argc, char** argv) {
    vb::DesktopProgram program(argc, argv, "Toolkit Probe");
    std::printf("started\n");
    for (const QString& folder : QCoreApplication::libraryPaths()) std::printf("%s\n", folder.toLocal8Bit().constData());
    return 0;
}
