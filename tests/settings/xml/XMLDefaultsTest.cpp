// The settings store kept in an XML file: opening, loading, saving, its lists
// and the size it is written and read up to.
#include "settings/SettingsTestSupport.h"
#include "settings/xml/XMLTreeSupport.h"

#include "platform/MessageText.h"
#include "platform/NameBytes.h"
#include "platform/WorkFolders.h"
#include "settings/xml/SettingsFiles.h"
#include "settings/xml/XMLDefaults.h"
#include "settings/xml/XMLDictionary.h"
#include "support/TestSupport.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QRegularExpression>

#include <csignal>
#include <functional>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace Defaults;
using SettingsTest::Describe;

namespace {

// An absent file and an empty one both come back as an empty array, so a check that a file is
// there has to use QFile::exists or a folder listing instead.
QByteArray ReadBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Truncate replaces the whole content, so a shorter text leaves no tail of the longer one before
// it. ASSERT_TRUE returns from the function it stands in, which therefore has to return void.
void WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// Turns the outcome of an action into text that one EXPECT_EQ can compare: the message of an
// IOException, or "no failure" when the action returns. An exception of another type is not caught
// here and fails the test that called it.
QString FailureOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const Platform::IOException& e) {
        return e.Message();
    }
    return QStringLiteral("no failure");
}

FolderItemRef Item(const QString& path)
{
    return std::make_shared<FolderItem>(path);
}

// The entry is the integer 1 under the key "a". The tests use it as the old file: they compare its
// bytes to show that a file was left alone, and read "a" as 1 to show that it was loaded.
const QByteArray kOneEntry = "<xmldict version=\"1.1\">\n\t<key>a</key>\n\t<integer>1</integer>\n</xmldict>\n";

} // namespace

TEST(XMLDefaults, OpenRefusesNoFileAndAFolder)
{
    QTemporaryDir dir;
    // A null reference and a folder are refused with the same message, so a caller cannot tell the
    // two apart from the text.
    EXPECT_EQ(FailureOf([] { XMLDefaults::Open(FolderItemRef()); }),
              QStringLiteral("Invalid file reference for defaults."));
    EXPECT_EQ(FailureOf([&] { XMLDefaults::Open(Item(dir.path())); }),
              QStringLiteral("Invalid file reference for defaults."));
}

TEST(XMLDefaults, MalformedXMLIsRefusedAndLoadLeavesTheValues)
{
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/s.xml");
    WriteBytes(path, kOneEntry);
    auto store = XMLDefaults::Open(Item(path));
    // This value lives only in memory. It is what shows, after each refused Load below, that the
    // values were neither cleared nor partly replaced.
    store->SetStringValue(QStringLiteral("b"), QStringLiteral("changed"));
    // The four texts fail in different ways: a tag that is cut off, another root element, an empty
    // file and a version other than 1.1. Opening and loading give the same message for each, so an
    // existing but empty file is an error, while a missing one is not.
    for (const QByteArray& bad : {QByteArray("<xmldict"), QByteArray("<plist version=\"1.1\"><dict/></plist>"),
                                  QByteArray(), QByteArray("<xmldict version=\"1.2\"/>")}) {
        SCOPED_TRACE(bad.toStdString());
        WriteBytes(path, bad);
        EXPECT_EQ(FailureOf([&] { XMLDefaults::Open(Item(path)); }),
                  QStringLiteral("Unable to load XML defaults file."));
        EXPECT_EQ(FailureOf([&] { store->Load(); }), QStringLiteral("Unable to load XML defaults file."));
        EXPECT_EQ(store->Int64Value(QStringLiteral("a")), 1);
        EXPECT_EQ(store->StringValue(QStringLiteral("b")), QStringLiteral("changed"));
    }
    // A value that does not convert is passed over; the entries beside it are read.
    WriteBytes(path, "<xmldict><key>d</key><date>soon</date><key>b</key><string>read</string></xmldict>");
    // The root element here has no version attribute and is still accepted. The date "soon" is
    // dropped together with its key, so "d" is absent afterwards rather than present with an empty
    // value.
    EXPECT_EQ(FailureOf([&] { store->Load(); }), QStringLiteral("no failure"));
    EXPECT_EQ(store->StringValue(QStringLiteral("b")), QStringLiteral("read"));
    EXPECT_FALSE(store->DefaultsHasKey(QStringLiteral("d")));
}

