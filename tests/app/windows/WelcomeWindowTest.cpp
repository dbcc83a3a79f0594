/*
 * Exercises the welcome window as a user meets it: its built controls, the agreement, quitting,
 * going back, the licence link and the colours. Some tests create the window directly and close it
 * under the application-quitting flag. Others call WelcomeWindow::Prompt or App::Event_Opening,
 * which block in a modal loop, so the user's steps are queued with WhenModal before that call.
 * Questions go to the dialogs given to DialogsOverride, scripted or real, and results are read
 * back from the window, the recorded messages and the preferences file. The quitting flag,
 * palette, web site address and file opener outlive a single window, so tests that change them put
 * them back.
 */
#include "../AppTestSupport.h"

#include "app/AboutWindow.h"
#include "app/QuitSignals.h"
#include "app/WebSite.h"
#include "app/windows/WelcomeWindow.h"
#include "platform/UserDefaultsFile.h"
#include "platform/forms/DesktopButton.h"
#include "platform/forms/DesktopCanvas.h"
#include "platform/forms/DesktopLabel.h"
#include "platform/forms/DesktopSeparator.h"
#include "platform/forms/SystemColors.h"
#include "support/DarkAppearance.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <csignal>
#include <functional>
#include <map>

namespace {

// Calls back with each message box as it shows.
class MessageBoxWatcher : public QObject {
public:
    explicit MessageBoxWatcher(std::function<void(QMessageBox&)> shown) : mShown(std::move(shown)) {}

protected:
    // Installed on qApp, the filter sees an event before the object it is meant for, so the
    // callback runs while the box is still about to handle its Show event. Returning false lets
    // that event continue, and the box then appears normally.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show) {
            if (auto* box = qobject_cast<QMessageBox*>(watched)) mShown(*box);
        }
        return false;
    }

private:
    std::function<void(QMessageBox&)> mShown;
};

using Platform::DesktopWindow;
using Platform::MessageDialogButton;

// Runs the step once the event loop turns, which is the modal loop of the
// window about to be shown.
void WhenModal(std::function<void()> step)
{
    // A queued call is posted to qApp and waits for an event loop, so it must be made before the
    // call that blocks. Variables the step captures by reference must live until it has run.
    // Queued from inside another step, it runs in the next nested loop, such as that of a message
    // box.
    QMetaObject::invokeMethod(qApp, std::move(step), Qt::QueuedConnection);
}

WelcomeWindow* FrontWelcome()
{
    // Looks at the first window in the list alone. The result is null when no window is open and
    // also when the front one is of another class, so a test can assert on it before sending
    // input.
    const std::vector<DesktopWindow*> windows = DesktopWindow::Windows();
    return windows.empty() ? nullptr : qobject_cast<WelcomeWindow*>(windows.front());
}

void CloseAll()
{
    // Clears away windows the application opened during a test. One left over could stand at the
    // front of the list and make FrontWelcome return the wrong window, or null, in a later test.
    for (DesktopWindow* window : DesktopWindow::Windows()) {
        window->Close();
    }
}

// The values of the preferences file as written on disk, or an empty object.
QJsonObject PreferencesOnDisk()
{
    QFile file(Platform::UserDefaultsFile::DefaultPath());
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    // Malformed JSON, a missing "values" member and one that is not an object all end as an empty
    // object here, just like a file that cannot be opened. A check that a key is absent therefore
    // also passes when no file was written.
    return QJsonDocument::fromJson(file.readAll()).object().value(QStringLiteral("values")).toObject();
}

