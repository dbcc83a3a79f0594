#pragma once
// One libzint symbol: its settings, one encode and its results, with the
// vector output copied into plain lists.
//
// Integer settings are 64-bit here and clamped to the range of zint's int
// fields when they are handed over. Vector coordinates are zint's: x right,
// y down; with Scale 0.5 one unit is one module. Circles and hexagons are
// given by their centres.

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

struct zint_symbol;

struct ZintVectorRect {
    float X = 0, Y = 0, Width = 0, Height = 0;
    // -1 the foreground; 1 to 8 cyan, blue, magenta, red, yellow, green, black, white.
    std::int64_t ColorNumber = -1;
};

struct ZintVectorCircle {
    float X = 0, Y = 0; // centre
    float Diameter = 0; // of the disc, or of the ring's centre line
    float Width = 0;    // ring width; 0 for a disc
    std::int64_t ColorNumber = 0;
};

struct ZintVectorHexagon {
    float X = 0, Y = 0; // centre
    float Diameter = 0; // corner to corner
    std::int64_t Rotation = 0;
};

struct ZintVectorString {
    float X = 0, Y = 0; // anchor by HAlign; Y is the baseline
    float FontSize = 0;
    float Width = 0; // zint's estimate of the text width
    // 0 centred on X, 1 starting at X, 2 ending at X.
    std::int64_t HAlign = 0;
    std::int64_t Rotation = 0;
    QString Text;
};

struct ZintVector {
    float Width = 0, Height = 0;
    std::vector<ZintVectorRect> Rectangles;
    std::vector<ZintVectorHexagon> Hexagons;
    std::vector<ZintVectorString> Strings;
    std::vector<ZintVectorCircle> Circles;
};

class ZintGenerator {
public:
    // Output option bits.
    static constexpr std::int64_t DotModules = 0x0100;
    static constexpr std::int64_t QuietZones = 0x0800;

    // A new symbol with zint's defaults.
    ZintGenerator();
    ~ZintGenerator();
    ZintGenerator(const ZintGenerator&) = delete;
    ZintGenerator& operator=(const ZintGenerator&) = delete;

    // Whether zint knows the symbology number.
    static bool ValidSymbologyID(std::int64_t id);
    // Whether zint draws the symbology's modules as dots (DotModules); false
    // for a number it does not know.
    static bool DrawsDots(std::int64_t symbology);
    // The quiet zone a 2-D symbology asks on each side, in modules; 0 for the
    // others, whose light is their own drawing's matter.
    static double QuietZoneModules(std::int64_t symbology);

    std::int64_t Symbology() const;
    void SetSymbology(std::int64_t value);
    std::int64_t Option1() const;
    void SetOption1(std::int64_t value);
    std::int64_t Option2() const;
    void SetOption2(std::int64_t value);
    std::int64_t Option3() const;
    void SetOption3(std::int64_t value);
    std::int64_t InputMode() const;
    void SetInputMode(std::int64_t value);
    std::int64_t ECI() const;
    void SetECI(std::int64_t value);
    std::int64_t OutputOptions() const;
    void SetOutputOptions(std::int64_t value);
    std::int64_t WarnLevel() const;
    void SetWarnLevel(std::int64_t value);
    std::int64_t WhitespaceWidth() const;
    void SetWhitespaceWidth(std::int64_t value);
    std::int64_t WhitespaceHeight() const;
    void SetWhitespaceHeight(std::int64_t value);
    std::int64_t BorderWidth() const;
    void SetBorderWidth(std::int64_t value);
    // Symbol height in modules, whole modules; 0 for the symbology's default.
    std::int64_t Height() const;
    void SetHeight(std::int64_t value);
    std::int64_t FontSize() const;
    void SetFontSize(std::int64_t value);
    bool ShowText() const;
    void SetShowText(bool value);
    float Scale() const;
    void SetScale(float value);
    float DotSize() const;
    void SetDotSize(float value);
    float GuardDescent() const;
    void SetGuardDescent(float value);

    // Encodes the text's UTF-8 bytes and, when zint accepts them, makes the
    // vector output. A rejected input is recorded, never raised.
    void Encode(const QString& text);

    // Results of the last Encode.
    std::int64_t LastError() const { return mLastError; }
    QString ErrorText() const;
    std::int64_t Width() const;
    std::int64_t Rows() const;
    // Size of zint's own raster image, made on first request; 0 without one.
    std::int64_t BitmapWidth();
    std::int64_t BitmapHeight();
    // None before a successful Encode.
    const ZintVector* Vector() const { return mVector.get(); }
    // After a successful Encode of the other's content written otherwise:
    // takes its warning, where this one has none, and its human-readable
    // strings, moved by half the change of width so that centred text stays so.
    void TakeWarningAndText(const ZintGenerator& other);

    // zint's int range.
    static int ClampToInt(std::int64_t value);

private:
    bool MakeBitmap();

    zint_symbol* mSymbol = nullptr;
    std::int64_t mLastError = 0;
    bool mEncoded = false;
    bool mBitmapTried = false;
    std::unique_ptr<ZintVector> mVector;
};
