/*
 * Checks the table of GS1 Application Identifiers (AIs) in two ways. The static functions of
 * ApplicationIdentifierMetadata answer from the built-in table, which is held against GS1's syntax
 * dictionary read from the source tree. Separate ApplicationIdentifierTable objects are built from
 * small JSON documents, which the helpers below write and pack, to show what happens with
 * incomplete, repeated, misshapen or oversized input. A table reads its documents at its first
 * use, so most tests ask straight away, and others call Load() or start many threads to show that
 * this reading happens once.
 */
#include "gs1/ApplicationIdentifierMetadata.h"
#include "gs1/ValidatorErrorDescription.h"
#include "platform/DataTable.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <latch>
#include <thread>
#include <vector>

using Zephral::ApplicationIdentifierMetadata;
using Zephral::ApplicationIdentifierTable;

namespace {

// Writes a record with all seven keys, since one that lacks a key spoils the whole table (see
// LoadsAllOrNothingOnce). Description and title are made from the AI, "D10" and "T10" for 10, and
// Notes is present but empty.
QJsonObject Record(const QString& ai, const QString& format, const QString& regEx, bool fnc1 = true)
{
    return QJsonObject{{QStringLiteral("AI"), ai},          {QStringLiteral("Description"), QStringLiteral("D") + ai},
                       {QStringLiteral("Format"), format},  {QStringLiteral("Data Title"), QStringLiteral("T") + ai},
                       {QStringLiteral("FNC1"), fnc1},      {QStringLiteral("RegEx"), regEx},
                       {QStringLiteral("Notes"), QString()}};
}

QByteArray Packed(const QJsonDocument& document)
{
    return Platform::DataTable::Pack(document.toJson(QJsonDocument::Compact));
}

// A complete set of four patterns. The raw AI pattern is simply "10", which later tests look for
// as the sign that this document was read.
QByteArray Patterns()
{
    return Packed(
        QJsonDocument(QJsonObject{{QStringLiteral("Application Identifier Formatted"), QStringLiteral("\\((?:10)\\)")},
                                  {QStringLiteral("Application Identifier Raw"), QStringLiteral("10")},
                                  {QStringLiteral("Element String Formatted"), QStringLiteral("\\(10\\)[A-Z]+")},
                                  {QStringLiteral("Element String Raw"), QStringLiteral("10[A-Z]+")}}));
}

// The returned table is built directly in the caller's variable, so this works even for a type
// that can be neither copied nor moved. Tests that care only about records leave the patterns at
// their default.
ApplicationIdentifierTable Table(const QJsonArray& records, const QByteArray& patterns = Patterns())
{
    return ApplicationIdentifierTable(Packed(QJsonDocument(records)), patterns, Platform::DataTable::BuiltInKey());
}

// Every AI of GS1's syntax dictionary with its "*" flag (predefined length, no FNC1).
QList<QPair<QString, bool>> DictionaryAIs()
{
    QFile file(TestSupport::SourceDir() + QStringLiteral("/resources/data/gs1/gs1-syntax-dictionary.txt"));
    // An ASSERT cannot be used in a function that returns a value. If the file does not open, the
    // list stays empty, and the callers stop on that.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    QList<QPair<QString, bool>> ais;
    // Captures the first AI, the end of a range if there is one, and the flags, which run up to
    // the first blank or the first of N, X, Y, Z or "[", where the format begins. Lines that do
    // not start with digits are passed over.
    static const QRegularExpression entry(QStringLiteral("^(\\d+)(?:-(\\d+))?\\s+([^\\sNXYZ\\[]*)"));
    for (const QByteArray& line : file.readAll().split('\n')) {
        const QRegularExpressionMatch m = entry.match(QString::fromUtf8(line));
        if (!m.hasMatch()) {
            continue;
        }
        const QString first = m.captured(1);
        const QString last = m.captured(2).isEmpty() ? first : m.captured(2);
        // A range such as 3100-3105 becomes six entries. Going through int drops leading zeros, so
        // each number is padded to the width of the first: "01" becomes 1 and then "01" again. An
        // entry without a range runs through the loop once.
        for (int n = first.toInt(); n <= last.toInt(); ++n) {
            ais.append({QString::number(n).rightJustified(first.size(), QLatin1Char('0')),
                        m.captured(3).contains(QLatin1Char('*'))});
        }
    }
    return ais;
}

} // namespace

