#pragma once
// The generic encoder over libzint: holds zint's settings as its own
// properties, encodes once per change of what it hands zint (its settings,
// the value, the text size and whether text is shown; never the resolution or
// the colours), measures the vector output and draws it in millimetres.

#include "engine/BarcodeBase.h"
#include "symbologies/common/TableSettings.h"

#include <QPointF>
#include <QRectF>
#include <QString>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class ZintGenerator;
struct ZintVector;
struct ZintVectorString;

class ZephralZint : public BarcodeBase {
public:
    // The value of the "Library" settings key.
    static const QString LibraryName;
    // zint's number of Data Matrix.
    static constexpr std::int64_t DataMatrixSymbology = 71;
    // zint's number of PDF417.
    static constexpr std::int64_t PDF417Symbology = 55;

    ZephralZint();
    ~ZephralZint() override;

    // Millimetres; a negative height is stored as 0, which leaves the height to zint.
    double BarHeight() const override { return mBarHeight; }
    void SetBarHeight(double value) override;
    std::shared_ptr<Platform::Picture> GeneratePicture() override;
    QByteArray GeneratePostScript() override;
    // The measured vector output times the X-dimension. Raise
    // InvalidArgumentException for an X-dimension outside 0.254..2.286 mm
    // (and, for the height, a negative bar height).
    double MillimeterHeight() override;
    double MillimeterWidth() override;
    // Without its light margins, the symbology's quiet zone on every side.
    Light LightOutside(bool picture) override;
    std::shared_ptr<RenderSurface> Render(std::int64_t type) override;
    // Whatever zint symbology it holds, its value is kept in Base64.
    bool ReportsAsTwoDimensional() const override { return true; }
    std::shared_ptr<BarcodeSettings> SymbSettings() override;
    void SetSymbSettings(const std::shared_ptr<BarcodeSettings>& settings) override;
    std::optional<SettingsText::EntryFault> HeldEntryFault(const QString& key, const QString& value) const override;
    QStringList ReadKeys() const override;
    // The generator's rows, each key's form and range or choices.
    static const SettingsText::SettingsTable<ZephralZint>& GeneratorKeys();
    double XDimension() const override { return mXDimension; }
    // A value outside 0.254..2.286 mm becomes 0.254.
    void SetXDimension(double value) override;
    static bool XDimensionInRange(double x);
    // That range in words.
    static QString XDimensionTakes();

    // zint's settings.
    virtual std::int64_t BorderWidth() const { return mBorderWidth; }
    virtual void SetBorderWidth(std::int64_t value);
    // Diameter of a dot in modules; only 0.01..20 is taken.
    virtual float DotSize() const { return mDotSize; }
    virtual void SetDotSize(float value);
    // Modules drawn as dots.
    virtual bool DottyMode() const { return mDottyMode; }
    virtual void SetDottyMode(bool value);
    virtual std::int64_t ECI() const { return mECI; }
    virtual void SetECI(std::int64_t value);
    virtual float GuardDescent() const { return mGuardDescent; }
    virtual void SetGuardDescent(float value);
    virtual std::int64_t InputMode() const { return mInputMode; }
    virtual void SetInputMode(std::int64_t value);
    // Quiet zones drawn by zint.
    virtual bool LightMargins() const { return mLightMargins; }
    virtual void SetLightMargins(bool value);
    virtual std::int64_t Option1() const { return mOption1; }
    virtual void SetOption1(std::int64_t value);
    virtual std::int64_t Option2() const { return mOption2; }
    virtual void SetOption2(std::int64_t value);
    virtual std::int64_t Option3() const { return mOption3; }
    virtual void SetOption3(std::int64_t value);
    // As set; the quiet-zone and dot bits are replaced from LightMargins and
    // DottyMode when zint receives them.
    virtual std::int64_t OutputOptions() const { return mOutputOptions; }
    virtual void SetOutputOptions(std::int64_t value);
    // Only numbers zint knows are taken.
    virtual std::int64_t Symbology() const { return mSymbology; }
    virtual void SetSymbology(std::int64_t value);
    // The data handed to zint.
    virtual QString Value() const { return mValue; }
    virtual void SetValue(const QString& value);
    virtual std::int64_t WarnLevel() const { return mWarnLevel; }
    virtual void SetWarnLevel(std::int64_t value);
    virtual std::int64_t WhitespaceHeight() const { return mWhitespaceHeight; }
    virtual void SetWhitespaceHeight(std::int64_t value);
    virtual std::int64_t WhitespaceWidth() const { return mWhitespaceWidth; }
    virtual void SetWhitespaceWidth(std::int64_t value);

