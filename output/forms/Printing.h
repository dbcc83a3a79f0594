#pragma once
// Printing the artwork at its physical size, the one-page barcode report, and
// the page description both use. The print and page-setup dialogs go through
// PrintDialogs so that a scripted double can answer them.

#include <QPageLayout>
#include <QRectF>
#include <QString>

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

class ArtisticLayer;
class QPrinter;
class QWidget;

namespace BarcodeOutput {

// Paper, margins and resolution (page units per inch) of a print job.
class PageSetup {
public:
    // The platform's defaults.
    PageSetup();

    QPageLayout Layout;
    std::int64_t HorizontalResolution = 72;
    std::int64_t VerticalResolution = 72;

    // The resolutions as used: at least 72 each.
    double UsedHorizontalResolution() const;
    double UsedVerticalResolution() const;
    // In page units: the paper's left and top edge relative to the printable
    // area (zero or negative), and the paper's width and height.
    std::int64_t PaperLeft() const;
    std::int64_t PaperTop() const;
    std::int64_t PaperWidth() const;
    std::int64_t PaperHeight() const;

    // Sets the printer's paper, margins and resolution from this setup.
    void ApplyTo(QPrinter& printer) const;
};

class PrintDialogs {
public:
    virtual ~PrintDialogs() = default;
    // The page-setup dialog over setup; false when cancelled.
    virtual bool ShowPageSetup(PageSetup& setup, QWidget* parent) = 0;
    // The free-standing modal print dialog for printer; false when cancelled.
    virtual bool ShowPrintDialog(QPrinter& printer) = 0;

    // The dialogs in use: the Qt ones unless replaced.
    static PrintDialogs& Current();
    // Replaces the dialogs in use and returns the ones it replaced.
    static std::shared_ptr<PrintDialogs> SetCurrent(std::shared_ptr<PrintDialogs> dialogs);
};

class QtPrintDialogs : public PrintDialogs {
public:
    bool ShowPageSetup(PageSetup& setup, QWidget* parent) override;
    bool ShowPrintDialog(QPrinter& printer) override;
};

// Answers from a script in order; when it runs out, dialogs are cancelled.
// A confirmed print dialog sends the job to a PDF file.
class ScriptedPrintDialogs : public PrintDialogs {
public:
    void AnswerPrintToPDF(const QString& pdfFile) { mPrintAnswers.push_back(pdfFile); }
    void AnswerCancel() { mPrintAnswers.push_back(QString()); }
    void AnswerPageSetup(const QPageLayout& layout) { mPageAnswers.push_back(layout); }

    // The printer resolution each print dialog was shown with.
    const std::vector<int>& PrintDialogResolutions() const { return mPrintDialogResolutions; }
    std::int64_t PageSetupCount() const { return mPageSetupCount; }

    bool ShowPageSetup(PageSetup& setup, QWidget* parent) override;
    bool ShowPrintDialog(QPrinter& printer) override;

private:
    std::deque<QString> mPrintAnswers;
    std::deque<QPageLayout> mPageAnswers;
    std::vector<int> mPrintDialogResolutions;
    std::int64_t mPageSetupCount = 0;
};

// Puts print dialogs in use for its lifetime.
class PrintDialogsOverride {
public:
    explicit PrintDialogsOverride(std::shared_ptr<PrintDialogs> dialogs)
        : mPrevious(PrintDialogs::SetCurrent(std::move(dialogs)))
    {
    }
    ~PrintDialogsOverride() { PrintDialogs::SetCurrent(mPrevious); }
    PrintDialogsOverride(const PrintDialogsOverride&) = delete;
    PrintDialogsOverride& operator=(const PrintDialogsOverride&) = delete;

private:
    std::shared_ptr<PrintDialogs> mPrevious;
};

// Where a picture of pw x ph pixels at 600 DPI lands on a printable area of
// width x height page units at the given resolutions (each taken as at least
// 72): its physical size, centred; never scaled down.
QRectF PrintPlacement(std::int64_t pw, std::int64_t ph, double horizontalResolution, double verticalResolution,
                      double printableWidth, double printableHeight);

// Changes the setup through the page-setup dialog; false when cancelled.
bool PageSetupDialog(PageSetup& setup, QWidget* parent = nullptr);

// Prints the artwork on one page at its physical size, centred. False when
// the dialog was cancelled or nothing could be drawn; then no job is sent.
// Without a setup the platform's defaults are used.
bool Print(const std::shared_ptr<ArtisticLayer>& layer, const PageSetup* setup = nullptr);

// The report's title for the layer's encoder, and its value line (empty
// for the two-dimensional symbols, which have none).
QString ReportTitle(const std::shared_ptr<ArtisticLayer>& layer);
bool ReportHasValueLine(const std::shared_ptr<ArtisticLayer>& layer);
QString ReportValueLine(const std::shared_ptr<ArtisticLayer>& layer);

// The maker's web address printed in the report's footer, from the source the
// application sets (its web-site setting); empty without one.
QString MakerWebAddress();
void SetMakerWebAddressSource(std::function<QString()> source);

// Prints the one-page proof sheet: title, value, the artwork with trim
// marks, the encoder's settings and the footer. False without a layer or an
// encoder, when cancelled, or without settings or picture.
bool PrintBarcodeReport(const std::shared_ptr<ArtisticLayer>& layer, const PageSetup* setup = nullptr);

} // namespace BarcodeOutput
