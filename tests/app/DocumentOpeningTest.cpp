#include "AppTestSupport.h"

#include "catalogue/CatalogueTables.h"
#include "catalogue/EditorTable.h"
#include "catalogue/Generators.h"
#include "catalogue/Symbology.h"
#include "catalogue/forms/OpenEditor.h"
#include "engine/ArtisticLayer.h"
#include "output/BarcodeOutput.h"
#include "symbologies/code128/ZephralCode128.h"
#include "symbologies/twod/ZephralZint.h"

#include "platform/DataTable.h"
#include "platform/Errors.h"
#include "platform/NameBytes.h"
#include "platform/forms/DesktopWindow.h"
#include <QPointer>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>

#include <QStringList>
#include <set>
#include <sys/stat.h>

#include <unistd.h>
#include <zint.h>

namespace {

const char* const kEditorClasses[] = {
    "BarcodeCodabarWin",
    "BarcodeCode39Win",
    "BarcodeCode93Win",
    "BarcodeCode128Win",
    "BarcodeEAN8Win",
    "BarcodeEAN13Win",
    "BarcodeSSCC18Win",
    "BarcodeGS1128Win",
    "BarcodeGS1128CouponWin",
    "BarcodeInterleaved2of5Win",
    "BarcodeISBNWin",
    "BarcodeISMNWin",
    "BarcodeISSNWin",
    "BarcodeITF14Win",
    "BarcodeQRCodeWin",
    "BarcodeUPCANDCWin",
    "BarcodeBIPADWin",
    "BarcodeUPCAWin",
    "BarcodeUPCEWin",
    "BarcodeDataBarExpandedWin",
    "BarcodeDataBarExpandedStackedWin",
    "BarcodeDataBarLimitedWin",
    "BarcodeDataBarOmnidirectionalWin",
    "BarcodeDataBarStackedWin",
    "BarcodeDataBarStackedOmnidirectionalWin",
    "BarcodeDataBarTruncatedWin",
    "BarcodeDataMatrixWin",
    "BarcodePDF417Win",
};

struct Opened {
    QString className;
    std::shared_ptr<BarcodeSettings> settings;
    bool loadFromPrefs;
};

class DocumentOpening : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* name : kEditorClasses) {
            const QString className = QString::fromLatin1(name);
            Zephral::RegisterEditor(className, [this, className](const Zephral::EditorRequest& request) {
                EXPECT_EQ(request.ContentKind, -1);
                opened.push_back({className, request.Settings, request.LoadFromPrefs});
                windows.push_back(Platform::DesktopWindow::Create<Platform::DesktopWindow>());
                return windows.back().data();
            });
        }
    }
    void TearDown() override
    {
        for (const char* name : kEditorClasses) {
            Zephral::UnregisterEditor(QString::fromLatin1(name));
        }
        for (const QPointer<Platform::DesktopWindow>& window : windows) delete window.data();
    }

    QString Write(const QString& name, const QByteArray& content)
    {
        const QString path = dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        return path;
    }

    // Opens the file as the desktop would; the messages shown, in order.
    QStringList Open(const QString& path)
    {
        auto dialogs = std::make_shared<Platform::ScriptedDialogs>();
        Platform::DialogsOverride use(dialogs);
        app.Event_DocumentOpened(path);
        QStringList shown;
        for (const auto& message : dialogs->Messages()) {
            shown << message.Message + QStringLiteral("|") + message.Explanation;
        }
        return shown;
    }

    QTemporaryDir dir;
    App app;
    std::vector<Opened> opened;
    std::vector<QPointer<Platform::DesktopWindow>> windows;
};

const QString kRefusal = QStringLiteral("Unable to open EPS file.|Tessaly can only open EPS files made with Tessaly.");

// The refusal of a file that could not be read, with the reason after the explanation.
QStringList Unreadable(const char* reason)
{
    return {kRefusal + QStringLiteral("\n\n") + QString::fromLatin1(reason)};
}

