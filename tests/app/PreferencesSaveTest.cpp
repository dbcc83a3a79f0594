// A preferences save that fails, through the real application: the settings
// folder the user cannot write (mode 0500) while the store reads, changes
// made in the Settings window, then Ctrl+Q.
#include "AppTestSupport.h"
#include "support/TestSupport.h"

#include "platform/MessageText.h"
#include "platform/ResourceLocator.h"
#include "platform/Timer.h"
#include "platform/UserDefaultsFile.h"
#include "platform/forms/DesktopMenuBar.h"
#include "platform/forms/DesktopPopupMenu.h"
#include "platform/forms/DesktopWindow.h"
#include "preferences/SettingsWindow.h"
#include "support/UnprivilegedBuild.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QScopeGuard>
#include <QTest>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace {

using Platform::DesktopWindow;

// The store's file as the disk holds it: its identity and its bytes.
struct OnDisk {
    ino_t inode = 0;
    QByteArray bytes;
    bool operator==(const OnDisk&) const = default;
};

OnDisk Look(const QString& path)
{
    OnDisk disk;
    struct stat entry {};
    EXPECT_EQ(::lstat(QFile::encodeName(path).constData(), &entry), 0) << std::strerror(errno);
    EXPECT_TRUE(S_ISREG(entry.st_mode));
    disk.inode = entry.st_ino;
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    disk.bytes = file.readAll();
    return disk;
}

// The checkerboard style the file holds, by Qt's reader; -1 for none.
qint64 StyleIn(const QByteArray& bytes)
{
    const QJsonObject values = QJsonDocument::fromJson(bytes).object().value(QStringLiteral("values")).toObject();
    const QJsonValue entry = values.value(QStringLiteral("CheckerboardStyle"));
    return entry.isObject() ? entry.toObject().value(QStringLiteral("value")).toVariant().toLongLong() : -1;
}

qint64 StyleNow()
{
    return PreviewModes::IntegerValue(Preferences::CheckerboardStyle());
}

QStringList Shown(const Platform::ScriptedDialogs& dialogs)
{
    QStringList shown;
    for (const auto& message : dialogs.Messages()) shown << message.Message + QLatin1Char('|') + message.Explanation;
    return shown;
}

// Counts the store's refused writes in the log while it lives: each is a
// save tried.
class RefusedWrites {
public:
    RefusedWrites() : mPrevious(qInstallMessageHandler(&RefusedWrites::Handler)) { Count() = 0; }
    ~RefusedWrites() { qInstallMessageHandler(mPrevious); }
    RefusedWrites(const RefusedWrites&) = delete;
    RefusedWrites& operator=(const RefusedWrites&) = delete;
    int Seen() const { return Count(); }

private:
    static int& Count()
    {
        static int count = 0;
        return count;
    }
    static void Handler(QtMsgType type, const QMessageLogContext&, const QString& message)
    {
        if (type == QtWarningMsg && message.contains(QStringLiteral("User defaults could not be written"))) ++Count();
    }
    QtMessageHandler mPrevious = nullptr;
};

// The settings folder of the store, its mode changed to refuse writes or take
// them, and writable again at its end.
class SettingsFolder {
public:
    explicit SettingsFolder(const QString& store) : mFolder(QFileInfo(store).absolutePath()) {}
    ~SettingsFolder() { Set(true); }
    SettingsFolder(const SettingsFolder&) = delete;
    SettingsFolder& operator=(const SettingsFolder&) = delete;
    void Set(bool writable) const
    {
        ASSERT_TRUE(
            QFile::setPermissions(mFolder, QFileDevice::ReadOwner | QFileDevice::ExeOwner |
                                               (writable ? QFileDevice::WriteOwner : QFileDevice::Permissions())));
    }

private:
    QString mFolder;
};

// The application opened on a profile whose licence is agreed, no prompt shown.
void Open(App& app)
{
    app.RegisterMenuHandlers();
    app.WindowProviders().WelcomePrompt = [] {
        ADD_FAILURE() << "the licence was asked again";
        return false;
    };
    app.WindowProviders().Subscribe = []() -> DesktopWindow* { return nullptr; };
    app.Event_Opening();
}

} // namespace