TEST(XMLDefaults, LifeCycleOfTheFile)
{
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/s.xml");
    {
        auto store = XMLDefaults::Open(Item(path));
        EXPECT_FALSE(QFile::exists(path)); // opening creates nothing
        store->SetStringValue(QStringLiteral("a"), QStringLiteral("x"));
    }
    EXPECT_FALSE(QFile::exists(path)); // releasing writes nothing

    WriteBytes(path, kOneEntry);
    {
        auto store = XMLDefaults::Open(Item(path));
        store->SetInt64Value(QStringLiteral("a"), 2);
        store->SetStringValue(QStringLiteral("new"), QStringLiteral("x"));
    }
    // Byte equality shows that both changes, to "a" and to the new key, were dropped with the
    // store: only an explicit Save reaches the file.
    EXPECT_EQ(ReadBytes(path), kOneEntry);

    auto store = XMLDefaults::Open(Item(path));
    store->SetInt64Value(QStringLiteral("a"), 2);
    store->Load(); // the file's values come back
    EXPECT_EQ(store->Int64Value(QStringLiteral("a")), 1);

    auto defaults = std::make_shared<Dictionary>();
    defaults->SetValue(QStringLiteral("registered"), Variant(true));
    // Registered values are a layer of their own. They answer a getter, but Save does not write
    // them, which is why the store opened again below lacks the key while this one still gives
    // true for it.
    store->RegisterDefaults(defaults);
    store->SetSingleValue(QStringLiteral("single"), 1.5f);
    store->Save();
    // Hidden entries are listed too, so a temporary file left behind by the save would show up
    // here.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("s.xml")});
    EXPECT_TRUE(ReadBytes(path).contains("\t<key>single</key>\n\t<real>1.5</real>\n"));
    auto again = XMLDefaults::Open(Item(path));
    EXPECT_FALSE(again->DefaultsHasKey(QStringLiteral("registered")));
    EXPECT_EQ(again->SingleValue(QStringLiteral("single")), 1.5f);
    // 1.5 is exact in binary, so the value saved as a single reads back equal as a double too. A
    // value such as 0.1 would differ between the two widths.
    EXPECT_EQ(again->DoubleValue(QStringLiteral("single")), 1.5);
    EXPECT_TRUE(store->BooleanValue(QStringLiteral("registered")));

    // A value that differs from the saved 1 tells the two outcomes apart: 3 means that Load left
    // memory alone, 1 or 0 would mean that it had replaced or cleared it.
    store->SetInt64Value(QStringLiteral("a"), 3);
    ASSERT_TRUE(QFile::remove(path));
    store->Load(); // without the file the values in memory stay
    EXPECT_EQ(store->Int64Value(QStringLiteral("a")), 3);
    EXPECT_TRUE(store->BooleanValue(QStringLiteral("registered")));
}

TEST(XMLDefaults, SaveFailsWithoutTouchingTheFolder)
{
    QTemporaryDir dir;
    // Opening succeeds although the parent folder does not exist. The missing folder is first
    // reported by Save, which does not create it.
    auto store = XMLDefaults::Open(Item(dir.path() + QStringLiteral("/missing/s.xml")));
    store->SetBooleanValue(QStringLiteral("a"), true);
    const QString path = dir.path() + QStringLiteral("/missing/s.xml");
    EXPECT_EQ(FailureOf([&] { store->Save(); }),
              QStringLiteral("Unable to save XML defaults file: cannot create %1: No such file or directory")
                  .arg(Platform::NameInMessage(path)));
    EXPECT_FALSE(QFileInfo::exists(dir.path() + QStringLiteral("/missing")));
}

// A save killed while it writes leaves the old file as it was and nothing
// beside it but the save's hidden temporary file, of this process's form,
// which the next save in the folder removes as it writes the file whole.
TEST(XMLDefaults, ASaveKilledWhileItWritesLeavesTheOldFileAndAHiddenPartTheNextSaveRemoves)
{
    // Builds the same large store in the child and in the parent. Its text of 256 KiB is four
    // times the 64 KiB limit set below, so the child's write is certain to cross that limit.
    const auto padded = [](const QString& path) {
        auto store = XMLDefaults::Open(Item(path));
        store->SetStringValue(QStringLiteral("padding"), QString(256 * 1024, QLatin1Char('p')));
        return store;
    };
    // The body runs in two processes. The parent hands part 0 and its temporary folder to
    // TestChild further down, and this branch picks up the same two values in the child, which
    // must return before it reaches the parent's steps.
    if (TestSupport::ThisChildPart().part == 0) {
        // The save, in a child of its own: the write passes the file size
        // limit, and the system kills the save there.
        auto store = padded(TestSupport::ThisChildPart().folder + QStringLiteral("/s.xml"));
        // Soft and hard limit are both lowered, which is harmless as the limit ends with the
        // child. The default action of SIGXFSZ ends the process, so it has to be in force before
        // Save starts to write.
        const struct rlimit limit = {64 * 1024, 64 * 1024};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        ::signal(SIGXFSZ, SIG_DFL);
        // A save that throws instead of being killed lets the child end normally. The parent then
        // finds no signal in the status and reports that the save was not killed.
        try {
            store->Save();
        } catch (...) {
        }
        return;
    }
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/s.xml");
    WriteBytes(path, kOneEntry);
    TestSupport::TestChild child(0, dir.path());
    ASSERT_GT(child.Id(), 0);
    // The id is kept for the check on the name of the leftover file, which has to carry the
    // process that wrote it, not the one that runs the checks.
    const pid_t saver = child.Id();
    const int status = child.Wait();
    // The checks on the leftovers mean something only if the process died from this very signal,
    // so another way of ending stops the test here.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << "the save was not killed";
    EXPECT_TRUE(ReadBytes(path) == kOneEntry);
    QStringList left = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System);
    // With the target taken off the list, exactly one name may remain: the temporary file that the
    // killed save could not clear away.
    left.removeOne(QStringLiteral("s.xml"));
    ASSERT_EQ(left.size(), 1) << left.join(u' ').toStdString();
    EXPECT_TRUE(left.front().startsWith(u'.')) << left.front().toStdString();
    EXPECT_EQ(BarcodeOutput::LeftPartOwner(QFile::encodeName(left.front())), saver) << left.front().toStdString();

    // The parent never lowered its own limit, so the same 256 KiB of padding can now be written
    // whole. The listing after it shows that the dead child's file went in the course of this
    // save.
    auto store = padded(path);
    store->Save();
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList{"s.xml"});
    auto again = XMLDefaults::Open(Item(path));
    EXPECT_EQ(again->StringValue(QStringLiteral("padding")), store->StringValue(QStringLiteral("padding")));
}

