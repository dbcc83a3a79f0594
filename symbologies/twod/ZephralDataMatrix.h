#pragma once
// Data Matrix: plain text, or GS1 element strings encoded with FNC1; the module
// size in steps of 0.254 mm and the symbol size chosen automatically or fixed.

#include "symbologies/twod/ZephralZint.h"

#include <memory>
#include <optional>
#include <vector>

class GS1ElementString;

class ZephralDataMatrix : public SettingsText::TableSettings<ZephralDataMatrix, ZephralZint> {
public:
    enum class SizeModes : std::int64_t { Automatic = 0, AutomaticSquare = 1, AutomaticDMRE = 2, Fixed = 3 };
    using Elements_t = std::vector<std::shared_ptr<GS1ElementString>>;

    // The value of the "Symbology" settings key.
    static const QString SymbologyName;

    ZephralDataMatrix();

    bool Is2D() const override { return true; }
    QString ErrorText() override;

    // Plain content; empty while the content is GS1 element strings.
    QString Value() const override;
    // Element strings GS1 does not validate or that would not reach the
    // symbol whole, then the value as kept in Base64.
    std::optional<ValueRefusal> WrittenEntriesFault(const BarcodeSettings& given) override;
    // Leaves GS1 mode and empties the element list.
    void SetValue(const QString& value) override;

    // Copies of the element strings in GS1 mode; empty in plain mode.
    virtual Elements_t Elements() const;
    // Enters GS1 mode with copies of the elements. A nil element raises
    // NilObjectException and leaves the mode and the zint data unchanged.
    virtual void SetElements(const Elements_t& elements);
    // Enters GS1 mode with zint's bracketed text as the value, its elements
    // those it reads as (ElementsOfZintArgument), faulty ones too, or none:
    // the reading of settings in GS1 mode whose value no element entries
    // replace. Written back so, the value without element entries.
    void SetZintArgument(const QString& text);
    // Whether the element strings are the value's so read.
    bool ElementsOfValue() const { return mElementsOfValue; }

    // Module size in steps of 0.254 mm, 1 to 9; values outside are held to the range.
    std::int64_t Factor() const;
    void SetFactor(std::int64_t factor);
    // zint's number of a fixed size (option 2), 0 when none; unknown numbers are ignored.
    std::int64_t FixedSize() const;
    void SetFixedSize(std::int64_t zintVersion);
    // How the size is chosen; values outside the enumeration are ignored.
    SizeModes SizeMode() const;
    void SetSizeMode(SizeModes mode);

    // Whether the symbol's size, the fixed one or else the largest
    // (144 x 144), holds the data zint is handed, where counting its bytes
    // tells: held when ASCII encodation alone fits (a codeword a digit pair
    // or another ASCII character, two a byte beyond ASCII, one each FNC1 of
    // element strings), which zint's encodation never exceeds; not held when
    // the least any encodation needs (half a codeword a digit, two thirds an
    // ASCII character, one a byte beyond) is beyond it; either beside the
    // codewords of the ECI. nullopt between, where only encoding tells, and
    // for an input mode other than text or element strings or an ECI zint
    // does not take.
    std::optional<bool> HeldByCount() const;
    // Why the data is beyond the symbol's size, in the encoder's words:
    // "A Data Matrix of 16 x 16 modules holds 12 codewords (24 digits at
    // most); the value needs more.", the digits fewer and the ECI named
    // beside one.
    QString OversizeText() const;

    // zint's bracketed GS1 input: "[" AI "]" data field for each element.
    // A nil element raises NilObjectException.
    static QString ElementStringsToZintArgument(const Elements_t& elements);
    // The elements of such a text, each "[" AI digits "]" and the data field
    // up to the next "["; nullopt for a text of another form or with a data
    // character beyond printable ASCII, which no element string holds as written.
    static std::optional<Elements_t> ElementsOfZintArgument(const QString& text);
    // Why such a text does not read as valid element strings, beginning with
    // it quoted: not of that form, an element without data, with a character
    // beyond printable ASCII or one the content area would read otherwise
    // ("("), or one that GS1 validation refuses; nullopt when it reads.
    static std::optional<QString> ZintArgumentFault(const QString& text);

private:
    friend SettingsText::TableSettings<ZephralDataMatrix, ZephralZint>;
    static const KeyTable& Keys();

    Elements_t mElements;
    // The value is zint's bracketed text, read as the element strings.
    bool mElementsOfValue = false;
};