    // Results of the encoding; these four raise NilObjectException when no
    // zint symbol could be made.
    virtual std::int64_t LastError();
    virtual bool HasError();
    virtual bool HasWarning();
    virtual QString ErrorText();

    // With a switch on, zint's own canvas size is a floor of the measured size.
    bool UseZintHeightMinimum() const { return mUseZintHeightMinimum; }
    void SetUseZintHeightMinimum(bool value);
    bool UseZintWidthMinimum() const { return mUseZintWidthMinimum; }
    void SetUseZintWidthMinimum(bool value);

    // The X-dimension in units of 0.254 mm.
    double ZintScaleFactor() const { return mXDimension / 0.254; }
    // Bounds of every element of the vector output in modules; empty when
    // there is none.
    QRectF ZintVectorBoundingRect();
    // The bounds with the margin before the first element repeated after the last.
    double ZintVectorMeasuredHeight();
    double ZintVectorMeasuredWidth();

    // Display name of a zint symbology number; "Unknown" for one without a name.
    static QString SymbologyDescription(std::int64_t symbology);
    // Whether the generator has the symbology: one that SymbologyDescription
    // names and zint knows. SetSymbology takes any number zint knows.
    static bool HasSymbology(std::int64_t symbology);
    // The number of the generator's symbology SymbologyDescription names so,
    // in any letter case; -1 for none.
    static std::int64_t SymbologyNamed(const QString& name);
    // How a settings text names the generator drawing the symbology: its
    // "Library" entry with the symbology's "Symbology" description, as the
    // words of a message write them.
    static QString LibraryFormWords(std::int64_t symbology);
    // How zint, in the input mode, would draw the text in the symbology
    // otherwise than written: letters in capitals, an add-on's "+" or a
    // number's leading zeros left out, a UPC-E number system or a DataBar
    // Expanded (01) check digit replaced, the UTF-8 bytes of characters beyond
    // ASCII taken as characters of their own (data mode); empty when it draws
    // the text as written, or refuses it.
    static QString RedrawnValue(std::int64_t symbology, std::int64_t inputMode, const QString& text);

    // Why a "Symbology ID" number names no symbology of the generator, the
    // encoder holding the symbology held after reading it (SetSymbology
    // passes over such a number); nullopt when it names one.
    static std::optional<QString> SymbologyNumberFault(const QString& number, std::int64_t held);

    // Whether "Symbology ID" sets the zint symbology: the generic generator's
    // does; an encoder that writes itself as a symbology of its own draws
    // only the one it was made with.
    virtual bool ReadsSymbologyNumber() const { return true; }
    // For such an encoder, why a "Symbology ID" number is not the symbology
    // it draws, naming the one the number names; nullopt for its own.
    std::optional<QString> OwnSymbologyNumberFault(const QString& number) const;

    // An entry of the settings that keeps the symbol from being what they ask, and why.
    struct Mismatch {
        QString key;
        QString reason;
    };
    // For settings applied to this encoder as its own symbology (the generic
    // generator): a "Symbology ID" the generator does not have (the encoder
    // keeps the symbology it had), a value RedrawnValue would change, or an
    // option zint replaced by its own (its warning 2), named by the entry
    // whose default takes the warning away; nullopt when the symbol is what
    // they ask, and when zint refuses it (its error says why).
    std::optional<Mismatch> SettingsMismatch(const BarcodeSettings& given);
    // A value not in Base64 as the encoder keeps it, then the generic
    // generator's SettingsMismatch.
    std::optional<ValueRefusal> WrittenEntriesFault(const BarcodeSettings& given) override;
    // ErrorText while zint reports an error; LastError 5 to 7 (the data's
    // length, characters or check digit) is about the value.
    std::optional<QString> DrawingFault() override;
    bool DrawingFaultOfValue() override;

protected:
    // A value given that is not in Base64 as the encoder keeps it.
    static std::optional<ValueRefusal> KeptValueFault(const BarcodeSettings& given);
    virtual std::int64_t BitmapHeight();
    virtual std::int64_t BitmapWidth();
    // The encoded symbol in modules; 0 when no zint symbol could be made.
    virtual std::int64_t Height();
    virtual std::int64_t Rows();
    virtual std::int64_t Width();