QByteArray Eps(const QByteArray& block, const QByteArray& eol = "\n")
{
    QByteArray text = "%!PS-Adobe-3.0 EPSF-3.0" + eol + "%%Creator: Tessaly 26.2" + eol + "%%EndComments" + eol + eol +
                      block + eol + "0 0 moveto" + eol;
    return text;
}

// A DOS EPS file: the 30-byte binary header (C5 D0 D3 C6, then the offset and
// length of the PostScript, of a Windows metafile and of a TIFF preview, each
// 4 bytes little-endian, and a checksum of FF FF), the PostScript, then the
// TIFF preview, whose bytes hold NUL, CR and LF.
QByteArray DosEps(const QByteArray& postScript)
{
    const QByteArray tiff("II*\0\x08\0\0\0\r\n%\0\xff\n", 14);
    const auto le = [](quint32 v) {
        QByteArray bytes(4, '\0');
        for (int i = 0; i < 4; ++i) bytes[i] = char((v >> (8 * i)) & 0xff);
        return bytes;
    };
    const auto ps = quint32(postScript.size());
    return QByteArray("\xc5\xd0\xd3\xc6", 4) + le(30) + le(ps) + le(0) + le(0) + le(30 + ps) +
           le(quint32(tiff.size())) + QByteArray("\xff\xff", 2) + postScript + tiff;
}

