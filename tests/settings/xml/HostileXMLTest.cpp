// Settings files made to hurt the reader: each is refused at once, the legacy
// import of one at start-up neither crashes nor blocks and is not tried again,
// unless nothing of it could be read (what is no regular file).
#include "settings/SettingsTestSupport.h"
#include "settings/xml/XMLTreeSupport.h"

#include "settings/Preferences.h"
#include "settings/xml/XMLDefaults.h"
#include "settings/xml/XMLDictionary.h"

#include <QDir>
#include <QFile>

#include <functional>
#include <sys/resource.h>
#include <sys/stat.h>

using namespace Defaults;
namespace P = Preferences;

namespace {

// Puts the entries into the root element unchecked, so callers can pass broken markup or bytes on
// purpose.
QByteArray Document(const QByteArray& entries)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<xmldict version=\"1.1\">\n" + entries + "\n</xmldict>\n";
}

// A document whose deepest element stands at that depth, the root counting 1.
QByteArray Nested(int depth, const char* open, const char* close, bool keyed)
{
    // The root is depth 1, so the loops open and close depth - 1 elements. With depth 3 and dict
    // this gives key, dict, key, dict and then the two closing tags.
    QByteArray entries = "<key>a</key>";
    for (int i = 2; i <= depth; ++i) {
        entries += open;
        // A dictionary needs a key before each value, an array does not. The innermost element
        // gets none: a key inside it would itself stand one level deeper than asked for.
        if (keyed && i < depth) {
            entries += "<key>a</key>";
        }
    }
    for (int i = 2; i <= depth; ++i) {
        entries += close;
    }
    return Document(entries);
}

// The root is depth 1 and the string depth 2, so the inner elements start at 3: depth 257 takes
// 255 of them.
QByteArray NestedInString(int depth)
{
    QByteArray entries = "<key>a</key><string>";
    for (int i = 3; i <= depth; ++i) {
        entries += "<b>";
    }
    for (int i = 3; i <= depth; ++i) {
        entries += "</b>";
    }
    return Document(entries + "</string>");
}

