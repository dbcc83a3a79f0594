#pragma once
// Code 39 encoder with the Full ASCII extension. The symbol is built in Full
// ASCII exactly when the value holds a character outside the 43 data
// characters; the optional modulo-43 check character is computed over the
// symbol characters actually encoded.

#include "symbologies/common/TableSettings.h"
#include "symbologies/twowidth/TwoWidth.h"

#include <QString>
#include <cstdint>

class ZephralCode39 : public SettingsText::TableSettings<ZephralCode39, TwoWidth::MarginEncoder> {
public:
    static inline const QString SymbologyName = QStringLiteral("Code 39");
    // The value text's first character the symbol does not draw, in words.
    std::optional<QString> ValueCharacterFault(const QString& text) const override;
    std::optional<ValueRefusal> WrittenEntriesFault(const BarcodeSettings& given) override;
    ZephralCode39();

    // X-dimension 0.25 to 1.016 mm, else 0.254; bar height 0 (automatic) or
    // at least 5 mm; W/N ratio 2 to 3, at first 3. Light margins of 10 X on
    // each side, "<" and ">" in them only with the light margins on.

    QString Value() const { return pValue; }
    // Keeps the characters whose Latin-1 code is 0 to 127, in order; more than
    // LinearLimits::ValueCharacters of them are refused (InvalidArgumentException).
    void SetValue(const QString& value);
    // Whether SetValue keeps every character of the text (Full ASCII, codes 0
    // to 127); and what it keeps, in words (LinearLimits::ASCIITakes).
    static bool Carries(const QString& text);
    static QString Takes();
    double MillimeterWidth() override;
    double PictureMillimeterWidth() override;
    double MillimeterHeight() override;
    std::shared_ptr<RenderSurface> Render(std::int64_t type) override;

    // Full ASCII form of a text; InvalidArgumentException for a character
    // whose Latin-1 code is above 127.
    static QString EncodeFullASCII(const QString& text);
    // ASCII text of a Full ASCII form; InvalidArgumentException for a text
    // that is not one.
    static QString DecodeFullASCII(const QString& text);
    static bool ValueRequiresFullASCII(const QString& value);

    // The 44 symbol characters; a character's value is its position.
    static const QString& SymbolCharacters();
    static std::int64_t SymbolNumber(const QString& text);
    static QString SymbolString(std::int64_t number);
    // Modulo-43 check character of a text of symbol characters.
    static QString SymbolCheckChar(const QString& symbolCharacters);
    // Nine elements, "1" wide and "0" narrow; empty for a non-symbol character.
    static QString ElementWidths(const QString& character);
    // The symbol characters standing for the first character of text.
    static QString CharacterCode(const QString& text, bool fullASCII);

    // The symbol characters encoding the value (Full ASCII pairs when needed).
    QString EncodedCharacters() const;
    // The check character of the symbol, empty when switched off.
    QString CheckCharacter() const;
    // Element widths of the whole symbol, start to stop character.
    QString BarWidths() const;

    // The human-readable text framed by "*".
    bool ShowStartStopCharacters() const { return mShowStartStopCharacters; }
    void SetShowStartStopCharacters(bool on) { mShowStartStopCharacters = on; }
    // The modulo-43 check character in the bars and the text.
    bool SymbolCheckCharacter() const { return mSymbolCheckCharacter; }
    void SetSymbolCheckCharacter(bool on);

private:
    friend SettingsText::TableSettings<ZephralCode39, TwoWidth::MarginEncoder>;
    static const KeyTable& Keys();

    double TextPoints() const;
    bool HasTextRow() const;

    // The element widths of the value and check character as they stand.
    void Encode();

    bool mShowStartStopCharacters = false;
    bool mSymbolCheckCharacter = false;
    QString pValue;
    QString mBarWidths;
};
