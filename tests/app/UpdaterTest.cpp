/*
 * Runs the update check from end to end against small HTTP servers on the loopback address. The
 * checker fetches a feed, weighs its version against the running one and reports through the
 * Finished signal; the menu command then turns that outcome into a message, which scripted dialogs
 * record. The feed's base address is held by WebSite and outlives a test, so tests that point it
 * at a server clear it when they end. Sparkle must be initialized before its Checker() is watched.
 * Where the check after start-up matters, a manual clock decides when it is due, while the network
 * still runs in real time.
 */
#include "AppTestSupport.h"

#include "app/WebSite.h"
#include "editor/menus/MenuCommands.h"
#include "platform/DescriptorLimit.h"
#include "platform/Timer.h"

#include <QPointer>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include <sys/resource.h>

namespace {

// Serves one body to every request over plain HTTP on 127.0.0.1.
class FeedServer : public QObject {
public:
    // With declareLength false the answer carries no Content-Length, so the client learns where
    // the body ends only from the closing connection. That lets a test send an oversized body
    // without announcing its size.
    FeedServer(QByteArray body, bool declareLength) : mBody(std::move(body)), mDeclare(declareLength)
    {
        // No port is given, so the system picks a free one and Base() reads it back. A constructor
        // cannot use the ASSERT macros, which return from the function, hence the recorded
        // failure.
        if (!mServer.listen(QHostAddress::LocalHost)) {
            ADD_FAILURE() << "no listener on 127.0.0.1: " << mServer.errorString().toStdString();
        }
        connect(&mServer, &QTcpServer::newConnection, this, [this] {
            // Drains the queue, since several connections may be waiting by the time the slot
            // runs.
            while (QTcpSocket* socket = mServer.nextPendingConnection()) {
                // The socket is also the context object, so the connection to this lambda ends
                // when the socket is deleted.
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    mRequest += socket->readAll();
                    // The header may arrive in several pieces; the blank line ends it, and a GET
                    // has no body to wait for.
                    if (!mRequest.contains("\r\n\r\n")) {
                        return;
                    }
                    QByteArray head = "HTTP/1.1 200 OK\r\nContent-Type: application/rss+xml\r\nConnection: close\r\n";
                    if (mDeclare) {
                        head += "Content-Length: " + QByteArray::number(mBody.size()) + "\r\n";
                    }
                    socket->write(head + "\r\n" + mBody);
                    // Closes only after the written bytes have gone out, so the body is not cut
                    // short.
                    socket->disconnectFromHost();
                });
                // Deleted later because the signal comes from the socket itself, which must
                // outlive its own emission.
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }
    // Has no trailing slash; the path that gets appended brings its own.
    QString Base() const { return QStringLiteral("http://127.0.0.1:%1").arg(mServer.serverPort()); }
    QByteArray Request() const { return mRequest; }

private:
    QTcpServer mServer;
    QByteArray mBody;
    bool mDeclare;
    QByteArray mRequest;
};

// Serves one body over plain HTTP on 127.0.0.1, but holds every answer
// until the test releases it: a feed that answers slowly.
class HeldFeedServer : public QObject {
    Q_OBJECT
public:
    // Each connection collects its own request text in a property of its socket, so several
    // requests can be open at once without mixing.
    explicit HeldFeedServer(QByteArray body) : mBody(std::move(body))
    {
        if (!mServer.listen(QHostAddress::LocalHost)) {
            ADD_FAILURE() << "no listener on 127.0.0.1: " << mServer.errorString().toStdString();
        }
        connect(&mServer, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = mServer.nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    QByteArray request = socket->property("request").toByteArray() + socket->readAll();
                    socket->setProperty("request", request);
                    // Bytes arriving after the blank line would bring the code here again; the
                    // "counted" mark keeps one connection from being queued and counted twice.
                    if (request.contains("\r\n\r\n") && !socket->property("counted").toBool()) {
                        socket->setProperty("counted", true);
                        mPending.push_back(socket);
                        ++mRequests;
                        // Emitted last, so that whoever reacts to the signal already finds the
                        // request queued and counted.
                        emit RequestArrived();
                    }
                });
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }
    QString Base() const { return QStringLiteral("http://127.0.0.1:%1").arg(mServer.serverPort()); }
    int Requests() const { return mRequests; }
    // Answers every request that has arrived.
    void Release()
    {
        // Takes the waiting sockets out first. A moved-from vector has no guaranteed content, so
        // it is cleared as well, and a later call answers only requests that arrived since.
        const std::vector<QPointer<QTcpSocket>> sockets = std::move(mPending);
        mPending.clear();
        for (QTcpSocket* socket : sockets) {
            // A client that hung up had its socket deleted; the QPointer is then null.
            if (!socket) continue;
            socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/rss+xml\r\nConnection: close\r\n"
                          "Content-Length: " +
                          QByteArray::number(mBody.size()) + "\r\n\r\n" + mBody);
            socket->disconnectFromHost();
        }
    }
signals:
    // Tells a test that a request is really waiting here. The signal needs Q_OBJECT, and as the
    // class lives in a source file, the generated moc code is included further down.
    void RequestArrived();

private:
    QTcpServer mServer;
    QByteArray mBody;
    // The requests not yet answered.
    std::vector<QPointer<QTcpSocket>> mPending;
    // Counts complete requests, answered or not.
    int mRequests = 0;
};

