#pragma once
// The ISBN editor: the input type, the prefix 978 or 979 and the ISBN body
// typed with its separators, a price add-on (a US dollar price, the add-on's
// digits, or none) and a choice of ISBN text lines above the bars, over the
// standard size rows; the Advanced sheet and the batch generator.
//
// The conversions between the typed texts and what the encoder holds are
// plain functions of their arguments, below.

#include "editor/panel/TypedEditorWindow.h"

#include <QStringList>
#include <optional>

class ZephralISBN;
namespace Controls {
class FilteringDesktopTextField;
}

class BarcodeISBNWin : public TypedEditorWindow<BarcodeISBNWin, ZephralISBN> {
    Q_OBJECT
public:
    // The price types, carried as the price type menu's row tags.
    enum PriceType : std::int64_t { USD = 1, Custom = 2, None = 3 };

    using TypedEditorWindow::TypedEditorWindow;

    static EditorPanel::Description MakeDescription();

    // The add-on the encoder took at the last apply while the price field was enabled.
    QString AddOnCache() const { return mAddOnCache; }

    // ---- Value forms ----
    // The EAN-13 value: the text's digits padded with "0" or cut to 12, and
    // the GS1 check digit.
    static QString ParseValue(const QString& text);
    // The ISBN-10 text of a body: its first nine digits with the spaces and
    // hyphens among them, zero-padded, and the ISBN-10 check character.
    // Empty for more than ten digits beginning "979"; more than ten beginning
    // "978" drop those three characters first.
    static QString ParseISBN10(const QString& body);
    // The ISBN-13 text: the prefix, "-", the body's nine digits as above and
    // the GS1 check digit; empty for a prefix other than "978" and "979". The
    // one-text form splits off its first three characters as the prefix.
    static QString ParseISBN13(const QString& prefix, const QString& body);
    static QString ParseISBN13(const QString& value);
    // A template's lines ("[ISBN13]", "[ISBN10]", lines parted by "&" or
    // "&&") joined by "\n"; empty for another prefix or a template without a
    // placeholder. The two-text form splits the value as ParseISBN13 does.
    static QString ParseISBNLines(const QString& prefix, const QString& body, const QString& pattern);
    static QString ParseISBNLines(const QString& value, const QString& pattern);
    // The templates the text menu offers, in order; the 978-only ones only with 978.
    static QStringList TextTemplates(bool with978Rows);

    // ---- Prices ----
    // The add-on of a price text under a price type: USD whole cents 1 to
    // 9998 as "5" and four digits, 10000 to 49999 as the five digits of the
    // cents, anything else 90000 (no price: $99.99, $500 and more too);
    // Custom the text's digits; None nothing. Then 5 or more characters give
    // 5, 2 to 4 give 2, fewer give none.
    static QString ParsePrice(std::int64_t type, const QString& text);
    // The price field's text for an add-on under USD (the price of 10000 to
    // 49999 and 50001 to 59998, none for any other add-on: 59999 and 90000
    // are no price) or Custom.
    static QString AddOnToPriceField(const QString& addOn, std::int64_t type);
    // A batch row's add-on column as the add-on its file carries: a cell with
    // a point is a US dollar price read whole (PriceFault) and made an add-on
    // as ParsePrice makes it; any other cell is the add-on's own 2 or 5
    // digits, or none (DigitValues::AddOnFault). Any other cell fails the row
    // (Platform::InvalidArgumentException) naming the cell and what it takes.
    static QString BatchAddOn(const QString& cell);
    // What that cell takes, and why a cell with a point is not a price as
    // written: digits and one point, at most 2 digits after it ("19.95",
    // "5.", ".99"); nullopt when it is.
    static QString BatchAddOnTakes();
    static std::optional<QString> PriceFault(QStringView text);
    // The price type and field text a loaded add-on opens with.
    struct LoadedPrice {
        std::int64_t type = None;
        QString text;
    };
    static LoadedPrice PriceOfAddOn(const QString& addOn);

    // ---- The value field ----
    // How many valid characters (ZephralISBN::NumberCharacters) the field takes:
    // ten, or thirteen while its first three are 978 or 979.
    static int ValueCapacity(const QString& text);
    // Why an edit that leaves the field's text as text, from before, is
    // refused: it adds valid characters past the text's capacity ("... holds
    // 11 digits: ISBN takes ..."); nullopt for one that does not, a text
    // shown beyond it before kept.
    static std::optional<QString> ValueCountFault(const QString& before, const QString& text);
    // The field's text after a change: a whole ISBN-13 (12 or 13 valid
    // characters beginning 978 or 979) loses its prefix and one separator
    // after it, which it names; beyond the capacity (a text the program set,
    // the user's edits refused there by ValueCountFault) the text is cut.
    struct ShapedValue {
        QString text;
        std::optional<QString> prefix;
    };
    static ShapedValue ShapeValueText(const QString& text);
    // Why a body typed whole after the prefix (ten ISBN characters) is not
    // the book number it shows: its last character neither the ISBN-10's
    // check character (ZephralISBN::BookNumberFault) nor, for the body of an
    // ISBN-13 whose prefix the field moved to the menu, the ISBN-13's;
    // nullopt for a shorter body, which the field completes, and for those.
    // Such a body gives the encoder no value.
    static std::optional<QString> WholeBodyFault(const QString& prefix, const QString& body);
    // A batch row's text with the prefix put in front where it has none of its own.
    static QString BatchRowText(const QString& row, const QString& prefix);
    // Whether a batch row has a prefix of its own: 11 digits or more after
    // any leading other characters, the first three digits 978 or 979.
    static bool BatchRowHasPrefix(const QString& row);
    // Why the batch refuses a row with the menu's prefix: characters the
    // field does not take, or a book number not as written (its check
    // character computed only where it is left out); nullopt for a row taken.
    static std::optional<QString> BatchRowRefusal(const QString& row, const QString& prefix);

protected:
    void CreateOwnValueArea() override;
    void ApplyOwnValueArea(BarcodeBase& encoder) override;
    void LoadOwnValueArea(BarcodeBase& encoder) override;

private:
    void TypeMenuSelectionChanged();
    void PriceTypeMenuSelectionChanged();
    void ValueFieldTextChanged();
    bool ValueFieldKeyDown(const QString& key);
    void LoadISBNTextMenu();

    QString mAddOnCache;
};