// Told once with the system's reason, the changes kept and tried again at
// each change; a change once the folder can be written is saved, and a later
// failure is a new one, told again. At the quit the save is tried once more:
// where it still fails, the user is told before the application ends.
TEST(PreferencesSave, AFailedSaveIsToldOnceAndTriedAgainAtTheNextChangeAndAtTheQuit)
{
    const TestSupport::KeysLetGo keys;
    // The superuser writes in every folder: as root, the check runs as a user.
    if (TestSupport::RunAsUnprivilegedChildWithTheBuild()) return;
    Platform::ResourceLocator::SetResourcesFolder(TestSupport::UnprivilegedCopy(TestSupport::BuildResourcesFolder()));
    const auto located = qScopeGuard([] { Platform::ResourceLocator::SetResourcesFolder(QString()); });

    for (const bool openAtTheQuit : {false, true}) {
        SCOPED_TRACE(openAtTheQuit ? "the folder writable again at the quit" : "the folder still closed at the quit");
        AppTest::TemporaryProfile profile;
        AppTest::StoreAgreedProfile();
        const QString store = Platform::UserDefaultsFile::DefaultPath();
        const SettingsFolder folder(store);
        const auto setFolder = [&folder](bool writable) { folder.Set(writable); };
        const QString refused = QStringLiteral("%1: %2").arg(Platform::PathInMessage(QFile::encodeName(store)),
                                                             QString::fromLocal8Bit(std::strerror(EACCES)));

        Platform::ManualTimerClock clock;
        auto dialogs = std::make_shared<Platform::ScriptedDialogs>();
        Platform::DialogsOverride use(dialogs);
        const RefusedWrites log;
        App app;
        Open(app);
        const auto closeAll = qScopeGuard([] {
            for (DesktopWindow* window : DesktopWindow::Windows()) window->Close();
        });
        ASSERT_EQ(Shown(*dialogs), QStringList());
        setFolder(false);
        const OnDisk before = Look(store);

        ASSERT_TRUE(Platform::RunApplicationMenuHandler(QStringLiteral("EditSettings")) || SettingsWindow::Instance());
        SettingsWindow* settings = SettingsWindow::Instance();
        ASSERT_TRUE(settings && settings->isVisible());
        Platform::DesktopPopupMenu* styles = settings->CheckerboardStyleMenu();
        const auto change = [&] {
            const qint64 was = StyleNow();
            styles->SetSelectedRowIndex((styles->SelectedRowIndex() + 1) % styles->RowCount());
            ASSERT_NE(StyleNow(), was) << "the change reached the preferences";
            // The delayed save.
            clock.Advance(1000);
        };

        // The first change's save fails: told, with the file and the reason.
        change();
        QStringList shown = Shown(*dialogs);
        ASSERT_EQ(shown.size(), 1) << shown.join('\n').toStdString();
        EXPECT_TRUE(shown[0].startsWith(QStringLiteral("Your preferences could not be saved.|")) &&
                    shown[0].contains(refused) && shown[0].contains(QStringLiteral("tries again")))
            << shown[0].toStdString();
        EXPECT_EQ(log.Seen(), 1);
        EXPECT_EQ(Look(store), before) << "nothing written, moved or replaced";

        // The next change tries again, and says nothing more.
        change();
        EXPECT_EQ(Shown(*dialogs).size(), 1) << Shown(*dialogs).join('\n').toStdString();
        EXPECT_EQ(log.Seen(), 2);
        EXPECT_EQ(Look(store), before);

        // Writable again: the next change is saved, and says nothing.
        setFolder(true);
        change();
        EXPECT_EQ(Shown(*dialogs).size(), 1);
        const qint64 saved = StyleNow();
        EXPECT_EQ(StyleIn(Look(store).bytes), saved);

        // Closed again: a new failure, told again.
        setFolder(false);
        const OnDisk afterSave = Look(store);
        change();
        const qint64 lastChange = StyleNow();
        shown = Shown(*dialogs);
        ASSERT_EQ(shown.size(), 2) << shown.join('\n').toStdString();
        EXPECT_TRUE(shown[1].startsWith(QStringLiteral("Your preferences could not be saved.|")) &&
                    shown[1].contains(refused))
            << shown[1].toStdString();

        // Ctrl+Q in the Settings window; the closing the quit ends with.
        if (openAtTheQuit) setFolder(true);
        settings->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(settings));
        Platform::DesktopMenuBar::ApplicationMenuBar()->Refresh();
        QTest::keyClick(settings, Qt::Key_Q, Qt::ControlModifier);
        ASSERT_TRUE(DesktopWindow::Windows().empty()) << "the quit closed every window";
        const int refusedBefore = log.Seen();
        app.Event_Closing();
        shown = Shown(*dialogs);
        if (openAtTheQuit) {
            EXPECT_EQ(shown.size(), 2) << shown.join('\n').toStdString();
            EXPECT_EQ(StyleIn(Look(store).bytes), lastChange) << "the quit saved the last change";
        } else {
            EXPECT_EQ(log.Seen(), refusedBefore + 1) << "the quit tried again";
            ASSERT_EQ(shown.size(), 3) << shown.join('\n').toStdString();
            EXPECT_TRUE(shown[2].startsWith(QStringLiteral("Your preferences could not be saved.|")) &&
                        shown[2].contains(refused) && shown[2].contains(QStringLiteral("lost as Tessaly quits")))
                << shown[2].toStdString();
            EXPECT_EQ(Look(store), afterSave) << "nothing written, moved or replaced";
        }
    }
}

