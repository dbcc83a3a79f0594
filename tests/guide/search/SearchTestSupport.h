#pragma once
// A catalogue of four symbologies, two collections and two types, small
// enough that every score of a keyword search is worked out by hand.

#include "catalogue/Symbology.h"
#include "catalogue/SymbologyCollection.h"
#include "catalogue/SymbologyType.h"
#include "platform/DataTable.h"

namespace SearchTests {

inline const QByteArray kKey = Platform::DataTable::KeyFromHex("00112233445566778899aabbccddeeff");

class SearchCatalogue {
public:
    SearchCatalogue()
    {
        const QByteArray symbologies = R"([
 {"name": "Orbit 12", "displayName": "Orbit 12", "alternateNames": ["Ring Code", "Circle"],
  "shortDescription": "Round symbol", "description": "Prints well on labels", "applications": [],
  "previewValue": "", "previewSettings": "", "generatorName": "EAN-13"},
 {"name": "Ring", "displayName": "Ring", "alternateNames": [], "shortDescription": "",
  "description": "A round ring.", "applications": [], "previewValue": "", "previewSettings": "",
  "generatorName": "EAN-8"},
 {"name": "Code Ring", "displayName": "Code Ring", "alternateNames": ["Loop", "Ringlet"],
  "shortDescription": "Round mark", "description": "Round and round.\n\n- shipping", "applications": [],
  "previewValue": "", "previewSettings": "", "generatorName": "Code 128"},
 {"name": "Square", "displayName": "Square", "alternateNames": ["Box Code"], "shortDescription": "",
  "description": "", "applications": [], "previewValue": "", "previewSettings": "", "generatorName": "QR Code"}
])";
        const QByteArray collections = R"([
 {"name": "Round Things", "keywords": ["label", "parcel"], "symbologies": ["Orbit 12", "Ring", "Code Ring"]},
 {"name": "Boxes", "keywords": ["carton"], "symbologies": ["Square", "Orbit 12"]}
])";
        const QByteArray types = R"([
 {"name": "Circular", "alternateNames": ["Ringed"], "symbologies": ["Orbit 12", "Ring"]},
 {"name": "Blocky", "alternateNames": ["Boxed"], "symbologies": ["Square"]}
])";
        Zephral::Symbology::SetSymbologyTableForTesting(Platform::DataTable::Pack(symbologies, kKey), kKey);
        Zephral::SymbologyCollection::SetCollectionTableForTesting(Platform::DataTable::Pack(collections, kKey), kKey);
        Zephral::SymbologyType::SetTypeTableForTesting(Platform::DataTable::Pack(types, kKey), kKey);
    }
    ~SearchCatalogue()
    {
        Zephral::Symbology::SetSymbologyTableForTesting({}, {});
        Zephral::SymbologyCollection::SetCollectionTableForTesting({}, {});
        Zephral::SymbologyType::SetTypeTableForTesting({}, {});
    }
    SearchCatalogue(const SearchCatalogue&) = delete;
    SearchCatalogue& operator=(const SearchCatalogue&) = delete;
};

} // namespace SearchTests
