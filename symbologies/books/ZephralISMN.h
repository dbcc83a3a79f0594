#pragma once
// ISMN (music) symbol: EAN-13 bars of "9790", eight stored digits and their
// check digit, with one title line centred above them and the ">"
// light-margin indicator.

#include "engine/Limits.h"
#include "engine/ZephralFont.h"
#include "symbologies/common/DigitValues.h"
#include "symbologies/common/TableSettings.h"
#include "symbologies/eanupc/EANUPCEncoder.h"

#include <QString>
#include <QStringView>
#include <cstdint>
#include <optional>

class ZephralISMN : public SettingsText::TableSettings<ZephralISMN, EANUPC::Encoder> {
public:
    static inline const QString SymbologyName = QStringLiteral("ISMN");
    // The value text's first character the symbol does not draw, in words.
    std::optional<QString> ValueCharacterFault(const QString& text) const override;
    ZephralISMN();

    // What a value as written takes ("8 digits, or 9 with its check digit,
    // after an optional \"M\""), and why one is not taken as written (too
    // few or too many digits, another check digit than that of its ISMN-13),
    // nullopt when it is; the fault quotes the value with its "M". SetValue
    // drops a ninth character.
    static QString Takes();
    static std::optional<QString> ValueFault(QStringView value);
    // The same of a music number as written, its digits after an optional
    // "M" without separators: ValueFault's, or an ISMN-13 of 12 digits
    // beginning with 9790, or 13 with its check digit (12 or 13 digits that
    // do not begin with 9790 are refused as such).
    static QString NumberTakes();
    static std::optional<QString> NumberFault(QStringView number);
    // A number as written without its check digit (8 digits after an
    // optional "M", or an ISMN-13 of 12 beginning with 9790) with the check
    // digit of its ISMN-13, 979 0 and the eight; NumberFault takes it.
    // nullopt for any other text.
    static std::optional<QString> NumberWithCheck(QStringView number);

    // A music number as it is typed, in the editor's field and a batch row:
    // digits, spaces and hyphens and an optional "M" (the field shows "m"
    // as "M"), at most 13 digits, an ISMN-13's. No X: the check digit is the
    // ISMN-13's GS1 one, 0 to 9. TypedNumber is the text without its "M",
    // wherever it stands, and TypedMark whether it has one;
    // TypedCarries whether a text is one, and TypedRefusal why a text that is
    // not is refused.
    static inline const QString FieldCharacters = QStringLiteral("mM0123456789 -");
    static inline const QString RowCharacters = QStringLiteral("0123456789 -");
    static QString TypedNumber(QStringView text)
    {
        QString number = text.toString();
        number.remove(QLatin1Char('M'), Qt::CaseInsensitive);
        return number;
    }
    static bool TypedMark(QStringView text) { return text.contains(QLatin1Char('M'), Qt::CaseInsensitive); }
    static bool TypedCarries(QStringView text) { return DigitValues::Carries(TypedNumber(text), 13, u" -"); }
    static QString TypedRefusal();
    // Why a typed text that TypedCarries takes gives no value, as the field
    // and a batch row read it: NumberFault of its "M", if any, and its
    // digits, where fewer than eight digits are completed with zeros.
    static std::optional<QString> TypedFault(QStringView text);
    // TypedFault of a batch row, and for one of no digits NumberFault of
    // what it holds (its "M"): no digits is no number.
    static std::optional<QString> RowFault(QStringView text);
    // The stored value a typed text gives, as the editor's field reads it:
    // the digits after an ISMN-13's 9790 (else all of them), zeros after
    // them up to eight (Value's eight digits); nullopt for a text
    // TypedCarries or TypedFault refuses.
    static std::optional<QString> TypedValue(const QString& text);
    // A value that its "Value Input" does not give (TypedValue).
    std::optional<ValueRefusal> ValueEntriesFault() const override;
    // A written "Value" is held to NumberFault: the music number or its
    // ISMN-13, as the editor reads one.
    std::optional<ValueRule> WrittenValueRule() const override { return ValueRule{&NumberTakes, &NumberFault}; }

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
    // "M" and an optional ninth (check) character, or an ISMN-13 of 12 or 13
    // digits beginning with 9790; anything else stores empty.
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
