#include "batch/PDFBatch.h"

#include "batch/LayerCopy.h"
#include "batch/Writers.h"
#include "engine/ArtisticLayer.h"
#include "output/BarcodeOutput.h"
#include "output/OutputSupport.h"
#include "output/PostScriptToPDF.h"
#include "platform/Errors.h"
#include "platform/NameBytes.h"
#include "platform/Picture.h"
#include "platform/PollingTimeoutShell.h"
#include "platform/WorkFolders.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdlib>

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
PDFBatch::~PDFBatch()
{
    if (mRunning) mRunning->thread->wait();
}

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

bool PDFBatch::Add(const std::shared_ptr<ArtisticLayer>& layer, std::shared_ptr<const RunFolder> folder,
                   const QString& name)
{
    const QByteArray document = PDFSource(layer);
    if (document.isEmpty()) return false;
    // The layer shows the next entry by the time the group is converted.
    std::shared_ptr<ArtisticLayer> artwork;
    std::shared_ptr<Platform::Picture> icon;
    if (BarcodeOutput::DocumentIconsWritten()) {
        artwork = IndependentCopy(layer);
        if (!artwork) {
            try {
                icon = BarcodeOutput::Support::DocumentIconPicture(layer);
            } catch (const Platform::RuntimeException&) {
            }
        }
    }
    return Keep(document, Kept{{}, std::move(folder), name, std::move(artwork), std::move(icon)});
}

bool PDFBatch::Add(const QByteArray& document, std::shared_ptr<ArtisticLayer> artwork,
                   std::shared_ptr<const RunFolder> folder, const QString& name)
{
    if (document.isEmpty()) return false;
    if (!BarcodeOutput::DocumentIconsWritten()) artwork.reset();
    return Keep(document, Kept{{}, std::move(folder), name, std::move(artwork), {}});
}

bool PDFBatch::Keep(const QByteArray& document, Kept kept)
{
    if (!mFolder) {
        const QString privateFolder = BarcodeOutput::PrivateTemporaryFolder();
        mFolder = std::make_unique<BarcodeOutput::WorkFolder>(BarcodeOutput::NewWorkFolder(privateFolder, "batch-"));
        if (!mFolder->isValid()) {
            const QString reason = mFolder->errorString();
            mFolder.reset();
            throw WorkFolderFailure(QDir(kept.folder->Path()).filePath(kept.name + QStringLiteral(".pdf")),
                                    privateFolder, reason);
        }
    }
    try {
        kept.source =
            BarcodeOutput::Support::WriteNewFree(QStringLiteral("source-%1").arg(++mCount, 5, 10, QLatin1Char('0')),
                                                 QStringLiteral("eps"), mFolder->path(), document);
    } catch (const Platform::IOException& error) {
        // The private folder takes no more, as on a full disk: the file's conversion fails with the reason.
        if (error.ErrorNumber() == 0) throw;
        throw ConversionFailure(kept, int(error.ErrorNumber()));
    }
    if (kept.source.isEmpty()) throw Platform::IOException(QStringLiteral("Cannot keep the PostScript of a PDF."));
    mPending.push_back(std::move(kept));
    if (int(mPending.size()) >= GroupSize) {
        ConvertGroup();
    } else if (mRunning && mRunning->thread->isFinished()) {
        // A group converted meanwhile is written now, so that a full disk is found early.
        FinishConversion();
    }
    return true;
}

