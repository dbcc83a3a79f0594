// Every entry the tool refuses in a document, found at once: each refused
// entry is named by its key and its place, the first as the tool's own
// judgement names it, and a document with its refused entries mended draws.
#include "catalogue/DocumentVerdict.h"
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

TEST(DocumentRefusalsTest, AReasonThatNamesNoEntryEndsTheList)
{
    // A document naming no symbology is refused whole, by an entry it lacks.
    const auto refusals = DocumentVerdict::Refusals(Settings("% Value: 1\n"));
    ASSERT_FALSE(refusals.empty());
    EXPECT_EQ(refusals.front().message, DocumentVerdict::Judged(Settings("% Value: 1\n"))->message);
}

} // namespace
