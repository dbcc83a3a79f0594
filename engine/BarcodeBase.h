#pragma once
// Base class of every symbology encoder: colours, output colour model,
// resolution, human-readable text font and size, kerning, transparency, bar
// width adjustment, and the settings keys all symbologies share.

#include "engine/Limits.h"
#include "engine/OutputColorModels.h"
#include "engine/SettingsText.h"
#include "engine/ZephralBarcodeGenerator.h"

#include <QString>
#include <QStringList>
#include <QStringView>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class ZephralColor;
class ZephralFont;

class BarcodeBase : public ZephralBarcodeGenerator {
public:
    using ColorModels = OutputColorModels;

    // One of the common settings keys: how its entry is written from the
    // encoder, how a value is read back into it and why a value is not held
    // as written.
    struct CommonKey {
        QString key;
        // The entry's text.
        std::function<QString(const BarcodeBase&)> write;
        // The entry is written only when this holds; empty function: always.
        std::function<bool(const BarcodeBase&)> when;
        // Applies a value.
        std::function<void(BarcodeBase&, const QString&)> read;
        // A number entry's form, and its text of a number.
        std::optional<SettingsText::NumberForm> form = {};
        std::function<QString(double)> format = {};
        // The entry is held only as the encoder writes it back (a choice).
        bool choice = false;
        // Why the encoder as it stands does not hold the value as written,
        // beginning with the value quoted; nullopt when it does. Empty
        // function: judged in the render tool (the colours as written before
        // they are read, the width adjustment by its own rule).
        std::function<std::optional<SettingsText::EntryFault>(const BarcodeBase&, const QString&)> rule = {};
    };
    // The common keys in their written order; BaseSettings, SetBaseSettings
    // and EntryNotHeld walk them.
    static const std::vector<CommonKey>& CommonKeys();

    BarcodeBase();
    ~BarcodeBase() override;

    // ZephralBarcodeGenerator; the base bodies describe an empty symbol.
    // The picture and the PostScript text are those of Render(1) and
    // Render(2): none and empty while Render gives no surface.
    double BarHeight() const override { return 0; }
    void SetBarHeight(double) override {}
    std::shared_ptr<Platform::Picture> GeneratePicture() override;
    QByteArray GeneratePostScript() override;
    double MillimeterHeight() override { return 0; }
    QSizeF MillimeterSize() override;
    double MillimeterWidth() override { return 0; }
    std::int64_t PixelHeight() override;
    QSizeF PixelSize() override;
    std::int64_t PixelWidth() override;
    std::shared_ptr<RenderSurface> Render(std::int64_t type) override;
    std::shared_ptr<BarcodeSettings> SymbSettings() override;
    void SetSymbSettings(const std::shared_ptr<BarcodeSettings>& settings) override;
    double XDimension() const override { return 0; }
    void SetXDimension(double) override {}

    // The common settings, in their fixed order; a new record owned by the
    // caller. Raises NilObjectException when a colour is missing.
    virtual std::shared_ptr<BarcodeSettings> BaseSettings();
    // Reads the common settings; keys are matched ignoring case and the last
    // occurrence of a key wins. Nothing happens for no settings.
    virtual void SetBaseSettings(const std::shared_ptr<BarcodeSettings>& settings);
    // Why the encoder as it stands does not hold a number or a choice entry's
    // value as the settings text writes it: a number not written in its
    // entry's form, or a value the encoder holds otherwise than written where
    // the editor limits them; nullopt when it holds it, and for the keys it
    // reads otherwise or not at all. The reason begins with the value quoted.
    // Here the common numbers, yes-or-no keys, colour model and text font;
    // an encoder adds its own entries.
    std::optional<QString> EntryNotHeld(const QString& key, const QString& value) const;
    // The same, with the keys of the other entries the reason names.
    virtual std::optional<SettingsText::EntryFault> HeldEntryFault(const QString& key, const QString& value) const;
    // The keys SetSymbSettings reads, the render tool's reader: here the
    // common keys; an encoder adds its own table's.
    virtual QStringList ReadKeys() const;
    // Those of them that no control of the symbology's editor shows, which
    // the editor carries as written; none here.
    virtual QStringList KeptKeys() const { return {}; }

