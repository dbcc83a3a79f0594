#pragma once
// Turns a PostScript file into a PDF file with an outside converter: ps2pdf
// first, pstopdf second, each run with an argument vector and a time-out, and
// counted as done only when it exits with 0 and leaves a non-empty PDF that
// ends as a PDF does. The converter keeps its own temporary files in the
// output's folder, which is to be a work folder of the run's own.

#include <QString>
#include <QStringList>
#include <cstdint>

namespace Platform {
class PollingTimeoutShell;
}

namespace BarcodeOutput {

class PostScriptToPDF {
public:
    enum class PostScriptTools : std::int64_t { Pstopdf = 0, Ps2pdf = 1 };

    virtual ~PostScriptToPDF() = default;

    // The file to convert, and the PDF to make (which must not exist yet).
    QString InputFile;
    QString OutputFile;

    // True when a converter made a non-empty OutputFile. Raises
    // Platform::IOException for an input that is missing or a folder, for an
    // output that is empty, exists or is the input, and (with EFBIG and the
    // system's words) when the output stopped at the file-size limit; any
    // other failure gives false.
    virtual bool Convert();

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
    static void InitializeSearchPaths();
    static QString ToolCommandName(PostScriptTools tool);
    void ToolExecute(PostScriptTools tool, const QString& path);
};

} // namespace BarcodeOutput