// A save that the system refuses as it writes (a file past the size the
// system lets it have, as on a full disk) is refused naming the file and the
// system's reason, the old file kept and nothing left beside it.
TEST(XMLDefaults, ASaveTheSystemRefusesNamesTheReasonAndKeepsTheOldFile)
{
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/s.xml");
    WriteBytes(path, kOneEntry);
    auto store = XMLDefaults::Open(Item(path));
    store->SetStringValue(QStringLiteral("padding"), QString(256 * 1024, QLatin1Char('p')));
    struct rlimit before {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
    // The limit now applies to the test process itself. With SIGXFSZ ignored, a write past it
    // fails with EFBIG, "File too large", instead of ending the process, so Save gets an error
    // that it can report.
    const auto previous = ::signal(SIGXFSZ, SIG_IGN);
    // Only the soft limit drops to 64 KiB. The hard limit keeps its old value, because a process
    // without privileges could not raise it again and the later tests would run under the low
    // limit.
    const struct rlimit limit = {64 * 1024, before.rlim_max};
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
    // The outcome is held in a variable so that the limit and the signal handler are put back
    // before any check runs. FailureOf turns the IOException into text, so the lines that restore
    // them are reached after a refused save.
    const QString failure = FailureOf([&] { store->Save(); });
    ::setrlimit(RLIMIT_FSIZE, &before);
    ::signal(SIGXFSZ, previous);
    EXPECT_EQ(failure, QStringLiteral("Unable to save XML defaults file: cannot write %1: File too large")
                           .arg(Platform::NameInMessage(path)));
    EXPECT_TRUE(ReadBytes(path) == kOneEntry);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList{"s.xml"});
}

TEST(XMLDefaults, OpenByFolderAndFileName)
{
    QTemporaryDir dir;
    const QByteArray old = qgetenv("XDG_DATA_HOME");
    const QString data = dir.path() + QStringLiteral("/data");
    // Moves the data folder into the temporary one, so that the user's own settings are not
    // touched. It has to be set before the first PreferencesFile call of the test.
    qputenv("XDG_DATA_HOME", data.toLocal8Bit());
    struct Case {
        const char* folder;
        const char* name;
        const char* extension;
        const char* result; // under the data folder, or the failure
    };
    // The extension is added unless the name already ends in it, whatever the case: "Settings.XML"
    // stays, "settings.txt" becomes "settings.txt.xml". An extension may come with its dot, which
    // is not doubled: "settings.xml" with ".xml" stays as it is. A name equal to the extension,
    // "xml", gets nothing added. ".." or a slash in the folder, and a name that climbs out of it,
    // are refused, the last with the extension already in the message.
    const Case cases[] = {
        {"App", "settings", "xml", "App/settings.xml"},
        {"App", "settings.xml", ".xml", "App/settings.xml"},
        {"App", "Settings.XML", "xml", "App/Settings.XML"},
        {"App", "settings.txt", "xml", "App/settings.txt.xml"},
        {"App", "xml", "xml", "App/xml"},
        {"App", "settings.", "xml", "App/settings..xml"},
        {"App", "", "xml", "App/.xml"},
        {"App", "s", "..xml", "App/s..xml"},
        {"..", "s", "xml", "Cannot create XML file \"s\" in folder \"..\"."},
        {"a/b", "s", "xml", "Cannot create XML file \"s\" in folder \"a/b\"."},
        {"App", "../s", "xml", "Cannot create XML file \"../s.xml\" in folder \"App\"."},
        {"File", "s", "xml", "Cannot create the folder <data/File>: a file that is no folder is in its place."},
    };
    QDir().mkpath(data);
    // A plain file where the folder "File" would have to be: the last case must refuse it, and the
    // check after the loop shows that its content was not replaced.
    WriteBytes(data + QStringLiteral("/File"), "not a folder");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.result);
        QString got;
        try {
            got =
                PreferencesFile(QString::fromUtf8(c.folder), QString::fromUtf8(c.name), QString::fromUtf8(c.extension))
                    ->NativePath();
            // Cuts the random temporary path off, so that a result can be compared with the short
            // paths in the table.
            got = QDir(data).relativeFilePath(got);
        } catch (const Platform::IOException& e) {
            got = e.Message();
        }
        // The marker <data/File> in the expected text stands for a path known only at run time,
        // and is replaced here by the form that path takes in a message.
        EXPECT_EQ(got, QString::fromUtf8(c.result).replace(QStringLiteral("<data/File>"),
                                                           SettingsTest::InMessage(data + QStringLiteral("/File"))));
    }
    EXPECT_EQ(ReadBytes(data + QStringLiteral("/File")), QByteArray("not a folder"));

    auto store = XMLDefaults::Open(QStringLiteral("App"), QStringLiteral("prefs"));
    store->SetBooleanValue(QStringLiteral("a"), true);
    store->Save();
    // "prefs" and "prefs.xml" lead to the same file, so the value saved under the first name is
    // found under the second.
    EXPECT_TRUE(
        XMLDefaults::Open(QStringLiteral("App"), QStringLiteral("prefs.xml"))->BooleanValue(QStringLiteral("a")));
    EXPECT_TRUE(QFile::exists(data + QStringLiteral("/App/prefs.xml")));
    qputenv("XDG_DATA_HOME", old);
}

