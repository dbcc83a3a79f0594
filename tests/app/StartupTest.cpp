#include "AppTestSupport.h"

#include "app/ProjectResources.h"
#include "app/WebSite.h"
#include "catalogue/Symbology.h"
#include "catalogue/forms/OpenEditor.h"
#include "editors/RegisterEditors.h"
#include "engine/OCRFonts.h"
#include "output/BarcodeOutput.h"
#include "output/OutputSupport.h"
#include "output/forms/Printing.h"
#include "platform/Errors.h"
#include "platform/MessageText.h"
#include "platform/ResourceLocator.h"
#include "platform/StoreRecord.h"
#include "platform/Timer.h"
#include "platform/UserDefaultsFile.h"
#include "platform/forms/DesktopButton.h"
#include "platform/forms/DesktopContainer.h"
#include "platform/forms/DesktopLabel.h"
#include "platform/forms/DesktopWindow.h"
#include "platform/forms/Dialogs.h"
#include "support/Oracles.h"

#include "app/QuitSignals.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>

#include <csignal>

namespace {

using Platform::DesktopWindow;

// A path as a message names it, between its quotes.
QString Inner(const QString& path)
{
    return Platform::PathInMessage(QFile::encodeName(path)).mid(1).chopped(1);
}

void CloseAll()
{
    for (DesktopWindow* window : DesktopWindow::Windows()) {
        window->Close();
    }
}

struct Observed {
    bool welcomeAsked = false;
    bool subscribeShown = false;
    QStringList whatsNew;
};

// An application object whose modal windows answer from the test.
void Script(App& app, Observed& run, bool agree)
{
    auto& w = app.WindowProviders();
    w.WelcomePrompt = [&run, agree] {
        run.welcomeAsked = true;
        return agree;
    };
    w.Subscribe = [&run]() -> DesktopWindow* {
        run.subscribeShown = true;
        return nullptr;
    };
    auto standIn = [&run](const char* kind) {
        return [&run, kind]() -> DesktopWindow* {
            run.whatsNew << QString::fromLatin1(kind);
            return DesktopWindow::Create<DesktopWindow>();
        };
    };
    w.WhatsNewMajor = standIn("WhatsNewMajor");
    w.WhatsNewMinor = standIn("WhatsNewMinor");
}

TEST(Startup, RefusingTheLicenceQuitsWithoutRecordingAnything)
{
    AppTest::TemporaryProfile profile;
    Observed run;
    App app;
    Script(app, run, false);
    try {
        app.Event_Opening();
        ADD_FAILURE() << "did not quit";
    } catch (const EndOfApplication& end) {
        EXPECT_EQ(end.ExitCode, 0);
    }
    EXPECT_TRUE(run.welcomeAsked);
    EXPECT_TRUE(app.QuittingDuringStartup());
    EXPECT_FALSE(app.GuideShown());
    app.Event_Closing();
    Preferences::Release();
    Preferences::Load(Preferences::UserDefaultsStore());
    EXPECT_FALSE(Preferences::LicenseAgreement2023());
    EXPECT_TRUE(Preferences::VersionHistoryLast().isEmpty());
    EXPECT_TRUE(Preferences::VersionHistoryMax().isEmpty());
    CloseAll();
}

// Nothing reaches the disk until the licence is accepted: not the delayed
// save while the welcome window is open, nor anything when it is refused.
TEST(Startup, NothingIsStoredBeforeTheLicenceIsAccepted)
{
    for (const bool agree : {true, false}) {
        SCOPED_TRACE(agree ? "accepted" : "refused");
        AppTest::TemporaryProfile profile;
        Platform::ManualTimerClock clock;
        const QString store = Platform::UserDefaultsFile::DefaultPath();
        App app;
        Observed run;
        Script(app, run, agree);
        bool storedMeanwhile = true;
        app.WindowProviders().WelcomePrompt = [&] {
            run.welcomeAsked = true;
            clock.Advance(5000); // the delayed save would have run by now
            storedMeanwhile = QFileInfo::exists(store);
            return agree;
        };
        try {
            app.Event_Opening();
        } catch (const EndOfApplication&) {
        }
        ASSERT_TRUE(run.welcomeAsked);
        EXPECT_FALSE(storedMeanwhile);
        app.Event_Closing();
        CloseAll();
        // Also once the store object goes, as at the end of the process.
        Preferences::Release();
        EXPECT_EQ(QFileInfo::exists(store), agree);
        if (agree) {
            Preferences::Load(Preferences::UserDefaultsStore());
            EXPECT_TRUE(Preferences::LicenseAgreement2023());
        }
    }
}

namespace {

// How many copies of a damaged store are kept beside it.
qsizetype DamagedCopies(const QString& store)
{
    return QDir(QFileInfo(store).absolutePath())
        .entryList({QStringLiteral("UserDefaults.json.damaged-*")}, QDir::Files)
        .size();
}

// A store of which only the accepted licence reads: its other value is an
// integer beyond 64 bits.
bool WritePartlyReadableStore(const QString& store)
{
    if (!QDir().mkpath(QFileInfo(store).absolutePath())) return false;
    QFile file(store);
    if (!file.open(QIODevice::WriteOnly)) return false;
    return file.write("{\"format\": \"Tessaly user defaults\", \"version\": 1, \"values\": {"
                      "\"License Agreement 2023\": {\"kind\": \"boolean\", \"value\": true}, "
                      "\"Barcode Vantrel Format\": {\"kind\": \"integer\", \"value\": "
                      "\"123456789012345678901\"}}}") > 0;
}

} // namespace

// A store that reads only in part keeps what reads (here the accepted
// licence), and the user is told once where the old file is kept.
TEST(Startup, PreferencesThatReadOnlyInPartAreKeptAndTheUserTold)
{
    AppTest::TemporaryProfile profile;
    const QString store = Platform::UserDefaultsFile::DefaultPath();
    ASSERT_TRUE(WritePartlyReadableStore(store));
    auto dialogs = std::make_shared<Platform::ScriptedDialogs>();
    Platform::DialogsOverride use(dialogs);
    Observed run;
    App app;
    Script(app, run, true);
    app.Event_Opening();
    EXPECT_FALSE(run.welcomeAsked);
    QStringList told;
    for (const auto& message : dialogs->Messages()) {
        if (message.Message.contains(QStringLiteral("preferences")))
            told << message.Message + "|" + message.Explanation;
    }
    const QStringList kept =
        QDir(QFileInfo(store).absolutePath()).entryList({QStringLiteral("UserDefaults.json.damaged-*")}, QDir::Files);
    ASSERT_EQ(kept.size(), 1);
    EXPECT_EQ(told, QStringList{QStringLiteral("Some of your preferences could not be read.|Tessaly uses its defaults "
                                               "for those and keeps the others. Set aside as unreadable: \"Barcode "
                                               "Vantrel Format\". The old preferences file is kept as \"%1\".")
                                    .arg(Inner(QFileInfo(store).absolutePath() + "/" + kept.first()))});
    app.Event_Closing();
    CloseAll();
}

// The application's own store with the line that ends its first entry
// written twice: the start keeps every value, the licence too, and says so
// in words true of what it kept; the next start tells nothing.
TEST(Startup, AStoreWithALineRepeatedBetweenItsEntriesKeepsThemAllAndSaysSo)
{
    AppTest::TemporaryProfile profile;
    AppTest::StoreAgreedProfile();
    const QString store = Platform::UserDefaultsFile::DefaultPath();
    QByteArray content;
    {
        QFile file(store);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        content = file.readAll();
        const qsizetype end = content.indexOf("\n        },\n") + 1;
        ASSERT_GT(end, 0);
        content.insert(end, "        },\n");
        file.resize(0);
        file.write(content);
    }
    for (const bool first : {true, false}) {
        SCOPED_TRACE(first ? "the first start" : "the next start");
        auto dialogs = std::make_shared<Platform::ScriptedDialogs>();
        Platform::DialogsOverride use(dialogs);
        Observed run;
        App app;
        Script(app, run, true);
        app.Event_Opening();
        EXPECT_FALSE(run.welcomeAsked);
        EXPECT_TRUE(Preferences::LicenseAgreement2023());
        EXPECT_TRUE(Preferences::Subscribe());
        EXPECT_EQ(Preferences::VersionHistoryMax(), QStringLiteral("26.2.0.527"));
        QStringList told;
        for (const auto& message : dialogs->Messages()) {
            if (message.Message.contains(QStringLiteral("preferences")))
                told << message.Message + "|" + message.Explanation;
        }
        const QStringList kept = QDir(QFileInfo(store).absolutePath())
                                     .entryList({QStringLiteral("UserDefaults.json.damaged-*")}, QDir::Files);
        ASSERT_EQ(kept.size(), 1);
        if (first) {
            EXPECT_EQ(told, QStringList{QStringLiteral("Your preferences file is not as Tessaly writes it.|Tessaly "
                                                       "keeps every value in it. The old preferences file is kept as "
                                                       "\"%1\".")
                                            .arg(Inner(QFileInfo(store).absolutePath() + "/" + kept.first()))});
        } else {
            EXPECT_TRUE(told.isEmpty()) << told.join(u'\n').toStdString();
        }
        app.Event_Closing();
        CloseAll();
        // The store saved and let go, as at the end of the process.
        Preferences::Save();
        Preferences::Release();
    }
}

// A store an earlier version left past its limit with 200,000 truth values
// the application does not write (each entry smaller than the licence's),
// beside the first run's answers, a setting of every editor of the editor
// table (each larger than any of those values) and the updater's choice:
// the start asks nothing again and tells once, keeps every one of the
// application's values, saves within the limit, and the next start tells
// nothing, the one old copy kept.
TEST(Startup, AStorePastItsLimitKeepsTheLicenceAndTheSettingsAndTheNextStartTellsNothing)
{
    // The store past its limit, its copy and the store saved again, where
    // there is room for them; it outlives the profile, which lets go of it.
    const qint64 room = 3 * Platform::UserDefaultsFile::MaxBytes;
    const QString roomy = TestSupport::FolderWithRoom(room);
    if (roomy.isEmpty()) GTEST_SKIP() << TestSupport::NoFolderWithRoom(room);
    QTemporaryDir config(roomy + QStringLiteral("/config-XXXXXX"));
    ASSERT_TRUE(config.isValid());
    AppTest::TemporaryProfile profile;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    const QString store = Platform::UserDefaultsFile::DefaultPath();
    // One start; whether the updater's checks are on after it.
    bool checks = false;
    const auto start = [&checks](Observed& run, Platform::ScriptedDialogs& dialogs) {
        Preferences::Release();
        Sparkle::Cleanup();
        App app;
        Script(app, run, true);
        app.Event_Opening();
        checks = Sparkle::AutomaticChecks();
        app.Event_Closing();
        CloseAll();
        QStringList told;
        for (const auto& message : dialogs.Messages()) {
            if (message.Message.contains(QStringLiteral("preferences"))) told << message.Message;
        }
        return told;
    };
    const auto storeValues = [&store] {
        QFile file(store);
        return file.open(QIODevice::ReadOnly)
                   ? std::make_pair(QJsonDocument::fromJson(file.readAll()).object().value("values").toObject(),
                                    file.size())
                   : std::make_pair(QJsonObject(), qint64(0));
    };
    {
        Observed first;
        auto dialogs = std::make_shared<Platform::ScriptedDialogs>();
        Platform::DialogsOverride use(dialogs);
        start(first, *dialogs);
        ASSERT_TRUE(first.welcomeAsked);
    }
    QJsonObject values = storeValues().first;
    ASSERT_TRUE(values.contains(QStringLiteral("License Agreement 2023")));
    const auto text = [](const QString& value) {
        return QJsonObject{{QStringLiteral("kind"), QStringLiteral("string")}, {QStringLiteral("value"), value}};
    };
    QStringList editorKeys;
    for (const auto& record : Editors::EditorRecords()) {
        if (record.description.preferenceKey.isEmpty()) continue;
        editorKeys << record.description.preferenceKey;
        values.insert(record.description.preferenceKey, text(QString(2000, u'S') + record.description.preferenceKey));
    }
    ASSERT_GT(editorKeys.size(), 20);
    values.insert(Sparkle::AutomaticChecksKey,
                  QJsonObject{{QStringLiteral("kind"), QStringLiteral("boolean")}, {QStringLiteral("value"), false}});
    const QJsonObject truth{{QStringLiteral("kind"), QStringLiteral("boolean")}, {QStringLiteral("value"), true}};
    for (int i = 0; i < 200000; ++i) {
        values.insert(QStringLiteral("k%1").arg(i, 6, 10, QLatin1Char('0')), truth);
    }
    const QJsonObject before = values;
    {
        QFile file(store);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        const QByteArray bytes =
            QJsonDocument(QJsonObject{{QStringLiteral("format"), QStringLiteral("Tessaly user defaults")},
                                      {QStringLiteral("version"), 1},
                                      {QStringLiteral("values"), values}})
                .toJson(QJsonDocument::Indented);
        ASSERT_GT(bytes.size(), qint64(Platform::UserDefaultsFile::MaxBytes));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        Observed observed;
        auto dialogs = std::make_shared<Platform::ScriptedDialogs>();
        Platform::DialogsOverride use(dialogs);
        const QStringList told = start(observed, *dialogs);
        EXPECT_FALSE(observed.welcomeAsked);
        EXPECT_FALSE(observed.subscribeShown);
        EXPECT_FALSE(checks);
        EXPECT_EQ(told, run == 1 ? QStringList{QStringLiteral("Some of your preferences could not be read.")}
                                 : QStringList());
        EXPECT_EQ(DamagedCopies(store), 1);
        const auto [saved, bytes] = storeValues();
        EXPECT_LE(bytes, Platform::UserDefaultsFile::MaxBytes);
        // Every value the application wrote is kept as it was; only values
        // it does not write were set aside.
        for (auto it = before.begin(); it != before.end(); ++it) {
            if (!it.key().startsWith(u'k') || it.key().size() != 7) {
                EXPECT_TRUE(saved.contains(it.key())) << it.key().toStdString();
            }
        }
        for (const QString& key : editorKeys) {
            EXPECT_EQ(saved.value(key), before.value(key)) << key.toStdString();
        }
        EXPECT_LT(saved.size(), before.size());
    }
}

namespace {

QStringList gWarnings;

void KeepWarning(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtWarningMsg) gWarnings << message;
}

} // namespace

