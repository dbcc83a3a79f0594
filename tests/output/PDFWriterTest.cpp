/*
 * Runs the conversion of PostScript to PDF, and the Save As PDF built on it, against installed
 * converters and against shell scripts that take their place. The scripts record their arguments
 * and then succeed, fail, hang or stop halfway as a test asks, and the test compares the return
 * value, the files left behind and the dialogs shown. The command search, the time-out, the
 * environment and the descriptor limit belong to the whole process, so tests put back what they
 * change or do their work in a process of their own. The last two tests are a pair: the second
 * starts this program again with a variable set that lets the first one run.
 */
#include "OutputFixture.h"

#include "output/PostScriptToPDF.h"
#include "platform/Errors.h"
#include "platform/PollingTimeoutShell.h"
#include "support/CommandSearchKept.h"
#include "support/Oracles.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>
#include <vector>

using BarcodeOutput::PostScriptToPDF;
using Platform::MacCommandPathSearch;

namespace {

// Converters of our own, found ahead of the installed ones, each writing its
// arguments (one a line) to "<name>.args" in its folder.
class FakeConverters {
public:
    // The member mSearch is built before this body runs, so it meets the search path while the
    // folder is not yet in it.
    explicit FakeConverters(const QString& folder) : mFolder(folder) { MacCommandPathSearch::Path().prepend(folder); }
    // The time-out is static and outlives the object. Without this line the 500 set by the test of
    // the converter order would cut short conversions in later tests.
    ~FakeConverters() { PostScriptToPDF::SetTimeOut(120000); }
    // body runs in sh with the output file as $OUT.
    void Install(const QString& name, const QString& body)
    {
        // The script's path is also the stem of its record: for "ps2pdf" the arguments go to
        // "ps2pdf.args" in the same folder, where Arguments() looks for them.
        const QString script = QDir(mFolder).filePath(name);
        QFile file(script);
        // A failed ASSERT here returns from Install() alone; the calling test goes on, marked as
        // failed.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The redirection truncates the record, so it holds the last run's arguments. It is
        // written before the body runs, so a body that fails or is killed still leaves it.
        file.write("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$0.args\"\n");
        // A loop with an empty body leaves OUT at the last argument. That suits both command
        // lines, "-dEPSCrop in out" and "in -o out", as both end with the output file.
        file.write("for OUT in \"$@\"; do :; done\n");
        // The body comes last, so its exit status becomes the script's own.
        file.write(body.toUtf8() + "\n");
        // Closing writes out what is buffered and ends the write access. Linux refuses to execute
        // a file that is still open for writing.
        file.close();
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    // An empty list means there is no record to read, which the tests take as the converter not
    // having run.
    QStringList Arguments(const QString& name) const
    {
        QFile file(QDir(mFolder).filePath(name + QStringLiteral(".args")));
        if (!file.open(QIODevice::ReadOnly)) return {};
        QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
        // The script ends its lines with a newline, so the split yields one empty piece too many:
        // "in\nout\n" gives "in", "out" and "". An argument that is itself empty keeps its own
        // line and stays in the list.
        lines.removeLast();
        return lines;
    }
    void Forget(const QString& name) { QFile::remove(QDir(mFolder).filePath(name + QStringLiteral(".args"))); }

private:
    // Has to be a member rather than a local of the constructor, so that it lasts as long as the
    // folder is in the search.
    TestSupport::CommandSearchKept mSearch;
    QString mFolder;
};

// In a printf format "%%" stands for one percent sign, so the script writes "%PDF-1.4 fake", a
// newline, "%%EOF" and a newline. The end mark is needed: a file with the opening line alone
// counts as a failed conversion, as the case of the converter that stops short shows.
const QString kMakesPdf = QStringLiteral("printf '%%PDF-1.4 fake\\n%%%%EOF\\n' > \"$OUT\"");

} // namespace

TEST_F(OutputTest, SavedPDFIsMadeByPs2pdfWithoutTheSettingsBlock)
{
    // RenderAndDecode() draws the saved PDF with Ghostscript, so the test has no judge without it.
    TESSALY_SKIP_WITHOUT_PROGRAM("gs");
    ScriptedDialogsInUse scripted;
    auto layer = Layer(QStringLiteral("PDF-50"));
    layer->SetMargins(true);
    const QString target = Path(QStringLiteral("label.pdf"));
    // The target exists beforehand, so the save has to replace it; the check for "%PDF-" below
    // would fail on the old text.
    Write(target, "an older PDF the user agreed to replace");
    scripted.dialogs->AnswerFile(target);
    ASSERT_TRUE(BarcodeOutput::SavePDF(layer, QStringLiteral("label"), QString()));
    EXPECT_TRUE(scripted.dialogs->Messages().empty());
    const QByteArray pdf = Read(target);
    EXPECT_TRUE(pdf.startsWith("%PDF-"));
    // The settings block and its words belong to the PostScript side; neither may be readable in
    // the PDF.
    EXPECT_FALSE(pdf.contains("SETTINGS"));
    EXPECT_FALSE(pdf.contains("Symbology"));
    // The page takes the size of the high-resolution box.
    const QRegularExpression box(QStringLiteral("/MediaBox\\s*\\[\\s*0\\s+0\\s+([0-9.]+)\\s+([0-9.]+)\\s*\\]"));
    // Latin-1 turns every byte into one character, so the binary streams of the PDF pass through
    // without upsetting the match.
    const auto match = box.match(QString::fromLatin1(pdf));
    ASSERT_TRUE(match.hasMatch());
    // Millimetres to points: 25.4 mm are 72 points, so a layer 50.8 mm wide needs a box of 144.
    // The tolerance of one point leaves room for rounding of the page size.
    EXPECT_NEAR(match.captured(1).toDouble(), layer->MillimeterWidth() * 72 / 25.4, 1.0);
    EXPECT_NEAR(match.captured(2).toDouble(), layer->MillimeterHeight() * 72 / 25.4, 1.0);
    const auto decoded = RenderAndDecode(target);
    EXPECT_EQ(decoded.text, QStringLiteral("PDF-50"));

    // The temporary PDF, and no intermediate left behind.
    const QString temp = BarcodeOutput::SaveTempPDF(layer, mDir.path());
    // The temporary PDF has a fixed name in the folder it is given, whatever the symbol's value.
    EXPECT_EQ(temp, Path(QStringLiteral("barcode.pdf")));
    EXPECT_TRUE(Read(temp).startsWith("%PDF-"));
    EXPECT_TRUE(
        QDir(BarcodeOutput::PrivateTemporaryFolder()).entryList({QStringLiteral("*.ps")}, QDir::Files).isEmpty());
}

TEST_F(OutputTest, ConverterOrderArgumentsAndFailures)
{
    struct Case {
        const char* name;
        QString ps2pdf;  // body of the fake ps2pdf; empty for none
        QString pstopdf; // body of the fake pstopdf; empty for none
        bool converted;
        bool ranPstopdf;
    };
    // A converter counts as successful here if it ends in time with status 0 and leaves a file
    // that reaches its end mark. The third and fourth scripts exit with 0 and are still passed
    // over for pstopdf because of what they wrote.
    const Case cases[] = {
        {"ps2pdf succeeds", kMakesPdf, kMakesPdf, true, false},
        {"ps2pdf fails", QStringLiteral("exit 2"), kMakesPdf, true, true},
        {"ps2pdf leaves an empty file", QStringLiteral(": > \"$OUT\""), kMakesPdf, true, true},
        {"ps2pdf stops short of the PDF's end", QStringLiteral("printf '%%PDF-1.4 half' > \"$OUT\""), kMakesPdf, true,
         true},
        // Had it not been stopped, it would leave a mark at its end.
        {"ps2pdf hangs", QStringLiteral("sleep 60; : > \"$0.ended\""), kMakesPdf, true, true},
        {"both fail", QStringLiteral("exit 1"), QStringLiteral("printf partial > \"$OUT\"; exit 1"), false, true},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each case, so that a record or an end mark left by the case before
        // cannot be taken for this one's.
        QTemporaryDir tools;
        FakeConverters fakes(tools.path());
        // Long enough for the scripts that end at once, and far below the 60 seconds of the one
        // that hangs. FakeConverters puts the longer time back.
        PostScriptToPDF::SetTimeOut(500);
        fakes.Install(QStringLiteral("ps2pdf"), c.ps2pdf);
        fakes.Install(QStringLiteral("pstopdf"), c.pstopdf);

        // Spaces and both kinds of quotes would split or unbalance a command line pasted together
        // as text; the records below show whether the names arrived whole.
        const QString input = Path(QStringLiteral("in put '%1'.ps").arg(n));
        // The counter goes up after both names are made, so the first case uses "in put '0'.ps"
        // and "out "0".pdf". A new output name is needed each time, since Convert() refuses an
        // output file that exists.
        const QString output = Path(QStringLiteral("out \"%1\".pdf").arg(n++));
        Write(input, "%!PS\nshowpage\n");
        PostScriptToPDF converter;
        converter.InputFile = input;
        converter.OutputFile = output;
        EXPECT_EQ(converter.Convert(), c.converted);
        EXPECT_FALSE(QFileInfo::exists(QDir(tools.path()).filePath(QStringLiteral("ps2pdf.ended"))))
            << "a converter waited for past its time";
        // The option makes Ghostscript take the page size from the EPS bounding box instead of a
        // default sheet. The whole list is compared, so an added or reordered argument fails too.
        EXPECT_EQ(fakes.Arguments(QStringLiteral("ps2pdf")), (QStringList{QStringLiteral("-dEPSCrop"), input, output}));
        if (c.ranPstopdf) {
            EXPECT_EQ(fakes.Arguments(QStringLiteral("pstopdf")), (QStringList{input, QStringLiteral("-o"), output}));
        } else {
            // No record means pstopdf was not started once ps2pdf had succeeded.
            EXPECT_TRUE(fakes.Arguments(QStringLiteral("pstopdf")).isEmpty());
        }
    }
}

// The converter keeps its temporary files in the conversion's work folder,
// which goes with the conversion (or, after a kill, with the next run's
// sweep): whatever it leaves there, as a Ghostscript killed midway leaves its
// scratch files, never reaches the user's temporary folder.
TEST_F(OutputTest, TheConvertersTemporaryFilesStayInTheWorkFolder)
{
    TESSALY_SKIP_WITHOUT_PROGRAM("gs");
    QTemporaryDir userTemporary;
    ASSERT_TRUE(userTemporary.isValid());
    // The user's temporary folder, for the test's length.
    struct UserTemporary {
        // Initialised before the constructor's body, so it reads TMPDIR before the body overwrites
        // it.
        QByteArray old = qgetenv("TMPDIR");
        explicit UserTemporary(const QString& path) { qputenv("TMPDIR", QFile::encodeName(path)); }
        ~UserTemporary()
        {
            // A null array means the variable was not set at all, which differs from set but
            // empty; restoring it with qputenv would leave an empty TMPDIR behind.
            if (old.isNull()) {
                qunsetenv("TMPDIR");
            } else {
                qputenv("TMPDIR", old);
            }
        }
    } const temporaryInUse(userTemporary.path());
    const QDir privateFolder(BarcodeOutput::PrivateTemporaryFolder());
    // The folder's path is escaped because it may hold characters with a meaning in patterns. For
    // process 4711 a match ends in something like "pdf-4711-aB3dE9".
    const QRegularExpression workFolder(QStringLiteral("^%1/pdf-%2-[A-Za-z0-9]{6}$")
                                            .arg(QRegularExpression::escape(privateFolder.absolutePath()))
                                            .arg(QCoreApplication::applicationPid()));
    {
        // Qt takes its temporary folder from TMPDIR, so this folder lies inside userTemporary. It
        // has to go at the end of this block, or the check below that userTemporary is empty would
        // find it. The fakes go with it, which leaves the search to the installed converter.
        QTemporaryDir tools;
        FakeConverters fakes(tools.path());
        // The script notes both variables, drops a scratch file into its temporary folder and then
        // makes a good PDF. A successful conversion must clear that file away too.
        fakes.Install(QStringLiteral("ps2pdf"),
                      QStringLiteral("printf '%s\\n%s\\n' \"$TMPDIR\" \"$TEMP\" > \"$0.env\"\n"
                                     ": > \"$TMPDIR/gs_Ab12Cd\"\n") +
                          kMakesPdf);
        const QString pdf = BarcodeOutput::SaveTempPDF(Layer(QStringLiteral("SCRATCH")), mDir.path());
        EXPECT_EQ(Read(pdf), "%PDF-1.4 fake\n%%EOF\n");
        const QList<QByteArray> seen = Read(tools.filePath(QStringLiteral("ps2pdf.env"))).split('\n');
        // Two lines, both ended by a newline, split into three pieces with the last one empty.
        // Stops here if not, as the pieces are indexed next.
        ASSERT_EQ(seen.size(), 3);
        const QString temporary = QFile::decodeName(seen[0]);
        EXPECT_TRUE(workFolder.match(temporary).hasMatch()) << temporary.toStdString();
        EXPECT_EQ(seen[1], seen[0]) << "TEMP as TMPDIR";
        EXPECT_FALSE(QFileInfo::exists(temporary)) << "gone with the conversion";
    }
    // The installed converter likewise.
    const bool installed = PostScriptToPDF::Available();
    // Without an installed converter the checks below still cover the scripted run; the skip waits
    // until the end so that they are made first.
    if (installed) {
        const QString pdf = BarcodeOutput::SaveTempPDF(Layer(QStringLiteral("SCRATCH")), mDir.path());
        EXPECT_EQ(RenderAndDecode(pdf).text, QStringLiteral("SCRATCH"));
    }
    EXPECT_EQ(QDir(userTemporary.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList());
    EXPECT_EQ(privateFolder.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
    if (!installed) GTEST_SKIP() << "no converter: not run with the installed converter";
}

// The converter's temporary folder is set in its environment alone: its
// arguments reach it as they are, each one of its own, and the rest of the
// environment is this process's.
TEST(PostScriptToPDF, AConverterRunsWithItsTemporaryFolderAndItsArgumentsAsTheyAre)
{
    QTemporaryDir dir;
    // The name holds a variable, both kinds of quotes, a semicolon and a wildcard. If it were
    // pasted into a command as text, the shell would expand or run parts of it.
    const QString folder = dir.filePath(QStringLiteral("work $HOME 'quoted' \"x\"; rm -rf *"));
    ASSERT_TRUE(QDir().mkpath(folder));
    // Four things a shell would change: a command substitution that leaves a file, a space that
    // splits, a wildcard that expands, and an empty argument that vanishes when unquoted.
    const QStringList arguments = {QStringLiteral("$(touch made)"), QStringLiteral("a b"), QStringLiteral("*"),
                                   QStringLiteral("")};
    Platform::PollingTimeoutShell shell;
    shell.SetTimeOut(10000);
    // Has to come before Execute(), which starts the program with the environment set up by then.
    PostScriptToPDF::UseTemporaryFolder(shell, folder);
    // With "sh -c" the first argument after the script becomes $0 and the rest become "$@". So
    // dir.path() is the folder to change to, and the four arguments follow. printf repeats its
    // format for them all, ending each with a bar.
    shell.Execute(QStringLiteral("/bin/sh"),
                  QStringList{QStringLiteral("-c"),
                              QStringLiteral("cd \"$0\" && printf '%s|' \"$TMPDIR\" \"$TEMP\" \"$HOME\" \"$@\""),
                              dir.path()} +
                      arguments);
    EXPECT_EQ(shell.ExitCode(), 0);
    // The arguments come back as "$(touch made)|a b|*||": the empty one shows as two bars in a
    // row.
    EXPECT_EQ(QString::fromLocal8Bit(shell.Result()), folder + "|" + folder + "|" + qEnvironmentVariable("HOME") + "|" +
                                                          arguments.join(QLatin1Char('|')) + "|");
    // The work folder alone is left in the directory: no file "made" was created and nothing was
    // deleted.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList{QFileInfo(folder).fileName()});
}

TEST_F(OutputTest, AFailedConversionLeavesTheTargetAlone)
{
    ScriptedDialogsInUse scripted;
    QTemporaryDir tools;
    FakeConverters fakes(tools.path());
    // The script leaves half a PDF before it fails, so a conversion that wrote straight to the
    // target would spoil the user's file.
    fakes.Install(QStringLiteral("ps2pdf"), QStringLiteral("printf '%%PDF-1.4 half' > \"$OUT\"; exit 1"));
    fakes.Install(QStringLiteral("pstopdf"), QStringLiteral("exit 1"));
    const QString target = Path(QStringLiteral("kept.pdf"));
    Write(target, "the user's PDF");
    scripted.dialogs->AnswerFile(target);
    EXPECT_FALSE(BarcodeOutput::SavePDF(Layer(QStringLiteral("FAIL")), QStringLiteral("kept"), QString()));
    EXPECT_EQ(Read(target), QByteArray("the user's PDF"));
    ASSERT_EQ(scripted.dialogs->Messages().size(), 1u);
    EXPECT_EQ(scripted.dialogs->Messages()[0].Message,
              QStringLiteral("Unable to generate PDF\n\nAn unknown error occurred while converting an EPS file to PDF "
                             "format."));
    // A failed temporary PDF is told by an empty path, and no barcode.pdf may be left in the
    // folder.
    EXPECT_EQ(BarcodeOutput::SaveTempPDF(Layer(QStringLiteral("FAIL")), mDir.path()), QString());
    EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("barcode.pdf"))));
    const QDir privateFolder(BarcodeOutput::PrivateTemporaryFolder());
    EXPECT_TRUE(privateFolder.entryList({QStringLiteral("*.ps"), QStringLiteral("*.pdf")}, QDir::Files).isEmpty());
}

