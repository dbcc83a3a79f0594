#pragma once
// Codabar: a start letter A to D, digits and the signs "-$:/.+", a stop letter.

#include "symbologies/common/TableSettings.h"
#include "symbologies/twowidth/TwoWidth.h"

#include <QString>

class ZephralCodabar : public SettingsText::TableSettings<ZephralCodabar, TwoWidth::MarginEncoder> {
public:
    static inline const QString SymbologyName = QStringLiteral("Codabar");
    // The value text's first character the symbol does not draw, in words.
    std::optional<QString> ValueCharacterFault(const QString& text) const override;
    // The field shows a value as written, or, of one written with its start
    // and stop characters (A to D), what stands between them: the menus
    // show those two.
    bool FieldShows(const QString& text, const QString& written) const override;
    std::optional<ValueRefusal> WrittenEntriesFault(const BarcodeSettings& given) override;
    ZephralCodabar();

    // X-dimension 0.191 to 1.016 mm, else 0.254; bar height 0 (automatic) or
    // at least 5 mm; W/N ratio 2 to 3, at first 2.5.

    QString Value() const { return pValue; }
    // Keeps the characters of "0123456789-$:/.+"; more than
    // LinearLimits::ValueCharacters of them are refused (InvalidArgumentException).
    void SetValue(const QString& value);
    // Whether SetValue keeps every character of the text; and what it keeps,
    // in words ("digits and - $ : / . +").
    static bool Carries(const QString& text);
    static QString Takes();
    QString StartChar() const { return pStartChar; }
    // One of A to D in either case, stored as written; anything else is ignored.
    void SetStartChar(const QString& character);
    QString EndChar() const { return pEndChar; }
    void SetEndChar(const QString& character);
    // The text framed by its start and stop characters.
    bool ShowStartStop() const { return mShowStartStop; }
    void SetShowStartStop(bool on) { mShowStartStop = on; }

    // Seven elements of a symbol character (letters in either case); empty
    // for anything else.
    static QString ElementWidths(const QString& character);
    // Start, gap, each value character and a gap, stop.
    QString BarWidths() const;

    double MillimeterWidth() override;
    double PictureMillimeterWidth() override;
    double MillimeterHeight() override;
    std::shared_ptr<RenderSurface> Render(std::int64_t type) override;

private:
    friend SettingsText::TableSettings<ZephralCodabar, TwoWidth::MarginEncoder>;
    static const KeyTable& Keys();

    QString Text() const;
    double TextPoints() const;
    bool HasTextRow() const { return HumanReadable() || IndicatorsDrawn(); }

    QString pValue;
    QString pStartChar = QStringLiteral("A");
    QString pEndChar = QStringLiteral("A");
    bool mShowStartStop = false;
};
