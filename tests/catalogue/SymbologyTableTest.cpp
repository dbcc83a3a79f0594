#include "catalogue/Symbology.h"
#include "platform/Errors.h"

#include <QJsonObject>
#include <gtest/gtest.h>

using namespace Zephral;

namespace {

const char* kTable = R"json([
  {"name": "EAN-13", "displayName": "EAN-13", "alternateNames": ["JAN", "EAN"],
   "shortDescription": "", "description": "", "applications": ["Retail"],
   "previewValue": "", "previewSettings": "", "generatorName": "ean-13"},
  {"name": "QR Code: Telephone", "displayName": "QR Code (Telephone)", "alternateNames": "Phone",
   "shortDescription": "", "description": "", "applications": null,
   "previewValue": "", "previewSettings": "", "generatorName": "QR Code"},
  {"name": "Code 11", "displayName": "Code 11", "alternateNames": [],
   "shortDescription": "", "description": "", "applications": [],
   "previewValue": "", "previewSettings": "", "generatorName": "Barcode Generator"},
  {"name": "UPC-A", "displayName": "UPC-A", "alternateNames": [],
   "shortDescription": "", "description": "", "applications": [],
   "previewValue": "", "previewSettings": "", "generatorName": "UPC-A"},
  {"name": "ean-13", "displayName": "Duplicate", "alternateNames": [],
   "shortDescription": "", "description": "", "applications": [],
   "previewValue": "", "previewSettings": "", "generatorName": "EAN-13"},
  {"name": "Nothing", "displayName": "Nothing", "alternateNames": [],
   "shortDescription": "", "description": "", "applications": [],
   "previewValue": "", "previewSettings": "", "generatorName": "QRCode"},
  null
])json";

TEST(Symbology, TableRecordsAndLookup)
{
    Symbology::LoadSymbologiesFrom(kTable);
    ASSERT_EQ(Symbology::Count(), 4) << "the duplicate and the unknown generator are passed over";
    EXPECT_EQ(Symbology::LastIndex(), 3);
    EXPECT_EQ(Symbology::SymbologyAt(0)->DisplayName(), "EAN-13");
    EXPECT_EQ(Symbology::SymbologyAt(0)->Generator(), Generators::EAN13);
    EXPECT_EQ(Symbology::SymbologyAt(0)->AlternateNames(), (QStringList{"JAN", "EAN"}));
    EXPECT_EQ(Symbology::SymbologyAt(1)->AlternateNames(), QStringList{"Phone"});
    EXPECT_TRUE(Symbology::SymbologyAt(1)->Applications().isEmpty());
    EXPECT_EQ(Symbology::Lookup("jan")->Name(), "EAN-13");
    EXPECT_EQ(Symbology::Lookup("qr code: telephone")->ToString(), "QR Code: Telephone");
    EXPECT_THROW(Symbology::Lookup("Code 39"), Platform::InvalidArgumentException);
    EXPECT_THROW(Symbology::SymbologyAt(4), Platform::OutOfBoundsException);

    auto list = Symbology::Symbologies();
    list.clear();
    EXPECT_EQ(Symbology::Count(), 4) << "the caller's list is its own";
    EXPECT_EQ(Symbology::Lookup("EAN-13")->Compare(Symbology::Lookup("JAN").get()), 0);
    EXPECT_EQ(Symbology::Lookup("EAN-13")->Compare(nullptr), 1);

    try {
        Symbology::Create("X", "X", {}, "", "", {}, "", "", "");
        ADD_FAILURE() << "an empty generator name is refused";
    } catch (const Platform::InvalidArgumentException& e) {
        EXPECT_EQ(e.Message(), "Invalid generator name.");
    }
    EXPECT_THROW(Symbology::FromDictionary(QJsonObject{{"name", "X"}}), Platform::KeyNotFoundException);
}

} // namespace
