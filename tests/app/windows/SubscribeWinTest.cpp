/*
 * Drives the newsletter window as a user would, with text put in the field and buttons or keys
 * pressed, and reads the outcome from scripted dialogs, the preferences file and a server on the
 * loopback address. The address check and the building of the request's address are tested on
 * their own first. A press on Subscribe comes back when the request is over, so whatever has to
 * happen meanwhile is queued or connected before the press. The site's address and the open
 * windows are shared by the whole process, so the tests put the address back and close what they
 * opened.
 */
#include "../AppTestSupport.h"

#include "app/WebSite.h"
#include "app/windows/NewsletterRequest.h"
#include "app/windows/SubscribeWin.h"
#include "platform/UserDefaultsFile.h"
#include "platform/forms/DesktopButton.h"
#include "platform/forms/DesktopLabel.h"
#include "platform/forms/DesktopProgressWheel.h"
#include "platform/forms/DesktopTextField.h"
#include "support/DarkAppearance.h"

#include <QApplication>
#include <QFile>
#include <QPointer>
#include <QTcpServer>
#include <QTest>
#include <QUrlQuery>

#include <functional>
#include <optional>

namespace {

using Platform::DesktopWindow;
using namespace std::chrono_literals;

// Queues the step for the next turn of the event loop. Call it before the call that opens a modal
// window: that call blocks, and its own loop then runs the step while the window is up.
void WhenModal(std::function<void()> step)
{
    QMetaObject::invokeMethod(qApp, std::move(step), Qt::QueuedConnection);
}

// Closes whatever windows a run of the App left behind, so the next run does not find them.
void CloseAll()
{
    for (DesktopWindow* window : DesktopWindow::Windows()) {
        window->Close();
    }
}

// The raw bytes, for comparing before and after. A file that is missing or cannot be read gives an
// empty array, the same as an empty file.
QByteArray PreferencesFile()
{
    QFile file(Platform::UserDefaultsFile::DefaultPath());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Sets the web site for the life of the object.
class Site {
public:
    // The destructor sets an empty address and does not bring back an earlier one, so two of these
    // must not be nested.
    explicit Site(const QString& base) { WebSite::SetBaseAddress(base); }
    ~Site() { WebSite::SetBaseAddress({}); }
};

// The rows pin down a loose rule: there must be an @ with at least one character before it. What
// follows the @ is not looked at, so "someone@" passes, and a blank counts as a character, so "
// @x" passes while "   " fails for want of an @.
TEST(Newsletter, TheAddressCheck)
{
    struct Case {
        const char* text;
        bool accepted;
    };
    const Case cases[] = {
        {"someone@example.com", true},
        {"@", false},
        {"@example.com", false},
        {"someone", false},
        {"someone@", true},
        {"a@b@c", true},
        {" @x", true},
        {"   ", false},
        {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Newsletter::AddressAccepted(QString::fromUtf8(c.text)), c.accepted);
    }
}

// A base gives an address when it is https with a real host. The rows without an address show what
// is turned down: another scheme, a host under .invalid in any mix of case and with a subdomain,
// no host, a query, a fragment, and a base with no scheme. A slash at the end of the base is not
// doubled.
TEST(Newsletter, TheAddressOfTheRequest)
{
    struct Case {
        const char* base;
        const char* email;   // UTF-8
        const char* address; // empty: no request
    };
    // The query value percent-encodes every byte of the UTF-8 text but letters, digits and -._~.
    const Case cases[] = {
        {"https://tessaly.example", "a+b@c.d", "https://tessaly.example/app/subscribe/subscribe.php?email=a%2Bb%40c.d"},
        {"https://tessaly.example/", "x&admin=1@y",
         "https://tessaly.example/app/subscribe/subscribe.php?email=x%26admin%3D1%40y"},
        {"https://tessaly.example", "a#b@c", "https://tessaly.example/app/subscribe/subscribe.php?email=a%23b%40c"},
        {"https://tessaly.example", " j d@x.org",
         "https://tessaly.example/app/subscribe/subscribe.php?email=%20j%20d%40x.org"},
        {"https://tessaly.example", "jürgen@bü.de",
         "https://tessaly.example/app/subscribe/subscribe.php?email=j%C3%BCrgen%40b%C3%BC.de"},
        {"https://127.0.0.1:8443", "a.b-c_d~e@f",
         "https://127.0.0.1:8443/app/subscribe/subscribe.php?email=a.b-c_d~e%40f"},
        {"http://tessaly.example", "a@b", ""},
        {"https://tessaly.invalid", "a@b", ""}, // the site not yet configured
        {"https://news.TESSALY.INVALID/", "a@b", ""},
        {"ftp://tessaly.invalid", "a@b", ""},
        {"https://", "a@b", ""},
        {"https://tessaly.example?x=1", "a@b", ""},
        {"https://tessaly.example#top", "a@b", ""},
        {"tessaly.invalid", "a@b", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.base << " " << c.email);
        // The base is plain ASCII in each row and the email is UTF-8, hence the two conversions.
        // Reading "jürgen" as Latin-1 would encode the wrong bytes.
        const std::optional<QUrl> url =
            Newsletter::SubscriptionAddress(QString::fromLatin1(c.base), QString::fromUtf8(c.email));
        // Looks at the first character: an empty expected address begins with its terminator,
        // which marks a row where no request may be made.
        if (!*c.address) {
            EXPECT_FALSE(url);
            continue;
        }
        ASSERT_TRUE(url);
        // Compared in encoded form, since QUrl can show some escapes decoded and would hide a
        // difference.
        EXPECT_EQ(url->toEncoded(), QByteArray(c.address));
        // The server reads back exactly what was typed.
        EXPECT_EQ(QUrlQuery(*url).queryItemValue(QStringLiteral("email"), QUrl::FullyDecoded),
                  QString::fromUtf8(c.email));
    }
}

TEST(Newsletter, TheWindowFollowsItsField)
{
    AppTest::TemporaryProfile profile;
    auto dialogs = std::make_shared<Platform::ScriptedDialogs>();
    Platform::DialogsOverride answers(dialogs);
    // Becomes null if the window is deleted, so the checks after closing can ask about it without
    // touching a dead object.
    QPointer<SubscribeWin> window = SubscribeWin::Instance();
    // As long as the window is open, Instance hands out the same one. After the close at the end
    // of this test it must make another.
    EXPECT_EQ(SubscribeWin::Instance(), window.data());
    window->Show();
    EXPECT_EQ(window->Title(), QStringLiteral("Subscribe"));
    EXPECT_EQ(window->Width(), 440);
    EXPECT_EQ(window->Height(), 179);
    EXPECT_EQ(window->Type(), DesktopWindow::Types::Sheet);
    EXPECT_EQ(window->StaticText1()->Text(),
              QStringLiteral("Subscribe to the free Tessaly email newsletter for barcoding news and updates \u2014 "
                             "unsubscribe anytime."));
    EXPECT_EQ(window->EmailTxt()->Text(), QStringLiteral("Email:"));
    EXPECT_EQ(window->PrivacyBtn()->Caption(), QStringLiteral("View Privacy Policy"));
    EXPECT_EQ(window->CancelBtn()->Caption(), QStringLiteral("No Thanks"));
    EXPECT_EQ(window->SubscribeBtn()->Caption(), QStringLiteral("Subscribe"));
    EXPECT_EQ(window->DefaultButton(), window->SubscribeBtn());
    EXPECT_EQ(window->CancelButton(), window->CancelBtn());
    // The field starts empty, so there is nothing to subscribe with yet.
    EXPECT_FALSE(window->SubscribeBtn()->isEnabled());
    EXPECT_FALSE(window->ProgressWheel1()->Visible());
    EXPECT_TRUE(window->EmailFld()->Text().isEmpty());

    struct Step {
        const char* text;
        bool enabled;
    };
    // The button follows whether the field is empty and not whether the address is good: three
    // blanks enable it, and the refusal comes on the press. The last step empties the field again,
    // which leaves Subscribe disabled for the Return key below.
    const Step steps[] = {{"s", true}, {"", false}, {"   ", true}, {"a@b", true}, {"", false}};
    for (const Step& s : steps) {
        window->EmailFld()->SetText(QString::fromLatin1(s.text));
        EXPECT_EQ(window->SubscribeBtn()->isEnabled(), s.enabled) << '"' << s.text << '"';
    }
    // Return with Subscribe disabled does nothing.
    QTest::keyClick(window, Qt::Key_Return);
    EXPECT_FALSE(window->IsClosed());

    // A refused address: the message, and the window as it was.
    struct Refused {
        const char* text;
    };
    // One address for each way to fail the check: nothing before the @, no @ at all, and blanks,
    // which enable the button and are still refused.
    for (const Refused& r : {Refused{"@"}, Refused{"someone"}, Refused{"@example.com"}, Refused{"   "}}) {
        SCOPED_TRACE(r.text);
        window->EmailFld()->SetText(QString::fromLatin1(r.text));
        // The scripted dialogs keep every message of the test, so a press is judged by the count
        // going up by one and by the last entry.
        const std::size_t before = dialogs->Messages().size();
        window->SubscribeBtn()->Press();
        ASSERT_EQ(dialogs->Messages().size(), before + 1);
        EXPECT_EQ(dialogs->Messages().back().Message, QStringLiteral("Invalid email address"));
        EXPECT_EQ(dialogs->Messages().back().Explanation,
                  QStringLiteral("Please check the email address and try again."));
        EXPECT_FALSE(window->IsClosed());
        // The text stays as typed, so the user can correct it instead of typing it again.
        EXPECT_EQ(window->EmailFld()->Text(), QString::fromLatin1(r.text));
        EXPECT_TRUE(window->EmailFld()->Visible());
        EXPECT_FALSE(window->ProgressWheel1()->Visible());
    }
    // Return in the field presses Subscribe once it is enabled.
    window->EmailFld()->SetText(QStringLiteral("nobody"));
    // "nobody" has no @, so a press shows itself as one more message and makes no request.
    const std::size_t before = dialogs->Messages().size();
    QTest::keyClick(window->EmailFld(), Qt::Key_Return);
    EXPECT_EQ(dialogs->Messages().size(), before + 1);
    // Escape is No Thanks: closed, nothing sent, nothing stored.
    QTest::keyClick(window, Qt::Key_Escape);
    // Either is right after a close: the window may already be deleted or may still wait for its
    // deletion.
    EXPECT_TRUE(window.isNull() || window->IsClosed());
    SubscribeWin* fresh = SubscribeWin::Instance();
    // Holds in both cases: if the old window is gone the pointer is null, and if it lingers,
    // Instance must not hand out a closed window.
    EXPECT_NE(fresh, window.data());
    EXPECT_TRUE(fresh->EmailFld()->Text().isEmpty());
    fresh->Close();
}

TEST(Newsletter, PrivacyPolicyOpensTheWebSitePageAndKeepsTheWindow)
{
    AppTest::TemporaryProfile profile;
    Site site(QStringLiteral("https://news.tessaly.invalid"));
    App app;
    QStringList opened;
    // Takes the place of the desktop's opener and records the address, so no browser is started.
    app.SetURLOpener([&opened](const QString& url) { opened << url; });
    SubscribeWin* window = SubscribeWin::Instance();
    window->Show();
    window->EmailFld()->SetText(QStringLiteral("kept"));
    window->PrivacyBtn()->Press();
    // Pressed a second time to show that the first press neither disables the button nor closes
    // the window. The list expected below is the same address twice.
    window->PrivacyBtn()->Press();
    EXPECT_EQ(opened,
              QStringList(2, QStringLiteral("https://news.tessaly.invalid/app/links/desktop/subscribe/privacy")));
    EXPECT_FALSE(window->IsClosed());
    EXPECT_EQ(window->EmailFld()->Text(), QStringLiteral("kept"));
    window->Close();
}

// The loopback cases: each request ends, the window closes without a message
// and the preferences stay as they were. A base that makes no request says,
// in the window, that nothing was sent.
TEST(Newsletter, RequestsThatFailStallOrAreNotMadeCloseTheWindow)
{
    TESSALY_SKIP_WITHOUT_LOOPBACK();
    // What the server does, the scheme of the base, and whether the server should see a
    // connection. The scheme decides on the message: the https rows must end without one, the http
    // row with one.
    struct Case {
        const char* what;
        bool listening; // a server that accepts and says nothing
        bool https;
        bool connectionExpected;
    };
    const Case cases[] = {
        {"closed port", false, true, false},
        {"silent server", true, true, true},
        {"plain http base, nothing sent", true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AppTest::TemporaryProfile profile;
        // Loading and saving once brings the file into the form that Save writes. A difference at
        // the end then comes from the subscription and not from the first save.
        Preferences::Load(Preferences::UserDefaultsStore());
        Preferences::Save();
        const QByteArray before = PreferencesFile();
        QTcpServer server;
        // No port is given, so the system picks a free one and runs of the tests side by side do
        // not collide.
        ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
        const quint16 port = server.serverPort();
        // The server is closed after its port has been read, which gives a port number where
        // nothing listens any more and a connection is refused.
        if (!c.listening) {
            server.close();
        }
        Site site(QStringLiteral("%1://127.0.0.1:%2").arg(c.https ? "https" : "http").arg(port));
        auto dialogs = std::make_shared<Platform::ScriptedDialogs>();
        Platform::DialogsOverride answers(dialogs);
        QPointer<SubscribeWin> window = SubscribeWin::Instance();
        // The silent server does not answer, so this limit is what ends its request. It keeps the
        // case down to a fraction of a second.
        window->SetRequestTimeLimit(300ms);
        window->Show();
        window->EmailFld()->SetText(QStringLiteral("someone+news@example.com"));
        bool wheelShown = false;
        // A request refused at once runs no event loop: the look is then
        // cancelled with its context, before wheelShown ends.
        QObject look;
        // Posted before the press, because the press does not return until the request has ended.
        // The loop that waits for the request runs the look. The captured window is a QPointer,
        // which is tested in case the window is gone.
        QMetaObject::invokeMethod(
            &look, [&wheelShown, window] { wheelShown = window && window->ProgressWheel1()->Visible(); },
            Qt::QueuedConnection);
        window->SubscribeBtn()->Press();
        // The press has waited for the request, so the window must be closed by now without any
        // further wait.
        EXPECT_TRUE(window.isNull() || window->IsClosed());
        if (c.https) {
            EXPECT_TRUE(dialogs->Messages().empty());
        } else {
            ASSERT_EQ(dialogs->Messages().size(), 1u);
            EXPECT_EQ(dialogs->Messages()[0].Message, QStringLiteral("Your address was not sent."));
            EXPECT_EQ(dialogs->Messages()[0].Explanation,
                      QStringLiteral("No newsletter address is configured (the web site setting is "
                                     "\"http://127.0.0.1:%1\"), so nothing was sent and you are not subscribed.")
                          .arg(port));
            // With no request there is no waiting, so the wheel has no time to appear.
            EXPECT_FALSE(wheelShown);
        }
        if (c.connectionExpected) {
            // The connection may already have been taken in by the event loop, or it may still
            // wait in the system's queue. The first check sees the one, the second collects the
            // other without waiting.
            EXPECT_TRUE(server.hasPendingConnections() || server.waitForNewConnection(0));
            EXPECT_TRUE(wheelShown) << "the wheel shows while the request waits";
        } else if (c.listening) {
            // Proving that nothing came takes a wait, here 200 ms. The closed port is left out, as
            // its server no longer listens and could report nothing.
            EXPECT_FALSE(server.waitForNewConnection(200)) << "no connection at all";
        }
        // Saving again writes out a change that was made in memory alone, so it would show in the
        // comparison.
        Preferences::Save();
        EXPECT_EQ(PreferencesFile(), before);
    }
}

// Without a site configured, Subscribe tells over its window that nothing was
// sent, and then closes; nothing is stored.
TEST(Newsletter, SubscribeWithoutASiteSaysNothingWasSent)
{
    // Three ways to have no usable site: none at all, a host under .invalid, and a scheme other
    // than https.
    for (const char* base : {"", "https://tessaly.invalid", "ftp://tessaly.example"}) {
        SCOPED_TRACE(base);
        AppTest::TemporaryProfile profile;
        Preferences::Load(Preferences::UserDefaultsStore());
        Preferences::Save();
        const QByteArray before = PreferencesFile();
        Site site(QString::fromLatin1(base));
        auto dialogs = std::make_shared<Platform::ScriptedDialogs>();
        Platform::DialogsOverride answers(dialogs);
        QPointer<SubscribeWin> window = SubscribeWin::Instance();
        window->Show();
        // This address passes the check, so the message that follows is about the site and not
        // about the address.
        window->EmailFld()->SetText(QStringLiteral("someone@example.com"));
        window->SubscribeBtn()->Press();
        ASSERT_EQ(dialogs->Messages().size(), 1u);
        EXPECT_EQ(dialogs->Messages()[0].Message, QStringLiteral("Your address was not sent."));
        // Compared with the address the site reports and not with the text put in, so the test
        // does not depend on how the setting is kept.
        EXPECT_TRUE(dialogs->Messages()[0].Explanation.contains(
            QStringLiteral("(the web site setting is \"%1\")").arg(WebSite::BaseAddress())))
            << dialogs->Messages()[0].Explanation.toStdString();
        EXPECT_TRUE(window.isNull() || window->IsClosed());
        // The address must not be kept for later either: after another save the file has the same
        // bytes as before.
        Preferences::Save();
        EXPECT_EQ(PreferencesFile(), before);
    }
}

TEST(Newsletter, WhileTheRequestRunsOnlyAQuitClosesTheWindow)
{
    TESSALY_SKIP_WITHOUT_LOOPBACK();
    AppTest::TemporaryProfile profile;
    // One server serves both passes, so a pass must leave no connection of its own behind for the
    // next.
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    Site site(QStringLiteral("https://127.0.0.1:%1").arg(server.serverPort()));
    for (const bool quitting : {false, true}) {
        SCOPED_TRACE(quitting);
        QPointer<SubscribeWin> window = SubscribeWin::Instance();
        // The server does not answer, so the pass where Close is refused ends by this limit, after
        // which the window closes by itself.
        window->SetRequestTimeLimit(500ms);
        window->Show();
        window->EmailFld()->SetText(QStringLiteral("a@b"));
        bool stayedOpen = false;
        // Once the silent server has the connection, the request is waiting.
        const QMetaObject::Connection watch =
            QObject::connect(&server, &QTcpServer::newConnection, window, [&stayedOpen, window, quitting] {
                // The flag holds for the whole application. It is set around this one Close and
                // taken back at once, so the rest of the test does not run as if quitting.
                DesktopWindow::SetApplicationQuitting(quitting);
                window->Close();
                DesktopWindow::SetApplicationQuitting(false);
                // Read here, while the request runs. After the press the window is closed in both
                // passes and the difference can no longer be seen.
                stayedOpen = !window->IsClosed();
            });
        window->SubscribeBtn()->Press();
        // The handler refers to variables of this pass, so it must be gone before they are and
        // before the next pass brings a new connection.
        QObject::disconnect(watch);
        EXPECT_EQ(stayedOpen, !quitting);
        // Closed, but not deleted under the handler while the request ran.
        ASSERT_FALSE(window.isNull());
        EXPECT_TRUE(window->IsClosed());
        // Takes the connections out of the server and deletes them, so the next pass starts with
        // an empty queue.
        while (server.hasPendingConnections()) {
            delete server.nextPendingConnection();
        }
    }
}

TEST(Newsletter, TheStartUpOfferComesOnceHelpSubscribeEveryTime)
{
    AppTest::TemporaryProfile profile;
    int shown = 0;
    // Queues one answer for one window, so it has to be called again before each opening that is
    // expected.
    auto noThanks = [&shown] {
        WhenModal([&shown] {
            // The window is looked for first as the active modal one and, failing that, in the
            // list of windows, where the first that fits is kept.
            auto* window = qobject_cast<SubscribeWin*>(QApplication::activeModalWidget());
            if (!window) {
                for (DesktopWindow* w : DesktopWindow::Windows()) {
                    window = window ? window : qobject_cast<SubscribeWin*>(w);
                }
            }
            // Ends this step alone and not the test. The count then stays behind and the checks on
            // it fail too.
            ASSERT_TRUE(window);
            ++shown;
            window->CancelBtn()->Press();
        });
    };
    // Both runs share one profile: what the first run stores is what keeps the offer away in the
    // second.
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        Preferences::Release();
        App app;
        app.RegisterMenuHandlers();
        app.WindowProviders().WelcomePrompt = [] { return true; };
        shown = 0;
        // Queued before the opening, which blocks on the offer. In the second run no offer is due,
        // and an answer left in the queue would find no window or take one meant for a later step.
        if (run == 0) {
            noThanks();
        }
        app.Event_Opening();
        EXPECT_EQ(shown, run == 0 ? 1 : 0);
        EXPECT_TRUE(Preferences::Subscribe());
        // Asked for from the menu, the window comes both times, although the offer has already
        // been made.
        for (int press = 0; press < 2; ++press) {
            noThanks();
            Platform::RunApplicationMenuHandler(QStringLiteral("HelpSubscribeToEmailNewsletter"));
        }
        // The first run counts the offer and two menu presses, 1 + 2 = 3; the second counts the
        // presses alone, 0 + 2 = 2.
        EXPECT_EQ(shown, run == 0 ? 3 : 2);
        app.Event_Closing();
        CloseAll();
    }
}

// The invitation and the field follow the palette in the dark appearance.
TEST(Newsletter, TheWindowsTextsAreLegibleInEitherAppearance)
{
    AppTest::TemporaryProfile profile;
    for (const bool darkAppearance : {false, true}) {
        SCOPED_TRACE(darkAppearance);
        // Filled in the second pass only, before the window is made, and undone at the end of that
        // pass after the window has been dealt with.
        std::optional<DarkAppearance::Scope> dark;
        if (darkAppearance) {
            dark.emplace();
        }
        QPointer<SubscribeWin> window = SubscribeWin::Instance();
        window->Show();
        // The texts that cannot be read are joined into one string, so a failure prints which they
        // are instead of a mere count.
        EXPECT_EQ(DarkAppearance::IllegibleTexts(window).join(QStringLiteral("; ")).toStdString(), "");
        window->Close();
        // Carries out the deletion at once, so the window of the light pass is gone before the
        // dark one is built and checked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

} // namespace