// A store the first run saved, edited by hand in an editor that saves
// Latin-1: one value holds a byte that is not UTF-8, beside the accepted
// licence, the first run's answers and an editor's settings. The start asks
// nothing again and tells once, naming that value in the log; every other
// value is kept and saved, and the next start tells nothing, the one old
// copy kept.
TEST(Startup, AValueWithAByteNotUtf8CostsOnlyItselfAndTheLicenceIsNotAskedAgain)
{
    AppTest::TemporaryProfile profile;
    const QString store = Platform::UserDefaultsFile::DefaultPath();
    const auto start = [](Observed& run) {
        Preferences::Release();
        auto dialogs = std::make_shared<Platform::ScriptedDialogs>();
        Platform::DialogsOverride use(dialogs);
        gWarnings.clear();
        const QtMessageHandler previous = qInstallMessageHandler(KeepWarning);
        {
            App app;
            Script(app, run, true);
            app.Event_Opening();
            app.Event_Closing();
            CloseAll();
        }
        qInstallMessageHandler(previous);
        QStringList told;
        for (const auto& message : dialogs->Messages()) {
            if (message.Message.contains(QStringLiteral("preferences"))) told << message.Message;
        }
        return told;
    };
    const auto storeValues = [&store] {
        QFile file(store);
        return file.open(QIODevice::ReadOnly)
                   ? QJsonDocument::fromJson(file.readAll()).object().value("values").toObject()
                   : QJsonObject();
    };
    {
        Observed first;
        start(first);
        ASSERT_TRUE(first.welcomeAsked);
    }
    QJsonObject values = storeValues();
    QString editorKey;
    for (const auto& record : Editors::EditorRecords()) {
        if (!record.description.preferenceKey.isEmpty()) {
            editorKey = record.description.preferenceKey;
            break;
        }
    }
    ASSERT_FALSE(editorKey.isEmpty());
    values.insert(editorKey, QJsonObject{{QStringLiteral("kind"), QStringLiteral("string")},
                                         {QStringLiteral("value"), QStringLiteral("Value: 12345")}});
    const QStringList required = {QStringLiteral("License Agreement 2023"), QStringLiteral("Subscribe"),
                                  QStringLiteral("Favorite_DefaultsSet"), editorKey};
    for (const QString& key : required) {
        ASSERT_TRUE(values.contains(key)) << key.toStdString();
    }
    {
        QByteArray bytes =
            QJsonDocument(QJsonObject{{QStringLiteral("format"), QStringLiteral("Tessaly user defaults")},
                                      {QStringLiteral("version"), 1},
                                      {QStringLiteral("values"), values}})
                .toJson(QJsonDocument::Indented);
        const QByteArray open = "\"values\": {\n";
        const qsizetype at = bytes.indexOf(open);
        ASSERT_GE(at, 0);
        bytes.insert(at + open.size(), "        \"Zz\": {\"kind\": \"string\", \"value\": \"\xFF\"},\n");
        QFile file(store);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
        // A file Tessaly never saw (no record of it stands): every value it
        // can read is kept.
        ASSERT_TRUE(QFile::remove(Platform::StoreRecords::Path(Platform::UserDefaultsFile(store).RecordedStore())));
    }
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        Observed observed;
        const QStringList told = start(observed);
        EXPECT_FALSE(observed.welcomeAsked);
        EXPECT_FALSE(observed.subscribeShown);
        EXPECT_EQ(told, run == 1 ? QStringList{QStringLiteral("Some of your preferences could not be read.")}
                                 : QStringList());
        EXPECT_EQ(gWarnings.filter(QStringLiteral("(set aside for bytes that are not UTF-8: \"Zz\")")).size(),
                  run == 1 ? 1 : 0)
            << gWarnings.join(u'|').toStdString();
        EXPECT_EQ(DamagedCopies(store), 1);
        const QJsonObject saved = storeValues();
        for (const QString& key : required) {
            EXPECT_EQ(saved.value(key), values.value(key)) << key.toStdString();
        }
        EXPECT_FALSE(saved.contains(QStringLiteral("Zz")));
    }
}

