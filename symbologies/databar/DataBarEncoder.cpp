#include "symbologies/databar/DataBarEncoder.h"

#include "engine/ValueCalculations.h"
#include "symbologies/common/SettingsText.h"
#include "symbologies/databar/DataBarSupport.h"

#include <algorithm>

namespace DataBar {

DataBarEncoder::DataBarEncoder(const Kind& kind) : mKind(kind), pSymbolHeight(kind.defaultHeight) {}

void DataBarEncoder::SetValue(const QString& value)
{
    pValue = NormalizedValue(value, mKind.indicatorZeroOrOne);
}

void DataBarEncoder::SetXDimension(double x)
{
    pXDimension = NormalizedXDimension(x);
}

void DataBarEncoder::StoreSymbolHeight(double height)
{
    if (!mKind.hasSymbolHeight) {
        return;
    }
    // A height that is not a number counts as 0, that is the minimum.
    const double h = height == height ? height : 0;
    pSymbolHeight = std::min(std::max(mKind.minimumHeight, h), mKind.maximumHeight);
}

void DataBarEncoder::AppendOwnSettings(BarcodeSettings& settings) const
{
    settings.Add(QStringLiteral("Symbology"), QString::fromLatin1(mKind.symbology));
    settings.Add(QStringLiteral("Value"), Value());
    settings.Add(QStringLiteral("X-Dimension"), SettingsText::Millimetres(XDimension()));
    if (mKind.hasSymbolHeight) {
        settings.Add(QStringLiteral("Symbol Height"), ValueCalculations::FormatPS(pSymbolHeight, 8) + QLatin1Char('X'));
    }
    settings.Add(QStringLiteral("Linkage Flag"), SettingsText::YesNo(mLinkageFlag));
}

void DataBarEncoder::ApplyOwnSettings(const BarcodeSettings& settings)
{
    for (std::int64_t i = 0; i < settings.Count(); ++i) {
        const QString key = settings.Key(i);
        const QString value = settings.Value(i);
        if (SettingsText::SameKey(key, QStringLiteral("Value"))) {
            SetValue(value);
        } else if (SettingsText::SameKey(key, QStringLiteral("X-Dimension"))) {
            SetXDimension(SettingsText::LeadingNumber(value));
        } else if (SettingsText::SameKey(key, QStringLiteral("Symbol Height"))) {
            ApplySymbolHeight(SettingsText::LeadingNumber(value));
        } else if (SettingsText::SameKey(key, QStringLiteral("Linkage Flag"))) {
            mLinkageFlag = SettingsText::IsYes(value);
        }
    }
}

} // namespace DataBar