TEST(XMLDefaults, TemporaryOutputFileIsAFreeNameBesideTheTarget)
{
    QTemporaryDir dir;
    const QString target = dir.path() + QStringLiteral("/a.b.xml");
    // The form is the whole target name, a dot and six letters or digits, as in "a.b.xml.x7Qk2Z".
    // The target's own extension stays inside the name and is not replaced.
    const QRegularExpression form(QStringLiteral("^a\\.b\\.xml\\.[0-9A-Za-z]{6}$"));
    for (int i = 0; i < 20; ++i) {
        const auto temp = TemporaryOutputFile(Item(target));
        EXPECT_TRUE(form.match(temp->Name()).hasMatch()) << temp->Name().toStdString();
        EXPECT_EQ(QFileInfo(temp->NativePath()).absolutePath(), QFileInfo(target).absolutePath());
        EXPECT_FALSE(temp->Exists());
    }
    // Twenty calls have left the folder empty: the function only picks a name, and creating the
    // file is up to its caller.
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
    EXPECT_THROW(TemporaryOutputFile(nullptr), Platform::NilObjectException);
    // The root folder has no parent in which a neighbour could be placed, and is refused in the
    // same way as a null reference.
    EXPECT_THROW(TemporaryOutputFile(Item(QStringLiteral("/"))), Platform::NilObjectException);
}

// ---------------------------------------------------------------- lists

namespace {

using Store = std::shared_ptr<XMLDefaults>;

template <class T>
QString Elements(const ArrayRef<T>& a)
{
    // Copies the array into a Collection so that Describe can print it with a type mark for each
    // element, as in "[i:3, i:-1]". That makes a wrong element type as visible as a wrong value.
    // Currency goes in as its text and a file as its name only, since its folder changes from run
    // to run. The array itself must not be null; a null file reference in it becomes an empty
    // Variant.
    auto list = std::make_shared<Collection>();
    for (const auto& e : *a) {
        if constexpr (std::is_same_v<T, Color>) {
            list->Add(Variant(e));
        } else if constexpr (std::is_same_v<T, Currency>) {
            list->Add(Variant(e.ToString()));
        } else if constexpr (std::is_same_v<T, FolderItemRef>) {
            list->Add(e ? Variant(e->Name()) : Variant());
        } else {
            list->Add(Variant(e));
        }
    }
    return Describe(Variant(list));
}

CollectionRef ListOf(std::initializer_list<Variant> items)
{
    auto c = std::make_shared<Collection>();
    for (const auto& v : items) {
        c->Add(v);
    }
    return c;
}

DateRef DateAt(const char* text)
{
    auto d = std::make_shared<Date>();
    d->SetSQLDateTime(QString::fromLatin1(text));
    return d;
}

} // namespace