// A damaged store in a folder whose name holds an escape sequence, a
// right-to-left override and a line break: the notice and the store's
// warnings show its path and its kept copy whole and inert (the ESC and the
// override as "?", the line break as a blank, as the test's own replacement
// gives them), and the kept copy is where its real name says.
TEST(Startup, ADamagedStoresPathsAreShownInertInTheNoticeAndTheWarnings)
{
    AppTest::TemporaryProfile profile;
    const QString hostile = profile.Path() + QStringLiteral("/conf\x1B[2J\u202Egip.exe\nx");
    const QByteArray config = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", hostile.toUtf8());
    const QString store = Platform::UserDefaultsFile::DefaultPath();
    ASSERT_TRUE(store.startsWith(hostile));
    ASSERT_TRUE(WritePartlyReadableStore(store));
    const auto inert = [](QString text) {
        return text.replace(QLatin1Char('"'), QStringLiteral("\\0042"))
            .replace(QChar(0x1B), QStringLiteral("\\0033"))
            .replace(QChar(0x202E), QStringLiteral("\\0342\\0200\\0256"))
            .replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    };
    auto dialogs = std::make_shared<Platform::ScriptedDialogs>();
    Platform::DialogsOverride use(dialogs);
    gWarnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler(KeepWarning);
    {
        Observed run;
        App app;
        Script(app, run, true);
        app.Event_Opening();
        app.Event_Closing();
        CloseAll();
    }
    qInstallMessageHandler(previous);
    qputenv("XDG_CONFIG_HOME", config);
    const QStringList kept =
        QDir(QFileInfo(store).absolutePath()).entryList({QStringLiteral("UserDefaults.json.damaged-*")}, QDir::Files);
    ASSERT_EQ(kept.size(), 1);
    const QString keptPath = QFileInfo(store).absolutePath() + "/" + kept.first();
    QStringList told;
    for (const auto& message : dialogs->Messages()) {
        if (message.Message.contains(QStringLiteral("preferences"))) told << message.Explanation;
    }
    ASSERT_EQ(told.size(), 1);
    EXPECT_TRUE(
        told.first().endsWith(QStringLiteral("The old preferences file is kept as \"%1\".").arg(inert(keptPath))))
        << told.first().toStdString();
    const QStringList partly = gWarnings.filter(QStringLiteral("partly unreadable"));
    ASSERT_EQ(partly.size(), 1) << gWarnings.join(u'|').toStdString();
    EXPECT_TRUE(partly.first().contains(inert(store))) << partly.first().toStdString();
    EXPECT_TRUE(partly.first().endsWith(QStringLiteral("kept as \"") + inert(keptPath) + u'"'))
        << partly.first().toStdString();
    for (const QString& text : told + gWarnings) {
        EXPECT_FALSE(text.contains(QChar(0x1B)) || text.contains(QChar(0x202E)) || text.contains(QLatin1Char('\n')))
            << text.toStdString();
    }
}

