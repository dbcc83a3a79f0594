#include "app/App.h"
#include "app/FileTypes.h"
#include "app/QuitSignals.h"
#include "app/SingleInstance.h"
#include "app/TessalyApplication.h"

#include <QDir>
#include <QFileInfo>
#include <QSessionManager>
#include <QTimer>

int main(int argc, char** argv)
{
    TessalyApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tessaly"));
    QApplication::setOrganizationName(QStringLiteral("Tessaly"));
    QApplication::setApplicationVersion(QStringLiteral("26.2.0"));

    QStringList documents;
    const QStringList arguments = QCoreApplication::arguments();
    for (int i = 1; i < arguments.size(); ++i) {
        documents << QFileInfo(arguments[i]).absoluteFilePath();
    }

    // A later launch hands its documents to the running instance and ends.
    SingleInstance instance(SingleInstance::DefaultName());
    if (!instance.Listen()) {
        return instance.Send(documents) ? 0 : 1;
    }

    FileTypes::Initialize();
    App app;
    app.RegisterMenuHandlers();

    QObject::connect(&instance, &SingleInstance::DocumentsReceived, &app,
                     [&app](const QStringList& paths) {
                         TessalyApplication::Guarded([&] {
                             app.OpenDocuments(paths);
                             return true;
                         });
                     });
    QuitSignals quitSignals;
    QObject::connect(&quitSignals, &QuitSignals::QuitRequested, &app, [&app] {
        TessalyApplication::Guarded([&] {
            app.Event_QuitSignal();
            return true;
        });
    });
    QObject::connect(&application, &QGuiApplication::commitDataRequest, &app, [&app](QSessionManager& manager) {
        if (!app.Event_QuitRequested()) {
            manager.cancel();
        }
    });
    QObject::connect(&application, &QCoreApplication::aboutToQuit, &app, [&app] {
        TessalyApplication::Guarded([&] {
            app.Event_Closing();
            return true;
        });
    });
    QTimer::singleShot(0, &app, [&app, documents] { app.Start(documents); });
    return application.exec();
}