    // The text zint encodes, whatever the subclass shows as its value.
    const QString& ZintData() const { return mValue; }

    // ErrorText with the length errors named by the text zint encodes: no
    // text (5 or 6) as the symbology's symbol without a value
    // (NoValueText), 5 too long.
    QString InputLengthErrorText(const QString& symbology);

    // These settings less "Library", "Symbology ID" and "Library Settings", for
    // an encoder that writes itself as a symbology of its own.
    std::shared_ptr<BarcodeSettings> SettingsWithoutLibraryKeys();

    // A "Factor" entry, read after the X-dimension: the X-dimension becomes
    // the factor's steps of 0.254 mm (1 to 9), unless it rounds to that
    // factor without lying on it. An X-dimension set in millimetres writes
    // such a factor beside it, which then leaves it as it is.
    void SetFactorRead(std::int64_t factor);

    // The encoded zint symbol, made when there is none or what zint is handed
    // changed; none when it cannot be made. Owned by this object.
    ZintGenerator* Zint();

private:
    // Everything handed to zint for one encoding.
    struct EncodingInputs {
        std::int64_t symbology = 0, height = 0, borderWidth = 0, eci = 0, fontSize = 0, inputMode = 0, option1 = 0,
                     option2 = 0, option3 = 0, outputOptions = 0, warnLevel = 0, whitespaceHeight = 0,
                     whitespaceWidth = 0;
        float dotSize = 0, guardDescent = 0;
        bool showText = false;
        QString value;
        bool operator==(const EncodingInputs& other) const;
    };
    EncodingInputs CurrentEncodingInputs() const;
    // A new zint symbol encoded from the inputs.
    static std::unique_ptr<ZintGenerator> Encoded(const EncodingInputs& inputs);
    // The same with the value and input mode given.
    static std::unique_ptr<ZintGenerator> EncodedAs(const EncodingInputs& inputs, std::int64_t inputMode,
                                                    const QString& value);
    // The vector output of the encoded symbol; NilObjectException when there is none.
    const ZintVector& MadeVector();
    void RenderSetZintColorNumber(RenderSurface& surface, std::int64_t colorNumber);
    // A string's face size, and its baseline in zint's units.
    double StringFontSize(const ZintVectorString& string);
    double StringBaseline(const ZintVector& vector, const ZintVectorString& string);
    void VectorStringTextLayout(const ZintVector& vector, const ZintVectorString& string, double surfaceWidth,
                                double surfaceHeight, double& fontSize, std::optional<QPointF>& start);

    double mBarHeight = 0;
    std::int64_t mBorderWidth = 0;
    float mDotSize = 0.8f;
    bool mDottyMode = false;
    std::int64_t mECI = 0;
    float mGuardDescent = 0;
    std::int64_t mInputMode = 0;
    bool mLightMargins = false;
    std::int64_t mOption1 = 0;
    std::int64_t mOption2 = 0;
    std::int64_t mOption3 = 0;
    std::int64_t mOutputOptions = 0;
    std::int64_t mSymbology = 0;
    bool mUseZintHeightMinimum = false;
    bool mUseZintWidthMinimum = false;
    QString mValue;
    std::int64_t mWarnLevel = 0;
    std::int64_t mWhitespaceHeight = 0;
    std::int64_t mWhitespaceWidth = 0;
    double mXDimension = 0.254;
    std::unique_ptr<ZintGenerator> mZint;
    EncodingInputs mEncoded;
    // The bounds of mZint's vector output, once measured.
    std::optional<QRectF> mVectorBounds;
};

namespace SettingsText {

// The settings functions of an encoder that writes itself as a symbology of
// its own on zint: the table's entries in place over these settings without
// the library's keys; the library's entries read before the table's, all but
// "Symbology ID", which names no other symbology.
template <class Encoder>
class TableSettings<Encoder, ZephralZint> : public ZephralZint {
public:
    using KeyTable = NamedSettingsTable<Encoder>;