// A converter's failure is put down to descriptors by what it met: one that
// found none free itself (its own words) stops the conversion with EMFILE,
// and one that failed otherwise is a converter's failure, however few
// descriptors this process has free as it ends. Run in a process of its own,
// whose descriptors alone are taken.
TEST_F(OutputTest, AConvertersFailureIsPutDownToDescriptorsByWhatItMet)
{
    // The checks gather their complaints in a string that the lambda returns; an empty one means
    // that nothing went wrong.
    TestSupport::InFreshProcess([this]() -> QString {
        rlimit limit{};
        ::getrlimit(RLIMIT_NOFILE, &limit);
        // Few enough to take them all at once.
        limit.rlim_cur = std::min<rlim_t>(limit.rlim_cur, 4096);
        ::setrlimit(RLIMIT_NOFILE, &limit);
        QString failures;
        const QString input = Path(QStringLiteral("in.ps"));
        Write(input, "%!PS\nshowpage\n");
        {
            QTemporaryDir tools;
            FakeConverters fakes(tools.path());
            // With the limit at 3 and descriptors 0, 1 and 2 in use, the shell cannot open its own
            // script for reading and says so in its error output. The limit binds the script's
            // process, not this one.
            fakes.Install(QStringLiteral("ps2pdf"), QStringLiteral("ulimit -Sn 3; : < \"$0\""));
            fakes.Install(QStringLiteral("pstopdf"), kMakesPdf);
            PostScriptToPDF converter;
            converter.InputFile = input;
            converter.OutputFile = Path(QStringLiteral("own.pdf"));
            // Stays 0 if Convert() returns without throwing, which is then reported as "error 0".
            int error = 0;
            try {
                converter.Convert();
            } catch (const Platform::IOException& e) {
                error = e.ErrorNumber();
            }
            if (error != EMFILE) failures += QStringLiteral("out of descriptors itself: error %1\n").arg(error);
            // The pstopdf here would succeed. Its running would mean the shortage had been treated
            // as an ordinary failure and passed on to the next tool.
            if (!fakes.Arguments(QStringLiteral("pstopdf")).isEmpty()) failures += QStringLiteral("pstopdf ran\n");
        }
        QTemporaryDir tools;
        FakeConverters fakes(tools.path());
        // No pstopdf is faked from here on. An installed one could turn the failure of ps2pdf into
        // a success, so the second half is left out where one is found.
        if (!PostScriptToPDF::ToolPath(PostScriptToPDF::PostScriptTools::Pstopdf).isEmpty()) return failures;
        // The converter, once started, waits for every descriptor here to be
        // taken, then fails; they are given back once the conversion is over.
        int ready[2] = {-1, -1};
        // The script tells through "ready" that it has started and waits on "go" for its release.
        // pipe() leaves the ends open across exec, so the script can name them by number: with
        // ready {5, 6} and go {7, 8} it runs "echo >&6; read x <&7; exit 2".
        int go[2] = {-1, -1};
        if (::pipe(ready) != 0 || ::pipe(go) != 0) return QStringLiteral("no pipes");
        fakes.Install(QStringLiteral("ps2pdf"),
                      QStringLiteral("echo >&%1; read x <&%2; exit 2").arg(ready[1]).arg(go[0]));
        std::mutex mutex;
        std::condition_variable over;
        bool done = false;
        std::thread taker([&] {
            char byte = 0;
            // Blocks until the script's newline arrives, or until the last write end is closed,
            // when read() returns 0.
            [[maybe_unused]] const ssize_t got = ::read(ready[0], &byte, 1);
            std::vector<int> taken;
            // Duplicates one descriptor until the limit refuses another. The copies close on exec,
            // so a program started meanwhile does not inherit them.
            for (int fd = 0; (fd = ::fcntl(go[1], F_DUPFD_CLOEXEC, 0)) >= 0;) taken.push_back(fd);
            // Writes to a descriptor that is already open, as a new one cannot be had now. The
            // script reads the line and exits with 2.
            [[maybe_unused]] const ssize_t written = ::write(go[1], "\n", 1);
            std::unique_lock lock(mutex);
            // The predicate covers the case that the conversion ends before this thread waits:
            // "done" is then already true and the missed notification does no harm.
            over.wait(lock, [&] { return done; });
            for (const int fd : taken) ::close(fd);
        });
        PostScriptToPDF converter;
        converter.InputFile = input;
        converter.OutputFile = Path(QStringLiteral("other.pdf"));
        QString outcome = QStringLiteral("not converted");
        try {
            if (converter.Convert()) outcome = QStringLiteral("converted");
        } catch (const Platform::IOException& e) {
            outcome = QStringLiteral("error %1: %2").arg(e.ErrorNumber()).arg(e.Message());
        }
        // A converter that never started leaves the taker nothing to wait for.
        ::close(ready[1]);
        {
            const std::lock_guard lock(mutex);
            done = true;
        }
        over.notify_one();
        // The thread uses go[1] and reads ready[0], so it must have ended before the pipes are
        // closed. A std::thread destroyed while joinable would also end the program.
        taker.join();
        for (const int fd : {ready[0], go[0], go[1]}) ::close(fd);
        // The script exited with 2 while this process had no descriptor free; Convert() must still
        // return false, not throw EMFILE.
        if (outcome != QStringLiteral("not converted")) failures += QStringLiteral("failed otherwise: ") + outcome;
        return failures;
    });
}

