#include "batch/PDFBatch.h"

#include "batch/Writers.h"
#include "engine/ArtisticLayer.h"
#include "output/BarcodeOutput.h"
#include "output/OutputSupport.h"
#include "output/PostScriptToPDF.h"
#include "platform/Errors.h"
#include "platform/Picture.h"
#include "platform/PollingTimeoutShell.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace BarcodeVantrel {

namespace {

QString Numbered(const QString& folder, const char* prefix, int n, const char* extension)
{
    return QDir(folder).filePath(QStringLiteral("%1%2.%3")
                                     .arg(QLatin1String(prefix))
                                     .arg(n, 5, 10, QLatin1Char('0'))
                                     .arg(QLatin1String(extension)));
}

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll();
}

} // namespace

PDFBatch::PDFBatch() = default;
PDFBatch::~PDFBatch() = default;

QStringList PDFBatch::GroupArguments(const QString& outputPattern, const QStringList& inputs)
{
    QStringList arguments = {QStringLiteral("-q"),
                             QStringLiteral("-dSAFER"),
                             QStringLiteral("-dBATCH"),
                             QStringLiteral("-dNOPAUSE"),
                             QStringLiteral("-dEPSCrop"),
                             QStringLiteral("-sDEVICE=pdfwrite"),
                             QStringLiteral("-dCompatibilityLevel=1.4"),
                             QStringLiteral("-sOutputFile=") + outputPattern};
    // Our own absolute paths, so that no name can be taken for an option.
    for (const QString& input : inputs) arguments << QFileInfo(input).absoluteFilePath();
    return arguments;
}

bool PDFBatch::Add(const std::shared_ptr<ArtisticLayer>& layer, const QString& folder, const QString& name)
{
    const QByteArray document = PDFSource(layer);
    if (document.isEmpty()) return false;
    if (!mFolder) {
        mFolder = std::make_unique<QTemporaryDir>(
            QDir(BarcodeOutput::PrivateTemporaryFolder()).filePath(QStringLiteral("batch-XXXXXX")));
        if (!mFolder->isValid()) {
            mFolder.reset();
            throw Platform::IOException(QStringLiteral("Cannot make a folder for the PDF files."));
        }
    }
    const QString source = Numbered(mFolder->path(), "source-", ++mCount, "eps");
    QFile file(source);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly) || file.write(document) != document.size() ||
        !file.flush()) {
        file.remove();
        throw Platform::IOException(QStringLiteral("Cannot keep the PostScript of a PDF."));
    }
    file.close();
    // The layer shows the next entry by the time the group is converted.
    std::shared_ptr<Platform::Picture> icon;
    if (BarcodeOutput::DocumentIconsWritten()) {
        try {
            icon = BarcodeOutput::Support::DocumentIconPicture(layer);
        } catch (const Platform::RuntimeException&) {
        }
    }
    mPending.push_back({source, folder, name, icon});
    if (int(mPending.size()) >= GroupSize) ConvertGroup();
    return true;
}

bool PDFBatch::ConvertTogether(const QString& outputFolder)
{
    const QString gs = Platform::MacCommandPathSearch::Lookup(QStringLiteral("gs"));
    if (gs.isEmpty() || mPending.size() < 2) return false;
    QStringList inputs;
    for (const Kept& p : mPending) inputs << p.source;
    Platform::PollingTimeoutShell shell;
    shell.SetTimeOut(BarcodeOutput::PostScriptToPDF::TimeOut() + 1000 * std::int64_t(mPending.size()));
    shell.SetExecuteMode(Platform::PollingTimeoutShell::Synchronous);
    shell.Execute(gs, GroupArguments(QDir(outputFolder).filePath(QStringLiteral("page-%05d.pdf")), inputs));
    if (shell.DidTimeout() || shell.ExitCode() != 0) return false;
    // One page per file, and no more: otherwise the pages would not match the files.
    for (int i = 1; i <= int(mPending.size()); ++i) {
        if (QFileInfo(Numbered(outputFolder, "page-", i, "pdf")).size() <= 0) return false;
    }
    return !QFileInfo::exists(Numbered(outputFolder, "page-", int(mPending.size()) + 1, "pdf"));
}

void PDFBatch::ConvertGroup()
{
    if (mPending.empty()) return;
    QTemporaryDir output(QDir(mFolder->path()).filePath(QStringLiteral("pdf-XXXXXX")));
    const bool together = output.isValid() && ConvertTogether(output.path());
    for (std::size_t i = 0; i < mPending.size(); ++i) {
        const Kept& p = mPending[i];
        QByteArray pdf;
        if (together) {
            pdf = ReadAll(Numbered(output.path(), "page-", int(i) + 1, "pdf"));
        } else if (output.isValid()) {
            BarcodeOutput::PostScriptToPDF converter;
            converter.InputFile = p.source;
            converter.OutputFile = Numbered(output.path(), "single-", int(i) + 1, "pdf");
            try {
                if (converter.Convert()) pdf = ReadAll(converter.OutputFile);
            } catch (const Platform::RuntimeException&) {
            }
        }
        QString path;
        if (!pdf.isEmpty()) {
            try {
                path = WriteNewFile(p.folder, p.name, QStringLiteral("pdf"), pdf);
            } catch (const Platform::IOException&) {
                path.clear();
            }
        }
        QFile::remove(p.source);
        if (path.isEmpty()) {
            ++mOutcome.missing;
            continue;
        }
        if (p.icon) BarcodeOutput::SetDocumentIcon(path, p.icon);
        mOutcome.written.push_back(path);
    }
    mPending.clear();
}

PDFBatch::Outcome PDFBatch::Flush()
{
    ConvertGroup();
    Outcome outcome = std::move(mOutcome);
    mOutcome = {};
    return outcome;
}

} // namespace BarcodeVantrel
