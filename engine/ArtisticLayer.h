#pragma once
// A barcode with the printable finishing around it: margins, a border, trim
// marks, CMYK colour bars and free text lines. Every output path takes a layer.
// The layer shares its encoder (never copies it) and measures everything in
// millimetres from the lower-left corner, y upwards. It keeps nothing between
// calls: each call measures the encoder and the text objects once, so no
// change made to them through any path can leave a size behind.

#include "engine/ArtisticTextObject.h"
#include "engine/Limits.h"
#include "engine/ZephralBarcodeGenerator.h"

#include <QByteArray>
#include <QSizeF>
#include <QString>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class BarcodeBase;
class BarcodeSettings;
class RenderSurface;
class ZephralColor;
namespace Platform {
class Picture;
}

class ArtisticLayer {
public:
    using TextObjectList = std::vector<std::shared_ptr<ArtisticTextObject>>;

    // Length of a trim mark, and the smallest artwork that carries colour bars.
    static constexpr double TrimMarkLength = 9.5;
    static constexpr double ColorBarsMinimumWidth = 52.49999993;
    static constexpr double ColorBarsMinimumHeight = 42.49999993;

    // Any encoder, none included; every option off, the default lengths set.
    explicit ArtisticLayer(std::shared_ptr<ZephralBarcodeGenerator> barcode);
    virtual ~ArtisticLayer();

    // The artwork as a picture at the encoder's DPI, or the encoder's own
    // picture when the layer adds nothing; none when nothing can be drawn.
    virtual std::shared_ptr<Platform::Picture> GeneratePicture();
    // The artwork as a complete PostScript page, or the encoder's own page when
    // the layer adds nothing; empty when nothing can be drawn.
    virtual QByteArray GeneratePostScript();
    virtual std::shared_ptr<ZephralBarcodeGenerator> GetBarcode() const { return mBarcode; }
    // The encoder when it is a BarcodeBase.
    virtual std::shared_ptr<BarcodeBase> GetBase() const;
    virtual double MillimeterHeight();
    virtual QSizeF MillimeterSize();
    virtual double MillimeterWidth();
    // The sides of the artwork's picture at the encoder's DPI, laid out around
    // the symbol's picture; 0 without a BarcodeBase encoder.
    virtual std::int64_t PixelHeight();
    virtual QSizeF PixelSize();
    virtual std::int64_t PixelWidth();
    // Draws the whole artwork on a new surface: type 1 raster at the encoder's
    // DPI, type 2 PostScript. None for another type, without a BarcodeBase
    // encoder, below 1 DPI on raster, or for an empty symbol. Stores the lengths
    // back clamped to at least 0.
    virtual std::shared_ptr<RenderSurface> Render(std::int64_t type);
    // The same drawing, telling besides whether the encoder drew its symbol on
    // it: set when the encoder gave its surface or none, left as it was when
    // the layer draws nothing or the encoder fails.
    std::shared_ptr<RenderSurface> Render(std::int64_t type, std::optional<bool>& symbolDrawn);
    // The encoder's settings followed by the finishing that is on and one group
    // of entries per text object with text.
    virtual std::shared_ptr<BarcodeSettings> Settings();
    // The settings a saved file carries: the document an editor shows, as
    // written, while the layer's Settings() are those it was given for
    // (stamp, their text form); else Settings().
    std::shared_ptr<BarcodeSettings> SavedSettings();
    void SetShownDocument(std::shared_ptr<const BarcodeSettings> document, QByteArray stamp);
    // Hands the list to the encoder, then reads the layer's own keys; text
    // objects read are appended. No list raises NilObjectException.
    virtual void SetSettings(const std::shared_ptr<BarcodeSettings>& settings);
    // Why an entry of the layer's own keys is not drawn as written: a number
    // (the margins, border and trim marks' lengths, the text objects' sizes,
    // offsets, sides and justifications) not written as Settings writes it
    // (a length may leave out its unit, a side or justification may have
    // decimals) or beyond what the editor gives, a yes-or-no entry other than
    // "Yes" or "No"; nullopt when it is, and for the fonts (a face not
    // installed draws in OCR-B), the texts (the characters a text object
    // does not keep are dropped), the colours (judged as written before they
    // are read) and every other key. The reason begins with the value quoted.
    std::optional<QString> EntryNotWritten(const QString& key, const QString& value) const;
    // The position of the first text-object entry that no "Text Object Text"
    // entry follows: a text object is made of the entries before its text,
    // which ends it, so such an entry belongs to no object and is not drawn;
    // -1 when every one is followed.
    static std::int64_t TextObjectEntryAfterLastText(const BarcodeSettings& settings);
    // The positions of the text object's entries the entry at index belongs
    // to, in order (its text, which ends it, included); empty when the entry
    // is not a text object's.
    static std::vector<std::int64_t> TextObjectEntriesWith(const BarcodeSettings& settings, std::int64_t index);
    // Whether the key is one of a text object's.
    static bool IsTextObjectKey(const QString& key);
    // Every text object takes a new object's value for a text object key
    // whose entries are gone (a number or a yes/no); false for any other key.
    bool ResetTextObjectKey(const QString& key);
    // The layer takes a new layer's value for one of its own keys whose
    // entries are gone, every text object a new object's for a text object
    // key; false for any other key (a text, a font).
    bool ResetKey(const QString& key);