// The faces and pictures a start takes from the resources folder, taken
// while the build's folder stands, as at every start: each is kept for the
// run, and a start beside a missing folder would keep its stand-ins for the
// tests after it.
void LoadTheBuildsResources()
{
    OCRFonts::Load();
    for (const QString& name : ProjectResources::PictureNames()) {
        ProjectResources::Picture(name);
    }
}

// Without a resources folder the user is told at start where it was looked
// for; with one that lacks the OCR faces or holds one that cannot draw, which
// of them and why, under a title that says the same thing as its text; with a
// complete one, nothing is said of it.
TEST(Startup, AMissingResourcesFolderIsToldAtStart)
{
    LoadTheBuildsResources();
    const QDir fonts(QCoreApplication::applicationDirPath() + QStringLiteral("/../resources/Fonts"));
    const QString notFound = QStringLiteral("Tessaly cannot find its resources folder.");
    const QString incomplete = QStringLiteral("Tessaly's resources folder is incomplete.");
    const QString lookedFor =
        QStringLiteral("It looked for \"%1\". Until the folder is in place, text in the OCR "
                       "faces cannot be drawn as it should, and pictures and sounds are missing.");
    struct Case {
        const char* what;
        const char* folder; // under the profile, set as the resources folder; "" for the build's own
        bool made;
        QStringList faces;   // copied into <folder>/Fonts from the build's
        QStringList emptied; // of those, made empty
        const char* told;    // the explanation, %1 the folder; "" when nothing is told
        QString title;       // of the notice, when there is one
    };
    const Case cases[] = {
        {"no folder", "/no-resources", false, {}, {}, "", notFound},
        {"an empty folder",
         "/empty",
         true,
         {},
         {},
         "It found only an incomplete one: \"%1\" lacks Fonts/TessalyOCRA.ttf and Fonts/TessalyOCRB.ttf. Until the "
         "missing files are in place, text in the OCR faces cannot be drawn as it should.",
         incomplete},
        {"a folder without OCR-A",
         "/without-a",
         true,
         {"TessalyOCRB.ttf"},
         {},
         "It found only an incomplete one: \"%1\" lacks Fonts/TessalyOCRA.ttf. Until the missing files are in "
         "place, text in the OCR faces cannot be drawn as it should.",
         incomplete},
        // Found, with every file there: what it holds cannot be used.
        {"a folder with an empty OCR-B",
         "/empty-b",
         true,
         {"TessalyOCRA.ttf", "TessalyOCRB.ttf"},
         {"TessalyOCRB.ttf"},
         "In \"%1\", Fonts/TessalyOCRB.ttf is empty. Until it is replaced by a usable font, text in the OCR faces "
         "cannot be drawn as it should.",
         QStringLiteral("Tessaly cannot use a font in its resources folder.")},
        {"a folder with both faces empty",
         "/empty-both",
         true,
         {"TessalyOCRA.ttf", "TessalyOCRB.ttf"},
         {"TessalyOCRA.ttf", "TessalyOCRB.ttf"},
         "In \"%1\", Fonts/TessalyOCRA.ttf is empty and Fonts/TessalyOCRB.ttf is empty. Until they are replaced "
         "by usable fonts, text in the OCR faces cannot be drawn as it should.",
         QStringLiteral("Tessaly cannot use the fonts in its resources folder.")},
        {"a folder without OCR-A, with an empty OCR-B",
         "/without-a-empty-b",
         true,
         {"TessalyOCRB.ttf"},
         {"TessalyOCRB.ttf"},
         "It found only an incomplete one: \"%1\" lacks Fonts/TessalyOCRA.ttf, and its Fonts/TessalyOCRB.ttf is "
         "empty. Until the missing files are in place and usable, text in the OCR faces cannot be drawn as it "
         "should.",
         incomplete},
        {"a complete folder of its own", "/complete", true, {"TessalyOCRA.ttf", "TessalyOCRB.ttf"}, {}, "", {}},
        {"the build's folder", "", false, {}, {}, "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AppTest::TemporaryProfile profile;
        const QString folder = *c.folder ? profile.Path() + QString::fromLatin1(c.folder) : QString();
        if (c.made) {
            ASSERT_TRUE(QDir().mkpath(folder));
        }
        for (const QString& face : c.faces) {
            ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/Fonts")));
            ASSERT_TRUE(QFile::copy(fonts.filePath(face), folder + QStringLiteral("/Fonts/") + face));
        }
        for (const QString& face : c.emptied) {
            ASSERT_TRUE(QFile::resize(folder + QStringLiteral("/Fonts/") + face, 0));
        }
        QStringList expected;
        if (!folder.isEmpty() && !c.made) {
            expected << c.title + "|" + lookedFor.arg(Inner(folder));
        } else if (*c.told) {
            expected << c.title + "|" + QString::fromLatin1(c.told).arg(Inner(folder));
        }
        Platform::ResourceLocator::SetResourcesFolder(folder);
        auto dialogs = std::make_shared<Platform::ScriptedDialogs>();
        Platform::DialogsOverride use(dialogs);
        Observed run;
        App app;
        Script(app, run, true);
        app.Event_Opening();
        Platform::ResourceLocator::SetResourcesFolder(QString());
        QStringList told;
        for (const auto& message : dialogs->Messages()) {
            if (message.Message.contains(QStringLiteral("resources")))
                told << message.Message + "|" + message.Explanation;
        }
        EXPECT_EQ(told, expected);
        app.Event_Closing();
        CloseAll();
    }
}

// The start notice names a resources folder as messages name files: whole,
// a control, a mark or an invisible character by its bytes ("\0302\0233",
// "\0342\0200\0256"), so that none turns the rest of the notice around and the
// folder to make can be found from it; a plain name as it is. A folder that
// is there is named the same way.
TEST(Startup, AResourcesFolderIsQuotedInertAndWholeInTheStartNotice)
{
    LoadTheBuildsResources();
    const QString after = QStringLiteral(". Until the folder is in place, text in the OCR faces cannot be drawn as it "
                                         "should, and pictures and sounds are missing.");
    const QString longest = QStringLiteral("0123456789").repeated(10000);
    const struct {
        const char* what;
        QString folder;
        QString quoted;
    } cases[] = {
        {"right-to-left override", QStringLiteral("/no-resources/Ab\u202Ecd"),
         QStringLiteral("\"/no-resources/Ab\\0342\\0200\\0256cd\"")},
        {"left-to-right mark", QStringLiteral("/no-resources/Ab\u200Ecd"),
         QStringLiteral("\"/no-resources/Ab\\0342\\0200\\0216cd\"")},
        {"right-to-left mark", QStringLiteral("/no-resources/Ab\u200Fcd"),
         QStringLiteral("\"/no-resources/Ab\\0342\\0200\\0217cd\"")},
        {"Arabic letter mark", QStringLiteral("/no-resources/Ab\u061Ccd"),
         QStringLiteral("\"/no-resources/Ab\\0330\\0234cd\"")},
        {"zero-width no-break space", QStringLiteral("/no-resources/Ab\uFEFFcd"),
         QStringLiteral("\"/no-resources/Ab\\0357\\0273\\0277cd\"")},
        {"zero-width space", QStringLiteral("/no-resources/Ab\u200Bcd"),
         QStringLiteral("\"/no-resources/Ab\\0342\\0200\\0213cd\"")},
        {"word joiner", QStringLiteral("/no-resources/Ab\u2060cd"),
         QStringLiteral("\"/no-resources/Ab\\0342\\0201\\0240cd\"")},
        {"Mongolian vowel separator", QStringLiteral("/no-resources/Ab\u180Ecd"),
         QStringLiteral("\"/no-resources/Ab\\0341\\0240\\0216cd\"")},
        {"C1 control (CSI)", QStringLiteral("/no-resources/Ab\u009B31mcd"),
         QStringLiteral("\"/no-resources/Ab\\0302\\023331mcd\"")},
        {"C0 control (ESC)", QStringLiteral("/no-resources/Ab\u001B[31mcd"),
         QStringLiteral("\"/no-resources/Ab\\0033[31mcd\"")},
        {"a line break", QStringLiteral("/no-resources/Ab\ncd"), QStringLiteral("\"/no-resources/Ab\\ncd\"")},
        {"100,001 characters", QLatin1Char('/') + longest, QStringLiteral("\"/") + longest + u'"'},
        {"plain name", QStringLiteral("/no-resources/Tessaly resources"),
         QStringLiteral("\"/no-resources/Tessaly resources\"")},
    };
    const auto told = [](const QString& folder) {
        Platform::ResourceLocator::SetResourcesFolder(folder);
        auto dialogs = std::make_shared<Platform::ScriptedDialogs>();
        Platform::DialogsOverride use(dialogs);
        Observed run;
        App app;
        Script(app, run, true);
        app.Event_Opening();
        Platform::ResourceLocator::SetResourcesFolder(QString());
        QStringList notices;
        for (const auto& message : dialogs->Messages()) {
            // Its title says whether the folder was found.
            if (message.Message.contains(QStringLiteral("resources folder"))) notices << message.Explanation;
        }
        app.Event_Closing();
        CloseAll();
        return notices;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        AppTest::TemporaryProfile profile;
        EXPECT_EQ(told(c.folder), QStringList{QStringLiteral("It looked for ") + c.quoted + after});
    }
    // A folder of that name that is there but empty.
    AppTest::TemporaryProfile profile;
    const QString folder = profile.Path() + QStringLiteral("/Ab\u202Ecd");
    ASSERT_TRUE(QDir().mkpath(folder));
    EXPECT_EQ(
        told(folder),
        QStringList{
            QStringLiteral("It found only an incomplete one: \"") + Inner(profile.Path()) +
            QStringLiteral("/Ab\\0342\\0200\\0256cd\" lacks Fonts/TessalyOCRA.ttf and Fonts/TessalyOCRB.ttf. Until the "
                           "missing files are in place, text in the OCR faces cannot be drawn as it "
                           "should.")});
    // One there under a path past 200 bytes with a line break: printf's %b
    // reads back from the notice the folder the file system finds.
    const QString deep =
        profile.Path() + u'/' + QString(150, u'l') + QStringLiteral("/line\nbreak ") + QString(40, u'x');
    ASSERT_TRUE(QDir().mkpath(deep));
    const QStringList notices = told(deep);
    ASSERT_EQ(notices.size(), 1);
    const std::vector<QByteArray> named = TestSupport::QuotedInMessageAsPrintfReadsThem(notices[0]);
    ASSERT_EQ(named.size(), 1u) << notices[0].toStdString();
    EXPECT_EQ(named[0], QFile::encodeName(deep));
    EXPECT_TRUE(QFileInfo(QFile::decodeName(named[0])).isDir());
}

TEST(Startup, FavouritesAndLastUseOutlastTheProcess)
{
    AppTest::TemporaryProfile profile;
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    {
        Observed run;
        App app;
        Script(app, run, true);
        app.Event_Opening();
        auto code39 = Zephral::Symbology::Lookup(QStringLiteral("Code 39"));
        ASSERT_TRUE(code39);
        code39->SetFavorite(true);
        EXPECT_TRUE(Preferences::Favorite(QStringLiteral("Code 39")));
        // Opening an editor records its use, also without a registered editor.
        Zephral::OpenEditor(code39);
        app.Event_Closing();
        CloseAll();
    }
    // A new process reads them back from the saved preferences.
    Preferences::Release();
    Observed run;
    App app;
    Script(app, run, true);
    app.Event_Opening();
    auto code39 = Zephral::Symbology::Lookup(QStringLiteral("Code 39"));
    EXPECT_TRUE(code39->Favorite());
    ASSERT_TRUE(code39->LastAccess());
    EXPECT_GE(*code39->LastAccess(), before);
    EXPECT_FALSE(Zephral::Symbology::Lookup(QStringLiteral("Codabar"))->LastAccess());
    app.Event_Closing();
    CloseAll();
}

TEST(Startup, FirstRunAndShutDown)
{
    AppTest::TemporaryProfile profile;
    {
        Observed run;
        App app;
        Script(app, run, true);
        app.Event_Opening();
        EXPECT_TRUE(run.welcomeAsked);
        EXPECT_TRUE(run.subscribeShown);
        EXPECT_TRUE(app.GuideShown());
        EXPECT_TRUE(app.SymbologyGuideOpen());
        EXPECT_TRUE(run.whatsNew.isEmpty());
        EXPECT_TRUE(OCRFonts::Loaded());
        EXPECT_TRUE(Sparkle::AutomaticChecks());
        app.Event_Closing();
        CloseAll();
    }
    // The next start finds the acceptance, the newsletter offer and the history.
    Preferences::Release();
    Sparkle::Cleanup();
    Observed run;
    App app;
    app.RegisterMenuHandlers();
    Script(app, run, false);
    app.Event_Opening();
    EXPECT_FALSE(run.welcomeAsked);
    EXPECT_FALSE(run.subscribeShown);
    EXPECT_EQ(Preferences::VersionHistoryLast(), QStringLiteral("26.2.0.527"));
    EXPECT_EQ(Preferences::VersionHistoryMin(), QStringLiteral("26.2.0.527"));
    EXPECT_EQ(Preferences::VersionHistoryMax(), QStringLiteral("26.2.0.527"));
    EXPECT_TRUE(run.whatsNew.isEmpty());
    Platform::RunApplicationMenuHandler(QStringLiteral("HelpWhatsNew"));
    EXPECT_EQ(run.whatsNew, QStringList{"WhatsNewMinor"});
    app.Event_Closing();
    EXPECT_FALSE(OCRFonts::Activated(OCRFonts::Face::A));
    CloseAll();
}

TEST(Startup, VersionHistoryAtShutDownAndWhatsNewAtStart)
{
    struct Case {
        const char* min;
        const char* max;
        const char* shown; // at the start
        const char* minAfter;
        const char* maxAfter;
    };
    const Case cases[] = {
        {"6", "6", "WhatsNewMajor", "6", "26.2.0.527"},
        {"25.3.0.400", "25.3.0.400", "WhatsNewMajor", "25.3.0.400", "26.2.0.527"},
        {"26.1.0.480", "26.1.0.480", "WhatsNewMinor", "26.1.0.480", "26.2.0.527"},
        {"26.2.0.527", "26.2.0.527", "", "26.2.0.527", "26.2.0.527"},
        {"27.0", "27.0", "", "26.2.0.527", "27.0"},
        {"junk", "junk", "", "26.2.0.527", "26.2.0.527"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.max);
        AppTest::TemporaryProfile profile;
        Preferences::Load(Preferences::UserDefaultsStore());
        Preferences::SetLicenseAgreement2023(true);
        Preferences::SetSubscribe(true);
        Preferences::SetVersionHistoryMin(QString::fromLatin1(c.min));
        Preferences::SetVersionHistoryMax(QString::fromLatin1(c.max));
        Preferences::Save();
        Preferences::Release();

        Observed run;
        App app;
        Script(app, run, false);
        app.Event_Opening();
        EXPECT_EQ(run.whatsNew.join(','), QString::fromLatin1(c.shown));
        app.Event_Closing();
        CloseAll();
        Preferences::Release();
        Preferences::Load(Preferences::UserDefaultsStore());
        EXPECT_EQ(Preferences::VersionHistoryLast(), QStringLiteral("26.2.0.527"));
        EXPECT_EQ(Preferences::VersionHistoryMin(), QString::fromLatin1(c.minAfter));
        EXPECT_EQ(Preferences::VersionHistoryMax(), QString::fromLatin1(c.maxAfter));
    }
}

// The notes of an update stand in front of the guide the start opens after
// them, with the keyboard, and are shown once.
TEST(Startup, WhatsNewStandsInFrontOfTheGuide)
{
    for (const char* last : {"25.3.0.400", "26.1.0.480"}) {
        SCOPED_TRACE(last);
        CloseAll();
        AppTest::TemporaryProfile profile;
        Preferences::Load(Preferences::UserDefaultsStore());
        Preferences::SetLicenseAgreement2023(true);
        Preferences::SetSubscribe(true);
        Preferences::SetVersionHistoryMin(QString::fromLatin1(last));
        Preferences::SetVersionHistoryMax(QString::fromLatin1(last));
        Preferences::Save();
        Preferences::Release();

        Observed run;
        App app;
        Script(app, run, false);
        QPointer<DesktopWindow> notes;
        auto& w = app.WindowProviders();
        for (auto* provider : {&w.WhatsNewMajor, &w.WhatsNewMinor}) {
            *provider = [&notes, kept = *provider]() -> DesktopWindow* {
                notes = kept();
                return notes;
            };
        }
        app.Start({});
        ASSERT_EQ(run.whatsNew.size(), 1);
        ASSERT_TRUE(notes);
        EXPECT_TRUE(app.GuideShown());
        const std::vector<DesktopWindow*> open = DesktopWindow::Windows();
        ASSERT_GE(open.size(), 2u);
        EXPECT_EQ(open.front(), notes.data());
        app.Event_Closing();
        CloseAll();
    }
}

TEST(Startup, AFailingStepStopsOpeningAndIsReported)
{
    AppTest::TemporaryProfile profile;
    Observed run;
    App app;
    Script(app, run, true);
    app.WindowProviders().InitializeEngine = [] { throw Platform::OutOfBoundsException(); };
    auto dialogs = std::make_shared<Platform::ScriptedDialogs>();
    Platform::DialogsOverride use(dialogs);
    app.Start({});
    EXPECT_FALSE(app.QuittingDuringStartup());
    EXPECT_FALSE(app.GuideShown());
    ASSERT_EQ(dialogs->Messages().size(), 1u);
    EXPECT_TRUE(dialogs->Messages()[0].Message.contains(QStringLiteral("(type 2-7)")));
    // Shut-down still runs all its steps.
    app.Event_Closing();
    EXPECT_EQ(Preferences::VersionHistoryLast(), QStringLiteral("26.2.0.527"));
    CloseAll();
}

TEST(Startup, QuitIsDroppedWhileAModalDialogIsInFront)
{
    App app;
    auto* modal = DesktopWindow::Create<DesktopWindow>();
    modal->SetType(DesktopWindow::Types::MovableModal);
    modal->Show();
    EXPECT_FALSE(app.Event_QuitRequested());
    EXPECT_FALSE(modal->IsClosed());
    modal->Close();
    auto* document = DesktopWindow::Create<DesktopWindow>();
    document->Show();
    EXPECT_TRUE(app.Event_QuitRequested());
    EXPECT_TRUE(document->IsClosed());
}

TEST(Startup, DataFolders)
{
    AppTest::TemporaryProfile profile;
    App app;
    QDir().mkpath(profile.DataHome());
    const QString folder = app.ApplicationDataFolder(true);
    EXPECT_EQ(folder, profile.DataHome() + QStringLiteral("/Tessaly"));
    EXPECT_EQ(app.ApplicationDataFolder(false), folder);
    EXPECT_EQ(app.ApplicationDataSubfolder(QString(), true), folder);
    EXPECT_EQ(app.ApplicationDataSubfolder(QStringLiteral("Dragged Items"), true),
              folder + QStringLiteral("/Dragged Items"));
    EXPECT_TRUE(QFileInfo(folder + QStringLiteral("/Dragged Items")).isDir());
    EXPECT_THROW(app.ApplicationDataSubfolder(QStringLiteral("../x"), true), Platform::IOException);

    QDir(folder).removeRecursively();
    QFile file(folder);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    EXPECT_THROW(app.ApplicationDataFolder(true), Platform::IOException);
    EXPECT_THROW(app.ApplicationDataSubfolder(QStringLiteral("Temporary"), true), Platform::IOException);
    EXPECT_TRUE(QFileInfo(folder).isFile());
}

// A quit signal while a modal window (and a message box over it) is open ends
// their loops and the application's own.
TEST(Startup, AQuitSignalEndsModalLoopsAndQuits)
{
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        for (const bool withMessageBox : {false, true}) {
            SCOPED_TRACE(testing::Message() << "signal " << signal << (withMessageBox ? " with a message box" : ""));
            App app;
            QuitSignals quitSignals;
            QObject::connect(&quitSignals, &QuitSignals::QuitRequested, &app, [&app] { app.Event_QuitSignal(); });
            auto* modal = DesktopWindow::Create<DesktopWindow>();
            modal->SetType(DesktopWindow::Types::MovableModal);
            QPointer<DesktopWindow> watched(modal);
            bool boxAnswered = false;
            // The application's own loop (its exit also ends every loop inside it).
            QObject context;
            QTimer::singleShot(0, &context, [&] {
                QTimer::singleShot(0, [&] {
                    if (withMessageBox) {
                        QTimer::singleShot(0, [signal] { ::raise(signal); });
                        QMessageBox box(QMessageBox::Question, QStringLiteral("Title"), QStringLiteral("Text"),
                                        QMessageBox::Ok | QMessageBox::Cancel);
                        box.exec();
                        boxAnswered = true;
                    } else {
                        ::raise(signal);
                    }
                });
                modal->ShowModal(nullptr);
            });
            // A generous limit, so that a dropped signal fails instead of hanging.
            QTimer::singleShot(20000, &context, [] { QCoreApplication::exit(1); });
            EXPECT_EQ(QCoreApplication::exec(), 0);
            EXPECT_TRUE(!watched || watched->IsClosed());
            EXPECT_EQ(boxAnswered, withMessageBox);
            CloseAll();
        }
    }
}

