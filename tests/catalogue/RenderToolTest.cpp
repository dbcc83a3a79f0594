// tessaly-render: a settings text in, an artwork file out that reads back as
// the value; bad input writes nothing.

#include "support/Oracles.h"
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <bzlib.h>
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

namespace {

const char kEAN13[] = "%SETTINGS\n% Symbology: EAN-13\n% Value: 5901234123457\n% Output DPI: 300\n"
                      "% Margin Left: 2 mm\n";

QString Tool()
{
    return QCoreApplication::applicationDirPath() + "/../bin/tessaly-render";
}

struct ToolRun {
    int exitCode = -1;
    QString error;
    QString output;
};

ToolRun Render(const QStringList& arguments, const QProcessEnvironment& environment = {})
{
    QProcess process;
    if (!environment.isEmpty()) process.setProcessEnvironment(environment);
    process.start(Tool(), arguments);
    if (!process.waitForFinished(60000)) {
        return {};
    }
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardError()), QString::fromUtf8(process.readAllStandardOutput())};
}

QString Write(const QTemporaryDir& dir, const QString& name, const QByteArray& text)
{
    QFile file(dir.filePath(name));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
    return file.fileName();
}

// The file as a picture: pictures are read directly, EPS and PDF through Ghostscript.
QImage PictureOf(const QString& path)
{
    const QString suffix = QFileInfo(path).suffix();
    if (suffix == "eps" || suffix == "pdf") {
        return TestSupport::GhostscriptPicture(path, 300);
    }
    return QImage(path);
}

TEST(RenderTool, WritesEveryFormatThatReadsBack)
{
    TESSALY_SKIP_WITHOUT_PROGRAM("gs");
    ASSERT_TRUE(QFileInfo(Tool()).isExecutable()) << Tool().toStdString();
    QTemporaryDir dir;
    const QString settings = Write(dir, "ean13.txt", kEAN13);
    const struct {
        const char* out;
        const char* format;
    } cases[] = {
        {"ean13.eps", nullptr}, {"ean13.png", nullptr}, {"ean13.tiff", nullptr},
        {"ean13.pdf", nullptr}, {"ean13.bmp", nullptr}, {"picture.out", "png"},
    };
    for (const auto& c : cases) {
        const QString out = dir.filePath(c.out);
        QStringList arguments{"--settings", settings, "--out", out};
        if (c.format) {
            arguments << "--format" << c.format;
        }
        const ToolRun run = Render(arguments);
        ASSERT_EQ(run.exitCode, 0) << c.out << ": " << run.error.toStdString();
        const QImage picture = PictureOf(out);
        ASSERT_FALSE(picture.isNull()) << c.out;
        const auto read = TestSupport::DecodeOne(picture);
        EXPECT_TRUE(read.valid) << c.out;
        EXPECT_EQ(read.text, "5901234123457") << c.out;
        if (QString(c.out).endsWith(".png") || QString(c.out).endsWith(".tiff")) {
            EXPECT_NEAR(picture.dotsPerMeterX() * 0.0254, 300, 1) << c.out << ": the DPI of the settings";
        }
    }

    // Its own EPS carries the settings block, so it renders again.
    const QString again = dir.filePath("again.png");
    ASSERT_EQ(Render({"--settings", dir.filePath("ean13.eps"), "--out", again}).exitCode, 0);
    EXPECT_EQ(TestSupport::DecodeOne(QImage(again)).text, "5901234123457");
}