TEST(WelcomeWindow, ItsControlsAsBuilt)
{
    // The window is created but not shown, so the rows below hold the positions before opening:
    // TitleLabel is at 20 here and at 30 once the window has opened.
    QPointer<WelcomeWindow> window = DesktopWindow::Create<WelcomeWindow>();
    EXPECT_EQ(window->Title(), QStringLiteral("Welcome to Tessaly"));
    EXPECT_EQ(window->Type(), DesktopWindow::Types::MovableModal);
    EXPECT_EQ(window->Width(), 800);
    EXPECT_EQ(window->Height(), 600);
    EXPECT_FALSE(window->Resizeable());
    EXPECT_FALSE(window->HasMinimizeButton());
    EXPECT_FALSE(window->UserAgreed());
    EXPECT_FALSE(window->LinkRect());
    struct Row {
        const char* name;
        QRect bounds;
    };
    // The order of the rows matters: row i is compared with ControlAt(i), so adding or reordering
    // controls in the window means changing this table and the count of 6.
    const Row rows[] = {
        {"TitleLabel", {20, 20, 760, 60}},        {"Separator1", {100, 92, 600, 20}},
        {"DescriptionLabel", {20, 124, 760, 24}}, {"ScreenshotCanvas", {20, 160, 760, 350}},
        {"ContinueButton", {360, 560, 80, 20}},   {"Copyright", {20, 528, 760, 20}},
    };
    ASSERT_EQ(window->ControlCount(), 6);
    for (std::int64_t i = 0; i < 6; ++i) {
        auto* control = Platform::AsControl(window->ControlAt(i));
        ASSERT_TRUE(control);
        EXPECT_EQ(control->Name(), QString::fromLatin1(rows[i].name));
        EXPECT_EQ(QRect(control->Left(), control->Top(), control->Width(), control->Height()), rows[i].bounds)
            << rows[i].name;
    }
    EXPECT_EQ(window->TitleLabel()->Text(), QStringLiteral("Welcome to Tessaly"));
    EXPECT_EQ(window->DescriptionLabel()->Text(),
              QStringLiteral("The award-winning standard in advanced barcode design software for over 20 years."));
    EXPECT_EQ(window->ContinueButton()->Caption(), QStringLiteral("Continue"));
    EXPECT_TRUE(window->ContinueButton()->Default());
    // Without a cancel button, Escape has nothing to press in this window.
    // EscapeNeverQuitsItMeansGoBack relies on that.
    EXPECT_EQ(window->CancelButton(), nullptr);
    EXPECT_FALSE(window->ScreenshotCanvas()->AllowFocus());
    EXPECT_FALSE(window->Copyright()->AllowFocus());
    window->SetHasCloseButton(true);
    // With this flag set, Close asks no question, which matters here because no dialogs are
    // scripted. It is cleared straight afterwards, or later tests would close their windows
    // without the question they expect.
    DesktopWindow::SetApplicationQuitting(true);
    window->Close();
    DesktopWindow::SetApplicationQuitting(false);
}

TEST(WelcomeWindow, ContinueRecordsTheAgreementOnDiskBeforeAnyTimerRuns)
{
    AppTest::TemporaryProfile profile;
    auto dialogs = std::make_shared<Platform::ScriptedDialogs>();
    Platform::DialogsOverride answers(dialogs);
    App app;
    bool onDiskAtEngineStart = false;
    int titleTop = -1;
    auto& w = app.WindowProviders();
    w.Subscribe = []() -> DesktopWindow* { return nullptr; };
    // The original step is copied before it is replaced, and the replacement calls the copy.
    // Calling w.InitializeEngine from inside the replacement would call itself without end.
    const auto initialize = w.InitializeEngine;
    // The step right after the preferences: no event has been handled since Continue.
    w.InitializeEngine = [&] {
        // The stored entry is itself an object whose "value" member holds the boolean. If the
        // entry has not reached the disk, each lookup falls through to an empty value and toBool
        // gives false, so the test fails cleanly.
        const QJsonObject entry = PreferencesOnDisk().value(QStringLiteral("License Agreement 2023")).toObject();
        onDiskAtEngineStart = entry.value(QStringLiteral("value")).toBool();
        initialize();
    };
    WhenModal([&titleTop] {
        WelcomeWindow* welcome = FrontWelcome();
        ASSERT_TRUE(welcome);
        // The position is read inside the modal loop because the shift belongs to opening: 20 as
        // built plus 10 gives 30. The initial -1 would show that this step never got here.
        titleTop = static_cast<int>(welcome->TitleLabel()->Top());
        // Return is sent to the window, not to the button, so this also covers Continue being the
        // default button.
        QTest::keyClick(welcome, Qt::Key_Return);
    });
    app.Event_Opening();
    EXPECT_EQ(titleTop, 30) << "the title moves 10 down as the window opens";
    EXPECT_TRUE(onDiskAtEngineStart);
    EXPECT_TRUE(dialogs->Messages().empty()) << "agreeing asks nothing";
    EXPECT_TRUE(app.GuideShown());
    app.Event_Closing();
    CloseAll();
}