TEST(ApplicationIdentifierTable, BuiltInTableHoldsEveryDictionaryAIWithItsFNC1Flag)
{
    const auto ais = DictionaryAIs();
    // Without this an unreadable dictionary would leave the loop with nothing to do and the test
    // would pass.
    ASSERT_FALSE(ais.isEmpty());
    for (const auto& [ai, predefined] : ais) {
        SCOPED_TRACE(ai.toStdString());
        EXPECT_TRUE(ApplicationIdentifierMetadata::HasMetadata(ai));
        EXPECT_EQ(ApplicationIdentifierMetadata::DataRequiresFNC1Delimiter(ai), !predefined);
    }
    // AIs are looked up as whole strings: "1" is the beginning of 10 and "010" has its value, yet
    // neither is found. An unknown AI counts as needing the FNC1 delimiter, has no fixed length
    // and matches no data.
    for (const char* absent : {"3106", "23", "1", "010", ""}) {
        SCOPED_TRACE(absent);
        EXPECT_FALSE(ApplicationIdentifierMetadata::HasMetadata(QLatin1String(absent)));
        EXPECT_TRUE(ApplicationIdentifierMetadata::DataRequiresFNC1Delimiter(QLatin1String(absent)));
        EXPECT_FALSE(ApplicationIdentifierMetadata::DataFixedLength(QLatin1String(absent)));
        EXPECT_FALSE(ApplicationIdentifierMetadata::DataMatchesFormat(QLatin1String(absent), QStringLiteral("1")));
    }
    EXPECT_FALSE(ApplicationIdentifierMetadata::RegExElementStringFormatted().isEmpty());
    EXPECT_FALSE(ApplicationIdentifierMetadata::RegExElementStringRaw().isEmpty());
    EXPECT_FALSE(ApplicationIdentifierMetadata::RegExApplicationIdentifierFormatted().isEmpty());
    EXPECT_FALSE(ApplicationIdentifierMetadata::RegExApplicationIdentifierRaw().isEmpty());
}

TEST(ApplicationIdentifierTable, BuiltInRecordsDeriveTheirFields)
{
    // Lengths count the data field without the AI's own digits and add up over its components. For
    // 253, 13 digits and an optional 1 to 17 characters give 13 to 30, for 3932 3 digits and 1 to
    // 15 give 4 to 18. One component that allows characters makes the whole field non-numeric, as
    // in 253.
    const struct {
        const char* ai;
        bool fixed;
        bool numeric;
        std::int64_t minimum;
        std::int64_t maximum;
        const char* description;
    } cases[] = {
        {"01", true, true, 14, 14, "14 Digits"},
        {"10", false, false, 1, 20, "1\u201320 Characters"},
        {"253", false, false, 13, 30, "13 Digits, Optional 1\u201317 Characters"},
        {"3103", true, true, 6, 6, "6 Digits"},
        {"3932", false, true, 4, 18, "3 Digits, 1\u201315 Digits"},
        {"8008", false, true, 8, 12, "6 Digits, 2 Digits, Optional 2 Digits, Optional 2 Digits"},
        {"8030", false, false, 1, 90, "1\u201390 Characters"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ai);
        const auto record = ApplicationIdentifierMetadata::Lookup(QLatin1String(c.ai));
        ASSERT_TRUE(record);
        EXPECT_EQ(record->FixedLength(), c.fixed);
        EXPECT_EQ(record->IsNumeric(), c.numeric);
        EXPECT_EQ(record->MinimumFieldLength(), c.minimum);
        EXPECT_EQ(record->MaximumFieldLength(), c.maximum);
        EXPECT_EQ(record->DisplayFormatDescription(), QString::fromUtf8(c.description));
        // The static functions must give the same answers as the record they are derived from.
        EXPECT_EQ(ApplicationIdentifierMetadata::DataMinimumLength(QLatin1String(c.ai)), c.minimum);
        EXPECT_EQ(ApplicationIdentifierMetadata::DataMaximumLength(QLatin1String(c.ai)), c.maximum);
        EXPECT_EQ(ApplicationIdentifierMetadata::DataMustBeNumeric(QLatin1String(c.ai)), c.numeric);
        EXPECT_EQ(ApplicationIdentifierMetadata::DataFixedLength(QLatin1String(c.ai)), c.fixed);
    }
    EXPECT_EQ(ApplicationIdentifierMetadata::Lookup(QStringLiteral("8110"))->DataTitle(),
              QStringLiteral("COUPON CODE"));
}

