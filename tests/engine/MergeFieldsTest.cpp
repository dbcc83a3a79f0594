/*
 * Checks that tags in double square brackets are replaced by field values when an object's text is
 * read. Replacement is a single pass over the stored text, so a tag that arrives inside a value
 * stays as it is and the result cannot grow from field to field.
 */
#include "engine/ArtisticTextObject.h"

#include <gtest/gtest.h>

namespace {

using Fields = ArtisticTextObject::MergeFieldList;

QString Filled(const QString& text, const Fields& fields)
{
    ArtisticTextObject object;
    object.SetText(text);
    object.SetMergeFields(std::make_shared<const Fields>(fields));
    return object.Text();
}

TEST(MergeFields, TagsOfTheStoredTextAreFilledOnce)
{
    struct Case {
        const char* text;
        Fields fields;
        const char* filled;
    };
    // Names match in any letter case. With three brackets the inner pair forms the tag and the
    // outer brackets stay, giving "[1]". An unclosed tag, an unknown name and an empty name are
    // left as written, the last even when a field with an empty name exists.
    const Case cases[] = {
        {"Lot [[Lot]]", {{"Lot", "A-1"}}, "Lot A-1"},
        {"[[lot]]/[[LOT]]", {{"Lot", "7"}}, "7/7"},
        {"[[K1]] [[K2]]", {{"K1", "[[K2]]"}, {"K2", "x"}}, "[[K2]] x"},
        {"[[K2]] [[K1]]", {{"K1", "[[K2]]"}, {"K2", "x"}}, "x [[K2]]"},
        {"[[Self]]", {{"Self", "[[Self]][[Self]]"}}, "[[Self]][[Self]]"},
        {"[[[a]]]", {{"a", "1"}}, "[1]"},
        {"[[a]", {{"a", "1"}}, "[[a]"},
        {"[[unknown]] [[]]", {{"a", "1"}, {"", "empty"}}, "[[unknown]] [[]]"},
        // Two fields of one name: the first in the table wins.
        {"[[Size]]", {{"size", "S"}, {"Size", "M"}}, "S"},
        {"no tags", {{"a", "1"}}, "no tags"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Filled(QString::fromUtf8(c.text), c.fields), QString::fromUtf8(c.filled)) << c.text;
    }
}

TEST(MergeFields, AChainOfFieldsCannotGrowTheText)
{
    // Each value names the next field twice: filled again and again this
    // would double 40 times.
    Fields fields;
    for (int i = 0; i < 40; ++i) {
        fields.emplace_back(QStringLiteral("K%1").arg(i), QStringLiteral("[[K%1]][[K%1]]").arg(i + 1));
    }
    EXPECT_EQ(Filled("[[K0]]", fields), "[[K1]][[K1]]");
    const QString many = QString("[[K0]]").repeated(1000);
    // Each tag of 6 characters becomes 12, so 1000 tags give 12000 characters, however long the
    // chain of fields is.
    EXPECT_EQ(Filled(many, fields).size(), 12 * 1000);
}

} // namespace
