#pragma once
// ISSN (serial) symbol: EAN-13 bars of "977", the seven ISSN digits, a
// two-digit variant and the check digit, with the title "ISSN nnnn-nnnc"
// centred above them, an optional 2- or 5-digit issue add-on and the ">"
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

class ZephralISSN : public SettingsText::TableSettings<ZephralISSN, EANUPC::GapEncoder> {
public:
    static inline const QString SymbologyName = QStringLiteral("ISSN");
    // The value text's first character the symbol does not draw, in words.
    std::optional<QString> ValueCharacterFault(const QString& text) const override;
    ZephralISSN();

    // What a value as written takes ("7 digits, or 8 with its check digit"),
    // and why one is not taken as written (too few or too many digits, an X
    // elsewhere than the check character's place, another check character
    // than its own, X in either case), nullopt when it is. SetValue replaces
    // an eighth character.
    static QString Takes() { return DigitValues::CheckedTakes(8); }
    static std::optional<QString> ValueFault(QStringView value);
    // A written "Value" is held to ValueFault.
    std::optional<ValueRule> WrittenValueRule() const override { return RuleOf<ZephralISSN>(); }
    // The issue is its add-on.
    QString AddOnKey() const override { return QStringLiteral("Issue"); }
    // The same of a serial number as written, its digits and X without
    // separators: ValueFault's value, then any 2-digit variant (after a check
    // digit X, other digits than two are a variant of another length); or an
    // EAN-13 of 12 digits beginning with 977, or 13 with its check digit.
    static QString NumberTakes();
    static std::optional<QString> NumberFault(QStringView number);
    // A serial number as written without its check character (7 digits, or
    // an EAN-13 of 12 beginning with 977) with it: X where the ISSN's is 10;
    // NumberFault takes it. nullopt for any other text.
    static std::optional<QString> NumberWithCheck(QStringView number);

    // A serial number as a batch row writes it: digits, spaces and hyphens,
    // and X, its check character, in either case; at most 13 digits, those of
    // its EAN-13. NumberCharacters are the digits and X among them that
    // NumberFault reads; TypedCarries whether a text is one, and TypedRefusal
    // why a text that is not is refused.
    static inline const QString NumberCharacters = QStringLiteral("0123456789Xx");
    static bool TypedCarries(QStringView text) { return DigitValues::Carries(text, 13, u"Xx -"); }
    static QString TypedRefusal();

    double MillimeterHeight() override;
    double MillimeterWidth() override;
    std::shared_ptr<RenderSurface> Render(std::int64_t type) override;

    // The gap before the issue is 7 to 12 modules, at first 7.
    // The title font in force: 1 and 2 OCR-A, 3 OCR-B, else the chosen font.
    virtual ZephralFont::Ptr ISSNTextFont() const;
    virtual void SetISSNTextFont(ZephralFont::Ptr font) { pISSNTextFont = std::move(font); }
    // 7 points (at 0.33 mm) when automatic or when no size above 0 is chosen.
    virtual double ISSNTextSize() const;
    virtual void SetISSNTextSize(double points) { pISSNTextSize = Limits::TextSize(points); }

    // The issue add-on: empty, or 2 or 5 digits (the add-on's rule,
    // DigitValues::AddOnFault); SetIssue keeps only one it takes.
    virtual QString Issue() const { return pIssue; }
    virtual void SetIssue(const QString& value);
    // Seven digits and their ISSN check character; a given eighth character
    // is replaced by the computed one. Anything else stores empty.
    virtual QString Value() const { return pValue; }
    virtual void SetValue(const QString& value);
    // Empty or two digits; the bars carry "00" for empty.
    virtual QString Variant() const { return pVariant; }
    virtual void SetVariant(const QString& value);

    std::int64_t ISSNTextFontAutomaticOption = 1;
    bool ISSNTextSizeAutomatic = true;
    bool LightMarginIndicator = false;
    bool ShowISSN = true;

private:
    friend SettingsText::TableSettings<ZephralISSN, EANUPC::GapEncoder>;
    static const KeyTable& Keys();

    QString Code() const;
    QString Title() const;
    double TitleSize() const;
    double TitleBand() const;

    ZephralFont::Ptr pISSNTextFont;
    double pISSNTextSize = 0;
    QString pIssue;
    QString pValue;
    QString pVariant = QStringLiteral("00");
};
