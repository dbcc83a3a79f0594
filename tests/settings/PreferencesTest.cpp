// The preferences: loading, registered defaults, the delayed save, the typed
// keys, per-symbology settings, and the one-time legacy import.
#include "SettingsTestSupport.h"
#include "settings/xml/XMLTreeSupport.h"
#include "support/TestSupport.h"

#include "settings/Preferences.h"

#include "platform/NameBytes.h"
#include "platform/Timer.h"
#include "settings/xml/XMLDictionary.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QScopeGuard>

#include <map>

using namespace Defaults;
using Platform::ManualTimerClock;
using SettingsTest::CountingBacking;
using SettingsTest::TemporaryConfig;
namespace P = Preferences;

namespace {

class PreferencesTest : public ::testing::Test {
protected:
    void SetUp() override { StartRun(); }
    void TearDown() override
    {
        P::SetSavingHeld(false);
        P::Release();
    }

    // A new run of the application: the store of the last one let go, and a
    // fresh backing on the same file.
    void StartRun()
    {
        P::Release();
        backing = std::make_shared<CountingBacking>(config.StoreFile());
    }
    // Loads the preferences in a fresh store object over the backing, made as
    // the application's own is: knowing the worth of its keys as it reads.
    void LoadRun() { P::Load(StoreOver(backing)); }
    static std::shared_ptr<NSUserDefaults> StoreOver(std::shared_ptr<Platform::UserDefaultsBacking> backing)
    {
        Platform::UserDefaultsStore::SetWorthOfKeys(&P::WorthOfKey);
        return std::make_shared<NSUserDefaults>(std::make_shared<Platform::UserDefaultsStore>(std::move(backing)));
    }
    void Restart()
    {
        P::Save();
        StartRun();
        LoadRun();
    }
    // Values already stored before the application starts.
    void Prestore(const std::function<void(NSUserDefaults&)>& write)
    {
        NSUserDefaults store(std::make_shared<Platform::UserDefaultsStore>(
            std::make_shared<Platform::UserDefaultsFile>(config.StoreFile())));
        write(store);
        store.Save();
    }
    QByteArray FileContent() const
    {
        QFile f(config.StoreFile());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    TemporaryConfig config;
    ManualTimerClock clock;
    std::shared_ptr<CountingBacking> backing;
};

} // namespace

TEST_F(PreferencesTest, AFreshInstallation)
{
    LoadRun();
    EXPECT_EQ(P::ViewMode(), PreviewModes::ViewModes::Scene);
    EXPECT_EQ(P::CheckerboardStyle(), PreviewModes::CheckerboardStyles::Auto);
    EXPECT_TRUE(P::FavoriteDefaultsSet());
    EXPECT_TRUE(P::Favorite(QStringLiteral("UPC-A")));
    EXPECT_FALSE(P::XMLMigration());
    for (const QString& text : {P::BarcodeVantrelFormat(), P::BarcodeVantrelPrice(), P::SymbologySortMethod(),
                                P::VersionHistoryLast(), P::VersionHistoryMax()}) {
        EXPECT_EQ(text, QString());
    }
    EXPECT_FALSE(P::InitialDirectory());

    clock.Advance(1000); // the first-run marker's delayed save
    EXPECT_EQ(backing->writes, 1);
    EXPECT_TRUE(FileContent().contains("Favorite_UPC-A"));
    EXPECT_FALSE(FileContent().contains("ViewMode")); // registered defaults are never written

    // The user clears the UPC-A favourite: it stays cleared.
    P::SetFavorite(QStringLiteral("UPC-A"), false);
    Restart();
    EXPECT_FALSE(P::Favorite(QStringLiteral("UPC-A")));
}

TEST_F(PreferencesTest, StoredPreviewValuesAndTheirReadings)
{
    struct Case {
        std::int64_t stored;
        PreviewModes::CheckerboardStyles style;
        PreviewModes::ViewModes mode;
    };
    const Case cases[] = {
        {9, PreviewModes::CheckerboardStyles::Auto, PreviewModes::ViewModes::Blank},
        {-1, PreviewModes::CheckerboardStyles::Auto, PreviewModes::ViewModes::Blank},
        {5, PreviewModes::CheckerboardStyles::FunPlus, PreviewModes::ViewModes::Blank},
        {3, PreviewModes::CheckerboardStyles::LightMedium, PreviewModes::ViewModes::Blank},
        {1, PreviewModes::CheckerboardStyles::Light, PreviewModes::ViewModes::Checkerboard},
    };
    LoadRun();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        P::Prefs()->SetIntegerValue(QStringLiteral("CheckerboardStyle"), c.stored);
        P::Prefs()->SetIntegerValue(QStringLiteral("ViewMode"), c.stored);
        EXPECT_EQ(P::CheckerboardStyle(), c.style);
        EXPECT_EQ(P::ViewMode(), c.mode);
    }

    struct Unit {
        const char* stored;
        PreviewModes::Units unit;
    };
    const Unit units[] = {{"", PreviewModes::Units::Millimeters},  {"cm", PreviewModes::Units::Millimeters},
                          {"inch", PreviewModes::Units::Inches},   {"IN", PreviewModes::Units::Inches},
                          {"Inches", PreviewModes::Units::Inches}, {"pixel", PreviewModes::Units::Pixels},
                          {"PIXELS", PreviewModes::Units::Pixels}, {"Millimeters", PreviewModes::Units::Millimeters}};
    for (const auto& u : units) {
        SCOPED_TRACE(u.stored);
        P::Prefs()->SetStringValue(QStringLiteral("PreviewUnits"), QString::fromLatin1(u.stored));
        EXPECT_EQ(P::PreviewUnits(), u.unit);
    }
    P::SetPreviewUnits(PreviewModes::Units::Inches);
    EXPECT_EQ(P::Prefs()->StringValue(QStringLiteral("PreviewUnits")), QStringLiteral("Inches"));
    P::SetCheckerboardStyle(PreviewModes::CheckerboardStyles::Dark);
    EXPECT_EQ(P::Prefs()->IntegerValue(QStringLiteral("CheckerboardStyle")), 2);
}

TEST_F(PreferencesTest, ChangesAreSavedOnceASecondAfterTheLastOne)
{
    LoadRun();
    clock.Advance(1000);
    const int before = backing->writes;

    P::SetSubscribe(true);
    clock.Advance(300);
    P::SetSymbologySortMethod(QStringLiteral("Recent"));
    clock.Advance(999);
    EXPECT_EQ(backing->writes, before);
    clock.Advance(1);
    EXPECT_EQ(backing->writes, before + 1);
    clock.Advance(5000);
    EXPECT_EQ(backing->writes, before + 1);

    // A direct save while one is pending writes now, and the delayed one never runs.
    P::SetBarcodeVantrelFrom(QStringLiteral("100"));
    clock.Advance(500);
    P::Save();
    EXPECT_EQ(backing->writes, before + 2);
    clock.Advance(5000);
    EXPECT_EQ(backing->writes, before + 2);

    // Setting a value it already holds re-arms the delay all the same.
    P::SetBarcodeVantrelTo(QStringLiteral("200"));
    clock.Advance(900);
    P::SetBarcodeVantrelTo(QStringLiteral("200"));
    clock.Advance(900);
    EXPECT_EQ(backing->writes, before + 2);
    clock.Advance(100);
    EXPECT_EQ(backing->writes, before + 3);

    // Favourite and last-access writes schedule nothing; they go with the next save.
    P::SetFavorite(QStringLiteral("EAN-13"), true);
    P::LastAccessUpdate(QStringLiteral("EAN-13"));
    clock.Advance(5000);
    EXPECT_EQ(backing->writes, before + 3);
    EXPECT_FALSE(FileContent().contains("Favorite_EAN-13"));
    P::Save();
    EXPECT_TRUE(FileContent().contains("Favorite_EAN-13"));
}

TEST_F(PreferencesTest, BeforeLoading)
{
    EXPECT_FALSE(P::Prefs());
    EXPECT_THROW(P::ViewMode(), Platform::NilObjectException);
    EXPECT_THROW(P::SetSubscribe(true), Platform::NilObjectException);
    EXPECT_THROW(P::EAN13_Settings(), Platform::NilObjectException);
    EXPECT_THROW(P::Favorite(QStringLiteral("UPC-A")), Platform::NilObjectException);
    EXPECT_THROW(P::LastAccessUpdate(QStringLiteral("UPC-A")), Platform::NilObjectException);
    EXPECT_FALSE(P::InitialDirectory());
    EXPECT_NO_THROW(P::SetInitialDirectory(std::make_shared<FolderItem>(config.Path())));
    EXPECT_NO_THROW(P::Save());
    P::SaveLater();
    clock.Advance(1000); // fires with no store: nothing happens
    EXPECT_EQ(backing->writes, 0);
}

// A store loaded takes the place of the one before, which writes what it holds
// as it goes; its delayed save is not made to the new one. No store is refused,
// the one loaded kept. Let go of, the store writes likewise and none is left.
TEST_F(PreferencesTest, AStoreLoadedReplacesTheOneBeforeAndAStoreLetGoOfWritesWhatItHolds)
{
    LoadRun();
    clock.Advance(1000);
    const auto first = backing;
    const int firstWrites = first->writes;
    P::SetSubscribe(true);
    backing = std::make_shared<CountingBacking>(config.StoreFile());
    LoadRun();
    EXPECT_EQ(first->writes, firstWrites + 1);
    EXPECT_TRUE(FileContent().contains("\"Subscribe\""));
    const IDefaults* const loaded = P::Prefs().get();
    const int loadedWrites = backing->writes;
    clock.Advance(5000);
    EXPECT_EQ(backing->writes, loadedWrites);
    EXPECT_EQ(first->writes, firstWrites + 1);

    EXPECT_THROW(P::Load(nullptr), Platform::NilObjectException);
    EXPECT_EQ(P::Prefs().get(), loaded);

    P::SetSymbologySortMethod(QStringLiteral("Recent"));
    P::Release();
    EXPECT_FALSE(P::Prefs());
    EXPECT_EQ(backing->writes, loadedWrites + 1);
    EXPECT_TRUE(FileContent().contains("Recent"));
    clock.Advance(5000);
    EXPECT_EQ(backing->writes, loadedWrites + 1);
}