TEST(Startup, TheSavePromptsFolderOutlastsTheProcess)
{
    AppTest::TemporaryProfile profile;
    const QString labels = profile.Path() + QStringLiteral("/labels");
    ASSERT_TRUE(QDir().mkpath(labels));
    {
        Observed run;
        App app;
        Script(app, run, true);
        app.Event_Opening();
        BarcodeOutput::SetInitialDirectory(labels);
        app.Event_Closing();
        CloseAll();
    }
    Preferences::Release();
    Observed run;
    App app;
    Script(app, run, true);
    app.Event_Opening();
    EXPECT_EQ(BarcodeOutput::InitialDirectory(), labels);
    app.Event_Closing();
    CloseAll();
}

// The writers' help button and the report's footer follow the web-site setting.
TEST(Startup, TheWritersHelpPageAndReportAddressFollowTheWebSite)
{
    App app;
    WebSite::SetBaseAddress(QStringLiteral("https://labels.example.org/shop"));
    QStringList opened;
    app.SetURLOpener([&opened](const QString& url) { opened << url; });
    BarcodeOutput::OpenHelpPage(QStringLiteral("ghostscript"));
    EXPECT_EQ(opened, QStringList{QStringLiteral("https://labels.example.org/shop/app/links/desktop/ghostscript")});
    EXPECT_EQ(BarcodeOutput::MakerWebAddress(), QStringLiteral("labels.example.org/shop"));
    WebSite::SetBaseAddress({});
    EXPECT_EQ(BarcodeOutput::MakerWebAddress(), QStringLiteral("tessaly.invalid"));
}

