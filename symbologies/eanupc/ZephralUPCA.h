#pragma once
// UPC-A encoder: 11 data digits and their check digit, an optional 2- or
// 5-digit add-on, small first and last digits, the display value of NDC and
// BIPAD symbols printed under the guard bars, the "N" mark of NDC symbols, the
// strippable indicator and the ">" light-margin indicator beside an add-on.

#include "engine/ZephralFont.h"
#include "symbologies/common/DigitValues.h"
#include "symbologies/common/TableSettings.h"
#include "symbologies/eanupc/EANUPCEncoder.h"

#include <QString>
#include <QStringView>
#include <cstdint>
#include <optional>

namespace EANUPC {
class BarPen;
class TextPen;
} // namespace EANUPC

class ZephralUPCA : public SettingsText::TableSettings<ZephralUPCA, EANUPC::AddOnEncoder> {
public:
    static inline const QString SymbologyName = QStringLiteral("UPC-A");
    // The value text's first character the symbol does not draw, in words.
    std::optional<QString> ValueCharacterFault(const QString& text) const override;
    // Digits of the symbol, its check digit included.
    static constexpr qsizetype ValueDigits = 12;
    // What a value as written takes ("11 digits, or 12 with its check digit"), and why
    // one is not taken as written (too few or too many digits, another check
    // digit than its own), nullopt when it is. SetValue replaces a check
    // digit; the batch rows and the render tool ask this first.
    static QString Takes() { return DigitValues::CheckedTakes(ValueDigits); }
    static std::optional<QString> ValueFault(QStringView value) { return DigitValues::GS1Fault(value, ValueDigits); }
    // The same of a National Drug Code symbol, of number system 3: the
    // 10-digit drug code, whose symbol begins with the 3 put in front of it,
    // or ValueFault's value beginning with 3.
    static QString NDCTakes();
    static std::optional<QString> NDCValueFault(QStringView value);
    // A drug code or an NDC value without its check digit (11 digits
    // beginning with 3) as written whole: the number system 3, the drug
    // code and the check digit, which NDCValueFault takes; nullopt for any
    // other text.
    static std::optional<QString> NDCWithCheckDigit(QStringView value);
    // A written "Value" is held to ValueFault, an NDC symbol's to NDCValueFault.
    std::optional<ValueRule> WrittenValueRule() const override;
    // A value that the text printed under its bars does not give, read as
    // the editor's field reads a typed text (DigitValues::CompletedGS1).
    std::optional<ValueRefusal> ValueEntriesFault() const override;
    ZephralUPCA();

    double MillimeterHeight() override;
    double MillimeterWidth() override;
    std::shared_ptr<RenderSurface> Render(std::int64_t type) override;

    // The gap before the add-on is 9 to 12 modules, at first 9.
    // Digits, spaces and hyphens printed in place of the plain digits (with
    // TextUnderGuardBars); kept only when it begins and ends with a digit and
    // has two characters or more, else empty.
    virtual QString DisplayValue() const { return pDisplayValue; }
    virtual void SetDisplayValue(const QString& value);
    // The display value SetDisplayValue keeps of a text: its digits, blanks
    // and hyphens from the first digit to the last, when there are two
    // characters or more; else none.
    static QString DisplayValueKept(const QString& value);
    // Empty, or 11 digits and their check digit; a given check digit is
    // replaced by the computed one. A value stored clears the display value.
    virtual QString Value() const { return pValue; }
    virtual void SetValue(const QString& value);
    // An NDC symbol's "Value" of a drug code's 10 digits is read as the
    // editor and the batch read one, after its number system 3, whichever
    // entry comes first.
    void SetSymbSettings(const std::shared_ptr<BarcodeSettings>& settings) override;

    bool BIPAD = false;
    bool LightMarginIndicator = false;
    bool NDC = false;
    bool Strippable = false;
    bool StrippableIndicator = false;
    bool StrippableIndicatorLiteral = true;
    bool TextUnderGuardBars = false;

protected:
    std::pair<double, double> SymbolLightMargins() const override { return {9, 9}; }

private:
    friend SettingsText::TableSettings<ZephralUPCA, EANUPC::AddOnEncoder>;
    static const KeyTable& Keys();

    struct Frame;

    qsizetype AddOnCount() const;

    // The drawing's steps, in the order Render takes them. Measure is false
    // when the symbol has no size.
    bool Measure(Frame& frame);
    void DrawFirstDigit(EANUPC::TextPen& text, const Frame& frame) const;
    void DrawNDCMark(RenderSurface& surface, EANUPC::TextPen& text, const Frame& frame) const;
    void DrawCharacters(EANUPC::BarPen& pen, EANUPC::TextPen& text, const Frame& frame) const;
    void DrawDisplayValue(EANUPC::TextPen& text, const Frame& frame) const;
    void DrawLastDigit(EANUPC::TextPen& text, const Frame& frame) const;
    bool DrawAddOnCharacters(EANUPC::BarPen& pen, EANUPC::TextPen& text, const Frame& frame) const;
    void DrawStrippableIndicator(RenderSurface& surface, EANUPC::TextPen& text, const Frame& frame) const;
    void DrawIndicatorWord(EANUPC::TextPen& text, const ZephralFont::Ptr& ocrb, double size, double x, double y) const;

    QString pDisplayValue;
    QString pValue;
};
