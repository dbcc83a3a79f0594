/*
 * Turns a value and its start and stop letters into a string of narrow and wide elements, then
 * sizes and draws the symbol from it. BarWidths rebuilds that string from the stored fields on
 * each call, and the widths and Render begin from it, with TwoWidth doing the layout. Settings
 * carry the value framed by its two letters, so the Value row, FieldShows and WrittenEntriesFault
 * take the frame apart first.
 */
#include "symbologies/twowidth/ZephralCodabar.h"

#include "engine/BarcodeSettings.h"
#include "engine/RenderSurface.h"
#include "engine/SettingsText.h"
#include "engine/StringParsing.h"
#include "engine/TextMeasurement.h"
#include "engine/ValueCalculations.h"
#include "platform/Errors.h"
#include "platform/MessageText.h"
#include "symbologies/common/LinearLimits.h"
#include "symbologies/common/LinearText.h"
#include "symbologies/common/SettingsTable.h"
#include "symbologies/common/SymbolSurface.h"
#include "symbologies/common/WrittenEntries.h"
#include "symbologies/twowidth/TwoWidth.h"

#include <algorithm>

namespace {

const QString kDataCharacters = QStringLiteral("0123456789-$:/.+");
// A character's place here is its row in the patterns of ElementWidths: data characters at 0 to
// 15, A to D at 16 to 19. Reordering either string changes the bars.
const QString kTableCharacters = kDataCharacters + QStringLiteral("ABCD");

bool IsStartStop(const QString& character)
{
    // The length comes first: contains would also accept an empty string or "AB".
    return character.size() == 1 && QStringLiteral("ABCD").contains(character, Qt::CaseInsensitive);
}

} // namespace

ZephralCodabar::ZephralCodabar() : TableSettings(Linear::Sizes{.minimumX = 0.191}, 2, 2.5) {}

// The limit is checked on the filtered text and before the assignment, so an overlong value throws
// and leaves the old one in place. "12 34" is kept as "1234".
void ZephralCodabar::SetValue(const QString& value)
{
    const QString kept = StringParsing::FilterCharset(value, kDataCharacters);
    LinearLimits::RequireValueCharacters(QStringLiteral("Codabar"), kept.size());
    pValue = kept;
}

bool ZephralCodabar::Carries(const QString& text)
{
    return StringParsing::IsCharsetSubset(text, kDataCharacters);
}

QString ZephralCodabar::Takes()
{
    return QStringLiteral("digits and - $ : / . +");
}

void ZephralCodabar::SetStartChar(const QString& character)
{
    if (IsStartStop(character)) pStartChar = character;
}

void ZephralCodabar::SetEndChar(const QString& character)
{
    if (IsStartStop(character)) pEndChar = character;
}

QString ZephralCodabar::ElementWidths(const QString& character)
{
    static const char* const patterns[20] = {
        "0000011", "0000110", "0001001", "1100000", "0010010", "1000010", "0100001", "0100100", "0110000", "1001000",
        "0001100", "0011000", "1000101", "1010001", "1010100", "0010101", "0011010", "0101001", "0001011", "0001110"};
    // Without this test an empty string would be found at index 0 and return the pattern of "0".
    if (character.size() != 1) return {};
    const qsizetype index = kTableCharacters.indexOf(character, 0, Qt::CaseInsensitive);
    return index < 0 ? QString() : QString::fromLatin1(patterns[index]);
}

// Seven elements and the narrow gap after them make eight, so the next character begins with a bar
// again; the stop character takes no gap. The value "1" between two letters A gives 7+1+7+1+7 = 23
// elements, or 35 modules at a ratio of 2.5.
QString ZephralCodabar::BarWidths() const
{
    QString elements = ElementWidths(pStartChar) + QLatin1Char('0');
    for (const QChar c : pValue) elements += ElementWidths(QString(c)) + QLatin1Char('0');
    return elements + ElementWidths(pEndChar);
}

QString ZephralCodabar::Text() const
{
    return mShowStartStop ? pStartChar + pValue + pEndChar : pValue;
}

double ZephralCodabar::TextPoints() const
{
    // The set size grows with the symbol: at ratio 2.5 and X 0.254 mm, (2.5 + 2) * 0.254 = 1.143,
    // so the factor is 1.
    return TextSize() * (pWNRatio + 2) * pXDimension / 1.143;
}

double ZephralCodabar::MillimeterWidth()
{
    if (!XInRange()) return 0;
    double modules = TwoWidth::Modules(BarWidths(), pWNRatio);
    if (mQuietZones) modules += 20;
    return modules * pXDimension;
}

double ZephralCodabar::PictureMillimeterWidth()
{
    return TwoWidth::CharactersPictureWidth(*this, BarWidths());
}

double ZephralCodabar::MillimeterHeight()
{
    if (!XInRange() || pBarHeight < 0) return 0;
    double barHeight = pBarHeight;
    // A height of 0 means automatic: 15% of the width of the bars alone, hence the margins taken
    // off again, and at least 5 mm. Bars 60 mm wide give 9 mm, bars 20 mm wide give 5.
    if (barHeight == 0) {
        const double width = MillimeterWidth() - (mQuietZones ? 20 * pXDimension : 0);
        barHeight = std::max(5.0, 0.15 * width);
    }
    if (!HasTextRow()) return barHeight;
    // The indicators share the text's row, so they are measured with it; the added pXDimension is
    // the gap above that row.
    const QString sample = IndicatorsDrawn() ? QStringLiteral("<>") + Text() : Text();
    return barHeight + pXDimension + LinearText::RowHeight(sample, TextFont(), TextPoints());
}