    // One of the layer's own keys: its form and, for a number, the lowest and
    // highest the editor gives, with those in words.
    struct Key {
        enum class Forms { YesNo, Length, Number, Whole, Color, Font, Text };
        QString key;
        Forms form;
        double lowest = 0;
        double highest = 0;
        QString takes;
    };
    // Every key the layer reads and writes, in the order of its settings.
    static const std::vector<Key>& Keys();

    // Whether the layer adds anything to the symbol.
    bool UsingArtisticLayer() const;

    // Text geometry in the symbol's frame (origin at its lower-left corner):
    // the start of the baseline, the angle (degrees counter-clockwise) and the
    // rectangle the text covers. 0 for no object or no encoder.
    double TextRelX(const std::shared_ptr<ArtisticTextObject>& object) const;
    double TextRelY(const std::shared_ptr<ArtisticTextObject>& object) const;
    double TextRotation(const std::shared_ptr<ArtisticTextObject>& object) const;
    double TextBoundRelX(const std::shared_ptr<ArtisticTextObject>& object) const;
    double TextBoundRelY(const std::shared_ptr<ArtisticTextObject>& object) const;
    double TextBoundWidth(const std::shared_ptr<ArtisticTextObject>& object) const;
    double TextBoundHeight(const std::shared_ptr<ArtisticTextObject>& object) const;
    // How far the text objects reach past each edge of the symbol, at least 0.
    void TextMargins(double& left, double& right, double& top, double& bottom) const;

    // The placement of one text from its measurements, all in mm: the symbol's
    // width and height, the text's advance width, ascent and line height.
    struct TextMetrics {
        double symbolWidth = 0;
        double symbolHeight = 0;
        double width = 0;
        double ascent = 0;
        double height = 0;
    };
    struct TextPlacement {
        double x = 0, y = 0, rotation = 0;
        double boundX = 0, boundY = 0, boundWidth = 0, boundHeight = 0;
    };
    static TextPlacement PlaceText(const ArtisticTextObject& object, const TextMetrics& metrics);