    // The words refusing a value text holding a character the symbol does
    // not draw in its current mode ("... does not draw: Code Set A takes
    // ..."); nothing when it draws them all, as here. The editor's value
    // field refuses such a text at entry.
    virtual std::optional<QString> ValueCharacterFault(const QString& text) const { return std::nullopt; }
    // Whether a value field's text shows a written value (of "Value" or
    // "Add-On"): here the same letters and digits, whatever separators the
    // field's form puts between them; an empty value only by an empty text.
    // An encoder whose editor shows a part of its value elsewhere (a prefix
    // or a start character in a menu) adds its own.
    virtual bool FieldShows(const QString& text, const QString& written) const;
    // The letters and digits of a text, in order.
    static QString LettersAndDigits(const QString& text);
    // An entry refused, by its key, and why.
    struct ValueRefusal {
        QString key;
        QString reason;
        QStringList names = {}; // the other entries' keys the reason names
        // The place in the settings given of the entry the reason is about,
        // where it names one of several of its key (an element's identifier
        // for a refusal of that element); -1 otherwise.
        std::int64_t index = -1;
        // The element string the reason is about, by its place among those
        // the encoder read, where the encoder names it without the settings
        // given (its index is then found in them); -1 for none.
        std::int64_t element = -1;
        // Where the reason is that the element named stands first while the
        // symbol takes an element of another identifier there (an SSCC-18's
        // (00)): that identifier; empty otherwise.
        QString firstIdentifier = {};
    };
    // Why the entries read say another value than the one the encoder draws
    // (a check digit option, a typed text or an identifier beside the value);
    // nullopt where they agree, and for the encoders without such entries.
    virtual std::optional<ValueRefusal> ValueEntriesFault() const { return std::nullopt; }
    // After a text outside the document (a batch row) gave the encoder its
    // value: the entries carried beside the value (a typed text, a display
    // value) made again from the value drawn where ValueEntriesFault finds
    // that they give another; nothing for the encoders without such entries.
    virtual void CarryDrawnValue() {}
    // The rule a written "Value" of an encoder whose value ends in a check
    // digit is held to, as its options make it (a drug code's digits): what
    // it takes, and why a value is not taken as written; nullopt for the
    // encoders of other values.
    struct ValueRule {
        QString (*takes)();
        std::optional<QString> (*fault)(QStringView value);
    };
    virtual std::optional<ValueRule> WrittenValueRule() const { return std::nullopt; }
    // The rule of an encoder class's own Takes and ValueFault.
    template <class Encoder>
    static ValueRule RuleOf()
    {
        return {&Encoder::Takes, &Encoder::ValueFault};
    }
    // What the encoder takes as its value, in its own words, for the words
    // refusing a value it keeps nothing of; empty where that is no one rule.
    // Here the written value's rule.
    virtual QString ValueTakes() const
    {
        const auto rule = WrittenValueRule();
        return rule ? rule->takes() : QString();
    }
    // The keys of the entries those words name; none here.
    virtual QStringList ValueTakesKeys() const { return {}; }
    // The key of the add-on the encoder carries as written, 2 or 5 digits
    // ("Add-On", an ISSN's "Issue"); empty for an encoder without one.
    virtual QString AddOnKey() const { return {}; }
    // The first entry of the settings given, read into this encoder, that its
    // symbology would draw otherwise than written (element strings it does
    // not take, characters or a code set it drops, a value it keeps in
    // Base64 that is not, no data, a symbol beyond the largest page), beyond
    // the common keys' rules and the written value's; nullopt when there is
    // none, as here.
    virtual std::optional<ValueRefusal> WrittenEntriesFault(const BarcodeSettings& given) { return std::nullopt; }
    // Why the value the encoder holds gives no symbol when the reason is its
    // size (a QR Code value beyond its level's bytes, element strings beyond
    // the symbol's characters); nullopt otherwise, as here.
    virtual std::optional<ValueRefusal> ValueSizeFault() { return std::nullopt; }
    // The words of the engine the encoder draws through for a drawing that
    // gave nothing, and whether they are about the value itself (its length,
    // its characters, its check digit); nullopt and false where it gives
    // none, as here.
    virtual std::optional<QString> DrawingFault() { return std::nullopt; }
    virtual bool DrawingFaultOfValue() { return false; }
    // The refusal of a symbol of the symbology without a value, in every reader's words.
    static QString NoValueText(const QString& symbology)
    {
        return QStringLiteral("\"Value\": the %1 symbol has no value to draw").arg(symbology);
    }
    // The encoder's own words refusing a symbol without a value, which the
    // tool gives as its refusal of "Value"; nullopt where NoValueText words it.
    virtual std::optional<QString> NoValueWords() const { return std::nullopt; }

    // Output resolution in dots per inch; a negative value is ignored.
    virtual std::int64_t DPI() const { return pDPI; }
    virtual void SetDPI(std::int64_t value);

    // Whole pixels covering a length in mm at dpi: the ceiling, forgiving the
    // rounding of written lengths (ValueCalculations::PixelCeiling).
    static std::int64_t PixelsOf(double millimetres, std::int64_t dpi);
    // PixelsOf the length measure gives; 0 when measuring raises
    // NilObjectException or IllegalCastException. The picture sizes of the
    // encoders and of the layer around them.
    static std::int64_t MeasuredPixels(const std::function<double()>& measure, std::int64_t dpi);
    // The light of that many modules of x mm, in mm: on a picture at dpi the
    // modules as drawn there, whose edges lie on the pixel boundaries nearest
    // their places (x times the pixels per millimetre each on average),
    // rounded up once to a whole pixel; elsewhere, or below 1 DPI, modules
    // times x.
    static double ModulesLight(double modules, double x, std::int64_t dpi, bool picture);
    // What a drawing that holds a light of that many modules itself leaves
    // short of ModulesLight, in mm: on a picture ModulesLight less the whole
    // pixels the modules' own length surely covers there (its first bar lies
    // on the pixel boundary nearest its place); none elsewhere.
    static double ModulesLightShort(double modules, double x, std::int64_t dpi, bool picture);

