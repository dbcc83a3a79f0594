#include "symbologies/twowidth/ZephralCodabar.h"

#include "engine/BarcodeSettings.h"
#include "engine/RenderSurface.h"
#include "engine/SettingsText.h"
#include "engine/StringParsing.h"
#include "engine/TextMeasurement.h"
#include "engine/ValueCalculations.h"
#include "platform/Errors.h"
#include "symbologies/common/LinearLimits.h"
#include "symbologies/common/LinearText.h"
#include "symbologies/common/SettingsTable.h"
#include "symbologies/common/SymbolSurface.h"
#include "symbologies/twowidth/TwoWidth.h"

#include <algorithm>

using PictureFunctions::PaddingSides;

namespace {

const QString kDataCharacters = QStringLiteral("0123456789-$:/.+");
const QString kTableCharacters = kDataCharacters + QStringLiteral("ABCD");

bool IsStartStop(const QString& character)
{
    return character.size() == 1 && QStringLiteral("ABCD").contains(character, Qt::CaseInsensitive);
}

} // namespace

ZephralCodabar::ZephralCodabar() : TableSettings(Linear::Sizes{.minimumX = 0.191}, 2, 2.5) {}

void ZephralCodabar::SetValue(const QString& value)
{
    pValue = StringParsing::FilterCharset(value, kDataCharacters).left(LinearLimits::ValueCharacters);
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
    if (character.size() != 1) return {};
    const qsizetype index = kTableCharacters.indexOf(character, 0, Qt::CaseInsensitive);
    return index < 0 ? QString() : QString::fromLatin1(patterns[index]);
}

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
    return TextSize() * (pWNRatio + 2) * pXDimension / 1.143;
}

double ZephralCodabar::TextBlock(const QString& sample) const
{
    const auto font = TextFont();
    const double points = TextPoints();
    return PictureFunctions::TextHeightAsMeasurement(font, points, 4800) -
           PictureFunctions::TextPaddingMeasurement(sample, font, points, PaddingSides::Bottom, 600);
}

double ZephralCodabar::MillimeterWidth()
{
    if (!XInRange()) return 0;
    double modules = TwoWidth::Modules(BarWidths(), pWNRatio);
    if (mQuietZones) modules += 20;
    return modules * pXDimension;
}

double ZephralCodabar::MillimeterHeight()
{
    if (!XInRange() || pBarHeight < 0) return 0;
    double barHeight = pBarHeight;
    if (barHeight == 0) {
        const double width = MillimeterWidth() - (mQuietZones ? 20 * pXDimension : 0);
        barHeight = std::max(5.0, 0.15 * width);
    }
    if (!HasTextRow()) return barHeight;
    return barHeight + pXDimension + TextBlock(IndicatorsDrawn() ? QStringLiteral("<>") + Text() : Text());
}

std::shared_ptr<RenderSurface> ZephralCodabar::Render(std::int64_t type)
{
    if (type != 1 && type != 2) return nullptr;
    if (type == 1 && DPI() < 1) return nullptr;
    if (!XInRange() || pBarHeight < 0) return nullptr;
    const double x = pXDimension;
    const QString text = Text();
    const auto font = TextFont();
    const double points = TextPoints();
    double ascent = 0, textRow = 0;
    if (HasTextRow()) {
        ascent = PictureFunctions::TextAscentMeasurement(QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-.$/+%"),
                                                         font, points, 600);
        textRow = TextBlock(IndicatorsDrawn() ? QStringLiteral("<>") + text : text);
    }
    const double width = MillimeterWidth();
    const double height = MillimeterHeight();
    if (width <= 0 || height <= 0) return nullptr;
    double barHeight = height, barBottom = 0, baseline = 0;
    if (HasTextRow()) {
        barHeight = height - x - textRow;
        barBottom = height - barHeight;
        baseline = barBottom - x - ascent;
    }

    auto surface = SymbolSurface::Painted(*this, type, width, height);
    if (HasTextRow()) surface->SetFont(font, points, TextMetricKerning());
    if (IndicatorsDrawn()) {
        LinearText::DrawLeftIndicator(*surface, font, points, baseline);
    }
    const QString elements = BarWidths();
    if (elements.isEmpty()) return nullptr;
    TwoWidth::DrawBars(*surface, elements, mQuietZones ? 10 * x : 0, barBottom, barHeight, x, pWNRatio,
                       WidthAdjustment(), DPI());
    if (HumanReadable()) {
        const double textWidth = PictureFunctions::StringWidthAsMeasurement(text, font, points, 600);
        surface->DrawText((width - textWidth) * 0.5, baseline, text, 0);
    }
    if (IndicatorsDrawn()) {
        LinearText::DrawRightIndicator(*surface, font, points, baseline, width);
    }
    return surface;
}

namespace {

using CodabarKeys = SettingsText::SettingsTable<ZephralCodabar>;

} // namespace

// The value is kept with its start and stop characters around it.
const CodabarKeys& ZephralCodabar::Keys()
{
    using C = ZephralCodabar;
    static const CodabarKeys keys = {
        CodabarKeys::Fixed(QStringLiteral("Symbology"), QStringLiteral("Codabar")),
        CodabarKeys::Custom(
            QStringLiteral("Value"), [](const C& c) { return c.StartChar() + c.Value() + c.EndChar(); },
            [](C& c, const QString& value) {
                if (value.size() < 2) return;
                c.SetStartChar(value.left(1));
                c.SetValue(value.mid(1, value.size() - 2));
                c.SetEndChar(value.right(1));
            }),
        TwoWidth::SizeKeys<C>(),
        Linear::MarginKeys<C>(),
        CodabarKeys::YesNo(QStringLiteral("Show Start Stop"), &C::ShowStartStop, &C::SetShowStartStop),
    };
    return keys;
}