TEST_F(DocumentOpening, ChoosesTheEditorFromTheSettings)
{
    struct Case {
        const char* name;
        QByteArray content;
        const char* editor;             // null: refused
        const char* reason = nullptr;   // why a file that could not be read was refused
        const char* noEditor = nullptr; // the refusal of a file Tessaly made that no editor opens
    };
    const Case cases[] = {
        {"ean13.eps", Eps("%SETTINGS\n% Symbology: EAN-13\n% Value: 590123412345"), "BarcodeEAN13Win"},
        {"lower.eps", Eps("%settings\n% Symbology: EAN-8"), "BarcodeEAN8Win"},
        {"cr.eps", Eps("%SETTINGS\r% Symbology: Code 128\r% Value: ABC", "\r"), "BarcodeCode128Win"},
        {"crlf.eps", Eps("%SETTINGS\r\n% Symbology: ITF-14\r\n% Value: 1", "\r\n"), "BarcodeITF14Win"},
        {"library-wins.eps", Eps("%SETTINGS\n% Symbology: EAN-13\n% Library: PDF417"), "BarcodePDF417Win"},
        {"library-unknown.eps", Eps("%SETTINGS\n% Library: Nothing\n% Symbology: UPC-A"), "BarcodeUPCAWin"},
        {"ndc.eps", Eps("%SETTINGS\n% symbology: upc-a\n% ndc: yes"), "BarcodeUPCANDCWin"},
        {"ndc-bipad.eps", Eps("%SETTINGS\n% Symbology: UPC-A\n% NDC: Yes\n% BIPAD: Yes"), "BarcodeUPCANDCWin"},
        {"bipad.eps", Eps("%SETTINGS\n% Symbology: UPC-A\n% NDC: No\n% BIPAD: Yes"), "BarcodeBIPADWin"},
        {"sscc.eps", Eps("%SETTINGS\n% Symbology: GS1-128\n% SSCC-18: Yes"), "BarcodeSSCC18Win"},
        {"gs1.eps", Eps("%SETTINGS\n% Symbology: GS1-128"), "BarcodeGS1128Win"},
        {"two.eps", Eps("%SETTINGS\n% Symbology: QR Code\n% Symbology: EAN-13"), "BarcodeQRCodeWin"},
        {"coupon.eps", Eps("%SETTINGS\n% Symbology: UPC-A Plus GS1-128"), "BarcodeGS1128CouponWin"},
        {"runs-to-end.eps", "%SETTINGS\n% Symbology: Codabar", "BarcodeCodabarWin"},
        {"--quit.eps", Eps("%SETTINGS\n% Symbology: Code 39"), "BarcodeCode39Win"},
        // Refusals.
        {"no-block.eps", "%!PS-Adobe-3.0 EPSF-3.0\n%%EndComments\n0 0 moveto\n", nullptr},
        {"not-at-start.eps", Eps(" %SETTINGS\n% Symbology: EAN-13"), nullptr},
        {"empty-block.eps", Eps("%SETTINGS\n\n% Symbology: EAN-13"), nullptr},
        {"first-opener.eps", "%SETTINGS\nshowpage\n%SETTINGS\n% Symbology: EAN-13\n", nullptr},
        {"generic.eps", Eps("%SETTINGS\n% Library: Barcode Generator"), nullptr, nullptr,
         "Tessaly made this file, but no editor of Tessaly opens its symbology, \"Code 128\" drawn by the "
         "\"Barcode Generator\"."},
        {"ean13-coupon.eps", Eps("%SETTINGS\n% Symbology: EAN-13 Plus GS1-128"), nullptr, nullptr,
         "Tessaly made this file, but no editor of Tessaly opens its symbology, \"EAN-13 Plus GS1-128\"."},
        {"no-symbology.eps", Eps("%SETTINGS\n% Value: 123"), nullptr},
        // The lines before the opener are skipped whatever they hold.
        {"dos.eps", DosEps(Eps("%SETTINGS\n% Symbology: EAN-13\n% Value: 590123412345")), "BarcodeEAN13Win"},
        {"dos-crlf.eps", DosEps(Eps("%SETTINGS\r\n% Symbology: ITF-14\r\n% Value: 1", "\r\n")), "BarcodeITF14Win"},
        {"nul-before.eps", QByteArray("\0\x01\n\xff\0%SETTINGS\n%SETTINGS\n% Symbology: EAN-8\n", 44),
         "BarcodeEAN8Win"},
        {"dos-no-block.eps", DosEps("%!PS-Adobe-3.0 EPSF-3.0\n%%EndComments\n0 0 moveto\n"), nullptr},
        {"binary.eps", QByteArray("%SETTINGS\n% Symbology: EAN-13\0\n", 31), nullptr, "The file is not a text file."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        opened.clear();
        const QStringList shown = Open(Write(QString::fromLatin1(c.name), c.content));
        if (c.editor) {
            EXPECT_TRUE(shown.isEmpty()) << shown.join(QLatin1Char('\n')).toStdString();
            ASSERT_EQ(opened.size(), 1u);
            EXPECT_EQ(opened[0].className, QString::fromLatin1(c.editor));
            EXPECT_FALSE(opened[0].loadFromPrefs);
            ASSERT_TRUE(opened[0].settings);
        } else {
            EXPECT_TRUE(opened.empty());
            EXPECT_EQ(shown, c.noEditor ? QStringList{QStringLiteral("Unable to open EPS file.|") +
                                                      QString::fromLatin1(c.noEditor)}
                             : c.reason ? Unreadable(c.reason)
                                        : QStringList{kRefusal});
        }
    }
}

TEST_F(DocumentOpening, HandsEverySettingOnAndStopsAtTheFirstNonCommentLine)
{
    const QString path = Write(QStringLiteral("full.eps"),
                               Eps("%SETTINGS\n% Symbology: EAN-13\n% Value: 590123412345\n%% Bar Height: 25 mm\n"
                                   "0 setgray\n% After: lost"));
    EXPECT_TRUE(Open(path).isEmpty());
    ASSERT_EQ(opened.size(), 1u);
    const auto& settings = *opened[0].settings;
    EXPECT_EQ(settings.Value(QStringLiteral("Value")), QStringLiteral("590123412345"));
    EXPECT_EQ(settings.Value(QStringLiteral("Bar Height")), QStringLiteral("25 mm"));
    EXPECT_FALSE(settings.HasKey(QStringLiteral("After")));
    EXPECT_EQ(App::ReadSettingsBlock(path),
              QByteArray("% Symbology: EAN-13\n% Value: 590123412345\n%% Bar Height: 25 mm\n"));
}

TEST_F(DocumentOpening, AValueHoldingNULReopensExactly)
{
    const QString value = QStringLiteral("A") + QChar(0) + u'B' + QChar(0);
    auto symbol = std::make_shared<ZephralCode128>();
    symbol->SetValue(value);
    ASSERT_EQ(symbol->Value(), value);
    const QString path =
        Write(QStringLiteral("nul.eps"), BarcodeOutput::GetEPSData(std::make_shared<ArtisticLayer>(symbol)));
    EXPECT_TRUE(Open(path).isEmpty());
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].className, QStringLiteral("BarcodeCode128Win"));
    ASSERT_TRUE(opened[0].settings);
    EXPECT_EQ(opened[0].settings->Value(QStringLiteral("Value")), value);
}