QByteArray Feed(const char* shortVersion, const char* build, const char* notes = "<p>Faster &amp; better.</p>")
{
    // The XML declaration has to be the very first text of the document. The notes go into a CDATA
    // section, so their tags and entities reach the reader unchanged; notes containing "]]>" would
    // end it early.
    return QByteArray(R"(<?xml version="1.0" encoding="utf-8"?>
<rss version="2.0" xmlns:sparkle="http://www.andymatuschak.org/xml-namespaces/sparkle">
 <channel><title>Tessaly</title>
  <item><title>Tessaly 26.1</title><sparkle:shortVersionString>26.1</sparkle:shortVersionString>
   <sparkle:version>480</sparkle:version></item>
  <item><title>Tessaly )") +
           shortVersion + "</title>" + "<link>https://tessaly.example/releases</link>" + "<description><![CDATA[" +
           notes + "]]></description>" + "<enclosure url=\"https://tessaly.example/t.tar.xz\" sparkle:version=\"" +
           build + "\" sparkle:shortVersionString=\"" + shortVersion +
           "\" length=\"1\" type=\"application/octet-stream\"/>" + "</item></channel></rss>\n";
}

TEST(Updater, ReadsTheFeedFromTheConfiguredAddress)
{
    TESSALY_SKIP_WITHOUT_LOOPBACK();
    AppTest::TemporaryProfile profile;
    struct Case {
        const char* name;
        QByteArray body;
        bool declareLength;
        UpdateChecker::Outcome outcome;
        const char* version;
    };
    // The padding alone is as long as the limit, so the feed in front of it pushes the body over.
    // Blanks after the root element are legal XML, which leaves the size as the reason for the
    // failure.
    QByteArray padding(UpdateChecker::DefaultMaximumFeedBytes, ' ');
    const Case cases[] = {
        {"newer", Feed("26.3", "540"), true, UpdateChecker::Outcome::Newer, "26.3.0.540"},
        {"newer build", Feed("26.2", "530"), false, UpdateChecker::Outcome::Newer, "26.2.0.530"},
        {"same", Feed("26.2", "527"), true, UpdateChecker::Outcome::UpToDate, "26.2.0.527"},
        {"older", Feed("26.1.5", "500"), true, UpdateChecker::Outcome::UpToDate, "26.1.5.500"},
        {"malformed", "<rss><channel><item><title>x</item></rss>", true, UpdateChecker::Outcome::Failed, ""},
        {"not an appcast", "<html><body>hello</body></html>", true, UpdateChecker::Outcome::Failed, ""},
        {"no release", "<rss><channel><item><title>x</title></item></channel></rss>", true,
         UpdateChecker::Outcome::Failed, ""},
        {"entities", "<!DOCTYPE rss [<!ENTITY a \"aaaa\">]><rss>&a;</rss>", true, UpdateChecker::Outcome::Failed, ""},
        {"oversized, declared", Feed("26.3", "540") + padding, true, UpdateChecker::Outcome::Failed, ""},
        {"oversized, streamed", Feed("26.3", "540") + padding, false, UpdateChecker::Outcome::Failed, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new server and a new checker for each case, so the first recorded signal and the
        // request text belong to this case.
        FeedServer server(c.body, c.declareLength);
        WebSite::SetBaseAddress(server.Base());
        UpdateChecker checker;
        // Shorter than the wait below, so a stuck request ends as a Failed outcome rather than as
        // a missing signal.
        checker.SetTimeoutMs(5000);
        QSignalSpy finished(&checker, &UpdateChecker::Finished);
        checker.Check(QUrl(WebSite::FeedAddress()));
        ASSERT_TRUE(finished.wait(10000));
        // The blank after the file name closes the path, so a query added to the address would
        // fail here.
        EXPECT_TRUE(server.Request().startsWith("GET /app/sparkle/tessaly-26-linux.xml "));
        const auto outcome = finished.at(0).at(0).value<UpdateChecker::Outcome>();
        EXPECT_EQ(outcome, c.outcome);
        // A failed check has no release to compare; the other outcomes carry the item as the
        // signal's second argument.
        if (c.outcome != UpdateChecker::Outcome::Failed) {
            const auto item = finished.at(0).at(1).value<FeedItem>();
            EXPECT_EQ(item.Version.ToString(), QString::fromLatin1(c.version));
        }
    }
    WebSite::SetBaseAddress({});
}

TEST(Updater, RefusesUnsafeAddressesAndTimesOut)
{
    // HTTPS is accepted for a named host, plain HTTP only for the loopback address in these
    // examples; the same feed path over HTTP on a named host is refused, as are other schemes.
    EXPECT_TRUE(UpdateChecker::AcceptableAddress(QUrl("https://tessaly.example/feed.xml")));
    EXPECT_TRUE(UpdateChecker::AcceptableAddress(QUrl("http://127.0.0.1:8080/feed.xml")));
    EXPECT_FALSE(UpdateChecker::AcceptableAddress(QUrl("http://tessaly.example/feed.xml")));
    EXPECT_FALSE(UpdateChecker::AcceptableAddress(QUrl("file:///etc/passwd")));
    EXPECT_FALSE(UpdateChecker::AcceptableAddress(QUrl("ftp://tessaly.example/feed.xml")));

    // A server that accepts and never answers.
    QTcpServer silent;
    // Nothing takes connections from this server, so the client connects and then waits for an
    // answer that does not come.
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    UpdateChecker checker;
    // Far below the 5000 ms wait, so the outcome has to come from the checker's own time limit.
    checker.SetTimeoutMs(300);
    QSignalSpy finished(&checker, &UpdateChecker::Finished);
    checker.Check(QUrl(QStringLiteral("http://127.0.0.1:%1/feed.xml").arg(silent.serverPort())));
    ASSERT_TRUE(finished.wait(5000));
    EXPECT_EQ(finished.at(0).at(0).value<UpdateChecker::Outcome>(), UpdateChecker::Outcome::Failed);
}

// The address of an unconfigured site is refused before any name lookup, and
// the user is told that no update address is configured.
TEST(Updater, AnUnconfiguredAddressIsNeverLookedUp)
{
    AppTest::TemporaryProfile profile;
    Preferences::Load(Preferences::UserDefaultsStore());
    // The reserved top-level domain "invalid" is tried under a name, in capitals and alone. The
    // bare form has no dot in front, so matching on ".invalid" would miss it.
    for (const char* base : {"https://tessaly.invalid", "https://updates.Example.INVALID", "https://invalid"}) {
        SCOPED_TRACE(base);
        UpdateChecker checker;
        QSignalSpy lookups(&checker, &UpdateChecker::Finished);
        checker.Check(QUrl(QString::fromLatin1(base) + QStringLiteral("/app/sparkle/tessaly-26-linux.xml")));
        // Check() leaves the checker idle at once, yet the outcome must not be emitted inside the
        // call: wait() only counts signals that come while it runs.
        EXPECT_FALSE(checker.Busy()) << "no request was made";
        ASSERT_TRUE(lookups.wait(1000));
        EXPECT_EQ(lookups.at(0).at(0).value<UpdateChecker::Outcome>(), UpdateChecker::Outcome::NotConfigured);
    }

    // An empty address brings back the built-in one, which has to be an unconfigured address for
    // the rest of this test.
    WebSite::SetBaseAddress({});
    ASSERT_EQ(WebSite::BaseAddress(), MainMenu::DefaultWebSiteAddress);
    ASSERT_TRUE(Sparkle::Initialize());
    // Records the messages instead of showing them, for as long as the override below lives.
    auto dialogs = std::make_shared<Platform::ScriptedDialogs>();
    Platform::DialogsOverride use(dialogs);
    QSignalSpy finished(Sparkle::Checker(), &UpdateChecker::Finished);
    App app;
    app.RegisterMenuHandlers();
    EXPECT_TRUE(Platform::RunApplicationMenuHandler(QStringLiteral("HelpCheckForUpdates")));
    ASSERT_TRUE(finished.wait(1000));
    ASSERT_EQ(dialogs->Messages().size(), 1u);
    const auto& message = dialogs->Messages()[0];
    EXPECT_EQ(message.Title.toStdString(), "Software Update");
    EXPECT_EQ(message.Message.toStdString(), "Update Error!");
    EXPECT_EQ(message.Explanation.toStdString(), "No update address is configured.");
    EXPECT_EQ(message.Icon, Platform::MessageDialogRequest::IconTypes::Caution);
    // Leaves Sparkle uninitialized again, the state the next test starts from when it runs in the
    // same process.
    Sparkle::Cleanup();
}

TEST(Updater, TellsTheUserWithTheNotesAndNeverDownloads)
{
    TESSALY_SKIP_WITHOUT_LOOPBACK();
    AppTest::TemporaryProfile profile;
    Preferences::Load(Preferences::UserDefaultsStore());
    FeedServer server(Feed("26.3", "540"), true);
    WebSite::SetBaseAddress(server.Base());
    // Until Initialize has run, automatic checks read as off and asking for a check does nothing.
    EXPECT_FALSE(Sparkle::AutomaticChecks());
    Sparkle::CheckForUpdates(); // before Initialize: nothing
    ASSERT_TRUE(Sparkle::Initialize());
    // A second call must succeed as well and change nothing the caller can see.
    EXPECT_TRUE(Sparkle::Initialize());
    EXPECT_TRUE(Sparkle::AutomaticChecks());
    // The setter has no effect here: automatic updates stay off even after being asked for.
    Sparkle::SetAutomaticUpdatesMac(true);
    EXPECT_FALSE(Sparkle::AutomaticUpdatesMac());

    auto dialogs = std::make_shared<Platform::ScriptedDialogs>();
    Platform::DialogsOverride use(dialogs);
    // Queued ahead, because the message comes up while wait() below is running and the test cannot
    // step in then. Cancel declines the release page.
    dialogs->AnswerMessage(Platform::MessageDialogButton::Cancel);
    QSignalSpy finished(Sparkle::Checker(), &UpdateChecker::Finished);
    App app;
    app.RegisterMenuHandlers();
    EXPECT_TRUE(Platform::RunApplicationMenuHandler(QStringLiteral("HelpCheckForUpdates")));
    ASSERT_TRUE(finished.wait(10000));
    ASSERT_EQ(dialogs->Messages().size(), 1u);
    const auto& message = dialogs->Messages()[0];
    EXPECT_EQ(message.Message, QStringLiteral("A new version of Tessaly is available!"));
    EXPECT_TRUE(message.Explanation.contains(QStringLiteral("26.3.0.540")));
    // The feed carries "<p>Faster &amp; better.</p>"; the message must show it as plain text, with
    // the tag gone and the entity turned into "&".
    EXPECT_TRUE(message.Explanation.contains(QStringLiteral("Faster & better.")));
    EXPECT_FALSE(message.Explanation.contains(QStringLiteral("<p>")));
    EXPECT_FALSE(Preferences::Prefs()->StringValue(Sparkle::LastCheckKey).isEmpty());
    WebSite::SetBaseAddress({});
}

TEST(Updater, TheAutomaticChecksChoiceHoldsAcrossStartsAndStopsTheCheckDueAfterStartUp)
{
    AppTest::TemporaryProfile profile;
    Preferences::Load(Preferences::UserDefaultsStore());
    FeedServer server(Feed("26.3", "540"), true);
    WebSite::SetBaseAddress(server.Base());
    auto dialogs = std::make_shared<Platform::ScriptedDialogs>();
    Platform::DialogsOverride use(dialogs);
    // Stands before Initialize, so the delay started there runs on manual time.
    Platform::ManualTimerClock clock;

    // The first start turns automatic checks on; the user turns them off before the first check.
    ASSERT_TRUE(Sparkle::Initialize());
    EXPECT_TRUE(Sparkle::AutomaticChecks());
    // Must also call off the check that Initialize has already scheduled, not just those of later
    // starts.
    Sparkle::SetAutomaticChecks(false);
    clock.Advance(5000);
    EXPECT_FALSE(Sparkle::Checker()->Busy()) << "the check due after start-up is not made";
    // With no check on record the next start looks like a first one, and a first start turns
    // automatic checks on. Only the stored choice can keep them off.
    EXPECT_TRUE(Preferences::Prefs()->StringValue(Sparkle::LastCheckKey).isEmpty());

    // The next start, still without a check ever made, keeps the choice.
    Sparkle::Cleanup();
    ASSERT_TRUE(Sparkle::Initialize());
    EXPECT_FALSE(Sparkle::AutomaticChecks());
    clock.Advance(5000);
    EXPECT_FALSE(Sparkle::Checker()->Busy());

    // Turned on again, the start after that checks 5 seconds in.
    Sparkle::SetAutomaticChecks(true);
    Sparkle::Cleanup();
    ASSERT_TRUE(Sparkle::Initialize());
    EXPECT_TRUE(Sparkle::AutomaticChecks());
    // The feed offers a newer release, so the check will bring up a message that needs an answer.
    dialogs->AnswerMessage(Platform::MessageDialogButton::Cancel);
    QSignalSpy finished(Sparkle::Checker(), &UpdateChecker::Finished);
    // Pins the delay to the millisecond: nothing at 4999 ms, the check running at 5000 ms.
    clock.Advance(4999);
    EXPECT_FALSE(Sparkle::Checker()->Busy());
    clock.Advance(1);
    EXPECT_TRUE(Sparkle::Checker()->Busy());
    // The manual clock does not drive the network, so the answer is awaited in real time.
    ASSERT_TRUE(finished.wait(10000));
    EXPECT_FALSE(Preferences::Prefs()->StringValue(Sparkle::LastCheckKey).isEmpty());
    WebSite::SetBaseAddress({});
}

// Help > Check for Updates chosen while the automatic check waits for a slow
// feed joins that check: one request, and its outcome shown once, whatever it
// is; asked again afterwards, the user gets a check of their own.
TEST(Updater, CheckForUpdatesWhileTheAutomaticCheckRunsShowsItsOutcome)
{
    TESSALY_SKIP_WITHOUT_LOOPBACK();
    struct Case {
        const char* name;
        QByteArray body;
        QString message;
    };
    // One case for each kind of message: the running version itself, a newer one, and a body that
    // is no feed.
    const Case cases[] = {
        {"up to date", Feed("26.2", "527"), QStringLiteral("You\u2019re up to date!")},
        {"newer", Feed("26.3", "540"), QStringLiteral("A new version of Tessaly is available!")},
        {"not an appcast", "<html><body>hello</body></html>", QStringLiteral("Update Error!")},
    };
    Platform::ManualTimerClock clock;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AppTest::TemporaryProfile profile;
        Preferences::Load(Preferences::UserDefaultsStore());
        HeldFeedServer server(c.body);
        WebSite::SetBaseAddress(server.Base());
        auto dialogs = std::make_shared<Platform::ScriptedDialogs>();
        Platform::DialogsOverride use(dialogs);
        // Two answers, one for the joined check and one for the check asked for afterwards.
        dialogs->AnswerMessage(Platform::MessageDialogButton::Cancel);
        dialogs->AnswerMessage(Platform::MessageDialogButton::Cancel);
        ASSERT_TRUE(Sparkle::Initialize());
        App app;
        app.RegisterMenuHandlers();
        QSignalSpy arrived(&server, &HeldFeedServer::RequestArrived);
        QSignalSpy finished(Sparkle::Checker(), &UpdateChecker::Finished);

        // The automatic check, due 5 seconds after start-up, reaches the feed, which holds its answer.
        clock.Advance(5000);
        // Without this wait the menu command could come before the request has reached the server,
        // and the test would not show that it joins a check under way.
        ASSERT_TRUE(arrived.wait(10000));
        // Chosen twice, so that joining repeatedly is also shown to give one request and one
        // message.
        EXPECT_TRUE(Platform::RunApplicationMenuHandler(QStringLiteral("HelpCheckForUpdates")));
        EXPECT_TRUE(Platform::RunApplicationMenuHandler(QStringLiteral("HelpCheckForUpdates")));
        server.Release();
        ASSERT_TRUE(finished.wait(10000));
        EXPECT_EQ(server.Requests(), 1);
        ASSERT_EQ(dialogs->Messages().size(), 1u);
        EXPECT_EQ(dialogs->Messages()[0].Title, QStringLiteral("Software Update"));
        EXPECT_EQ(dialogs->Messages()[0].Message, c.message);

        // The first check is over, so this choice starts its own: requests and messages both go
        // from 1 to 2.
        EXPECT_TRUE(Platform::RunApplicationMenuHandler(QStringLiteral("HelpCheckForUpdates")));
        ASSERT_TRUE(arrived.wait(10000));
        server.Release();
        ASSERT_TRUE(finished.wait(10000));
        EXPECT_EQ(server.Requests(), 2);
        ASSERT_EQ(dialogs->Messages().size(), 2u);
        EXPECT_EQ(dialogs->Messages()[1].Message, c.message);
        WebSite::SetBaseAddress({});
    }
}

