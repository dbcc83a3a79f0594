#pragma once
// Codabar: a start letter A to D, digits and the signs "-$:/.+", a stop letter.

#include "symbologies/common/TableSettings.h"

#include <QString>

class ZephralCodabar : public SettingsText::TableSettings<ZephralCodabar> {
public:
    ZephralCodabar();

    double BarHeight() const override { return pBarHeight; }
    // 0 (automatic) or at least 5 mm; anything else becomes 0.
    void SetBarHeight(double height) override;
    double XDimension() const override { return pXDimension; }
    // 0.191 to 1.016 mm; anything else gives 0.254.
    void SetXDimension(double x) override;

    QString Value() const { return pValue; }
    // Keeps the characters of "0123456789-$:/.+", the first
    // LinearLimits::ValueCharacters of them.
    void SetValue(const QString& value);
    QString StartChar() const { return pStartChar; }
    // One of A to D in either case, stored as written; anything else is ignored.
    void SetStartChar(const QString& character);
    QString EndChar() const { return pEndChar; }
    void SetEndChar(const QString& character);
    double WNRatio() const { return pWNRatio; }
    // 2 to 3; anything else is ignored.
    void SetWNRatio(double ratio);

    bool QuietZones() const { return mQuietZones; }
    void SetQuietZones(bool on) { mQuietZones = on; }
    bool LightMarginIndicators() const { return mLightMarginIndicators; }
    void SetLightMarginIndicators(bool on) { mLightMarginIndicators = on; }
    // The text framed by its start and stop characters.
    bool ShowStartStop() const { return mShowStartStop; }
    void SetShowStartStop(bool on) { mShowStartStop = on; }

    // Seven elements of a symbol character (letters in either case); empty
    // for anything else.
    static QString ElementWidths(const QString& character);
    // Start, gap, each value character and a gap, stop.
    QString BarWidths() const;

    double MillimeterWidth() override;
    double MillimeterHeight() override;
    std::shared_ptr<RenderSurface> Render(std::int64_t type) override;

private:
    friend SettingsText::TableSettings<ZephralCodabar>;
    static const SettingsText::SettingsTable<ZephralCodabar>& Keys();
    static constexpr const char* NoSettings = "No settings given.";

    QString Text() const;
    double TextPoints() const;
    bool HasTextRow() const { return HumanReadable() || Indicators(); }
    bool Indicators() const { return mLightMarginIndicators && mQuietZones; }
    bool XInRange() const { return pXDimension >= 0.191 && pXDimension <= 1.016; }
    double TextBlock(const QString& sample) const;

    QString pValue;
    QString pStartChar = QStringLiteral("A");
    QString pEndChar = QStringLiteral("A");
    double pXDimension = 0.254;
    double pWNRatio = 2.5;
    double pBarHeight = 0;
    bool mQuietZones = true;
    bool mLightMarginIndicators = false;
    bool mShowStartStop = false;
};
