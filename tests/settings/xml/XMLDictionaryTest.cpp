// Reading XML dictionary documents in both dialects.
#include "settings/SettingsTestSupport.h"
#include "settings/xml/XMLTreeSupport.h"

#include "settings/xml/XMLDefaults.h"
#include "settings/xml/XMLDictionary.h"

#include <QDir>
#include <QFile>

using namespace Defaults;

namespace {

// Wraps entries in a complete property list document. The two-argument arg() fills %1 and %2 in a
// single pass, so a per cent sign and digit inside body would stay as they are; two chained calls
// could replace them.
QString Plist(const QString& body, const QString& version = QStringLiteral("1.0"))
{
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                          "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://example.org/plist.dtd\">\n"
                          "<plist version=\"%1\">\n<dict>%2\n</dict>\n</plist>\n")
        .arg(version, body);
}

// Loads a text into a new dictionary and returns that dictionary whether or not the document was
// accepted, so that a caller can also look at what a refused load left behind. A caller that
// passes no accepted pointer cannot tell a refusal from an empty document.
DictionaryRef Read(const QString& text, bool* accepted = nullptr)
{
    auto target = std::make_shared<Dictionary>();
    const bool ok = XMLDictionary::LoadXML(target, text);
    if (accepted) {
        *accepted = ok;
    }
    return target;
}

} // namespace

