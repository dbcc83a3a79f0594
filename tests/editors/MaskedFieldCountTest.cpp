// Every field of every editor whose form (its validation mask) limits its
// digits, filled to its form with seeded digits, then given more digits at a
// seeded place by a key, a paste and an input method: refused, the field
// unchanged, and the words count what the form counts, the digits of the
// text the field would hold, against the digits its form holds (or, where a
// limit of characters beside it refuses the text first, its characters).
#include "editors/support/EditorHarness.h"

#include "platform/forms/DesktopTextField.h"
#include "support/TableTurn.h"
#include "support/WaysIntoAField.h"

#include <QCoreApplication>

#include <algorithm>
#include <random>

namespace {

using TestSupport::Way;

class MaskedFieldCountTest : public EditorHarness::Harness {};

bool IsDigitPlace(QChar c)
{
    return c == u'#' || c == u'9' || c == u'0';
}

TEST_F(MaskedFieldCountTest, AFieldFullToItsFormCountsTheDigitsItWouldHold)
{
    SCOPED_TRACE(TestSupport::TableTurnTrace());
    std::mt19937 random(static_cast<std::mt19937::result_type>(TestSupport::TableTurn()));
    const auto digit = [&] { return QChar(u'0' + std::uniform_int_distribution<int>(0, 9)(random)); };
    QStringList masks;
    int refusals = 0;
    ForEachEnterableField([&](StandardEditorWindow&, Platform::DesktopTextField& field) {
        const QString mask = field.ValidationMask();
        if (mask.isEmpty() || mask.contains(u'C')) return;
        masks << mask;
        const int places = static_cast<int>(std::count_if(mask.begin(), mask.end(), IsDigitPlace));
        const QString opened = field.Text();
        for (const Way way : {Way::Typed, Way::EditMenu, Way::Composed}) {
            for (int round = 0; round < 3; ++round) {
                // The form filled: a digit at each place, its own characters between.
                QString full;
                for (const QChar c : mask) full += IsDigitPlace(c) ? digit() : c;
                QString more;
                const int count = way == Way::Typed ? 1 : std::uniform_int_distribution<int>(1, 3)(random);
                for (int i = 0; i < count; ++i) more += digit();
                const int at = std::uniform_int_distribution<int>(0, static_cast<int>(full.size()))(random);
                SCOPED_TRACE(mask.toStdString() + ": \"" + more.toStdString() + "\" into \"" + full.toStdString() +
                             "\" at " + std::to_string(at) + ", " + TestSupport::Named(way));
                field.SetText(full);
                ASSERT_EQ(field.Text(), full) << "the form's text is the field's";
                field.setFocus();
                field.setCursorPosition(at);
                const std::size_t told = dialogs->Messages().size();
                TestSupport::Enter(field, way, more);
                EXPECT_EQ(field.Text().toStdString(), full.toStdString()) << "refused whole";
                ASSERT_EQ(dialogs->Messages().size(), told + 1);
                QString would = full;
                would.insert(at, more);
                // A limit of characters beside the form, where the text passes it, counts characters.
                const std::int64_t maximum = field.MaximumCharactersAllowed();
                const bool characters = maximum > 0 && would.size() > maximum;
                const auto digits = std::count_if(would.begin(), would.end(), [](QChar c) { return c.isDigit(); });
                EXPECT_EQ(dialogs->Messages().back().Explanation.toStdString(),
                          QStringLiteral("With it the field would hold %1 %2, and it holds at most %3. The field "
                                         "is unchanged.")
                              .arg(characters ? would.size() : digits)
                              .arg(characters ? QStringLiteral("characters") : QStringLiteral("digits"))
                              .arg(characters ? maximum : places)
                              .toStdString());
                ++refusals;
            }
        }
        field.SetText(opened);
        clock.Advance(1000);
    });
    // The factor's form and the bar height's among them.
    EXPECT_TRUE(masks.contains(QStringLiteral("9.9999"))) << masks.join(u' ').toStdString();
    EXPECT_TRUE(masks.contains(QStringLiteral("99.999"))) << masks.join(u' ').toStdString();
    EXPECT_GT(refusals, 0);
}

} // namespace
