/*
 * Convert checks the two file names, then tries each converter found on the command search until
 * one leaves a whole PDF. ToolExecute runs one converter and signals failure by throwing: an error
 * with a system number ends the whole conversion, one without lets Convert go on to the next
 * converter. A converter reports no system error itself, so after a failed run WriteError and
 * DescriptorError work it out from the ending signal, the limits, the folder's room and the free
 * descriptors. The time-out and the search folders are shared by the whole process.
 */
#include "output/PostScriptToPDF.h"

#include "output/OutputSupport.h"
#include "platform/Descriptor.h"
#include "platform/DescriptorLimit.h"
#include "platform/Errors.h"
#include "platform/MessageText.h"
#include "platform/NameBytes.h"
#include "platform/PollingTimeoutShell.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

namespace BarcodeOutput {

namespace {

// Set once the folders are on the process-wide command search, so later lookups skip the work.
bool gSearchPathsInitialized = false;
std::int64_t gTimeOut = 120000;

// The most a trial write puts into a folder to learn whether it takes more.
constexpr qint64 kTrialBytes = 64 * 1024;

// The error of writing up to bytes into a new file in folder that is gone
// again at once; 0 when they all went in.
int TrialWrite(const QString& folder, qint64 bytes)
{
    const QByteArray path = QFile::encodeName(folder);
    int fd = ::open(path.constData(), O_WRONLY | O_TMPFILE | O_CLOEXEC, 0600);
    // These errors mean that O_TMPFILE is not supported here; others, such as a full disk, go
    // straight to the check below.
    if (fd < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)) {
        // A file system without unnamed files: a named one, removed at once.
        QByteArray name = path + "/.trial-XXXXXX";
        // mkostemp writes the chosen name into the array in place, and that name is what gets
        // unlinked. The data then lives only as long as the descriptor.
        fd = ::mkostemp(name.data(), O_CLOEXEC);
        if (fd >= 0) ::unlink(name.constData());
    }
    // A folder that cannot be opened for another reason, such as missing permission, says nothing
    // about room and counts as 0.
    if (fd < 0) return errno == ENOSPC || errno == EDQUOT ? errno : 0;
    const Descriptor file(fd);
    // A write that takes nothing finds no room.
    return Support::WriteAll(file.Get(), QByteArray(bytes, '\0'), ENOSPC);
}

} // namespace

bool PostScriptToPDF::Complete(const QString& pdf)
{
    QFile file(pdf);
    if (!file.open(QIODevice::ReadOnly) || file.size() <= 0) return false;
    // A 5000-byte file is read from offset 3976, a 300-byte one from its start, so the seek never
    // goes below 0.
    const qint64 tail = std::min<qint64>(file.size(), 1024);
    return file.seek(file.size() - tail) && file.read(tail).contains("%%EOF");
}

int PostScriptToPDF::WriteError(const QString& output, int endingSignal)
{
    // The limit stopped the converter: the signal ended it (in any of its
    // files), or it was told by the system (the signal ignored) at the output's.
    if (endingSignal == SIGXFSZ) return EFBIG;
    rlimit limit{};
    // An unlimited value must be kept out: cast to qint64 it could turn negative, and every output
    // would seem to have reached it.
    const bool limited = ::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY;
    if (limited && QFileInfo(output).size() >= qint64(limit.rlim_cur)) return EFBIG;
    // A trial write stays below the limit: only the folder's room is asked.
    qint64 bytes = kTrialBytes;
    // With a limit of 10000 the trial writes 10000 bytes, not 65536. Going past the limit would
    // raise SIGXFSZ in this very process.
    if (limited) bytes = std::min<qint64>(bytes, qint64(limit.rlim_cur));
    const int error = TrialWrite(QFileInfo(output).absolutePath(), bytes);
    return error == ENOSPC || error == EDQUOT ? error : 0;
}

int PostScriptToPDF::DescriptorError()
{
    const long long limit = Platform::ChildDescriptorLimit();
    // A negative limit is not compared. A limit of 11 gives EMFILE, while 12 passes on to the
    // count of free descriptors.
    if (limit >= 0 && limit < ConverterDescriptorLimit) return EMFILE;
    return Platform::DescriptorsFree(StartDescriptors) ? 0 : EMFILE;
}

int PostScriptToPDF::RunDescriptorError(const Platform::PollingTimeoutShell& shell)
{
    if (shell.FailedToStart()) return DescriptorError();
    // A converter that did start leaves no errno here, so its output is searched for the system's
    // own wording of EMFILE.
    return shell.Result().contains(std::strerror(EMFILE)) ? EMFILE : 0;
}

Platform::IOException PostScriptToPDF::ConversionFailure(const QString& file, const QString& folder, int error)
{
    return Platform::IOException(QStringLiteral("Cannot convert %1 to PDF in %2: %3")
                                     .arg(Platform::NameInMessage(file), Platform::NameInMessage(folder),
                                          QString::fromLocal8Bit(std::strerror(error))),
                                 error);
}

