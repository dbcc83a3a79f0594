/*
 * Checks the element value class: which display texts it keeps, which characters it strips from
 * identifier and data, and what cloning and joining do. The display text is judged at construction
 * against identifier and data; if it is refused, DisplayText builds "(identifier)data" instead.
 */
#include "gs1/GS1ElementString.h"
#include "platform/Errors.h"

#include <gtest/gtest.h>

namespace {

QString Q(const char* text)
{
    return QString::fromUtf8(text);
}

} // namespace

TEST(GS1ElementString, AcceptsOnlyDisplayTextsOfTheElementItself)
{
    // A refused display text raises no error. "(10)ABC13" names other data than ABC12, so the
    // built "(10)ABC12" is shown, and with empty identifier and data the built form is "()".
    const struct {
        const char* ai;
        const char* data;
        const char* displayText;
        const char* shown;
    } cases[] = {
        {"10", "ABC12", "(10)ABC12", "(10)ABC12"},
        {"10", "ABC12", "(10) ABC 12", "(10) ABC 12"},
        {"10", "ABC12", "10 ABC12", "10 ABC12"},
        {"10", "ABC12", "10ABC12", "10ABC12"},
        {"10", "ABC12", "(10)ABC13", "(10)ABC12"},
        {"10", "ABC12", "(10)abc12", "(10)ABC12"},
        {"10", "ABC12", "(10) abc12", "(10) abc12"},
        {"10", "ABC12", "", "(10)ABC12"},
        {"", "", "", "()"},
        {"", "", " \t", " \t"},
        {"", "", "( )", "( )"},
        {"", "", "(x)", "()"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.displayText);
        GS1ElementString element(Q(c.ai), Q(c.data), Q(c.displayText));
        EXPECT_EQ(element.DisplayText(), Q(c.shown));
    }
}

TEST(GS1ElementString, KeepsIdentifierAndDataToPlainAscii)
{
    GS1ElementString element(Q("1\u00e40"), Q("\u00c4B1\u20ac\U0001F600"));
    EXPECT_EQ(element.ApplicationIdentifier(), Q("10"));
    EXPECT_EQ(element.DataField(), Q("B1"));
    element.SetDataField(Q("\u0141X\x7f"));
    EXPECT_EQ(element.DataField(), Q("X\x7f"));
}

TEST(GS1ElementString, ClonesAndKeepsAStoredDisplayText)
{
    GS1ElementString element(Q("10"), Q("ABC12"), Q("10 ABC12"));
    element.SetDataField(Q("XYZ"));
    EXPECT_EQ(element.DisplayText(), Q("10 ABC12")); // not judged again

    // A clone made with false leaves the stored display text behind, so its text is built from the
    // current data, XYZ.
    const auto bare = element.Clone(false);
    EXPECT_EQ(bare->DisplayText(), Q("(10)XYZ"));
    GS1ElementString original(Q("10"), Q("ABC12"), Q("(10) ABC12"));
    const auto full = original.Clone(true);
    EXPECT_EQ(full->DisplayText(), Q("(10) ABC12"));
    // Changing the clone must not reach the element it came from.
    full->SetApplicationIdentifier(Q("21"));
    EXPECT_EQ(original.ApplicationIdentifier(), Q("10"));
}

TEST(GS1ElementString, JoinsDisplayTexts)
{
    const std::vector<std::shared_ptr<GS1ElementString>> elements = {
        std::make_shared<GS1ElementString>(Q("10"), Q("ABC12")),
        std::make_shared<GS1ElementString>(Q("21"), Q("X9"), Q("21 X9"))};
    EXPECT_EQ(GS1ElementString::ArrayDisplayText(elements), Q("(10)ABC1221 X9"));
    EXPECT_EQ(GS1ElementString::ArrayDisplayText({}), QString());
    // A null entry throws instead of being skipped, even after a good element.
    EXPECT_THROW(GS1ElementString::ArrayDisplayText({elements[0], nullptr}), Platform::NilObjectException);
}
