/*
 * Serves named pictures from one fixed table that tells, for each name, how to make the picture
 * and at what natural size. Picture looks the name up, prefers an artwork file, else lets Made
 * choose the painter for the entry's source, and caches the result. PictureSized starts from that
 * natural picture and either paints the entry again at the wanted size or scales it.
 * ApplicationIcon works apart from the table, but Made falls back on it for the icon entries. The
 * code goes through QPixmap and unlocked static caches, so it belongs on the GUI thread with the
 * application object already created.
 */
#include "app/ProjectResources.h"

#include "controls/IndicatorPictures.h"
#include "platform/Errors.h"
#include "platform/ResourceLocator.h"
#include "platform/forms/SymbolDrawings.h"
#include "platform/forms/SystemSymbols.h"

#include <QApplication>
#include <QFileInfo>
#include <QFont>
#include <QHash>
#include <QPainter>
#include <QPainterPath>

#include <vector>

namespace ProjectResources {

namespace {

// Selects the branch in Made. A new value needs a case there, and a place in the drawn test of
// PictureSized if its painter can work at any size.
enum class Source {
    IconFile,   // the application icon's file of that side
    Symbol,     // a symbol: our drawing, else the theme's icon
    GreySymbol, // the same, in grey for a light and a dark form
    Indicator,  // the check-result pictures of the controls
    ColorBars,  // four squares in the process colours
    Welcome,    // a picture of an editor window, light or dark
    Logo,       // the mark beside the name
};

// One table row. Width and height are the pixels of the generated picture; an artwork file keeps
// its own size. The meaning of symbol depends on source, and it stays empty for icon files, colour
// bars and the logo.
struct Entry {
    const char* name;
    Source source;
    int width;
    int height;
    const char* symbol = ""; // symbol name, or "light" / "dark", or the indicator
};

const std::vector<Entry>& Entries()
{
    using S = Source;
    // Built once and never changed, so the pointers Find returns stay valid for the whole run. The
    // row order is also the order PictureNames reports.
    static const std::vector<Entry> entries = {
        {"AppIcon128", S::IconFile, 128, 128},
        {"AppIcon512", S::IconFile, 512, 512},
        {"AppIconLiquidGlass128", S::IconFile, 128, 128},
        {"WelcomeMacLight", S::Welcome, 480, 300, "light"},
        {"WelcomeMacDark", S::Welcome, 480, 300, "dark"},
        {"logohorizontalblue", S::Logo, 300, 80},
        {"Whats_New_Major_WindowIcons01", S::Symbol, 60, 60, "barcode"},
        {"Whats_New_Major_WindowIcons03", S::Symbol, 60, 60, "qrcode"},
        {"Whats_New_Major_WindowIcons05", S::Symbol, 60, 60, "square.grid.3x2"},
        {"Whats_New_Major_WindowIcons06", S::Symbol, 60, 60, "printer"},
        {"Whats_New_Major_WindowIcons07", S::Symbol, 60, 60, "sparkles"},
        {"Whats_New_Major_WindowIcons08", S::Symbol, 60, 60, "gear"},
        {"Symbology_Guide_IconsFavorites", S::GreySymbol, 24, 24, "star"},
        {"Symbology_Guide_IconsAll_Symbologies", S::GreySymbol, 24, 24, "square.grid.3x2"},
        {"Symbology_Guide_IconsRetail", S::GreySymbol, 24, 24, "cart"},
        {"Symbology_Guide_IconsBooks_and_Periodicals", S::GreySymbol, 24, 24, "book.pages"},
        {"Symbology_Guide_IconsSelling_Online", S::GreySymbol, 24, 24, "safari"},
        {"Symbology_Guide_IconsInventory", S::GreySymbol, 24, 24, "barcode"},
        {"Symbology_Guide_IconsShipping_and_Logistics", S::GreySymbol, 24, 24, "shippingbox"},
        {"Symbology_Guide_IconsQR_Codes", S::GreySymbol, 24, 24, "qrcode"},
        {"Symbology_Guide_IconsCoupons_and_DataBar", S::GreySymbol, 24, 24, "ticket"},
        {"Symbology_Guide_IconsSpecialty", S::GreySymbol, 24, 24, "staroflife"},
        {"fathinvideo24", S::GreySymbol, 24, 24, "video"},
        {"Symbology_Guide_IconsHelp", S::GreySymbol, 24, 24, "questionmark.circle"},
        {"ToolbarControlRegularAdvanced_1D", S::Symbol, 32, 32, "barcode"},
        {"ToolbarControlRegularColor", S::Symbol, 32, 32, "paintpalette"},
        {"ToolbarControlRegularText", S::Symbol, 32, 32, "textformat"},
        {"ToolbarControlRegularFinishing", S::Symbol, 32, 32, "barcode.border"},
        {"ToolbarControlRegularVantrel", S::Symbol, 32, 32, "barcode.stack"},
        {"ToolbarControlRegularExport", S::Symbol, 32, 32, "square.and.arrow.up"},
        {"ToolbarControlRegularPrint", S::Symbol, 32, 32, "printer"},
        {"ToolbarControlRegularDrag_and_Drop_Pip_Template", S::Symbol, 32, 32, "doc"},
        {"printer_16pt_small", S::Symbol, 16, 16, "printer"},
        {"DocumentPreviewSmall", S::Symbol, 16, 16, "doc"},
        {"AppIllustratorSmall", S::Symbol, 16, 16, "beziercurve"},
        {"AppInDesignSmall", S::Symbol, 16, 16, "text.page"},
        {"AppPhotoshopSmall", S::Symbol, 16, 16, "photo.on.rectangle"},
        {"AppPreviewSmall", S::Symbol, 16, 16, "magnifyingglass"},
        {"Symbology_SettingsMargins", S::Symbol, 24, 24, "square.arrowtriangle.4.outward"},
        {"Symbology_SettingsBorder", S::Symbol, 24, 24, "barcode.border"},
        {"Symbology_SettingsTrim_Marks", S::Symbol, 24, 24, "barcode.trim"},
        {"Symbology_SettingsCMYK_Color_Bars", S::ColorBars, 24, 24},
        {"Symbology_SettingsBar_Widths", S::Symbol, 24, 24, "barcode.widths"},
        {"Symbology_SettingsBarcode_Color_Options", S::Symbol, 24, 24, "paintpalette"},
        {"Symbology_SettingsHuman_Readable_Text", S::Symbol, 24, 24, "barcode.text"},
        {"Symbology_SettingsHuman_Readable_Above_Barcode", S::Symbol, 24, 24, "barcode.text.above"},
        {"Symbology_SettingsLight_Margins", S::Symbol, 24, 24, "barcode.margins"},
        {"Symbology_SettingsAdd_On_Barcode", S::Symbol, 24, 24, "barcode.addon"},
        {"Symbology_SettingsStrippable_Indicator", S::Symbol, 24, 24, "barcode.indicator"},
        {"Symbology_SettingsValue", S::Symbol, 24, 24, "character.textbox"},
        {"Symbology_SettingsBarcode_Shape", S::Symbol, 24, 24, "barcode.stacked"},
        {"Symbology_SettingsError_CorrectionColor", S::Symbol, 24, 24, "qrcode"},
        {"Symbology_SettingsVantrel", S::Symbol, 24, 24, "barcode.stack"},
        {"Symbology_SettingsContrast_Indicator_Fail", S::Indicator, 16, 16, "fail"},
        {"Symbology_SettingsContrast_Indicator_Warning", S::Indicator, 16, 16, "warning"},
        {"Symbology_SettingsContrast_Indicator_Pass", S::Indicator, 16, 16, "pass"},
        {"DragArrows", S::Symbol, 16, 16, "arrow.up.and.down"},
        {"rectangle_16pt_small", S::Symbol, 16, 16, "rectangle"},
        {"rectanglepatterncheckered_16pt_small", S::Symbol, 16, 16, "checkerboard"},
        {"cube_16pt_small", S::Symbol, 16, 16, "cube"},
        {"gearshape", S::Symbol, 32, 32, "gear"},
        {"gearshapearrowtriangle2circlepath", S::Symbol, 32, 32, "arrow.trianglehead.2.clockwise.rotate.90"},
    };
    return entries;
}

// Exact, case-sensitive search from the top; null tells the callers that the name is unknown.
const Entry* Find(const QString& name)
{
    for (const Entry& entry : Entries()) {
        if (name == QLatin1String(entry.name)) {
            return &entry;
        }
    }
    return nullptr;
}

// The sizes ApplicationIcon looks for; a size without a file is skipped there.
const int kIconSides[] = {16, 24, 32, 48, 64, 128, 256, 512};

QString IconFile(int side)
{
    // One arg call replaces both markers: side 48 gives "icons/hicolor/48x48/apps/tessaly.png".
    // The callers deal with a file that is not there.
    return Platform::ResourceLocator::Item(QStringLiteral("icons/hicolor/%1x%1/apps/tessaly.png").arg(side));
}

QImage Blank(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so it must be cleared before anything is painted over
    // part of it.
    image.fill(Qt::transparent);
    return image;
}

QImage SymbolPicture(const Entry& entry, bool grey, const QSize& pixels)
{
    // Our own drawing where there is one, so that the pictures of one place
    // (the toolbar, the sidebar, a sheet) are of one family; else the theme's.
    const QString symbol = QString::fromLatin1(entry.symbol);
    QIcon icon = Platform::DrawnSymbolIcon(symbol);
    if (icon.isNull()) {
        icon = Platform::SystemSymbolIcon(symbol);
    }
    // The result is null when neither source knows the symbol or the icon yields no pixels;
    // Picture then leaves it out of its cache.
    QImage image = icon.isNull() ? QImage() : icon.pixmap(pixels).toImage();
    if (image.isNull()) {
        return {};
    }
    // Unpremultiplied 32-bit pixels let the grey pass below change the colour without touching
    // alpha, and make each pixel one QRgb.
    image = image.convertToFormat(QImage::Format_ARGB32);
    if (image.size() != pixels) {
        // A theme icon without that size comes smaller; centre it.
        QImage placed(pixels, QImage::Format_ARGB32);
        placed.fill(Qt::transparent);
        QPainter p(&placed);
        // A 24-pixel icon in a 32-pixel place gets an offset of (32 - 24) / 2 = 4 on each axis.
        p.drawImage((pixels.width() - image.width()) / 2, (pixels.height() - image.height()) / 2, image);
        // Painting ends before the image is handed on, so that no painter is still active on it.
        p.end();
        image = placed;
    }
    if (grey) {
        // Mid grey, keeping the drawing's coverage, so both appearances can be made from it.
        for (int y = 0; y < image.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                // Squeezes brightness from 0..255 into 64..191: black becomes 64 and white 127 +
                // 64 = 191, so neither extreme is left to vanish on a black or white background.
                const int level = qGray(line[x]) / 2 + 64;
                line[x] = qRgba(level, level, level, qAlpha(line[x]));
            }
        }
    }
    return image;
}

QImage IndicatorPicture(const Entry& entry)
{
    const QString which = QString::fromLatin1(entry.symbol);
    // Any text other than "pass" and "warning" selects the fail picture.
    const auto picture = which == QLatin1String("pass") ? IndicatorPictures::Symbology_SettingsContrast_Indicator_Pass()
                         : which == QLatin1String("warning")
                             ? IndicatorPictures::Symbology_SettingsContrast_Indicator_Warning()
                             : IndicatorPictures::Symbology_SettingsContrast_Indicator_Fail();
    // Returns pixels of its own, or a null image when there is no indicator picture.
    return picture ? picture->Image().copy() : QImage();
}

QImage ColorBarsPicture(const QSize& pixels)
{
    QImage image = Blank(pixels.width(), pixels.height());
    QPainter p(&image);
    // Two squares to a row, each half the width less one pixel. At 24 pixels the side is 11 and
    // the squares start at 0.5 and 12.5, leaving a gap of one pixel and a margin of half a pixel.
    // The height plays no part, so the sizes given should be square.
    const double side = pixels.width() / 2.0 - 1;
    const QColor colours[] = {QColor(0, 174, 239), QColor(236, 0, 140), QColor(255, 242, 0), QColor(35, 31, 32)};
    for (int i = 0; i < 4; ++i) {
        // i % 2 is the column and i / 2 the row, so the first two colours form the top row.
        p.fillRect(QRectF(0.5 + (i % 2) * (side + 1), 0.5 + (i / 2) * (side + 1), side, side), colours[i]);
    }
    return image;
}

// Bars of the application's mark inside a rectangle.
void DrawMark(QPainter& p, const QRectF& r, const QColor& ink)
{
    // Relative widths of bars and gaps in turn. The count is odd, so the pattern both starts and
    // ends with a bar.
    const double widths[] = {1, 1, 1, 1, 2, 1, 1, 1, 3, 1, 1, 2, 1, 1, 1};
    double total = 0;
    for (const double w : widths) {
        total += w;
    }
    // Dividing by the sum makes the pattern fill the rectangle exactly, whatever the list holds.
    // The sum here is 19, so a rectangle 180 wide gives units of about 9.47 pixels.
    const double unit = r.width() / total;
    double x = r.left();
    bool bar = true;
    for (const double w : widths) {
        if (bar) {
            p.fillRect(QRectF(x, r.top(), w * unit, r.height()), ink);
        }
        // Moves on for gaps as well as bars; only the fill is skipped for a gap.
        x += w * unit;
        bar = !bar;
    }
}

QImage LogoPicture(const Entry& entry)
{
    QImage image = Blank(entry.width, entry.height);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    const QColor blue(0x1F, 0x5F, 0xA8);
    // Leaves 4 pixels above and below the square. For the 300 x 80 entry the side is 72, the mark
    // is 36 wide starting at 22, and the text starts at 88 with 212 pixels of room.
    const double side = entry.height - 8;
    QPainterPath square;
    square.addRoundedRect(QRectF(4, 4, side, side), side / 5, side / 5);
    p.fillPath(square, blue);
    DrawMark(p, QRectF(4 + side * 0.25, 4 + side * 0.25, side * 0.5, side * 0.5), Qt::white);
    QFont font = QApplication::font();
    font.setBold(true);
    // Sized in pixels, not points, so the text keeps its proportion to the picture at any screen
    // resolution.
    font.setPixelSize(static_cast<int>(entry.height * 0.5));
    p.setFont(font);
    p.setPen(blue);
    p.drawText(QRectF(side + 16, 0, entry.width - side - 16, entry.height), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Tessaly"));
    return image;
}

QImage WelcomePicture(const Entry& entry)
{
    // Every text but "dark" gives the light colours.
    const bool dark = QLatin1String(entry.symbol) == QLatin1String("dark");
    const QColor window = dark ? QColor(0x2B, 0x2B, 0x2E) : QColor(0xF4, 0xF4, 0xF6);
    const QColor bar = dark ? QColor(0x3A, 0x3A, 0x3E) : QColor(0xE0, 0xE0, 0xE4);
    const QColor panel = dark ? QColor(0x1E, 0x1E, 0x20) : QColor(Qt::white);
    const QColor line = dark ? QColor(0x60, 0x60, 0x66) : QColor(0xC8, 0xC8, 0xCE);
    QImage image = Blank(entry.width, entry.height);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    QPainterPath frame;
    // The half-pixel inset puts the one-pixel outline squarely on the outermost pixels instead of
    // smearing it over two.
    frame.addRoundedRect(QRectF(0.5, 0.5, entry.width - 1, entry.height - 1), 10, 10);
    p.fillPath(frame, window);
    p.setPen(line);
    p.drawPath(frame);
    // Starts one pixel in, so the bar does not cover the straight edges of the outline.
    p.fillRect(QRectF(1, 1, entry.width - 2, 36), bar);
    for (int i = 0; i < 6; ++i) {
        p.fillRect(QRectF(16 + i * 40, 10, 24, 18), line);
    }
    // The settings column and the preview with its barcode.
    for (int i = 0; i < 7; ++i) {
        p.fillRect(QRectF(16, 56 + i * 30, 120, 10), line);
    }
    // Keeps 16 pixels free at the right and bottom: in 480 x 300 the panel is 308 x 232 and ends
    // at 464 and 284. The fixed offsets here and above are why PictureSized scales this picture
    // rather than painting it at another size.
    const QRectF preview(156, 52, entry.width - 172, entry.height - 68);
    p.fillRect(preview, panel);
    // Centred across the panel only; the ink contrasts with the panel colour of the chosen
    // appearance.
    DrawMark(p, QRectF(preview.center().x() - 90, preview.top() + 40, 180, 120), dark ? Qt::white : Qt::black);
    return image;
}

// Makes the picture at the entry's natural size, without caching. The result may be null, which
// the caller must expect.
QImage Made(const Entry& entry)
{
    switch (entry.source) {
    case Source::IconFile: {
        QImage image(IconFile(entry.width));
        // Covers a missing file as well as one that cannot be decoded. The pixmap from the icon
        // may then be smaller than the entry's size.
        if (image.isNull()) {
            image = ApplicationIcon().pixmap(entry.width, entry.height).toImage();
        }
        return image;
    }
    case Source::Symbol: return SymbolPicture(entry, false, QSize(entry.width, entry.height));
    case Source::GreySymbol: return SymbolPicture(entry, true, QSize(entry.width, entry.height));
    case Source::Indicator: return IndicatorPicture(entry);
    case Source::ColorBars: return ColorBarsPicture(QSize(entry.width, entry.height));
    case Source::Welcome: return WelcomePicture(entry);
    case Source::Logo: return LogoPicture(entry);
    }
    return {};
}

} // namespace

QImage Picture(const QString& name)
{
    // Keyed by name and kept for the whole run, so an artwork file changed later is not noticed.
    // QImage shares its data, so returning a cached picture copies no pixels.
    static QHash<QString, QImage> cache;
    auto it = cache.constFind(name);
    if (it != cache.constEnd()) {
        return *it;
    }
    const Entry* entry = Find(name);
    // Checked before the file, so artwork under a name outside the table is never loaded.
    if (!entry) {
        return {};
    }
    QImage picture;
    const QString path = Platform::ResourceLocator::Item(QStringLiteral("Pictures/") + name + QStringLiteral(".png"));
    if (!path.isEmpty() && QFileInfo(path).isFile()) {
        picture.load(path);
    }
    // Also reached when an artwork file exists but fails to load, so a damaged file falls back to
    // the generated picture.
    if (picture.isNull()) {
        picture = Made(*entry);
    }
    // A failure is not remembered; the next request tries again.
    if (!picture.isNull()) {
        cache.insert(name, picture);
    }
    return picture;
}

QImage PictureSized(const QString& name, const QSize& pixels)
{
    // True when either side is zero or negative.
    if (pixels.isEmpty()) {
        return {};
    }
    const Entry* entry = Find(name);
    if (!entry) {
        return {};
    }
    const QImage natural = Picture(name);
    // Nothing to resize: either no picture could be made, or it already has the wanted size.
    if (natural.isNull() || natural.size() == pixels) {
        return natural;
    }
    // Only these painters take a size as an argument. The indicators, the logo, the welcome
    // pictures and the icon files exist at one size here and are scaled.
    const bool drawn =
        entry->source == Source::Symbol || entry->source == Source::GreySymbol || entry->source == Source::ColorBars;
    // Picture does not tell where its result came from, so the file is looked for again. Artwork
    // must be scaled, not replaced by a drawing of ours.
    const QString file = Platform::ResourceLocator::Item(QStringLiteral("Pictures/") + name + QStringLiteral(".png"));
    if (drawn && (file.isEmpty() || !QFileInfo(file).isFile())) {
        static QHash<QString, QImage> cache;
        // The size is part of the key, as in "DragArrows@32x32", because each size is a separate
        // drawing. This cache is separate from the one in Picture.
        const QString key = name + QLatin1Char('@') + QString::number(pixels.width()) + QLatin1Char('x') +
                            QString::number(pixels.height());
        auto it = cache.constFind(key);
        if (it == cache.constEnd()) {
            it = cache.insert(key, entry->source == Source::ColorBars
                                       ? ColorBarsPicture(pixels)
                                       : SymbolPicture(*entry, entry->source == Source::GreySymbol, pixels));
        }
        return *it;
    }
    // Fits inside the wanted size without distortion, so one side may come out shorter: 480 x 300
    // into 200 x 200 gives 200 x 125.
    return natural.scaled(pixels, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

QStringList PictureNames()
{
    QStringList names;
    for (const Entry& entry : Entries()) {
        names << QString::fromLatin1(entry.name);
    }
    return names;
}

// Put together anew on each call: first the files of all sizes found, then the theme's icon, last
// our barcode drawing. A later source is used only while the icon is still null, so the sources
// are never mixed.
QIcon ApplicationIcon()
{
    QIcon icon;
    for (const int side : kIconSides) {
        const QString file = IconFile(side);
        if (!file.isEmpty() && QFileInfo(file).isFile()) {
            // The size given tells QIcon which file suits a request without having to open them
            // all.
            icon.addFile(file, QSize(side, side));
        }
    }
    if (icon.isNull()) {
        icon = QIcon::fromTheme(QStringLiteral("tessaly"));
    }
    if (icon.isNull()) {
        icon = Platform::DrawnSymbolIcon(QStringLiteral("barcode"));
    }
    return icon;
}

void ApplyApplicationIcon()
{
    // The name goes without the ".desktop" suffix, as Qt expects. Desktops such as those on
    // Wayland use it to match the windows to their launcher entry and its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("tessaly"));
    QApplication::setWindowIcon(ApplicationIcon());
}

// Returns normally, so a caller gets no sign that nothing was moved.
void TrashFile(const QVariantList&) {}

// Ignores its arguments and never returns normally, so callers must be ready for the exception.
void InDesignInsert(const QVariantList&)
{
    throw Platform::ShellNotAvailableException(QStringLiteral("InDesign is not available on this system."));
}

} // namespace ProjectResources
