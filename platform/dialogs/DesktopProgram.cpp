// A desktop program's run over QApplication. Before the toolkit starts, its configuration and its
// plugin search are settled so that no file beside the program can change where it loads from: a
// "qt.conf" built into the program (see qt.conf here) is the one the toolkit reads, and the
// program's folder is taken out of the plugin search.
#include "platform/dialogs/DesktopProgram.h"

#include <QApplication>
#include <QDir>
#include <QStringList>
#include <QTimer>

#include "platform/dialogs/Dialogs.h"
#include "platform/forms/Form.h"
#include "platform/runtime/ProgramFolder.h"
#include "platform/settings/Settings.h"
#include "platform/shell/Shell.h"

// Registers the toolkit's configuration built into the program; its macro must stand outside any
// namespace.
static void RegisterToolkitConfiguration() { Q_INIT_RESOURCE(toolkit); }

namespace vb {

namespace {

// How often a desktop program tries to make the settings saves that gave up.
constexpr int kKeptSavesIntervalMs = 500;

// The program's folder as the toolkit names it in its plugin search.
QString ProgramFolderAsSearched() { return QDir(QString::fromStdString(ProgramFolder())).canonicalPath(); }

// Takes the program's folder out of the toolkit's plugin search, before the toolkit starts. The
// toolkit adds the folder when the application object is made, then replays on top of its new
// search what was changed before: a folder that was in the search then and was taken out stays out.
// So the folder is put into the search as it stands before the start, through the variable the
// toolkit reads for it (changed for that moment only), and taken out again.
void KeepProgramFolderOutOfPluginSearch() {
    const QString folder = ProgramFolderAsSearched();
    if (folder.isEmpty()) return;
    const bool userSet = qEnvironmentVariableIsSet("QT_PLUGIN_PATH");
    const QByteArray userPaths = qgetenv("QT_PLUGIN_PATH");
    qputenv("QT_PLUGIN_PATH", userPaths.isEmpty() ? folder.toLocal8Bit() : userPaths + ':' + folder.toLocal8Bit());
    QStringList paths = QCoreApplication::libraryPaths();
    if (userSet) {
        qputenv("QT_PLUGIN_PATH", userPaths);
    } else {
        qunsetenv("QT_PLUGIN_PATH");
    }
    paths.removeAll(folder);
    QCoreApplication::setLibraryPaths(paths);
}

}  // namespace

DesktopProgram::DesktopProgram(int& argc, char** argv, const std::string& title) {
    // Registered before the toolkit first looks for its configuration.
    RegisterToolkitConfiguration();
    KeepProgramFolderOutOfPluginSearch();
    application_ = std::make_unique<QApplication>(argc, argv);
    // What the toolkit loads from now on is searched for without the folder either, whatever a
    // toolkit of another version made of the change above.
    QCoreApplication::removeLibraryPath(ProgramFolderAsSearched());
    QApplication::setQuitOnLastWindowClosed(false);
    App::SetTitle(title);
    InstallQtMsgBox();
    InstallQtDoEvents();
    // Saves that gave up while another program held the settings store are made once it is free,
    // also while the program does nothing else with its settings.
    auto* keptSaves = new QTimer(application_.get());  // owned by the application
    QObject::connect(keptSaves, &QTimer::timeout, [] { SaveKeptSettings(); });
    keptSaves->start(kKeptSavesIntervalMs);
}

DesktopProgram::~DesktopProgram() { SaveKeptSettingsAtEnd(); }

int DesktopProgram::Run() { return QApplication::exec(); }

}  // namespace vb