bool PDFBatch::ConvertTogether(const std::vector<Kept>& files, const QString& outputFolder, const Tools& tools)
{
    if (tools.gs.isEmpty() || files.size() < 2) return false;
    QStringList inputs;
    for (const Kept& p : files) inputs << p.source;
    Platform::PollingTimeoutShell shell;
    shell.SetTimeOut(tools.timeOut + 1000 * std::int64_t(files.size()));
    shell.SetExecuteMode(Platform::PollingTimeoutShell::Synchronous);
    // Ghostscript's own temporary files go into the batch's work folder too.
    BarcodeOutput::PostScriptToPDF::UseTemporaryFolder(shell, outputFolder);
    shell.Execute(tools.gs, GroupArguments(QDir(outputFolder).filePath(QStringLiteral("page-%05d.pdf")), inputs));
    // One whole PDF per file, and no more: otherwise the pages would not match the files.
    bool whole = !shell.DidTimeout() && shell.ExitCode() == 0 &&
                 !QFileInfo::exists(Numbered(outputFolder, "page-", int(files.size()) + 1, "pdf"));
    for (int i = 1; whole && i <= int(files.size()); ++i) {
        whole = BarcodeOutput::PostScriptToPDF::Complete(Numbered(outputFolder, "page-", i, "pdf"));
    }
    if (!whole) {
        // The single conversions after it have the room the pages took.
        for (const QString& page : QDir(outputFolder).entryList({QStringLiteral("page-*.pdf")}, QDir::Files)) {
            QFile::remove(QDir(outputFolder).filePath(page));
        }
    }
    return whole;
}

PDFBatch::Converted PDFBatch::ConvertOne(const Kept& file, const QString& output, const Tools& tools)
{
    // As the single writer converts: ps2pdf, else pstopdf, each made PDF whole.
    using Tool = BarcodeOutput::PostScriptToPDF::PostScriptTools;
    const Tool order[] = {Tool::Ps2pdf, Tool::Pstopdf};
    for (qsizetype i = 0; i < tools.singles.size() && i < 2; ++i) {
        if (tools.singles[i].isEmpty()) continue;
        Platform::PollingTimeoutShell shell;
        shell.SetTimeOut(tools.timeOut);
        shell.SetExecuteMode(Platform::PollingTimeoutShell::Synchronous);
        BarcodeOutput::PostScriptToPDF::UseTemporaryFolder(shell, QFileInfo(output).absolutePath());
        shell.Execute(tools.singles[i], BarcodeOutput::PostScriptToPDF::ToolArguments(order[i], file.source, output));
        if (!shell.DidTimeout() && shell.ExitCode() == 0 && BarcodeOutput::PostScriptToPDF::Complete(output)) {
            return {ReadAll(output), 0};
        }
        // Short of descriptors, as the next would be too.
        int error = BarcodeOutput::PostScriptToPDF::RunDescriptorError(shell);
        if (error == 0) error = BarcodeOutput::PostScriptToPDF::WriteError(output, shell.EndingSignal());
        QFile::remove(output);
        // The next converter would meet the same.
        if (error != 0) return {{}, error};
    }
    return {};
}

namespace {

// A new folder of the group's in the batch's, removed with the object; the
// system's error when it cannot be made.
class GroupFolder {
public:
    explicit GroupFolder(const QString& folder)
    {
        QByteArray name = QFile::encodeName(QDir(folder).filePath(QStringLiteral("pdf-XXXXXX")));
        if (::mkdtemp(name.data())) {
            mPath = Platform::NameText(name);
        } else {
            mError = errno;
        }
    }
    ~GroupFolder()
    {
        if (!mPath.isEmpty()) QDir(mPath).removeRecursively();
    }
    GroupFolder(const GroupFolder&) = delete;
    GroupFolder& operator=(const GroupFolder&) = delete;
    // Empty when it could not be made.
    const QString& path() const { return mPath; }
    int error() const { return mError; }

private:
    QString mPath;
    int mError = 0;
};

} // namespace

void PDFBatch::Convert(Conversion& conversion, const QString& folder, const Tools& tools)
{
    conversion.results.assign(conversion.files.size(), {});
    const GroupFolder output(folder);
    const bool made = !output.path().isEmpty();
    const bool together = made && ConvertTogether(conversion.files, output.path(), tools);
    // Each file's PostScript goes once it is converted: a private folder that
    // was full may have room for the next.
    for (std::size_t i = 0; i < conversion.files.size(); ++i) {
        Converted& result = conversion.results[i];
        if (together) {
            result.pdf = ReadAll(Numbered(output.path(), "page-", int(i) + 1, "pdf"));
        } else if (made) {
            result = ConvertOne(conversion.files[i], Numbered(output.path(), "single-", int(i) + 1, "pdf"), tools);
        } else {
            // Not one file of the group can be converted, for the system's reason.
            result.error = output.error();
        }
        QFile::remove(conversion.files[i].source);
    }
}