TEST(Startup, DataFoldersAreMadeWithTheirParentsOnAFreshProfile)
{
    // A new home folder has no data folder yet (no ~/.local/share).
    AppTest::TemporaryProfile profile;
    ASSERT_FALSE(QFileInfo::exists(profile.DataHome()));
    App app;
    EXPECT_EQ(app.ApplicationDataFolder(true), profile.DataHome() + QStringLiteral("/Tessaly"));
    EXPECT_TRUE(QFileInfo(profile.DataHome() + QStringLiteral("/Tessaly")).isDir());
    QDir(profile.DataHome()).removeRecursively();
    EXPECT_EQ(app.ApplicationDataSubfolder(QStringLiteral("Temporary"), true),
              profile.DataHome() + QStringLiteral("/Tessaly/Temporary"));
    QDir(profile.DataHome()).removeRecursively();
    EXPECT_TRUE(BarcodeOutput::GetApplicationSupportDraggedItemsFolder().startsWith(profile.DataHome()));
    EXPECT_TRUE(QFileInfo(profile.DataHome() + QStringLiteral("/Tessaly/Dragged Items")).isDir());
}

TEST(Startup, CommandLineSplitting)
{
    EXPECT_EQ(App::SplitCommandLine(QStringLiteral("/usr/bin/tessaly \"a b\" c\"d e\"f \"q\\\"x\" \"open")),
              (QStringList{"/usr/bin/tessaly", "a b", "c", "d e", "f", "q\"x", "open"}));
}

