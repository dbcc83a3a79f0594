/*
 * Turns a layer into a temporary file and hands it to a chosen application. SendTo picks the
 * format from the application's type, the SaveTemp functions write the file, and OpenWritten or
 * OpenStep checks the path before opening it. A failed write reaches this code as an empty path,
 * which is also what a null layer gives, so both end in a message and false. Opening tries the
 * target first, then the file's default application.
 */
#include "output/SendTo.h"

#include "output/BarcodeOutput.h"
#include "output/OutputSupport.h"
#include "output/PostScriptToPDF.h"
#include "platform/DesktopApplications.h"
#include "platform/Errors.h"
#include "platform/MessageText.h"

#include <QFileInfo>
#include <QUrl>

namespace BarcodeOutput {

namespace {

using Types = LocalApplication::ApplicationTypes;

// Refuses the empty path that the SaveTemp functions return on failure, a missing file and a
// folder. A file of zero bytes still passes.
bool IsUsableFile(const QString& file)
{
    const QFileInfo info(file);
    return !file.isEmpty() && info.exists() && !info.isDir();
}

// The blank line keeps headline and explanation apart, since ShowMessage is given a single text.
void Message(const QString& headline, const QString& explanation)
{
    Support::ShowMessage(headline + QStringLiteral("\n\n") + explanation);
}

// Hands the file to the application, else to the file's default
// application; tells the user when neither took it.
bool OpenStep(LocalApplication& application, const QString& file)
{
    try {
        // SendTo's PDF branch for Acrobat calls this function directly, so the path is checked
        // here as well as in OpenWritten.
        if (!IsUsableFile(file)) return false;
        if (application.OpenDocument(file)) return true;
        // The path is captured by copy, so the callback stays valid even if it is run after this
        // function has returned.
        const auto notOpened = [file] {
            const auto told = Platform::DesktopApplications::NotOpened(QUrl::fromLocalFile(file));
            Message(told.headline, told.explanation);
        };
        if (Platform::DesktopApplications::OpenWithDefault(file, notOpened)) return true;
        notOpened();
        return false;
    } catch (const Platform::InvalidArgumentException&) {
        // Turned into a plain false, so SendTo's caller does not see this exception; other types
        // pass through.
        return false;
    }
}

// Opens the file written for the application, or says it could not be written.
bool OpenWritten(LocalApplication& application, const QString& file, const QString& headline,
                 const QString& explanation)
{
    if (!IsUsableFile(file)) {
        Message(headline, explanation);
        return false;
    }
    return OpenStep(application, file);
}

} // namespace

bool SendTo(const std::shared_ptr<ArtisticLayer>& layer, const std::shared_ptr<LocalApplication>& application)
{
    // Checked before the switch, which reads the type through the pointer. The layer needs no such
    // check, because the SaveTemp functions answer a null one with an empty path.
    if (!application) throw Platform::NilObjectException(QStringLiteral("No application to send to."));
    QString file;
    switch (application->ApplicationType()) {
    case Types::Acrobat:
        // The converter decides the format before anything is written. Once PDF is chosen, a
        // failed write ends with a message and does not fall back to EPS.
        if (PostScriptToPDF::Available()) {
            file = SaveTempPDF(layer, QString());
            if (!QFileInfo::exists(file) || file.isEmpty()) {
                Message(QStringLiteral("Unable to create PDF output file."),
                        QStringLiteral("Please try saving a PDF file and opening it in the desired program."));
                return false;
            }
            return OpenStep(*application, file);
        }
        return OpenWritten(*application, SaveTempEPS(layer, QString()),
                           QStringLiteral("Unable to create temporary output file."),
                           QStringLiteral("Please try saving an EPS file and opening it in the desired program."));
    // Looking for the application comes before writing, so no EPS is left in the working folder
    // when it is not installed.
    case Types::InDesign:
        // No insertion script exists here: the EPS, written in our working
        // folder, is handed to the application and kept for it to read.
        if (!application->Exists()) {
            Message(QStringLiteral("Error Sending to InDesign"),
                    QStringLiteral("The InDesign application could not be found. Please make sure it is installed."));
            return false;
        }
        return OpenWritten(*application, SaveTempEPS(layer, GetApplicationSupportTemporaryFolder()),
                           QStringLiteral("Unable to create temporary output file."),
                           QStringLiteral("Please try saving an EPS file and opening it in the desired program."));
    case Types::Figma:
    case Types::Sketch: {
        const bool pdf = PostScriptToPDF::Available();
        // The words follow the format tried: with a converter the user reads "Unable to create PDF
        // output file.", without one "Unable to create temporary output file." and the advice to
        // save a PNG.
        const QString f = pdf ? QStringLiteral("PDF") : QStringLiteral("temporary");
        const QString g = pdf ? QStringLiteral("PDF") : QStringLiteral("PNG");
        return OpenWritten(*application, pdf ? SaveTempPDF(layer, QString()) : SaveTempPNG(layer, 300),
                           QStringLiteral("Unable to create ") + f + QStringLiteral(" output file."),
                           QStringLiteral("Please try saving a ") + g +
                               QStringLiteral(" file and then opening it in the desired program."));
    }
    case Types::Preview:
        return OpenWritten(*application,
                           PostScriptToPDF::Available() ? SaveTempPDF(layer, QString()) : SaveTempPNG(layer, 300),
                           QStringLiteral("Unable to create temporary output file."),
                           QStringLiteral("Please try saving to a file and then opening it in the desired program."));
    default:
        // DesktopFolder is a wish: TargetFolder in the temporary file code uses the private
        // temporary folder when the given one is empty or does not exist.
        return OpenWritten(
            *application,
            SaveTempEPS(layer, application->ApplicationType() == Types::Distiller ? DesktopFolder() : QString()),
            QStringLiteral("Unable to create temporary output file."),
            QStringLiteral("Please try saving an EPS file and opening it in the desired program."));
    }
}

} // namespace BarcodeOutput
