/*
 * Packs small JSON documents into enciphered, compressed Base64 text and checks that unpacking
 * gives the same bytes back. Damaged text, a wrong key or a document over its size limit must
 * raise an exception, and a log line must name the table and the reason. Log lines are caught by
 * replacing Qt's message handler, which is shared by the whole process, for the life of a
 * LogCapture object.
 */
#include "platform/DataTable.h"
#include "platform/Errors.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QStringList>
#include <gtest/gtest.h>

#include <functional>

using namespace Platform;

namespace {

// Collects what the loader writes to the log while a test runs.
class LogCapture {
public:
    LogCapture()
    {
        // The lines are shared by all captures, so those of an earlier one are dropped before the
        // handler goes in.
        sLines.clear();
        mPrevious = qInstallMessageHandler(&LogCapture::Handler);
    }
    ~LogCapture() { qInstallMessageHandler(mPrevious); }
    static const QStringList& Lines() { return sLines; }

private:
    static void Handler(QtMsgType, const QMessageLogContext&, const QString& message) { sLines << message; }
    // Static because Qt takes a plain function as its handler, which has no object to write to.
    static inline QStringList sLines;
    QtMessageHandler mPrevious;
};

// In a raw string the escape stays as six characters, so the packed bytes are plain ASCII. Only
// the JSON parser turns it into the accented letter that the first test looks for.
const QByteArray kDocument = QByteArrayLiteral(R"([{"AI":"01","Notes":"\u00e9"}])");
const QByteArray kKey = DataTable::KeyFromHex("00112233445566778899aabbccddeeff");

struct BadTable {
    const char* name;
    // A function, so the text is made when the loop reaches the case.
    std::function<QByteArray()> stored;
    std::int64_t limit;
    const char* logged; // part of the log line
};

} // namespace

TEST(DataTable, PackedDocumentUnpacksUnchanged)
{
    const QByteArray stored = DataTable::Pack(kDocument, kKey);
    EXPECT_NE(stored, kDocument.toBase64());
    EXPECT_EQ(DataTable::Unpack(QStringLiteral("test"), stored, 1000, kKey), kDocument);
    const QJsonDocument json = DataTable::UnpackJson(QStringLiteral("test"), stored, 1000, kKey);
    EXPECT_EQ(json.array().at(0).toObject().value(QStringLiteral("Notes")).toString(), QStringLiteral("\u00e9"));
    // A limit of exactly the document's size is enough.
    EXPECT_EQ(DataTable::Unpack(QStringLiteral("test"), stored, kDocument.size(), kKey), kDocument);
}

// Pack and Unpack fall back on the same key when none is given, so a table packed without a key
// unpacks without one.
TEST(DataTable, BuiltInKeyIsSixteenBytes)
{
    EXPECT_EQ(DataTable::BuiltInKey().size(), 16);
    const QByteArray stored = DataTable::Pack(kDocument);
    EXPECT_EQ(DataTable::Unpack(QStringLiteral("test"), stored, 1000), kDocument);
}

TEST(DataTable, RefusedTablesRaiseAndAreLogged)
{
    const QByteArray good = DataTable::Pack(kDocument, kKey);
    // 5000 spaces and the two brackets make 5002 bytes, one more than the limit of 5001 used
    // below.
    const QByteArray big = DataTable::Pack(QByteArray(5000, ' ') + "[]", kKey);
    // The shortened table loses three bytes of the enciphered data and is then encoded again. Its
    // Base64 is valid, so it gets as far as the check for whole blocks. An empty table is already
    // refused as Base64.
    const BadTable cases[] = {
        {"not Base64", [] { return QByteArrayLiteral("AAAA*AAA"); }, 1000, "not Base64"},
        {"empty", [] { return QByteArray(); }, 1000, "not Base64"},
        {"cut short", [&] { return QByteArray::fromBase64(good).chopped(3).toBase64(); }, 1000, "whole blocks"},
        {"other key",
         [&] { return DataTable::Pack(kDocument, DataTable::KeyFromHex("ffeeddccbbaa99887766554433221100")); }, 1000,
         "not loaded"},
        {"over the limit", [&] { return big; }, 5001, "larger than its limit of 5001 bytes"},
        {"one byte over", [&] { return good; }, kDocument.size() - 1, "larger than its limit"},
    };
    for (const BadTable& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        EXPECT_THROW(DataTable::Unpack(QStringLiteral("\"sample\""), c.stored(), c.limit, kKey), RuntimeException);
        // last() must not be called on an empty list, so the test stops here if nothing was
        // logged.
        ASSERT_FALSE(LogCapture::Lines().isEmpty());
        EXPECT_TRUE(LogCapture::Lines().last().contains(QLatin1String(c.logged)))
            << LogCapture::Lines().last().toStdString();
        EXPECT_TRUE(LogCapture::Lines().last().contains(QLatin1String("\"sample\"")));
    }
}

