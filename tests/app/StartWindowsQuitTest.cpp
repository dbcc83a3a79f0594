// Every window a start shows answers the Quit key by quitting as the Quit
// command does: each window closed as the application quits, no question
// asked, and the event loop ended with status 0.

#include "AppTestSupport.h"
#include "support/TestSupport.h"

#include "app/AppVersion.h"
#include "platform/UserDefaultsFile.h"
#include "platform/forms/DesktopWindow.h"
#include "platform/forms/Dialogs.h"

#include <QApplication>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <functional>
#include <vector>

namespace {

using Platform::DesktopWindow;

void CloseAll()
{
    for (DesktopWindow* window : DesktopWindow::Windows()) {
        window->Close();
    }
}

// Runs the step, once, in the loop that turns after the first window of the
// class is shown: the modal loop of a modal window.
class WhenShown : public QObject {
public:
    WhenShown(const char* windowClass, std::function<void(DesktopWindow&)> step)
        : mClass(windowClass), mStep(std::move(step))
    {
        qApp->installEventFilter(this);
    }
    ~WhenShown() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* window = qobject_cast<DesktopWindow*>(watched);
        if (event->type() == QEvent::Show && window && !mDone && window->inherits(mClass)) {
            mDone = true;
            QMetaObject::invokeMethod(
                this,
                [this, shown = QPointer<DesktopWindow>(window)] {
                    if (shown) mStep(*shown);
                },
                Qt::QueuedConnection);
        }
        return false;
    }

private:
    const char* mClass;
    std::function<void(DesktopWindow&)> mStep;
    bool mDone = false;
};

// Brings the window to the front and waits until it has the keyboard, as
// the X server's own events tell, which on a loaded machine may come many
// seconds after it asked; false, the loop ended, where it never comes (30 s).
bool Activated(DesktopWindow& window)
{
    const QPointer<DesktopWindow> shown(&window);
    window.activateWindow();
    if (QTest::qWaitFor([&shown] { return !shown || shown->isActiveWindow(); }, 30000) && shown) return true;
    ADD_FAILURE() << "the window never became active";
    QCoreApplication::exit(2);
    return false;
}

} // namespace

TEST(StartWindowsQuit, EveryWindowAStartShowsQuitsOnTheQuitKey)
{
    const TestSupport::KeysLetGo keys;
    const QString current = QStringLiteral("%1.%2.%3.%4")
                                .arg(AppVersion::MajorVersion)
                                .arg(AppVersion::MinorVersion)
                                .arg(AppVersion::BugVersion)
                                .arg(AppVersion::NonReleaseVersion);
    const struct {
        const char* window;
        bool agreed;     // the licence agreement accepted before
        bool offered;    // the newsletter offered before
        QString history; // the versions that ran before
    } cases[] = {
        {"WelcomeWindow", false, true, {}},
        {"SubscribeWin", true, false, current},
        {"SubscribeWin", true, false, QStringLiteral("25.3.0.400")},
        {"WhatsNewMajorWindow", true, true, QStringLiteral("25.3.0.400")},
        {"WhatsNewMinorWindow", true, true, QStringLiteral("26.1.0.480")},
        {"SymbologyGuideWindow", true, true, current},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.window);
        CloseAll();
        AppTest::TemporaryProfile profile;
        if (c.agreed) {
            Preferences::Load(Preferences::UserDefaultsStore());
            Preferences::SetLicenseAgreement2023(true);
            Preferences::SetSubscribe(c.offered);
            Preferences::SetVersionHistoryMin(c.history);
            Preferences::SetVersionHistoryMax(c.history);
            Preferences::Save();
            Preferences::Release();
        }
        // A confirmation would be answered Go Back, and keep the application running.
        auto dialogs = std::make_shared<Platform::ScriptedDialogs>();
        Platform::DialogsOverride answers(dialogs);
        App app;
        app.RegisterMenuHandlers();

        bool quitByKey = false;
        std::vector<bool> closedQuitting;
        WhenShown atWindow(c.window, [&](DesktopWindow& window) {
            for (DesktopWindow* open : DesktopWindow::Windows()) {
                QObject::connect(open, &DesktopWindow::Closing, open,
                                 [&closedQuitting] { closedQuitting.push_back(DesktopWindow::ApplicationQuitting()); });
            }
            // The quit closes the windows at once, and ends the loop. The key
            // goes again only where the window had lost the keyboard before it
            // could quit: the activation a window shown before it asked for may
            // come after its own (ten times at most).
            const QPointer<DesktopWindow> shown(&window);
            for (int sent = 0; sent < 10 && closedQuitting.empty() && shown; ++sent) {
                if (!Activated(*shown)) return;
                QTest::keyClick(shown, Qt::Key_Q, Qt::ControlModifier);
                if (closedQuitting.empty() && shown && shown->isActiveWindow()) break;
            }
            quitByKey = !closedQuitting.empty();
            if (!quitByKey) QCoreApplication::exit(1);
        });
        QObject context;
        QTimer::singleShot(0, &context, [&app] { app.Start({}); });
        // A generous limit, so that a window never shown fails instead of hanging.
        QTimer::singleShot(60000, &context, [] { QCoreApplication::exit(1); });
        const int status = QCoreApplication::exec();

        EXPECT_TRUE(quitByKey);
        EXPECT_EQ(status, 0);
        EXPECT_TRUE(dialogs->Messages().empty()) << "no question asked";
        EXPECT_FALSE(closedQuitting.empty());
        for (const bool quitting : closedQuitting) EXPECT_TRUE(quitting) << "a window closed but not by the quit";
        EXPECT_TRUE(DesktopWindow::Windows().empty());
        if (!c.agreed) {
            EXPECT_TRUE(app.QuittingDuringStartup());
            QFile store(Platform::UserDefaultsFile::DefaultPath());
            const QJsonObject values =
                store.open(QIODevice::ReadOnly)
                    ? QJsonDocument::fromJson(store.readAll()).object().value(QStringLiteral("values")).toObject()
                    : QJsonObject();
            EXPECT_FALSE(values.contains(QStringLiteral("License Agreement 2023"))) << "nothing agreed";
        }
        app.Event_Closing();
        CloseAll();
    }
}

