// A stand-in for a platform plugin of the toolkit, under the names of the real ones.
#include <QObject>
#include <QtPlugin>

#include "PluginMark.h"

class PlatformPluginProbe : public QObject {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "org.qt-project.Qt.QPA.QPlatformIntegrationFactoryInterface.5.3" FILE "PlatformPluginProbe.json")
};

#include "PlatformPluginProbe.moc"
