#include "BatchTestSupport.h"
#include "FailingClose.h"

#include "app/App.h"
#include "batch/PDFBatch.h"
#include "batch/Writers.h"
#include "editor/EditorTestSupport.h"
#include "editors/RegisterEditors.h"
#include "editors/eanupc/BarcodeEAN13Win.h"
#include "engine/BarcodeSettings.h"
#include "output/BarcodeOutput.h"
#include "output/OutputSupport.h"
#include "output/PNGEncoder.h"
#include "output/PostScriptToPDF.h"
#include "output/TIFFEncoder.h"
#include "platform/Errors.h"
#include "platform/PollingTimeoutShell.h"
#include "support/CommandSearchKept.h"
#include "support/Oracles.h"
#include "support/ReferenceValues.h"

#include <QFileInfo>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace BarcodeVantrel;
using namespace BatchTests;

namespace {

class BatchWritersTest : public BatchFolderTest {};

TEST_F(BatchWritersTest, EachFormatWritesItsExtensionAndDecodes)
{
    TESSALY_SKIP_WITHOUT_PROGRAM("gs");
    struct Case {
        const char* format;
        const char* file;
    };
    const Case cases[] = {
        {"PNG", "5555510000.png"}, {"BMP", "5555510000.bmp"},   {"TIFF", "5555510000.tif"},   {"EPS", "5555510000.eps"},
        {"PDF", "5555510000.pdf"}, {"eps", "5555510000 2.eps"}, {"tiff", "5555510000 2.tif"},
    };
    const QString value = TestSupport::WithCheck("400638133393");
    const auto layer = EAN13Layer(value);
    bool pdfRun = true;
    for (const Case& c : cases) {
        if (QString(c.format).compare("PDF", Qt::CaseInsensitive) == 0 &&
            !BarcodeOutput::PostScriptToPDF::Available()) {
            pdfRun = false;
            continue;
        }
        const QString written = WriteInto(layer, dir.path(), "5555510000", c.format);
        EXPECT_EQ(written, QDir(dir.path()).filePath(c.file)) << c.format;
        EXPECT_EQ(DecodeFile(written), value) << c.format;
        EXPECT_TRUE(QFile::exists(BarcodeOutput::DocumentIconFile(written))) << c.format << ": its icon";
    }
    if (!pdfRun) GTEST_SKIP() << "no converter: not run for PDF";
}

TEST_F(BatchWritersTest, AFormatOutsideTheFiveWritesNothing)
{
    const auto layer = EAN13Layer("4006381333931");
    for (const char* format : {"JPEG", "", "GIF", "EP"}) {
        EXPECT_EQ(WriteInto(layer, dir.path(), "x", format), QString()) << format;
    }
    EXPECT_TRUE(Files().isEmpty());
    EXPECT_EQ(FormatExtension("TIFF"), "tif");
    EXPECT_EQ(FormatExtension("JPEG"), "jpe");
    EXPECT_EQ(FormatExtension("EP"), "ep");
}

TEST_F(BatchWritersTest, TIFFFieldsAsTiffinfoReadsThem)
{
    const auto layer = EAN13Layer("4006381333931", 300);
    const QString written = WriteInto(layer, dir.path(), "fields", "TIFF");
    ASSERT_FALSE(written.isEmpty());
    QProcess tiffinfo;
    tiffinfo.start("tiffinfo", {written});
    ASSERT_TRUE(tiffinfo.waitForFinished(30000));
    const QString info = QString::fromUtf8(tiffinfo.readAllStandardOutput());
    const QImage picture = layer->GeneratePicture()->Image();
    for (const QString& line :
         {QStringLiteral("Image Width: %1 Image Length: %2").arg(picture.width()).arg(picture.height()),
          QStringLiteral("Resolution: 300, 300 pixels/inch"), QStringLiteral("Bits/Sample: 8"),
          QStringLiteral("Samples/Pixel: 3"), QStringLiteral("Photometric Interpretation: RGB color"),
          QStringLiteral("Compression Scheme: None")}) {
        EXPECT_TRUE(info.contains(line)) << line.toStdString() << "\n" << info.toStdString();
    }
}

TEST_F(BatchWritersTest, PNGKeepsAlphaOnlyForTransparentArtworkAndRecordsTheDPI)
{
    struct Case {
        bool transparent;
        int bitDepth;
        int colourType; // PNG IHDR: 0 gray, 6 RGBA
    };
    for (const Case c : {Case{false, 1, 0}, Case{true, 8, 6}}) {
        const auto layer = EAN13Layer("4006381333931", 600);
        // Without its digits the artwork is black on white alone, whichever
        // faces an earlier test of the program left registered for them.
        layer->GetBase()->SetHumanReadable(false);
        layer->GetBase()->SetTransparent(c.transparent);
        const QString written = WriteInto(layer, dir.path(), "depth", "PNG");
        const QByteArray bytes = ReadBytes(written);
        ASSERT_GT(bytes.size(), 26);
        EXPECT_EQ(int(quint8(bytes[24])), c.bitDepth) << c.transparent;
        EXPECT_EQ(int(quint8(bytes[25])), c.colourType) << c.transparent;
        const QImage image(written);
        EXPECT_EQ(image.dotsPerMeterX(), 23622) << "600 dpi";
        EXPECT_EQ(DecodeFile(written), "4006381333931");
    }
}

// Large opaque gray artwork is drawn in 8-bit gray; its files must hold the
// bytes that the 32-bit picture gives.
TEST_F(BatchWritersTest, LargeGrayArtworkWritesTheBytesOfItsFullColourPicture)
{
    struct Case {
        std::int64_t dpi;
        bool transparent;
    };
    for (const Case c : {Case{2400, false}, Case{2400, true}, Case{300, false}}) {
        const auto layer = EAN13Layer("4006381333931", c.dpi);
        layer->GetBase()->SetTransparent(c.transparent);
        QImage picture = layer->GeneratePicture()->Image();
        picture.setDotsPerMeterX(BarcodeOutput::Support::DotsPerMeter(double(c.dpi)));
        picture.setDotsPerMeterY(BarcodeOutput::Support::DotsPerMeter(double(c.dpi)));
        const QString name = QStringLiteral("large-%1-%2").arg(c.dpi).arg(c.transparent);
        EXPECT_EQ(ReadBytes(WriteInto(layer, dir.path(), name, "PNG")), BarcodeOutput::PNG::Encoded(picture))
            << c.dpi << " " << c.transparent;
        const QImage tiff = QImage::fromData(BarcodeOutput::TIFFEncoder::Encoded(picture, double(c.dpi)), "TIFF");
        ASSERT_FALSE(tiff.isNull());
        EXPECT_EQ(QImage(WriteInto(layer, dir.path(), name, "TIFF")), tiff) << c.dpi << " " << c.transparent;
    }
}

TEST_F(BatchWritersTest, EPSIsTheDocumentsBytesWithLineFeedsAndOpensAgainInTheEditor)
{
    TESSALY_SKIP_WITHOUT_PROGRAM("gs");
    const QString value = TestSupport::WithCheck("590123412345");
    const auto layer = EAN13Layer(value);
    const QString written = WriteInto(layer, dir.path(), "doc", "EPS");
    const QByteArray bytes = ReadBytes(written);
    EXPECT_TRUE(bytes.startsWith("%!PS-Adobe-3.0 EPSF-3.0\n"));
    EXPECT_FALSE(bytes.contains('\r'));
    EXPECT_TRUE(bytes.contains("\n%SETTINGS\n"));
    EXPECT_EQ(bytes, BarcodeOutput::GeneratePostScript(layer, true)) << "written as made, byte for byte";
    EXPECT_EQ(DecodeFile(written), value);

    QTemporaryDir prefsDir;
    EditorTests::TestPreferences prefs(prefsDir.filePath("prefs.json"));
    Editors::RegisterBuiltInEditorWindows();
    App app;
    QPointer<Platform::DesktopWindow> window = app.OpenEditor(written);
    ASSERT_TRUE(window);
    auto* editor = dynamic_cast<BarcodeEAN13Win*>(window.data());
    ASSERT_NE(editor, nullptr);
    if (!editor->IsOpen()) editor->Show();
    EXPECT_EQ(editor->Encoder()->Value(), value);
    editor->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(BatchWritersTest, APDFCarriesNoSettingsAndGhostscriptReadsIt)
{
    TESSALY_SKIP_WITHOUT_PROGRAM("gs");
    if (!BarcodeOutput::PostScriptToPDF::Available()) GTEST_SKIP() << "no converter";
    const auto layer = EAN13Layer("4006381333931");
    EXPECT_FALSE(PDFSource(layer).contains("%SETTINGS"));
    const QString written = WriteInto(layer, dir.path(), "doc", "PDF");
    ASSERT_FALSE(written.isEmpty());
    EXPECT_TRUE(ReadBytes(written).startsWith("%PDF-"));
    EXPECT_EQ(DecodeFile(written), "4006381333931");
    EXPECT_EQ(PrivateFiles(), QStringList()) << "the temporary PostScript is gone";
}

TEST_F(BatchWritersTest, PDFsOfABatchComeFromOneGhostscriptRunInTheirOrder)
{
    TESSALY_SKIP_WITHOUT_PROGRAM("gs");
    if (!BarcodeOutput::PostScriptToPDF::Available()) GTEST_SKIP() << "no converter";
    const QStringList values = {TestSupport::WithCheck("400638133393"), TestSupport::WithCheck("590123412345"),
                                TestSupport::WithCheck("978020137962")};
    PDFBatch batch;
    const auto layer = EAN13Layer(values[0]);
    const auto out = std::make_shared<const RunFolder>(dir.path());
    for (const QString& value : values) {
        std::static_pointer_cast<ZephralEAN13>(layer->GetBarcode())->SetValue(value);
        ASSERT_TRUE(batch.Add(layer, out, "same"));
    }
    // A picture in the way of the second name: the PDFs number past it.
    QFile other(dir.filePath("same 2.pdf"));
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.write("keep");
    other.close();
    const PDFBatch::Outcome outcome = batch.Flush();
    EXPECT_EQ(outcome.missing, 0);
    ASSERT_EQ(outcome.written.size(), 3u);
    const QStringList names = {"same.pdf", "same 3.pdf", "same 4.pdf"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(QFileInfo(outcome.written[i]).fileName(), names[i]);
        EXPECT_EQ(DecodeFile(outcome.written[i]), values[i]) << i;
        // The icon of its own file's value, though the layer has moved on: as
        // the value's file written alone has it; in the normal size alone.
        const QImage icon(BarcodeOutput::DocumentIconFile(outcome.written[i]));
        ASSERT_EQ(icon.size(), QSize(128, 128)) << i;
        EXPECT_FALSE(QFile::exists(BarcodeOutput::DocumentIconFile(outcome.written[i], true))) << i;
        QTemporaryDir alone;
        const QString single = WriteInto(EAN13Layer(values[i]), alone.path(), "alone", "PNG");
        ASSERT_EQ(DecodeFile(single), values[i]);
        EXPECT_TRUE(icon.convertToFormat(QImage::Format_ARGB32) ==
                    QImage(BarcodeOutput::DocumentIconFile(single)).convertToFormat(QImage::Format_ARGB32))
            << i;
    }
    EXPECT_EQ(ReadBytes(dir.filePath("same 2.pdf")), "keep");
    EXPECT_EQ(PrivateFiles(), QStringList()) << "the PostScript of the group is gone";
    const QStringList arguments = PDFBatch::GroupArguments("/t/page-%05d.pdf", {"/t/a.eps", "/t/b.eps"});
    EXPECT_EQ(arguments.mid(arguments.size() - 3),
              (QStringList{"-sOutputFile=/t/page-%05d.pdf", "/t/a.eps", "/t/b.eps"}));
    EXPECT_TRUE(arguments.contains("-dSAFER"));
}

// The conversion runs off the calling thread: while Ghostscript works, the
// event loop goes on (here a zero timer, which lets the converter go on).
TEST_F(BatchWritersTest, TheEventLoopRunsWhileAGroupIsConverted)
{
    const QString gs = TestSupport::OracleProgram(QStringLiteral("gs"));
    if (gs.isEmpty()) GTEST_SKIP() << "no Ghostscript";
    QTemporaryDir tools;
    const QString gate = tools.filePath("gate");
    ASSERT_EQ(::mkfifo(QFile::encodeName(gate).constData(), 0600), 0);
    // A Ghostscript that waits for the gate to open (at most 60 s) before it converts.
    const QString script = tools.filePath("gs");
    {
        QFile file(script);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/sh\ntimeout 60 sh -c 'read line < \"$0\"' " + TestSupport::ShellWord(gate) + "\nexec " +
                   TestSupport::ShellWord(gs) + " \"$@\"\n");
    }
    ASSERT_TRUE(QFile::setPermissions(script, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    std::optional<TestSupport::CommandSearchKept> search(std::in_place);
    Platform::MacCommandPathSearch::Path().prepend(tools.path());
    Platform::MacCommandPathSearch::ClearCache();

    const QStringList values = {TestSupport::WithCheck("400638133393"), TestSupport::WithCheck("590123412345")};
    PDFBatch batch;
    const auto layer = EAN13Layer(values[0]);
    const auto out = std::make_shared<const RunFolder>(dir.path());
    for (const QString& value : values) {
        std::static_pointer_cast<ZephralEAN13>(layer->GetBarcode())->SetValue(value);
        ASSERT_TRUE(batch.Add(layer, out, "gated"));
    }
    bool ranDuringConversion = false;
    QTimer::singleShot(0, [&] {
        ranDuringConversion = true;
        QFile open(gate);
        if (open.open(QIODevice::WriteOnly)) open.write("go\n");
    });
    const PDFBatch::Outcome outcome = batch.Flush();
    search.reset();
    EXPECT_TRUE(ranDuringConversion);
    EXPECT_EQ(outcome.missing, 0);
    ASSERT_EQ(outcome.written.size(), 2u);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(DecodeFile(outcome.written[i]), values[i]) << i;
    }
    EXPECT_EQ(PrivateFiles(), QStringList());
}

TEST_F(BatchWritersTest, ADPIBelowOneWritesNoPictureButTheDocuments)
{
    const auto layer = EAN13Layer("4006381333931", 0);
    for (const char* format : {"PNG", "BMP", "TIFF"}) {
        EXPECT_EQ(WriteInto(layer, dir.path(), "zero", format), QString()) << format;
    }
    EXPECT_TRUE(Files().isEmpty());
    EXPECT_FALSE(WriteInto(layer, dir.path(), "zero", "EPS").isEmpty());
    if (!BarcodeOutput::PostScriptToPDF::Available()) GTEST_SKIP() << "no converter: not run for PDF";
    EXPECT_FALSE(WriteInto(layer, dir.path(), "zero", "PDF").isEmpty());
}

TEST_F(BatchWritersTest, AnExistingFileIsNeverTouched)
{
    const auto layer = EAN13Layer("4006381333931");
    const QDir folder(dir.path());
    for (const char* format : {"PNG", "BMP", "TIFF", "EPS"}) {
        const QString extension = FormatExtension(format);
        QFile old(folder.filePath("X." + extension));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
        old.close();
        EXPECT_EQ(WriteInto(layer, dir.path(), "X", format), folder.filePath("X 2." + extension)) << format;
        EXPECT_EQ(ReadBytes(folder.filePath("X." + extension)), "old") << format;
    }
    // A link at the name is taken too: nothing is written through it.
    ASSERT_TRUE(QFile::link(folder.filePath("elsewhere.png"), folder.filePath("L.png")));
    EXPECT_EQ(WriteInto(layer, dir.path(), "L", "PNG"), folder.filePath("L 2.png"));
    EXPECT_FALSE(QFile::exists(folder.filePath("elsewhere.png")));
}

TEST_F(BatchWritersTest, AFileThatAppearsAfterTheFreeNameTestIsKeptAndTheNextNameTaken)
{
    TESSALY_SKIP_WITHOUT_PROGRAM("gs");
    const auto layer = EAN13Layer("4006381333931");
    const QDir folder(dir.path());
    for (const char* format : {"PNG", "TIFF", "EPS"}) {
        const QString extension = FormatExtension(format);
        const QString plain = folder.filePath("R." + extension);
        // The first test finds the name free; the file is there when the writer creates it.
        bool first = true;
        SetNameProbe([&](const QString& path) {
            if (path == plain && first) {
                first = false;
                QFile racer(path);
                EXPECT_TRUE(racer.open(QIODevice::WriteOnly));
                racer.write("racer");
                return false;
            }
            return PathTaken(path);
        });
        const QString written = WriteInto(layer, dir.path(), "R", format);
        SetNameProbe(nullptr);
        EXPECT_EQ(written, folder.filePath("R 2." + extension)) << format;
        EXPECT_EQ(ReadBytes(plain), "racer") << format;
        EXPECT_EQ(DecodeFile(written), "4006381333931") << format;
    }
}

// The errors of a file system that lacks the calls a file is named by.
struct MissingCalls {
    int unnamedFile = 0;
    int linkUnnamed = 0;
    int refusingRename = 0;
    int link = 0;
    int rename = 0;
};

void Lack(const MissingCalls& missing)
{
    SetNamingProbe([missing](NamingCall call) {
        switch (call) {
        case NamingCall::UnnamedFile: return missing.unnamedFile;
        case NamingCall::LinkUnnamed: return missing.linkUnnamed;
        case NamingCall::RefusingRename: return missing.refusingRename;
        case NamingCall::Link: return missing.link;
        case NamingCall::RenameHidden:
        case NamingCall::Rename: return missing.rename;
        case NamingCall::Reserve:
        case NamingCall::WriteNamed: return 0;
        }
        return 0;
    });
}

// A run killed while a file is being written leaves no file under the name:
// the file is whole before it has one. An unnamed file leaves nothing; a
// hidden one, where the file system makes no unnamed file, is removed by the
// next run in the folder, which takes the name. Each write killed in a
// child of its own; beside each kill the same file written to the end.
TEST_F(BatchWritersTest, AWriteKilledBeforeItsFileIsWholeLeavesNoFileUnderItsName)
{
    TESSALY_SKIP_WITHOUT_PROGRAM("gs");
    const TestSupport::ChildPart& part = TestSupport::ThisChildPart();
    const QString value = TestSupport::WithCheck("400638133393");
    const auto layer = EAN13Layer(value);
    const struct {
        const char* format;
        bool killed;
        bool unnamedFiles;
    } cases[] = {{"PNG", true, true},   {"TIFF", true, true}, {"EPS", true, true},  {"PNG", true, false},
                 {"TIFF", true, false}, {"BMP", true, false}, {"PNG", false, true}, {"TIFF", false, false}};
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        if (part.part >= 0) {
            // The child killed once the file is made and before its first
            // byte is written.
            if (part.part != int(i)) continue;
            Lack({.unnamedFile = c.unnamedFiles ? 0 : EOPNOTSUPP});
            SetFailureProbe([](const QString&, bool creating) {
                if (!creating) ::raise(SIGKILL);
                return 0;
            });
            WriteInto(layer, part.folder, "AAA1", c.format);
            SetFailureProbe(nullptr);
            SetNamingProbe(nullptr);
            return;
        }
        SCOPED_TRACE(std::string(c.format) + (c.killed ? ", killed" : "") +
                     (c.unnamedFiles ? "" : ", no unnamed files"));
        TestSupport::ShortTemporaryDir out;
        const QString file = "AAA1." + FormatExtension(c.format);
        Lack({.unnamedFile = c.unnamedFiles ? 0 : EOPNOTSUPP});
        if (c.killed) {
            TestSupport::TestChild child(int(i), out.path());
            ASSERT_GT(child.Id(), 0);
            const pid_t writer = child.Id();
            const int status = child.Wait();
            ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the write was not killed";
            EXPECT_EQ(QDir(out.path()).entryList(QDir::Files), QStringList()) << "nothing under a name of the batch";
            const QStringList left = QDir(out.path()).entryList(QDir::Files | QDir::Hidden);
            if (c.unnamedFiles) {
                EXPECT_EQ(left, QStringList());
            } else {
                ASSERT_EQ(left.size(), 1);
                EXPECT_EQ(PartOwner(QFile::encodeName(left.first())), writer) << left.first().toStdString();
            }
        }
        const QString written = WriteInto(layer, out.path(), "AAA1", c.format);
        SetNamingProbe(nullptr);
        EXPECT_EQ(written, QDir(out.path()).filePath(file));
        EXPECT_EQ(DecodeFile(written), value);
        EXPECT_EQ(QDir(out.path()).entryList(QDir::Files | QDir::Hidden), QStringList{file});
    }
}

// Opening a folder removes the hidden files of writers that are gone, and
// only those: not one whose writer holds its lock (wherever it runs), nor a
// name of another form, nor a link of that form. A file whose lock is free is
// a gone writer's though its number names a process that runs here (one of
// another PID namespace, or a number given again).
TEST_F(BatchWritersTest, OpeningAFolderRemovesOnlyTheHiddenFilesOfWritersThatAreGone)
{
    // The child only ends: nothing else runs in a child of this threaded program.
    const pid_t gone = ::fork();
    if (gone == 0) ::_exit(0);
    ASSERT_GT(gone, 0);
    ASSERT_EQ(::waitpid(gone, nullptr, 0), gone);
    const QByteArray goneStem = ".tessaly-" + QByteArray::number(gone) + "-";
    const QByteArray ownStem = ".tessaly-" + QByteArray::number(::getppid()) + "-";
    const struct {
        QByteArray name;
        bool removed;
    } cases[] = {
        {goneStem + "1-k3f9.part", true},  {goneStem + "12-0.part", true},
        {ownStem + "1-k3f9.part", true},   // a process that runs, its lock free
        {goneStem + "1-K3F9.part", false}, // not a writer's form
        {goneStem + "1.part", false},      {goneStem + "1-k3f9.part~", false},
        {".tessaly-render-k3f9", false},   {"tessaly-" + QByteArray::number(gone) + "-1-a.part", false},
    };
    for (const auto& c : cases) ASSERT_TRUE(QFile(dir.filePath(QFile::decodeName(c.name))).open(QIODevice::WriteOnly));
    const QByteArray locked = goneStem + "2-a.part";
    const QByteArray link = goneStem + "3-a.part";
    ASSERT_TRUE(QFile(dir.filePath("kept")).open(QIODevice::WriteOnly));
    ASSERT_EQ(::symlink("kept", QFile::encodeName(dir.filePath(QFile::decodeName(link))).constData()), 0);
    const int held = ::open(QFile::encodeName(dir.filePath(QFile::decodeName(locked))).constData(),
                            O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    ASSERT_GE(held, 0);
    // Another open file of the lock, as another machine's writer holds it.
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    const RunFolder folder(dir.path());
    ::close(held);
    QStringList expected = {"kept", QFile::decodeName(locked), QFile::decodeName(link)};
    for (const auto& c : cases) {
        EXPECT_EQ(QFileInfo::exists(dir.filePath(QFile::decodeName(c.name))), !c.removed) << c.name.toStdString();
        if (!c.removed) expected << QFile::decodeName(c.name);
    }
    expected.sort();
    EXPECT_EQ(Files(), expected);
}

// Each way a file system may lack the calls that name a whole file: the file
// still takes the first free name whole, the old file beside it and one that
// appears after the free-name test are kept, and nothing hidden is left.
// Where a needed call fails otherwise, the file fails with its reason and
// leaves nothing.
TEST_F(BatchWritersTest, EveryFileSystemGivesTheWholeFileAFreeNameAndReplacesNone)
{
    TESSALY_SKIP_WITHOUT_PROGRAM("gs");
    const QString value = TestSupport::WithCheck("400638133393");
    const auto layer = EAN13Layer(value);
    const struct {
        const char* what;
        MissingCalls missing;
        int error;         // 0: written
        const char* named; // the name the failure names
    } cases[] = {
        {"every call", {}, 0, ""},
        {"unnamed files not linked in", {.linkUnnamed = EPERM}, 0, ""},
        {"no unnamed files", {.unnamedFile = EOPNOTSUPP}, 0, ""},
        {"no refusing rename", {.unnamedFile = EOPNOTSUPP, .refusingRename = EINVAL}, 0, ""},
        {"neither refusing rename nor links",
         {.unnamedFile = EOPNOTSUPP, .refusingRename = EINVAL, .link = EPERM},
         0,
         ""},
        {"unnamed files, no links", {.linkUnnamed = EPERM, .refusingRename = EINVAL, .link = EPERM}, 0, ""},
        {"no rename of any kind, no links",
         {.unnamedFile = EISDIR, .refusingRename = ENOSYS, .link = EOPNOTSUPP, .rename = EPERM},
         0,
         ""},
        {"a link refused otherwise",
         {.unnamedFile = EOPNOTSUPP, .refusingRename = EINVAL, .link = EACCES},
         EACCES,
         "N 2"},
        {"a refusing rename refused otherwise", {.unnamedFile = EOPNOTSUPP, .refusingRename = EIO}, EIO, "N 2"},
        {"an unnamed file not linked in, its rename refused",
         {.linkUnnamed = EPERM, .refusingRename = ENOSPC},
         ENOSPC,
         "N 2"},
    };
    for (const auto& c : cases)
        for (const char* format : {"PNG", "TIFF", "EPS"}) {
            SCOPED_TRACE(std::string(c.what) + ", " + format);
            TestSupport::ShortTemporaryDir out;
            const QDir folder(out.path());
            const QString extension = FormatExtension(format);
            const QString old = folder.filePath("N." + extension);
            const QString racer = folder.filePath("N 2." + extension);
            {
                QFile file(old);
                ASSERT_TRUE(file.open(QIODevice::WriteOnly));
                file.write("old");
            }
            // "N 2" is free when tested and taken when the file is named.
            bool first = true;
            SetNameProbe([&](const QString& path) {
                if (path == racer && first) {
                    first = false;
                    QFile file(path);
                    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
                    file.write("racer");
                    return false;
                }
                return PathTaken(path);
            });
            Lack(c.missing);
            WriteFailure failure;
            const QString written = WriteInto(layer, out.path(), "N", format, &failure);
            SetNamingProbe(nullptr);
            SetNameProbe(nullptr);
            EXPECT_EQ(ReadBytes(old), "old");
            EXPECT_EQ(ReadBytes(racer), "racer");
            const QStringList kept = {"N 2." + extension, "N." + extension};
            if (c.error != 0) {
                EXPECT_EQ(written, QString());
                EXPECT_EQ(failure.reason.toStdString(), QStringLiteral("Cannot create \"%1\": %2")
                                                            .arg(Inner(folder.filePath(c.named + ("." + extension))),
                                                                 QString::fromLocal8Bit(std::strerror(c.error)))
                                                            .toStdString());
                EXPECT_EQ(folder.entryList(QDir::Files | QDir::Hidden, QDir::Name), kept);
                continue;
            }
            EXPECT_EQ(written, folder.filePath("N 3." + extension));
            EXPECT_EQ(DecodeFile(written), value);
            EXPECT_EQ(folder.entryList(QDir::Files | QDir::Hidden, QDir::Name),
                      (QStringList{"N 2." + extension, "N 3." + extension, "N." + extension}));
        }
}

TEST_F(BatchWritersTest, AFolderThatCannotBeWrittenGivesNoFileAndLeavesNothing)
{
    if (::geteuid() == 0) {
        // Root writes into a read-only folder; a missing folder stands in.
        const auto layer = EAN13Layer("4006381333931");
        EXPECT_EQ(WriteInto(layer, dir.filePath("gone"), "x", "PNG"), QString());
        return;
    }
    const auto layer = EAN13Layer("4006381333931");
    ASSERT_TRUE(QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    for (const char* format : {"PNG", "TIFF", "EPS", "BMP"}) {
        EXPECT_EQ(WriteInto(layer, dir.path(), "x", format), QString()) << format;
    }
    QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_TRUE(Files().isEmpty());
}

// A folder gone or replaced by a file fails the file with the reason the
// system gives for a file made in it, and ends the run, since every later
// file meets it too; a folder holding every name fails that file alone.
// Beside them the folder as it is writes the file, which decodes.
TEST_F(BatchWritersTest, AFolderGoneOrNoFolderOrWithEveryNameTakenGivesTheReason)
{
    TESSALY_SKIP_WITHOUT_PROGRAM("gs");
    const QString value = TestSupport::WithCheck("400638133393");
    const auto layer = EAN13Layer(value);
    const QString out = dir.filePath("out");
    ASSERT_TRUE(QDir().mkdir(out));
    const QString file = dir.filePath("file");
    ASSERT_TRUE(QFile(file).open(QIODevice::WriteOnly));
    const struct {
        const char* what;
        QString folder;
        bool everyNameTaken;
        int error; // 0: written
        bool endsRun;
    } cases[] = {
        {"the folder", out, false, 0, false},
        {"a folder that is gone", dir.filePath("gone"), false, ENOENT, true},
        {"a path that is a file now", file, false, ENOTDIR, true},
        {"every name taken", out, true, EEXIST, false},
    };
    const bool pdf = BarcodeOutput::PostScriptToPDF::Available();
    for (const auto& c : cases)
        for (const char* format : {"PNG", "TIFF", "EPS", "BMP", "PDF"}) {
            SCOPED_TRACE(std::string(c.what) + ", " + format);
            if (QString(format) == "PDF" && !pdf) continue;
            const QString extension = FormatExtension(format);
            if (c.everyNameTaken) SetNameProbe([](const QString&) { return true; });
            WriteFailure failure;
            const QString written = WriteInto(layer, c.folder, "x", format, &failure);
            SetNameProbe(nullptr);
            const QString path = QDir(c.folder).filePath("x." + extension);
            if (c.error == 0) {
                EXPECT_EQ(written, path);
                EXPECT_EQ(DecodeFile(written), value);
                EXPECT_EQ(failure.reason, QString());
                continue;
            }
            EXPECT_EQ(written, QString());
            const QString reason =
                c.error == EEXIST
                    ? QStringLiteral("it and every numbered name up to \"x 10000.%1\" are taken.").arg(extension)
                    : QString::fromLocal8Bit(std::strerror(c.error));
            EXPECT_EQ(failure.reason.toStdString(),
                      QStringLiteral("Cannot create \"%1\": %2").arg(Inner(path), reason).toStdString());
            EXPECT_EQ(failure.endsRun, c.endsRun);
        }
    QStringList left = QDir(out).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    QStringList expected = {"x.bmp", "x.eps", "x.png", "x.tif"};
    if (pdf) expected.insert(2, "x.pdf");
    EXPECT_EQ(left, expected) << "only the files written";
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("gone")));
    EXPECT_EQ(PrivateFiles(), QStringList());
    if (!pdf) GTEST_SKIP() << "no converter: not run for PDF";
}

// A close that fails (a network file system, a full quota) is a failed
// write in every format, with or without unnamed files: the file is not
// published and nothing of it is left. TIFF is written through libtiff,
// which ignores the close it makes itself.
TEST_F(BatchWritersTest, AFileWhoseCloseFailsIsAFailedWriteAndLeavesNothing)
{
    TESSALY_SKIP_WITHOUT_PROGRAM("gs");
    const QString value = TestSupport::WithCheck("400638133393");
    const auto layer = EAN13Layer(value);
    for (const bool unnamedFiles : {true, false})
        for (const char* format : {"TIFF", "PNG", "EPS", "BMP"}) {
            SCOPED_TRACE(std::string(format) + (unnamedFiles ? "" : ", no unnamed files"));
            TestSupport::ShortTemporaryDir out;
            const QString extension = FormatExtension(format);
            if (!unnamedFiles) Lack({.unnamedFile = EOPNOTSUPP});
            WriteFailure failure;
            QString written;
            {
                const FailingCloses closes(out.path(), EIO);
                written = WriteInto(layer, out.path(), "C", format, &failure);
                EXPECT_GT(closes.Failed(), 0);
            }
            SetNamingProbe(nullptr);
            EXPECT_EQ(written, QString());
            EXPECT_EQ(failure.reason.toStdString(), QStringLiteral("Cannot write \"%1\": %2")
                                                        .arg(Inner(QDir(out.path()).filePath("C." + extension)),
                                                             QString::fromLocal8Bit(std::strerror(EIO)))
                                                        .toStdString());
            EXPECT_EQ(QDir(out.path()).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList());
            // The same file where closes succeed.
            EXPECT_EQ(DecodeFile(WriteInto(layer, out.path(), "C", format)), value);
        }
}

// Bytes written ahead into an unnamed file of the run's folder are named as
// a file written in place is: the same bytes and the mode of a new file under
// the first free name, with the same failure where the create or the write
// is refused, where the file system makes no unnamed file or links none in,
// and where they were written into another run's folder. Nothing else is left
// in either folder, nor of bytes written ahead and never named.
TEST_F(BatchWritersTest, BytesWrittenAheadAreNamedAsAFileWrittenInPlace)
{
    const QString value = TestSupport::WithCheck("400638133393");
    const QByteArray bytes = FileBytes(EAN13Layer(value), OutputFormats::PNG);
    ASSERT_FALSE(bytes.isEmpty());
    const mode_t mask = ::umask(0);
    ::umask(mask);
    const struct {
        const char* what;
        MissingCalls missing;
        int createError; // the system's answer to the create, 0 for its own
        int writeError;  // and to the write
        bool elsewhere;  // written ahead into another run's folder
    } cases[] = {
        {"every call", {}, 0, 0, false},
        {"no unnamed files", {.unnamedFile = EOPNOTSUPP}, 0, 0, false},
        {"unnamed files not linked in", {.linkUnnamed = EPERM}, 0, 0, false},
        {"no links of any kind", {.linkUnnamed = EPERM, .refusingRename = EINVAL, .link = EPERM}, 0, 0, false},
        {"written ahead elsewhere", {}, 0, 0, true},
        {"a full disk at the create", {}, ENOSPC, 0, false},
        {"a full disk at the write", {}, 0, ENOSPC, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TestSupport::ShortTemporaryDir out;
        TestSupport::ShortTemporaryDir other;
        const QDir folder(out.path());
        {
            QFile taken(folder.filePath("A.png"));
            ASSERT_TRUE(taken.open(QIODevice::WriteOnly));
            taken.write("old");
        }
        QString written;
        QString reason;
        {
            const RunFolder run(out.path());
            const RunFolder otherRun(other.path());
            UnnamedBytes ahead = WriteUnnamed(c.elsewhere ? otherRun : run, bytes);
            ASSERT_NE(ahead.Folder(), nullptr);
            Lack(c.missing);
            SetFailureProbe([&c](const QString&, bool creating) { return creating ? c.createError : c.writeError; });
            try {
                written = WriteNewFile(run, "A", "png", bytes, std::move(ahead));
            } catch (const Platform::IOException& error) {
                reason = error.Message();
            }
            SetFailureProbe(nullptr);
            SetNamingProbe(nullptr);
        }
        const QString path = folder.filePath("A 2.png");
        EXPECT_EQ(ReadBytes(folder.filePath("A.png")), "old");
        EXPECT_EQ(QDir(other.path()).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList());
        if (c.createError != 0 || c.writeError != 0) {
            EXPECT_EQ(written, QString());
            EXPECT_EQ(reason.toStdString(), QStringLiteral("Cannot %1 \"%2\": %3")
                                                .arg(c.createError != 0 ? "create" : "write", Inner(path),
                                                     QString::fromLocal8Bit(std::strerror(ENOSPC)))
                                                .toStdString());
            EXPECT_EQ(folder.entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList{"A.png"});
            continue;
        }
        EXPECT_EQ(written, path);
        EXPECT_TRUE(ReadBytes(path) == bytes);
        EXPECT_EQ(DecodeFile(path), value);
        struct stat info {};
        ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0);
        EXPECT_EQ(info.st_mode & 07777, 0666 & ~mask);
        EXPECT_EQ(folder.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name),
                  (QStringList{"A 2.png", "A.png"}));
    }
    TestSupport::ShortTemporaryDir out;
    {
        const RunFolder run(out.path());
        const UnnamedBytes ahead = WriteUnnamed(run, bytes);
        EXPECT_EQ(ahead.Folder(), &run);
    }
    EXPECT_EQ(QDir(out.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
              QStringList());
}

} // namespace
