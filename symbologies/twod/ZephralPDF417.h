#pragma once
// PDF417: data columns, rows and error-correction level held in zint's three
// options, the module size in steps of 0.254 mm, and the columns and rows the
// encoded symbol really has.

#include "symbologies/twod/ZephralZint.h"

class ZephralPDF417 : public SettingsText::TableSettings<ZephralPDF417, ZephralZint> {
public:
    // Error-correction levels; level L carries 2^(L+1) codewords.
    enum class ErrorCorrectionLevels : std::int64_t {
        Automatic = -1,
        Level0 = 0,
        Level1 = 1,
        Level2 = 2,
        Level3 = 3,
        Level4 = 4,
        Level5 = 5,
        Level6 = 6,
        Level7 = 7,
        Level8 = 8,
    };

    // The value of the "Symbology" settings key.
    static const QString SymbologyName;
    // Menu text of a level: "Automatic", "2 codewords" ... "512 codewords";
    // empty for a number outside the enumeration.
    static QString ErrorCorrectionLevelText(std::int64_t level);

    ZephralPDF417();

    bool Is2D() const override { return true; }
    // The refusal of a value beyond what the symbol holds: "Input is too
    // long." with the most a symbol holds, whatever its options.
    static QString OversizeText();
    // The refusal of a symbol without a value.
    static QString NoValueRefusal() { return QStringLiteral("Input is too short."); }
    QString ErrorText() override;
    std::optional<QString> NoValueWords() const override { return NoValueRefusal(); }

    // Data columns 1 to 30, 0 automatic; other numbers are ignored.
    std::int64_t OptionColumns() const;
    void SetOptionColumns(std::int64_t columns);
    // Rows 3 to 90, 0 automatic; other numbers are ignored.
    std::int64_t OptionRows() const;
    void SetOptionRows(std::int64_t rows);
    // -1 automatic, 0 to 8; a stored level outside that reads as 0.
    std::int64_t ErrorCorrectionLevel() const;
    void SetErrorCorrectionLevel(std::int64_t level);
    // 2^(level+1), 0 for automatic. Setting picks the smallest level that holds
    // at least that many codewords; outside 2..512 gives automatic.
    std::int64_t ErrorCorrectionCodewords() const;
    void SetErrorCorrectionCodewords(std::int64_t codewords);
    // Module size in steps of 0.254 mm, 1 to 9.
    std::int64_t Factor() const;
    void SetFactor(std::int64_t factor);

    // Data columns of the encoded symbol, 0 when its width fits no count of 1 to 30.
    std::int64_t ActualColumns();
    // Rows of the encoded symbol.
    std::int64_t ActualRows();

    // Data columns of a symbol of that many modules, 0 when none fits.
    static std::int64_t ColumnsOfWidth(std::int64_t modules);

private:
    friend SettingsText::TableSettings<ZephralPDF417, ZephralZint>;
    static const KeyTable& Keys();
};