std::shared_ptr<RenderSurface> ZephralCodabar::Render(std::int64_t type)
{
    if (!SymbolSurface::Drawable(*this, type)) return nullptr;
    if (!XInRange() || pBarHeight < 0) return nullptr;
    // Start and stop characters alone carry no value: nothing is drawn, as
    // nothing is written.
    if (pValue.isEmpty()) return nullptr;
    const QString text = Text();
    return TwoWidth::DrawCharacters(*this, type, {BarWidths(), text, text, TextPoints(), HasTextRow()});
}

// The value is kept with its start and stop characters around it; an empty
// value is kept empty.
const ZephralCodabar::KeyTable& ZephralCodabar::Keys()
{
    using C = ZephralCodabar;
    static const KeyTable keys = {
        KeyTable::Custom(
            QStringLiteral("Value"),
            [](const C& c) { return c.Value().isEmpty() ? QString() : c.StartChar() + c.Value() + c.EndChar(); },
            [](C& c, const QString& value) {
                // A shorter text cannot hold both letters, so the encoder is left as it was.
                // "A12B" gives start A, value 12, stop B; a first or last character outside A to D
                // is cut off all the same, but the stored letter stays.
                if (value.size() < 2) return;
                c.SetStartChar(value.left(1));
                c.SetValue(value.mid(1, value.size() - 2));
                c.SetEndChar(value.right(1));
            }),
        TwoWidth::SizeKeys<C>(),
        Linear::MarginKeys<C>(),
        KeyTable::YesNo(QStringLiteral("Show Start Stop"), &C::ShowStartStop, &C::SetShowStartStop),
    };
    return keys;
}

// The field shows the data between the start and stop characters, which
// their menus show.
bool ZephralCodabar::FieldShows(const QString& text, const QString& written) const
{
    if (BarcodeBase::FieldShows(text, written)) return true;
    const auto startOrStop = [](QChar c) { return QStringLiteral("ABCDabcd").contains(c); };
    const QString shown = LettersAndDigits(text), wanted = LettersAndDigits(written);
    // The length test must precede front and back, which need a non-empty string. A field showing
    // "123" matches a written "A123B".
    return !shown.isEmpty() && wanted.size() > 2 && startOrStop(wanted.front()) && startOrStop(wanted.back()) &&
           wanted.mid(1, wanted.size() - 2) == shown;
}

// Only the start and stop characters are letters: a letter in the value is
// refused, as any other character SetValue would drop.
std::optional<QString> ZephralCodabar::ValueCharacterFault(const QString& text) const
{
    // Going by code points keeps a surrogate pair together, so the message names a whole
    // character.
    for (const char32_t c : text.toUcs4()) {
        if (Carries(QString::fromUcs4(&c, 1))) continue;
        return QStringLiteral("%1 holds %2, which Codabar does not carry between its start and stop characters: it "
                              "takes %3.")
            .arg(Platform::QuotedInMessage(text), Platform::CharacterInMessage(c), Takes());
    }
    return std::nullopt;
}

// The value is written as the start character, the data and the stop
// character; the encoder keeps the first and the last only when they are
// start and stop characters (A to D in either case), and of the data only the
// characters Codabar carries.
std::optional<BarcodeBase::ValueRefusal> ZephralCodabar::WrittenEntriesFault(const BarcodeSettings& given)
{
    const QString value = WrittenEntries::LastValue(given, QStringLiteral("Value"));
    if (value.size() >= 2) {
        ZephralCodabar probe;
        // The setter ignores what it cannot take, so reading the letter back shows whether it was
        // taken. The stop letter can be tested this way too, since both setters share IsStartStop.
        // The probe keeps this encoder's own letters unchanged.
        const auto startStop = [&probe](const QString& character) {
            probe.SetStartChar(character);
            return probe.StartChar() == character;
        };
        const QString ends = QStringLiteral("a Codabar value begins and ends with A, B, C or D");
        if (!startStop(value.left(1))) {
            return ValueRefusal{QStringLiteral("Value"),
                                QStringLiteral("%1 is no start character: %2")
                                    .arg(Platform::CharacterInMessage(value.front().unicode()), ends)};
        }
        if (!startStop(value.right(1))) {
            return ValueRefusal{QStringLiteral("Value"),
                                QStringLiteral("%1 is no stop character: %2")
                                    .arg(Platform::CharacterInMessage(value.back().unicode()), ends)};
        }
        const QString uncarried = WrittenEntries::Uncarried(value.mid(1, value.size() - 2), &Carries);
        if (!uncarried.isEmpty()) {
            return ValueRefusal{
                QStringLiteral("Value"),
                QStringLiteral("Codabar does not carry %1 between its start and stop characters: it takes %2 there")
                    .arg(uncarried, Takes())};
        }
    }
    return WrittenEntries::NoDataFault(given, Value(),
                                       QStringLiteral("the symbol has no data between its start and stop characters"));
}