TEST(XMLDefaults, ListsInMemoryAndAfterSaveAndLoad)
{
    const QString k = QStringLiteral("k");
    struct Case {
        const char* name;
        std::function<void(const Store&)> set;
        std::function<QString(const Store&)> get;
        const char* inMemory;
        const char* reloaded; // nullptr: as in memory
    };
    // Shared by the cases that store something other than a plain integer array and then ask for
    // integers, to show which forms convert and which give an empty list.
    const auto ints = [k](const Store& s) { return Elements(s->IntegerArrayValue(k)); };
    // A getter hands back an empty array, not null, for an absent key, a nil value or a single
    // number: 5 is not taken as a list of one. Where the last column has a text of its own, the
    // list does not survive the file in the form it had in memory. A signed array gives no
    // unsigned list, yet a collection holding -1 does, as 18446744073709551615, which is -1 taken
    // modulo 2^64.
    const Case cases[] = {
        {"absent", [](const Store&) {}, ints, "[]", nullptr},
        {"nil array", [k](const Store& s) { s->SetIntegerArrayValue(k, nullptr); }, ints, "[]", nullptr},
        {"nil value", [k](const Store& s) { s->SetVariantValue(k, Variant()); }, ints, "[]", nullptr},
        {"single number", [k](const Store& s) { s->SetInt64Value(k, 5); }, ints, "[]", nullptr},
        {"integers",
         [k](const Store& s) {
             // 9007199254740993 is 2^53 + 1, the first whole number that a double cannot hold. It
             // would come back as ...992 if the list went through floating point on its way.
             s->SetIntegerArrayValue(k, MakeArray<std::int64_t>({3, -1, 9007199254740993}));
         },
         ints, "[i:3, i:-1, i:9007199254740993]", nullptr},
        {"texts stop at a refused one",
         [k](const Store& s) {
             // Conversion ends at the first element that is refused: "10" gives 10, "x" stops the
             // list, and "30" is not reached although it would convert.
             s->SetVariantValue(k, Variant(MakeArray<QString>({"10", "x", "30"})));
         },
         ints, "[i:10]", "[]"},
        {"32-bit array is not widened",
         [k](const Store& s) { s->SetVariantValue(k, Variant(MakeArray<std::int32_t>({1}))); }, ints, "[]", nullptr},
        {"registered collection",
         [k](const Store& s) {
             auto d = std::make_shared<Dictionary>();
             d->SetValue(k, Variant(ListOf({Variant(std::int64_t{1}), Variant(std::int64_t{2})})));
             // Save does not write this list. It is still there after Load because loading
             // replaces the stored values and leaves the registered ones in place.
             s->RegisterDefaults(d);
         },
         ints, "[i:1, i:2]", nullptr},
        {"booleans",
         [k](const Store& s) {
             s->SetBooleanArrayValue(k, MakeArray<bool>({true, false, true}));
         },
         [k](const Store& s) { return Elements(s->BooleanArrayValue(k)); }, "[true, false, true]", nullptr},
        {"booleans from variants",
         [k](const Store& s) { s->SetVariantValue(k, Variant(MakeArray<Variant>({Variant(true)}))); },
         [k](const Store& s) { return Elements(s->BooleanArrayValue(k)); }, "[]", nullptr},
        {"colours",
         [k](const Store& s) {
             // The second colour has its top byte set, so it needs all 32 bits and would turn
             // negative in a signed int. It also prints with eight digits where the first needs
             // six.
             s->SetColorArrayValue(k, MakeArray<Color>({Color{0xFF8000}, Color{0x80000001u}}));
         },
         [k](const Store& s) { return Elements(s->ColorArrayValue(k)); }, "[c:ff8000, c:80000001]", nullptr},
        {"colour texts stop at a name",
         [k](const Store& s) {
             // Colours are read only from the &h form. The name "red" ends the list, so the valid
             // "&h0" after it is not reached.
             s->SetCollectionValue(k, ListOf({Variant("&h00FF0000"), Variant("red"), Variant("&h0")}));
         },
         [k](const Store& s) { return Elements(s->ColorArrayValue(k)); }, "[c:ff0000]", nullptr},
        {"currency",
         [k](const Store& s) {
             // The raw number counts ten-thousandths: -12345 is -1.2345, and 20000 prints as "2"
             // without trailing zeros.
             s->SetCurrencyArrayValue(k, MakeArray<Currency>({Currency{-12345}, Currency{20000}}));
         },
         [k](const Store& s) { return Elements(s->CurrencyArrayValue(k)); }, "[\"-1.2345\", \"2\"]", nullptr},
        {"dates", [k](const Store& s) { s->SetDateArrayValue(k, MakeArray<DateRef>({DateAt("2020-02-29 23:59:58")})); },
         [k](const Store& s) { return Elements(s->DateArrayValue(k)); }, "[d:2020-02-29 23:59:58]", nullptr},
        {"date-times",
         [k](const Store& s) {
             s->SetDateTimeArrayValue(
                 k, MakeArray<DateTimeRef>({DateTime::FromString(QStringLiteral("2001-02-03 04:05:06.789"))}));
         },
         [k](const Store& s) {
             QString out;
             const auto moments = s->DateTimeArrayValue(k);
             for (const auto& d : *moments) {
                 // SQLDateTime stops at whole seconds, so the .789 given above does not appear and
                 // the case says nothing about fractions of a second.
                 out += d->SQLDateTime() + QLatin1Char(';');
             }
             return out;
         },
         "2001-02-03 04:05:06;", nullptr},
        {"doubles",
         [k](const Store& s) {
             s->SetDoubleArrayValue(k, MakeArray<double>({1.5, -2, 0}));
         },
         [k](const Store& s) { return Elements(s->DoubleArrayValue(k)); }, "[r:1.5, r:-2, r:0]", nullptr},
        {"doubles from variants",
         [k](const Store& s) {
             // In memory the integer 1 is widened to 1.0 beside the two doubles. After the reload
             // the same key gives an empty list.
             s->SetVariantValue(k, Variant(MakeArray<Variant>({Variant(std::int64_t{1}), Variant(2.5), Variant(3.0)})));
         },
         [k](const Store& s) { return Elements(s->DoubleArrayValue(k)); }, "[r:1, r:2.5, r:3]", "[]"},
        {"32-bit integers",
         [k](const Store& s) {
             s->SetInt32ArrayValue(k, MakeArray<std::int32_t>({5, -7, 2147483647}));
         },
         [k](const Store& s) { return Elements(s->Int32ArrayValue(k)); }, "[i32:5, i32:-7, i32:2147483647]", nullptr},
        {"64-bit setter keeps large values",
         [k](const Store& s) { s->SetInt64ArrayValue(k, MakeArray<std::int64_t>({9007199254740993})); },
         [k](const Store& s) { return Elements(s->Int64ArrayValue(k)); }, "[i:9007199254740993]", nullptr},
        {"singles",
         [k](const Store& s) {
             s->SetSingleArrayValue(k, MakeArray<float>({1.5f, -2.25f, 3}));
         },
         [k](const Store& s) { return Elements(s->SingleArrayValue(k)); }, "[single:1.5, single:-2.25, single:3]",
         nullptr},
        {"singles from doubles", [k](const Store& s) { s->SetVariantValue(k, Variant(MakeArray<double>({0.1}))); },
         [k](const Store& s) { return Elements(s->SingleArrayValue(k)); }, "[single:0.100000001]", "[]"},
        {"texts and URLs share a value",
         [k](const Store& s) {
             // Written by the URL setter and read by the text getter: both use the same stored
             // form. "<b>" has to be escaped in the file to come back as text rather than as an
             // element.
             s->SetURLArrayValue(k, MakeArray<QString>({"a", "<b>"}));
         },
         [k](const Store& s) { return Elements(s->StringArrayValue(k)); }, "[\"a\", \"<b>\"]", nullptr},
        {"unsigned 32", [k](const Store& s) { s->SetUInt32ArrayValue(k, MakeArray<std::uint32_t>({4294967295u})); },
         [k](const Store& s) { return Elements(s->UInt32ArrayValue(k)); }, "[u:4294967295]", nullptr},
        {"signed array gives no unsigned",
         [k](const Store& s) { s->SetVariantValue(k, Variant(MakeArray<std::int64_t>({1}))); },
         [k](const Store& s) { return Elements(s->UInt64ArrayValue(k)); }, "[]", nullptr},
        {"unsigned through the signed conversion",
         [k](const Store& s) { s->SetCollectionValue(k, ListOf({Variant(std::int64_t{-1})})); },
         [k](const Store& s) { return Elements(s->UIntegerArrayValue(k)); }, "[u:18446744073709551615]", nullptr},
        {"variants",
         [k](const Store& s) {
             s->SetVariantArrayValue(k, MakeArray<Variant>({Variant(std::int64_t{1}), Variant("t"), Variant(true)}));
         },
         [k](const Store& s) { return Elements(s->VariantArrayValue(k)); }, "[i:1, \"t\", true]", nullptr},
        {"variants keep a nested list",
         [k](const Store& s) {
             s->SetCollectionValue(k, ListOf({Variant(std::int64_t{1}), Variant(ListOf({Variant("in")}))}));
         },
         [k](const Store& s) { return Elements(s->VariantArrayValue(k)); }, "[i:1, [\"in\"]]", nullptr},
        {"texts give no variants", [k](const Store& s) { s->SetVariantValue(k, Variant(MakeArray<QString>({"a"}))); },
         [k](const Store& s) { return Elements(s->VariantArrayValue(k)); }, "[]", nullptr},
    };
    QTemporaryDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case has a file of its own, named after it, so that no value of an earlier case can
        // be loaded by a later one. The names in the table must therefore be distinct and valid as
        // file names.
        const QString path = dir.path() + QLatin1Char('/') + QLatin1String(c.name) + QStringLiteral(".xml");
        auto store = XMLDefaults::Open(Item(path));
        c.set(store);
        EXPECT_EQ(c.get(store), QString::fromUtf8(c.inMemory));
        store->Save();
        // Load puts the file's values in place of those in memory, so the second look sees what
        // went through the XML and not what the setter left.
        store->Load();
        EXPECT_EQ(c.get(store), QString::fromUtf8(c.reloaded ? c.reloaded : c.inMemory));
    }
}

