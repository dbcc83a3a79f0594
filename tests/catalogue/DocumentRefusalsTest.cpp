// Every entry the tool refuses in a document, found at once: each refused
// entry is named by its key and its place, the first as the tool's own
// judgement names it, and a document with its refused entries mended draws.
#include "catalogue/DocumentVerdict.h"
#include "catalogue/Symbology.h"
#include "engine/BarcodeSettings.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <algorithm>

namespace {

struct Case {
    const char* text;
    // The refused entries' places (lines of text, from 0), the first named first.
    std::vector<std::int64_t> refused;
    // The text with each refused entry mended: the valid neighbour.
    const char* mended;
    // What a refused entry gives way to, as an editor's fresh settings.
    const char* standIn = "";
};

std::shared_ptr<BarcodeSettings> Settings(const char* text)
{
    return BarcodeSettings::FromString(QByteArray(text));
}

TEST(DocumentRefusalsTest, EveryRefusedEntryIsNamedAtItsPlaceAndTheMendedNeighbourDraws)
{
    const Case cases[] = {
        {"% Symbology: Code 39\n% Value: ABC\n% Margin Left: x\n% Border Weight: 99\n"
         "% Trim Marks: Maybe\n",
         {2, 3, 4},
         "% Symbology: Code 39\n% Value: ABC\n% Margin Left: 5\n% Border Weight: 2\n"
         "% Trim Marks: Yes\n"},
        {"% Symbology: Code 128\n% Trim Marks: Maybe\n% Value: ABC\xc3\xa9\xe2\x82\xac\n",
         {1, 2},
         "% Symbology: Code 128\n% Trim Marks: No\n% Value: XYZ\n",
         "% Value: XYZ\n"},
        {"% Symbology: Code 128\n% Value: ABC\n% Text Object Side: 2\n% Text Object Text: One\n"
         "% Text Object Side: 9\n% Text Object Text: Two\n% Text Object Side: 2\n% Text Object Text: Three\n",
         {4},
         "% Symbology: Code 128\n% Value: ABC\n% Text Object Side: 2\n% Text Object Text: One\n"
         "% Text Object Side: 3\n% Text Object Text: Two\n% Text Object Side: 2\n% Text Object Text: Three\n"},
        // Two text objects each with a refused entry of the same key: two refusals.
        {"% Symbology: Code 128\n% Value: ABC\n% Text Object Side: 9\n% Text Object Text: One\n"
         "% Text Object Side: 2\n% Text Object Text: Two\n% Text Object Side: 7\n% Text Object Text: Three\n",
         {2, 6},
         "% Symbology: Code 128\n% Value: ABC\n% Text Object Side: 1\n% Text Object Text: One\n"
         "% Text Object Side: 2\n% Text Object Text: Two\n% Text Object Side: 4\n% Text Object Text: Three\n"},
        // Two text objects refused alike before a valid one: each refused
        // occurrence is named, the valid one is not.
        {"% Symbology: Code 128\n% Value: ABC\n% Text Object Side: 9\n% Text Object Text: One\n"
         "% Text Object Side: 9\n% Text Object Text: Two\n% Text Object Side: 2\n% Text Object Text: Three\n",
         {2, 4},
         "% Symbology: Code 128\n% Value: ABC\n% Text Object Side: 1\n% Text Object Text: One\n"
         "% Text Object Side: 1\n% Text Object Text: Two\n% Text Object Side: 2\n% Text Object Text: Three\n"},
        // Two refused entries of one text object.
        {"% Symbology: Code 128\n% Value: ABC\n% Text Object Side: 9\n% Text Object Justification: 5\n"
         "% Text Object Text: One\n",
         {2, 3},
         "% Symbology: Code 128\n% Value: ABC\n% Text Object Side: 1\n% Text Object Justification: 3\n"
         "% Text Object Text: One\n"},
        // A refused element is set aside whole: its valid neighbour is not named.
        {"% Symbology: DataBar Expanded\n% Element Application Identifier: 10\n% Element Data Field: ABC123\n"
         "% Element Application Identifier: 01\n% Element Data Field: 09501101530004\n",
         {4},
         "% Symbology: DataBar Expanded\n% Element Application Identifier: 10\n% Element Data Field: ABC123\n"
         "% Element Application Identifier: 01\n% Element Data Field: 09501101530003\n"},
        {"% Symbology: DataBar Expanded Stacked\n% Element Application Identifier: 01\n"
         "% Element Data Field: 09501101530004\n% Element Application Identifier: 10\n"
         "% Element Data Field: ABC123\n",
         {2},
         "% Symbology: DataBar Expanded Stacked\n% Element Application Identifier: 01\n"
         "% Element Data Field: 09501101530003\n% Element Application Identifier: 10\n"
         "% Element Data Field: ABC123\n"},
        // Two refused elements among valid ones, with a text object's refused entry.
        {"% Symbology: GS1-128\n% Element Application Identifier: 01\n% Element Data Field: 09501101530004\n"
         "% Element Application Identifier: 10\n% Element Data Field: ABC123\n"
         "% Element Application Identifier: 17\n% Element Data Field: 991399\n"
         "% Text Object Side: 9\n% Text Object Text: One\n",
         {2, 6, 7},
         "% Symbology: GS1-128\n% Element Application Identifier: 01\n% Element Data Field: 09501101530003\n"
         "% Element Application Identifier: 10\n% Element Data Field: ABC123\n"
         "% Element Application Identifier: 17\n% Element Data Field: 991231\n"
         "% Text Object Side: 1\n% Text Object Text: One\n"},
        // A refused value that reads as the name of an entry set aside is
        // still refused: what a reason names is told by its data.
        {"% Symbology: Code 128\n% Value: ABC\n% Margins: Maybe\n% Text Object Side: Margins\n"
         "% Text Object Text: One\n",
         {2, 3},
         "% Symbology: Code 128\n% Value: ABC\n% Margins: Yes\n% Text Object Side: 2\n% Text Object Text: One\n"},
        // A size the encoder's own fitting would override, refused only for
        // what stands in for the refused fitting: not listed.
        {"% Symbology: ISBN\n% Value: 9780306406157\n% ISBN Text Auto Width: Maybe\n% ISBN Text Size: 7.00000000\n",
         {2},
         "% Symbology: ISBN\n% Value: 9780306406157\n% ISBN Text Auto Width: 0\n% ISBN Text Size: 7.00000000\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto settings = Settings(c.text);
        const auto refusals = DocumentVerdict::Refusals(settings, Settings(c.standIn).get());
        std::vector<std::int64_t> places;
        QStringList words;
        for (const auto& refusal : refusals) {
            places.push_back(refusal.index);
            words << refusal.message;
            ASSERT_GE(refusal.index, 0);
            EXPECT_EQ(refusal.key, settings->Key(refusal.index));
            // Each refusal's words name its own entry.
            EXPECT_TRUE(refusal.message.contains(QStringLiteral("\"%1\"").arg(refusal.key)))
                << refusal.message.toStdString();
        }
        std::vector<std::int64_t> sorted = places;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(sorted, c.refused) << words.join(QStringLiteral(" | ")).toStdString();
        // The first is the one the tool's judgement names, in its words.
        const auto judged = DocumentVerdict::Judged(settings);
        ASSERT_TRUE(judged.has_value());
        ASSERT_FALSE(refusals.empty());
        EXPECT_EQ(refusals.front().message, judged->message);
        EXPECT_EQ(refusals.front().key, judged->key);
        // The valid neighbour draws and is refused nothing.
        EXPECT_FALSE(DocumentVerdict::Judged(Settings(c.mended)).has_value());
        EXPECT_TRUE(DocumentVerdict::Refusals(Settings(c.mended)).empty());
    }
}

// The catalogue's sample settings with the value given in place of theirs
// and the extra entries after it.
std::shared_ptr<BarcodeSettings> WithValue(const BarcodeSettings& sample, const QString& value,
                                           const QStringList& extra = {})
{
    auto made = std::make_shared<BarcodeSettings>();
    for (std::int64_t i = 0; i < sample.Count(); ++i) {
        if (sample.Key(i).compare(QStringLiteral("Value"), Qt::CaseInsensitive) == 0) continue;
        made->Add(sample.Key(i), sample.Value(i));
    }
    made->Add(QStringLiteral("Value"), value);
    for (qsizetype i = 0; i + 1 < extra.size(); i += 2) made->Add(extra[i], extra[i + 1]);
    return made;
}

// Every symbology of the catalogue whose value can be refused, its value
// refused beside another refused entry of the artwork, judged with a new
// editor's empty value as the stand-in: both are listed, the first as the
// tool's judgement names it, the value in the words it is refused in alone,
// the other in the words its valid-value neighbour is refused in.
TEST(DocumentRefusalsTest, ARefusedValueWhoseStandInIsRefusedLeavesTheOtherRefusalsListed)
{
    const QStringList other{QStringLiteral("Trim Marks"), QStringLiteral("Maybe")};
    const QStringList refusedValues{QStringLiteral("ABC\u00e9\u20ac"), QStringLiteral("\u20ac"),
                                    QStringLiteral("\x01")};
    const auto standIn = Settings("% Value: \n");
    QStringList judged;
    for (const auto& record : Zephral::Symbology::Symbologies()) {
        const auto sample = BarcodeSettings::FromString(record->PreviewSettings().toLatin1());
        if (!sample || DocumentVerdict::Judged(sample)) continue;
        const QString valid = DocumentVerdict::LastValue(*sample, QStringLiteral("Value"));
        for (const QString& value : refusedValues) {
            const auto refusedValue = DocumentVerdict::Judged(WithValue(*sample, value));
            if (!refusedValue || refusedValue->key != QStringLiteral("Value")) continue;
            SCOPED_TRACE((record->Name() + QStringLiteral(" / ") + value).toStdString());
            judged << record->Name();
            // The valid neighbour: the value drawn, the other entry alone refused.
            const auto neighbour = WithValue(*sample, valid, other);
            const auto otherJudged = DocumentVerdict::Judged(neighbour);
            ASSERT_TRUE(otherJudged.has_value());
            EXPECT_EQ(otherJudged->key, other[0]);
            EXPECT_TRUE(otherJudged->message.contains(QStringLiteral("\"Trim Marks\"")))
                << otherJudged->message.toStdString();
            const auto alone = DocumentVerdict::Refusals(neighbour, standIn.get());
            ASSERT_EQ(alone.size(), 1u);
            EXPECT_EQ(alone[0].message, otherJudged->message);

            const auto settings = WithValue(*sample, value, other);
            const auto refusals = DocumentVerdict::Refusals(settings, standIn.get());
            QStringList words;
            for (const auto& refusal : refusals) words << refusal.message;
            EXPECT_EQ(refusals.size(), 2u) << words.join(QStringLiteral(" | ")).toStdString();
            if (refusals.size() != 2) break;
            // The first as the tool's judgement names it; the value in the
            // words it is refused in alone, the other in its neighbour's.
            EXPECT_EQ(refusals[0].message, DocumentVerdict::Judged(settings)->message);
            const auto& valueRefusal = refusals[0].key == QStringLiteral("Value") ? refusals[0] : refusals[1];
            const auto& otherRefusal = refusals[0].key == QStringLiteral("Value") ? refusals[1] : refusals[0];
            EXPECT_EQ(valueRefusal.key, QStringLiteral("Value"));
            EXPECT_EQ(valueRefusal.index, settings->Count() - 2);
            EXPECT_EQ(valueRefusal.message, refusedValue->message);
            EXPECT_EQ(otherRefusal.key, other[0]);
            EXPECT_EQ(otherRefusal.index, settings->Count() - 1);
            EXPECT_EQ(otherRefusal.message, otherJudged->message);
            break;
        }
    }
    EXPECT_TRUE(judged.contains(QStringLiteral("Code 128"), Qt::CaseInsensitive)) << judged.join(", ").toStdString();
}

// Coupons of an (8110), then elements of identifiers the coupon does not
// take, many times over: each one alike, of other data each, or both, past
// what GS1-128 carries. Every such element is listed, each by its own
// identifier entry in the words the tool refuses it in alone, and the rest
// (the (8110)) draws.
TEST(DocumentRefusalsTest, EveryElementOfAnIdentifierTheCouponDoesNotTakeIsListedAndTheRestDraws)
{
    const QByteArray head = "% Symbology: UPC-A Plus GS1-128\n% Value: 036000291452\n"
                            "% Element Application Identifier: 8110\n"
                            "% Element Data Field: 106141416543213500110000310123196000\n";
    struct List {
        int count;
        const char* identifier;
        bool otherData;
    };
    const List lists[] = {
        {999, "10", false}, {250, "10", false}, {400, "10", true}, {300, "91", true}, {1, "10", false}};
    for (const List& list : lists) {
        QByteArray text = head;
        for (int i = 0; i < list.count; ++i) {
            const QByteArray data = list.otherData ? "AB" + QByteArray::number(i) : QByteArray("ABC123");
            text += "% Element Application Identifier: " + QByteArray(list.identifier) +
                    "\n% Element Data Field: " + data + "\n";
        }
        SCOPED_TRACE(std::to_string(list.count) + " (" + list.identifier + ")");
        const auto document = BarcodeSettings::FromString(text);
        const std::vector<DocumentVerdict::Judgement> refusals = DocumentVerdict::Refusals(document);
        ASSERT_EQ(refusals.size(), std::size_t(list.count));
        for (int i = 0; i < list.count; ++i) {
            const DocumentVerdict::Judgement& refusal = refusals[std::size_t(i)];
            EXPECT_FALSE(refusal.ofList);
            // The element's identifier is the entry after the (8110)'s two, two a element.
            const std::int64_t identifier = 4 + 2 * std::int64_t(i);
            EXPECT_TRUE(refusal.index == identifier || refusal.index == identifier + 1) << refusal.index;
            QByteArray alone = head.left(head.indexOf("% Element"));
            alone += "% Element Application Identifier: " + document->Value(identifier).toLatin1() +
                     "\n% Element Data Field: " + document->Value(identifier + 1).toLatin1() + "\n";
            const auto judged = DocumentVerdict::Judged(BarcodeSettings::FromString(alone));
            ASSERT_TRUE(judged.has_value());
            EXPECT_EQ(refusal.message, judged->message);
        }
        EXPECT_FALSE(DocumentVerdict::Judged(BarcodeSettings::FromString(head)));
    }
}

TEST(DocumentRefusalsTest, AReasonThatNamesNoEntryEndsTheList)
{
    // A document naming no symbology is refused whole, by an entry it lacks.
    const auto refusals = DocumentVerdict::Refusals(Settings("% Value: 1\n"));
    ASSERT_FALSE(refusals.empty());
    EXPECT_EQ(refusals.front().message, DocumentVerdict::Judged(Settings("% Value: 1\n"))->message);
}

} // namespace