TEST_F(DocumentOpening, OpeningTwiceGivesTwoEditors)
{
    const QString path = Write(QStringLiteral("twice.eps"), Eps("%SETTINGS\n% Symbology: UPC-E"));
    Open(path);
    Open(path);
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_NE(opened[0].settings, opened[1].settings);
}

// The document's editor comes up on the screen, from the desktop's open request
// as from the command line.
TEST_F(DocumentOpening, TheDocumentsEditorIsShown)
{
    EXPECT_TRUE(Open(Write(QStringLiteral("shown.eps"), Eps("%SETTINGS\n% Symbology: EAN-13\n% Value: 4006381333931")))
                    .isEmpty());
    app.OpenDocuments({Write(QStringLiteral("second.eps"), Eps("%SETTINGS\n% Symbology: Code 39\n% Value: AB"))});
    ASSERT_EQ(windows.size(), 2u);
    for (const auto& window : windows) {
        ASSERT_TRUE(window);
        EXPECT_TRUE(window->isVisible());
        window->Close();
    }
}

TEST_F(DocumentOpening, MissingIgnoredAndUnregisteredFiles)
{
    // The file named by its whole path; a name that would turn the message
    // around, or break its line, is shown inert: each character that would
    // not show as itself by its bytes, as printf's %b reads them back.
    const QString folder = Platform::NameInMessage(dir.path() + u'/').chopped(1);
    EXPECT_EQ(Open(dir.filePath(QStringLiteral("gone.eps"))),
              QStringList{QStringLiteral("File %1gone.eps\" not found.|").arg(folder)});
    EXPECT_EQ(Open(dir.filePath(QStringLiteral("gone\u202Espe.\u0085x\nz.eps"))),
              QStringList{
                  QStringLiteral("File %1gone\\0342\\0200\\0256spe.\\0302\\0205x\\nz.eps\" not found.|").arg(folder)});
    EXPECT_EQ(Open(dir.filePath(QStringLiteral("nul\u0001l.eps"))),
              QStringList{QStringLiteral("File %1nul\\0001l.eps\" not found.|").arg(folder)});
    EXPECT_EQ(Open(dir.filePath(QStringLiteral("back\\slash.eps"))),
              QStringList{QStringLiteral("File %1back\\\\slash.eps\" not found.|").arg(folder)});
    // A document named --quit is ignored whatever its letter case.
    EXPECT_TRUE(Open(Write(QStringLiteral("--QUIT"), "%SETTINGS\n% Symbology: EAN-13\n")).isEmpty());
    EXPECT_TRUE(opened.empty());
    // An editor this build does not have is refused like any failure.
    Zephral::UnregisterEditor(QStringLiteral("BarcodeEAN13Win"));
    EXPECT_EQ(Open(Write(QStringLiteral("ean.eps"), Eps("%SETTINGS\n% Symbology: EAN-13"))), QStringList{kRefusal});
    EXPECT_EQ(Open(dir.path()), Unreadable("The file is a folder."));
}

