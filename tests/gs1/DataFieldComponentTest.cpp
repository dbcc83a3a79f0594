/*
 * Checks how short format texts such as "N14" or "[N..6]" become a type, a length range and an
 * optional flag, and how these are worded for display. FromString is the strict way in and throws
 * on a bad text, while ComponentsFromString takes a whole format and leaves out the pieces it
 * can't read. The split tests look at the result through DisplayDescription alone, since its
 * wording shows type, range and optional flag together.
 */
#include "gs1/DataFieldComponent.h"
#include "platform/Errors.h"

#include <QStringList>
#include <gtest/gtest.h>

using Zephral::DataFieldComponent;
using Types = DataFieldComponent::Types;

namespace {

struct ComponentCase {
    const char* text;
    Types type;
    std::int64_t minimum;
    std::int64_t maximum;
    bool optional;
    bool fixed;
    const char* description;
};

QString Descriptions(const QString& format)
{
    QStringList words;
    for (const auto& component : DataFieldComponent::ComponentsFromString(format)) {
        words << component->DisplayDescription();
    }
    return words.join(QLatin1Char('|'));
}

} // namespace

TEST(DataFieldComponent, ReadsComponentTexts)
{
    // A component is fixed when both lengths are equal and above zero, so "N2..2" is fixed and
    // "N0" is not. "X..0" keeps its minimum of 1 over a maximum of 0, which is worded as
    // open-ended, "1+".
    const ComponentCase cases[] = {
        {"N14", Types::Numeric, 14, 14, false, true, "14 Digits"},
        {"X..20", Types::Alphanumeric, 1, 20, false, false, "1\u201320 Characters"},
        {"[N..6]", Types::Numeric, 1, 6, true, false, "Optional 1\u20136 Digits"},
        {"Y4..8", Types::Alphanumeric, 4, 8, false, false, "4\u20138 Characters"},
        {"N2..2", Types::Numeric, 2, 2, false, true, "2 Digits"},
        {"N0", Types::Numeric, 0, 0, false, false, "Digits"},
        {"X..0", Types::Alphanumeric, 1, 0, false, false, "1+ Characters"},
        {"x..20", Types::Alphanumeric, 1, 20, false, false, "1\u201320 Characters"},
        {"N[6]", Types::Numeric, 6, 6, true, true, "Optional 6 Digits"},
        {"[+N6]", Types::Numeric, 6, 6, true, true, "Optional 6 Digits"},
    };
    for (const ComponentCase& c : cases) {
        SCOPED_TRACE(c.text);
        const auto component = DataFieldComponent::FromString(QString::fromUtf8(c.text));
        EXPECT_EQ(component->Type(), c.type);
        EXPECT_EQ(component->MinimumLength(), c.minimum);
        EXPECT_EQ(component->MaximumLength(), c.maximum);
        EXPECT_EQ(component->IsOptional(), c.optional);
        EXPECT_EQ(component->FixedLength(), c.fixed);
        EXPECT_EQ(component->DisplayDescription(), QString::fromUtf8(c.description));
    }
}

TEST(DataFieldComponent, RefusesTextsThatAreNoComponent)
{
    // "N3..2" is refused for its reversed range, although "X..0" above, with no written minimum,
    // is accepted.
    for (const char* text : {"", "N", "N..", "N3..2", "N1..2..3", "NA", "Q5", "Na..3", "N..x", "[]"}) {
        SCOPED_TRACE(text);
        EXPECT_THROW(DataFieldComponent::FromString(QString::fromLatin1(text)), Platform::InvalidArgumentException);
    }
}

TEST(DataFieldComponent, SplitsFormatsAndSkipsBadPieces)
{
    // A bracket starts a new piece even when the plus stands inside it: "N4+N6[+N6]" gives three
    // components, the last one optional.
    const struct {
        const char* format;
        const char* descriptions;
    } cases[] = {
        {"N2+N14", "2 Digits|14 Digits"},
        {"N4+N6[+N6]", "4 Digits|6 Digits|Optional 6 Digits"},
        {"N2+Q5+N3", "2 Digits|3 Digits"},
        {"N3+N13[+X..17]", "3 Digits|13 Digits|Optional 1\u201317 Characters"},
        {"", ""},
        {"+++", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        EXPECT_EQ(Descriptions(QString::fromLatin1(c.format)), QString::fromUtf8(c.descriptions));
    }
}

TEST(DataFieldComponent, DescribesComponentsBuiltDirectly)
{
    EXPECT_EQ(DataFieldComponent(Types::Alphanumeric, 3, 1, true).DisplayDescription(),
              QStringLiteral("Optional 3+ Characters"));
    EXPECT_EQ(DataFieldComponent(Types::Numeric, 0, 5, false).DisplayDescription(), QStringLiteral("Digits"));
    // Equal lengths of zero don't count as fixed here either, just as with "N0".
    EXPECT_FALSE(DataFieldComponent(Types::Numeric, 0, 0, false).FixedLength());
}