namespace {

// Raises the system's error, naming output, when it stopped the converter's writes.
void ThrowWhenWritesFailed(const QString& output, int endingSignal)
{
    // Returns quietly when no such error is found, so the caller can go on to a more general
    // failure.
    if (const int error = PostScriptToPDF::WriteError(output, endingSignal)) {
        throw Platform::IOException(
            QStringLiteral("Cannot write %1: %2")
                .arg(Platform::NameInMessage(output), QString::fromLocal8Bit(std::strerror(error))),
            error);
    }
}

} // namespace

std::int64_t PostScriptToPDF::TimeOut()
{
    return gTimeOut;
}

void PostScriptToPDF::SetTimeOut(std::int64_t milliseconds)
{
    // Read anew at each ToolExecute, so a change holds from the next converter's start, for every
    // object.
    gTimeOut = milliseconds;
}

namespace {

void InitializeSearchPaths()
{
    if (gSearchPathsInitialized) return;
    QStringList& path = Platform::MacCommandPathSearch::Path();
    for (const char* folder : {"/usr/local/bin", "/opt/homebrew/bin", "/usr/bin", "/bin"}) {
        const QString text = QString::fromLatin1(folder);
        // Folders are appended, so entries already on the search keep precedence, and one already
        // listed is not added twice.
        if (!path.contains(text)) path.append(text);
    }
    gSearchPathsInitialized = true;
}

} // namespace

QString PostScriptToPDF::ToolCommandName(PostScriptTools tool)
{
    switch (tool) {
    case PostScriptTools::Ps2pdf: return QStringLiteral("ps2pdf");
    case PostScriptTools::Pstopdf: return QStringLiteral("pstopdf");
    }
    // Reached only by a value outside the enumeration, as both cases return.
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
    // pstopdf is looked up only when ps2pdf is not found.
    return ToolAvailable(PostScriptTools::Ps2pdf) || ToolAvailable(PostScriptTools::Pstopdf);
}

QStringList PostScriptToPDF::ToolArguments(PostScriptTools tool, const QString& input, const QString& output)
{
    // Absolute paths, so that no file name can be taken for an option.
    const QString in = QFileInfo(input).absoluteFilePath();
    const QString out = QFileInfo(output).absoluteFilePath();
    switch (tool) {
    // ps2pdf takes the output as its second plain argument, and -dEPSCrop fits the page to an EPS
    // file's bounding box. pstopdf needs -o before the output.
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

// Returns normally only when the converter exited with 0 in time and its output passes Complete;
// every other ending throws.
void PostScriptToPDF::ToolExecute(PostScriptTools tool, const QString& path)
{
    // The converter's pipes and process, which the system gives or refuses
    // with no word of its own.
    const auto refuseWithoutDescriptors = [&path](int error) {
        if (error == 0) return;
        throw Platform::IOException(
            QStringLiteral("Cannot start %1: %2")
                .arg(Platform::NameInMessage(path), QString::fromLocal8Bit(std::strerror(error))),
            error);
    };
    // Asked before the start, while the cause can still be told apart from other failures to
    // start.
    refuseWithoutDescriptors(DescriptorError());
    Platform::PollingTimeoutShell shell;
    shell.SetTimeOut(gTimeOut);
    shell.SetExecuteMode(Platform::PollingTimeoutShell::Synchronous);
    UseTemporaryFolder(shell, QFileInfo(OutputFile).absolutePath());
    shell.Execute(path, ToolArguments(tool, InputFile, OutputFile));
    if (shell.DidTimeout() || shell.ExitCode() != 0) {
        // A converter that never started wrote nothing, so its output is not examined. For one
        // that ran, a write error takes precedence over a lack of descriptors.
        if (!shell.FailedToStart()) ThrowWhenWritesFailed(OutputFile, shell.EndingSignal());
        refuseWithoutDescriptors(RunDescriptorError(shell));
        throw Platform::IOException(QStringLiteral("Shell timeout while executing PostScript converter."));
    }
    const QFileInfo output(OutputFile);
    // An exit code of 0 is not proof of a PDF, so the file itself is checked, first for any
    // content and then for its end.
    if (!output.exists() || output.size() == 0) {
        ThrowWhenWritesFailed(OutputFile, shell.EndingSignal());
        throw Platform::IOException(QStringLiteral("PDF output file not created by PostScript converter."));
    }
    if (!Complete(OutputFile)) {
        ThrowWhenWritesFailed(OutputFile, shell.EndingSignal());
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
        // exists() follows links and is false for a dangling one, hence the separate link test.
        // Ignoring case also refuses a.PS for a.ps, which are one file on some file systems. These
        // tests run once, before the loop, so a partial file left by the first converter does not
        // stop the second.
        if (OutputFile.isEmpty() || output.exists() || output.isSymLink() ||
            output.absoluteFilePath().compare(input.absoluteFilePath(), Qt::CaseInsensitive) == 0) {
            throw Platform::IOException(QStringLiteral("Output file reference not valid."));
        }
        for (const PostScriptTools tool : {PostScriptTools::Ps2pdf, PostScriptTools::Pstopdf}) {
            try {
                const QString path = ToolPath(tool);
                // A converter that is not installed is passed over; with neither found the loop
                // ends and the result is false.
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
        // Keeps I/O errors, those of the name checks included, on their way to the caller, while
        // other standard exceptions become false below.
        throw;
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace BarcodeOutput