class Handler : public ApplicationActivationHandler {
public:
    Handler(QStringList& log, QString name, App* app = nullptr, Handler* adds = nullptr)
        : mLog(log), mName(std::move(name)), mApp(app), mAdds(adds)
    {
    }
    void ApplicationActivated() override
    {
        mLog << mName + QStringLiteral("+");
        if (mApp && mAdds) {
            mApp->AddActivationHandler(mAdds);
            mAdds = nullptr;
        }
    }
    void ApplicationDeactivated() override { mLog << mName + QStringLiteral("-"); }

private:
    QStringList& mLog;
    QString mName;
    App* mApp;
    Handler* mAdds;
};

TEST(Events, ActivationHandlers)
{
    App app;
    QStringList log;
    Handler late(log, QStringLiteral("late"));
    Handler a(log, QStringLiteral("a"), &app, &late);
    Handler b(log, QStringLiteral("b"));
    app.AddActivationHandler(&a);
    app.AddActivationHandler(&a);
    app.AddActivationHandler(&b);
    app.Event_Activated();
    EXPECT_EQ(log, (QStringList{"a+", "b+", "late+"}));
    log.clear();
    app.RemoveActivationHandler(&a);
    app.RemoveActivationHandler(&a);
    app.Event_Deactivated();
    EXPECT_EQ(log, (QStringList{"b-", "late-"}));
}