TEST_F(DocumentOpening, ReadingIsBounded)
{
    // A block that starts past the scanned part is never reached.
    QByteArray late(App::MaximumScanBytes, 'x');
    late += "\n%SETTINGS\n% Symbology: EAN-13\n";
    EXPECT_EQ(Open(Write(QStringLiteral("late.eps"), late)), QStringList{kRefusal});

    // A block still running when the scan ends is refused, not taken in part.
    QByteArray longBlock = "%SETTINGS\n% Symbology: EAN-13\n";
    while (longBlock.size() <= App::MaximumScanBytes) {
        longBlock += "% Filler: " + QByteArray(1000, 'y') + "\n";
    }
    // Such a file may be one an older version made: it is not called foreign.
    EXPECT_EQ(
        Open(Write(QStringLiteral("long.eps"), longBlock)),
        QStringList{QStringLiteral("Unable to open EPS file.|The settings block does not end within the first "
                                   "16777216 bytes (16 MB) of the file, which is all of it that Tessaly reads.")});

    // A sparse file of several gigabytes is refused without reading it whole.
    const QString huge = Write(QStringLiteral("huge.eps"), "%!PS\n");
    ASSERT_EQ(::truncate(QFile::encodeName(huge).constData(), 6LL * 1024 * 1024 * 1024), 0);
    EXPECT_EQ(Open(huge), QStringList{kRefusal});
    EXPECT_TRUE(opened.empty());
}

TEST_F(DocumentOpening, OnlyARegularFileIsReadAndAFIFONeverWaitedOn)
{
    const QString fifo = dir.filePath(QStringLiteral("fifo.eps"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    EXPECT_EQ(Open(fifo), Unreadable("The file is a FIFO, not a regular file."));
    const QString zero = dir.filePath(QStringLiteral("zero.eps"));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), zero));
    EXPECT_EQ(Open(zero), Unreadable("The file is a device, not a regular file."));
    EXPECT_TRUE(opened.empty());
}

// The settings of a symbology: the catalogue record's name and what the
// render tool is given.
struct Drawn {
    QString name;
    QByteArray settings;
};

// Every symbology the render tool draws: each record of the catalogue's own
// table with settings of its own, and, for each kind of the generator
// factory no record draws, the factory's encoder of that kind given a value.
std::vector<Drawn> EverySymbologyDrawn()
{
    std::vector<Drawn> drawn;
    std::set<Zephral::Generators> kinds;
    const QJsonArray table = Platform::DataTable::UnpackJson(
                                 QStringLiteral("symbologies"), QByteArray(Zephral::CatalogueTables::SymbologyTable),
                                 Platform::DataTable::OutputLimit::AtLeast(Zephral::CatalogueTables::kSymbologyMinimum))
                                 .array();
    for (const QJsonValue& element : table) {
        const auto record = Zephral::Symbology::FromDictionary(element.toObject());
        if (record->PreviewSettings().isEmpty()) continue;
        kinds.insert(record->Generator());
        drawn.push_back({record->Name(), record->PreviewSettings().toUtf8()});
    }
    // The generic generator's symbols have none: a few of its symbologies,
    // linear and two-dimensional, some of which an encoder of its own draws
    // too.
    const std::pair<int, const char*> generic[] = {{BARCODE_AZTEC, "TESSALY 42"},
                                                   {BARCODE_CODE11, "123-45"},
                                                   {BARCODE_CODE128, "Tessaly"},
                                                   {BARCODE_DATAMATRIX, "Tessaly 42"},
                                                   {BARCODE_QRCODE, "https://tessaly.example/"}};
    for (const auto& [symbology, value] : generic) {
        ZephralZint zint;
        zint.SetSymbology(symbology);
        zint.SetValue(QString::fromLatin1(value));
        drawn.push_back(
            {ZephralZint::SymbologyDescription(symbology) + QStringLiteral(" through the generic generator"),
             zint.SymbSettings()->ToString()});
        kinds.insert(Zephral::Generators::Zint);
    }
    // The coupon of an EAN-13 and its GS1-128 part has no record.
    const QByteArray coupon = "% Value: 4006381333931\n% Element Application Identifier: 8110\n"
                              "% Element Data Field: 106141416543213500110000310123196000\n";
    for (auto kind = std::int64_t(Zephral::Generators::None) + 1; kind <= std::int64_t(Zephral::Generators::PDF417);
         ++kind) {
        const auto generators = Zephral::Generators(kind);
        if (kinds.count(generators) || !Zephral::Available(generators)) continue;
        drawn.push_back({Zephral::StringValue(generators),
                         "%SETTINGS\n% Symbology: " + Zephral::StringValue(generators).toUtf8() + "\n" +
                             (generators == Zephral::Generators::EAN13PlusGS1128 ? coupon : QByteArray())});
    }
    return drawn;
}