TEST(ApplicationIdentifierTable, DataFieldsMatchTheirFormats)
{
    // The data is given without its AI. For 10 both letter cases pass but a space does not. 423
    // takes its digits in groups of three, so "123456" fits and "1234" leaves one digit over. 8030
    // takes "-" and "_" but refuses "+".
    const struct {
        const char* ai;
        const char* data;
        bool matches;
    } cases[] = {
        {"01", "12345678901231", true},
        {"01", "1234567890123", false},
        {"01", "1234567890123A", false},
        {"10", "abc-12/x", true},
        {"10", "", false},
        {"10", "ABC 12", false},
        {"253", "1234567890123", true},
        {"253", "1234567890123SERIAL", true},
        {"8010", "AB-12/#", true},
        {"8010", "ab", false}, // the 39-character set is upper case only
        {"8030", "QUJD-_=", true},
        {"8030", "QU+", false},
        {"423", "123456", true},
        {"423", "1234", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.ai) + " " + c.data);
        EXPECT_EQ(ApplicationIdentifierMetadata::DataMatchesFormat(QLatin1String(c.ai), QLatin1String(c.data)),
                  c.matches);
    }
}

// Every refusal of every AI's data field, in the editor's paragraphs and on
// the tool's one line, ends each sentence with one full stop.
TEST(ApplicationIdentifierTable, EveryRefusalOfADataFieldEndsEachSentenceOnce)
{
    // The text must end in one full stop that directly follows a character other than a stop,
    // colon or blank. The second pattern finds two such marks with nothing but blanks between
    // them, as in "data.." or "data: .", anywhere in the text.
    static const QRegularExpression ended(QStringLiteral("[^.:\\s]\\.$"));
    static const QRegularExpression stopped(QStringLiteral("[.:]\\s*[.:]"));
    const auto expectEndedOnce = [](const QString& text) {
        EXPECT_TRUE(ended.match(text).hasMatch()) << text.toStdString();
        EXPECT_FALSE(stopped.match(text).hasMatch()) << text.toStdString();
    };
    const auto ais = DictionaryAIs();
    ASSERT_FALSE(ais.isEmpty());
    for (const auto& [ai, predefined] : ais) {
        SCOPED_TRACE(ai.toStdString());
        const auto record = ApplicationIdentifierMetadata::Lookup(ai);
        ASSERT_TRUE(record);
        // The empty first entry asks for the message given when no particular check is named, so
        // an AI without checks is tested as well.
        QStringList checks{QString()};
        // A component such as "N14,csum,gcppos2" begins with its format. Dropping that first part
        // leaves the names of the checks.
        for (const QString& component : record->Checks().split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            checks << component.split(QLatin1Char(',')).mid(1);
        }
        for (const QString& check : checks) {
            const QString message = GS1ElementStringMessages::ValidatorErrorDescription(
                8, QString(), ai, QString(), QString(), check); // a data field not in the required format
            const QStringList paragraphs = message.split(QStringLiteral("\n\n"));
            for (qsizetype n = 0; n < paragraphs.size(); ++n) {
                // A colon may end a paragraph only where another follows for it to introduce. The
                // last paragraph still has to end in a full stop.
                if (n + 1 < paragraphs.size() && paragraphs[n].endsWith(QLatin1Char(':'))) continue;
                expectEndedOnce(paragraphs[n]);
            }
        }
        // At least one character, so that the filled strings below do not turn into further copies
        // of the empty one.
        const auto minimum = std::max<qsizetype>(record->MinimumFieldLength(), 1);
        // Five kinds of data: none at all, the shortest allowed length filled with a sign, a
        // letter or a digit, and one digit more than the maximum, which is 21 digits for AI 10.
        // Not each of them is wrong for each AI, so only those that yield a fault are looked at.
        for (const QString& data :
             {QString(), QString(minimum, QLatin1Char('#')), QString(minimum, QLatin1Char('A')),
              QString(minimum, QLatin1Char('1')), QString(record->MaximumFieldLength() + 1, QLatin1Char('1'))}) {
            if (const auto fault = GS1ElementStringMessages::ElementStringFault(ai, data)) {
                expectEndedOnce(fault->reason);
            }
        }
    }
}

