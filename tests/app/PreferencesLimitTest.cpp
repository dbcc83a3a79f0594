// The preferences file's one limit, through the two ways a large value comes
// in: closing an editor with a large document, and the legacy import. Each is
// tried with the store just under, at and over the limit, then read back by
// two later starts on the same profile.
#include "AppTestSupport.h"

#include "catalogue/forms/OpenEditor.h"
#include "engine/BarcodeSettings.h"
#include "platform/NameBytes.h"
#include "platform/UserDefaultsFile.h"
#include "platform/forms/DesktopWindow.h"
#include "platform/forms/Dialogs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <functional>

namespace {

using Platform::DesktopWindow;

// The preferences file holds at most 16 MiB.
constexpr qint64 kLimit = 16 * 1024 * 1024;

const QString kPadding = QStringLiteral("Padding");
const QString kCode128 = QStringLiteral("Code 128 Settings");
const QString kEAN13 = QStringLiteral("EAN-13 Settings");
const QString kEarlier = QStringLiteral("% Symbology: Code 128\n% Value: earlier\n");
const QString kOther = QStringLiteral("% Symbology: EAN-13\n% Value: 590123412345\n");

QString StoreFile()
{
    return Platform::UserDefaultsFile::DefaultPath();
}

qint64 StoreSize()
{
    return QFileInfo(StoreFile()).size();
}

QString Base64Of(const QString& text)
{
    return QString::fromLatin1(BarcodeSettings::FromString(text.toUtf8())->ToBase64());
}

// A Code 128 document whose text object holds that many characters.
QString LargeDocument(qsizetype characters)
{
    return QStringLiteral("% Symbology: Code 128\n% Value: large\n% Text Object Text: ") +
           QString(characters, QLatin1Char('T')) + QLatin1Char('\n');
}

// What earlier runs left: a first run that accepted the licence, then
// another editor's document, Code 128's earlier defaults, and a text of
// padding bytes that brings the store near the limit.
void PreviousRun(qint64 padding)
{
    {
        App app;
        app.WindowProviders().WelcomePrompt = [] { return true; };
        app.WindowProviders().Subscribe = []() -> DesktopWindow* { return nullptr; };
        app.Event_Opening();
        app.Event_Closing();
        for (DesktopWindow* window : DesktopWindow::Windows()) window->Close();
    }
    Preferences::Release();
    Preferences::Load(Preferences::UserDefaultsStore());
    ASSERT_TRUE(Preferences::LicenseAgreement2023());
    Preferences::SetXMLMigration(false);
    const auto store = Preferences::Prefs();
    store->SetStringValue(kEAN13, Base64Of(kOther));
    store->SetStringValue(kCode128, Base64Of(kEarlier));
    store->SetStringValue(kPadding, QString(padding, QLatin1Char('p')));
    Preferences::Save();
    Preferences::Release();
}

// One run of the application on the profile; the messages it showed.
QStringList RunApplication(const std::function<void()>& during)
{
    auto dialogs = std::make_shared<Platform::ScriptedDialogs>();
    Platform::DialogsOverride use(dialogs);
    {
        App app;
        app.WindowProviders().WelcomePrompt = [] {
            ADD_FAILURE() << "the licence was asked again";
            return false;
        };
        app.Event_Opening();
        during();
        app.Event_Closing();
        for (DesktopWindow* window : DesktopWindow::Windows()) window->Close();
    }
    // The end of the process drops the store.
    Preferences::Release();
    QStringList shown;
    for (const auto& message : dialogs->Messages()) shown << message.Message + QLatin1Char('|') + message.Explanation;
    return shown;
}

QString CloseAnEditorOn(const QString& document)
{
    Zephral::EditorRequest request;
    request.Settings = BarcodeSettings::FromString(document.toUtf8());
    request.LoadFromPrefs = false;
    DesktopWindow* editor = Zephral::ConstructEditor(QStringLiteral("BarcodeCode128Win"), request);
    if (!editor) return QStringLiteral("no editor");
    editor->Show();
    editor->Close();
    return {};
}

QString LegacyFile()
{
    return qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/Wendrith, Inc./Tessaly.xml");
}

// A legacy preferences file of an array of that many empty dictionaries.
void WriteLegacy(int dictionaries)
{
    QDir().mkpath(QFileInfo(LegacyFile()).absolutePath());
    QFile file(LegacyFile());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    QByteArray content = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<xmldict version=\"1.1\">\n"
                         "<key>Shelves</key><array>";
    for (int i = 0; i < dictionaries; ++i) content += "<dict/>";
    content += "</array>\n</xmldict>\n";
    file.write(content);
}

struct Way {
    const char* name;
    // Prepares the profile beside the padding, before the run.
    std::function<void()> prepare;
    std::function<void()> during;
    // The refusal words shown, or logged, when the store would pass the limit.
    std::function<void(const QStringList& shown, const QStringList& warnings)> refused;
    std::function<void(bool stored)> readBack;
};

QStringList gWarnings;
void KeepWarning(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtWarningMsg) gWarnings << message;
}