// The value of the settings line of that key the file holds, as written.
QString WrittenEntry(const QByteArray& file, const QByteArray& key)
{
    for (const QByteArray& line : file.split('\n')) {
        if (line.startsWith("% " + key + ": ")) return QString::fromUtf8(line.mid(key.size() + 4));
    }
    return {};
}

// Every symbology the render tool draws, written by it as EPS and opened by
// the application, opens in the editor the catalogue gives its name, or,
// where it gives none, is refused saying that Tessaly made the file and
// naming the symbology the file says it holds, never as a file made
// elsewhere.
TEST_F(DocumentOpening, EverySymbologyTheRenderToolWritesOpensInItsEditorOrIsRefusedSayingNoneOpensIt)
{
    const QString tool = QCoreApplication::applicationDirPath() + QStringLiteral("/../bin/tessaly-render");
    if (!QFileInfo(tool).isExecutable()) GTEST_SKIP() << "no tessaly-render in this build";
    const std::vector<Drawn> drawn = EverySymbologyDrawn();
    ASSERT_GT(drawn.size(), 27u);
    int editors = 0;
    int refused = 0;
    for (std::size_t i = 0; i < drawn.size(); ++i) {
        const Drawn& d = drawn[i];
        SCOPED_TRACE(d.name.toStdString());
        const QString in = Write(QStringLiteral("in-%1.txt").arg(i), d.settings);
        const QString eps = dir.filePath(QStringLiteral("drawn-%1.eps").arg(i));
        QProcess render;
        render.start(tool, {QStringLiteral("--settings"), in, QStringLiteral("--out"), eps});
        ASSERT_TRUE(render.waitForFinished(120000));
        ASSERT_EQ(render.exitCode(), 0) << render.readAllStandardError().toStdString();
        QFile written(eps);
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        const QByteArray file = written.readAll();
        opened.clear();
        const QStringList shown = Open(eps);
        if (const Zephral::EditorTableRow* row = Zephral::EditorTableRowFor(d.name)) {
            EXPECT_TRUE(shown.isEmpty()) << shown.join(QLatin1Char('\n')).toStdString();
            ASSERT_EQ(opened.size(), 1u);
            EXPECT_EQ(opened[0].className, QString::fromLatin1(row->windowClass));
            ++editors;
            continue;
        }
        QString symbology = QStringLiteral("\"%1\"").arg(WrittenEntry(file, "Symbology"));
        if (const QString library = WrittenEntry(file, "Library"); !library.isEmpty()) {
            symbology += QStringLiteral(" drawn by the \"%1\"").arg(library);
        }
        EXPECT_TRUE(opened.empty());
        EXPECT_EQ(shown, QStringList{QStringLiteral("Unable to open EPS file.|Tessaly made this file, but no editor of "
                                                    "Tessaly opens its symbology, %1.")
                                         .arg(symbology)});
        ++refused;
    }
    EXPECT_GT(editors, 0);
    EXPECT_GT(refused, 0);
}

TEST(DocumentSettingsForm, FailuresOfTheSettingsForm)
{
    App app;
    EXPECT_THROW(app.OpenEditor(std::shared_ptr<BarcodeSettings>()), Platform::NilObjectException);
    auto settings = BarcodeSettings::FromString("% Symbology: Barcode Generator\n");
    ASSERT_TRUE(settings);
    try {
        app.OpenEditor(settings);
        ADD_FAILURE() << "opened";
    } catch (const Platform::InvalidArgumentException& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Unsupported barcode type."));
    }
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("none.eps")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("%!PS\n");
    file.close();
    try {
        app.OpenEditor(file.fileName());
        ADD_FAILURE() << "opened";
    } catch (const Platform::InvalidArgumentException& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Cannot find barcode settings within file."));
    }
    EXPECT_THROW(app.OpenEditor(dir.filePath(QStringLiteral("absent.eps"))), Platform::IOException);
}

} // namespace
