// The built-in catalogue: its tables load, name every editor, and every
// sample draws a symbol that reads back as the sample value.

#include "catalogue/EditorTable.h"
#include "catalogue/Generators.h"
#include "catalogue/Initialize.h"
#include "catalogue/Symbology.h"
#include "catalogue/SymbologyCollection.h"
#include "catalogue/SymbologyType.h"
#include "engine/BarcodeSettings.h"
#include "engine/OCRFonts.h"
#include "engine/ZephralBarcodeGenerator.h"
#include "platform/Errors.h"
#include "platform/Picture.h"
#include "support/Oracles.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <gtest/gtest.h>

using namespace Zephral;

namespace {

const char* const kEditorNames[] = {
    "BIPAD",
    "Codabar",
    "Code 39",
    "Code 93",
    "Code 128",
    "DataBar Expanded",
    "DataBar Expanded Stacked",
    "DataBar Limited",
    "DataBar Omnidirectional",
    "DataBar Stacked",
    "DataBar Stacked Omnidirectional",
    "DataBar Truncated",
    "Data Matrix",
    "EAN-8",
    "EAN-13",
    "GS1-128",
    "GS1-128 Coupon",
    "Interleaved 2 of 5",
    "ISBN",
    "ISMN",
    "ISSN",
    "ITF-14",
    "PDF417",
    "QR Code",
    "QR Code: URL",
    "QR Code: vCard",
    "QR Code: Telephone",
    "QR Code: App Store",
    "SSCC-18",
    "UPC-A",
    "UPC-A National Drug Code",
    "UPC-E",
};

// Samples the reader cannot check: two symbols side by side, and a symbology
// that zxing-cpp 1.4 does not read.
const QSet<QString> kUnread = {"GS1-128 Coupon", "DataBar Limited"};

QJsonArray TableFile()
{
    QFile file(TestSupport::SourceDir() + "/resources/data/catalogue/Symbologies.json");
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return QJsonDocument::fromJson(file.readAll()).array();
}

QString Readable(QString text)
{
    return text.remove(QChar(29)).remove(QLatin1Char('(')).remove(QLatin1Char(')'));
}

class BuiltInCatalogue : public ::testing::Test {
protected:
    void SetUp() override
    {
        OCRFonts::Load(); // as at start-up, before any sample is drawn
        Symbology::SetUserNameSource([] { return QString(); });
    }
    void TearDown() override { Symbology::SetUserNameSource({}); }
};

TEST_F(BuiltInCatalogue, TablesLoadAndNameEveryEditor)
{
    Initialize();
    ASSERT_TRUE(Symbology::IsLoaded());
    ASSERT_TRUE(SymbologyCollection::IsLoaded());
    ASSERT_TRUE(SymbologyType::IsLoaded());

    QStringList inFile;
    int available = 0;
    for (const QJsonValue& element : TableFile()) {
        const auto record = Symbology::FromDictionary(element.toObject());
        inFile << record->Name();
        EXPECT_FALSE(record->Description().isEmpty()) << record->Name().toStdString();
        EXPECT_FALSE(record->AlternateNames().isEmpty()) << record->Name().toStdString();
        EXPECT_FALSE(record->Applications().isEmpty()) << record->Name().toStdString();
        if (record->Available()) {
            ++available;
            EXPECT_EQ(Symbology::Lookup(record->Name())->DisplayName(), record->DisplayName());
        } else {
            EXPECT_THROW(Symbology::Lookup(record->Name()), Platform::InvalidArgumentException)
                << record->Name().toStdString() << " has no encoder, so it is left out";
        }
    }
    EXPECT_EQ(Symbology::Count(), available);
    for (const char* name : kEditorNames) {
        EXPECT_TRUE(inFile.contains(QString::fromLatin1(name))) << name;
        EXPECT_NE(EditorTableRowFor(QString::fromLatin1(name)), nullptr) << name;
    }
    for (const QString& name : inFile) {
        EXPECT_NE(EditorTableRowFor(name), nullptr) << name.toStdString();
    }

    for (const char* section : {"Retail", "Books & Periodicals", "Selling Online", "Inventory", "Shipping & Logistics",
                                "QR Codes", "Coupons & DataBar", "Specialty"}) {
        EXPECT_NO_THROW(SymbologyCollection::Lookup(section)) << section;
    }
    EXPECT_EQ(SymbologyCollection::Lookup("Retail")->SymbologyAt(0).get(), Symbology::Lookup("UPC-A").get());
    EXPECT_EQ(SymbologyType::Lookup("2D")->Names().first(), "Two-dimensional");
    EXPECT_TRUE(SymbologyType::Lookup("Linear")->Symbologies().contains(Symbology::Lookup("EAN-13")));

    const auto first = Symbology::SymbologyAt(0);
    Initialize();
    EXPECT_EQ(Symbology::SymbologyAt(0).get(), first.get()) << "a second start leaves the tables as they were";
}

TEST_F(BuiltInCatalogue, SampleSettingsAreTheEncodersOwn)
{
    for (const auto& record : Symbology::Symbologies()) {
        const auto generator = BarcodeGenerator(record->Generator());
        ASSERT_NE(generator, nullptr);
        const auto sample = BarcodeSettings::FromString(record->PreviewSettings().toLatin1());
        ASSERT_NE(sample, nullptr);
        generator->SetSymbSettings(sample);
        EXPECT_EQ(generator->SymbSettings()->ToString().toStdString(), record->PreviewSettings().toStdString())
            << record->Name().toStdString();
    }
}

TEST_F(BuiltInCatalogue, EverySamplePictureReadsAsTheSampleValue)
{
    for (const auto& record : Symbology::Symbologies()) {
        const std::string name = record->Name().toStdString();
        const auto picture = record->Preview();
        ASSERT_NE(picture, nullptr) << name;
        EXPECT_EQ(record->Preview().get(), picture.get()) << name << ": the picture is made once";
        if (kUnread.contains(record->Name())) {
            continue;
        }
        const QImage padded = TestSupport::OnWhite(picture->Image(), 40);
        TestSupport::DecodeOptions codabar;
        codabar.codabarStartStop = true;
        const auto read = record->Generator() == Generators::Codabar ? TestSupport::DecodeOneWith(padded, codabar)
                                                                     : TestSupport::DecodeOne(padded);
        EXPECT_TRUE(read.valid) << name;
        EXPECT_EQ(Readable(read.text), Readable(record->PreviewValue()))
            << name << " read as " << read.format.toStdString();
    }
}

} // namespace
