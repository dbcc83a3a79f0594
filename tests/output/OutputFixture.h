#pragma once
// Shared set-up of the writer tests: real Code 128 symbols in layers, scripted
// dialogs, a scratch folder, and Ghostscript plus zxing-cpp as the judges.

#include "engine/ArtisticLayer.h"
#include "engine/OCRFonts.h"
#include "engine/ZephralFont.h"
#include "output/BarcodeOutput.h"
#include "output/OutputDialogs.h"
#include "platform/ResourceLocator.h"
#include "support/ApplicationFonts.h"
#include "support/Oracles.h"
#include "support/TestSupport.h"
#include "symbologies/code128/ZephralCode128.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

class OutputTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        sStandardPathsTestMode = TestSupport::StandardPathsTestMode();
        QStandardPaths::setTestModeEnabled(true);
        TestSupport::LoadApplicationFonts();
    }
    static void TearDownTestSuite() { QStandardPaths::setTestModeEnabled(sStandardPathsTestMode); }

    void SetUp() override
    {
        ASSERT_TRUE(mDir.isValid());
        BarcodeOutput::SetOptionKeyProbe([] { return false; });
        // A private temporary folder of this test's own, so that test programs
        // running side by side never meet there.
        mRuntime = qgetenv("XDG_RUNTIME_DIR");
        ASSERT_TRUE(mRuntimeDir.isValid());
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(mRuntimeDir.path()));
    }
    void TearDown() override
    {
        BarcodeOutput::SetOptionKeyProbe(nullptr);
        if (mRuntime.isNull()) {
            qunsetenv("XDG_RUNTIME_DIR");
        } else {
            qputenv("XDG_RUNTIME_DIR", mRuntime);
        }
    }

    static std::shared_ptr<ZephralCode128> Code128(const QString& value, std::int64_t dpi = 300)
    {
        auto symbol = std::make_shared<ZephralCode128>();
        symbol->SetValue(value);
        symbol->SetQuietZones(true);
        symbol->SetDPI(dpi);
        return symbol;
    }
    static std::shared_ptr<ArtisticLayer> Layer(const QString& value, std::int64_t dpi = 300)
    {
        return std::make_shared<ArtisticLayer>(Code128(value, dpi));
    }

    QString Path(const QString& name) const { return QDir(mDir.path()).filePath(name); }
    static QByteArray Read(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    static void Write(const QString& path, const QByteArray& bytes)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // Renders an EPS file in Ghostscript and reads the one symbol in it.
    static TestSupport::Decoded RenderAndDecode(const QString& eps)
    {
        return TestSupport::DecodeOne(TestSupport::GhostscriptPicture(eps, 300));
    }

    const TestSupport::ClipboardKept mClipboard;
    TestSupport::ShortTemporaryDir mDir;
    TestSupport::ShortTemporaryDir mRuntimeDir;
    QByteArray mRuntime;
    static inline bool sStandardPathsTestMode = false;
};

// Scripted writer dialogs in use for one test.
struct ScriptedDialogsInUse {
    std::shared_ptr<BarcodeOutput::ScriptedOutputDialogs> dialogs =
        std::make_shared<BarcodeOutput::ScriptedOutputDialogs>();
    BarcodeOutput::OutputDialogsOverride use{dialogs};
};