TEST(XMLDefaults, ListGettersHandBackTheirOwnArrayAndSettersCopy)
{
    QTemporaryDir dir;
    auto store = XMLDefaults::Open(Item(dir.path() + QStringLiteral("/s.xml")));
    auto own = MakeArray<std::int64_t>({1});
    // Through SetVariantValue the store keeps the caller's array itself, and the getter hands out
    // that same array. The element added through the getter is therefore seen in "own", whose size
    // becomes 2.
    store->SetVariantValue(QStringLiteral("own"), Variant(own));
    store->IntegerArrayValue(QStringLiteral("own"))->push_back(2);
    EXPECT_EQ(own->size(), 2u);

    auto given = MakeArray<std::int64_t>({1});
    // A typed setter copies: the element added to "given" afterwards does not reach the store. Two
    // reads of such a key give two different arrays, so changing one that was read changes nothing
    // in the store.
    store->SetIntegerArrayValue(QStringLiteral("copied"), given);
    given->push_back(2);
    EXPECT_EQ(store->IntegerArrayValue(QStringLiteral("copied"))->size(), 1u);
    EXPECT_NE(store->IntegerArrayValue(QStringLiteral("copied")), store->IntegerArrayValue(QStringLiteral("copied")));

    store->SetStringValue(QStringLiteral("d"), QStringLiteral("before"));
    // The null date is refused before anything is stored, so the key keeps its old text rather
    // than half a list.
    EXPECT_THROW(store->SetDateArrayValue(QStringLiteral("d"), MakeArray<DateRef>({nullptr})),
                 Platform::NilObjectException);
    EXPECT_EQ(store->StringValue(QStringLiteral("d")), QStringLiteral("before"));
}

// ---------------------------------------------------------------- the size limit