TEST(ApplicationIdentifierTable, RecordsBuiltFromValues)
{
    // The first component of a format describes the AI itself. "N2" alone therefore leaves no data
    // field: both lengths are 0, which counts as fixed and numeric, and the description is empty.
    const ApplicationIdentifierMetadata ownOnly(QStringLiteral("99"), {}, QStringLiteral("N2"), {}, true, {}, {});
    EXPECT_TRUE(ownOnly.FixedLength());
    EXPECT_TRUE(ownOnly.IsNumeric());
    EXPECT_EQ(ownOnly.MinimumFieldLength(), 0);
    EXPECT_EQ(ownOnly.MaximumFieldLength(), 0);
    EXPECT_EQ(ownOnly.DisplayFormatDescription(), QString());

    // After the leading N2 come 4 digits and up to 10 optional characters, so the data is 4 to 14
    // long. The pattern covers the data only; the AI is not part of it.
    const ApplicationIdentifierMetadata mixed(QStringLiteral("98"), {}, QStringLiteral("N2+N4[+X..10]"), {}, true,
                                              QStringLiteral("[0-9]{4}[A-Z]{0,10}"), {});
    EXPECT_EQ(mixed.MinimumFieldLength(), 4);
    EXPECT_EQ(mixed.MaximumFieldLength(), 14);
    EXPECT_FALSE(mixed.FixedLength());
    EXPECT_FALSE(mixed.IsNumeric());
    // Lower case passes although the pattern says [A-Z], so matching ignores letter case. An
    // element string must begin with the AI, here 98 before 1234, while a data field must not.
    EXPECT_TRUE(mixed.MatchesElementString(QStringLiteral("981234abc")));
    EXPECT_TRUE(mixed.MatchesDataField(QStringLiteral("1234ABC")));
    EXPECT_FALSE(mixed.MatchesElementString(QStringLiteral("1234ABC")));
    // In a regular expression a plain "$" also matches before a final line feed, so this row holds
    // only if the match is tied to the very end of the data.
    EXPECT_FALSE(mixed.MatchesDataField(QStringLiteral("1234ABC\n")));

    // The character class is never closed, so the pattern is invalid. Such a record matches
    // nothing, and asking it neither throws nor lets data through.
    const ApplicationIdentifierMetadata broken(QStringLiteral("97"), {}, QStringLiteral("N2+X3"), {}, true,
                                               QStringLiteral("[A-Z"), {});
    EXPECT_FALSE(broken.MatchesDataField(QStringLiteral("ABC")));
}

