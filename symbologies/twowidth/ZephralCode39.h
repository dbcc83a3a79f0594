#pragma once
// Code 39 encoder with the Full ASCII extension. The symbol is built in Full
// ASCII exactly when the value holds a character outside the 43 data
// characters; the optional modulo-43 check character is computed over the
// symbol characters actually encoded.

#include "symbologies/common/TableSettings.h"

#include <QString>
#include <cstdint>

class ZephralCode39 : public SettingsText::TableSettings<ZephralCode39> {
public:
    ZephralCode39();

    double BarHeight() const override { return pBarHeight; }
    // 0 (automatic) or at least 5 mm; anything else becomes 0.
    void SetBarHeight(double height) override;
    double XDimension() const override { return pXDimension; }
    // 0.25 to 1.016 mm; anything else gives 0.254.
    void SetXDimension(double x) override;

    QString Value() const { return pValue; }
    // Keeps the characters whose Latin-1 code is 0 to 127, in order, the first
    // LinearLimits::ValueCharacters of them.
    void SetValue(const QString& value);
    double WNRatio() const { return pWNRatio; }
    // 2.0 to 3.0; anything else is ignored.
    void SetWNRatio(double ratio);

    double MillimeterWidth() override;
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

    // "<" and ">" in the light margins (only with the light margins on).
    bool LightMarginIndicators() const { return mLightMarginIndicators; }
    void SetLightMarginIndicators(bool on) { mLightMarginIndicators = on; }
    // Light margins of 10 X on each side.
    bool QuietZones() const { return mQuietZones; }
    void SetQuietZones(bool on) { mQuietZones = on; }
    // The human-readable text framed by "*".
    bool ShowStartStopCharacters() const { return mShowStartStopCharacters; }
    void SetShowStartStopCharacters(bool on) { mShowStartStopCharacters = on; }
    // The modulo-43 check character in the bars and the text.
    bool SymbolCheckCharacter() const { return mSymbolCheckCharacter; }
    void SetSymbolCheckCharacter(bool on) { mSymbolCheckCharacter = on; }

private:
    friend SettingsText::TableSettings<ZephralCode39>;
    static const SettingsText::SettingsTable<ZephralCode39>& Keys();
    static constexpr const char* NoSettings = "No settings given.";

    double TextPoints() const;
    bool HasTextRow() const;

    bool mLightMarginIndicators = false;
    bool mQuietZones = true;
    bool mShowStartStopCharacters = false;
    bool mSymbolCheckCharacter = false;
    double pBarHeight = 0;
    QString pValue;
    double pWNRatio = 3.0;
    double pXDimension = 0.254;
};