// Before the agreement the welcome window's close key asks, as its close
// box does: Go Back keeps it; Escape presses no button, the window having
// none to cancel it; and the Quit key then quits without a question.
TEST(StartWindowsQuit, AtTheWelcomeWindowTheCloseKeyAsksFirstAndEscapeLeavesItAsItIs)
{
    const TestSupport::KeysLetGo keys;
    CloseAll();
    AppTest::TemporaryProfile profile;
    auto dialogs = std::make_shared<Platform::ScriptedDialogs>();
    dialogs->AnswerMessage(Platform::MessageDialogButton::Action);
    Platform::DialogsOverride answers(dialogs);
    App app;
    app.RegisterMenuHandlers();
    std::size_t askedOnClose = 0;
    std::size_t askedOnEscape = 0;
    bool openAfter = false;
    bool quitByKey = false;
    WhenShown atWindow("WelcomeWindow", [&](DesktopWindow& window) {
        if (!Activated(window)) return;
        QTest::keyClick(&window, Qt::Key_W, Qt::ControlModifier);
        askedOnClose = dialogs->Messages().size();
        QTest::keyClick(&window, Qt::Key_Escape);
        askedOnEscape = dialogs->Messages().size() - askedOnClose;
        openAfter = !window.IsClosed() && window.isVisible();
        QTest::keyClick(&window, Qt::Key_Q, Qt::ControlModifier);
        quitByKey = window.IsClosed();
        if (!quitByKey) QCoreApplication::exit(1);
    });
    QObject context;
    QTimer::singleShot(0, &context, [&app] { app.Start({}); });
    // A generous limit, so that a window never shown fails instead of hanging.
    QTimer::singleShot(60000, &context, [] { QCoreApplication::exit(1); });
    EXPECT_EQ(QCoreApplication::exec(), 0);
    EXPECT_EQ(askedOnClose, 1u);
    if (!dialogs->Messages().empty()) {
        EXPECT_EQ(dialogs->Messages().front().Message, QStringLiteral("Are you sure you want to close?"));
    }
    EXPECT_EQ(askedOnEscape, 0u);
    EXPECT_TRUE(openAfter) << "Go Back keeps the window";
    EXPECT_TRUE(quitByKey);
    EXPECT_EQ(dialogs->Messages().size(), 1u) << "the Quit key asks nothing";
    EXPECT_TRUE(app.QuittingDuringStartup());
    EXPECT_TRUE(DesktopWindow::Windows().empty());
    app.Event_Closing();
    CloseAll();
}
