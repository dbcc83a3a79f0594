#pragma once
// Fixtures shared by the application shell's tests.

#include "app/App.h"
#include "app/Updater.h"
#include "editor/menus/MainMenuBar.h"
#include "editor/menus/MenuItems.h"
#include "engine/OCRFonts.h"
#include "platform/ResourceLocator.h"
#include "platform/forms/DesktopMenuBar.h"
#include "platform/forms/Dialogs.h"
#include "settings/Preferences.h"
#include "support/ApplicationFonts.h"
#include "support/TestSupport.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>

inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace AppTest {

// Runs the event loop until done holds, waiting on each event; false when it
// does not hold within the limit.
inline bool RunUntil(const std::function<bool()>& done, int limitMs = 20000)
{
    const QDeadlineTimer deadline(limitMs);
    while (!done()) {
        if (deadline.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, static_cast<int>(deadline.remainingTime()));
    }
    return true;
}

// Why this machine gives no connection over loopback (127.0.0.1), as in a
// network namespace whose loopback is down, where a listener there may be
// made and no connection reaches it; empty where one reaches it.
inline std::string NoLoopback()
{
    QTcpServer server;
    if (!server.listen(QHostAddress::LocalHost)) {
        return "no listener on 127.0.0.1 (" + server.errorString().toStdString() + ")";
    }
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, server.serverPort());
    if (!socket.waitForConnected(10000)) {
        return "no connection over loopback to 127.0.0.1 (" + socket.errorString().toStdString() + ")";
    }
    return {};
}

// Skips the test, saying why, where it cannot serve over loopback.
#define TESSALY_SKIP_WITHOUT_LOOPBACK() \
    do { \
        if (const std::string noLoopback = AppTest::NoLoopback(); !noLoopback.empty()) GTEST_SKIP() << noLoopback; \
    } while (false)

// Stores a profile that has agreed, been offered the newsletter and seen
// this release, so that a start goes straight to its windows.
inline void StoreAgreedProfile()
{
    Preferences::Load(Preferences::UserDefaultsStore());
    Preferences::SetLicenseAgreement2023(true);
    Preferences::SetSubscribe(true);
    Preferences::SetVersionHistoryMax(QStringLiteral("26.2.0.527"));
    Preferences::Save();
    Preferences::Release();
}

// Points the user's configuration and data folders at fresh temporary ones
// for the life of the object, with the preferences not yet loaded.
class TemporaryProfile {
public:
    TemporaryProfile()
    {
        mFacesRegistered = OCRFonts::Activated(OCRFonts::Face::A);
        Save("XDG_CONFIG_HOME", mConfig);
        Save("XDG_DATA_HOME", mData);
        qputenv("XDG_CONFIG_HOME", (mDir.path() + QStringLiteral("/config")).toLocal8Bit());
        qputenv("XDG_DATA_HOME", (mDir.path() + QStringLiteral("/data")).toLocal8Bit());
        Preferences::Release();
        Preferences::SetSavingHeld(false);
    }
    ~TemporaryProfile()
    {
        // A start refused at the licence leaves saving held.
        Preferences::SetSavingHeld(false);
        Preferences::Release();
        Sparkle::Cleanup();
        Restore("XDG_CONFIG_HOME", mConfig);
        Restore("XDG_DATA_HOME", mData);
        // The application's shut-down unregisters the OCR faces, which the
        // process registers once: put back, the resources folder kept.
        if (mFacesRegistered && !OCRFonts::Activated(OCRFonts::Face::A)) {
            const QStringList searched = Platform::ResourceLocator::SearchedFolders();
            TestSupport::ReloadApplicationFonts();
            Platform::ResourceLocator::SetResourcesFolder(searched.size() == 1 ? searched.first() : QString());
        }
    }
    QString Path() const { return mDir.path(); }
    QString ConfigHome() const { return mDir.path() + QStringLiteral("/config"); }
    QString DataHome() const { return mDir.path() + QStringLiteral("/data"); }

private:
    struct Saved {
        QByteArray value;
        bool set = false;
    };
    static void Save(const char* name, Saved& saved)
    {
        saved.set = qEnvironmentVariableIsSet(name);
        saved.value = qgetenv(name);
    }
    static void Restore(const char* name, const Saved& saved)
    {
        if (saved.set) {
            qputenv(name, saved.value);
        } else {
            qunsetenv(name);
        }
    }
    TestSupport::ShortTemporaryDir mDir;
    Saved mConfig;
    Saved mData;
    bool mFacesRegistered = false;
};

} // namespace AppTest