class Recorder : public Platform::DesktopLabel, public Platform::AppearanceChangedHandler {
public:
    Recorder(QStringList& log, QString name) : mLog(log) { SetName(name); }
    void AppearanceChanged() override { mLog << Name(); }

private:
    QStringList& mLog;
};

class RecordingContainer : public Platform::DesktopContainer, public Platform::AppearanceChangedHandler {
public:
    RecordingContainer(QStringList& log, QString name) : mLog(log) { SetName(name); }
    void AppearanceChanged() override { mLog << Name(); }

private:
    QStringList& mLog;
};

class RecordingWindow : public DesktopWindow, public Platform::AppearanceChangedHandler {
public:
    RecordingWindow(QStringList& log, QString name) : mLog(log) { setObjectName(name); }
    void AppearanceChanged() override { mLog << objectName(); }

private:
    QStringList& mLog;
};

TEST(Events, AppearanceWalkOrder)
{
    CloseAll();
    App app;
    QStringList log;
    auto* b = DesktopWindow::Create<RecordingWindow>(log, QStringLiteral("B"));
    b->Show();
    auto* a = DesktopWindow::Create<RecordingWindow>(log, QStringLiteral("A"));
    a->AddControl(new Recorder(log, QStringLiteral("p")));
    auto* c1 = new RecordingContainer(log, QStringLiteral("C1"));
    a->AddControl(c1);
    a->AddControl(new Recorder(log, QStringLiteral("q")));
    auto* c2 = new RecordingContainer(log, QStringLiteral("C2"));
    auto* c3 = new RecordingContainer(log, QStringLiteral("C3"));
    c2->AddControl(c3);
    a->AddControl(c2);
    a->Show();
    app.Event_AppearanceChanged();
    EXPECT_EQ(log, (QStringList{"A", "p", "q", "C2", "C3", "C1", "B"}));
    const QPointer<DesktopWindow> first = b;
    const QPointer<DesktopWindow> second = a;
    CloseAll();
    // Gone before the log they write to: a later test's change of appearance reaches no window of this one's.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull() && second.isNull());
}

} // namespace

namespace {

// The instance answers later launches from its start on: the documents one
// hands over before the start wait, and open after the launch's own, in order,
// each in a turn of the event loop. Each here is missing, told in its turn.
TEST(Startup, DocumentsHandedOverBeforeTheStartOpenAfterTheLaunchsOwn)
{
    CloseAll();
    AppTest::TemporaryProfile profile;
    AppTest::StoreAgreedProfile();
    Observed run;
    App app;
    Script(app, run, false);
    auto dialogs = std::make_shared<Platform::ScriptedDialogs>();
    Platform::DialogsOverride use(dialogs);
    const QString folder = profile.Path() + QStringLiteral("/gone/");
    app.HoldDocumentsUntilStart();
    app.OpenDocuments({folder + QStringLiteral("later 1.eps"), folder + QStringLiteral("later 2.eps")});
    app.OpenDocuments({folder + QStringLiteral("later 3.eps")});
    EXPECT_TRUE(dialogs->Messages().empty());
    app.Start({folder + QStringLiteral("own 1.eps"), folder + QStringLiteral("own 2.eps")});
    const QStringList order = {QStringLiteral("own 1"), QStringLiteral("own 2"), QStringLiteral("later 1"),
                               QStringLiteral("later 2"), QStringLiteral("later 3")};
    EXPECT_TRUE(AppTest::RunUntil([&] { return dialogs->Messages().size() >= std::size_t(order.size()); }));
    QStringList told;
    for (const auto& message : dialogs->Messages()) told << message.Message;
    QStringList expected;
    for (const QString& name : order)
        expected << QStringLiteral("File \"%1%2.eps\" not found.").arg(Inner(folder), name);
    EXPECT_EQ(told, expected);
    app.Event_Closing();
    CloseAll();
}

TEST(Startup, ALaunchWithoutDocumentsBringsTheGuide)
{
    CloseAll();
    App app;
    app.OpenDocuments({});
    EXPECT_TRUE(app.SymbologyGuideOpen());
    EXPECT_TRUE(app.GuideShown());
    CloseAll();
}

} // namespace
