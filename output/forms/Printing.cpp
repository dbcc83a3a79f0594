/*
 * Shows the page and print dialogs and paints a barcode, alone or as a report with title, value
 * and settings. Both jobs run alike: PageSetup is applied to a QPrinter, the current PrintDialogs
 * may change or cancel it, the resolution is set back to the setup's, and a 600 DPI picture is
 * painted in device dots. Positions count from the corner of the printable area. The dialogs in
 * use and the source of the web address are shared by the whole process and can be replaced.
 */
#include "output/forms/Printing.h"

#include "engine/ArtisticLayer.h"
#include "engine/BarcodeSettings.h"
#include "engine/PictureFunctions.h"
#include "engine/ZephralBarcodeGenerator.h"
#include "platform/Errors.h"
#include "platform/Picture.h"

#include <QFontMetricsF>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <algorithm>
#include <cmath>

namespace BarcodeOutput {

namespace {

// Returns a reference so that SetCurrent can replace the pointer in place. The Qt dialogs are made
// on first use.
std::shared_ptr<PrintDialogs>& CurrentDialogs()
{
    static std::shared_ptr<PrintDialogs> dialogs = std::make_shared<QtPrintDialogs>();
    return dialogs;
}

// Empty until SetMakerWebAddressSource is called; MakerWebAddress tests for that before calling
// it.
std::function<QString()>& WebAddressSource()
{
    static std::function<QString()> source;
    return source;
}

// Keeps a resolution of zero or a negative one out of the layout arithmetic: 0 gives 72, 600 stays
// 600.
double AtLeast72(std::int64_t resolution)
{
    return double(std::max<std::int64_t>(72, resolution));
}

double Trunc(double value)
{
    return std::trunc(value);
}

// The printer's resolution as the drawing's page unit, whatever the dialog
// chose: the setup's resolutions were read before it was shown.
void UsePageUnits(QPrinter& printer, double horizontalResolution)
{
    printer.setResolution(int(horizontalResolution));
}

// Base64 text that encodes back to itself.
bool IsBase64(const QString& text, QByteArray* decoded)
{
    if (text.isEmpty()) return false;
    // Characters outside Latin-1 become "?", which is no Base64 digit, so such text is refused by
    // the decoding.
    const QByteArray bytes = text.toLatin1();
    auto result = QByteArray::fromBase64Encoding(bytes, QByteArray::AbortOnBase64DecodingErrors);
    // Encoding again catches text that decodes but is not in full form: "QUI" would come back as
    // "QUI=" and is refused. The output argument is left alone on every refusal.
    if (!result || result.decoded.toBase64() != bytes) return false;
    *decoded = result.decoded;
    return true;
}

// A font whose size is n points of paper at the vertical resolution.
QFont ReportFont(const QString& family, double points, bool bold, double verticalResolution, const QPrinter& printer)
{
    QFont font(family);
    // The size in dots is worked out first, then turned into the points that give it at the
    // printer's logical resolution. 24 points at 600 DPI are 200 dots; with a logical 300 DPI the
    // font is set to 48 points, which is 200 dots again.
    const float units = float(points * verticalResolution / 72.0);
    font.setPointSizeF(double(units) * 72.0 / double(printer.logicalDpiY()));
    font.setBold(bold);
    font.setKerning(false);
    return font;
}

std::shared_ptr<Platform::Picture> PictureWithTrimMarks(const std::shared_ptr<ArtisticLayer>& layer)
{
    // Restores the layer's own trim mark setting when the function ends, by return or by
    // exception. The old value is read before SetTrimMarks(true), and the layer must not be null.
    struct Restore {
        ArtisticLayer& layer;
        bool trimMarks;
        ~Restore() { layer.SetTrimMarks(trimMarks); }
    } restore{*layer, layer->TrimMarks()};
    layer->SetTrimMarks(true);
    return PictureFunctions::BarcodePicture(layer, 600);
}

void BeginPainting(QPainter& painter, QPrinter& printer)
{
    // Printer errors at the start surface as an exception, unlike a cancelled dialog, for which
    // the print functions return false.
    if (!painter.begin(&printer)) throw Platform::IOException(QStringLiteral("The print job could not be started."));
}

} // namespace

// ---- Page setup ----

PageSetup::PageSetup()
{
    QPrinter printer(QPrinter::HighResolution);
    Layout = printer.pageLayout();
    // QPrinter reports a single resolution, so both directions start out equal.
    HorizontalResolution = printer.resolution();
    VerticalResolution = printer.resolution();
}

double PageSetup::UsedHorizontalResolution() const
{
    return AtLeast72(HorizontalResolution);
}

double PageSetup::UsedVerticalResolution() const
{
    return AtLeast72(VerticalResolution);
}

// The paper's left edge measured from the printable area, so zero or negative: at 600 DPI a
// quarter-inch margin gives 0 - 150 = -150. Adding one inch to it yields a point one inch from the
// paper's edge, which is how the report uses it.
std::int64_t PageSetup::PaperLeft() const
{
    const int resolution = int(UsedHorizontalResolution());
    return Layout.fullRectPixels(resolution).left() - Layout.paintRectPixels(resolution).left();
}

// The same measure for the top edge, taken at the vertical resolution.
std::int64_t PageSetup::PaperTop() const
{
    const int resolution = int(UsedVerticalResolution());
    return Layout.fullRectPixels(resolution).top() - Layout.paintRectPixels(resolution).top();
}

// The whole sheet, margins included: 8.5 inches at 600 DPI are 5100 dots.
std::int64_t PageSetup::PaperWidth() const
{
    return Layout.fullRectPixels(int(UsedHorizontalResolution())).width();
}

std::int64_t PageSetup::PaperHeight() const
{
    return Layout.fullRectPixels(int(UsedVerticalResolution())).height();
}

void PageSetup::ApplyTo(QPrinter& printer) const
{
    printer.setFullPage(false);
    printer.setPageLayout(Layout);
    // The printer takes one resolution, and the horizontal one is used for it.
    printer.setResolution(int(UsedHorizontalResolution()));
}

// ---- Dialogs ----

PrintDialogs& PrintDialogs::Current()
{
    return *CurrentDialogs();
}

// Returns the dialogs used so far, so that a caller can put them back later. A null pointer brings
// back the Qt dialogs, which keeps Current free to dereference.
std::shared_ptr<PrintDialogs> PrintDialogs::SetCurrent(std::shared_ptr<PrintDialogs> dialogs)
{
    auto previous = CurrentDialogs();
    CurrentDialogs() = dialogs ? std::move(dialogs) : std::make_shared<QtPrintDialogs>();
    return previous;
}

bool QtPrintDialogs::ShowPageSetup(PageSetup& setup, QWidget* parent)
{
    QPrinter printer(QPrinter::HighResolution);
    setup.ApplyTo(printer);
    QPageSetupDialog dialog(&printer, parent);
    if (dialog.exec() != QDialog::Accepted) return false;
    // Just the layout is taken over; the setup's resolutions stay as they were, and a cancelled
    // dialog leaves the whole setup untouched.
    setup.Layout = printer.pageLayout();
    return true;
}

bool QtPrintDialogs::ShowPrintDialog(QPrinter& printer)
{
    QPrintDialog dialog(&printer, nullptr);
    return dialog.exec() == QDialog::Accepted;
}

bool ScriptedPrintDialogs::ShowPageSetup(PageSetup& setup, QWidget*)
{
    // Counts each call, those without an answer left included. An empty queue acts like a
    // cancelled dialog.
    ++mPageSetupCount;
    if (mPageAnswers.empty()) return false;
    setup.Layout = mPageAnswers.front();
    mPageAnswers.pop_front();
    return true;
}

bool ScriptedPrintDialogs::ShowPrintDialog(QPrinter& printer)
{
    // Recorded before any answer is looked at, so cancelled dialogs appear in the list too.
    mPrintDialogResolutions.push_back(printer.resolution());
    if (mPrintAnswers.empty()) return false;
    const QString file = mPrintAnswers.front();
    mPrintAnswers.pop_front();
    // An empty file name is a scripted cancel: it uses up its answer, whereas an empty queue has
    // none to use up.
    if (file.isEmpty()) return false;
    // Layout and resolution are read before the switch to PDF output and set again after it, so
    // the job keeps its page whatever the switch changes.
    const QPageLayout layout = printer.pageLayout();
    const int resolution = printer.resolution();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(file);
    printer.setPageLayout(layout);
    printer.setResolution(resolution);
    return true;
}

bool PageSetupDialog(PageSetup& setup, QWidget* parent)
{
    return PrintDialogs::Current().ShowPageSetup(setup, parent);
}

// ---- Printing ----

QRectF PrintPlacement(std::int64_t pw, std::int64_t ph, double horizontalResolution, double verticalResolution,
                      double printableWidth, double printableHeight)
{
    // The picture has 600 pixels to the inch. At 300 DPI, 1200 by 600 pixels become 600 by 300
    // dots, and on a printable area of 2400 by 3000 they start at 900, 1350.
    const double rh = Trunc(std::max(72.0, horizontalResolution));
    const double rv = Trunc(std::max(72.0, verticalResolution));
    const double w = Trunc(rh * (double(pw) / 600.0));
    const double h = Trunc(rv * (double(ph) / 600.0));
    // Nothing is shrunk to fit: a picture larger than the area gets a negative start and overhangs
    // equally on both sides.
    return {(printableWidth - w) / 2, (printableHeight - h) / 2, w, h};
}

bool Print(const std::shared_ptr<ArtisticLayer>& layer, const PageSetup* setup)
{
    // Declared outside the choice below because page may refer to it until the function ends.
    const PageSetup defaults;
    const PageSetup& page = setup ? *setup : defaults;
    const double rh = page.UsedHorizontalResolution();
    const double rv = page.UsedVerticalResolution();
    QPrinter printer(QPrinter::HighResolution);
    page.ApplyTo(printer);
    // Asked before the picture is made, so a cancel costs no rendering.
    if (!PrintDialogs::Current().ShowPrintDialog(printer)) return false;
    // Must follow the dialog, which may have changed the resolution; the target rectangle is
    // computed in the setup's dots.
    UsePageUnits(printer, rh);
    const auto picture = PictureFunctions::BarcodePicture(layer, 600);
    if (!picture || picture->Image().isNull()) return false;
    const QImage& image = picture->Image();
    // Read after the dialog, so centring uses the paper chosen there.
    const QRectF printable = printer.pageRect(QPrinter::DevicePixel);
    const QRectF target = PrintPlacement(image.width(), image.height(), rh, rv, printable.width(), printable.height());
    QPainter painter;
    BeginPainting(painter, printer);
    painter.drawImage(target, image, QRectF(0, 0, image.width(), image.height()));
    painter.end();
    return true;
}

// ---- Barcode report ----

QString MakerWebAddress()
{
    // The first call fetches the stored function, the second runs it. Without a source the address
    // is empty.
    return WebAddressSource() ? WebAddressSource()() : QString();
}

void SetMakerWebAddressSource(std::function<QString()> source)
{
    WebAddressSource() = std::move(source);
}

QString ReportTitle(const std::shared_ptr<ArtisticLayer>& layer)
{
    const auto encoder = layer ? layer->GetBarcode() : nullptr;
    return encoder ? encoder->ReportTitle() : QStringLiteral("Barcode Report");
}

// A layer without an encoder counts as having the line, though ReportValueLine then returns an
// empty text for it; a missing layer has none.
bool ReportHasValueLine(const std::shared_ptr<ArtisticLayer>& layer)
{
    if (!layer) return false;
    const auto encoder = layer->GetBarcode();
    return !encoder || !encoder->ReportsAsTwoDimensional();
}

QString ReportValueLine(const std::shared_ptr<ArtisticLayer>& layer)
{
    if (!ReportHasValueLine(layer)) return {};
    const auto settings = layer->GetBarcode() ? layer->GetBarcode()->SymbSettings() : nullptr;
    if (!settings) return {};
    // Builds the value, a space, then the elements in the order of the settings, identifiers in
    // brackets. Value "X" with identifier "01" and data "123" gives "X (01)123"; the final trim
    // drops the space when there are no elements.
    QString text = settings->Value(QStringLiteral("Value")) + QLatin1Char(' ');
    for (std::int64_t i = 0; i < settings->Count(); ++i) {
        const QString key = settings->Key(i);
        if (key.compare(QLatin1String("Element Application Identifier"), Qt::CaseInsensitive) == 0) {
            text += QLatin1Char('(') + settings->Value(i) + QLatin1Char(')');
        } else if (key.compare(QLatin1String("Element Data Field"), Qt::CaseInsensitive) == 0) {
            text += settings->Value(i);
        }
    }
    return text.trimmed();
}

bool PrintBarcodeReport(const std::shared_ptr<ArtisticLayer>& layer, const PageSetup* setup)
{
    if (!layer || !layer->GetBarcode()) return false;
    const auto encoder = layer->GetBarcode();
    const PageSetup defaults;
    const PageSetup& page = setup ? *setup : defaults;
    const double Rh = page.UsedHorizontalResolution();
    const double Rv = page.UsedVerticalResolution();
    // These serve as the length of one inch in dots across and down; quarter inches and margins
    // below are taken from them.
    const double rh = Trunc(Rh);
    const double rv = Trunc(Rv);
    QPrinter printer(QPrinter::HighResolution);
    page.ApplyTo(printer);
    if (!PrintDialogs::Current().ShowPrintDialog(printer)) return false;
    UsePageUnits(printer, Rh);

    // L and T are zero or negative, the way from the printable corner back to the paper's corner.
    // With L = -150 and rh = 600, L + rh = 450 lies one inch from the paper's left edge.
    const double L = double(page.PaperLeft());
    const double T = double(page.PaperTop());
    const double Wp = double(page.PaperWidth());
    const auto settings = encoder->SymbSettings();
    if (!settings) return false;
    const auto picture = PictureWithTrimMarks(layer);
    if (!picture || picture->Image().isNull()) return false;
    const QImage& image = picture->Image();

    QPainter painter;
    BeginPainting(painter, printer);
    painter.setPen(Qt::black);
    const QRectF printable = printer.pageRect(QPrinter::DevicePixel);
    const double Wg = printable.width();
    const double Hg = printable.height();
    const auto centred = [Wg](double width) { return (Wg - width) / 2; };

    // Title.
    const QFont titleFont = ReportFont(QStringLiteral("Arial"), 24, true, Rv, printer);
    const QFontMetricsF title(titleFont, &printer);
    const QString titleText = ReportTitle(layer);
    // drawText places text by its baseline, so the ascent is added to put the top of the title one
    // inch below the paper's top edge.
    const double y1 = Trunc(title.ascent() + (T + rv));
    painter.setFont(titleFont);
    painter.drawText(QPointF(centred(title.horizontalAdvance(titleText)), y1), titleText);
    // The bottom of the title's line, from which the next part is measured.
    const double t1 = Trunc(y1 - title.ascent() + title.height());

    // Value line.
    double t2 = t1;
    // When the line is left out, t2 stays at the title's bottom and the artwork moves up.
    if (ReportHasValueLine(layer)) {
        const QFont valueFont = ReportFont(QStringLiteral("Arial"), 18, false, Rv, printer);
        const QFontMetricsF value(valueFont, &printer);
        const QString valueText = ReportValueLine(layer);
        const double y2 = Trunc(value.ascent() + t1);
        painter.setFont(valueFont);
        painter.drawText(QPointF(centred(value.horizontalAdvance(valueText)), y2), valueText);
        t2 = Trunc(y2 - value.ascent() + value.height());
    }

    // Artwork.
    const double yp = Trunc(t2 + 0.25 * rv);
    // Same scale as in PrintPlacement: 600 pixels make one inch.
    const double w = Trunc(rh * (double(image.width()) / 600.0));
    const double h = Trunc(rv * (double(image.height()) / 600.0));
    painter.drawImage(QRectF(centred(w), yp, w, h), image, QRectF(0, 0, image.width(), image.height()));

    // Settings, keys bold.
    const QFont courier = ReportFont(QStringLiteral("Courier"), 10, false, Rv, printer);
    // The bold font differs in weight alone, so keys and values share size and baseline.
    QFont courierBold = courier;
    courierBold.setBold(true);
    const QFontMetricsF regular(courier, &printer);
    const QFontMetricsF bold(courierBold, &printer);
    const double Hc = regular.height();
    const double x0 = L + rh;
    QString text = QString::fromLatin1(settings->ToString()).trimmed();
    // The pairs go first: replacing single carriage returns before them would turn each "\r\n"
    // into two line breaks.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    const bool twoDimensional = encoder->ReportsAsTwoDimensional();
    double b = (yp + h) + 0.25 * rv;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        // Each baseline is cut to a whole dot and the next one starts from the cut value: with a
        // line height of 90.6, baselines run 1000, 1090, 1180.
        const double baseline = Trunc(b);
        b = baseline + Hc;
        const qsizetype colon = line.indexOf(QLatin1Char(':'));
        // Lines that are not of the form "% key: value" are printed whole in the regular font.
        if (!line.startsWith(QLatin1String("% ")) || colon < 0) {
            painter.setFont(courier);
            painter.drawText(QPointF(x0, baseline), line);
            continue;
        }
        // The length colon - 1, counted from index 2, includes the colon: in "% Value: 12" the
        // colon is at 7, so the key is "Value:" and the rest " 12" with its space.
        const QString key = line.mid(2, colon - 1);
        const QString rest = line.mid(colon + 1);
        const double xk = Trunc(x0 + regular.horizontalAdvance(QStringLiteral("% ")));
        // Measured with the bold font, since the key is drawn in it; the regular font would
        // misplace the value.
        const double xv = Trunc(xk + bold.horizontalAdvance(key));
        painter.setFont(courier);
        painter.drawText(QPointF(x0, baseline), QStringLiteral("% "));
        painter.setFont(courierBold);
        painter.drawText(QPointF(xk, baseline), key);
        painter.setFont(courier);
        QByteArray decoded;
        // Two-dimensional codes may hold their value as Base64; it is decoded and wrapped for
        // reading. A value that fails the test is printed as it stands on one line.
        if (twoDimensional && line.startsWith(QLatin1String("% Value:")) && IsBase64(rest.trimmed(), &decoded)) {
            const QString value = QString::fromUtf8(decoded);
            // The space is added by hand because the decoded text no longer has the one that
            // followed the colon.
            const double xd = Trunc(xv + regular.horizontalAdvance(QStringLiteral(" ")));
            // At least one dot, so the wrapping box keeps a positive width however long the key
            // is.
            const double width = std::max(1.0, (Wp - (L + rh)) - xd);
            const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWrapAnywhere;
            // Text in a box is placed from its top, so the ascent is taken off to put the first
            // line on the key's baseline. The great height leaves room for any wrapping.
            const QRectF box(xd, baseline - regular.ascent(), width, 1e6);
            const double hw = regular.boundingRect(box, flags, value).height();
            painter.drawText(box, flags, value);
            // Moves on by the wrapped height. With baseline 1000, line height 90 and three lines
            // of 270 in all, the next baseline is 1180 + 90 = 1270; a single line gives 1090, as
            // elsewhere.
            b = Trunc(hw + baseline - Hc) + Hc;
        } else {
            painter.drawText(QPointF(xv, baseline), rest);
        }
    }

    // Footer.
    const QFont footerFont = ReportFont(QStringLiteral("Arial"), 10, false, Rv, printer);
    const QFontMetricsF footer(footerFont, &printer);
    const double Hp = double(page.PaperHeight());
    // T + (Hp - Hg) is the bottom margin, and m is what it lacks to one inch: with T = -150, Hp =
    // 6600 and Hg = 6300 the margin is 150 and m is 450. A margin of an inch or more gives 0.
    const double m = std::max(0.0, rv - (T + (Hp - Hg)));
    // The baseline of the last line, whose bottom edge lies m above the end of the printable area.
    const double yw = Trunc(Trunc(Trunc(Hg) - m) - footer.height() + footer.ascent());
    painter.setFont(footerFont);
    const QString address = MakerWebAddress();
    painter.drawText(QPointF(centred(footer.horizontalAdvance(address)), yw), address);
    const QString printed = QStringLiteral("Printed with Tessaly");
    // Drawn one line above the address, and in the same place when the address is empty.
    painter.drawText(QPointF(centred(footer.horizontalAdvance(printed)), Trunc(yw - footer.height())), printed);
    painter.end();
    return true;
}

} // namespace BarcodeOutput