// Returns void because the ASSERT macros need it. A failed one leaves only this function, and the
// caller carries on.
void Write(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// The bytes of a regular file; nothing for a FIFO, a link or a missing file.
QByteArray RegularFileContent(const QString& path)
{
    const QFileInfo info(path);
    QFile f(path);
    // The order matters: the file is opened only after the checks, since opening a FIFO for
    // reading waits for a writer, and reading /dev/zero to its end would never finish.
    if (!info.isFile() || info.isSymLink() || !f.open(QIODevice::ReadOnly)) {
        return {};
    }
    return f.readAll();
}

// The highest resident size of the process so far, in kilobytes on Linux. It never falls, so the
// difference of two readings is growth beyond everything used before.
long PeakKilobytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// The two optional fields set what the tests expect. With neither, the file is read, refused and
// then settled for good; with either, the legacy import tries it again at the next start.
struct Hostile {
    const char* name;
    // Puts the hostile file at the path; the folder is the test's own.
    std::function<void(const QString& path, const QString& folder)> make;
    // Larger than settings files are read up to.
    bool beyondTheLimit = false;
    // Not read at all, for what it is: the reader's words.
    const char* unread = nullptr;
};

// Nothing is written here. Each entry carries a function that makes its file later, in a folder
// that the calling test has created by then.
std::vector<Hostile> HostileFiles()
{
    // The content is captured by value because the returned function outlives this call.
    auto bytes = [](QByteArray content) {
        return [content](const QString& path, const QString&) { Write(path, content); };
    };
    // Each entity stands for ten of the one before, so l9 expands to 10^9 times "ha", about 2 GB,
    // from a file of well under a kilobyte.
    QByteArray laughs = "<?xml version=\"1.0\"?>\n<!DOCTYPE xmldict [\n<!ENTITY l0 \"ha\">\n";
    for (int i = 1; i <= 9; ++i) {
        laughs += QStringLiteral("<!ENTITY l%1 \"&l%2;&l%2;&l%2;&l%2;&l%2;&l%2;&l%2;&l%2;&l%2;&l%2;\">\n")
                      .arg(i)
                      .arg(i - 1)
                      .toLatin1();
    }
    laughs += "]>\n<xmldict><key>a</key><string>&l9;</string></xmldict>\n";
    // A well-formed document padded with spaces in front of the root to exactly one byte over the
    // cap, so that its size is the only ground for refusing it.
    QByteArray atCap = Document("<key>a</key><true/>");
    atCap.insert(atCap.indexOf("<xmldict"), QByteArray(XMLDictionary::kMaxFileBytes + 1 - atCap.size(), ' '));
    // At 100,000 levels the dictionaries take about 2.5 million bytes, 25 a level with their keys,
    // and fall to the size cap. The arrays, at 15 a level, stay below it and must be stopped by
    // their depth. Further down, C3 lacks its continuation byte, C0 BC is a two-byte spelling of
    // "<", and the cut after 60 bytes falls inside the root's start tag.
    return {
        {"entity expansion", bytes(laughs)},
        {"an external entity at a FIFO",
         [](const QString& path, const QString& folder) {
             // Nothing ever writes to this FIFO, so a reader that followed the entity would wait
             // here for good.
             const QString fifo = folder + QStringLiteral("/entity-fifo");
             ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
             Write(path, "<?xml version=\"1.0\"?>\n<!DOCTYPE xmldict [<!ENTITY e SYSTEM \"file://" +
                             QFile::encodeName(fifo) + "\">]>\n<xmldict><key>a</key><string>&e;</string></xmldict>\n");
         }},
        {"an undeclared entity", bytes(Document("<key>a</key><string>&e;</string>"))},
        {"100,000 nested dictionaries", bytes(Nested(100000, "<dict>", "</dict>", true)), true},
        {"100,000 nested arrays", bytes(Nested(100000, "<array>", "</array>", false))},
        {"100,000 elements nested in a string", bytes(NestedInString(100000))},
        {"dictionaries at depth 257", bytes(Nested(257, "<dict>", "</dict>", true))},
        {"elements in a string at depth 257", bytes(NestedInString(257))},
        {"one byte above the size cap", bytes(atCap), true},
        {"a FIFO",
         [](const QString& path, const QString&) { ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0); },
         false, "it is a FIFO, not a regular file"},
        {"a link to /dev/zero",
         [](const QString& path, const QString&) { ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), path)); },
         false, "it is a device, not a regular file"},
        {"invalid UTF-8", bytes(Document("<key>a</key><string>\xC3\x28</string>"))},
        {"an overlong UTF-8 form", bytes(Document("<key>a</key><string>\xC0\xBC</string>"))},
        {"a NUL byte", bytes(Document(QByteArray("<key>a</key><string>x") + '\0' + "y</string>"))},
        {"a Latin-1 encoding declaration",
         bytes("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<xmldict><key>a</key><true/></xmldict>\n")},
        {"a UTF-16 encoding declaration",
         bytes("<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n<xmldict><key>a</key><true/></xmldict>\n")},
        {"a truncated document", bytes(Document("<key>a</key><true/>").left(60))},
        {"a lone surrogate reference", bytes(Document("<key>a</key><string>&#xD800;</string>"))},
    };
}

} // namespace

TEST(HostileXML, EachFileIsRefusedAtOnceWithoutGrowingMemory)
{
    // Taken before the list is built, so the test's own data counts towards the growth as well.
    const long peakBefore = PeakKilobytes();
    for (const auto& h : HostileFiles()) {
        SCOPED_TRACE(h.name);
        QTemporaryDir dir;
        const QString path = dir.path() + QStringLiteral("/settings.xml");
        h.make(path, dir.path());
        // Started after the file is made, so that only the reading is timed.
        const double cpu = TestSupport::ThreadCpuMilliseconds();
        // Stands in the comparison below if Open returns normally. An exception of another type is
        // not caught and fails the test.
        QString failure = QStringLiteral("no failure");
        try {
            XMLDefaults::Open(std::make_shared<FolderItem>(path));
        } catch (const Platform::IOException& e) {
            failure = e.Message();
        }
        // Only a file that is not read at all has its reason named. One above the size cap gets
        // the same general message as broken markup.
        EXPECT_EQ(failure,
                  h.unread ? QStringLiteral("Unable to read the XML settings file: %1.").arg(QLatin1String(h.unread))
                           : QStringLiteral("Unable to load XML defaults file."));
        EXPECT_LT(TestSupport::ThreadCpuMilliseconds() - cpu, TestSupport::CpuBound(1000));
    }
    // 256 MB, far below the 2 GB that the entity expansion alone would need.
    EXPECT_LT(PeakKilobytes() - peakBefore, 256 * 1024);
}