// The user asking while the automatic check's refusal of an unconfigured
// address is on its way joins it too: one outcome, shown once.
TEST(Updater, CheckForUpdatesWhileTheAutomaticCheckIsRefusedShowsOneAnswer)
{
    AppTest::TemporaryProfile profile;
    Preferences::Load(Preferences::UserDefaultsStore());
    WebSite::SetBaseAddress({});
    ASSERT_EQ(WebSite::BaseAddress(), MainMenu::DefaultWebSiteAddress);
    auto dialogs = std::make_shared<Platform::ScriptedDialogs>();
    Platform::DialogsOverride use(dialogs);
    Platform::ManualTimerClock clock;
    ASSERT_TRUE(Sparkle::Initialize());
    App app;
    app.RegisterMenuHandlers();
    QSignalSpy finished(Sparkle::Checker(), &UpdateChecker::Finished);
    // Starts the automatic check, whose refusal is delivered only by the event loop. No events may
    // be processed before the menu command, or the refusal would already be out and the command
    // would start a second check.
    clock.Advance(5000);
    EXPECT_TRUE(Platform::RunApplicationMenuHandler(QStringLiteral("HelpCheckForUpdates")));
    ASSERT_TRUE(finished.wait(1000));
    // Whatever else was posted is delivered now.
    QCoreApplication::processEvents();
    EXPECT_EQ(finished.size(), 1);
    ASSERT_EQ(dialogs->Messages().size(), 1u);
    EXPECT_EQ(dialogs->Messages()[0].Message, QStringLiteral("Update Error!"));
    EXPECT_EQ(dialogs->Messages()[0].Explanation, QStringLiteral("No update address is configured."));
}

} // namespace