void PDFBatch::ConvertGroup()
{
    if (mPending.empty()) return;
    FinishConversion();
    // A Flush made while waiting may have taken the files already.
    if (mPending.empty()) return;
    if (mOutcome.ended) {
        // Not one of them could be written.
        mOutcome.missing += int(mPending.size());
        for (const Kept& file : mPending) QFile::remove(file.source);
        mPending.clear();
        return;
    }
    Tools tools;
    tools.gs = Platform::MacCommandPathSearch::Lookup(QStringLiteral("gs"));
    for (const auto tool : {BarcodeOutput::PostScriptToPDF::PostScriptTools::Ps2pdf,
                            BarcodeOutput::PostScriptToPDF::PostScriptTools::Pstopdf}) {
        tools.singles << BarcodeOutput::PostScriptToPDF::ToolPath(tool);
    }
    tools.timeOut = BarcodeOutput::PostScriptToPDF::TimeOut();
    auto conversion = std::make_shared<Conversion>();
    conversion->files = std::move(mPending);
    mPending.clear();
    Conversion* converting = conversion.get();
    const QString folder = mFolder->path();
    conversion->thread.reset(QThread::create([converting, folder, tools] { Convert(*converting, folder, tools); }));
    mRunning = conversion;
    conversion->thread->start();
}

void PDFBatch::FinishConversion()
{
    const std::shared_ptr<Conversion> conversion = mRunning;
    if (!conversion) return;
    QThread* thread = conversion->thread.get();
    if (!thread->isFinished()) {
        QEventLoop loop;
        QObject::connect(thread, &QThread::finished, &loop, &QEventLoop::quit);
        if (!thread->isFinished()) loop.exec();
    }
    thread->wait();
    // A call made from inside the loop has written the files already.
    if (mRunning != conversion) return;
    mRunning.reset();
    for (std::size_t i = 0; i < conversion->files.size(); ++i) {
        const QString path = WriteConverted(conversion->files[i], conversion->results[i]);
        if (!path.isEmpty()) {
            mOutcome.written.push_back(path);
        } else {
            ++mOutcome.missing;
        }
    }
}

QString PDFBatch::WriteConverted(Kept& file, const Converted& converted)
{
    if (mOutcome.ended) return {};
    if (converted.pdf.isEmpty()) {
        // A conversion the private folder had no room for does not end the
        // run: the folder the files go to may still take them.
        if (converted.error != 0 && mOutcome.firstFailure.isEmpty()) {
            mOutcome.firstFailure = ConversionFailure(file, converted.error).Message();
        }
        return {};
    }
    QString path;
    try {
        path = WriteNewFile(*file.folder, file.name, QStringLiteral("pdf"), converted.pdf);
    } catch (const Platform::IOException& error) {
        if (mOutcome.firstFailure.isEmpty()) mOutcome.firstFailure = error.Message();
        mOutcome.ended = EndsRun(error.ErrorNumber());
        return {};
    }
    if (path.isEmpty()) return {};
    if (file.artwork) {
        BarcodeOutput::Support::AttachDocumentIconDrawnLater(path, std::move(file.artwork));
    } else if (file.icon) {
        BarcodeOutput::SetDocumentIcon(path, file.icon);
    }
    return path;
}

Platform::IOException PDFBatch::ConversionFailure(const Kept& file, int error) const
{
    return BarcodeOutput::PostScriptToPDF::ConversionFailure(
        QDir(file.folder->Path()).filePath(file.name + QStringLiteral(".pdf")),
        QFileInfo(mFolder->path()).absolutePath(), error);
}

PDFBatch::Outcome PDFBatch::Flush()
{
    ConvertGroup();
    FinishConversion();
    Outcome outcome = std::move(mOutcome);
    mOutcome = {};
    return outcome;
}

} // namespace BarcodeVantrel
