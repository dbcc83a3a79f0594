#include "output/PostScriptToPDF.h"

#include "platform/Errors.h"
#include "platform/PollingTimeoutShell.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sys/resource.h>

namespace BarcodeOutput {

namespace {

bool gSearchPathsInitialized = false;
std::int64_t gTimeOut = 120000;

// Whether the file ends as a PDF does: "%%EOF" within its last kilobyte.
bool EndsAsPDF(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    const qint64 tail = std::min<qint64>(file.size(), 1024);
    return file.seek(file.size() - tail) && file.read(tail).contains("%%EOF");
}

// Raises EFBIG with the system's words when the converter's output reached
// the file-size limit: the converter stopped there, told by the system (the
// signal is ignored) or killed by it.
void ThrowWhenAtSizeLimit(const QString& output)
{
    rlimit limit{};
    if (::getrlimit(RLIMIT_FSIZE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return;
    if (QFileInfo(output).size() < qint64(limit.rlim_cur)) return;
    throw Platform::IOException(
        QStringLiteral("Cannot write \"%1\": %2").arg(output, QString::fromLocal8Bit(std::strerror(EFBIG))), EFBIG);
}

} // namespace

std::int64_t PostScriptToPDF::TimeOut()
{
    return gTimeOut;
}

void PostScriptToPDF::SetTimeOut(std::int64_t milliseconds)
{
    gTimeOut = milliseconds;
}

void PostScriptToPDF::InitializeSearchPaths()
{
    if (gSearchPathsInitialized) return;
    QStringList& path = Platform::MacCommandPathSearch::Path();
    for (const char* folder : {"/usr/local/bin", "/opt/homebrew/bin", "/usr/bin", "/bin"}) {
        const QString text = QString::fromLatin1(folder);
        if (!path.contains(text)) path.append(text);
    }
    gSearchPathsInitialized = true;
}

QString PostScriptToPDF::ToolCommandName(PostScriptTools tool)
{
    switch (tool) {
    case PostScriptTools::Ps2pdf: return QStringLiteral("ps2pdf");
    case PostScriptTools::Pstopdf: return QStringLiteral("pstopdf");
    }
    throw Platform::InvalidArgumentException();
}

bool PostScriptToPDF::ToolAvailable(PostScriptTools tool)
{
    InitializeSearchPaths();
    return Platform::MacCommandPathSearch::HasCommand(ToolCommandName(tool));
}

QString PostScriptToPDF::ToolPath(PostScriptTools tool)
{
    InitializeSearchPaths();
    return Platform::MacCommandPathSearch::Lookup(ToolCommandName(tool));
}

bool PostScriptToPDF::Available()
{
    return ToolAvailable(PostScriptTools::Ps2pdf) || ToolAvailable(PostScriptTools::Pstopdf);
}

QStringList PostScriptToPDF::ToolArguments(PostScriptTools tool, const QString& input, const QString& output)
{
    // Absolute paths, so that no file name can be taken for an option.
    const QString in = QFileInfo(input).absoluteFilePath();
    const QString out = QFileInfo(output).absoluteFilePath();
    switch (tool) {
    case PostScriptTools::Ps2pdf: return {QStringLiteral("-dEPSCrop"), in, out};
    case PostScriptTools::Pstopdf: return {in, QStringLiteral("-o"), out};
    }
    throw Platform::InvalidArgumentException();
}

void PostScriptToPDF::UseTemporaryFolder(Platform::PollingTimeoutShell& shell, const QString& folder)
{
    const QString path = QFileInfo(folder).absoluteFilePath();
    shell.SetEnvironment(QStringLiteral("TMPDIR"), path);
    shell.SetEnvironment(QStringLiteral("TEMP"), path);
}

void PostScriptToPDF::ToolExecute(PostScriptTools tool, const QString& path)
{
    Platform::PollingTimeoutShell shell;
    shell.SetTimeOut(gTimeOut);
    shell.SetExecuteMode(Platform::PollingTimeoutShell::Synchronous);
    UseTemporaryFolder(shell, QFileInfo(OutputFile).absolutePath());
    shell.Execute(path, ToolArguments(tool, InputFile, OutputFile));
    if (shell.DidTimeout() || shell.ExitCode() != 0) {
        ThrowWhenAtSizeLimit(OutputFile);
        throw Platform::IOException(QStringLiteral("Shell timeout while executing PostScript converter."));
    }
    const QFileInfo output(OutputFile);
    if (!output.exists() || output.size() == 0) {
        throw Platform::IOException(QStringLiteral("PDF output file not created by PostScript converter."));
    }
    // A converter that does not check its writes can stop short and still succeed.
    if (!EndsAsPDF(OutputFile)) {
        ThrowWhenAtSizeLimit(OutputFile);
        throw Platform::IOException(QStringLiteral("PDF output file left incomplete by PostScript converter."));
    }
}

bool PostScriptToPDF::Convert()
{
    try {
        const QFileInfo input(InputFile);
        if (InputFile.isEmpty() || !input.exists() || input.isDir()) {
            throw Platform::IOException(QStringLiteral("Input file not a valid PostScript file."));
        }
        const QFileInfo output(OutputFile);
        if (OutputFile.isEmpty() || output.exists() || output.isSymLink() ||
            output.absoluteFilePath().compare(input.absoluteFilePath(), Qt::CaseInsensitive) == 0) {
            throw Platform::IOException(QStringLiteral("Output file reference not valid."));
        }
        for (const PostScriptTools tool : {PostScriptTools::Ps2pdf, PostScriptTools::Pstopdf}) {
            try {
                const QString path = ToolPath(tool);
                if (path.isEmpty()) continue;
                ToolExecute(tool, path);
                return true;
            } catch (const Platform::IOException& e) {
                // The next converter would meet the same limit.
                if (e.ErrorNumber() != 0) throw;
            }
        }
        return false;
    } catch (const Platform::IOException&) {
        throw;
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace BarcodeOutput