TEST_F(OutputTest, ConverterRefusesBadFiles)
{
    const QString input = Path(QStringLiteral("in.ps"));
    Write(input, "%!PS\n");
    Write(Path(QStringLiteral("exists.pdf")), "x");
    struct Case {
        QString in, out, message;
    };
    // The input must be an existing file, not a folder, and the output must be named and not exist
    // yet. The last case gives the input's own name in capitals: it is refused even where the file
    // system tells the two names apart.
    const Case cases[] = {
        {QString(), Path(QStringLiteral("a.pdf")), QStringLiteral("Input file not a valid PostScript file.")},
        {Path(QStringLiteral("none.ps")), Path(QStringLiteral("a.pdf")),
         QStringLiteral("Input file not a valid PostScript file.")},
        {mDir.path(), Path(QStringLiteral("a.pdf")), QStringLiteral("Input file not a valid PostScript file.")},
        {input, QString(), QStringLiteral("Output file reference not valid.")},
        {input, Path(QStringLiteral("exists.pdf")), QStringLiteral("Output file reference not valid.")},
        {input, Path(QStringLiteral("IN.PS")), QStringLiteral("Output file reference not valid.")},
    };
    for (const Case& c : cases) {
        PostScriptToPDF converter;
        converter.InputFile = c.in;
        converter.OutputFile = c.out;
        try {
            converter.Convert();
            // Reached when Convert() returns at all, whether with true or false.
            ADD_FAILURE() << "no error for " << c.in.toStdString() << " " << c.out.toStdString();
        } catch (const Platform::IOException& e) {
            EXPECT_EQ(e.Message(), c.message);
        }
    }
}