// Text that is not Base64 or not JSON is a format error, a document over its limit is out of
// bounds, and a bad key is an invalid argument.
TEST(DataTable, KindsOfRefusal)
{
    const QByteArray good = DataTable::Pack(kDocument, kKey);
    LogCapture log;
    EXPECT_THROW(DataTable::Unpack(QStringLiteral("t"), "@@@@", 1000, kKey), UnsupportedFormatException);
    EXPECT_THROW(DataTable::Unpack(QStringLiteral("t"), good, 10, kKey), OutOfBoundsException);
    // This table unpacks without trouble; only the parser refuses the unfinished array.
    EXPECT_THROW(DataTable::UnpackJson(QStringLiteral("t"), DataTable::Pack("[1,", kKey), 1000, kKey),
                 UnsupportedFormatException);
    // One byte short of the sixteen a key needs. The two below fail as hex: the first is too
    // short, the second has the right length but starts with letters that are not hex digits.
    EXPECT_THROW(DataTable::Unpack(QStringLiteral("t"), good, 1000, QByteArray(15, 'k')), InvalidArgumentException);
    EXPECT_THROW(DataTable::KeyFromHex("0011"), InvalidArgumentException);
    EXPECT_THROW(DataTable::KeyFromHex("zz112233445566778899aabbccddeeff"), InvalidArgumentException);
}

TEST(DataTable, ScaledLimitFollowsTheDecipheredSize)
{
    // 100000 spaces pack into a few hundred bytes: ten times that is far less.
    const QByteArray document = "[" + QByteArray(100000, ' ') + "]";
    const QByteArray stored = DataTable::Pack(document, kKey);
    const std::int64_t deciphered = QByteArray::fromBase64(stored).size();
    // The refusal below depends on this: if ten times the deciphered size reached the document's
    // size, a minimum of 1000 would be enough.
    ASSERT_LT(10 * deciphered, document.size());

    LogCapture log;
    // The minimum counts here, because it is larger than ten times the deciphered size.
    EXPECT_EQ(DataTable::Unpack(QStringLiteral("t"), stored, DataTable::OutputLimit::AtLeast(document.size()), kKey),
              document);
    EXPECT_THROW(DataTable::Unpack(QStringLiteral("t"), stored, DataTable::OutputLimit::AtLeast(1000), kKey),
                 OutOfBoundsException);

    // A document that does not compress gets room from its own size.
    QByteArray noise;
    // Numbers in base 36 with little repetition between them, starting 0, 63z, so the text stays
    // large when packed.
    for (int i = 0; i < 4000; ++i) {
        noise += QByteArray::number((i * 7919) % 104729, 36);
    }
    const QByteArray text = "[\"" + noise + "\"]";
    // The minimum of 10 bytes is far too small for this text, so the room must come from ten times
    // its deciphered size.
    EXPECT_EQ(
        DataTable::Unpack(QStringLiteral("t"), DataTable::Pack(text, kKey), DataTable::OutputLimit::AtLeast(10), kKey),
        text);
}
