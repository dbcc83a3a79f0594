#include "OutputFixture.h"

#include "output/OutputSupport.h"
#include "output/PostScriptToPDF.h"
#include "platform/Errors.h"
#include "platform/MessageText.h"
#include "platform/PollingTimeoutShell.h"
#include "support/CommandSearchKept.h"
#include "support/Oracles.h"

#include <QDirIterator>

#include <cerrno>
#include <cstring>
#include <optional>

namespace {

using Saver = bool (*)(const std::shared_ptr<ArtisticLayer>&, const QString&, const QString&);

// Every file below the folder, by its path there.
QStringList FilesBelow(const QString& folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::System | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) files << QDir(folder).relativeFilePath(it.next());
    files.sort();
    return files;
}

// A path as a message names it, in its quotes.
QString Named(const QString& path)
{
    return Platform::PathInMessage(QFile::encodeName(path));
}

} // namespace

// A write the system refuses midway, as a full disk does, is reported with the
// system's words: by the picture savers in their message, by the document
// savers in the error they raise. The old file stays whole, and neither the
// destination nor the private folder keeps anything of the attempt.
TEST_F(OutputTest, AWriteTheSystemRefusesGivesItsReasonAndLeavesTheOldFile)
{
    const QString reason = QString::fromLocal8Bit(std::strerror(EFBIG));
    const struct {
        const char* name;
        Saver save;
        const char* extension;
        QString message; // shown, else raised; %1 is the file written
    } cases[] = {
        {"EPS", BarcodeOutput::SaveEPS, "eps", "Cannot write %1: " + reason},
        {"PNG", BarcodeOutput::SavePNG, "png", "Cannot save file\n\nUnable to write to PNG file: " + reason + "."},
        {"BMP", BarcodeOutput::SaveBMP, "bmp", "Cannot save file\n\nUnable to write to BMP file: " + reason + "."},
        {"TIFF", BarcodeOutput::SaveTIFF, "tif", "Cannot save file\n\nUnable to write to TIFF file: " + reason + "."},
        {"PDF", BarcodeOutput::SavePDF, "pdf",
         "Cannot convert %1 to PDF in " + Named(BarcodeOutput::PrivateTemporaryFolder()) + ": " + reason},
    };
    QStringList notRun;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const bool pdf = QLatin1String(c.name) == QLatin1String("PDF");
        if (pdf && !BarcodeOutput::PostScriptToPDF::Available()) {
            notRun << QLatin1String(c.name);
            continue;
        }
        ScriptedDialogsInUse scripted;
        const QString target = Path(QStringLiteral("label.") + QLatin1String(c.extension));
        Write(target, "the old file");
        scripted.dialogs->AnswerFile(target);
        const auto layer = Layer(QStringLiteral("FULL-DISK"));
        QString raised;
        std::int64_t number = 0;
        bool saved = false;
        {
            const TestSupport::FileSizeLimit full(64);
            try {
                saved = c.save(layer, QStringLiteral("label"), QString());
            } catch (const Platform::IOException& e) {
                raised = e.Message();
                number = e.ErrorNumber();
            }
        }
        EXPECT_FALSE(saved);
        if (c.message.startsWith(QLatin1String("Cannot save file"))) {
            ASSERT_EQ(scripted.dialogs->Messages().size(), 1u);
            EXPECT_EQ(scripted.dialogs->Messages()[0].Message, c.message);
        } else {
            // A PDF's first write is its PostScript for the converter, in the
            // private folder: the message names the conversion there.
            EXPECT_EQ(raised, c.message.arg(Named(target)));
            EXPECT_EQ(number, EFBIG);
        }
        EXPECT_EQ(Read(target), "the old file");
        EXPECT_EQ(FilesBelow(mDir.path()), QStringList{QFileInfo(target).fileName()});
        EXPECT_EQ(FilesBelow(mRuntimeDir.path()), QStringList());
        QFile::remove(target);
    }
    if (!notRun.isEmpty()) {
        GTEST_SKIP() << "no converter: not run for " << notRun.join(", ").toStdString();
    }
}

// A new file the system refuses midway is removed, and the reason given.
TEST_F(OutputTest, ANewFileTheSystemRefusesIsRemovedWithItsReason)
{
    const QByteArray bytes(4096, 'x');
    try {
        const TestSupport::FileSizeLimit full(64);
        BarcodeOutput::Support::WriteNewFree(QStringLiteral("barcode"), QStringLiteral("eps"), mDir.path(), bytes);
        ADD_FAILURE() << "written";
    } catch (const Platform::IOException& e) {
        EXPECT_EQ(e.Message(),
                  QStringLiteral("Cannot write %1: %2")
                      .arg(Named(Path(QStringLiteral("barcode.eps"))), QString::fromLocal8Bit(std::strerror(EFBIG))));
        EXPECT_EQ(e.ErrorNumber(), EFBIG);
    }
    EXPECT_EQ(FilesBelow(mDir.path()), QStringList());
    // The same write with room is whole.
    const QString written =
        BarcodeOutput::Support::WriteNewFree(QStringLiteral("barcode"), QStringLiteral("eps"), mDir.path(), bytes);
    EXPECT_EQ(Read(written), bytes);
}