TEST_F(OutputTest, MissingHelperToolWhenNoConverterIsFound)
{
    const TestSupport::CommandSearchKept search;
    const QByteArray systemPath = qgetenv("PATH");
    QTemporaryDir empty;
    MacCommandPathSearch::Path().clear();
    // The search list is emptied and PATH leads to an empty folder, so neither way finds an
    // installed tool.
    qputenv("PATH", QFile::encodeName(empty.path()));
    QString opened;
    // The opener holds a reference to the local string, so it is taken away again before the test
    // ends.
    BarcodeOutput::SetHelpPageOpener([&opened](const QString& page) { opened = page; });

    // Cancel has to come first: "opened" is not cleared between the rounds, so after Action it
    // would still hold "ghostscript".
    for (const auto button : {Platform::MessageDialogButton::Cancel, Platform::MessageDialogButton::Action}) {
        ScriptedDialogsInUse scripted;
        scripted.dialogs->AnswerMessage(button);
        EXPECT_FALSE(PostScriptToPDF::Available());
        EXPECT_FALSE(BarcodeOutput::SavePDF(Layer(QStringLiteral("NONE")), QStringLiteral("none"), mDir.path()));
        ASSERT_EQ(scripted.dialogs->Messages().size(), 1u);
        const auto& message = scripted.dialogs->Messages()[0];
        EXPECT_EQ(message.Message, QStringLiteral("Missing helper tool"));
        EXPECT_EQ(message.Explanation,
                  QStringLiteral("Saving to PDF format requires a third-party helper tool. Click \"More Info\" for "
                                 "details on how to install this helper tool."));
        EXPECT_EQ(message.ActionCaption, QStringLiteral("More Info"));
        EXPECT_EQ(message.CancelCaption, QStringLiteral("Skip"));
        EXPECT_TRUE(scripted.dialogs->FileDialogs().empty());
        EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("none.pdf"))));
        EXPECT_EQ(opened, button == Platform::MessageDialogButton::Action ? QStringLiteral("ghostscript") : QString());
    }

    BarcodeOutput::SetHelpPageOpener(nullptr);
    qputenv("PATH", systemPath);
}