// The settings block is found as the application finds it in a document: the
// lines before the opener skipped whatever bytes they hold (a DOS EPS binary
// header), the opener in any letter case, lines ended by LF, CR or CR LF; a
// NUL in the block is no text.
TEST(RenderTool, ReadsTheSettingsBlockAsAnOpenedDocument)
{
    QTemporaryDir dir;
    const QByteArray ps = QByteArray("%!PS-Adobe-3.0 EPSF-3.0\n%%EndComments\n\n") + kEAN13 + "\n0 0 moveto\n";
    const auto le = [](quint32 v) {
        QByteArray bytes(4, '\0');
        for (int i = 0; i < 4; ++i) bytes[i] = char((v >> (8 * i)) & 0xff);
        return bytes;
    };
    const QByteArray tiff("II*\0\r\n\0\xff", 8);
    const QByteArray dos = QByteArray("\xc5\xd0\xd3\xc6", 4) + le(30) + le(quint32(ps.size())) + le(0) + le(0) +
                           le(30 + quint32(ps.size())) + le(quint32(tiff.size())) + QByteArray("\xff\xff", 2) + ps +
                           tiff;
    QByteArray cr = kEAN13;
    cr.replace('\n', '\r');
    const struct {
        const char* what;
        QByteArray text;
    } drawn[] = {
        {"DOS EPS", dos},
        {"small letters", QByteArray(kEAN13).replace("%SETTINGS", "%settings")},
        {"CR line ends", cr},
    };
    for (const auto& c : drawn) {
        const QString out = dir.filePath("drawn.png");
        const ToolRun run = Render({"--settings", Write(dir, "in.eps", c.text), "--out", out});
        ASSERT_EQ(run.exitCode, 0) << c.what << ": " << run.error.toStdString();
        EXPECT_EQ(TestSupport::DecodeOne(QImage(out)).text, "5901234123457") << c.what;
        QFile::remove(out);
    }
    const QString out = dir.filePath("refused.png");
    const ToolRun run = Render(
        {"--settings", Write(dir, "nul.eps", QByteArray("%SETTINGS\n% Symbology: EAN-13\0\n", 31)), "--out", out});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.error.trimmed(), "tessaly-render: The file is not a text file.");
    EXPECT_FALSE(QFileInfo::exists(out));
}

TEST(RenderTool, BadInputWritesNothing)
{
    QTemporaryDir dir;
    const struct {
        const char* what;
        QByteArray settings;
        const char* out;
        const char* format;
    } cases[] = {
        {"no known symbology", "%SETTINGS\n% Symbology: Code 11\n% Value: 123\n", "bad.png", nullptr},
        {"no symbology at all", "%SETTINGS\n% Value: 123\n", "bad.eps", nullptr},
        {"no settings block", "% Symbology: EAN-13\n", "bad.png", nullptr},
        {"an unknown format", kEAN13, "bad.gif", nullptr},
        {"an unknown format option", kEAN13, "bad.png", "jpeg"},
    };
    for (const auto& c : cases) {
        const QString settings = Write(dir, "in.txt", c.settings);
        QStringList arguments{"--settings", settings, "--out", dir.filePath(c.out)};
        if (c.format) {
            arguments << "--format" << c.format;
        }
        const ToolRun run = Render(arguments);
        EXPECT_EQ(run.exitCode, 2) << c.what;
        EXPECT_TRUE(run.error.trimmed().startsWith("tessaly-render: ")) << c.what;
        EXPECT_FALSE(run.error.trimmed().contains(QLatin1Char('\n'))) << c.what << ": one line";
        EXPECT_FALSE(QFileInfo::exists(dir.filePath(c.out))) << c.what;
    }
    EXPECT_EQ(Render({"--settings", dir.filePath("missing.txt"), "--out", dir.filePath("x.png")}).exitCode, 2);
    EXPECT_EQ(Render({"--out", dir.filePath("x.png")}).exitCode, 2);
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("x.png")));
}

