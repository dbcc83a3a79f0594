#pragma once
// ISMN (music) symbol: EAN-13 bars of "9790", eight stored digits and their
// check digit, with one title line centred above them and the ">"
// light-margin indicator.

#include "engine/Limits.h"
#include "engine/ZephralFont.h"
#include "symbologies/common/TableSettings.h"
#include "symbologies/eanupc/EANUPCEncoder.h"

#include <QString>
#include <cstdint>

class ZephralISMN : public SettingsText::TableSettings<ZephralISMN, EANUPC::Encoder> {
public:
    static inline const QString SymbologyName = QStringLiteral("ISMN");
    ZephralISMN();

    double MillimeterHeight() override;
    double MillimeterWidth() override;
    std::shared_ptr<RenderSurface> Render(std::int64_t type) override;

    // The title font in force: 1 and 3 OCR-B, 2 OCR-A, else the chosen font.
    virtual ZephralFont::Ptr ISMNTextFont() const;
    virtual void SetISMNTextFont(ZephralFont::Ptr font) { pISMNTextFont = std::move(font); }
    // 7 points (at 0.33 mm) when automatic or when no size above 0 is chosen.
    virtual double ISMNTextSize() const;
    virtual void SetISMNTextSize(double points) { pISMNTextSize = Limits::TextSize(points); }
    // The eight digits after "9790". Accepts them with an optional leading
    // "M" and an optional ninth (check) character; anything else stores empty.
    virtual QString Value() const { return pValue; }
    virtual void SetValue(const QString& value);

    std::int64_t ISMNTextFontAutomaticOption = 1;
    bool ISMNTextSizeAutomatic = true;
    // The title drawn above the bars; empty draws none.
    QString ISMNValue;
    bool LightMarginIndicator = false;
    // The value as typed in the editor; kept for the editor, never drawn.
    QString srValueInput;

private:
    friend SettingsText::TableSettings<ZephralISMN, EANUPC::Encoder>;
    static const KeyTable& Keys();

    // The 13 digits the bars carry; empty without a value.
    QString Code() const;
    double TitleSize() const;
    double TitleWidth() const;
    // The band above the bars that the title takes; 0 without one.
    double TitleBand() const;

    ZephralFont::Ptr pISMNTextFont;
    double pISMNTextSize = 0;
    QString pValue;
};
