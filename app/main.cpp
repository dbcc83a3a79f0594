#include "app/App.h"
#include "app/AppPrivate.h"
#include "app/BaseFolders.h"
#include "app/FileTypes.h"
#include "app/QuitSignals.h"
#include "app/SingleInstance.h"
#include "app/TessalyApplication.h"
#include "platform/DescriptorLimit.h"
#include "platform/NameBytes.h"
#include "platform/ProcessSignals.h"
#include "settings/Preferences.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScopeGuard>
#include <QSessionManager>

#include <cstdio>
#include <optional>

int main(int argc, char** argv)
{
    // As many descriptors as the system allows; where even those are too few
    // to run, said in one line before any file is touched.
    if (!Platform::RaiseDescriptorLimitFor("tessaly", Platform::kApplicationDescriptors)) return 1;
    // The settings and the instance's lock in the folders the base directory
    // rule names, before any thread reads the environment.
    BaseFolders::IgnoreRelative();
    // A save beyond the file-size limit fails with EFBIG and is reported as
    // any failed write is, rather than ending the application unsaved.
    Platform::FailWritesBeyondFileSizeLimit();
    // Under a low limit on open descriptors, threads that would end the
    // process are not started; the batch's pools take their shares as they start.
    Platform::FitThreadPoolToDescriptorLimit();
    // Every argument is a document's name: the toolkit is given the program's
    // name alone, so that none is taken as one of its options ("-platform",
    // "-session" ...).
    int toolkitArgc = 1;
    char* toolkitArgv[] = {argv[0], nullptr};
    TessalyApplication application(toolkitArgc, toolkitArgv);
    QApplication::setApplicationName(QStringLiteral("Tessaly"));
    QApplication::setOrganizationName(QStringLiteral("Tessaly"));
    QApplication::setApplicationVersion(QStringLiteral("26.2.0"));

    // Each name as its bytes give it (a leading U+FEFF included, which
    // QCoreApplication::arguments drops), judged alone. Bytes that are not
    // UTF-8 would name another file: that name is refused, shown with those
    // bytes escaped, and the others open. The launch fails only when it
    // names documents and none can be opened.
    QStringList documents;
    QStringList refusals;
    for (int i = 1; i < argc; ++i) {
        const std::optional<QString> name = Platform::ExactName(argv[i]);
        if (!name) {
            refusals << QStringLiteral("%1 is not UTF-8 text: file names are read as UTF-8")
                            .arg(Platform::NameInMessage(QByteArrayView(argv[i])));
            continue;
        }
        documents << QFileInfo(*name).absoluteFilePath();
    }
    if (!refusals.isEmpty()) {
        for (const QString& refusal : refusals) std::fprintf(stderr, "tessaly: %s\n", qUtf8Printable(refusal));
        const QString platform = QGuiApplication::platformName();
        if (platform != QLatin1String("offscreen") && platform != QLatin1String("minimal")) {
            AppPrivate::ShowText(refusals.size() == 1 ? QStringLiteral("Tessaly cannot open the document.")
                                                      : QStringLiteral("Tessaly cannot open the documents."),
                                 refusals.join(QLatin1Char('\n')));
        }
        if (documents.isEmpty()) return 2;
    }

    // The quit signals are caught before a later launch can find this instance:
    // one that comes before the event loop runs waits until it does.
    std::optional<QuitSignals> quitSignals(std::in_place);

    // A later launch hands its documents to the running instance of its profile and ends.
    // Launches are answered once the start has made what the application
    // needs to open their documents; one that it cannot reach by then (the
    // process out of descriptors, or ended) is told that nothing was handed
    // over.
    SingleInstance instance(SingleInstance::DefaultLockFile(), SingleInstance::Options());
    instance.Hold();
    if (!instance.Listen()) {
        quitSignals.reset();
        // A launch of more documents than one message holds hands them all
        // over in several, as the first launch would open them all.
        if (instance.Send(documents)) return 0;
        std::fprintf(stderr, "tessaly: %s\n", qUtf8Printable(instance.SendFailure()));
        return 1;
    }

    if (const QString failure = instance.LockFailure(); !failure.isEmpty()) {
        std::fprintf(stderr, "tessaly: %s\n", qUtf8Printable(failure));
    }
    if (const QString failure = instance.SocketFailure(); !failure.isEmpty()) {
        std::fprintf(stderr, "tessaly: %s\n", qUtf8Printable(failure));
    }

    FileTypes::Initialize();
    // The store's last write is made once the application's objects are gone
    // and while the toolkit still runs, not among the program's static objects.
    const auto releasePreferences = qScopeGuard([] { Preferences::Release(); });
    App app;
    app.RegisterMenuHandlers();
    // A later launch is answered from Listen on: documents handed over before
    // the start wait behind this launch's own.
    app.HoldDocumentsUntilStart();

    app.ReceiveLaterLaunches(instance);
    app.ReleaseLaterLaunchesAtStart();
    // Queued behind the start below, so that a quit signal caught early is
    // handled once start-up has begun.
    QObject::connect(
        &*quitSignals, &QuitSignals::QuitRequested, &app,
        [&app] {
            TessalyApplication::Guarded([&] {
                app.Event_QuitSignal();
                return true;
            });
        },
        Qt::QueuedConnection);
    QObject::connect(&application, &QGuiApplication::commitDataRequest, &app, [&app](QSessionManager& manager) {
        if (!app.Event_QuitRequested()) {
            manager.cancel();
        }
    });
    // Once the event loop has ended no handed-over document would be opened:
    // later launches are no longer answered, first of the closing steps.
    QObject::connect(&application, &QCoreApplication::aboutToQuit, &instance, [&instance] { instance.Close(); });
    QObject::connect(&application, &QCoreApplication::aboutToQuit, &app, [&app] {
        TessalyApplication::Guarded([&] {
            app.Event_Closing();
            return true;
        });
    });
    QMetaObject::invokeMethod(
        &app, [&app, documents] { app.Start(documents); }, Qt::QueuedConnection);
    return application.exec();
}