TEST(WelcomeWindow, QuitEndsWithStatusZeroAndRecordsNothing)
{
    AppTest::TemporaryProfile profile;
    auto dialogs = std::make_shared<Platform::ScriptedDialogs>();
    // Alternate is the button captioned Quit in the question checked below; Action is Go Back. The
    // answer is scripted before the window opens because Close asks while the modal step is
    // running.
    dialogs->AnswerMessage(MessageDialogButton::Alternate);
    Platform::DialogsOverride answers(dialogs);
    App app;
    bool guideAsked = false;
    app.WindowProviders().Guide = [&guideAsked]() -> DesktopWindow* {
        guideAsked = true;
        return nullptr;
    };
    WhenModal([] {
        ASSERT_TRUE(FrontWelcome());
        FrontWelcome()->Close();
    });
    // Quitting leaves Event_Opening as an EndOfApplication exception carrying the status. Starting
    // from -1 keeps a return without an exception from looking like status 0.
    int exitCode = -1;
    try {
        app.Event_Opening();
    } catch (const EndOfApplication& end) {
        exitCode = end.ExitCode;
    }
    EXPECT_EQ(exitCode, 0);
    ASSERT_EQ(dialogs->Messages().size(), 1U);
    const Platform::MessageDialogRequest& asked = dialogs->Messages().front();
    EXPECT_EQ(asked.Title, QStringLiteral("Tessaly"));
    EXPECT_EQ(asked.Message, QStringLiteral("Are you sure you want to close?"));
    EXPECT_EQ(asked.Explanation,
              QStringLiteral("You must go back and agree to terms of the license agreement to use the software."));
    EXPECT_EQ(asked.ActionCaption, QStringLiteral("Go Back"));
    EXPECT_EQ(asked.AlternateCaption, QStringLiteral("&Quit"));
    EXPECT_TRUE(asked.AlternateVisible);
    EXPECT_FALSE(asked.CancelVisible);
    EXPECT_TRUE(app.QuittingDuringStartup());
    EXPECT_FALSE(guideAsked);
    app.Event_Closing();
    // Read after Event_Closing, so a value saved on the way out would be caught as well as one
    // saved during the start.
    const QJsonObject onDisk = PreferencesOnDisk();
    EXPECT_FALSE(onDisk.contains(QStringLiteral("License Agreement 2023")));
    EXPECT_FALSE(onDisk.contains(QStringLiteral("VersionHistoryLast")));
    EXPECT_FALSE(onDisk.contains(QStringLiteral("VersionHistoryMax")));
    CloseAll();
}

TEST(WelcomeWindow, GoBackKeepsWaitingAsOftenAsTheUserTries)
{
    AppTest::TemporaryProfile profile;
    auto dialogs = std::make_shared<Platform::ScriptedDialogs>();
    // One Go Back answer is queued for each of the two Close calls below. Each question is
    // answered within its Close, so the window's state can be checked right after, and pressing
    // Continue then ends the wait with true.
    dialogs->AnswerMessage(MessageDialogButton::Action);
    dialogs->AnswerMessage(MessageDialogButton::Action);
    Platform::DialogsOverride answers(dialogs);
    bool openAfterGoBack = false;
    WhenModal([&openAfterGoBack] {
        WelcomeWindow* welcome = FrontWelcome();
        ASSERT_TRUE(welcome);
        welcome->Close();
        welcome->Close();
        openAfterGoBack = !welcome->IsClosed() && welcome->isVisible() && !welcome->UserAgreed();
        welcome->ContinueButton()->Press();
    });
    EXPECT_TRUE(WelcomeWindow::Prompt());
    EXPECT_TRUE(openAfterGoBack);
    EXPECT_EQ(dialogs->Messages().size(), 2U) << "one sheet per close attempt";
}

TEST(WelcomeWindow, QuittingTheApplicationClosesItWithoutAQuestion)
{
    AppTest::TemporaryProfile profile;
    auto dialogs = std::make_shared<Platform::ScriptedDialogs>();
    Platform::DialogsOverride answers(dialogs);
    // As the application closes its windows to quit.
    WhenModal([] {
        DesktopWindow::SetApplicationQuitting(true);
        FrontWelcome()->Close();
        DesktopWindow::SetApplicationQuitting(false);
    });
    // Closing by quitting is not agreement, so Prompt gives false. No answer is scripted, and the
    // empty message list shows that none was needed.
    EXPECT_FALSE(WelcomeWindow::Prompt());
    EXPECT_TRUE(dialogs->Messages().empty());
}