    // Whether the symbol is two-dimensional.
    virtual bool Is2D() const { return false; }

    // The font for the human-readable text, chosen by TextFontAutomaticOption.
    virtual std::shared_ptr<ZephralFont> TextFont() const;
    virtual void SetTextFont(std::shared_ptr<ZephralFont> font) { pTextFont = std::move(font); }

    // The chosen size in points, or the symbology's automatic size.
    virtual double TextSize() const;
    virtual void SetTextSize(double value) { pTextSize = Limits::TextSize(value); }

    // Whether the background is painted: never when clear, and not when white
    // and Transparent is on. Raises NilObjectException without a background.
    bool HasBackground() const;

    const std::shared_ptr<ZephralColor>& ColorBack() const { return mColorBack; }
    void SetColorBack(std::shared_ptr<ZephralColor> color) { mColorBack = std::move(color); }
    const std::shared_ptr<ZephralColor>& ColorFront() const { return mColorFront; }
    void SetColorFront(std::shared_ptr<ZephralColor> color) { mColorFront = std::move(color); }
    ColorModels ColorModel() const { return mColorModel; }
    void SetColorModel(ColorModels model) { mColorModel = model; }
    bool HumanReadable() const { return mHumanReadable; }
    void SetHumanReadable(bool value) { mHumanReadable = value; }
    // 0 the chosen font, 1 automatic (OCR-B), 2 OCR-A, 3 OCR-B.
    std::int64_t TextFontAutomaticOption() const { return mTextFontAutomaticOption; }
    void SetTextFontAutomaticOption(std::int64_t value) { mTextFontAutomaticOption = value; }
    bool TextMetricKerning() const { return mTextMetricKerning; }
    void SetTextMetricKerning(bool value) { mTextMetricKerning = value; }
    bool TextSizeAutomatic() const { return mTextSizeAutomatic; }
    void SetTextSizeAutomatic(bool value) { mTextSizeAutomatic = value; }
    // Whether a white background is left unpainted.
    bool Transparent() const { return mTransparent; }
    void SetTransparent(bool value) { mTransparent = value; }
    // Correction of every bar's width in dots at the output resolution:
    // positive widens, negative narrows.
    std::int64_t WidthAdjustment() const { return mWidthAdjustment; }
    void SetWidthAdjustment(std::int64_t value) { mWidthAdjustment = value; }
    // The most dots the adjustment takes either way for an X-dimension (mm)
    // at a resolution, never a whole module: n = ceiling(R x X / 25.4) - 1,
    // the ceiling forgiving a rounding excess; 0 when a module covers at most
    // one dot. The bar width menu offers -n to n dots.
    static std::int64_t WidthAdjustmentSteps(double xDimension, std::int64_t dpi);
    // An adjustment of dots at fromDPI as the menu offers it for an
    // X-dimension at dpi: the same width in millimetres, rounded to whole
    // dots, where the menu has it, else its nearest row. Without a resolution
    // to measure it at, its dots are only brought into the menu's rows.
    static std::int64_t FittedWidthAdjustment(std::int64_t dots, std::int64_t fromDPI, double xDimension,
                                              std::int64_t dpi);

protected:
    // The automatic text size in points of this symbology. Encoders override
    // it: every DataBar encoder 6, GS1-128 7 (6 when making SSCC-18), UPC-A
    // plus GS1-128 7, Code 128 8, Interleaved 2 of 5 8, ITF-14 20.5; any other
    // symbology keeps 9.
    virtual double AutomaticTextSize() const { return 9; }

private:
    void ReadTextFont(const QString& value);
    // The row of the key, compared without regard to letter case; null for none.
    static const CommonKey* CommonKeyOf(const QString& key);

    std::shared_ptr<ZephralColor> mColorBack;
    std::shared_ptr<ZephralColor> mColorFront;
    ColorModels mColorModel = ColorModels::CMYK;
    bool mHumanReadable = true;
    std::int64_t mTextFontAutomaticOption = 1;
    bool mTextMetricKerning = true;
    bool mTextSizeAutomatic = true;
    bool mTransparent = false;
    std::int64_t mWidthAdjustment = 0;
    std::int64_t pDPI = 200;
    std::shared_ptr<ZephralFont> pTextFont;
    double pTextSize = 0;
};