namespace {

// Set for the program started again and not otherwise; the two tests below read it to decide which
// of them runs.
constexpr char kShortOfDescriptors[] = "TESSALY_PDF_SHORT_OF_DESCRIPTORS";

} // namespace

// Save As PDF with each number of descriptors left to the process, from none
// up: the PDF is saved, or its failure gives the system's reason, never the
// converter's unknown error. Run in this program started again (below),
// whose descriptors alone are cut.
TEST_F(OutputTest, ASavedPDFShortOfDescriptorsIsMadeOrFailsWithTheirReason)
{
    if (!qEnvironmentVariableIsSet(kShortOfDescriptors)) GTEST_SKIP() << "runs in the program started again";
    if (!PostScriptToPDF::Available()) GTEST_SKIP() << "no converter";
    // The system's own text for the error, in whatever language it gives, so that the test does
    // not depend on the wording.
    const QString reason = QString::fromLocal8Bit(std::strerror(EMFILE));
    rlimit own{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &own), 0);
    // Below free[n] exactly n descriptors are free.
    std::vector<int> free;
    for (int fd = 0; free.size() < 24 && rlim_t(fd) < own.rlim_cur; ++fd) {
        // F_GETFD fails with EBADF on a number not in use. If 0 to 4 are open, free begins 5, 6,
        // 7; a limit of free[2] = 7 then leaves just 5 and 6 to be opened.
        if (::fcntl(fd, F_GETFD) < 0 && errno == EBADF) free.push_back(fd);
    }
    ASSERT_EQ(free.size(), 24u);
    const auto layer = Layer(QStringLiteral("PDF-50"));
    bool saved = false;
    for (std::size_t left = std::size_t(TestSupport::SanitizerDescriptors()); left < free.size(); ++left) {
        SCOPED_TRACE(testing::Message() << left << " left");
        ScriptedDialogsInUse scripted;
        // A name for each count, so that a PDF saved in one round is not there when a later round
        // checks that nothing was left.
        const QString target = Path(QStringLiteral("label-%1.pdf").arg(left));
        scripted.dialogs->AnswerFile(target);
        rlimit cut = own;
        // Lowers the soft limit alone. The hard limit stays as it was, so the process may raise
        // the soft one again after the save.
        cut.rlim_cur = rlim_t(free[left]);
        ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &cut), 0);
        bool made = false;
        QString failure;
        try {
            made = BarcodeOutput::SavePDF(layer, QStringLiteral("label"), QString());
        } catch (const Platform::RuntimeException& e) {
            failure = e.Message();
        }
        ::setrlimit(RLIMIT_NOFILE, &own);
        // The reason may come by an exception or by a dialog; both texts are joined so that either
        // will do. By now the limit is back up, as reading the file below needs a descriptor.
        for (const auto& message : scripted.dialogs->Messages()) failure += message.Message + message.Explanation;
        if (made) {
            saved = true;
            EXPECT_TRUE(Read(target).startsWith("%PDF-"));
        } else {
            EXPECT_TRUE(failure.contains(reason)) << failure.toStdString();
            EXPECT_FALSE(QFileInfo::exists(target));
        }
    }
    // Without this the test would pass even if all rounds failed with the right reason. The last
    // round leaves 23 descriptors.
    EXPECT_TRUE(saved) << "not saved with " << free.size() - 1 << " descriptors left";
}