// A document drawn with the built-in faces only is drawn without the system's
// font configuration, exactly as with it; one that names a system face reads
// the system's configuration and draws with that face.
TEST(RenderTool, SystemFontConfigurationOnlyForDocumentsThatNameASystemFace)
{
    TESSALY_SKIP_WITHOUT_PROGRAM("gs");
    QTemporaryDir dir;
    QTemporaryDir home; // no font configuration of the user's
    QProcessEnvironment logged = QProcessEnvironment::systemEnvironment();
    for (const char* variable : {"FONTCONFIG_FILE", "FONTCONFIG_PATH", "FONTCONFIG_SYSROOT"}) logged.remove(variable);
    logged.insert("HOME", home.path());
    logged.insert("XDG_CONFIG_HOME", home.filePath(".config"));
    logged.insert("FC_DEBUG", "1024"); // fontconfig names each configuration file it reads
    QProcessEnvironment system = logged;
    system.insert("FONTCONFIG_FILE", "/etc/fonts/fonts.conf");
    const QString readsSystem = "Loading config file from /etc/fonts/fonts.conf";

    const QByteArray builtIn = QByteArray(kEAN13) + "% Text Font: OCR-B\n% Text Font Automatic Option: 0\n";
    const QByteArray named =
        QByteArray(kEAN13) + "% Text Font: DejaVu Sans (PostScript: DejaVuSans)\n% Text Font Automatic Option: 0\n";
    const QString builtInSettings = Write(dir, "builtin.txt", builtIn);
    const QString namedSettings = Write(dir, "named.txt", named);
    const auto bytes = [&](const QString& name) {
        QFile file(dir.filePath(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    for (const char* format : {"png", "eps", "tiff"}) {
        const QString own = QStringLiteral("builtin.%1").arg(format);
        const QString withSystem = QStringLiteral("builtin-system.%1").arg(format);
        const ToolRun run = Render({"--settings", builtInSettings, "--out", dir.filePath(own)}, logged);
        ASSERT_EQ(run.exitCode, 0) << run.error.toStdString();
        EXPECT_FALSE(run.output.contains(readsSystem)) << format << ": " << run.output.toStdString();
        const ToolRun forced = Render({"--settings", builtInSettings, "--out", dir.filePath(withSystem)}, system);
        ASSERT_EQ(forced.exitCode, 0) << forced.error.toStdString();
        EXPECT_TRUE(forced.output.contains(readsSystem)) << format;
        EXPECT_FALSE(bytes(own).isEmpty());
        EXPECT_EQ(bytes(own), bytes(withSystem)) << format << ": the same file as with the system's configuration";
        EXPECT_EQ(TestSupport::DecodeOne(PictureOf(dir.filePath(own))).text, "5901234123457") << format;
    }

    // A configuration of the user's may change how any face is drawn: the
    // system's, which reads it, is kept.
    ASSERT_TRUE(QDir(home.path()).mkpath(".config/fontconfig"));
    Write(home, ".config/fontconfig/fonts.conf", "<?xml version=\"1.0\"?>\n<fontconfig></fontconfig>\n");
    const ToolRun user = Render({"--settings", builtInSettings, "--out", dir.filePath("user.png")}, logged);
    ASSERT_EQ(user.exitCode, 0) << user.error.toStdString();
    EXPECT_TRUE(user.output.contains(readsSystem));
    EXPECT_EQ(bytes("user.png"), bytes("builtin.png"));
    QFile::remove(home.filePath(".config/fontconfig/fonts.conf"));

    for (const char* format : {"png", "eps"}) {
        const QString out = QStringLiteral("named.%1").arg(format);
        const ToolRun run = Render({"--settings", namedSettings, "--out", dir.filePath(out)}, logged);
        ASSERT_EQ(run.exitCode, 0) << run.error.toStdString();
        EXPECT_TRUE(run.output.contains(readsSystem)) << format;
        EXPECT_EQ(TestSupport::DecodeOne(PictureOf(dir.filePath(out))).text, "5901234123457") << format;
    }
    // The named face is the one drawn: the document sets it, and the picture's
    // text is not the built-in face's.
    EXPECT_TRUE(bytes("named.eps").contains("/DejaVuSans findfont"));
    EXPECT_NE(QImage(dir.filePath("named.png")), QImage(dir.filePath("builtin.png")));
}

// The cipher library is loaded only by a run that reads an enciphered table:
// a symbol that needs none does not pay for its loading.
TEST(RenderTool, ARunThatReadsNoTableDoesNotLoadTheCipherLibrary)
{
    TESSALY_SKIP_WITHOUT_PROGRAM("gs");
    QTemporaryDir dir;
    QProcessEnvironment loader = QProcessEnvironment::systemEnvironment();
    loader.insert("LD_DEBUG", "files"); // the dynamic loader names every library it loads
    const QString settings = Write(dir, "ean13.txt", kEAN13);
    for (const char* out : {"ean13.png", "ean13.eps"}) {
        const ToolRun run = Render({"--settings", settings, "--out", dir.filePath(out)}, loader);
        ASSERT_EQ(run.exitCode, 0) << out;
        ASSERT_TRUE(run.error.contains("libQt6Gui.so")) << out << ": the loader names what it loads";
        EXPECT_FALSE(run.error.contains("libcrypto.so")) << out;
        EXPECT_EQ(TestSupport::DecodeOne(PictureOf(dir.filePath(out))).text, "5901234123457") << out;
    }
}

// The libraries only some runs need are opened by those runs alone: libtiff
// (with its decoders) to write a TIFF, libqrencode for a QR Code, libzint for
// the symbols it encodes (bzip2's, for the data tables, by none of these).
// Each file reads back. When the library found lacks what the writer or the
// encoder needs, the run names the loader's reason and fails, leaving no file.
TEST(RenderTool, ALibraryThatOnlySomeRunsNeedIsLoadedByThemAlone)
{
    TESSALY_SKIP_WITHOUT_PROGRAM("gs");
    QTemporaryDir dir;
    QProcessEnvironment loader = QProcessEnvironment::systemEnvironment();
    loader.insert("LD_DEBUG", "files"); // the dynamic loader names every library it loads
    const QString settings = Write(dir, "ean13.txt", kEAN13);
    const QString qr =
        Write(dir, "qr.txt", "%SETTINGS\n% Symbology: QR Code\n% Value: VGVzc2FseQ==\n% Output DPI: 300\n");
    const QString matrix =
        Write(dir, "dm.txt", "%SETTINGS\n% Symbology: Data Matrix\n% Value: VGVzc2FseQ==\n% Output DPI: 300\n");
    const char* libraries[] = {"libtiff.so", "libqrencode.so", "libzint.so", "libbz2.so"};
    const struct {
        QString settings;
        const char* out;
        const char* value;
        const char* loaded; // the one of the libraries above that the run loads, if any
    } cases[] = {
        {settings, "ean13.png", "5901234123457", nullptr},
        {settings, "ean13.eps", "5901234123457", nullptr},
        {settings, "ean13.tif", "5901234123457", "libtiff.so"},
        {qr, "qr.png", "Tessaly", "libqrencode.so"},
        {matrix, "dm.png", "Tessaly", "libzint.so"},
    };
    for (const auto& c : cases) {
        const ToolRun run = Render({"--settings", c.settings, "--out", dir.filePath(c.out)}, loader);
        ASSERT_EQ(run.exitCode, 0) << c.out;
        ASSERT_TRUE(run.error.contains("libQt6Gui.so")) << c.out << ": the loader names what it loads";
        for (const char* library : libraries) {
            EXPECT_EQ(run.error.contains(library), c.loaded && QByteArray(c.loaded) == library)
                << c.out << ": " << library;
        }
        // The reader gets a quiet zone, transparent (read as white).
        const QImage picture = PictureOf(dir.filePath(c.out)).convertToFormat(QImage::Format_ARGB32);
        const QImage quiet = picture.copy(-40, -40, picture.width() + 80, picture.height() + 80);
        EXPECT_EQ(TestSupport::DecodeOne(quiet).text, c.value) << c.out;
    }

    // A library of the name first on the loader's path that is not the one
    // wanted (a copy of bzip2's): the run fails with the loader's reason.
    Dl_info bzip2{};
    ASSERT_NE(dladdr(reinterpret_cast<void*>(&BZ2_bzlibVersion), &bzip2), 0);
    const struct {
        const char* soname;
        QString settings;
        const char* out;
        const char* missing;
    } wrongs[] = {
        {TESSALY_TIFF_SONAME, settings, "wrong.tif", "undefined symbol: TIFF"},
        {TESSALY_ZINT_SONAME, matrix, "wrong.png", "undefined symbol: ZBarcode_"},
    };
    for (const auto& w : wrongs) {
        QTemporaryDir fake;
        ASSERT_TRUE(QFile::copy(QString::fromLocal8Bit(bzip2.dli_fname), fake.filePath(w.soname)));
        QProcessEnvironment wrong = QProcessEnvironment::systemEnvironment();
        wrong.insert("LD_LIBRARY_PATH", fake.path());
        const QString out = dir.filePath(w.out);
        const ToolRun run = Render({"--settings", w.settings, "--out", out}, wrong);
        EXPECT_EQ(run.exitCode, 1) << w.soname << ": " << run.error.toStdString();
        EXPECT_TRUE(run.error.contains(w.missing)) << run.error.toStdString();
        EXPECT_TRUE(run.error.contains("tessaly-render: ")) << run.error.toStdString();
        EXPECT_FALSE(QFileInfo::exists(out)) << w.soname;
        EXPECT_EQ(QDir(dir.path()).entryList({"*tessaly-render*"}, QDir::AllEntries | QDir::Hidden).size(), 0);
    }
}

// A document's lines but its creation date (two runs may straddle midnight).
QByteArray WithoutDate(const QString& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    QByteArray kept;
    for (const QByteArray& line : file.readAll().split('\n')) {
        if (!line.startsWith("%%CreationDate:")) kept += line + '\n';
    }
    return kept;
}

// An EPS of a matrix symbol that draws no text is made without the GUI
// application (the loader never opens the platform plugin), and comes out as
// the same document made with it; a symbol with its text keeps it.
TEST(RenderTool, AnEPSThatDrawsNoTextIsMadeWithoutTheGUIApplication)
{
    TESSALY_SKIP_WITHOUT_PROGRAM("gs");
    QTemporaryDir dir;
    QProcessEnvironment loader = QProcessEnvironment::systemEnvironment();
    loader.insert("LD_DEBUG", "files");
    const struct {
        const char* symbology;
        const char* value;
        bool gui; // also: the value written as itself, not in Base64
    } cases[] = {
        {"QR Code", "HELLO QR 12345", false},
        {"Data Matrix", "Data Matrix 0042", false},
        {"PDF417", "PDF417 TEXT 77", false},
        {"EAN-13", "5901234123457", true},
    };
    for (const auto& c : cases) {
        const QByteArray value = c.gui ? QByteArray(c.value) : QByteArray(c.value).toBase64();
        const QByteArray text = QByteArray("%SETTINGS\n% Symbology: ") + c.symbology + "\n% Value: " + value + "\n";
        const QString plain = Write(dir, "plain.txt", text);
        // Any colour-bars entry keeps the GUI application, whatever its value.
        const QString withGui = Write(dir, "gui.txt", text + "% CMYK Color Bars: No\n");
        const ToolRun run = Render({"--settings", plain, "--out", dir.filePath("plain.eps")}, loader);
        ASSERT_EQ(run.exitCode, 0) << c.symbology << ": " << run.error.right(300).toStdString();
        ASSERT_TRUE(run.error.contains("libQt6Core.so")) << c.symbology << ": the loader names what it loads";
        EXPECT_EQ(run.error.contains("libqoffscreen.so"), c.gui) << c.symbology;
        const ToolRun gui = Render({"--settings", withGui, "--out", dir.filePath("gui.eps")}, loader);
        ASSERT_EQ(gui.exitCode, 0) << c.symbology;
        EXPECT_TRUE(gui.error.contains("libqoffscreen.so")) << c.symbology;
        EXPECT_EQ(WithoutDate(dir.filePath("plain.eps")), WithoutDate(dir.filePath("gui.eps"))) << c.symbology;
        // The document has no quiet zone: the reader gets one, transparent (read as white).
        const QImage picture = PictureOf(dir.filePath("plain.eps")).convertToFormat(QImage::Format_ARGB32);
        const QImage quiet = picture.copy(-40, -40, picture.width() + 80, picture.height() + 80);
        EXPECT_EQ(TestSupport::DecodeOne(quiet).text, c.value) << c.symbology;
    }
}

} // namespace

// PDFs made side by side by several processes of one user each come out whole:
// no conversion takes another's intermediate files. Eight at once, or as
// many as the limit of open files leaves this program room to start.
TEST(RenderTool, PDFsMadeSideBySideDoNotShareTheirIntermediates)
{
    TESSALY_SKIP_WITHOUT_PROGRAM("gs");
    ASSERT_TRUE(QFileInfo(Tool()).isExecutable()) << Tool().toStdString();
    QTemporaryDir dir;
    const QString settings = Write(dir, "ean13.txt", kEAN13);
    // Each run held by its standard error's pipe and its process descriptor,
    // and while it starts by the pipe that tells its start.
    constexpr long long kPerRun = 4;
    rlimit limit{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &limit), 0);
    const long long open =
        QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size() - 1;
    const long long room = limit.rlim_cur == RLIM_INFINITY ? 9 * kPerRun : (long long)limit.rlim_cur - open;
    const int count = int(std::min(8LL, room / kPerRun - 1));
    if (count < 2) {
        GTEST_SKIP() << "the limit of " << limit.rlim_cur << " open files, " << open
                     << " of them open here, leaves no room for two runs at once";
    }
    std::vector<std::unique_ptr<QProcess>> runs;
    for (int i = 0; i < count; ++i) {
        auto process = std::make_unique<QProcess>();
        process->setStandardInputFile(QProcess::nullDevice());
        process->setStandardOutputFile(QProcess::nullDevice());
        process->start(Tool(), {"--settings", settings, "--out", dir.filePath(QStringLiteral("side %1.pdf").arg(i))});
        runs.push_back(std::move(process));
    }
    for (int i = 0; i < count; ++i) {
        ASSERT_TRUE(runs[i]->waitForFinished(120000)) << i;
        EXPECT_EQ(runs[i]->exitCode(), 0) << i << ": " << runs[i]->readAllStandardError().toStdString();
        EXPECT_EQ(TestSupport::DecodeOne(PictureOf(dir.filePath(QStringLiteral("side %1.pdf").arg(i)))).text,
                  "5901234123457")
            << i;
    }
}

// The output path is replaced as a save replaces it: through a link, with the
// replaced file's mode; a path that is no regular file is refused, untouched.
TEST(RenderTool, TheOutputIsWrittenAsASaveWritesIt)
{
    QTemporaryDir dir;
    QTemporaryDir elsewhere;
    const QString settings = Write(dir, "ean13.txt", kEAN13);
    const QString out = dir.filePath("out.png");
    const auto modeOf = [](const QString& path) {
        struct stat info {};
        return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 07777 : 0u;
    };
    const mode_t mask = ::umask(0);
    ::umask(mask);
    const struct {
        const char* what;
        std::function<void()> make;
        QString written; // the file that holds the picture afterwards
        mode_t mode;
    } cases[] = {
        {"a new file", [] {}, out, 0666 & ~mask},
        {"a private file",
         [&] {
             Write(dir, "out.png", "old");
             ASSERT_EQ(::chmod(QFile::encodeName(out).constData(), 0600), 0);
         },
         out, 0600},
        {"a link to a private file in another folder",
         [&] {
             Write(elsewhere, "target.png", "old");
             ASSERT_EQ(::chmod(QFile::encodeName(elsewhere.filePath("target.png")).constData(), 0640), 0);
             ASSERT_TRUE(QFile::link(elsewhere.filePath("target.png"), out));
         },
         elsewhere.filePath("target.png"), 0640},
        {"a relative link to a link to a file",
         [&] {
             Write(dir, "target.png", "old");
             ASSERT_TRUE(QFile::link(dir.filePath("target.png"), dir.filePath("middle.png")));
             ASSERT_EQ(::symlink("middle.png", QFile::encodeName(out).constData()), 0);
         },
         dir.filePath("target.png"), 0666 & ~mask},
        {"a link to no file yet", [&] { ASSERT_TRUE(QFile::link(elsewhere.filePath("new.png"), out)); },
         elsewhere.filePath("new.png"), 0666 & ~mask},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const QString& name : QDir(dir.path()).entryList(QDir::Files | QDir::System | QDir::Hidden)) {
            if (name != "ean13.txt") QFile::remove(dir.filePath(name));
        }
        for (const QString& name : QDir(elsewhere.path()).entryList(QDir::Files))
            QFile::remove(elsewhere.filePath(name));
        const bool link = [&] {
            c.make();
            return QFileInfo(out).isSymLink();
        }();
        const ToolRun run = Render({"--settings", settings, "--out", out});
        ASSERT_EQ(run.exitCode, 0) << run.error.toStdString();
        EXPECT_EQ(QFileInfo(out).isSymLink(), link);
        EXPECT_EQ(TestSupport::DecodeOne(QImage(c.written, "PNG")).text, "5901234123457");
        EXPECT_EQ(modeOf(c.written), c.mode);
        EXPECT_EQ(QDir(dir.path()).entryList({".tessaly-render-*"}, QDir::AllEntries | QDir::Hidden), QStringList());
    }
}