TEST(ApplicationIdentifierTable, LoadsAllOrNothingOnce)
{
    // One record without its Notes key is enough to leave the table empty, the complete record for
    // 3103 included.
    QJsonObject noNotes = Record(QStringLiteral("21"), QStringLiteral("N2+X..20"), QStringLiteral(".*"));
    noNotes.remove(QStringLiteral("Notes"));
    ApplicationIdentifierTable table =
        Table({Record(QStringLiteral("3103"), QStringLiteral("N4+N2"), QStringLiteral("[0-9]{2}")), noNotes});
    // The second call must change nothing; a failed reading is not taken up again.
    table.Load();
    table.Load();
    for (const char* ai : {"3103", "21"}) {
        EXPECT_FALSE(table.HasMetadata(QLatin1String(ai)));
        EXPECT_FALSE(table.Lookup(QLatin1String(ai)));
    }
    // The built-in answers take over.
    const struct {
        // These answers come from rules apart from the records and can differ from them: 253 has a
        // minimum of 14 and is numeric here, but 13 and not numeric in the built-in table. An AI
        // the rules do not know, such as 3700 or 31A0, gives a maximum of 0 and a minimum of 1.
        // Note that the maximum comes first in these rows.
        const char* ai;
        std::int64_t maximum;
        std::int64_t minimum;
        bool numeric;
    } legacy[] = {
        {"3103", 6, 6, true}, {"3902", 15, 1, false}, {"3932", 18, 4, false}, {"9999", 0, 1, false},
        {"99", 30, 1, false}, {"10", 20, 1, false},   {"8020", 25, 1, false}, {"", 0, 1, false},
        {"010", 0, 1, false}, {"1", 0, 1, false},     {"31A0", 0, 1, false},  {"00", 18, 18, true},
        {"3699", 6, 6, true}, {"3700", 0, 1, false},  {"253", 30, 14, true},  {"412", 13, 13, true},
    };
    for (const auto& c : legacy) {
        SCOPED_TRACE(c.ai);
        EXPECT_EQ(table.DataMaximumLength(QLatin1String(c.ai)), c.maximum);
        EXPECT_EQ(table.DataMinimumLength(QLatin1String(c.ai)), c.minimum);
        EXPECT_EQ(table.DataMustBeNumeric(QLatin1String(c.ai)), c.numeric);
        // Without records no AI counts as having a predefined length, not even 00, whose minimum
        // and maximum are both 18.
        EXPECT_TRUE(table.DataRequiresFNC1Delimiter(QLatin1String(c.ai)));
        EXPECT_FALSE(table.DataFixedLength(QLatin1String(c.ai)));
    }
    // The pattern document is read on its own.
    EXPECT_EQ(table.RegExApplicationIdentifierRaw(), QStringLiteral("10"));
}

TEST(ApplicationIdentifierTable, ReadsRecordsInOrderAndOnlyOnce)
{
    // The number, text, array and null between the two records are skipped and do no harm, unlike
    // an object that lacks a key. Both records are for 10, and the later one replaces the earlier.
    ApplicationIdentifierTable table =
        Table({Record(QStringLiteral("10"), QStringLiteral("N2+X..5"), QStringLiteral("[A-Z]{1,5}")), 7,
               QStringLiteral("text"), QJsonArray{1}, QJsonValue(),
               Record(QStringLiteral("10"), QStringLiteral("N2+X..20"), QStringLiteral("[A-Z]{1,20}"), false)});
    const auto first = table.Lookup(QStringLiteral("10"));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->Format(), QStringLiteral("N2+X..20")); // the later record stays
    EXPECT_EQ(table.DataMaximumLength(QStringLiteral("10")), 20);
    EXPECT_FALSE(table.DataRequiresFNC1Delimiter(QStringLiteral("10")));
    EXPECT_TRUE(table.DataMatchesFormat(QStringLiteral("10"), QStringLiteral("abc")));
    EXPECT_FALSE(table.DataMatchesFormat(QStringLiteral("10"), QString()));
    // Loading after the first use must not read the records again. A new reading would make a new
    // object, and the pointer held in first would no longer be equal.
    table.Load();
    EXPECT_EQ(table.Lookup(QStringLiteral("10")), first);
}