// A quit signal while the notice of an unusable preferences file shows, before
// the licence is agreed, ends the start with status 0: the welcome window's
// loop ends at once, and the quit that then closes the window finds nothing of
// the prompt's ended call to write to.
TEST(WelcomeWindow, AQuitSignalWhileTheStoreNoticeShowsEndsTheStart)
{
    AppTest::TemporaryProfile profile;
    const QString store = Platform::UserDefaultsFile::DefaultPath();
    ASSERT_TRUE(QDir().mkpath(QFileInfo(store).absolutePath()));
    {
        // The inner block closes the file, and so flushes it, before the application reads it. The
        // 16 characters stop in the middle of a JSON string, so the content cannot be parsed.
        QFile damaged(store);
        ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
        ASSERT_EQ(damaged.write("{\"format\": \"Tess"), 16);
    }
    Platform::DialogsOverride answers(std::make_shared<Platform::QtDialogs>());
    App app;
    QuitSignals quitSignals;
    QObject::connect(&quitSignals, &QuitSignals::QuitRequested, &app, [&app] { app.Event_QuitSignal(); });
    QStringList shown;
    MessageBoxWatcher watcher([&shown](QMessageBox& box) {
        // The text is recorded before the signal is raised, so a second box would add a second
        // entry and fail the comparison with the single expected notice.
        shown << box.text();
        ::raise(SIGTERM);
    });
    qApp->installEventFilter(&watcher);
    int quitCode = -1;
    // Both timers belong to this object and are cancelled when it is destroyed. Otherwise the 20
    // second limit could fire during a later test and end its event loop.
    QObject context;
    // The start runs from inside exec, so that the quit has an outer event loop to end. The
    // exception is caught within the callback because Qt does not support exceptions passing
    // through its event loop.
    QTimer::singleShot(0, &context, [&] {
        try {
            app.Event_Opening();
        } catch (const EndOfApplication& end) {
            quitCode = end.ExitCode;
        }
    });
    // A generous limit, so that a dropped signal fails instead of hanging.
    QTimer::singleShot(20000, &context, [] { QCoreApplication::exit(1); });
    // The result tells the two endings apart: 0 comes from the quit, 1 from the time limit.
    EXPECT_EQ(QCoreApplication::exec(), 0);
    // Removed before Event_Closing, so that a message box shown while closing would not raise
    // another SIGTERM.
    qApp->removeEventFilter(&watcher);
    EXPECT_EQ(quitCode, 0);
    EXPECT_EQ(shown, QStringList{QStringLiteral("Your preferences could not be read.")});
    EXPECT_TRUE(app.QuittingDuringStartup());
    EXPECT_TRUE(DesktopWindow::Windows().empty()) << "the welcome window is closed";
    app.Event_Closing();
    CloseAll();
    EXPECT_FALSE(PreferencesOnDisk().contains(QStringLiteral("License Agreement 2023")));
}

TEST(WelcomeWindow, EscapeNeverQuitsItMeansGoBack)
{
    AppTest::TemporaryProfile profile;
    // The real message box: Escape presses Go Back, not Quit.
    Platform::DialogsOverride answers(std::make_shared<Platform::QtDialogs>());
    bool openAfterEscape = false;
    bool boxShown = false;
    WhenModal([&] {
        WelcomeWindow* welcome = FrontWelcome();
        ASSERT_TRUE(welcome);
        // Escape on the window itself: it has no cancel button and stays as it is.
        QTest::keyClick(welcome, Qt::Key_Escape);
        EXPECT_FALSE(welcome->IsClosed());
        // Queued before Close because Close does not return until the box is answered. The inner
        // step runs in the box's own loop, and its Escape is what lets the outer step go on.
        WhenModal([&boxShown] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_TRUE(box);
            boxShown = true;
            QTest::keyClick(box, Qt::Key_Escape);
        });
        welcome->Close();
        openAfterEscape = !welcome->IsClosed() && !welcome->UserAgreed();
        welcome->ContinueButton()->Press();
    });
    EXPECT_TRUE(WelcomeWindow::Prompt());
    EXPECT_TRUE(boxShown);
    EXPECT_TRUE(openAfterEscape);
}