    // The encoder's own rows, read after the generator's (ZephralZint::GeneratorKeys).
    static const auto& SettingsKeys() { return Encoder::Keys(); }

    std::shared_ptr<BarcodeSettings> SymbSettings() override
    {
        return Encoder::Keys().Replaced(SettingsWithoutLibraryKeys(), static_cast<const Encoder&>(*this));
    }

    void SetSymbSettings(const std::shared_ptr<BarcodeSettings>& settings) override
    {
        if (!settings) return;
        ZephralZint::SetSymbSettings(settings);
        Encoder::Keys().ReadAll(*settings, static_cast<Encoder&>(*this));
    }

    std::optional<SettingsText::EntryFault> HeldEntryFault(const QString& key, const QString& value) const override
    {
        if (auto reason = Encoder::Keys().NotHeld(key, value, static_cast<const Encoder&>(*this))) return reason;
        return ZephralZint::HeldEntryFault(key, value);
    }

    QStringList ReadKeys() const override { return ZephralZint::ReadKeys() + Encoder::Keys().ReadKeys(); }
    // "Symbology ID" is judged against the symbology it was made with, never read.
    bool ReadsSymbologyNumber() const override { return false; }
    QStringList KeptKeys() const override
    {
        return ZephralZint::KeptKeys() + Encoder::Keys().KeptKeys(static_cast<const Encoder&>(*this));
    }

    // The value as kept in Base64; the generator's own settings are not asked.
    std::optional<ValueRefusal> WrittenEntriesFault(const BarcodeSettings& given) override
    {
        return KeptValueFault(given);
    }
};

// "X-Dimension" of a symbology that writes a "Factor" after it, which the
// generator's row reads: the factor, read after it, wins, so an X-dimension in
// range that the factor redraws is refused naming the factor.
template <class Encoder>
typename SettingsTable<Encoder>::Row XDimensionBesideFactor()
{
    using Keys = SettingsTable<Encoder>;
    return Keys::Millimetres(QStringLiteral("X-Dimension"), &Encoder::XDimension, &Encoder::SetXDimension)
        .Takes([](const Encoder&) { return ZephralZint::XDimensionTakes(); })
        .Conflict([](const Encoder& e, double x) -> std::optional<SettingsText::EntryFault> {
            if (!ZephralZint::XDimensionInRange(x)) return std::nullopt;
            return SettingsText::EntryFault{
                QStringLiteral("\"Factor\" %1 draws an X-dimension of %2 mm: the X-dimension %3 mm takes the "
                               "Factor %4 beside it, or no \"Factor\" entry")
                    .arg(e.Factor())
                    .arg(e.XDimension(), 0, 'g', 8)
                    .arg(x, 0, 'g', 8)
                    .arg(std::max(1.0, std::round(x / 0.254))),
                {QStringLiteral("Factor")}};
        })
        .ReadElsewhere();
}

// The generator's number rows of the keys, for a symbology whose editor leaves
// them as its encoder is made: each writes as the generator's row does, which
// reads it, and takes the made encoder's number only; the editor carries
// them as written.
template <class Encoder>
std::vector<typename SettingsTable<Encoder>::Row> AsMadeKeys(std::initializer_list<const char*> keys)
{
    using Row = typename SettingsTable<Encoder>::Row;
    const Encoder made;
    std::vector<Row> rows;
    for (const char* name : keys) {
        for (const auto& generic : ZephralZint::GeneratorKeys().AllRows()) {
            if (!generic.read || !generic.form || !SameKey(QLatin1String(name), generic.key)) continue;
            const QString text = generic.write(made);
            const std::optional<double> number = WrittenNumber(text, *generic.form);
            if (!number) continue;
            Row row;
            row.key = generic.key;
            row.write = [write = generic.write](const Encoder& e) { return write(e); };
            row.form = generic.form;
            row.format = generic.format;
            row.within = std::pair{*number, *number};
            row.takes = [text](const Encoder&) {
                return QStringLiteral("%1 only, which the editor leaves as it is").arg(text);
            };
            rows.push_back(std::move(row).ReadElsewhere().KeptAsWritten());
        }
    }
    return rows;
}

} // namespace SettingsText