// A converter stopped by the file-size limit fails with the system's words,
// never passing for a PDF made: Ghostscript told by the system (the signal
// ignored, as the application and the render tool have it), and a converter
// that ignores its failed writes and leaves a PDF cut off at the limit. The
// same conversion without the limit reads back.
TEST_F(OutputTest, AConversionStoppedAtTheFileSizeLimitFailsWithItsReason)
{
    TESSALY_SKIP_WITHOUT_PROGRAM("gs");
    const QString reason = QString::fromLocal8Bit(std::strerror(EFBIG));
    const QString postScript = Path(QStringLiteral("in.ps"));
    Write(postScript, BarcodeOutput::GeneratePostScript(Layer(QStringLiteral("LIMIT")), false));
    QTemporaryDir tools;
    {
        QFile careless(tools.filePath(QStringLiteral("ps2pdf")));
        ASSERT_TRUE(careless.open(QIODevice::WriteOnly));
        careless.write("#!/bin/sh\nfor OUT in \"$@\"; do :; done\n"
                       "{ printf '%%PDF-1.4\\n'; head -c 100000 /dev/zero; printf '%%%%EOF\\n'; } > \"$OUT\"\n"
                       "exit 0\n");
        careless.close();
        careless.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    const struct {
        const char* name;
        bool careless;   // the converter above, else the installed one
        long long limit; // bytes; 0 for none
    } cases[] = {
        {"the installed converter", false, 2048},
        {"a converter that ignores its failed writes", true, 2048},
        {"the installed converter without a limit", false, 0},
    };
    int n = 0;
    QStringList notRun;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<TestSupport::CommandSearchKept> search(std::in_place);
        if (c.careless) Platform::MacCommandPathSearch::Path().prepend(tools.path());
        if (!BarcodeOutput::PostScriptToPDF::Available()) {
            search.reset();
            notRun << QLatin1String(c.name);
            continue;
        }
        BarcodeOutput::PostScriptToPDF converter;
        converter.InputFile = postScript;
        converter.OutputFile = Path(QStringLiteral("out-%1.pdf").arg(n++));
        bool converted = false;
        QString raised;
        std::int64_t number = 0;
        try {
            std::optional<TestSupport::FileSizeLimit> limit;
            if (c.limit > 0) limit.emplace(c.limit);
            converted = converter.Convert();
        } catch (const Platform::IOException& e) {
            raised = e.Message();
            number = e.ErrorNumber();
        }
        search.reset();
        if (c.limit == 0) {
            EXPECT_TRUE(converted) << raised.toStdString();
            EXPECT_EQ(TestSupport::DecodeOne(TestSupport::GhostscriptPicture(converter.OutputFile, 300)).text,
                      QStringLiteral("LIMIT"));
            continue;
        }
        EXPECT_FALSE(converted);
        EXPECT_EQ(number, EFBIG);
        EXPECT_EQ(raised, QStringLiteral("Cannot write %1: %2").arg(Named(converter.OutputFile), reason));
    }
    if (!notRun.isEmpty()) {
        GTEST_SKIP() << "no converter: not run for " << notRun.join(", ").toStdString();
    }
}

// A file in a folder whose name holds a control, a mark or an invisible
// character is named with it by its bytes, so that the message reads in its
// order and names the folder to make; a plain name as it is, and there the
// file is written.
TEST_F(OutputTest, AFolderNameIsQuotedInertInTheWritersMessage)
{
    const struct {
        const char* what;
        QString folder;
        const char* shown;
    } cases[] = {
        {"right-to-left override", QStringLiteral("Ab\u202Ecd"), "Ab\\0342\\0200\\0256cd"},
        {"right-to-left mark", QStringLiteral("Ab\u200Fcd"), "Ab\\0342\\0200\\0217cd"},
        {"zero-width space", QStringLiteral("Ab\u200Bcd"), "Ab\\0342\\0200\\0213cd"},
        {"zero-width no-break space", QStringLiteral("Ab\uFEFFcd"), "Ab\\0357\\0273\\0277cd"},
        {"C1 control (CSI)", QStringLiteral("Ab\u009B31mcd"), "Ab\\0302\\023331mcd"},
        {"line feed", QStringLiteral("Ab\ncd"), "Ab\\ncd"},
        {"plain name", QStringLiteral("Ab cd"), "Ab cd"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString file = Path(c.folder + QStringLiteral("/barcode.eps"));
        try {
            BarcodeOutput::Support::WriteReplacing(file, "%!PS\n");
            ADD_FAILURE() << "written without its folder";
        } catch (const Platform::IOException& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("Cannot create ") + Named(mDir.path()).chopped(1) + QLatin1Char('/') +
                                       QString::fromUtf8(c.shown) + QStringLiteral("/barcode.eps\": ") +
                                       QString::fromLocal8Bit(std::strerror(ENOENT)));
        }
    }
    ASSERT_TRUE(QDir(mDir.path()).mkdir(QStringLiteral("Ab cd")));
    BarcodeOutput::Support::WriteReplacing(Path(QStringLiteral("Ab cd/barcode.eps")), "%!PS\n");
    EXPECT_EQ(Read(Path(QStringLiteral("Ab cd/barcode.eps"))), "%!PS\n");
}