// The link opens the licence page of a configured site (over https only);
// without one, the licence shipped with the application.
TEST(WelcomeWindow, TheLinkOpensTheLicencePageOfTheWebSiteOnlyOverHttps)
{
    struct Case {
        const char* base;
        const char* opened; // empty: nothing opened
        bool local;         // the shipped licence opened
    };
    // The second row is https as well and still falls back to the shipped licence, so the scheme
    // alone does not decide which one opens.
    const Case cases[] = {
        {"https://tessaly.example", "https://tessaly.example/app/links/desktop/welcome/license", false},
        {"https://www.tessaly.invalid/", "", true},
        {"", "", true},
        {"http://tessaly.example", "", true},
        {"file:///etc", "", true},
        {"javascript:alert(1)", "", true},
    };
    QStringList files;
    AboutWindow::SetFileOpener([&files](const QString& path) {
        files << path;
        return true;
    });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.base);
        AppTest::TemporaryProfile profile;
        WebSite::SetBaseAddress(QString::fromLatin1(c.base));
        App app;
        QStringList opened;
        files.clear();
        app.SetURLOpener([&opened](const QString& url) { opened << url; });
        QPointer<WelcomeWindow> welcome = DesktopWindow::Create<WelcomeWindow>();
        welcome->Show();
        Platform::DesktopCanvas* line = welcome->Copyright();
        // Before its first paint nothing is a link.
        QTest::mouseClick(line, Qt::LeftButton, {}, QPoint(380, 10));
        EXPECT_TRUE(opened.isEmpty());
        (void)line->grab();
        // The grab above made the canvas paint, which is what gives LinkRect a value. The
        // assertion protects the dereference that follows.
        ASSERT_TRUE(welcome->LinkRect());
        const QRectF link = *welcome->LinkRect();
        EXPECT_GT(link.left(), 0);
        EXPECT_LT(link.right(), 760);
        // Five points left of the link lies in the plain text that precedes it, and 10 is half the
        // canvas height of 20.
        QTest::mouseClick(line, Qt::LeftButton, {}, QPoint(static_cast<int>(link.left()) - 5, 10));
        EXPECT_TRUE(opened.isEmpty()) << "the plain words open nothing";
        QTest::mouseClick(line, Qt::LeftButton, {}, link.center().toPoint());
        // Joining an empty list gives an empty string, which matches the rows that expect no
        // address. Opening an address twice would leave a comma in the result and fail.
        EXPECT_EQ(opened.join(QLatin1Char(',')), QString::fromLatin1(c.opened));
        ASSERT_EQ(files.size(), c.local ? 1 : 0);
        if (c.local) {
            QFile licence(files[0]);
            ASSERT_TRUE(licence.open(QIODevice::ReadOnly)) << files[0].toStdString();
            EXPECT_TRUE(licence.readAll().startsWith("MIT License\n\nCopyright (c) 2026 The Tessaly developers\n"));
        }
        EXPECT_FALSE(welcome->IsClosed()) << "the link neither agrees nor closes";
        EXPECT_FALSE(welcome->UserAgreed());
        WebSite::SetBaseAddress(QString());
        DesktopWindow::SetApplicationQuitting(true);
        welcome->Close();
        DesktopWindow::SetApplicationQuitting(false);
    }
    // The opener is shared beyond this test and holds a reference to the local list of files, so
    // it must be replaced before that list goes out of scope.
    AboutWindow::SetFileOpener({});
}