TEST(RenderTool, AnOutputThatIsNoRegularFileIsRefusedUntouched)
{
    TestSupport::ShortTemporaryDir dir;
    const QString settings = Write(dir, "ean13.txt", kEAN13);
    const QString out = dir.filePath("out.eps");
    const auto kindOf = [](const QString& path) {
        struct stat info {};
        return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & S_IFMT : 0u;
    };
    const struct {
        const char* what;
        std::function<void()> make;
        mode_t kind; // of the output path, afterwards as before
        const char* reason;
    } cases[] = {
        {"a FIFO", [&] { ASSERT_EQ(::mkfifo(QFile::encodeName(out).constData(), 0600), 0); }, S_IFIFO, "a FIFO"},
        {"a link to a device", [&] { ASSERT_TRUE(QFile::link("/dev/null", out)); }, S_IFLNK, "a device"},
        {"a socket",
         [&] {
             const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
             ASSERT_GE(s, 0);
             sockaddr_un address{};
             address.sun_family = AF_UNIX;
             const QByteArray path = QFile::encodeName(out);
             ASSERT_LT(std::size_t(path.size()), sizeof(address.sun_path));
             std::memcpy(address.sun_path, path.constData(), std::size_t(path.size()));
             ASSERT_EQ(::bind(s, reinterpret_cast<const sockaddr*>(&address), sizeof(address)), 0);
             ::close(s);
         },
         S_IFSOCK, "a socket"},
        {"a folder", [&] { ASSERT_TRUE(QDir().mkdir(out)); }, S_IFDIR, "a folder"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.make();
        const ToolRun run = Render({"--settings", settings, "--out", out});
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_TRUE(run.error.contains(QStringLiteral("it is %1, not a regular file").arg(c.reason)))
            << run.error.toStdString();
        EXPECT_EQ(kindOf(out), c.kind);
        if (c.kind == S_IFLNK) {
            EXPECT_EQ(kindOf("/dev/null"), mode_t(S_IFCHR));
        }
        EXPECT_EQ(QDir(dir.path()).entryList({".tessaly-render-*"}, QDir::AllEntries | QDir::Hidden), QStringList());
        if (c.kind == S_IFDIR) {
            EXPECT_TRUE(QDir(out).isEmpty());
            QDir().rmdir(out);
        } else {
            QFile::remove(out);
        }
    }
}