// A later start: the licence, the other editor's document and the earlier
// Code 128 defaults are as the way left them, and nothing is told.
void Restart(const Way& way, bool stored)
{
    Preferences::Release();
    Preferences::Load(Preferences::UserDefaultsStore());
    EXPECT_EQ(Preferences::TakeLoadNotice().has_value(), false);
    EXPECT_TRUE(Preferences::LicenseAgreement2023());
    EXPECT_EQ(Preferences::EAN13_Settings()->Value(QStringLiteral("Value")), QStringLiteral("590123412345"));
    way.readBack(stored);
    Preferences::Release();
}

} // namespace

TEST(PreferencesLimit, EachWayInStoresUpToTheLimitAndRefusesPastItInWordsKeepingTheRest)
{
    const QString document = LargeDocument(20000);
    const Way ways[] = {
        {"closing an editor", [] {}, [document] { EXPECT_EQ(CloseAnEditorOn(document), QString()); },
         [](const QStringList& shown, const QStringList&) {
             ASSERT_EQ(shown.size(), 1) << shown.join('\n').toStdString();
             EXPECT_TRUE(shown[0].startsWith(
                 QStringLiteral("This document is too large to keep as the editor's defaults.|The preferences would "
                                "take 16,777,217 bytes, more than the 16,777,216 bytes the preferences file holds.")))
                 << shown[0].toStdString();
         },
         [](bool stored) {
             const auto code128 = Preferences::Code128_Settings();
             ASSERT_TRUE(code128);
             EXPECT_EQ(code128->Value(QStringLiteral("Value")),
                       stored ? QStringLiteral("large") : QStringLiteral("earlier"));
             if (stored) {
                 EXPECT_EQ(code128->Value(QStringLiteral("Text Object Text")).size(), 20000);
             }
             EXPECT_FALSE(Preferences::XMLMigration());
         }},
        {"the legacy import", [] { WriteLegacy(10000); }, [] {},
         [](const QStringList& shown, const QStringList& warnings) {
             EXPECT_TRUE(shown.isEmpty()) << shown.join('\n').toStdString();
             const QStringList named = warnings.filter(QStringLiteral("legacy preferences"));
             ASSERT_EQ(named.size(), 1) << warnings.join('\n').toStdString();
             EXPECT_EQ(named[0], QStringLiteral("The legacy preferences file %1 is not imported: the preferences "
                                                "would take 16,777,217 bytes, more than the 16,777,216 bytes the "
                                                "preferences file holds")
                                     .arg(Platform::NameInMessage(LegacyFile())));
         },
         [](bool stored) {
             EXPECT_EQ(Preferences::XMLMigration(), stored);
             const auto shelves = Preferences::Prefs()->DictionaryRepresentation();
             EXPECT_EQ(shelves->HasKey(QStringLiteral("Shelves")), stored);
             EXPECT_EQ(Preferences::Code128_Settings()->Value(QStringLiteral("Value")), QStringLiteral("earlier"));
         }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        // The store grows by one byte a byte of padding: one run far under the
        // limit gives the padding of each size tried.
        constexpr qint64 probePadding = 15000000;
        qint64 probeSize = 0;
        {
            AppTest::TemporaryProfile profile;
            PreviousRun(probePadding);
            way.prepare();
            RunApplication(way.during);
            probeSize = StoreSize();
            ASSERT_LT(probeSize, kLimit);
        }
        for (const qint64 target : {kLimit - 1, kLimit, kLimit + 1}) {
            SCOPED_TRACE(target);
            AppTest::TemporaryProfile profile;
            PreviousRun(probePadding + target - probeSize);
            way.prepare();
            gWarnings.clear();
            const QtMessageHandler previous = qInstallMessageHandler(&KeepWarning);
            const QStringList shown = RunApplication(way.during);
            qInstallMessageHandler(previous);
            const bool stored = target <= kLimit;
            if (stored) {
                EXPECT_TRUE(shown.isEmpty()) << shown.join('\n').toStdString();
                EXPECT_EQ(StoreSize(), target);
            } else {
                // Refused before anything is written; what else the run
                // changed is stored.
                way.refused(shown, gWarnings);
                EXPECT_LE(StoreSize(), kLimit);
            }
            EXPECT_TRUE(gWarnings.filter(QStringLiteral("not written")).isEmpty())
                << gWarnings.join('\n').toStdString();
            EXPECT_TRUE(QDir(QFileInfo(StoreFile()).absolutePath())
                            .entryList({QStringLiteral("UserDefaults.json.damaged-*")}, QDir::Files)
                            .isEmpty());
            for (int start = 1; start <= 2; ++start) {
                SCOPED_TRACE(start);
                Restart(way, stored);
            }
        }
    }
}

// A legacy file of 130,000 empty dictionaries in one array, which would make a store of 17 MB: named, not
// imported, and tried again at each start without anything else lost.
TEST(PreferencesLimit, ALegacyFileWhoseImportIsTooLargeIsNamedAtEachStartAndNotMarked)
{
    AppTest::TemporaryProfile profile;
    PreviousRun(0);
    WriteLegacy(130000);
    // Well within the 2 MiB the import reads.
    ASSERT_LT(QFileInfo(LegacyFile()).size(), 1000000);
    for (int start = 1; start <= 2; ++start) {
        SCOPED_TRACE(start);
        gWarnings.clear();
        const QtMessageHandler previous = qInstallMessageHandler(&KeepWarning);
        RunApplication([] {
            EXPECT_FALSE(Preferences::XMLMigration());
            EXPECT_TRUE(Preferences::LicenseAgreement2023());
        });
        qInstallMessageHandler(previous);
        const QStringList named = gWarnings.filter(QStringLiteral("legacy preferences"));
        ASSERT_EQ(named.size(), 1) << gWarnings.join('\n').toStdString();
        EXPECT_TRUE(named[0].contains(QStringLiteral("is not imported: the preferences would take ")))
            << named[0].toStdString();
        EXPECT_LT(StoreSize(), 100000);
    }
}

// Closing an editor on a three-line document while the other preferences
// already fill the file: one byte past the limit without the document, the
// refusal names the preferences; at the limit without it, the document.
TEST(PreferencesLimit, TheRefusalAtClosingNamesThePreferencesWhenTheyAreTooLargeWithoutTheDocument)
{
    const QString document = QStringLiteral("% Symbology: Code 128\n% Value: small\n% Bar Height: 1\n");
    // The store without Code 128's defaults, and the padding empty: it grows
    // by one byte a byte of padding.
    qint64 without = 0;
    {
        AppTest::TemporaryProfile profile;
        PreviousRun(0);
        RunApplication([] {
            Preferences::Prefs()->RemoveKey(kCode128);
            Preferences::Save();
        });
        without = StoreSize();
        ASSERT_GT(without, 0);
    }
    struct Case {
        qint64 others; // the bytes the store takes without the document
        const char* message;
        QString explanation;
    };
    const Case cases[] = {
        {kLimit + 1, "The preferences are too large to keep this document as the editor's defaults.",
         QStringLiteral("Without it the preferences take 16,777,217 bytes, more than the 16,777,216 bytes the "
                        "preferences file holds. The editor keeps its earlier defaults.")},
        {kLimit, "This document is too large to keep as the editor's defaults.",
         QStringLiteral("The preferences would take ")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.others);
        AppTest::TemporaryProfile profile;
        PreviousRun(0);
        const QStringList shown = RunApplication([&] {
            // Grown past the file's limit in this run, as no value read can be.
            Preferences::Prefs()->SetStringValue(kPadding, QString(c.others - without, QLatin1Char('p')));
            EXPECT_EQ(CloseAnEditorOn(document), QString());
            EXPECT_EQ(Preferences::Code128_Settings()->Value(QStringLiteral("Value")), QStringLiteral("earlier"));
        });
        // The store, past the limit with what the run adds, is never saved:
        // told at its first save after the refusal, and at the quit.
        ASSERT_EQ(shown.size(), 3) << shown.join('\n').toStdString();
        const QString expected = QString::fromLatin1(c.message) + QLatin1Char('|') + c.explanation;
        EXPECT_TRUE(shown[0].startsWith(expected)) << shown[0].toStdString();
        for (qsizetype i = 1; i < shown.size(); ++i) {
            EXPECT_TRUE(shown[i].startsWith(QStringLiteral("Your preferences could not be saved.|The preferences "
                                                           "would take ")))
                << shown[i].toStdString();
        }
        // Nothing of the run could be saved: the next start reads what the
        // earlier run left.
        Restart(Way{"",
                    {},
                    {},
                    {},
                    [](bool) {
                        EXPECT_EQ(Preferences::Code128_Settings()->Value(QStringLiteral("Value")),
                                  QStringLiteral("earlier"));
                    }},
                false);
    }
}