// Counterpart to the refusals at depth 257: a document exactly at kMaxDepth loads, and the writer
// keeps to the same bound as the reader.
TEST(HostileXML, DepthAtTheBoundLoads)
{
    QTemporaryDir dir;
    const struct {
        const char* name;
        QByteArray content;
    } cases[] = {
        {"dictionaries", Nested(XMLDictionary::kMaxDepth, "<dict>", "</dict>", true)},
        {"arrays", Nested(XMLDictionary::kMaxDepth, "<array>", "</array>", false)},
        {"elements in a string", NestedInString(XMLDictionary::kMaxDepth)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.path() + QStringLiteral("/deep.xml");
        Write(path, c.content);
        EXPECT_TRUE(XMLDefaults::Open(std::make_shared<FolderItem>(path))->DefaultsHasKey(QStringLiteral("a")));
    }
    // What the reader would refuse is not written either.
    auto store = XMLDefaults::Open(std::make_shared<FolderItem>(dir.path() + QStringLiteral("/written.xml")));
    auto inner = std::make_shared<Dictionary>();
    // Wraps kMaxDepth - 2 times, which makes kMaxDepth - 1 dictionaries, and the root adds the
    // last level. If the bound were 4, two rounds would give three dictionaries below the root.
    for (int i = 2; i < XMLDictionary::kMaxDepth; ++i) {
        auto outer = std::make_shared<Dictionary>();
        outer->SetValue(QStringLiteral("a"), Variant(inner));
        inner = outer;
    }
    store->SetDictionaryValue(QStringLiteral("a"), inner);
    EXPECT_NO_THROW(store->Save());
    // Reads back what was just saved, which shows that the deepest document the writer allows is
    // one the reader accepts.
    EXPECT_NO_THROW(store->Load());
    // One more level around the same dictionaries puts the innermost at kMaxDepth + 1, and Save
    // has to fail.
    auto deeper = std::make_shared<Dictionary>();
    deeper->SetValue(QStringLiteral("a"), Variant(inner));
    store->SetDictionaryValue(QStringLiteral("a"), deeper);
    EXPECT_THROW(store->Save(), Platform::IOException);
}

TEST(HostileXML, OddValuesHaveADefinedResult)
{
    // A null value means that the entry is skipped while the document still loads. Reals out of
    // range become infinity or zero instead. AAE lacks its padding but is read: its 18 bits give
    // the bytes 00 and 01, and two bits are left over.
    const struct {
        const char* entry;
        const char* value;
    } cases[] = {
        {"<integer>1"
         "000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
         "000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
         "000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
         "0000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000</"
         "integer>",
         nullptr}, // no 64-bit integer holds it: passed over
        {"<real>-1e400</real>", "r:-inf"},
        {"<real>1e-400</real>", "r:0"},
        // A colour is "#" and at most the eight digits of its packed value.
        {"<color>#FFFFFFFF</color>", "c:ffffffff"},
        {"<color>#0000000a</color>", "c:a"},
        // No colour, no Base64: passed over, never read as another value.
        {"<color>#123456789ABCDEF0123</color>", nullptr},
        {"<color>#123456789</color>", nullptr},
        {"<color>FFFF</color>", nullptr},
        {"<color>xFFFF</color>", nullptr},
        {"<color>&amp;hFF</color>", nullptr},
        {"<color>##FF</color>", nullptr},
        {"<color>#</color>", nullptr},
        {"<color>#zz</color>", nullptr},
        {"<data>A!A@E#C$</data>", nullptr},
        {"<data>AAE</data>", "b:0001"},
        {"<data>=A=A=E=C</data>", nullptr}, // padding inside the text
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        // A new dictionary for each entry, so that a key from an earlier one cannot pass for this
        // one's.
        auto target = std::make_shared<Dictionary>();
        ASSERT_TRUE(XMLDictionary::LoadXML(target, Document(QByteArray("<key>a</key>") + c.entry)));
        if (!c.value) {
            EXPECT_FALSE(target->HasKey(QStringLiteral("a")));
            continue;
        }
        EXPECT_EQ(SettingsTest::Describe(target->Value(QStringLiteral("a"))), QString::fromLatin1(c.value));
    }
}

// ---------------------------------------------------------------- the legacy import at start-up

// A file the import reads and refuses is not tried again; one larger than it
// reads is named and tried again at the next start, and so is one that is no
// regular file, told as what it is.
TEST(HostileXML, TheLegacyImportOfEachFileEndsAtOnceAndIsTriedAgainOnlyWhenBeyondTheLimit)
{
    for (const auto& h : HostileFiles()) {
        SCOPED_TRACE(h.name);
        SettingsTest::TemporaryConfig config;
        const QString folder = config.Path() + QStringLiteral("/Wendrith, Inc.");
        QDir().mkpath(folder);
        const QString path = folder + QStringLiteral("/Tessaly.xml");
        // The second argument is the configuration folder, so the entity's FIFO lies outside the
        // folder that holds the settings file.
        h.make(path, config.Path());
        const QFileInfo before(path);
        const QByteArray content = RegularFileContent(path);
        // Shared by both starts, while each of them gets its own store and defaults object on top.
        // What the second start knows of the first comes through this file.
        auto backing = std::make_shared<Platform::UserDefaultsFile>(config.StoreFile());
        // Decides every expectation below: true when the import has to stay open for another
        // start.
        const bool again = h.beyondTheLimit || h.unread;
        const double cpu = TestSupport::ThreadCpuMilliseconds();
        {
            // Captures only what this first load logs. A file left for later is warned about
            // exactly once, a refused and settled one not at all.
            SettingsTest::LogCapture log;
            P::Load(std::make_shared<NSUserDefaults>(std::make_shared<Platform::UserDefaultsStore>(backing)));
            EXPECT_EQ(log.warnings.size(), again ? 1 : 0);
        }
        EXPECT_LT(TestSupport::ThreadCpuMilliseconds() - cpu, TestSupport::CpuBound(1000));
        // Only a file that is not read for what it is leaves a notice. One above the size cap is
        // told in the log alone.
        const auto notice = P::TakeLoadNotice();
        EXPECT_EQ(notice.has_value(), h.unread != nullptr);
        if (notice && h.unread) {
            // Joined because the path with its reason may stand in either part of the notice.
            const QString words = notice->message + QLatin1Char(' ') + notice->explanation;
            EXPECT_TRUE(
                words.contains(QStringLiteral("%1: %2").arg(SettingsTest::InMessage(path), QLatin1String(h.unread))))
                << words.toStdString();
        }
        // True once the import is settled, which a refused file achieves although nothing was
        // taken from it.
        EXPECT_EQ(P::XMLMigration(), !again);
        EXPECT_FALSE(P::Prefs()->DictionaryRepresentation()->HasKey(QStringLiteral("a")));
        // Saved before the release, so that the second start finds the mark of a settled import.
        P::Save();
        P::Release();

        // The file is left as it was, and a second start reads it again only
        // when it was beyond the limit.
        const QFileInfo after(path);
        EXPECT_EQ(after.isSymLink(), before.isSymLink());
        EXPECT_EQ(after.isFile(), before.isFile());
        EXPECT_EQ(RegularFileContent(path), content);
        // Removed first because the path may still be a FIFO or a link: opening the one for
        // writing would wait for a reader, and writing through the other would go to /dev/zero.
        QFile::remove(path);
        Write(path, Document("<key>a</key><true/>"));
        P::Load(std::make_shared<NSUserDefaults>(std::make_shared<Platform::UserDefaultsStore>(backing)));
        // The good file now at the path holds the key, so finding it shows that the import ran
        // again, and missing it that the file was passed over.
        EXPECT_EQ(P::Prefs()->DictionaryRepresentation()->HasKey(QStringLiteral("a")), again);
        // True either way: settled by the first start or by this successful import.
        EXPECT_TRUE(P::XMLMigration());
        // Ends the second start, so that the next file's first load does not meet preferences
        // still in place.
        P::Release();
    }
}
