#pragma once
// The interface through which the rest of the program knows a symbol: its
// sizes, settings and drawing, and what the printing code asks about it.

#include <QSizeF>
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>

class BarcodeSettings;
class RenderSurface;
namespace Platform {
class Picture;
}

class ZephralBarcodeGenerator {
public:
    virtual ~ZephralBarcodeGenerator() = default;

    // Bar height in mm.
    virtual double BarHeight() const = 0;
    virtual void SetBarHeight(double value) = 0;
    // The symbol as a raster picture at the output resolution; none when it
    // cannot be drawn.
    virtual std::shared_ptr<Platform::Picture> GeneratePicture() = 0;
    // The symbol as PostScript text.
    virtual QByteArray GeneratePostScript() = 0;
    virtual double MillimeterHeight() = 0;
    virtual QSizeF MillimeterSize() = 0;
    virtual double MillimeterWidth() = 0;
    // The symbol's width and height in mm on a picture at the output
    // resolution: MillimeterWidth() and MillimeterHeight(), unless the
    // encoder lays its picture out around elements of whole pixels.
    virtual double PictureMillimeterWidth() { return MillimeterWidth(); }
    virtual double PictureMillimeterHeight() { return MillimeterHeight(); }
    // The light a reader needs on each side of the symbol beyond what its
    // drawing holds, in mm, on a picture at the output resolution or
    // elsewhere: none for a symbol that draws its own quiet zone (or needs
    // none), the quiet zone for one whose light margins are off. The artwork
    // keeps it between the symbol and a border.
    struct Light {
        double left = 0, right = 0, top = 0, bottom = 0;
    };
    virtual Light LightOutside(bool picture)
    {
        (void)picture;
        return {};
    }
    // The sides of that picture in pixels.
    virtual std::int64_t PixelHeight() = 0;
    virtual QSizeF PixelSize() = 0;
    virtual std::int64_t PixelWidth() = 0;
    // Draws the symbol on a new surface: type 1 raster, 2 PostScript.
    virtual std::shared_ptr<RenderSurface> Render(std::int64_t type) = 0;
    // All settings of the symbol, new and owned by the caller.
    virtual std::shared_ptr<BarcodeSettings> SymbSettings() = 0;
    virtual void SetSymbSettings(const std::shared_ptr<BarcodeSettings>& settings) = 0;
    // The symbol's one entry of key as SymbSettings writes it, without
    // writing the others; nullopt where it writes none.
    virtual std::optional<QString> WrittenEntry(const QString& key);
    // Width of the narrowest element in mm.
    virtual double XDimension() const = 0;
    virtual void SetXDimension(double value) = 0;

    // Whether the barcode report treats the symbol as two-dimensional: no
    // value line under the title, and a Base64 value printed decoded. The
    // two-dimensional symbols and the generic libzint encoder answer yes.
    virtual bool ReportsAsTwoDimensional() const { return false; }
    // The barcode report's title: "<symbology> Barcode Report" with the
    // symbology its settings name, "Barcode Report" when they name none.
    virtual QString ReportTitle();
};
