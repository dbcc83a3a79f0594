#include "catalogue/Symbology.h"
#include "platform/DataTable.h"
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
    const QByteArray key = Platform::DataTable::KeyFromHex("00112233445566778899aabbccddeeff");
    const auto read = Symbology::ReadTable({Platform::DataTable::Pack(kTable, key), key});
    EXPECT_TRUE(read.complete);
    const auto& list = read.list;
    ASSERT_EQ(list.size(), 4) << "the duplicate and the unknown generator are passed over";
    EXPECT_EQ(list[0]->DisplayName(), "EAN-13");
    EXPECT_EQ(list[0]->Generator(), Generators::EAN13);
    EXPECT_EQ(list[0]->AlternateNames(), (QStringList{"JAN", "EAN"}));
    EXPECT_EQ(list[1]->AlternateNames(), QStringList{"Phone"});
    EXPECT_TRUE(list[1]->Applications().isEmpty());
    EXPECT_EQ(list[2]->Generator(), Generators::Zint);
    EXPECT_EQ(Symbology::Lookup(list, "jan")->Name(), "EAN-13");
    EXPECT_EQ(Symbology::Lookup(list, "qr code: telephone")->ToString(), "QR Code: Telephone");
    EXPECT_THROW(Symbology::Lookup(list, "Code 39"), Platform::InvalidArgumentException);
    EXPECT_EQ(Symbology::Lookup(list, "EAN-13")->Compare(Symbology::Lookup(list, "JAN").get()), 0);
    EXPECT_EQ(Symbology::Lookup(list, "EAN-13")->Compare(nullptr), 1);

    const std::int64_t count = Symbology::Count();
    EXPECT_EQ(Symbology::LastIndex(), count - 1);
    EXPECT_THROW(Symbology::SymbologyAt(count), Platform::OutOfBoundsException);
    EXPECT_THROW(Symbology::SymbologyAt(-1), Platform::OutOfBoundsException);
    auto catalogue = Symbology::Symbologies();
    catalogue.clear();
    EXPECT_EQ(Symbology::Count(), count) << "the caller's list is its own";

    try {
        Symbology::Create("X", "X", {}, "", "", {}, "", "", "");
        ADD_FAILURE() << "an empty generator name is refused";
    } catch (const Platform::InvalidArgumentException& e) {
        EXPECT_EQ(e.Message(), "Invalid generator name.");
    }
    EXPECT_THROW(Symbology::FromDictionary(QJsonObject{{"name", "X"}}), Platform::KeyNotFoundException);
}

} // namespace