namespace {

QDateTime MomentAt(int i)
{
    // Steps of one hour and seven seconds make the hours, minutes and seconds all vary: element 1
    // is 01:00:07 on the first day, and element 999 is 2000-02-11 16:56:33.
    return QDateTime(QDate(2000, 1, 1), QTime(0, 0)).addSecs(qint64(i) * 3607);
}

// The i-th element of a list of each kind: values that every form of the file
// carries exactly.
template <class T>
T ElementOf(int i, const QString& folder);
// The general template is declared without a body, so a kind added to the store without its own
// specialisation fails at link time instead of being tested with a meaningless value.
template <>
bool ElementOf<bool>(int i, const QString&)
{
    return i % 3 == 0;
}
template <>
Color ElementOf<Color>(int i, const QString&)
{
    // The product wraps modulo 2^32, which is well defined for unsigned numbers. As the factor is
    // odd, different indexes give different colours, spread over all four bytes.
    return Color{std::uint32_t(i) * 2654435761u};
}
template <>
Currency ElementOf<Currency>(int i, const QString&)
{
    // Starts at -5000 and rises by 1.2345: element 1 is -4998.7655 and element 4051 is 0.9595.
    // Long lists thus hold both signs and four decimals.
    return Currency{std::int64_t(i) * 12345 - 50000000};
}
template <>
DateRef ElementOf<DateRef>(int i, const QString&)
{
    auto d = std::make_shared<Date>();
    d->SetSQLDateTime(MomentAt(i).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    return d;
}
template <>
DateTimeRef ElementOf<DateTimeRef>(int i, const QString&)
{
    return DateTime::FromString(MomentAt(i).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
}
template <>
double ElementOf<double>(int i, const QString&)
{
    // Quarters are exact in binary, so reading back can be checked with plain equality. Element 1
    // is -999.75.
    return i * 0.25 - 1000;
}
template <>
FolderItemRef ElementOf<FolderItemRef>(int i, const QString& folder)
{
    // The files are not created. Only their paths are stored and compared, and the folder listings
    // in the size test rely on that.
    return Item(folder + QStringLiteral("/file %1").arg(i));
}
template <>
std::int32_t ElementOf<std::int32_t>(int i, const QString&)
{
    // Odd elements sit just under the largest 32-bit value, even ones are negative: 1 gives
    // 2147483646, 2 gives -15838. The product stays within int up to an index of about 271,000.
    return i % 2 ? 2147483647 - i : -i * 7919;
}
template <>
std::int64_t ElementOf<std::int64_t>(int i, const QString&)
{
    // The cast comes before the product, so that it is computed in 64 bits; as an int it would
    // overflow from element 20,506 on.
    return i % 2 ? 9007199254740993 + i : -std::int64_t(i) * 104729;
}
template <>
float ElementOf<float>(int i, const QString&)
{
    return float(i) * 0.5f - 3.0f;
}
template <>
QString ElementOf<QString>(int i, const QString&)
{
    // The markup characters have to be escaped in the file, and the accented letter takes two
    // bytes in UTF-8. The size of the text in bytes therefore differs from its number of
    // characters.
    return QStringLiteral("text <%1> & \u00e9").arg(i);
}
template <>
std::uint32_t ElementOf<std::uint32_t>(int i, const QString&)
{
    // Counts down from the largest value, so the elements lie above the signed 32-bit range and
    // would show a conversion through a signed type.
    return 4294967295u - std::uint32_t(i);
}
template <>
std::uint64_t ElementOf<std::uint64_t>(int i, const QString&)
{
    return 18446744073709551615ull - std::uint64_t(i);
}
template <>
Variant ElementOf<Variant>(int i, const QString& folder)
{
    // Four types take turns within one list. The truth values alternate, true for 2 and false for
    // 6. The doubles fall on indexes 3, 7, 11 and so on, and are never whole: 3 gives -999.25, so
    // their text cannot pass for an integer.
    switch (i % 4) {
    case 0: return Variant(std::int64_t(i));
    case 1: return Variant(ElementOf<QString>(i, folder));
    case 2: return Variant(i % 8 == 2);
    default: return Variant(ElementOf<double>(i, folder));
    }
}

template <class T>
bool SameElement(const T& a, const T& b)
{
    if constexpr (std::is_same_v<T, DateRef> || std::is_same_v<T, DateTimeRef>) {
        // A list that was read holds new objects, so references are compared by what they point
        // to. A null on either side counts as different.
        return a && b && a->SQLDateTime() == b->SQLDateTime();
    } else if constexpr (std::is_same_v<T, FolderItemRef>) {
        return a && b && a->NativePath() == b->NativePath();
    } else if constexpr (std::is_same_v<T, Variant>) {
        // The type is compared as well as the text, since the integer 1 and the text "1" print
        // alike.
        return a.Type() == b.Type() && a.ToString() == b.ToString();
    } else {
        return a == b;
    }
}

// The elements of a list of the kind: each file is looked up in the file
// system, and each date in the local time zone's file, as it is written and
// read, so that their lists are kept short.
template <class T>
int CountOf(int count)
{
    constexpr bool looked =
        std::is_same_v<T, FolderItemRef> || std::is_same_v<T, DateRef> || std::is_same_v<T, DateTimeRef>;
    // Setting and checking must both go through this cap. For a count of 5,000 the integers get
    // 5,000 elements and the dates 1,000.
    return looked ? std::min(count, 1000) : count;
}

// One list of every kind the store keeps.
struct KindList {
    const char* name;
    std::function<void(const Store&, int count)> set;
    // The first element read back otherwise than set (the count for a list of
    // another length), or -1 when all are as set.
    std::function<int(const Store&, int count)> firstDifferent;
};

std::vector<KindList> KindLists(const QString& folder)
{
    std::vector<KindList> lists;
// Expands once for each kind that TESSALY_DEFAULTS_ARRAY_KINDS lists, so a new kind there is
// tested without a change here. Name forms both accessors, Set<Name>Value and <Name>Value, and is
// also the key, which keeps the lists apart in one store. The folder is captured by copy because
// the functions outlive the argument. The check returns the first index that is missing or
// different; a list that is too long has no such index and gives the count instead.
#define TESSALY_KIND_LIST(Name, Type) \
    lists.push_back({#Name, \
                     [folder](const Store& s, int count) { \
                         auto a = std::make_shared<Array<Type>>(); \
                         for (int i = 0; i < CountOf<Type>(count); ++i) { \
                             a->push_back(ElementOf<Type>(i, folder)); \
                         } \
                         s->Set##Name##Value(QStringLiteral(#Name), a); \
                     }, \
                     [folder](const Store& s, int count) { \
                         const auto a = s->Name##Value(QStringLiteral(#Name)); \
                         for (int i = 0; i < CountOf<Type>(count); ++i) { \
                             if (!a || std::size_t(i) >= a->size() || \
                                 !SameElement<Type>((*a)[std::size_t(i)], ElementOf<Type>(i, folder))) { \
                                 return i; \
                             } \
                         } \
                         return a && a->size() == std::size_t(CountOf<Type>(count)) ? -1 : count; \
                     }});
    TESSALY_DEFAULTS_ARRAY_KINDS(TESSALY_KIND_LIST)
#undef TESSALY_KIND_LIST
    return lists;
}

// The text's size in the file, as the writer would make it.
qint64 TextBytes(const Store& store)
{
    // Counts UTF-8 bytes, not characters, as the limit is on the file. The size test compares this
    // figure with the real size of the saved file.
    return XMLDictionary::ExportXMLString(store->DictionaryRepresentation(), false).toUtf8().size();
}

// Fills the store with lists of every kind and a text that brings its file to
// exactly the bytes asked for; the number of elements in each list.
int FillTo(const Store& store, const std::vector<KindList>& lists, qint64 bytes)
{
    // Sets each list to the given length, clears the padding and measures, so that the result
    // depends on the count alone and not on an earlier round.
    const auto fill = [&](int count) {
        for (const auto& l : lists) {
            l.set(store, count);
        }
        store->SetStringValue(QStringLiteral("padding"), QString());
        return TextBytes(store);
    };
    // The size with empty lists: the markup, the keys and whatever the store already held. It is
    // taken off below to get the cost of the elements alone.
    const qint64 empty = fill(0);
    // Later elements write more digits: the estimate is made again from the
    // lists as long as they come out too long.
    int count = 100;
    qint64 filled = fill(count);
    for (int tries = 0; tries < 8; ++tries) {
        // The bytes that one more element in each list costs, rounded up. If the empty store took
        // 2,000 bytes and 100 elements 62,000, this is 601, and a target of 1,000,000 gives
        // (1,000,000 - 2,000 - 4,096) / 601 = 1,653 elements. The 4,096 bytes are kept back so
        // that the lists tend to end below the target.
        const qint64 perElement = (filled - empty) / count + 1;
        count = int((bytes - empty - 4096) / perElement);
        filled = fill(count);
        if (filled <= bytes) break;
    }
    // Each "p" is one byte in the file and needs no escaping, so the padding closes the gap to the
    // byte. This needs lists that ended at or below the target. It also takes up what the capped
    // kinds leave unused once the count passes 1,000.
    store->SetStringValue(QStringLiteral("padding"), QString(bytes - filled, QLatin1Char('p')));
    return count;
}

QString Thousands(qint64 n)
{
    // A fixed locale keeps the commas of the expected message, 2097153 as "2,097,153", whatever
    // the language of the machine.
    return QLocale(QLocale::English, QLocale::UnitedStates).toString(n);
}

} // namespace

// A store is saved only when it opens again: within the limit every value
// reads back as set, of its kind; beyond it the save is refused in words and
// the file it would replace stays as it was.
TEST(XMLDefaults, WhatIsSavedOpensAndWhatWouldNotIsNotSaved)
{
    const qint64 limit = XMLDictionary::kMaxFileBytes;
    // The message expected below spells the limit out as 2,097,152, so a change of the constant
    // stops the test here and not with a puzzling difference in the text.
    ASSERT_EQ(limit, 2 * 1024 * 1024);
    // The limit itself is still allowed and one byte more is refused, so the cases on either side
    // of it catch a comparison that is off by one.
    const struct {
        const char* name;
        qint64 bytes;
    } cases[] = {
        {"1 MB", 1000 * 1000},       {"just under the limit", limit - 1},
        {"at the limit", limit},     {"just over the limit", limit + 1},
        {"14 MB", 14 * 1000 * 1000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString path = dir.path() + QStringLiteral("/s.xml");
        // The old file gives a refused save something to leave alone. Its entry "a" is loaded into
        // the store and so counts towards the size being filled.
        WriteBytes(path, kOneEntry);
        const auto lists = KindLists(dir.path());
        auto store = XMLDefaults::Open(Item(path));
        const int count = FillTo(store, lists, c.bytes);
        // The cases next to the limit differ by a single byte. If the filling missed its target
        // they would test something else, so the test ends here.
        ASSERT_EQ(TextBytes(store), c.bytes);
        const QString failure = FailureOf([&] { store->Save(); });
        // Holds for both outcomes: neither a finished save nor a refused one leaves a temporary
        // file beside the target.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("s.xml")});
        if (c.bytes > limit) {
            EXPECT_EQ(failure, QStringLiteral("Unable to save XML defaults file: its text of %1 bytes is more than "
                                              "the 2,097,152 bytes a settings file may hold.")
                                   .arg(Thousands(c.bytes)));
            EXPECT_TRUE(ReadBytes(path) == kOneEntry);
            continue;
        }
        EXPECT_EQ(failure, QStringLiteral("no failure"));
        // The file has exactly the measured size, which shows that TextBytes and Save produce a
        // text of the same length.
        EXPECT_EQ(QFileInfo(path).size(), c.bytes);
        std::shared_ptr<XMLDefaults> again;
        EXPECT_EQ(FailureOf([&] { again = XMLDefaults::Open(Item(path)); }), QStringLiteral("no failure"));
        // Without an opened store there is nothing to compare. The failure is already recorded
        // above, and the remaining sizes still run.
        if (!again) continue;
        for (const auto& l : lists) {
            // The count must be the one FillTo returned, as the expected elements are computed
            // again from their indexes and not kept from the filling.
            EXPECT_EQ(l.firstDifferent(again, count), -1) << l.name << " of " << count;
        }
        EXPECT_EQ(again->StringValue(QStringLiteral("padding")), store->StringValue(QStringLiteral("padding")));
    }
}