TEST_F(PreferencesTest, AFailedSynchronisationAtLoadSkipsTheImportAndTheDefaults)
{
    Prestore([](NSUserDefaults& s) { s.SetStringValue(QStringLiteral("Kept"), QStringLiteral("yes")); });
    // The store has changes to synchronise at load (a damaged file moved aside
    // would do the same), and the disk refuses them.
    auto store = std::make_shared<NSUserDefaults>(std::make_shared<Platform::UserDefaultsStore>(backing));
    store->SetStringValue(QStringLiteral("Pending"), QStringLiteral("change"));
    backing->refuse = true;
    P::Load(store);
    ASSERT_TRUE(P::Prefs());
    EXPECT_EQ(P::Prefs()->StringValue(QStringLiteral("Kept")), QStringLiteral("yes"));
    EXPECT_EQ(P::ViewMode(), PreviewModes::ViewModes::Blank); // no registered defaults this run
    EXPECT_FALSE(P::FavoriteDefaultsSet());
}

TEST_F(PreferencesTest, VersionHistoryRepair)
{
    struct Case {
        const char* name;
        bool migrated;
        const char* min;
        const char* max;
        const char* last;
        const char* wantMin;
        const char* wantMax;
        const char* wantLast;
    };
    const Case cases[] = {
        {"imported, empty", true, "", "", "", "6", "6", "6"},
        {"imported, min above max", true, "7.1", "6.5", "7.1", "6", "7.1", "7.1"},
        {"not imported, min above max", false, "7.1", "6.5", "", "7.1", "7.1", ""},
        {"min not a version", true, "abc", "26.2", "26.2", "abc", "26.2", "26.2"},
        {"imported, major 6 stays", true, "6.9.4", "26.2", "26.2", "6.9.4", "26.2", "26.2"},
        {"tags are not compared", false, "26.2-beta", "26.2", "26.2", "26.2-beta", "26.2", "26.2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        P::Release(); // the last run ends (and saves) first
        QFile::remove(config.StoreFile());
        Prestore([&](NSUserDefaults& s) {
            s.SetBooleanValue(QStringLiteral("XMLMigration"), c.migrated);
            s.SetStringValue(QStringLiteral("VersionHistoryMin"), QString::fromLatin1(c.min));
            s.SetStringValue(QStringLiteral("VersionHistoryMax"), QString::fromLatin1(c.max));
            s.SetStringValue(QStringLiteral("VersionHistoryLast"), QString::fromLatin1(c.last));
        });
        StartRun();
        LoadRun();
        EXPECT_EQ(P::VersionHistoryMin(), QString::fromLatin1(c.wantMin));
        EXPECT_EQ(P::VersionHistoryMax(), QString::fromLatin1(c.wantMax));
        EXPECT_EQ(P::VersionHistoryLast(), QString::fromLatin1(c.wantLast));
    }
}

TEST_F(PreferencesTest, EachEditorWindowHasItsOwnSettingsKey)
{
    struct Property {
        const char* key;
        std::function<std::shared_ptr<BarcodeSettings>()> get;
        std::function<void(const std::shared_ptr<BarcodeSettings>&)> set;
    };
    const std::vector<Property> properties = {
#define TESSALY_PROPERTY(Name, Key) \
    {Key, [] { return P::Name(); }, [](const std::shared_ptr<BarcodeSettings>& s) { P::Set##Name(s); }},
        TESSALY_PREFERENCES_SYMBOLOGY_SETTINGS(TESSALY_PROPERTY)
#undef TESSALY_PROPERTY
    };
    ASSERT_EQ(properties.size(), 28u);
    LoadRun();
    clock.Advance(1000);
    for (const auto& p : properties) {
        SCOPED_TRACE(p.key);
        auto never = p.get();
        ASSERT_TRUE(never);
        EXPECT_EQ(never->Count(), 0);

        auto settings = std::make_shared<BarcodeSettings>();
        settings->Add(QStringLiteral("Symbology"), QString::fromLatin1(p.key));
        settings->Add(QStringLiteral("  Human Readable "), QStringLiteral("Yes\nNo"));
        for (int i = 0; i < 20; ++i) {
            settings->Add(QStringLiteral("Entry %1").arg(i), QStringLiteral("a long value to need many lines"));
        }
        p.set(settings);
        const QString stored = P::Prefs()->StringValue(QString::fromLatin1(p.key));
        EXPECT_FALSE(stored.contains(QLatin1Char('\n')));
        EXPECT_EQ(stored.toLatin1(), settings->ToBase64());
        auto back = p.get();
        ASSERT_EQ(back->Count(), settings->Count());
        EXPECT_EQ(back->Value(QStringLiteral("Symbology")), QString::fromLatin1(p.key));
        EXPECT_EQ(back->Key(1), QStringLiteral("Human Readable"));
        EXPECT_EQ(back->Value(1), QStringLiteral("Yes\nNo"));
    }
    // Every key is distinct, "QR Code" and its presets share one, the NDC key is its own.
    EXPECT_EQ(P::QRCode_Settings()->Value(QStringLiteral("Symbology")), QStringLiteral("QR Code Settings"));
    EXPECT_EQ(P::UPCA_NDC_Settings()->Value(QStringLiteral("Symbology")), QStringLiteral("UPC-A NDC Settings"));

    // Nil is refused, the entry stays and no save is scheduled.
    P::Save();
    const int writes = backing->writes;
    EXPECT_THROW(P::SetEAN13_Settings(nullptr), Platform::NilObjectException);
    EXPECT_EQ(P::EAN13_Settings()->Value(QStringLiteral("Symbology")), QStringLiteral("EAN-13 Settings"));
    clock.Advance(2000);
    EXPECT_EQ(backing->writes, writes);
}

TEST_F(PreferencesTest, FavouritesAndLastAccessByCatalogueName)
{
    struct Symbology {
        QString name;
        QString Name() const { return name; }
    };
    LoadRun();
    const QString ndc = QStringLiteral("UPC-A National Drug Code");
    EXPECT_FALSE(P::Favorite(ndc));
    EXPECT_FALSE(P::LastAccess(ndc));
    P::SetFavorite(ndc, true);
    const auto before = QDateTime::currentDateTime().addSecs(-1);
    P::LastAccessUpdate(std::make_shared<Symbology>(Symbology{ndc}));
    EXPECT_TRUE(P::Prefs()->BooleanValue(QStringLiteral("Favorite_UPC-A National Drug Code")));
    auto last = P::Prefs()->DateTimeValue(QStringLiteral("LastAccess_UPC-A National Drug Code"));
    ASSERT_TRUE(last);
    EXPECT_GE(last->Moment(), before);
    EXPECT_LE(last->Moment(), QDateTime::currentDateTime());

    P::SetFavorite(QString(), true);
    EXPECT_TRUE(P::Prefs()->BooleanValue(QStringLiteral("Favorite_")));
    P::LastAccessUpdate(QStringLiteral("QR Code: vCard"));
    EXPECT_TRUE(P::Prefs()->DateTimeValue(QStringLiteral("LastAccess_QR Code: vCard")));
    EXPECT_THROW(P::LastAccessUpdate(std::shared_ptr<Symbology>()), Platform::NilObjectException);

    auto moment = std::make_shared<DateTime>(QDateTime(QDate(2020, 1, 2), QTime(3, 4, 5)));
    P::SetLastAccess(QStringLiteral("EAN-8"), moment);
    Restart();
    EXPECT_TRUE(P::Favorite(ndc));
    ASSERT_TRUE(P::LastAccess(QStringLiteral("EAN-8")));
    EXPECT_EQ(P::LastAccess(QStringLiteral("EAN-8"))->SQLDateTime(), QStringLiteral("2020-01-02 03:04:05"));
}

TEST_F(PreferencesTest, InitialDirectoryIsAFolderReference)
{
    LoadRun();
    P::SetInitialDirectory(std::make_shared<FolderItem>(config.Path()));
    Restart();
    ASSERT_TRUE(P::InitialDirectory());
    EXPECT_EQ(P::InitialDirectory()->NativePath(), QDir(config.Path()).absolutePath());
}

namespace {

void WriteFile(const QString& path, const QByteArray& content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(content);
}

QByteArray Legacy(const char* entries)
{
    return QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<xmldict version=\"1.1\">\n") + entries +
           "\n</xmldict>\n";
}

} // namespace

TEST_F(PreferencesTest, TheLegacyFileIsFoundInEitherFolder)
{
    struct Case {
        const char* name;
        bool withStop;    // "Wendrith, Inc." holds Tessaly.xml
        bool stopIsDir;   // ... as a folder
        bool withoutStop; // "Wendrith, Inc" holds Tessaly.xml
        const char* imported;
    };
    const Case cases[] = {
        {"both", true, false, true, "with stop"},
        {"only without the stop", false, false, true, "without stop"},
        {"the first is a folder", true, true, true, "without stop"},
        {"none", false, false, false, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TemporaryConfig local;
        const QString withStop = local.Path() + QStringLiteral("/Wendrith, Inc./Tessaly.xml");
        const QString withoutStop = local.Path() + QStringLiteral("/Wendrith, Inc/Tessaly.xml");
        if (c.withStop && c.stopIsDir) {
            QDir().mkpath(withStop);
        } else if (c.withStop) {
            WriteFile(withStop, Legacy("<key>Origin</key><string>with stop</string>"));
        }
        if (c.withoutStop) {
            WriteFile(withoutStop, Legacy("<key>Origin</key><string>without stop</string>"));
        }
        StartRun();
        LoadRun();
        EXPECT_EQ(P::Prefs()->StringValue(QStringLiteral("Origin")),
                  c.imported ? QString::fromLatin1(c.imported) : QString());
        EXPECT_EQ(P::XMLMigration(), c.imported != nullptr);
        P::Release();
    }
}

TEST_F(PreferencesTest, TheLegacyImport)
{
    const QString file = config.Path() + QStringLiteral("/Wendrith, Inc./Tessaly.xml");
    const QByteArray content =
        Legacy("\t<key>subscribe</key>\n\t<true/>\n"
               "\t<key>BARCODE VANTREL FORMAT</key>\n\t<string>PNG</string>\n"
               "\t<key>EAN-13 Settings</key>\n\t<string>JVNFVFRJTkdTCiUgU3ltYm9sb2d5OiBFQU4tMTMK</string>\n"
               "\t<key>editorpreviewbackground</key>\n\t<integer>1</integer>\n"
               "\t<key>SETTINGSPREVIEWBACKGROUND</key>\n\t<integer>2</integer>\n"
               "\t<key>Held</key>\n\t<string>legacy</string>\n"
               "\t<key>XMLMigration</key>\n\t<false/>\n"
               "\t<key>Refused</key>\n\t<array><array><integer>1</integer></array></array>\n"
               "\t<key>Count</key>\n\t<integer>42</integer>\n"
               "\t<key>Colour</key>\n\t<color>#00FF0000</color>\n"
               "\t<key>Blob</key>\n\t<data>AAEC</data>\n");
    WriteFile(file, content);
    Prestore([](NSUserDefaults& s) {
        s.SetStringValue(QStringLiteral("Held"), QStringLiteral("current"));
        s.SetStringValue(QStringLiteral("OnlyCurrent"), QStringLiteral("kept"));
    });
    StartRun();
    LoadRun();

    EXPECT_TRUE(P::XMLMigration());
    EXPECT_TRUE(P::Subscribe());
    EXPECT_EQ(P::BarcodeVantrelFormat(), QStringLiteral("PNG"));
    EXPECT_EQ(P::EAN13_Settings()->Value(QStringLiteral("Symbology")), QStringLiteral("EAN-13"));
    const auto all = P::Prefs()->DictionaryRepresentation();
    for (const auto& [key, value] : all->Entries()) {
        EXPECT_NE(key.toLower(), QStringLiteral("editorpreviewbackground"));
        EXPECT_NE(key.toLower(), QStringLiteral("settingspreviewbackground"));
    }
    EXPECT_FALSE(all->HasKey(QStringLiteral("Refused")));
    // A value the store holds is newer than the legacy file's.
    EXPECT_EQ(P::Prefs()->StringValue(QStringLiteral("Held")), QStringLiteral("current"));
    EXPECT_EQ(P::Prefs()->StringValue(QStringLiteral("OnlyCurrent")), QStringLiteral("kept"));
    EXPECT_EQ(P::Prefs()->IntegerValue(QStringLiteral("Count")), 42);
    EXPECT_EQ(P::Prefs()->ColorValue(QStringLiteral("Colour")), Color::RGB(255, 0, 0));
    EXPECT_EQ(P::Prefs()->VariantValue(QStringLiteral("Blob")).ObjectAs<MemoryBlock>()->Bytes(),
              QByteArray("\0\1\2", 3));
    // The version history of an imported installation starts at 6.
    EXPECT_EQ(P::VersionHistoryMin(), QStringLiteral("6"));

    // The flag's save writes the import out; the legacy file is left as it was.
    clock.Advance(1000);
    EXPECT_TRUE(FileContent().contains("Barcode Vantrel Format"));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), content);

    // A later start does not import again, even when the file changes.
    f.close();
    WriteFile(file, Legacy("<key>Subscribe</key><false/>"));
    Restart();
    EXPECT_TRUE(P::Subscribe());
}

// A legacy file with one value the reader cannot read (a date, an integer or a
// real whose text is none or has more after its number, data or a file that
// is no Base64, a colour of no hexadecimal digits or none, without its "#" or
// of more digits than its value holds) imports every other value, of each
// kind the reader knows (a readable one of the same kind among them), as they
// read back over a restart; the one it cannot is named by its key and kind in
// the log and left, and the import is marked done.
// Beside them the same file without it, imported whole without a word.
TEST_F(PreferencesTest, ALegacyValueTheReaderCannotReadIsNamedAndTheRestImported)
{
    const QString place = QDir(config.Path()).absolutePath();
    const QByteArray good = "\t<key>Text</key><string>words</string>\n"
                            "\t<key>Count</key><integer>42</integer>\n"
                            "\t<key>Ratio</key><real>1.5</real>\n"
                            "\t<key>Since</key><date>2019-04-05 06:07:08</date>\n"
                            "\t<key>On</key><true/>\n"
                            "\t<key>Off</key><false/>\n"
                            "\t<key>Blob</key><data>AAEC</data>\n"
                            "\t<key>Colour</key><color>#00FF0000</color>\n"
                            "\t<key>List</key><array><string>a</string><integer>2</integer></array>\n"
                            "\t<key>Group</key><dict><key>inner</key><string>x</string></dict>\n"
                            "\t<key>Place</key><file>" +
                            ("tessaly-saveinfo:1\n" + place.toUtf8()).toBase64() + "</file>\n";
    // Each value read as the application reads its kind, and as the file writes it.
    const auto any = [](const QString& key) { return SettingsTest::Describe(P::Prefs()->VariantValue(key)); };
    const struct {
        const char* key;
        std::function<QString(const QString&)> read;
        QString value;
    } imported[] = {
        {"Text", any, "\"words\""},
        {"Count", any, "i:42"},
        {"Ratio", any, "r:1.5"},
        {"Since", [](const QString& key) { return P::Prefs()->DateValue(key)->SQLDateTime(); }, "2019-04-05 06:07:08"},
        {"On", any, "true"},
        {"Off", any, "false"},
        {"Blob", any, "b:000102"},
        {"Colour", [](const QString& key) { return SettingsTest::Describe(Variant(P::Prefs()->ColorValue(key))); },
         "c:ff0000"},
        {"List", [](const QString& key) { return SettingsTest::Describe(Variant(P::Prefs()->CollectionValue(key))); },
         "[\"a\", i:2]"},
        {"Group", any, "{\"inner\"=\"x\"}"},
        {"Place", any, "f:" + place},
    };
    const struct {
        const char* what;
        QByteArray unreadable; // its entry, between the others; empty: none
        QString logged;
    } cases[] = {
        {"every value readable", "", {}},
        {"a date that is none", "\t<key>When</key><date>not a date</date>\n",
         "The entry \"When\" is passed over: \"not a date\" is no date a \"date\" element holds"},
        {"an integer that is none", "\t<key>When</key><integer>many</integer>\n",
         "The entry \"When\" is passed over: \"many\" is no number an \"integer\" element holds"},
        {"a real that is none", "\t<key>When</key><real>x</real>\n",
         "The entry \"When\" is passed over: \"x\" is no number a \"real\" element holds"},
        {"an integer with more after it", "\t<key>When</key><integer>12x</integer>\n",
         "The entry \"When\" is passed over: \"12x\" is no number an \"integer\" element holds"},
        {"a real with more after it", "\t<key>When</key><real>1.5x</real>\n",
         "The entry \"When\" is passed over: \"1.5x\" is no number a \"real\" element holds"},
        {"data that is no Base64", "\t<key>When</key><data>!!!*</data>\n",
         "The entry \"When\" is passed over: \"!!!*\" is no Base64 a \"data\" element holds"},
        {"a file that is no Base64", "\t<key>When</key><file>!!!*</file>\n",
         "The entry \"When\" is passed over: \"!!!*\" is no Base64 a \"file\" element holds"},
        {"a colour of no hexadecimal digits", "\t<key>When</key><color>#GG00ZZ</color>\n",
         "The entry \"When\" is passed over: \"#GG00ZZ\" is no colour a \"color\" element holds"},
        {"an empty colour", "\t<key>When</key><color/>\n",
         "The entry \"When\" is passed over: \"\" is no colour a \"color\" element holds"},
        {"a colour without its mark", "\t<key>When</key><color>FFFF</color>\n",
         "The entry \"When\" is passed over: \"FFFF\" is no colour a \"color\" element holds"},
        {"a colour of more digits than its value holds", "\t<key>When</key><color>#123456789ABCDEF0123</color>\n",
         "The entry \"When\" is passed over: \"#123456789ABCDEF0123\" is no colour a \"color\" element holds"},
        {"an element of no kind the reader knows", "\t<key>When</key><bogus>1</bogus>\n",
         "The entry \"When\" is passed over: \"bogus\" is no element of a value"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TemporaryConfig local;
        const qsizetype half = good.indexOf("\t<key>On</key>");
        WriteFile(local.Path() + QStringLiteral("/Wendrith, Inc./Tessaly.xml"),
                  Legacy((good.left(half) + c.unreadable + good.mid(half)).constData()));
        StartRun();
        {
            SettingsTest::LogCapture log;
            LoadRun();
            EXPECT_EQ(log.warnings, c.logged.isEmpty() ? QStringList() : QStringList{c.logged});
        }
        EXPECT_TRUE(P::XMLMigration());
        // Read back as the next start reads the store.
        Restart();
        EXPECT_TRUE(P::XMLMigration());
        for (const auto& entry : imported) {
            SCOPED_TRACE(entry.key);
            EXPECT_EQ(entry.read(QString::fromLatin1(entry.key)), entry.value);
        }
        EXPECT_FALSE(P::Prefs()->DictionaryRepresentation()->HasKey(QStringLiteral("When")));
        P::Save();
        P::Release();
    }
}

namespace {

// A valid legacy file of exactly the bytes asked for: "Subscribe" on, then
// numbered entries and a text that fills it up.
QByteArray LegacyOfSize(qint64 bytes)
{
    const QByteArray open = "\t<key>Padding</key>\n\t<string>";
    const QByteArray close = "</string>\n";
    const qint64 frame = Legacy("").size() + open.size() + close.size();
    QByteArray entries = "\t<key>Subscribe</key>\n\t<true/>\n";
    for (int i = 0; frame + entries.size() + 64 < bytes; ++i) {
        entries +=
            "\t<key>Key " + QByteArray::number(i) + "</key>\n\t<string>Value " + QByteArray::number(i) + "</string>\n";
    }
    return Legacy((entries + open + QByteArray(bytes - frame - entries.size(), 'p') + close).constData());
}

} // namespace

// Real legacy files are a few kilobytes. One the import reads is imported and
// the import marked done; one larger than settings files are read up to is
// named in one line and left for the next start, never marked done with
// nothing taken.
TEST_F(PreferencesTest, TheLegacyImportTakesWhatItReadsAndNamesWhatItCannot)
{
    const qint64 limit = Defaults::XMLDictionary::kMaxFileBytes;
    const struct {
        const char* name;
        qint64 bytes;
        bool imported;
    } cases[] = {
        {"a small file", 4000, true},
        {"a file at the limit", limit, true},
        {"a file one byte over the limit", limit + 1, false},
        {"a file of 2.88 MB", 2880000, false},
        {"a file of 5 MB", 5000000, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TemporaryConfig local;
        const QString file = local.Path() + QStringLiteral("/Wendrith, Inc./Tessaly.xml");
        const QByteArray content = LegacyOfSize(c.bytes);
        ASSERT_EQ(content.size(), c.bytes);
        WriteFile(file, content);
        for (int start = 1; start <= 2; ++start) {
            SCOPED_TRACE(start);
            StartRun();
            SettingsTest::LogCapture log;
            LoadRun();
            EXPECT_EQ(P::XMLMigration(), c.imported);
            EXPECT_EQ(P::Subscribe(), c.imported);
            EXPECT_EQ(P::Prefs()->DictionaryRepresentation()->HasKey(QStringLiteral("Key 0")), c.imported);
            if (c.imported) {
                EXPECT_TRUE(log.warnings.isEmpty()) << log.warnings.join('\n').toStdString();
            } else {
                ASSERT_EQ(log.warnings.size(), 1);
                EXPECT_EQ(log.warnings[0],
                          QStringLiteral("The legacy preferences file %1 is not imported: its text of %2 bytes is "
                                         "more than the 2,097,152 bytes a settings file may hold")
                              .arg(Platform::NameInMessage(file),
                                   QLocale(QLocale::English, QLocale::UnitedStates).toString(c.bytes)));
                // Nothing of it reaches the preferences' own file.
                P::Save();
                EXPECT_LT(FileContent().size(), 100000);
            }
            P::Save();
            P::Release();
        }
        // The file is left as it was found.
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_TRUE(f.readAll() == content);
    }
}

// Under New York's time zone: a date the store cannot hold (past 9999 in
// UTC), alone, in a dictionary or among others in an array, is named in the
// log with the store's words; the array keeps its other dates, and a time in
// the gap of the change to summer time reads as the clock before it would go
// on (02:30 as 03:30 summer time). The next start reads what was imported and
// saves again.
TEST_F(PreferencesTest, TheLegacyImportNamesEachDateTheStoreCannotHoldAndKeepsTheRest)
{
    const SettingsTest::TimeZoneScope newYork("America/New_York");
    WriteFile(config.Path() + QStringLiteral("/Wendrith, Inc./Tessaly.xml"),
              Legacy("\t<key>Far</key><date>9999-12-31 19:00:00</date>\n"
                     "\t<key>Last</key><date>9999-12-31 18:59:59</date>\n"
                     "\t<key>Gap</key><date>2024-03-10 02:30:00</date>\n"
                     "\t<key>Dates</key><array><date>2020-01-02 03:04:05</date><date>9999-12-31 23:59:59</date>"
                     "<date>2024-03-10 02:30:00</date><date>9999-12-31 18:59:59</date></array>\n"
                     "\t<key>AllFar</key><array><date>9999-12-31 23:59:59</date><date>9999-12-31 22:00:00</date>"
                     "</array>\n"
                     "\t<key>Frames</key><dict><key>shown</key><date>9999-12-31 20:00:00</date>"
                     "<key>n</key><integer>1</integer></dict>\n"
                     "\t<key>Kept</key><string>words</string>\n"));
    // The moments by their offsets: five hours west of UTC in winter, four in summer.
    const auto utc = [](int y, int m, int d, int h, int min, int s) {
        return QDateTime(QDate(y, m, d), QTime(h, min, s), Qt::UTC).toMSecsSinceEpoch();
    };
    const std::vector<qint64> dates = {utc(2020, 1, 2, 8, 4, 5), utc(2024, 3, 10, 7, 30, 0),
                                       utc(9999, 12, 31, 23, 59, 59)};
    const QString words = QStringLiteral("the value holds a date outside the years 1 to 9999");
    for (int start = 1; start <= 2; ++start) {
        SCOPED_TRACE(start);
        StartRun();
        SettingsTest::LogCapture log;
        LoadRun();
        if (start == 1) {
            ASSERT_EQ(log.warnings.size(), 1) << log.warnings.join(u'\n').toStdString();
            const QString& line = log.warnings[0];
            EXPECT_TRUE(line.startsWith(QStringLiteral("The legacy preferences file "))) << line.toStdString();
            for (const QString& named :
                 {QStringLiteral("under \"Far\": The value under \"Far\" is not set: ") + words,
                  QStringLiteral("element 2 of 4 under \"Dates\": "),
                  QStringLiteral("under \"Frames\": The value under \"Frames\" is not set: ") + words}) {
                EXPECT_TRUE(line.contains(named)) << named.toStdString() << " in " << line.toStdString();
            }
            // An array none of whose dates the store holds is dropped whole, named once.
            EXPECT_TRUE(line.contains(QStringLiteral("under \"AllFar\": "))) << line.toStdString();
            EXPECT_FALSE(line.contains(QStringLiteral("of 2 under \"AllFar\""))) << line.toStdString();
            EXPECT_FALSE(line.contains(QStringLiteral("\"Last\""))) << line.toStdString();
            EXPECT_FALSE(line.contains(QStringLiteral("\"Gap\""))) << line.toStdString();
        } else {
            EXPECT_TRUE(log.warnings.isEmpty()) << log.warnings.join(u'\n').toStdString();
        }
        EXPECT_TRUE(P::XMLMigration());
        const auto all = P::Prefs()->DictionaryRepresentation();
        EXPECT_FALSE(all->HasKey(QStringLiteral("Far")));
        EXPECT_FALSE(all->HasKey(QStringLiteral("Frames")));
        EXPECT_FALSE(all->HasKey(QStringLiteral("AllFar")));
        EXPECT_EQ(P::Prefs()->StringValue(QStringLiteral("Kept")), QStringLiteral("words"));
        const auto moment = [](const DateRef& date) { return date ? date->Moment().toMSecsSinceEpoch() : -1; };
        EXPECT_EQ(moment(P::Prefs()->DateValue(QStringLiteral("Last"))), dates[2]);
        EXPECT_EQ(moment(P::Prefs()->DateValue(QStringLiteral("Gap"))), dates[1]);
        std::vector<qint64> read;
        const auto array = P::Prefs()->DateArrayValue(QStringLiteral("Dates"));
        for (const auto& date : *array) {
            read.push_back(moment(date));
        }
        EXPECT_EQ(read, (std::vector<qint64>{dates[0], dates[1], dates[2]}));
        const int writes = backing->writes;
        P::Prefs()->SetStringValue(QStringLiteral("Kept"), QStringLiteral("changed %1").arg(start));
        P::Save();
        EXPECT_EQ(backing->writes, writes + 1);
        EXPECT_TRUE(FileContent().contains(QStringLiteral("changed %1").arg(start).toUtf8()));
        P::Prefs()->SetStringValue(QStringLiteral("Kept"), QStringLiteral("words"));
        P::Save();
    }
}

// Texts and keys beginning with U+FEFF are imported whole, and the next
// start reads them as they were, the key as its own.
TEST_F(PreferencesTest, TheLegacyImportKeepsUFEFFInTextsAndKeys)
{
    const QString feff(QChar(0xFEFF));
    WriteFile(config.Path() + QStringLiteral("/Wendrith, Inc./Tessaly.xml"),
              Legacy("\t<key>Barcode Vantrel Format</key>\n\t<string>\xEF\xBB\xBF"
                     "A</string>\n"
                     "\t<key>Barcode Vantrel Prefix</key>\n\t<string>\xEF\xBB\xBF"
                     "PFX</string>\n"
                     "\t<key>\xEF\xBB\xBF"
                     "Barcode Vantrel Suffix</key>\n\t<string>&#xFEFF;&#xFEFF;S</string>\n"));
    LoadRun();
    EXPECT_EQ(P::BarcodeVantrelFormat(), feff + u'A');
    Restart();
    EXPECT_EQ(P::BarcodeVantrelFormat(), feff + u'A');
    EXPECT_EQ(P::BarcodeVantrelPrefix(), feff + QStringLiteral("PFX"));
    EXPECT_EQ(P::Prefs()->StringValue(feff + QStringLiteral("Barcode Vantrel Suffix")), feff + feff + u'S');
    EXPECT_TRUE(P::BarcodeVantrelSuffix().isEmpty());
    EXPECT_FALSE(P::TakeLoadNotice().has_value());
    // Saved again, as it was read.
    Restart();
    EXPECT_EQ(P::BarcodeVantrelPrefix(), feff + QStringLiteral("PFX"));
    EXPECT_EQ(P::Prefs()->StringValue(feff + QStringLiteral("Barcode Vantrel Suffix")), feff + feff + u'S');
}

// One at the cap is imported fast.
TEST_F(PreferencesTest, TheLegacyImportReadsAFileUpToItsCapAndFast)
{
    const QString file = config.Path() + QStringLiteral("/Wendrith, Inc./Tessaly.xml");
    const QByteArray atCap = LegacyOfSize(Defaults::XMLDictionary::kMaxFileBytes - 2000);
    WriteFile(file, atCap);
    StartRun();
    const double start = TestSupport::ThreadCpuMilliseconds();
    LoadRun();
    EXPECT_LT(TestSupport::ThreadCpuMilliseconds() - start, TestSupport::CpuBound(1000));
    EXPECT_TRUE(P::Subscribe());
    EXPECT_TRUE(P::Prefs()->DictionaryRepresentation()->HasKey(QStringLiteral("Key 0")));
}

TEST_F(PreferencesTest, AnUnreadableLegacyFileIsNotTriedAgain)
{
    WriteFile(config.Path() + QStringLiteral("/Wendrith, Inc/Tessaly.xml"), "<xmldict><key>Subscribe</key><true/>");
    LoadRun();
    EXPECT_TRUE(P::XMLMigration());
    EXPECT_FALSE(P::Subscribe());
}

TEST_F(PreferencesTest, WhileSavingIsHeldNothingReachesTheDisk)
{
    P::SetSavingHeld(true);
    LoadRun();
    P::SetSubscribe(true);
    clock.Advance(5000);
    P::Save();
    EXPECT_EQ(backing->writes, 0);
    EXPECT_FALSE(QFileInfo::exists(config.StoreFile()));

    // Released: the changes made while held are written.
    P::SetSavingHeld(false);
    P::Save();
    EXPECT_EQ(backing->writes, 1);
    EXPECT_TRUE(FileContent().contains("\"Subscribe\""));

    // A run that ends while held (the licence never accepted) leaves the file as it was,
    // also when its store object goes.
    const QByteArray before = FileContent();
    StartRun();
    P::SetSavingHeld(true);
    LoadRun();
    P::SetBarcodeVantrelFormat(QStringLiteral("TIFF"));
    P::Save();
    StartRun();
    EXPECT_EQ(FileContent(), before);
}

TEST_F(PreferencesTest, AStoreReadInPartOrNotAtAllIsToldOnceWithWhereTheOldFileIsKept)
{
    struct Case {
        const char* what;
        QByteArray content;
        const char* message; // nullptr: nothing to tell
    };
    const Case cases[] = {
        {"a store that reads", "{\"format\": \"Tessaly user defaults\", \"version\": 1, \"values\": {}}", nullptr},
        {"one value that does not read",
         "{\"format\": \"Tessaly user defaults\", \"version\": 1, \"values\": "
         "{\"Subscribe\": {\"kind\": \"boolean\", \"value\": true}, "
         "\"n\": {\"kind\": \"integer\", \"value\": \"12345678901234567890\"}}}",
         "Some of your preferences could not be read."},
        {"no store at all", "{\"format\": \"Tess", "Your preferences could not be read."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TemporaryConfig own;
        // The store is let go (and writes what it holds) while its folder is still there.
        const auto release = qScopeGuard([] { P::Release(); });
        P::Release();
        backing = std::make_shared<CountingBacking>(own.StoreFile());
        QDir().mkpath(QFileInfo(own.StoreFile()).absolutePath());
        {
            QFile f(own.StoreFile());
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.content);
        }
        LoadRun();
        const auto notice = P::TakeLoadNotice();
        if (!c.message) {
            EXPECT_FALSE(notice.has_value());
            continue;
        }
        ASSERT_TRUE(notice.has_value());
        EXPECT_EQ(notice->message.toStdString(), c.message);
        const QStringList kept = QDir(QFileInfo(own.StoreFile()).absolutePath())
                                     .entryList({QStringLiteral("UserDefaults.json.damaged-*")}, QDir::Files);
        ASSERT_EQ(kept.size(), 1);
        EXPECT_TRUE(notice->explanation.contains(
            SettingsTest::InMessage(QFileInfo(own.StoreFile()).absolutePath() + QLatin1Char('/') + kept.first())))
            << notice->explanation.toStdString();
        EXPECT_FALSE(P::TakeLoadNotice().has_value());
        if (std::string(c.what) == "one value that does not read") {
            EXPECT_TRUE(P::Subscribe());
        }
    }
}

// A fault in one entry of the store costs only that value: the licence is
// kept unless its own entry holds the fault (a member given twice is never
// read as its last value), the notice names the value set aside (a fault
// between the values, a stray pair's member among them too, costs none and
// the notice says every value is kept), and the next start reads the store the
// save wrote whole, with nothing to tell.
TEST_F(PreferencesTest, AFaultInOneEntryCostsOnlyItsValueAndTheNoticeNamesIt)
{
    const QString ean = QStringLiteral("EAN-13 Settings");
    struct Case {
        const char* what;
        QByteArray from; // in the form a save writes
        QByteArray to;
        QString named;
    };
    const Case cases[] = {
        {"a backslash before a character of UTF-8 in a text", "\"value\": \"JVNF\"", "\"value\": \"a\\\xC3\xA9z\"",
         ean},
        {"the licence's member given twice", "\"value\": true", "\"value\": true, \"value\": false",
         QStringLiteral("License Agreement 2023")},
        {"a comma missing between the two values", "},\n        \"License", "}\n        \"License", {}},
        // JSON whole: a member of the values the next save does not write.
        {"a stray pair's key and text on the licence's line", "},\n        \"License",
         "},\n        \"key\": \"x\", \"License", QStringLiteral("key")},
        {"a stray pair's key and text after the licence", "true\n        }\n    }",
         "true\n        }, \"key\": \"x\"\n    }", QStringLiteral("key")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TemporaryConfig own;
        const auto release = qScopeGuard([] { P::Release(); });
        QMap<QString, Platform::UserDefaultsValue> values;
        values.insert(QStringLiteral("License Agreement 2023"), Platform::UserDefaultsValue::Boolean(true));
        values.insert(ean, Platform::UserDefaultsValue::String(QStringLiteral("JVNF")));
        QByteArray content = Platform::UserDefaultsStore::Serialize(values);
        ASSERT_EQ(content.count(c.from), 1);
        content.replace(c.from, c.to);
        WriteFile(own.StoreFile(), content);
        const bool licenceKept = c.named != QStringLiteral("License Agreement 2023");
        const QString folder = QFileInfo(own.StoreFile()).absolutePath();
        for (int start = 1; start <= 2; ++start) {
            SCOPED_TRACE(start);
            P::Release();
            backing = std::make_shared<CountingBacking>(own.StoreFile());
            P::Load(StoreOver(backing));
            EXPECT_EQ(P::LicenseAgreement2023(), licenceKept);
            EXPECT_EQ(P::Prefs()->StringValue(ean), c.named == ean ? QString() : QStringLiteral("JVNF"));
            const auto notice = P::TakeLoadNotice();
            const QStringList kept =
                QDir(folder).entryList({QStringLiteral("UserDefaults.json.damaged-*")}, QDir::Files);
            ASSERT_EQ(kept.size(), 1);
            if (start == 2) {
                EXPECT_FALSE(notice.has_value());
                continue;
            }
            ASSERT_TRUE(notice.has_value());
            EXPECT_EQ(notice->message, c.named.isEmpty()
                                           ? QStringLiteral("Your preferences file is not as Tessaly writes it.")
                                           : QStringLiteral("Some of your preferences could not be read."));
            const QString keptAt = SettingsTest::InMessage(folder + QLatin1Char('/') + kept.first());
            EXPECT_EQ(notice->explanation,
                      c.named.isEmpty()
                          ? QStringLiteral("Tessaly keeps every value it could read in it, and cannot tell whether "
                                           "the damaged part held others. The old preferences file is kept as "
                                           "%1.")
                                .arg(keptAt)
                          : QStringLiteral("Tessaly uses its defaults for those and keeps the others. Set aside as "
                                           "unreadable: \"%1\". The old preferences file is kept as %2.")
                                .arg(c.named, keptAt));
            // Saved as it was read, without the value set aside.
            P::Save();
            QFile file(own.StoreFile());
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            const auto saved = Platform::UserDefaultsStore::Deserialize(file.readAll());
            ASSERT_TRUE(saved.has_value());
            for (auto it = values.cbegin(); it != values.cend(); ++it) {
                EXPECT_EQ(saved->value(it.key()), it.key() == c.named ? Platform::UserDefaultsValue() : it.value())
                    << it.key().toStdString();
            }
        }
    }
}

// The saved store without an entry's key line, or with it moved below the
// document: the value whose key line is lost is counted, one whose key
// stands apart from its members named, and the notice never says every
// value is kept.
TEST_F(PreferencesTest, AStoreThatLostAKeyLineSaysAValueIsLost)
{
    const QString licence = QStringLiteral("License Agreement 2023");
    const QString ean = QStringLiteral("EAN-13 Settings");
    QMap<QString, Platform::UserDefaultsValue> values;
    values.insert(licence, Platform::UserDefaultsValue::Boolean(true));
    values.insert(ean, Platform::UserDefaultsValue::String(QStringLiteral("JVNF")));
    const QByteArray saved = Platform::UserDefaultsStore::Serialize(values);
    const QByteArray line = "        \"" + licence.toUtf8() + "\": {\n";
    ASSERT_EQ(saved.count(line), 1);
    const QByteArray deleted = QByteArray(saved).replace(line, "");
    QByteArray moved = deleted;
    moved.insert(moved.indexOf("    \"version\""), "    " + line.trimmed() + "},\n");
    const struct {
        const char* what;
        QByteArray content;
        QString unreadable;
    } cases[] = {
        {"the key line deleted", deleted, QStringLiteral("1 value whose key is lost")},
        {"the key line moved", moved, QStringLiteral("\"%1\"").arg(licence)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TemporaryConfig own;
        const auto release = qScopeGuard([] { P::Release(); });
        WriteFile(own.StoreFile(), c.content);
        P::Release();
        backing = std::make_shared<CountingBacking>(own.StoreFile());
        P::Load(StoreOver(backing));
        EXPECT_FALSE(P::LicenseAgreement2023());
        EXPECT_EQ(P::Prefs()->StringValue(ean), QStringLiteral("JVNF"));
        const auto notice = P::TakeLoadNotice();
        ASSERT_TRUE(notice.has_value());
        EXPECT_EQ(notice->message, QStringLiteral("Some of your preferences could not be read."));
        EXPECT_TRUE(notice->explanation.startsWith(
            QStringLiteral("Tessaly uses its defaults for those and keeps the others. Set aside as unreadable: %1.")
                .arg(c.unreadable)))
            << notice->explanation.toStdString();
    }
}

// A store an earlier version wrote past the file's limit of 16 MiB keeps at
// the next start every value that fits, sets aside the one that does not and
// names it, keeps the old file beside it, and is written again within the
// limit; one up to the limit is read whole and left as it is.
TEST_F(PreferencesTest, AStorePastItsLimitKeepsWhatFitsAndNamesTheValueItSetsAside)
{
    constexpr qint64 limit = 16 * 1024 * 1024;
    const QString large = QStringLiteral("Code 128 Settings");
    const auto content = [&](qint64 filler) {
        QMap<QString, Platform::UserDefaultsValue> values;
        // As the application leaves it after a first start.
        for (const char* key : {"License Agreement 2023", "Favorite_DefaultsSet", "Favorite_UPC-A"}) {
            values.insert(QString::fromLatin1(key), Platform::UserDefaultsValue::Boolean(true));
        }
        values.insert(QStringLiteral("EAN-13 Settings"), Platform::UserDefaultsValue::String(QStringLiteral("JVNF")));
        values.insert(large, Platform::UserDefaultsValue::String(QString(filler, QLatin1Char('A'))));
        return Platform::UserDefaultsStore::Serialize(values);
    };
    // The file grows by one byte a character of the large value.
    const qint64 frame = content(0).size();
    for (const qint64 target : {limit - 1, limit, limit + 1, 2 * limit + limit / 2}) {
        SCOPED_TRACE(target);
        TemporaryConfig own(target + limit);
        if (!own.HasRoom()) GTEST_SKIP() << own.NoRoom();
        const auto release = qScopeGuard([] { P::Release(); });
        P::Release();
        backing = std::make_shared<CountingBacking>(own.StoreFile());
        const QByteArray written = content(target - frame);
        ASSERT_EQ(written.size(), target);
        WriteFile(own.StoreFile(), written);
        const bool whole = target <= limit;
        const QString folder = QFileInfo(own.StoreFile()).absolutePath();

        SettingsTest::LogCapture log;
        LoadRun();
        EXPECT_TRUE(P::LicenseAgreement2023());
        EXPECT_EQ(P::Prefs()->StringValue(QStringLiteral("EAN-13 Settings")), QStringLiteral("JVNF"));
        EXPECT_EQ(P::Prefs()->StringValue(large).size(), whole ? target - frame : 0);
        const auto notice = P::TakeLoadNotice();
        const QStringList kept = QDir(folder).entryList({QStringLiteral("UserDefaults.json.damaged-*")}, QDir::Files);
        if (whole) {
            EXPECT_FALSE(notice.has_value());
            EXPECT_TRUE(kept.isEmpty());
            EXPECT_TRUE(log.warnings.isEmpty()) << log.warnings.join('\n').toStdString();
        } else {
            ASSERT_TRUE(notice.has_value());
            EXPECT_EQ(notice->message, QStringLiteral("Some of your preferences could not be read."));
            ASSERT_EQ(kept.size(), 1);
            EXPECT_EQ(notice->explanation,
                      QStringLiteral("Tessaly uses its defaults for those and keeps the others. Set aside as too "
                                     "large for the 16,777,216 bytes the preferences file holds: \"Code 128 "
                                     "Settings\". The old preferences file is kept as %1.")
                          .arg(SettingsTest::InMessage(folder + QLatin1Char('/') + kept.first())));
            QFile copy(folder + QLatin1Char('/') + kept.first());
            ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
            EXPECT_TRUE(copy.readAll() == written);
            ASSERT_EQ(log.warnings.size(), 1);
            EXPECT_TRUE(log.warnings[0].contains(QStringLiteral("set aside: \"Code 128 Settings\"")))
                << log.warnings[0].toStdString();
        }
        P::Save();
        if (whole) {
            EXPECT_EQ(backing->writes, 0);
            EXPECT_TRUE(FileContent() == written);
        } else {
            EXPECT_LE(FileContent().size(), limit);
        }
        // Two later starts read it whole, with nothing more to tell.
        for (int start = 1; start <= 2; ++start) {
            SCOPED_TRACE(start);
            Restart();
            EXPECT_FALSE(P::TakeLoadNotice().has_value());
            EXPECT_TRUE(P::LicenseAgreement2023());
            EXPECT_EQ(P::Prefs()->StringValue(QStringLiteral("EAN-13 Settings")), QStringLiteral("JVNF"));
            EXPECT_EQ(P::Prefs()->StringValue(large).size(), whole ? target - frame : 0);
        }
    }
}

namespace {

// A store file as earlier versions or other tools leave it, built as a JSON
// tree of its own: the licence and the first start's keys, many small texts,
// and one text ("Code 128 Settings") whose length brings the indented form a
// save writes to the size wanted, one byte a character.
struct StoreTree {
    QJsonObject values;

    static QJsonObject Entry(const char* kind, const QJsonValue& value)
    {
        return QJsonObject{{QStringLiteral("kind"), QLatin1String(kind)}, {QStringLiteral("value"), value}};
    }
    explicit StoreTree(qsizetype smallValues)
    {
        for (const char* key : {"License Agreement 2023", "Favorite_DefaultsSet", "Favorite_UPC-A"}) {
            values.insert(QLatin1String(key), Entry("boolean", true));
        }
        values.insert(QStringLiteral("EAN-13 Settings"), Entry("string", QStringLiteral("JVNF")));
        for (qsizetype i = 0; i < smallValues; ++i) {
            values.insert(QStringLiteral("Small %1").arg(i, 6, 10, QLatin1Char('0')),
                          Entry("string", QString(60, QLatin1Char('s'))));
        }
        SetLarge(0);
    }
    void SetLarge(qint64 characters)
    {
        values.insert(QStringLiteral("Code 128 Settings"), Entry("string", QString(characters, QLatin1Char('L'))));
    }
    QByteArray Json(QJsonDocument::JsonFormat form) const
    {
        QJsonObject root{{QStringLiteral("format"), QStringLiteral("Tessaly user defaults")},
                         {QStringLiteral("version"), 1},
                         {QStringLiteral("values"), values}};
        return QJsonDocument(root).toJson(form);
    }
    // The bytes of the form a save writes: the indented one.
    qint64 SavedBytes() const { return Json(QJsonDocument::Indented).size(); }
};

QMap<QString, Platform::UserDefaultsValue> StoredValues()
{
    const auto store = std::dynamic_pointer_cast<NSUserDefaults>(P::Prefs());
    return store ? store->Store()->CurrentValues().values : QMap<QString, Platform::UserDefaultsValue>();
}

} // namespace

// A store of the application's own values (the licence and first-run
// answers, the version history, a favourite, every editor's settings) and
// one value it does not write, past its limit by one large text under one
// worth after another: a value not written, an editor's settings, a
// preference, a value the application needs. The start sets aside that value
// alone and keeps every other, so that the next start reads them whole.
TEST_F(PreferencesTest, AStorePastItsLimitByOneLargeValueSetsItAsideAloneUnderEveryWorth)
{
    constexpr qint64 limit = 16 * 1024 * 1024;
    using V = Platform::UserDefaultsValue;
    QMap<QString, V> own;
    for (const char* key :
         {"License Agreement 2023", "Favorite_DefaultsSet", "Subscribe", "XMLMigration", "Favorite_UPC-A"}) {
        own.insert(QLatin1String(key), V::Boolean(true));
    }
    for (const char* key : {"VersionHistoryLast", "VersionHistoryMin", "VersionHistoryMax"}) {
        own.insert(QLatin1String(key), V::String(QStringLiteral("6")));
    }
    own.insert(QStringLiteral("Barcode Vantrel Prefix"), V::String(QStringLiteral("LOT-")));
    own.insert(QStringLiteral("Other Tool Window"), V::String(QStringLiteral("100 100 400 300")));
#define TESSALY_SETTINGS_KEY_OF(Name, Key) QStringLiteral(Key),
    const QStringList editors{TESSALY_PREFERENCES_SYMBOLOGY_SETTINGS(TESSALY_SETTINGS_KEY_OF)};
#undef TESSALY_SETTINGS_KEY_OF
    ASSERT_EQ(editors.size(), 28);
    for (const QString& key : editors) {
        own.insert(key, V::String(QStringLiteral("%SETTINGS\n% Symbology: ") + key + QString(200, u's')));
    }
    // 16.8 MB: past the limit alone.
    const QString large(16800000, u'L');
    for (const char* key : {"Other Tool Window", "Code 128 Settings", "Barcode Vantrel Prefix", "Subscribe"}) {
        SCOPED_TRACE(key);
        const QString name = QLatin1String(key);
        QMap<QString, V> values = own;
        values.insert(name, V::String(large));
        const QByteArray written = Platform::UserDefaultsStore::Serialize(values);
        ASSERT_GT(written.size(), limit);
        QMap<QString, V> rest = values;
        rest.remove(name);

        TemporaryConfig local(4 * limit);
        if (!local.HasRoom()) GTEST_SKIP() << local.NoRoom();
        const auto release = qScopeGuard([] { P::Release(); });
        const auto start = [this, &local] {
            P::Release();
            backing = std::make_shared<CountingBacking>(local.StoreFile());
        };
        WriteFile(local.StoreFile(), written);
        start();
        SettingsTest::LogCapture log;
        LoadRun();
        const auto notice = P::TakeLoadNotice();
        ASSERT_TRUE(notice.has_value());
        EXPECT_TRUE(notice->explanation.contains(
            QStringLiteral("Set aside as too large for the 16,777,216 bytes the preferences file holds: \"%1\". The "
                           "old preferences file is kept as ")
                .arg(name)))
            << notice->explanation.left(2000).toStdString();
        ASSERT_EQ(log.warnings.size(), 1);
        EXPECT_TRUE(log.warnings[0].contains(QStringLiteral("set aside: \"%1\")").arg(name)))
            << log.warnings[0].left(2000).toStdString();
        // Every other value kept as it was, and saved.
        EXPECT_TRUE(StoredValues() == rest);
        EXPECT_EQ(P::Subscribe(), name != QLatin1String("Subscribe"));
        P::Save();
        QFile saved(local.StoreFile());
        ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
        EXPECT_TRUE(saved.readAll() == Platform::UserDefaultsStore::Serialize(rest));
        start();
        LoadRun();
        EXPECT_FALSE(P::TakeLoadNotice().has_value());
        EXPECT_TRUE(StoredValues() == rest);
    }
}

// A store past its limit reaches a start by several ways: one large value or
// many small ones, in the indented form a save writes or compact, at the
// limit (as a save would write it) and one byte over, or far past it. Each
// start keeps the licence and the editors' settings, sets aside the values
// the application does not write first (the editor's large one only when
// there are none) until the rest is the room for what the start writes back
// under the limit, names the first of them and counts the rest, keeps the
// old file, and saves within the limit what the next start reads back
// equal; a store read whole is saved again.
TEST_F(PreferencesTest, EveryWayIntoAStorePastItsLimitKeepsTheLicenceAndSavesWhatItReadWithinTheLimit)
{
    constexpr qint64 limit = 16 * 1024 * 1024;
    // The room left under the limit: 64 KiB.
    constexpr qint64 room = 64 * 1024;
    const QString large = QStringLiteral("Code 128 Settings");
    // One small value's share of the saved form, separator and indentation
    // included, as the tree's own indented form measures it.
    const qint64 smallShare = StoreTree(2).SavedBytes() - StoreTree(1).SavedBytes();
    // Small values that fill the limit but for a large value of some
    // thousand characters.
    const qsizetype filling = qsizetype((limit - StoreTree(0).SavedBytes() - 3000) / smallShare);
    // Each tree of small values, with the saved form's bytes of its large
    // text empty and without it.
    struct Shape {
        StoreTree tree;
        qint64 empty;
        qint64 without;
    };
    std::map<qsizetype, Shape> shapes;
    const auto shape = [&](qsizetype smallValues) -> const Shape& {
        auto it = shapes.find(smallValues);
        if (it == shapes.end()) {
            StoreTree tree(smallValues);
            const qint64 empty = tree.SavedBytes();
            StoreTree without = tree;
            without.values.remove(large);
            it = shapes.emplace(smallValues, Shape{tree, empty, without.SavedBytes()}).first;
        }
        return it->second;
    };
    struct Case {
        const char* way;
        qsizetype smallValues;
        QJsonDocument::JsonFormat form;
        qint64 saved; // the saved form's bytes; 0 for an empty large text
    };
    const Case cases[] = {
        {"one large value, indented, at the limit", 0, QJsonDocument::Indented, limit},
        {"one large value, indented, one over", 0, QJsonDocument::Indented, limit + 1},
        {"one large value, compact, at the limit", 0, QJsonDocument::Compact, limit},
        {"one large value, compact, one over", 0, QJsonDocument::Compact, limit + 1},
        {"many small values, indented, at the limit", filling, QJsonDocument::Indented, limit},
        {"many small values, indented, one over", filling, QJsonDocument::Indented, limit + 1},
        {"many small values, compact, at the limit", filling, QJsonDocument::Compact, limit},
        {"many small values, compact, one over", filling, QJsonDocument::Compact, limit + 1},
        {"200,000 small values, compact, far past", 200000, QJsonDocument::Compact, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.way);
        const Shape& of = shape(c.smallValues);
        StoreTree tree = of.tree;
        const qint64 saved = c.saved > 0 ? c.saved : of.empty;
        tree.SetLarge(saved - of.empty);
        // What a start must set aside: the large value one byte over when it
        // is alone beside the application's own; else as many small values
        // as the excess over the limit less the room takes.
        qsizetype setAside = 0;
        qint64 savedAfter = saved;
        if (saved > limit && c.smallValues == 0) {
            setAside = 1;
            savedAfter = of.without;
        } else if (saved > limit) {
            setAside = qsizetype((saved - (limit - room) + smallShare - 1) / smallShare);
            ASSERT_GT(setAside, c.saved == 0 ? 1000 : 100);
            savedAfter = saved - setAside * smallShare;
        }
        ASSERT_EQ(saved > limit, setAside > 0);
        const QByteArray written = tree.Json(c.form);

        TemporaryConfig own(3 * limit);
        if (!own.HasRoom()) GTEST_SKIP() << own.NoRoom();
        const auto release = qScopeGuard([] { P::Release(); });
        P::Release();
        backing = std::make_shared<CountingBacking>(own.StoreFile());
        WriteFile(own.StoreFile(), written);
        const QString folder = QFileInfo(own.StoreFile()).absolutePath();

        SettingsTest::LogCapture log;
        LoadRun();
        EXPECT_TRUE(P::LicenseAgreement2023());
        EXPECT_EQ(P::Prefs()->StringValue(QStringLiteral("EAN-13 Settings")), QStringLiteral("JVNF"));
        const auto notice = P::TakeLoadNotice();
        const QStringList kept = QDir(folder).entryList({QStringLiteral("UserDefaults.json.damaged-*")}, QDir::Files);
        const auto values = StoredValues();
        if (setAside == 0) {
            EXPECT_FALSE(notice.has_value());
            EXPECT_TRUE(kept.isEmpty());
            EXPECT_TRUE(log.warnings.isEmpty()) << log.warnings.join('\n').left(2000).toStdString();
            EXPECT_EQ(values.size(), tree.values.size());
            // Read whole, it is saved again after a change of the same size.
            P::Prefs()->SetStringValue(QStringLiteral("EAN-13 Settings"), QStringLiteral("JVNG"));
            P::Save();
            EXPECT_EQ(FileContent().size(), saved);
        } else {
            ASSERT_TRUE(notice.has_value());
            ASSERT_EQ(kept.size(), 1);
            QFile copy(folder + QLatin1Char('/') + kept.first());
            ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
            EXPECT_TRUE(copy.readAll() == written);
            ASSERT_EQ(log.warnings.size(), 1);
            const QString named = setAside == 1 ? QStringLiteral("\"%1\"").arg(large) : QStringLiteral("\"Small ");
            // The log and the notice name the first twenty set aside, in
            // the document's order among equals, and count the others, so
            // that the line reads and the box fits a screen.
            EXPECT_EQ(log.warnings[0].count(named), std::min<qsizetype>(setAside, 20));
            EXPECT_EQ(notice->explanation.count(named), std::min<qsizetype>(setAside, 20));
            if (setAside > 20) {
                const QString others = QStringLiteral(" and %1 other values")
                                           .arg(QLocale(QLocale::English).toString(qint64(setAside - 20)));
                EXPECT_TRUE(
                    notice->explanation.contains(others + QStringLiteral(". The old preferences file is kept as ")))
                    << notice->explanation.left(3000).toStdString();
                EXPECT_TRUE(
                    log.warnings[0].contains(QStringLiteral("set aside: \"Small 000000\", \"Small 000001\", ")));
                EXPECT_TRUE(log.warnings[0].contains(QStringLiteral("\"Small 000019\"") + others + QStringLiteral(")")))
                    << log.warnings[0].left(3000).toStdString();
            }
            EXPECT_TRUE(log.warnings[0].contains(
                QStringLiteral("the %1 bytes its values take pass the limit of 16,777,216 bytes; set aside: ")
                    .arg(QLocale(QLocale::English).toString(saved))))
                << log.warnings[0].left(300).toStdString();
            EXPECT_EQ(values.size(), tree.values.size() - setAside);
            EXPECT_EQ(values.contains(large), c.smallValues > 0);
            P::Save();
            EXPECT_EQ(FileContent().size(), savedAfter);
        }
        EXPECT_LE(FileContent().size(), limit);
        // The next start reads back what was kept, with nothing more to tell.
        const auto before = StoredValues();
        StartRun();
        LoadRun();
        EXPECT_FALSE(P::TakeLoadNotice().has_value());
        EXPECT_TRUE(P::LicenseAgreement2023());
        EXPECT_TRUE(StoredValues() == before);
    }
}

namespace {

// A store of the application's own values (the licence, the first-run
// answers, two editors' settings, one of them larger than any small value)
// and that many values it does not write under "Other NNNNNN", each the
// entry given; as a JSON tree of its own.
QJsonObject StoreOfOthers(qsizetype others, const QJsonObject& entry)
{
    const auto boolean =
        QJsonObject{{QStringLiteral("kind"), QStringLiteral("boolean")}, {QStringLiteral("value"), true}};
    QJsonObject values;
    for (const char* key : {"License Agreement 2023", "Favorite_DefaultsSet", "Subscribe", "XMLMigration"}) {
        values.insert(QLatin1String(key), boolean);
    }
    for (const char* key : {"VersionHistoryLast", "VersionHistoryMin", "VersionHistoryMax"}) {
        values.insert(QLatin1String(key),
                      QJsonObject{{QStringLiteral("kind"), QStringLiteral("string")}, {QStringLiteral("value"), "6"}});
    }
    values.insert(QStringLiteral("EAN-13 Settings"),
                  QJsonObject{{QStringLiteral("kind"), QStringLiteral("string")}, {QStringLiteral("value"), "JVNF"}});
    values.insert(QStringLiteral("Code 128 Settings"), QJsonObject{{QStringLiteral("kind"), QStringLiteral("string")},
                                                                   {QStringLiteral("value"), QString(5000, u'C')}});
    for (qsizetype i = 0; i < others; ++i) {
        values.insert(QStringLiteral("Other %1").arg(i, 6, 10, QLatin1Char('0')), entry);
    }
    return values;
}

QByteArray StoreDocument(const QJsonObject& values, QJsonDocument::JsonFormat form)
{
    return QJsonDocument(QJsonObject{{QStringLiteral("format"), QStringLiteral("Tessaly user defaults")},
                                     {QStringLiteral("version"), 1},
                                     {QStringLiteral("values"), values}})
        .toJson(form);
}

} // namespace

// The ways a store passes its limit with values the application does not
// write: many truth values, each entry smaller than the licence's; many
// texts, each larger; a few large texts; each compact and indented. A start
// keeps the licence, the first-run answers and the editors' settings whole,
// sets aside only the others (as many as bring the saved form 64 KiB under
// the limit, by arithmetic on one entry's share), saves within the limit,
// keeps room for a setting written back, and the next start reads it without
// a notice, the one old copy kept.
TEST_F(PreferencesTest, AStorePastItsLimitByValuesTheApplicationDoesNotWriteKeepsItsOwnAndSavesWithRoom)
{
    constexpr qint64 limit = 16 * 1024 * 1024;
    constexpr qint64 room = 64 * 1024;
    const auto text = [](qsizetype characters) {
        return QJsonObject{{QStringLiteral("kind"), QStringLiteral("string")},
                           {QStringLiteral("value"), QString(characters, u'v')}};
    };
    const QJsonObject truth{{QStringLiteral("kind"), QStringLiteral("boolean")}, {QStringLiteral("value"), true}};
    const struct Way {
        const char* what;
        qsizetype others;
        QJsonObject entry;
    } ways[] = {
        {"many truth values, smaller than the licence's entry", 200000, truth},
        {"many texts, larger than the licence's entry", 200000, text(60)},
        {"a few large texts", 3, text(6000000)},
    };
    for (const Way& way : ways) {
        // One value's share of the saved (indented) form, by the difference
        // of two trees.
        const qint64 share = StoreDocument(StoreOfOthers(2, way.entry), QJsonDocument::Indented).size() -
                             StoreDocument(StoreOfOthers(1, way.entry), QJsonDocument::Indented).size();
        const QJsonObject tree = StoreOfOthers(way.others, way.entry);
        const qint64 saved = StoreDocument(tree, QJsonDocument::Indented).size();
        ASSERT_GT(saved, limit);
        const qsizetype setAside = qsizetype((saved - (limit - room) + share - 1) / share);
        for (const auto form : {QJsonDocument::Compact, QJsonDocument::Indented}) {
            SCOPED_TRACE(std::string(way.what) + (form == QJsonDocument::Compact ? ", compact" : ", indented"));
            TemporaryConfig own(3 * limit);
            if (!own.HasRoom()) GTEST_SKIP() << own.NoRoom();
            const auto release = qScopeGuard([] { P::Release(); });
            const auto start = [this, &own] {
                P::Release();
                backing = std::make_shared<CountingBacking>(own.StoreFile());
            };
            const QByteArray written = StoreDocument(tree, form);
            WriteFile(own.StoreFile(), written);
            const QDir folder = QFileInfo(own.StoreFile()).absoluteDir();
            const auto copies = [&] {
                return folder.entryList({QStringLiteral("UserDefaults.json.damaged-*")}, QDir::Files).size();
            };
            start();
            {
                SettingsTest::LogCapture log;
                LoadRun();
                const auto notice = P::TakeLoadNotice();
                ASSERT_TRUE(notice.has_value());
                EXPECT_EQ(notice->explanation.count(QStringLiteral("\"Other ")), std::min<qsizetype>(setAside, 20));
                ASSERT_EQ(log.warnings.size(), 1);
                EXPECT_EQ(log.warnings[0].count(QStringLiteral("\"Other ")), std::min<qsizetype>(setAside, 20));
                if (setAside > 20) {
                    EXPECT_TRUE(
                        log.warnings[0].contains(QStringLiteral(" and %1 other values)")
                                                     .arg(QLocale(QLocale::English).toString(qint64(setAside - 20)))))
                        << log.warnings[0].left(3000).toStdString();
                }
            }
            const auto values = StoredValues();
            for (const char* key : {"License Agreement 2023", "Favorite_DefaultsSet", "Subscribe", "XMLMigration"}) {
                EXPECT_TRUE(P::Prefs()->BooleanValue(QLatin1String(key))) << key;
            }
            EXPECT_EQ(P::Prefs()->StringValue(QStringLiteral("EAN-13 Settings")), QStringLiteral("JVNF"));
            EXPECT_EQ(P::Prefs()->StringValue(QStringLiteral("Code 128 Settings")), QString(5000, u'C'));
            EXPECT_EQ(values.size(), tree.size() - setAside);
            EXPECT_EQ(copies(), 1);
            // Saved at once within the limit, with room for a setting the
            // start writes back.
            P::Save();
            EXPECT_EQ(backing->writes, 1);
            EXPECT_EQ(FileContent().size(), saved - setAside * share);
            P::Prefs()->SetStringValue(QStringLiteral("EAN-13 Settings"), QString(room / 2, u'E'));
            {
                SettingsTest::LogCapture log;
                P::Save();
                EXPECT_TRUE(log.warnings.isEmpty()) << log.warnings.join('\n').left(2000).toStdString();
            }
            EXPECT_EQ(backing->writes, 2);
            EXPECT_LE(FileContent().size(), limit);
            const auto before = StoredValues();
            // The next start reads it whole, with nothing to tell.
            start();
            LoadRun();
            EXPECT_FALSE(P::TakeLoadNotice().has_value());
            EXPECT_TRUE(P::LicenseAgreement2023());
            EXPECT_TRUE(StoredValues() == before);
            EXPECT_EQ(copies(), 1);
        }
    }
}

// Two starts on a store past its limit whose first save is refused (the
// disk full, say) keep one copy of the old file between them, which both
// notices name; the second start's save is taken, and a third start has
// nothing to tell.
TEST_F(PreferencesTest, StartsThatCannotSaveAStorePastItsLimitKeepOneCopyOfIt)
{
    TemporaryConfig own(3 * Platform::UserDefaultsFile::MaxBytes);
    if (!own.HasRoom()) GTEST_SKIP() << own.NoRoom();
    const auto release = qScopeGuard([] { P::Release(); });
    const QJsonObject truth{{QStringLiteral("kind"), QStringLiteral("boolean")}, {QStringLiteral("value"), true}};
    const QByteArray written = StoreDocument(StoreOfOthers(200000, truth), QJsonDocument::Compact);
    WriteFile(own.StoreFile(), written);
    const QDir folder = QFileInfo(own.StoreFile()).absoluteDir();
    QString keptAt;
    for (const bool refused : {true, false}) {
        SCOPED_TRACE(refused);
        P::Release();
        backing = std::make_shared<CountingBacking>(own.StoreFile());
        backing->refuse = refused;
        SettingsTest::LogCapture log;
        LoadRun();
        const auto notice = P::TakeLoadNotice();
        ASSERT_TRUE(notice.has_value());
        const QStringList copies = folder.entryList({QStringLiteral("UserDefaults.json.damaged-*")}, QDir::Files);
        ASSERT_EQ(copies.size(), 1);
        const QString copy = folder.filePath(copies.first());
        EXPECT_TRUE(notice->explanation.contains(Platform::NameInMessage(copy))) << notice->explanation.toStdString();
        EXPECT_TRUE(keptAt.isEmpty() || keptAt == copy);
        keptAt = copy;
        QFile kept(copy);
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_TRUE(kept.readAll() == written);
        P::Save();
        EXPECT_GT(backing->writes, 0);
        EXPECT_EQ(FileContent() == written, refused);
    }
    StartRun();
    LoadRun();
    EXPECT_FALSE(P::TakeLoadNotice().has_value());
    EXPECT_TRUE(P::LicenseAgreement2023());
    EXPECT_EQ(folder.entryList({QStringLiteral("UserDefaults.json.damaged-*")}, QDir::Files).size(), 1);
}