TEST(WelcomeWindow, TheScreenshotAndBackgroundFollowTheAppearance)
{
    AppTest::TemporaryProfile profile;
    const QPalette original = QApplication::palette();
    QPointer<WelcomeWindow> welcome = DesktopWindow::Create<WelcomeWindow>();
    welcome->Show();
    QImage light = welcome->ContentArea()->grab().toImage();
    // Light: white behind the controls, black text, the light screenshot.
    EXPECT_EQ(light.pixelColor(QPoint(5, 300)), QColor(255, 255, 255));
    EXPECT_EQ(welcome->TitleLabel()->TextColor().Value(), QApplication::palette().color(QPalette::WindowText));

    QPalette dark = original;
    dark.setColor(QPalette::Window, QColor(40, 40, 40));
    dark.setColor(QPalette::WindowText, QColor(230, 230, 230));
    QApplication::setPalette(dark);
    QImage darkPicture = welcome->ContentArea()->grab().toImage();
    // The point at x 5 lies left of every control, since they start at 20 or further right, so it
    // shows bare background. Text of grey 230 contrasts with white far below 7, so the dark window
    // colour stays instead of white.
    EXPECT_EQ(darkPicture.pixelColor(QPoint(5, 300)), QColor(40, 40, 40));
    EXPECT_EQ(welcome->TitleLabel()->TextColor().Value(), QColor(230, 230, 230));
    // The screenshot's centre differs between the two pictures.
    EXPECT_NE(light.pixelColor(QPoint(400, 335)), darkPicture.pixelColor(QPoint(400, 335)));
    // The palette belongs to the whole application, so the original has to return before other
    // tests compare colours.
    QApplication::setPalette(original);
    DesktopWindow::SetApplicationQuitting(true);
    welcome->Close();
    DesktopWindow::SetApplicationQuitting(false);
}

} // namespace

namespace {

// The licence link reads at 4.5:1 or more on the window under each desktop's
// palette while the application keeps its palette legible, measured from the
// link's pixels: its background is the commonest colour where it is drawn, its
// text the pixel most unlike that. The light palette's link keeps its blue.
TEST(WelcomeWindow, TheLinkReadsUnderEachDesktopsPalette)
{
    AppTest::TemporaryProfile profile;
    DarkAppearance::PaletteRestore restore;
    // A destructor does this because a failed ASSERT returns from the test early. Being declared
    // after restore, it is destroyed first, so the legibility keeping has stopped by the time
    // restore is destroyed.
    struct StopKeeping {
        ~StopKeeping() { Platform::SystemColors::StopKeepingPlaceholdersLegible(); }
    } stopKeeping;
    const auto themes = DarkAppearance::DesktopPalettes();
    QApplication::setPalette(themes[0].second);
    Platform::SystemColors::KeepPlaceholdersLegible();
    for (const auto& [name, palette] : themes) {
        SCOPED_TRACE(name);
        QApplication::setPalette(palette);
        QPointer<WelcomeWindow> welcome = DesktopWindow::Create<WelcomeWindow>();
        welcome->Show();
        const QImage line = welcome->Copyright()->grab().toImage();
        ASSERT_TRUE(welcome->LinkRect());
        // The link's edges can be fractional. toAlignedRect widens them to whole pixels, and the
        // intersection keeps the result inside the image, where pixel() is valid. QRect's right
        // and bottom are inclusive, hence the <= in both loops.
        const QRect link = welcome->LinkRect()->toAlignedRect().intersected(line.rect());
        std::map<QRgb, int> counts;
        for (int y = link.top(); y <= link.bottom(); ++y) {
            for (int x = link.left(); x <= link.right(); ++x) {
                ++counts[line.pixel(x, y)];
            }
        }
        // An empty intersection would leave no colours, and max_element would then return end(),
        // which must not be dereferenced.
        ASSERT_FALSE(counts.empty());
        const QColor background(std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) {
                                    return a.second < b.second;
                                })->first);
        // Starting from the background gives the lowest possible contrast, 1, so a pixel of
        // another luminance replaces it. Smoothed glyph edges blend text and background, so the
        // strongest contrast is taken as the text colour itself.
        QColor text = background;
        for (const auto& [pixel, count] : counts) {
            if (DarkAppearance::ContrastRatio(QColor(pixel), background) >
                DarkAppearance::ContrastRatio(text, background)) {
                text = QColor(pixel);
            }
        }
        EXPECT_GE(DarkAppearance::ContrastRatio(text, background), DarkAppearance::kLegible)
            << text.name().toStdString() << " on " << background.name().toStdString();
        // Pure blue on white has a contrast of about 8.59, well above the limit, so the light
        // palette gives no reason to adjust it.
        if (QString(name) == QLatin1String("light")) {
            EXPECT_EQ(text, QColor(0, 0, 255));
        }
        DesktopWindow::SetApplicationQuitting(true);
        welcome->Close();
        DesktopWindow::SetApplicationQuitting(false);
    }
}

} // namespace