TEST(PDFWriterDescriptors, ASavedPDFShortOfDescriptorsIsMadeOrFailsWithTheirReasonInAProcessOfItsOwn)
{
    if (qEnvironmentVariableIsSet(kShortOfDescriptors)) GTEST_SKIP() << "the program started again";
    if (!PostScriptToPDF::Available()) GTEST_SKIP() << "no converter";
    QProcessEnvironment environment = TestSupport::ChildTestEnvironment();
    // What the program started again makes lies in a folder of this test's, should it end midway.
    TestSupport::ShortTemporaryDir temporary;
    environment.insert(QString::fromLatin1(kShortOfDescriptors), QStringLiteral("1"));
    ASSERT_TRUE(temporary.isValid()) << temporary.errorString().toStdString();
    TestSupport::GiveTemporaryFolder(environment, temporary.path());
    QProcess child;
    child.setProcessEnvironment(environment);
    // Both output streams end up in "said", so a failure shows the child's whole report.
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=OutputTest.ASavedPDFShortOfDescriptorsIsMadeOrFailsWithTheirReason")});
    // Waits up to five minutes, as the child makes a conversion attempt for one count after
    // another.
    ASSERT_TRUE(child.waitForFinished(300000));
    const QString said = QString::fromLocal8Bit(child.readAll());
    // The exit code has a meaning only after a normal end, so this is asserted first.
    ASSERT_EQ(child.exitStatus(), QProcess::NormalExit) << said.toStdString();
    EXPECT_EQ(child.exitCode(), 0) << said.toStdString();
    // GoogleTest also exits with 0 if the filter matches no test or the test is skipped. The line
    // with one passed test shows that it really ran.
    EXPECT_TRUE(said.contains(QStringLiteral("[  PASSED  ] 1 test"))) << said.toStdString();
}