TEST(ApplicationIdentifierTable, FirstUsesOnManyThreadsAtOnceShareOneReading)
{
    ApplicationIdentifierTable table =
        Table({Record(QStringLiteral("10"), QStringLiteral("N2+X..20"), QStringLiteral("[A-Z]{1,20}"), false)});
    constexpr int kThreads = 8;
    // Holds each thread back until all eight have arrived, so that their first uses of the table
    // fall as close together as possible.
    std::latch start(kThreads);
    // Sized in advance and never resized while the threads run. Each thread writes only to its own
    // index, so no lock is needed.
    std::vector<std::shared_ptr<ApplicationIdentifierMetadata>> records(kThreads);
    std::vector<QString> patterns(kThreads);
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i) {
        // The index is captured by value because the loop goes on changing it. The rest is
        // captured by reference, which holds because the threads are joined before those variables
        // go out of scope.
        threads.emplace_back([&, i] {
            start.arrive_and_wait();
            // Even threads ask for a record first and odd ones for a pattern, so the two documents
            // are first requested in both orders.
            if (i % 2 == 0) {
                records[i] = table.Lookup(QStringLiteral("10"));
                patterns[i] = table.RegExApplicationIdentifierRaw();
            } else {
                patterns[i] = table.RegExApplicationIdentifierRaw();
                records[i] = table.Lookup(QStringLiteral("10"));
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    ASSERT_TRUE(records[0]);
    EXPECT_EQ(records[0]->Format(), QStringLiteral("N2+X..20"));
    for (int i = 0; i < kThreads; ++i) {
        // Equal pointers, not merely equal contents, show that the records were read once and
        // shared.
        EXPECT_EQ(records[i], records[0]);
        EXPECT_EQ(patterns[i].toStdString(), "10");
    }
}

TEST(ApplicationIdentifierTable, BuiltInLoadedInTheBackgroundAnswersItsFirstUse)
{
    // Nothing waits for the background work. The questions that follow must get full answers
    // whether it has finished, is still running or has not begun.
    ApplicationIdentifierMetadata::LoadInBackground();
    // AI 01 has a predefined length in GS1's syntax dictionary.
    EXPECT_TRUE(ApplicationIdentifierMetadata::HasMetadata(QStringLiteral("01")));
    EXPECT_TRUE(ApplicationIdentifierMetadata::DataFixedLength(QStringLiteral("01")));
    EXPECT_EQ(ApplicationIdentifierMetadata::DataMaximumLength(QStringLiteral("01")), 14);
}

TEST(ApplicationIdentifierTable, DocumentsOfTheWrongShape)
{
    // A table whose root is an object stays empty.
    ApplicationIdentifierTable object(Packed(QJsonDocument(QJsonObject{{QStringLiteral("AI"), QStringLiteral("10")}})),
                                      Patterns(), Platform::DataTable::BuiltInKey());
    EXPECT_FALSE(object.HasMetadata(QStringLiteral("10")));

    // A pattern document without "Element String Raw" sets the three others.
    ApplicationIdentifierTable partial = Table(
        {}, Packed(QJsonDocument(QJsonObject{{QStringLiteral("Application Identifier Formatted"), QStringLiteral("a")},
                                             {QStringLiteral("Application Identifier Raw"), QStringLiteral("b")},
                                             {QStringLiteral("Element String Formatted"), QStringLiteral("c")}})));
    // A missing pattern costs only itself, whereas a missing key in a record costs the whole
    // table.
    EXPECT_EQ(partial.RegExApplicationIdentifierFormatted(), QStringLiteral("a"));
    EXPECT_EQ(partial.RegExApplicationIdentifierRaw(), QStringLiteral("b"));
    EXPECT_EQ(partial.RegExElementStringFormatted(), QStringLiteral("c"));
    EXPECT_EQ(partial.RegExElementStringRaw(), QString());

    // A pattern document over its size limit sets none of them.
    const QString huge(ApplicationIdentifierTable::kPatternLimit, QLatin1Char('x'));
    ApplicationIdentifierTable big =
        Table({}, Packed(QJsonDocument(QJsonObject{{QStringLiteral("Application Identifier Raw"), huge}})));
    EXPECT_EQ(big.RegExApplicationIdentifierRaw(), QString());
    EXPECT_FALSE(big.HasMetadata(QStringLiteral("10")));
}