    const std::shared_ptr<ZephralBarcodeGenerator>& Barcode() const { return mBarcode; }
    void SetBarcode(std::shared_ptr<ZephralBarcodeGenerator> barcode) { mBarcode = std::move(barcode); }
    bool Border() const { return mBorder; }
    void SetBorder(bool value) { mBorder = value; }
    const std::shared_ptr<ZephralColor>& BorderColor() const { return mBorderColor; }
    void SetBorderColor(std::shared_ptr<ZephralColor> color) { mBorderColor = std::move(color); }
    double BorderWeight() const { return mBorderWeight; }
    void SetBorderWeight(double value) { mBorderWeight = Limits::Length(value); }
    bool ColorBars() const { return mColorBars; }
    void SetColorBars(bool value) { mColorBars = value; }
    double MarginBottom() const { return mMarginBottom; }
    void SetMarginBottom(double value) { mMarginBottom = Limits::Length(value); }
    double MarginLeft() const { return mMarginLeft; }
    void SetMarginLeft(double value) { mMarginLeft = Limits::Length(value); }
    double MarginRight() const { return mMarginRight; }
    void SetMarginRight(double value) { mMarginRight = Limits::Length(value); }
    bool Margins() const { return mMargins; }
    void SetMargins(bool value) { mMargins = value; }
    double MarginTop() const { return mMarginTop; }
    void SetMarginTop(double value) { mMarginTop = Limits::Length(value); }
    // Drawn in order; entries may be none and are then skipped.
    TextObjectList& TextObjects() { return mTextObjects; }
    const TextObjectList& TextObjects() const { return mTextObjects; }
    bool TrimMarks() const { return mTrimMarks; }
    void SetTrimMarks(bool value) { mTrimMarks = value; }
    double TrimMarksOffset() const { return mTrimMarksOffset; }
    void SetTrimMarksOffset(double value) { mTrimMarksOffset = Limits::Length(value); }
    double TrimMarksWeight() const { return mTrimMarksWeight; }
    void SetTrimMarksWeight(double value) { mTrimMarksWeight = Limits::Length(value); }

private:
    struct Box {
        double left, right, bottom, top;
    };
    struct Rectangle {
        double x, y, width, height;
    };
    // What one layout pass needs from the encoder and the text objects, each
    // measured once: the symbol's size, every text object's placement (none for
    // an empty entry) and how far the texts reach past each edge.
    struct Pass {
        double symbolWidth = 0;
        double symbolHeight = 0;
        std::vector<std::optional<TextPlacement>> placements;
        double textLeft = 0, textRight = 0, textTop = 0, textBottom = 0;
        // The margins as laid out (Margins).
        double marginLeft = 0, marginRight = 0, marginTop = 0, marginBottom = 0;
        // The border's weight as drawn (0 without one) and the light the
        // symbol needs beyond its drawing inside it.
        double border = 0;
        ZephralBarcodeGenerator::Light light;
    };
    // The symbol's height is measured only when asked for or when a text object
    // needs it; its sizes are those of its picture when asked for.
    Pass Measure(bool withHeight, bool picture = false) const;
    // The margins of the pass: each side's margin when Margins is on, else 0,
    // widened where a border is drawn so that, with the text margin inside
    // it, it holds the light the symbol needs beyond its drawing (on a
    // picture when asked for). On a picture a border is whole pixels, the
    // nearest its weight and at least one, and so is the room inside it on
    // each side: the margin and the text margin together, rounded up.
    void LayMargins(Pass& pass, bool picture) const;
    // Where the artwork lies on its surface, decided here alone for the layout
    // and the drawing: the surface's sides, the corner of the symbol that the
    // frame, background and marks are laid out from, and the left edge the
    // symbol is drawn at (in PostScript moved to whole modules from the
    // page's left edge where its margins have room).
    struct Place {
        double width = 0, height = 0;
        double ox = 0, oy = 0;
        double sx = 0;
    };
    Place PlaceOf(const Pass& pass, bool picture) const;
    // Whether the layer draws a border on a picture: its sizes and the
    // symbol's are then laid out in whole pixels.
    bool FramesPicture(bool picture) const;
    // The raster growth e: max(0, one pixel less the trim marks' weight) when
    // the symbol is linear or the layer draws margins, a border, trim marks or
    // colour bars; the picture is W + e by H + e. 0 below 1 DPI, and for a
    // picture whose border is its edge (no trim marks or colour bars).
    double RasterGrowth() const;
    // The growth of GeneratePicture's picture: RasterGrowth where the layer
    // draws it, none where the picture is the symbol's own.
    double PictureGrowth() const;
    double WidthOf(const Pass& pass) const;
    double HeightOf(const Pass& pass) const;
    // The artwork box: the symbol with its text margins, margins and border.
    double BoxWidth(const Pass& pass) const;
    double BoxHeight(const Pass& pass) const;
    // The room the colour bars take on each side beyond the trim marks' band:
    // none, unless with trim marks on as well they would come near a mark,
    // then a mark's length, which puts the marks beyond the bars' reach.
    double ColorBarsStrip(const Pass& pass) const;
    // The eight trim marks around the box, in drawing order.
    static std::array<Rectangle, 8> TrimMarkRectangles(const Box& box, double offset, double weight);
    // What the colour bars cover on a surface of that size: the two framed
    // columns, their stroke included, and the tint ramp.
    static std::array<Rectangle, 3> ColorBarRectangles(double width, double height);
    // One figure of the object's placement on the symbol; 0 without an object or a symbol.
    double Placed(const std::shared_ptr<ArtisticTextObject>& object, double TextPlacement::*figure) const;
    static TextPlacement PlacementOn(const ArtisticTextObject& object, double symbolWidth, double symbolHeight);
    void DrawTrimMarks(RenderSurface& surface, const Box& artwork, double weight) const;
    void DrawColorBars(RenderSurface& surface, double width, double height) const;

    std::shared_ptr<ZephralBarcodeGenerator> mBarcode;
    std::shared_ptr<const BarcodeSettings> mShownDocument;
    QByteArray mShownStamp;
    bool mBorder = false;
    std::shared_ptr<ZephralColor> mBorderColor;
    double mBorderWeight = 25.4 / 72;
    bool mColorBars = false;
    double mMarginBottom = 6.35;
    double mMarginLeft = 6.35;
    double mMarginRight = 6.35;
    bool mMargins = false;
    double mMarginTop = 6.35;
    TextObjectList mTextObjects;
    bool mTrimMarks = false;
    double mTrimMarksOffset = 6 * 25.4 / 72;
    double mTrimMarksWeight = 0.25 * 25.4 / 72;
};
