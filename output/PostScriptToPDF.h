#pragma once
// Turns a PostScript file into a PDF file with an outside converter: ps2pdf
// first, pstopdf second, each run with an argument vector and a time-out, and
// counted as done only when it exits with 0 and leaves a Complete PDF. The
// converter keeps its own temporary files in the output's folder, which is to
// be a work folder of the run's own.

#include <QString>
#include <QStringList>
#include <cstdint>

namespace Platform {
class IOException;
class PollingTimeoutShell;
} // namespace Platform

namespace BarcodeOutput {

class PostScriptToPDF {
public:
    enum class PostScriptTools : std::int64_t { Pstopdf = 0, Ps2pdf = 1 };

    virtual ~PostScriptToPDF() = default;

    // The file to convert, and the PDF to make (which must not exist yet).
    QString InputFile;
    QString OutputFile;

    // True when a converter made a Complete OutputFile. Raises
    // Platform::IOException for an input that is missing or a folder, for an
    // output that is empty, exists or is the input, and (with the WriteError's
    // number and the system's words) when the system stopped the converter's
    // writes, or (EMFILE) when too few descriptors are left to start a
    // converter; any other failure gives false.
    virtual bool Convert();

    // Whether the file is a whole PDF, as every conversion to PDF requires:
    // not empty, with "%%EOF" within its last kilobyte. A converter that does
    // not check its writes can stop short and still exit with 0.
    static bool Complete(const QString& pdf);
    // Why the system stopped a converter's writes to output, which is missing
    // or not Complete, the converter ended by the signal (0 when it exited):
    // EFBIG when it reached the file-size limit (killed by SIGXFSZ, or its
    // output at the limit), ENOSPC or EDQUOT when the output's folder takes no
    // more (a trial write there is refused); 0 for neither.
    static int WriteError(const QString& output, int endingSignal = 0);
    // EMFILE where fewer descriptors are free than a converter's start takes
    // (its output's pipe, the start's report and the process's own), or
    // where the limit the converter runs under (this process's from before
    // its raise) is below what it opens itself (its shell keeps descriptors
    // from 10 up); 0 otherwise.
    static constexpr int StartDescriptors = 5;
    static constexpr long long ConverterDescriptorLimit = 12;
    static int DescriptorError();
    // EMFILE where the converter's run in shell ended for want of descriptors:
    // its start failed with too few free (the system refuses its pipes and
    // process without a word of its own), or the converter said so itself;
    // 0 otherwise.
    static int RunDescriptorError(const Platform::PollingTimeoutShell& shell);
    // The failure of a conversion of file to PDF in the folder (the private
    // folder the conversions work in), with the system's reason and error.
    static Platform::IOException ConversionFailure(const QString& file, const QString& folder, int error);

    // The lookups below first add the converters' usual folders to the
    // command search, once for the process.
    // Whether ps2pdf, else pstopdf, can be found.
    static bool Available();
    static bool ToolAvailable(PostScriptTools tool);
    // The converter's absolute path; empty when it is not found.
    static QString ToolPath(PostScriptTools tool);

    // Milliseconds each converter may run; 120000 unless changed.
    static std::int64_t TimeOut();
    static void SetTimeOut(std::int64_t milliseconds);

    // The arguments a converter is given.
    static QStringList ToolArguments(PostScriptTools tool, const QString& input, const QString& output);

    // Has shell run its program with its temporary files (TMPDIR and TEMP) in
    // folder, so that a run stopped midway leaves them where the work
    // folders' sweep removes them.
    static void UseTemporaryFolder(Platform::PollingTimeoutShell& shell, const QString& folder);

private:
    static QString ToolCommandName(PostScriptTools tool);
    void ToolExecute(PostScriptTools tool, const QString& path);
};

} // namespace BarcodeOutput
