#pragma once
// ISBN (book) symbol: EAN-13 bars of 12 digits and their check digit with one
// or two title lines above them, an optional 2- or 5-digit price add-on, the
// ">" light-margin indicator and the strippable indicator.

#include "engine/Limits.h"
#include "engine/ZephralFont.h"
#include "symbologies/common/DigitValues.h"
#include "symbologies/common/TableSettings.h"
#include "symbologies/eanupc/EANUPCEncoder.h"

#include <QString>
#include <QStringView>
#include <cstdint>
#include <optional>
#include <vector>

class ZephralISBN : public SettingsText::TableSettings<ZephralISBN, EANUPC::AddOnEncoder> {
public:
    static inline const QString SymbologyName = QStringLiteral("ISBN");
    // The value text's first character the symbol does not draw, in words.
    std::optional<QString> ValueCharacterFault(const QString& text) const override;
    // The field shows a value as written, or its digits after their 978 or
    // 979, which the prefix menu shows.
    bool FieldShows(const QString& text, const QString& written) const override;
    // Digits of the symbol's EAN-13 value, its check digit included.
    static constexpr qsizetype ValueDigits = 13;
    ZephralISBN();

    // What a value as written takes ("12 digits, or 13 with its check
    // digit"), and why one is not taken as written, nullopt when it is: the
    // EAN-13 value's rule. SetValue replaces a check digit.
    static QString Takes() { return DigitValues::CheckedTakes(ValueDigits); }
    static std::optional<QString> ValueFault(QStringView value) { return DigitValues::GS1Fault(value, ValueDigits); }

    // Characters of an ISBN-10, its check character included.
    static constexpr qsizetype ISBN10Digits = 10;
    // Whether text is an ISBN-13's prefix, 978 or 979.
    static bool IsPrefix(QStringView text) { return text == u"978" || text == u"979"; }
    // The check character of an ISBN-10's first 9 digits (0 to 9, or X for
    // ten) or of an ISBN-13's first 12 (0 to 9); nullopt for another count or
    // a character other than a digit among them.
    static std::optional<QChar> CheckCharacter(QStringView digits);

    // What a book number as written takes, and why one is not taken as
    // written, nullopt when it is. number is its digits and X without
    // separators: a prefix of its own (978 or 979) and an ISBN-13's 12
    // digits, or 13 with their check digit; else (ownPrefix false) the
    // prefix it is put after and 9 digits, or 10 with the check character,
    // after 978 an ISBN-10's (0 to 9 or X, either case) and after 979 the
    // ISBN-13's, as there is no ISBN-10 of 979. More than 10 digits after
    // that prefix are an ISBN-13 without a prefix of its own.
    static QString BookNumberTakes();
    static std::optional<QString> BookNumberFault(QStringView number, bool ownPrefix);
    // A document's value as SetValue takes it: an ISBN-13's 12 digits, or 13
    // with their check digit, or an ISBN-10 of 10 with its own check
    // character, which stands for the ISBN-13 after 978; nullopt when taken.
    static QString DocumentTakes();
    static std::optional<QString> DocumentFault(QStringView value);
    // A book number as written without its check character with it, which
    // BookNumberFault takes: digits an ISBN-13's 12 (beginning with 978 or
    // 979), with their GS1 check digit; else 9 digits after prefix, with the
    // ISBN-10's check character after 978 (X for 10) and the ISBN-13's after
    // 979. nullopt for any other text.
    static std::optional<QString> BookNumberWithCheck(QStringView digits, QStringView prefix);

    // A book number as it is typed, in the editor's field and a batch row:
    // digits, spaces and hyphens, and X, an ISBN-10's check character, in
    // either case (the field shows it as "X"); at most 13 digits.
    // NumberCharacters are the digits and X among them that BookNumberFault
    // reads; TypedCarries whether a text holds only FieldCharacters, at most
    // 13 digits of them, and TypedRefusal why a text that does not is refused.
    static inline const QString NumberCharacters = QStringLiteral("0123456789Xx");
    static inline const QString FieldCharacters = QStringLiteral("0123456789Xx -");
    static bool TypedCarries(QStringView text) { return DigitValues::Carries(text, ValueDigits, u"Xx -"); }
    static QString TypedRefusal();

    double MillimeterHeight() override;
    double MillimeterWidth() override;
    std::shared_ptr<RenderSurface> Render(std::int64_t type) override;

    // The gap before the add-on is 7 to 12 modules, at first 7.
    // The title font in force, by ISBNTextFontAutomaticOption.
    virtual ZephralFont::Ptr ISBNTextFont() const;
    virtual void SetISBNTextFont(ZephralFont::Ptr font) { pISBNTextFont = std::move(font); }
    // The title size in force, in points at 0.33 mm: fitted to a width when
    // ISBNTextAutoWidth is 1 or 2, else 7 or the chosen size.
    virtual double ISBNTextSize() const;
    virtual void SetISBNTextSize(double points) { pISBNTextSize = Limits::TextSize(points); }
    // Empty, or 12 digits and their check digit; a given 13th character is
    // replaced by the computed check digit.
    virtual QString Value() const { return pValue; }
    // The ISBN-13's 13 digits (DocumentTakes): its check digit computed for
    // 12 and replaced for 13; an ISBN-10 is the ISBN-13 after 978, its check
    // character replaced alike (DocumentFault names one that is not its own).
    // Anything else stores empty.
    virtual void SetValue(const QString& value);

    QString ISBNLine1;
    QString ISBNLine2;
    // 1 fit the lines to the whole symbol with its add-on, 2 to the 95
    // modules, anything else no fitting.
    std::int64_t ISBNTextAutoWidth = 1;
    // 1 automatic (OCR-A), 2 OCR-A, 3 OCR-B, anything else the chosen font.
    std::int64_t ISBNTextFontAutomaticOption = 1;
    bool ISBNTextSizeAutomatic = true;
    bool LightMarginIndicator = false;
    // The ISBN-13 as typed in the editor; kept for the editor, never drawn.
    QString srISBN13;
    // A value that its "ISBN 13" does not give: the ISBN-13's digits
    // (978 or 979 and the book's), completed as the editor's field completes
    // them (DigitValues::CompletedGS1).
    std::optional<ValueRefusal> ValueEntriesFault() const override;
    // An "ISBN 13" of 13 digits takes the drawn value's digits in their
    // places, its separators kept; any other the value itself.
    void CarryDrawnValue() override;
    // A written "Value" is held to DocumentFault.
    std::optional<ValueRule> WrittenValueRule() const override { return ValueRule{&DocumentTakes, &DocumentFault}; }
    bool Strippable = false;
    bool StrippableIndicator = false;
    bool StrippableIndicatorLiteral = true;

private:
    friend SettingsText::TableSettings<ZephralISBN, EANUPC::AddOnEncoder>;
    static const KeyTable& Keys();
    // The value the "ISBN 13" gives as the editor's field completes it; nullopt for none.
    std::optional<QString> TypedTextGives() const;
    static std::vector<KeyTable::Row> TitleSize();
    // Whether "ISBN Text Auto Width" fits the title lines to the symbol.
    bool TitleFitted() const;

    struct Metrics;
    Metrics Measure();
    double Modules() const;

    ZephralFont::Ptr pISBNTextFont;
    double pISBNTextSize = 0;
    // Whether an "ISBN Text Auto Width" entry was read: a size the fitting
    // replaces is then named with it.
    bool pAutoWidthRead = false;
    QString pValue;
};