#include "UpdaterTest.moc"

// Open Release Page hands the page to the desktop's xdg-open (a recorder
// first on the path), started with the soft limit of open files from before
// the application raised it, in a process of its own whose limit is raised.
TEST(Updater, OpenReleasePageStartsXdgOpenWithTheLimitFromBeforeTheRaise)
{
    TESSALY_SKIP_WITHOUT_LOOPBACK();
    rlimit own{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &own), 0);
    // The test needs a soft limit of 2000 strictly below the hard one; otherwise raising it would
    // change nothing and the recorded 2000 would prove nothing.
    if (own.rlim_max < 2001) GTEST_SKIP() << "a hard limit of open files too low to leave a lower soft one";
    // The descriptor limit and PATH belong to the whole process, so they are changed in a separate
    // one. The function reports a problem as text and success as an empty string.
    TestSupport::InFreshProcess([]() -> QString {
        rlimit limit{};
        ::getrlimit(RLIMIT_NOFILE, &limit);
        // Must come before the raise, which has to remember this value for the programs started
        // later.
        limit.rlim_cur = 2000;
        if (::setrlimit(RLIMIT_NOFILE, &limit) != 0) return QStringLiteral("soft limit not lowered");
        Platform::RaiseDescriptorLimit();
        QTemporaryDir dir;
        const QString out = dir.filePath(QStringLiteral("out"));
        QFile script(dir.filePath(QStringLiteral("xdg-open")));
        if (!script.open(QIODevice::WriteOnly)) return QStringLiteral("no xdg-open");
        // Records the first argument and the soft limit it runs under. It writes to a temporary
        // name and renames the result, so once the file exists it is complete, and existence is
        // all that is polled for below.
        script.write("#!/bin/sh\n{ printf '%s\\n' \"$1\"; ulimit -Sn; } > \"$0.tmp\" && mv \"$0.tmp\" " +
                     TestSupport::ShellWord(out) + "\n");
        // Closing flushes the text; the script has to be whole before anything runs it.
        script.close();
        script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        // Put in front so the recorder is found before a real xdg-open; the old path stays because
        // the script itself needs mv.
        qputenv("PATH", QFile::encodeName(dir.path()) + ':' + qgetenv("PATH"));

        AppTest::TemporaryProfile profile;
        Preferences::Load(Preferences::UserDefaultsStore());
        FeedServer server(Feed("26.3", "540"), true);
        WebSite::SetBaseAddress(server.Base());
        if (!Sparkle::Initialize()) return QStringLiteral("not initialized");
        auto dialogs = std::make_shared<Platform::ScriptedDialogs>();
        Platform::DialogsOverride use(dialogs);
        // Action is the answer that opens the release page, taken from the link element of the
        // feed.
        dialogs->AnswerMessage(Platform::MessageDialogButton::Action);
        QSignalSpy finished(Sparkle::Checker(), &UpdateChecker::Finished);
        App app;
        app.RegisterMenuHandlers();
        Platform::RunApplicationMenuHandler(QStringLiteral("HelpCheckForUpdates"));
        if (!finished.wait(10000)) return QStringLiteral("no answer from the feed");
        // Finished only says that the feed was read. The script runs as a process of its own, so
        // its record may appear later.
        const bool recorded = QTest::qWaitFor([&] { return QFile::exists(out); }, 10000);
        WebSite::SetBaseAddress({});
        Sparkle::Cleanup();
        if (!recorded) return QStringLiteral("xdg-open not started");
        QFile record(out);
        if (!record.open(QIODevice::ReadOnly)) return QStringLiteral("no record");
        const QByteArray got = record.readAll();
        // Two lines are expected: the link from the feed and the limit of 2000 from before the
        // raise.
        if (got != "https://tessaly.example/releases\n2000\n") return QString::fromUtf8("xdg-open got: " + got);
        if (dialogs->Messages().size() != 1) return QStringLiteral("%1 messages").arg(dialogs->Messages().size());
        return {};
    });
}