// A save that fails first while the windows close for a quit is told once, by
// the quit's own notice, where the quit is the user's; a quit signal, which
// nobody may be there to answer, ends without a notice, the log telling.
TEST(PreferencesSave, AQuitWhoseClosingSavesFailTellsOnceOrNotAtAllOnASignal)
{
    const TestSupport::KeysLetGo keys;
    if (TestSupport::RunAsUnprivilegedChildWithTheBuild()) return;
    Platform::ResourceLocator::SetResourcesFolder(TestSupport::UnprivilegedCopy(TestSupport::BuildResourcesFolder()));
    const auto located = qScopeGuard([] { Platform::ResourceLocator::SetResourcesFolder(QString()); });

    for (const bool bySignal : {false, true}) {
        SCOPED_TRACE(bySignal ? "a quit signal" : "Ctrl+Q");
        AppTest::TemporaryProfile profile;
        AppTest::StoreAgreedProfile();
        const QString store = Platform::UserDefaultsFile::DefaultPath();
        const SettingsFolder folder(store);
        const auto setFolder = [&folder](bool writable) { folder.Set(writable); };
        const QString document = profile.Path() + QStringLiteral("/open.eps");
        {
            QFile file(document);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("%!PS-Adobe-3.0 EPSF-3.0\n%%Creator: Tessaly 26.2\n%%EndComments\n\n"
                       "%SETTINGS\n% Symbology: Code 39\n% Value: AB\n0 0 moveto\n");
        }

        Platform::ManualTimerClock clock;
        auto dialogs = std::make_shared<Platform::ScriptedDialogs>();
        Platform::DialogsOverride use(dialogs);
        const RefusedWrites log;
        App app;
        Open(app);
        const auto closeAll = qScopeGuard([] {
            for (DesktopWindow* window : DesktopWindow::Windows()) window->Close();
        });
        app.OpenDocuments({document});
        ASSERT_TRUE(Platform::RunApplicationMenuHandler(QStringLiteral("EditSettings")) || SettingsWindow::Instance());
        SettingsWindow* settings = SettingsWindow::Instance();
        ASSERT_TRUE(settings && settings->isVisible());
        ASSERT_GE(DesktopWindow::Windows().size(), 2u) << "the document's editor and the settings";
        ASSERT_EQ(Shown(*dialogs), QStringList());

        // A change whose delayed save has not come, then the folder closed.
        Platform::DesktopPopupMenu* styles = settings->CheckerboardStyleMenu();
        styles->SetSelectedRowIndex((styles->SelectedRowIndex() + 1) % styles->RowCount());
        setFolder(false);
        const OnDisk before = Look(store);
        if (bySignal) {
            app.Event_QuitSignal();
        } else {
            settings->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(settings));
            Platform::DesktopMenuBar::ApplicationMenuBar()->Refresh();
            QTest::keyClick(settings, Qt::Key_Q, Qt::ControlModifier);
        }
        ASSERT_TRUE(DesktopWindow::Windows().empty()) << "the quit closed every window";
        app.Event_Closing();
        const QStringList shown = Shown(*dialogs);
        if (bySignal) {
            EXPECT_EQ(shown, QStringList());
        } else {
            ASSERT_EQ(shown.size(), 1) << shown.join('\n').toStdString();
            EXPECT_TRUE(shown[0].startsWith(QStringLiteral("Your preferences could not be saved.|")) &&
                        shown[0].contains(QStringLiteral("lost as Tessaly quits")))
                << shown[0].toStdString();
        }
        EXPECT_GE(log.Seen(), 1) << "the quit tried to save, and the log says it failed";
        EXPECT_EQ(Look(store), before) << "nothing written, moved or replaced";
    }
}