TEST(XMLDictionary, RootsAndVersionsThatAreAccepted)
{
    struct Case {
        const char* document;
        bool accepted;
    };
    // The rows show the version compared as a decimal number: 1.10 and 01.1 both equal 1.1 and are
    // read, while 1.2 is above it and is refused. A property list stops at 1.0, so 1.1 is refused
    // there. Its first child element must be the dict: comments and processing instructions before
    // it are skipped, but an array in front of it refuses the document. Roots named xmldict and
    // settings hold their entries directly, without a dict between.
    const Case cases[] = {
        {"<plist version=\"1.0\"><dict><key>a</key><true/></dict></plist>", true},
        {"<plist><!-- c --> <?pi x?><dict><key>a</key><true/></dict></plist>", true},
        {"<PLIST version=\"0.9\"><DICT><key>a</key><true/></DICT></PLIST>", true},
        {"<plist version=\"1.1\"><dict><key>a</key><true/></dict></plist>", false},
        {"<plist version=\"1.0\"><array/><dict><key>a</key><true/></dict></plist>", false},
        {"<plist version=\"1.0\">  <!-- only -->  </plist>", false},
        {"<xmldict version=\"1.1\"><key>a</key><true/></xmldict>", true},
        {"<xmldict version=\"1.10\"><key>a</key><true/></xmldict>", true},
        {"<xmldict version=\"01.1\"><key>a</key><true/></xmldict>", true},
        {"<xmldict><key>a</key><true/></xmldict>", true},
        {"<settings><key>a</key><true/></settings>", true},
        {"<xmldict version=\"1.2\"><key>a</key><true/></xmldict>", false},
        {"<xmldict version=\"2.0\"><key>a</key><true/></xmldict>", false},
        {"<xmldict><key>a</key><true/>", false},
        {"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.document);
        bool accepted = false;
        // The rows are plain ASCII, so converting them as Latin-1 changes nothing.
        auto d = Read(QString::fromLatin1(c.document), &accepted);
        EXPECT_EQ(accepted, c.accepted);
        // A refused document must leave the target empty as well. The row that lacks its closing
        // root tag has a complete entry "a" before the error, and even that one must not reach the
        // dictionary.
        EXPECT_EQ(d->HasKey(QStringLiteral("a")), c.accepted);
    }
}

TEST(XMLDictionary, ValueElements)
{
    // One document with good and bad entries mixed, so each check below also shows that the reader
    // found its place again after a bad one. In the k1 row the second key element stands where the
    // value of k1 should be and is used up as such; the string after it then has no key, and
    // neither k1 nor k2 is stored.
    const QString body =
        QStringLiteral("\n\t<key>null</key>\n\t<null/>"
                       "\n\t<key>yes</key>\n\t<TRUE/>"
                       "\n\t<key>int</key>\n\t<integer>-12.9</integer>"
                       "\n\t<key>big</key>\n\t<integer>9007199254740993</integer>"
                       "\n\t<key>nan</key>\n\t<integer>many</integer>"
                       "\n\t<key>real</key>\n\t<real>.5</real>"
                       "\n\t<key>date</key>\n\t<date>2019-04-05 06:07:08</date>"
                       "\n\t<key>spaces</key>\n\t<string>  two  </string>"
                       "\n\t<key>markup</key>\n\t<string>a<b>bold</b>&amp;</string>"
                       "\n\t<key>cdata</key>\n\t<string><![CDATA[x<y]]></string>"
                       "\n\t<key>empty</key>\n\t<string/>"
                       "\n\t<key>bytes</key>\n\t<data>\n\tAAEC\n\t</data>"
                       "\n\t<key>colour</key>\n\t<color>#00FF8000</color>"
                       "\n\t<key>short</key>\n\t<color>FF0000</color>"
                       "\n\t<key>list</key>\n\t<array><integer>1</integer><key>ignored</key><string>s</string></array>"
                       "\n\t<key>sub</key>\n\t<dict><key>n</key><integer>5</integer></dict>"
                       "\n\t<key>k1</key><key>k2</key><string>lost</string>"
                       "\n\t<key>unknown</key><float>1</float><string>no key</string>"
                       "\n\t<key>5</key><integer>5</integer>");
    bool accepted = false;
    auto d = Read(Plist(body), &accepted);
    // Stops here on a refusal, since the checks below would then all fail for that one reason.
    ASSERT_TRUE(accepted);
    // HasKey is asked too, because the point is a nil stored under the key, not a key left out.
    EXPECT_TRUE(d->HasKey(QStringLiteral("null")) && d->Value(QStringLiteral("null")).IsNil());
    EXPECT_TRUE(d->Value(QStringLiteral("yes")).ToBoolean());
    EXPECT_EQ(d->Value(QStringLiteral("int")).Type(), VariantType::Int64);
    // The fraction is cut off towards zero: -12.9 gives -12, where rounding or flooring would give
    // -13.
    EXPECT_EQ(d->Value(QStringLiteral("int")).ToInt64(), -12);
    EXPECT_EQ(d->Value(QStringLiteral("big")).ToInt64(), 9007199254740993); // digit for digit, not through a double
    EXPECT_FALSE(d->HasKey(QStringLiteral("nan")));                         // no number: passed over, never read as 0
    EXPECT_EQ(d->Value(QStringLiteral("real")).ToDouble(), 0.5);
    EXPECT_EQ(d->Value(QStringLiteral("date")).ToDate()->SQLDateTime(), QStringLiteral("2019-04-05 06:07:08"));
    EXPECT_EQ(d->Value(QStringLiteral("spaces")).ToString(), QStringLiteral("  two  "));
    // Markup inside a string element is kept as text, tags included, while the entity beside it is
    // decoded: &amp; comes back as a plain ampersand.
    EXPECT_EQ(d->Value(QStringLiteral("markup")).ToString(), QStringLiteral("a<b>bold</b>&"));
    // A CDATA section in a string keeps its opening and closing marks as part of the text. A
    // number element differs: there only the content of the section counts.
    EXPECT_EQ(d->Value(QStringLiteral("cdata")).ToString(), QStringLiteral("<![CDATA[x<y]]>"));
    EXPECT_EQ(d->Value(QStringLiteral("empty")).ToString(), QString());
    // The line break and tabs around the Base64 digits are ignored, and AAEC decodes to the bytes
    // 0, 1, 2. The length is given because the first byte is zero and would otherwise end the
    // literal at once.
    EXPECT_EQ(d->Value(QStringLiteral("bytes")).ObjectAs<MemoryBlock>()->Bytes(), QByteArray("\0\1\2", 3));
    // Eight digits are the packed value, with red, green and blue in the last six: FF is 255, 80
    // is 128, 00 is 0. The leading 00 is the top byte, which an opaque colour has at zero.
    EXPECT_EQ(d->Value(QStringLiteral("colour")).ToColor(), Color::RGB(255, 128, 0));
    EXPECT_FALSE(d->HasKey(QStringLiteral("short"))); // no "#": passed over, never read as another colour
    auto list = d->Value(QStringLiteral("list")).ObjectAs<Collection>();
    // The pointer is null if the value is some other kind of object, so this must hold before it
    // is used.
    ASSERT_TRUE(list);
    ASSERT_EQ(list->Count(), 2); // an array appends every value, whatever key stands before it
    // Collections count from 1, so Item(2) is the last of the two.
    EXPECT_EQ(list->Item(2).ToString(), QStringLiteral("s"));
    EXPECT_EQ(d->Value(QStringLiteral("sub")).ObjectAs<Dictionary>()->Value(QStringLiteral("n")).ToInt64(), 5);
    EXPECT_FALSE(d->HasKey(QStringLiteral("k1")));
    EXPECT_FALSE(d->HasKey(QStringLiteral("k2")));
    EXPECT_FALSE(d->HasKey(QStringLiteral("unknown")));
    // A key made of digits is an ordinary key. As the last entry it also shows that reading went
    // on normally after the keyless string before it.
    EXPECT_EQ(d->Value(QStringLiteral("5")).Type(), VariantType::Int64);
}

// Compares the whole tree as text instead of single values, so an entry too many, one too few, a
// wrong type or a changed order fails the row. Rows such as p, z, e show that the entries come out
// in document order.
TEST(XMLDictionary, SnippetsAndTheTreesTheyRead)
{
    struct Case {
        const char* entries; // inside <xmldict version="1.1">
        // The expected tree as Describe writes it: i: is a signed 64-bit integer, u: an unsigned
        // one, r: a real, c: a colour in hex, b: bytes in hex and d: a date.
        const char* tree;
    };
    // A repeated key follows the kind of its new value. A plain value replaces the old one, an
    // array replaces the old array whole, but a dict is merged into the dict already there: {b}
    // and then {c} under the same key give {b, c}. A dict that meets a number takes its place.
    // Integers turn unsigned only above the signed range, so 9223372036854775807 is i: and
    // 9223372036854775808 is u:.
    const Case cases[] = {
        {"", "{}"},
        {"<key>a</key><!-- c --> <?pi?><integer>1</integer>", "{\"a\"=i:1}"},
        {"<key>a</key><key>b</key><string>x</string>", "{}"},
        {"<key>a</key><other/><string>x</string>", "{}"},
        {"<string>no key</string>", "{}"},
        {"<key>a</key><integer>1</integer><key>a</key><integer>2</integer>", "{\"a\"=i:2}"},
        {"<key>a</key><dict><key>b</key><true/></dict><key>a</key><dict><key>c</key><false/></dict>",
         "{\"a\"={\"b\"=true, \"c\"=false}}"},
        {"<key>a</key><array><true/></array><key>a</key><array><false/></array>", "{\"a\"=[false]}"},
        {"<key>a</key><integer>1</integer><key>a</key><dict/>", "{\"a\"={}}"},
        {"<key>a</key><array><key>k</key><dict/><key>x</key><key>y</key><string>s</string></array>",
         "{\"a\"=[{}, \"s\"]}"},
        {"<key>i</key><integer>12.9</integer><key>j</key><integer>-12.9</integer>", "{\"i\"=i:12, \"j\"=i:-12}"},
        {"<key>i</key><integer>18014398509481985</integer>", "{\"i\"=i:18014398509481985}"},
        // A fraction is dropped digit for digit too, whatever the size.
        {"<key>i</key><integer>9223372036854775807.5</integer><key>j</key><integer>9007199254740993.9</integer>"
         "<key>k</key><integer>-9007199254740993.5</integer>",
         "{\"i\"=i:9223372036854775807, \"j\"=i:9007199254740993, \"k\"=i:-9007199254740993}"},
        // The ends of the 64-bit ranges as written; beyond them no integer
        // holds the number, and the entry is passed over (the key keeps what
        // the target held), never read as another number.
        {"<key>max</key><integer>9223372036854775807</integer><key>min</key><integer>-9223372036854775808</integer>",
         "{\"max\"=i:9223372036854775807, \"min\"=i:-9223372036854775808}"},
        {"<key>u</key><integer>9223372036854775808</integer><key>v</key><integer>18446744073709551615</integer>",
         "{\"u\"=u:9223372036854775808, \"v\"=u:18446744073709551615}"},
        {"<key>i</key><integer>99999999999999999999</integer><key>j</key><integer>-99999999999999999999</integer>"
         "<key>k</key><integer>18446744073709551616</integer><key>l</key><integer>-9223372036854775809</integer>"
         "<key>m</key><integer>1e30</integer><key>n</key><integer>-1e19</integer>",
         "{}"},
        {"<key>a</key><array><integer>1</integer><integer>18446744073709551616</integer><integer>2</integer></array>",
         "{\"a\"=[i:1, i:2]}"},
        {"<key>p</key><integer>+5</integer><key>z</key><integer>-0</integer><key>e</key><integer>1e3</integer>"
         "<key>f</key><integer>9.0e18</integer><key>g</key><integer>1.5e19</integer>",
         "{\"p\"=i:5, \"z\"=i:0, \"e\"=i:1000, \"f\"=i:9000000000000000000, \"g\"=u:15000000000000000000}"},
        {"<key>n</key><real>NAN</real><key>i</key><real>INF</real><key>m</key><real>-INF</real>"
         "<key>l</key><real>inf</real><key>x</key><real>INFINITY</real>",
         "{\"n\"=r:nan, \"i\"=r:inf, \"m\"=r:-inf, \"l\"=r:inf, \"x\"=r:inf}"},
        // A number with more after it is none, as one with more before it.
        {"<key>i</key><integer> 7x</integer><key>j</key><integer>x7</integer><key>r</key><real>1e3</real>",
         "{\"r\"=r:1000}"},
        {"<key>t</key><true>ignored</true><key>n</key><null/>", "{\"t\"=true, \"n\"=nil}"},
        {"<key>c</key><color>#FF8000</color><key>z</key><color>#0</color><key>x</key><color>xFF</color>",
         "{\"c\"=c:ff8000, \"z\"=c:0}"},
        {"<key>b</key><data>\n\tAA\n\tEC\n\t</data><key>o</key><data>AAEC</data>", "{\"b\"=b:000102, \"o\"=b:000102}"},
        {"<key>f</key><file>AAEC</file>", "{\"f\"=nil}"},
        {"<key></key><string>empty key</string>", "{\"\"=\"empty key\"}"},
        {"<key> k </key><string>  \n </string>", "{\" k \"=\"  \\0a \"}"},
        {"<key>s</key><string>a<b x=\"1\">t&amp;</b><i/><!--c--><?p d?></string>",
         "{\"s\"=\"a<b x=\\221\\22>t&amp;</b><i/><!--c--><?p d?>\"}"},
        {"<key>cr</key><string>a&#13;&#10;b\r\nc</string>", "{\"cr\"=\"a\\0d\\0ab\\0ac\"}"},
        {"<KEY>a</KEY><Dict><key>b</key><INTEGER>5</INTEGER></Dict>", "{\"a\"={\"b\"=i:5}}"},
        {"<\u212Aey>a</\u212Aey><string>x</string>", "{}"}, // the Kelvin sign is no K
        {"<key>a</key><\u0130nteger>1</\u0130nteger>", "{}"},
        {"<key>d</key><date>2019-04-05 06:07:08</date>", "{\"d\"=d:2019-04-05 06:07:08}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entries);
        // Made anew for each row, because loading adds to what the target already holds and
        // entries of one row would show up in the next.
        auto target = std::make_shared<Dictionary>();
        // The load must succeed even in rows where no entry survives: a bad entry is dropped
        // without refusing the document. The entries go through UTF-8 since some element names
        // hold letters outside ASCII, which Latin-1 would turn into other characters.
        ASSERT_TRUE(XMLDictionary::LoadXML(target, QStringLiteral("<xmldict version=\"1.1\">") +
                                                       QString::fromUtf8(c.entries) + QStringLiteral("</xmldict>")));
        EXPECT_EQ(SettingsTest::Describe(Variant(target)), QString::fromUtf8(c.tree));
    }
}

// Loading is a merge. Keys the document does not name stay, keys it names are overwritten, and a
// dict element fills the dictionary already stored under its key.
TEST(XMLDictionary, LoadingAddsToTheTargetAndFillsNestedDictionaries)
{
    auto target = std::make_shared<Dictionary>();
    auto sub = std::make_shared<Dictionary>();
    sub->SetValue(QStringLiteral("kept"), Variant(1));
    target->SetValue(QStringLiteral("sub"), Variant(sub));
    target->SetValue(QStringLiteral("other"), Variant("stays"));
    target->SetValue(QStringLiteral("named"), Variant("replaced"));
    ASSERT_TRUE(
        XMLDictionary::LoadXML(target, QStringLiteral("<xmldict version=\"1.1\"><key>named</key><string>new</string>"
                                                      "<key>sub</key><dict><key>added</key><true/></dict></xmldict>")));
    EXPECT_EQ(target->Value(QStringLiteral("other")).ToString(), QStringLiteral("stays"));
    EXPECT_EQ(target->Value(QStringLiteral("named")).ToString(), QStringLiteral("new"));
    // Asked through the local pointer and not through target. The added key can only be seen here
    // if the reader filled the very dictionary that was stored; a merged copy put in its place
    // would fail this check.
    EXPECT_TRUE(sub->HasKey(QStringLiteral("kept")));
    EXPECT_TRUE(sub->HasKey(QStringLiteral("added")));
}

// Goes through what opening a store can meet: a good file, a missing one, one that is no usable
// document, a folder, and a good document with one bad value. Only the unusable document and the
// folder throw.
TEST(XMLDefaults, OpensAndLoadsAFileWithoutWritingIt)
{
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/prefs.xml");
    const QByteArray content = "<xmldict version=\"1.1\">\n\t<key>Subscribe</key>\n\t<true/>\n</xmldict>\n";
    {
        // The inner scope ends the life of the file object, which flushes and closes it. Without
        // that, the store opened next could find the file still empty.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    auto store = XMLDefaults::Open(std::make_shared<FolderItem>(path));
    EXPECT_TRUE(store->BooleanValue(QStringLiteral("Subscribe")));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Compared byte for byte, so even a rewrite that kept the values but changed the layout would
    // be noticed.
    EXPECT_EQ(f.readAll(), content);

    // A file that does not exist is no error: the result is a store that can be filled and saved
    // later.
    EXPECT_NO_THROW(XMLDefaults::Open(std::make_shared<FolderItem>(dir.path() + QStringLiteral("/missing.xml"))));
    struct Bad {
        const char* name;
        QByteArray content;
    };
    // The first text does not parse at all; the second is well-formed XML whose plist version is
    // above 1.0. Both reach the caller as the same exception, unlike LoadXML, which reports a
    // refusal by returning false.
    const Bad bad[] = {{"not XML", "<xmldict"}, {"refused root", "<plist version=\"2\"><dict/></plist>"}};
    for (const auto& b : bad) {
        SCOPED_TRACE(b.name);
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(b.content);
        // Closed by hand because the object lives to the end of the loop body, and the bytes must
        // be on disk before the store reads them.
        out.close();
        EXPECT_THROW(XMLDefaults::Open(std::make_shared<FolderItem>(path)), Platform::IOException);
    }
    // The path exists but names a folder, so it must not be treated like the missing file above.
    EXPECT_THROW(XMLDefaults::Open(std::make_shared<FolderItem>(dir.path())), Platform::IOException);
    // A date that does not convert is passed over; its neighbour is read.
    {
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write("<xmldict><key>d</key><date>soon</date><key>e</key><true/></xmldict>");
    }
    const auto read = XMLDefaults::Open(std::make_shared<FolderItem>(path));
    EXPECT_TRUE(read->BooleanValue(QStringLiteral("e")));
    EXPECT_FALSE(read->DefaultsHasKey(QStringLiteral("d")));
}

// The warning of a number passed over quotes the text as the element holds
// it (a no-break space before the digits shown, which makes it no number;
// XML white space at its ends not) and says
// whether it is no number or one beyond what a 64-bit integer holds; beside
// them the largest and smallest integers, which are read.
TEST(XMLDictionary, ANumberPassedOverIsQuotedWholeWithItsReason)
{
    // The two reasons are kept apart because they call for different repairs: the first is for
    // text that does not parse as a number, the second for a proper number that is too large or
    // too small.
    const QString noNumber = QStringLiteral("no number an \"integer\" element holds");
    const QString beyond = QStringLiteral("beyond the range an \"integer\" element holds");
    // The rows with an exponent of 999999999 stand for numbers that would take about a billion
    // digits to write out. The positive exponent is beyond the range, while the negative one
    // leaves a tiny fraction and is read. A no-break space matters only in front of the digits;
    // after them, the number still reads.
    const struct {
        QString element;
        QString quoted; // empty: read
        QString reason;
    } cases[] = {
        {"<integer>&#xA0;3</integer>", QStringLiteral("\"\u00A03\""), noNumber},
        {"<integer>\n 3&#xA0;</integer>", {}, {}},
        {"<integer> many </integer>", "\" many \"", noNumber},
        {"<integer>1e999999999</integer>", "\"1e999999999\"", beyond},
        {"<integer>-1e999999999</integer>", "\"-1e999999999\"", beyond},
        {"<integer>18446744073709551616</integer>", "\"18446744073709551616\"", beyond},
        {"<integer>-9223372036854775809</integer>", "\"-9223372036854775809\"", beyond},
        {"<integer>18446744073709551615</integer>", {}, {}},
        {"<integer>-9223372036854775808</integer>", {}, {}},
        {"<integer>1e-999999999</integer>", {}, {}},
        {"<real>&#xA0;1.5</real>", QStringLiteral("\"\u00A01.5\""), "no number a \"real\" element holds"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.element.toStdString());
        auto target = std::make_shared<Dictionary>();
        // Created inside the loop and before the load, so the warnings counted below belong to
        // this row alone.
        SettingsTest::LogCapture log;
        ASSERT_TRUE(XMLDictionary::LoadXML(target, "<xmldict version=\"1.1\"><key>n</key>" + c.element + "</xmldict>"));
        if (c.quoted.isEmpty()) {
            EXPECT_TRUE(log.warnings.isEmpty()) << log.warnings.join(u'|').toStdString();
            EXPECT_TRUE(target->HasKey("n"));
            continue;
        }
        // Must stop the test when it fails, since the next statement indexes the first warning.
        ASSERT_EQ(log.warnings.size(), 1);
        // The complete message is compared. For the row with many it reads: The entry "n" is
        // passed over: " many " is no number an "integer" element holds. The blanks inside the
        // quotes are those of the element.
        EXPECT_EQ(log.warnings[0].toStdString(),
                  ("The entry \"n\" is passed over: " + c.quoted + " is " + c.reason).toStdString());
    }
}

// A number element is read from its text as XML gives it: its character data,
// CDATA included, XML white space (space, tab, CR, LF) off its ends, every
// digit as written whatever the exponent; one that is no number of its kind
// (a text without a number at its start, NBSP or U+FEFF before the digits, an
// element inside) is passed over with its key named, never read as 0. Each
// row is beside the written form that reads; the values are the digits as
// written, by arithmetic.
TEST(XMLDictionary, ANumberIsItsTextAsXMLGivesItOrPassedOverNamingItsKey)
{
    // The exponent rows all come to 9007199254740993, which is 2^53 + 1 and has no exact double.
    // 900719925474099.3e1 moves the point one place right and 90071992547409930e-1 one place left;
    // a reader that went through a double would end on an even neighbour. Infinity is a number for
    // a real element but not for an integer one, and only the complete word counts, so infinite is
    // passed over.
    const struct {
        const char* entries; // inside <xmldict version="1.1">
        const char* tree;
        const char* passedOver; // the key named in the warning; null for none
    } cases[] = {
        {"<key>i</key><integer>3</integer>", "{\"i\"=i:3}", nullptr},
        {"<key>i</key><integer> 3 </integer>", "{\"i\"=i:3}", nullptr},
        {"<key>i</key><integer>\n\t\t3\r\n\t</integer>", "{\"i\"=i:3}", nullptr},
        {"<key>i</key><integer><![CDATA[3]]></integer>", "{\"i\"=i:3}", nullptr},
        {"<key>i</key><integer> <![CDATA[-3]]>\n</integer>", "{\"i\"=i:-3}", nullptr},
        {"<key>i</key><integer>9007199254740993e0</integer>", "{\"i\"=i:9007199254740993}", nullptr},
        {"<key>i</key><integer>900719925474099.3e1</integer>", "{\"i\"=i:9007199254740993}", nullptr},
        {"<key>i</key><integer>90071992547409930e-1</integer>", "{\"i\"=i:9007199254740993}", nullptr},
        {"<key>i</key><integer>-0.5e0</integer>", "{\"i\"=i:0}", nullptr},
        {"<key>i</key><integer>\u00A03</integer>", "{}", "i"},
        {"<key>i</key><integer>\uFEFF3</integer>", "{}", "i"},
        {"<key>i</key><integer>many</integer>", "{}", "i"},
        {"<key>i</key><integer></integer>", "{}", "i"},
        {"<key>i</key><integer><b>3</b></integer>", "{}", "i"},
        {"<key>i</key><integer>Infinity</integer>", "{}", "i"},
        {"<key>r</key><real>1.5</real>", "{\"r\"=r:1.5}", nullptr},
        {"<key>r</key><real>\n 1.5 \n</real>", "{\"r\"=r:1.5}", nullptr},
        {"<key>r</key><real><![CDATA[1.5]]></real>", "{\"r\"=r:1.5}", nullptr},
        {"<key>r</key><real>+infinity</real><key>s</key><real>Infinity</real><key>t</key><real>-Infinity</real>",
         "{\"r\"=r:inf, \"s\"=r:inf, \"t\"=r:-inf}", nullptr},
        {"<key>r</key><real>-NAN</real><key>s</key><real> +nan </real>", "{\"r\"=r:nan, \"s\"=r:nan}", nullptr},
        {"<key>r</key><real>\u00A01.5</real>", "{}", "r"},
        {"<key>r</key><real>\uFEFF1.5</real>", "{}", "r"},
        {"<key>r</key><real>x</real>", "{}", "r"},
        {"<key>r</key><real>infinite</real>", "{}", "r"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entries);
        auto target = std::make_shared<Dictionary>();
        SettingsTest::LogCapture log;
        ASSERT_TRUE(XMLDictionary::LoadXML(target, QStringLiteral("<xmldict version=\"1.1\">") +
                                                       QString::fromUtf8(c.entries) + QStringLiteral("</xmldict>")));
        EXPECT_EQ(SettingsTest::Describe(Variant(target)), QString::fromUtf8(c.tree));
        if (c.passedOver) {
            // One bad entry gives exactly one warning, so it is not reported a second time further
            // up.
            ASSERT_EQ(log.warnings.size(), 1);
            // Only the start of the message is checked here, as this table is about which key is
            // named.
            EXPECT_TRUE(log.warnings[0].startsWith(
                QStringLiteral("The entry \"%1\" is passed over: ").arg(QLatin1String(c.passedOver))))
                << log.warnings[0].toStdString();
        } else {
            EXPECT_TRUE(log.warnings.isEmpty()) << log.warnings.join(u'|').toStdString();
        }
    }
}

// An element of no kind the reader knows, in an array (at any depth) or
// under a key, is passed over and named in the log with the entry it stands
// for, as a value that does not convert is; the elements beside it are read,
// and an element of a known kind in other letter case is one of that kind.
TEST(XMLDictionary, AnElementOfNoKnownKindIsPassedOverAndNamed)
{
    // An unknown element is skipped together with its content: the string inside bogus yields
    // neither a value nor a warning of its own. The container around it stays, so an array or dict
    // whose only child is unknown comes out empty instead of vanishing. The log gives the name in
    // the letter case of the document, as with Odd.
    const struct {
        const char* entries; // inside <xmldict version="1.1">
        const char* tree;
        // The complete warnings in document order; an empty list means the row must log nothing.
        std::vector<const char*> logged;
    } cases[] = {
        {"<key>List</key><array><bogus>1</bogus><integer>2</integer></array>",
         "{\"List\"=[i:2]}",
         {"The entry without a key is passed over: \"bogus\" is no element of a value"}},
        {"<key>List</key><array><integer>1</integer><array><Odd/></array><bogus><string>x</string></bogus></array>",
         "{\"List\"=[i:1, []]}",
         {"The entry without a key is passed over: \"Odd\" is no element of a value",
          "The entry without a key is passed over: \"bogus\" is no element of a value"}},
        {"<key>a</key><bogus>1</bogus><key>b</key><true/>",
         "{\"b\"=true}",
         {"The entry \"a\" is passed over: \"bogus\" is no element of a value"}},
        {"<key>d</key><dict><key>in</key><x:y/></dict>",
         "{\"d\"={}}",
         {"The entry \"in\" is passed over: \"x:y\" is no element of a value"}},
        {"<key>List</key><array><INTEGER>2</INTEGER><True/></array>", "{\"List\"=[i:2, true]}", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entries);
        auto target = std::make_shared<Dictionary>();
        SettingsTest::LogCapture log;
        ASSERT_TRUE(XMLDictionary::LoadXML(target, QStringLiteral("<xmldict version=\"1.1\">") +
                                                       QString::fromUtf8(c.entries) + QStringLiteral("</xmldict>")));
        EXPECT_EQ(SettingsTest::Describe(Variant(target)), QString::fromUtf8(c.tree));
        QStringList logged;
        for (const char* line : c.logged) {
            logged << QString::fromUtf8(line);
        }
        // Comparing the lists checks number, order and wording in one go.
        EXPECT_EQ(log.warnings, logged) << log.warnings.join(u'|').toStdString();
    }
}

// Each kind whose text is read (integer, real, date, data, file, colour),
// with a value of it that reads beside one it cannot read: the one read as
// written (by arithmetic and Base64 by hand), the other left out and named in
// the log with its kind, never read as another value (a leading number, the
// Base64 digits among others, the colour 0, a colour's digits without its
// mark or past its eight).
TEST(XMLDictionary, AValueItsKindCannotReadIsLeftOutAndNamedWithItsKind)
{
    // The file row needs a path that exists wherever the test runs, so it uses the system's folder
    // for temporary files.
    const QByteArray place = QDir::tempPath().toUtf8();
    // The text of a file element is one Base64 run over a header line and the path on the line
    // after it.
    const QByteArray saveInfo = ("tessaly-saveinfo:1\n" + place).toBase64();
    // Many of the bad texts begin with something readable, which is what makes them useful: 12x
    // could pass for 12, 0x1F for 0, 2,5 for 2 and 1.5x for 1.5. For Base64, AA=C has a digit
    // after the padding, and a lone A carries 6 bits, too few for one byte. Empty text is a valid
    // block of zero bytes but no valid colour.
    const struct {
        const char* kind;
        QByteArray readable;
        // The expected description of the readable text. It is null for date and file, which are
        // compared in their own branches below.
        const char* value;
        const char* unreadable;
        const char* words;
    } cases[] = {
        {"integer", "12", "i:12", "12x", "no number an \"integer\" element holds"},
        {"integer", "1e3", "i:1000", "1e", "no number an \"integer\" element holds"},
        {"integer", "-7.9", "i:-7", "0x1F", "no number an \"integer\" element holds"},
        {"real", "1.5", "r:1.5", "1.5x", "no number a \"real\" element holds"},
        {"real", ".25e1", "r:2.5", "2,5", "no number a \"real\" element holds"},
        {"date", "2019-04-05 06:07:08", nullptr, "not a date", "no date a \"date\" element holds"},
        {"data", "AAEC", "b:000102", "!!!*", "no Base64 a \"data\" element holds"},
        {"data", "\n\tAAE=\n\t", "b:0001", "AA=C", "no Base64 a \"data\" element holds"},
        {"data", "", "b:", "A", "no Base64 a \"data\" element holds"},
        {"file", saveInfo, nullptr, "!!!*", "no Base64 a \"file\" element holds"},
        {"color", "#00FF8000", "c:ff8000", "#GG00ZZ", "no colour a \"color\" element holds"},
        {"color", "#1", "c:1", "", "no colour a \"color\" element holds"},
        {"color", "#0", "c:0", "#", "no colour a \"color\" element holds"},
        // The mark, then at most the eight digits of the packed value.
        {"color", "#FFFF", "c:ffff", "FFFF", "no colour a \"color\" element holds"},
        {"color", "#ABCDEF01", "c:abcdef01", "#123456789ABCDEF0123", "no colour a \"color\" element holds"},
        {"color", "#00000001", "c:1", "#000000001", "no colour a \"color\" element holds"},
        {"color", "#ff", "c:ff", "xFF", "no colour a \"color\" element holds"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + c.unreadable);
        const QByteArray kind(c.kind);
        // An empty bad text is written as a self-closing element, such as <color/>, and the
        // warning then quotes an empty text.
        const QByteArray bad = *c.unreadable ? "<" + kind + ">" + c.unreadable + "</" + kind + ">" : "<" + kind + "/>";
        auto target = std::make_shared<Dictionary>();
        SettingsTest::LogCapture log;
        // The good and the bad entry are in one document, so the bad one is shown to leave its
        // neighbour alone and the document accepted.
        ASSERT_TRUE(XMLDictionary::LoadXML(target, QString::fromUtf8("<xmldict version=\"1.1\"><key>good</key><" +
                                                                     kind + ">" + c.readable + "</" + kind +
                                                                     "><key>bad</key>" + bad + "</xmldict>")));
        ASSERT_TRUE(target->HasKey(QStringLiteral("good")));
        const Variant good = target->Value(QStringLiteral("good"));
        if (kind == "date") {
            EXPECT_EQ(good.ToDate()->SQLDateTime(), QString::fromLatin1(c.readable));
        } else if (kind == "file") {
            // The path comes back without the header line that was encoded in front of it.
            EXPECT_EQ(SettingsTest::Describe(good), "f:" + QString::fromUtf8(place));
        } else {
            EXPECT_EQ(SettingsTest::Describe(good), QString::fromLatin1(c.value));
        }
        EXPECT_FALSE(target->HasKey(QStringLiteral("bad")));
        // Exactly one warning also shows that the readable entry was taken without complaint.
        ASSERT_EQ(log.warnings.size(), 1) << log.warnings.join(u'|').toStdString();
        EXPECT_EQ(log.warnings[0], QStringLiteral("The entry \"bad\" is passed over: \"%1\" is %2")
                                       .arg(QString::fromLatin1(c.unreadable), QString::fromLatin1(c.words)));
    }
}
