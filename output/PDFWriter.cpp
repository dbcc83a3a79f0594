#include "output/BarcodeOutput.h"

#include "engine/ArtisticLayer.h"
#include "output/OutputDialogs.h"
#include "output/OutputSupport.h"
#include "output/PostScriptToPDF.h"
#include "platform/Errors.h"
#include "platform/MessageText.h"
#include "platform/NameBytes.h"
#include "platform/WorkFolders.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace BarcodeOutput {

namespace {

const QString kUnableToGenerate =
    QStringLiteral("Unable to generate PDF\n\nAn unknown error occurred while converting an EPS file to PDF format.");

} // namespace

bool CheckPostScriptToolAvailability(const QString& actionText)
{
    if (PostScriptToPDF::Available()) return true;
    Platform::MessageDialogRequest request;
    request.Message = QStringLiteral("Missing helper tool");
    request.Explanation =
        actionText + QStringLiteral(" requires a third-party helper tool. Click \"More Info\" for details on how "
                                    "to install this helper tool.");
    request.ActionCaption = QStringLiteral("More Info");
    request.CancelVisible = true;
    request.CancelCaption = QStringLiteral("Skip");
    const auto answer = OutputDialogs::Current().ShowMessage(request);
    if (answer == Platform::MessageDialogButton::Action) OpenHelpPage(QStringLiteral("ghostscript"));
    return false;
}

bool ConvertEPSToPDF(const QString& postScriptFile, const QString& pdfFile)
{
    PostScriptToPDF converter;
    converter.InputFile = postScriptFile;
    converter.OutputFile = pdfFile;
    bool converted = false;
    try {
        converted = converter.Convert();
    } catch (const Platform::RuntimeException& e) {
        // A write the system refused is reported with its reason, as the save's own writes are.
        if (e.ErrorNumber() != 0) throw;
        converted = false;
    }
    if (converted) return true;
    Support::ShowMessage(kUnableToGenerate);
    return false;
}

QByteArray GeneratePDFData(const std::shared_ptr<ArtisticLayer>& layer)
{
    if (!layer) return {};
    // A symbol with nothing to draw gives a document without a page; its PDF
    // would be blank, so none is made.
    const QByteArray document = GeneratePostScript(layer, false);
    if (!document.endsWith("showpage\n%%EOF\n")) {
        Support::ShowMessage(kUnableToGenerate);
        return {};
    }
    // A folder of this conversion's own, so that conversions running side by
    // side (another window, another process) never take the same file names.
    const WorkFolder conversion = NewWorkFolder(PrivateTemporaryFolder(), "pdf-");
    if (!conversion.isValid()) {
        throw Platform::IOException(
            QStringLiteral("Cannot make a folder for the PDF conversion: %1").arg(conversion.errorString()));
    }
    const QString folder = conversion.path();
    const QString postScript = Support::WriteNewFree(QStringLiteral("barcode"), QStringLiteral("ps"), folder, document);
    if (postScript.isEmpty()) return {};
    const QString pdf = GetTempFile(QStringLiteral("barcode"), QStringLiteral("pdf"), folder);
    if (pdf.isEmpty()) return {};
    if (!ConvertEPSToPDF(postScript, pdf)) return {};
    QFile file(pdf);
    if (!file.open(QIODevice::ReadOnly)) {
        throw Platform::IOException(QStringLiteral("Cannot read %1.").arg(Platform::NameInMessage(pdf)));
    }
    return file.readAll();
}

bool SavePDF(const std::shared_ptr<ArtisticLayer>& layer, const QString& suggestedName, const QString& folder)
{
    if (!layer) return false;
    if (!CheckPostScriptToolAvailability(QStringLiteral("Saving to PDF format"))) return false;
    const QString file =
        PromptToSave(QStringLiteral("PDF document (*.pdf)"), QStringLiteral("pdf"), suggestedName, folder);
    if (file.isEmpty()) return false;
    QByteArray pdf;
    try {
        pdf = GeneratePDFData(layer);
    } catch (const Platform::IOException& e) {
        if (e.ErrorNumber() == 0) throw;
        // A write of the conversion refused in the private folder, as on a
        // full disk there: another folder for the file would not help.
        throw PostScriptToPDF::ConversionFailure(file, PrivateTemporaryFolder(), int(e.ErrorNumber()));
    }
    if (pdf.isEmpty()) return false;
    Support::WriteReplacing(file, pdf);
    Support::AttachDocumentIcon(file, layer);
    return true;
}

} // namespace BarcodeOutput
