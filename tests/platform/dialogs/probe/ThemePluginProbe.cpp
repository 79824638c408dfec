// A stand-in for a platform theme plugin of the toolkit, under a name no real one has.
#include <QObject>
#include <QtPlugin>

#include "PluginMark.h"

class ThemePluginProbe : public QObject {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "org.qt-project.Qt.QPA.QPlatformThemeFactoryInterface.5.1" FILE "ThemePluginProbe.json")
};

#include "ThemePluginProbe.moc"
