// The loading rules of the symbology, collection and type tables, read from
// small tables packed the same way as the built-in ones.

#include "catalogue/CatalogueTables.h"
#include "catalogue/Generators.h"
#include "catalogue/Symbology.h"
#include "catalogue/SymbologyCollection.h"
#include "catalogue/SymbologyType.h"
#include "engine/ZephralBarcodeGenerator.h"
#include "platform/DataTable.h"
#include "platform/Errors.h"

#include <QByteArrayList>
#include <QJsonDocument>
#include <gtest/gtest.h>

using namespace Zephral;

namespace {

const QByteArray kKey = Platform::DataTable::KeyFromHex("00112233445566778899aabbccddeeff");

QByteArray Record(const char* name, const char* generator, const char* alternateNames = "[]",
                  const char* description = "")
{
    return QByteArray("{\"name\": \"") + name + "\", \"displayName\": \"" + name +
           "\", \"alternateNames\": " + alternateNames + ", \"shortDescription\": \"\", \"description\": \"" +
           description +
           "\", \"applications\": [], \"previewValue\": \"\", \"previewSettings\": \"\", \"generatorName\": \"" +
           generator + "\"}";
}

QByteArray Table(const QByteArrayList& elements)
{
    return "[" + elements.join(",") + "]";
}

QStringList Names()
{
    QStringList names;
    for (const auto& record : Symbology::Symbologies()) {
        names << record->Name();
    }
    return names;
}

class CatalogueTables : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Data Matrix stands for an encoder that cannot be made now.
        RegisterGenerator(Generators::DataMatrix, []() -> std::shared_ptr<ZephralBarcodeGenerator> { return nullptr; });
    }
    void TearDown() override
    {
        Symbology::SetSymbologyTable(Zephral::CatalogueTables::SymbologyTable, Platform::DataTable::BuiltInKey());
        UseCatalogue(Zephral::CatalogueTables::BuiltInSources());
        RegisterBuiltInGenerators();
    }
    void UseSymbologies(const QByteArray& json)
    {
        sources.symbologies = {Platform::DataTable::Pack(json, kKey), kKey};
        Symbology::SetSymbologyTable(sources.symbologies.stored, kKey);
    }
    // The catalogue's collections or types read from that table, its symbologies as they were set.
    void UseCollections(const QByteArray& json)
    {
        sources.collections = {Platform::DataTable::Pack(json, kKey), kKey};
        UseCatalogue(sources);
    }
    void UseTypes(const QByteArray& json)
    {
        sources.types = {Platform::DataTable::Pack(json, kKey), kKey};
        UseCatalogue(sources);
    }

    Zephral::CatalogueTables::Sources sources = Zephral::CatalogueTables::BuiltInSources();
};

TEST_F(CatalogueTables, SymbologyTableRules)
{
    const struct {
        const char* what;
        QByteArray json;
        QStringList names;
        bool loaded;
    } cases[] = {
        {"an empty array", "[]", {}, true},
        {"names that differ in case: the first stays",
         Table({Record("EAN-13", "EAN-13"), Record("ean-13", "UPC-A"), Record("UPC-A", "upc-a")}),
         {"EAN-13", "UPC-A"},
         true},
        {"a generator name of no kind is passed over",
         Table({Record("Code 11", "Code 11"), Record("Code 39", "Code 39"), "null"}),
         {"Code 39"},
         true},
        {"an encoder that cannot be made is passed over before the duplicate test",
         Table({Record("Data Matrix", "Data Matrix"), Record("data matrix", "EAN-13")}),
         {"data matrix"},
         true},
        {"a missing key ends the load with what was read",
         Table({Record("EAN-8", "EAN-8"), R"({"name": "UPC-E", "generatorName": "UPC-E"})", Record("UPC-E", "UPC-E")}),
         {"EAN-8"},
         false},
        {"a document that is not an array", R"({"name": "EAN-13"})", {}, false},
        {"text that is not JSON", "[{", {}, false},
        {"a table over the output limit",
         Table({Record("EAN-13", "EAN-13", "[]", QByteArray(150000, 'x').constData())}),
         {},
         false},
    };
    for (const auto& c : cases) {
        UseSymbologies(c.json);
        EXPECT_EQ(Names(), c.names) << c.what;
        EXPECT_EQ(Symbology::IsLoaded(), c.loaded) << c.what;
        EXPECT_EQ(Symbology::LastIndex(), c.names.size() - 1) << c.what;
        EXPECT_EQ(Names(), c.names) << c.what << ": a second query reads the table again to the same list";
        if (c.names.isEmpty()) {
            EXPECT_THROW(Symbology::Lookup("EAN-13"), Platform::InvalidArgumentException) << c.what;
        }
    }

    Symbology::SetSymbologyTable("bm90IGVuY2lwaGVyZWQ=", kKey);
    EXPECT_EQ(Symbology::Count(), 0) << "a stored text that does not decipher";
    EXPECT_FALSE(Symbology::IsLoaded());
    Symbology::SetSymbologyTable(
        Platform::DataTable::Pack(Table({Record("EAN-13", "EAN-13")}),
                                  Platform::DataTable::KeyFromHex("ffeeddccbbaa99887766554433221100")),
        kKey);
    EXPECT_EQ(Symbology::Count(), 0) << "a table enciphered with another key";
}

TEST_F(CatalogueTables, LookupByInternalNameThenAlternateNames)
{
    UseSymbologies(Table({Record("EAN-13", "EAN-13", R"(["JAN", "UPC-A"])"), Record("UPC-A", "UPC-A", R"("UPC")"),
                          Record("UPC-E", "UPC-E", R"(["upc", "Zero-suppressed"])")}));
    const struct {
        const char* text;
        const char* found;
    } cases[] = {
        {"ean-13", "EAN-13"},         {"jan", "EAN-13"}, {"UPC-A", "UPC-A"}, {"Upc", "UPC-A"},
        {"ZERO-SUPPRESSED", "UPC-E"}, {"Zero", nullptr}, {"", nullptr},
    };
    for (const auto& c : cases) {
        if (c.found) {
            EXPECT_EQ(Symbology::Lookup(c.text)->Name(), c.found) << c.text;
            EXPECT_EQ(Symbology::FromString(c.text).get(), Symbology::Lookup(c.text).get()) << c.text;
        } else {
            EXPECT_THROW(Symbology::Lookup(c.text), Platform::InvalidArgumentException) << c.text;
        }
    }
    Symbology::LoadSymbologies();
    EXPECT_EQ(Symbology::Lookup("UPC-A").get(), Symbology::SymbologyAt(1).get()) << "a loaded table stays as it is";
}

TEST_F(CatalogueTables, CollectionsHoldTheCataloguesOwnRecords)
{
    UseSymbologies(Table({Record("EAN-13", "EAN-13", R"(["JAN"])"), Record("UPC-A", "UPC-A")}));
    const QByteArray collections = R"([
      {"name": "Retail", "symbologies": ["UPC-A", "Code 11", "jan", "UPC-A"], "keywords": ["shop", "store"]},
      {"name": "Empty", "symbologies": [], "keywords": "none"},
      null,
      {"name": "Broken", "symbologies": ["UPC-A"]},
      {"name": "Later", "symbologies": ["UPC-A"], "keywords": []}
    ])";
    UseCollections(collections);

    EXPECT_EQ(SymbologyCollection::CollectionCount(), 2) << "the record without keywords ends the load";
    EXPECT_FALSE(SymbologyCollection::IsLoaded());
    EXPECT_EQ(SymbologyCollection::Collections().size(), 2) << "and the next query reads it again";
    EXPECT_EQ(SymbologyCollection::CollectionLastIndex(), 1);

    const auto retail = SymbologyCollection::Lookup("retail");
    const auto upca = Symbology::Lookup("UPC-A");
    ASSERT_EQ(retail->SymbologyCount(), 3) << "the unknown name drops out, the repeated one counts twice";
    EXPECT_EQ(retail->SymbologyAt(0).get(), upca.get());
    EXPECT_EQ(retail->SymbologyAt(1).get(), Symbology::Lookup("EAN-13").get()) << "found by its alternate name";
    EXPECT_EQ(retail->IndexOf(upca), 0);
    EXPECT_TRUE(retail->Contains(upca));
    const auto copy = Symbology::Create("UPC-A", "UPC-A", {}, "", "", {}, "", "", "UPC-A");
    EXPECT_EQ(retail->IndexOf(copy), -1) << "membership is by record object, not by name";
    EXPECT_FALSE(retail->Contains(copy));
    EXPECT_EQ(retail->Keywords(), (QStringList{"shop", "store"}));

    const auto empty = SymbologyCollection::CollectionAt(1);
    EXPECT_EQ(empty->Name(), "Empty");
    EXPECT_EQ(empty->SymbologyLastIndex(), -1);
    EXPECT_THROW(empty->SymbologyAt(0), Platform::OutOfBoundsException);
    EXPECT_EQ(empty->Keywords(), QStringList{"none"});
    EXPECT_THROW(SymbologyCollection::Lookup("Books"), Platform::InvalidArgumentException);
    EXPECT_THROW(SymbologyCollection::CollectionAt(2), Platform::OutOfBoundsException);

    auto list = retail->Symbologies();
    list.clear();
    EXPECT_EQ(retail->SymbologyCount(), 3);

    // Without symbologies the collections still load, with no members.
    UseSymbologies("not a table");
    UseCollections(R"([{"name": "Retail", "symbologies": ["UPC-A"], "keywords": ["shop"]}])");
    ASSERT_EQ(SymbologyCollection::CollectionCount(), 1);
    EXPECT_TRUE(SymbologyCollection::IsLoaded());
    EXPECT_EQ(SymbologyCollection::Lookup("RETAIL")->SymbologyCount(), 0);
    EXPECT_EQ(SymbologyCollection::Lookup("RETAIL")->KeywordCount(), 1);
}

TEST_F(CatalogueTables, TypesAreFoundByPrimaryNameFirst)
{
    UseSymbologies(
        Table({Record("EAN-13", "EAN-13", R"(["JAN"])"), Record("UPC-A", "UPC-A"), Record("Code 39", "Code 39")}));
    const QByteArray types = R"([
      {"name": "Linear", "alternateNames": ["1D", "Retail"], "symbologies": ["UPC-A", "QR Code", "Code 39"]},
      {"name": "Retail", "alternateNames": "EAN/UPC", "symbologies": ["JAN", "EAN-13"]},
      {"name": "Empty", "alternateNames": null, "symbologies": []}
    ])";
    UseTypes(types);
    EXPECT_THROW(SymbologyType::TypeAt(0), Platform::OutOfBoundsException) << "TypeAt does not load";
    ASSERT_EQ(SymbologyType::CollectionCount(), 3);
    EXPECT_TRUE(SymbologyType::IsLoaded());

    const auto linear = SymbologyType::TypeAt(0);
    EXPECT_EQ(linear->Names(), (QStringList{"Linear", "1D", "Retail"}));
    ASSERT_EQ(linear->SymbologyCount(), 2);
    EXPECT_EQ(linear->SymbologyAt(1)->Name(), "Code 39");
    EXPECT_EQ(SymbologyType::TypeAt(1)->Names(), (QStringList{"Retail", "EAN/UPC"}));
    EXPECT_EQ(SymbologyType::TypeAt(1)->SymbologyCount(), 2) << "one symbology named twice is there twice";
    EXPECT_EQ(SymbologyType::TypeAt(2)->NameCount(), 1);

    const struct {
        const char* text;
        std::int64_t index;
    } cases[] = {
        {"retail", 1}, {"1d", 0}, {"ean/upc", 1}, {"EMPTY", 2}, {"2D", -1},
    };
    for (const auto& c : cases) {
        if (c.index >= 0) {
            EXPECT_EQ(SymbologyType::Lookup(c.text).get(), SymbologyType::TypeAt(c.index).get()) << c.text;
        } else {
            EXPECT_THROW(SymbologyType::Lookup(c.text), Platform::InvalidArgumentException) << c.text;
        }
    }
    const SymbologyType nameless({}, {});
    EXPECT_EQ(nameless.NameLastIndex(), -1);
    EXPECT_THROW(nameless.NameAt(0), Platform::OutOfBoundsException);

    UseTypes(R"([{"name": "A", "alternateNames": [], "symbologies": []},
                 {"name": "B", "symbologies": []}])");
    EXPECT_EQ(SymbologyType::Types().size(), 1);
    EXPECT_FALSE(SymbologyType::IsLoaded());
    EXPECT_EQ(SymbologyType::CollectionLastIndex(), 0);
}

// The catalogue given its sources again keeps the lists it read from them,
// and reads again only the list whose source is another.
TEST_F(CatalogueTables, OnlyAListGivenAnotherSourceIsReadAgain)
{
    UseSymbologies(Table({Record("EAN-13", "EAN-13"), Record("UPC-A", "UPC-A")}));
    UseCollections(R"([{"name": "Retail", "symbologies": ["UPC-A"], "keywords": []}])");
    UseTypes(R"([{"name": "Linear", "alternateNames": [], "symbologies": ["EAN-13"]}])");
    const auto retail = SymbologyCollection::Lookup("Retail");
    const auto linear = SymbologyType::Lookup("Linear");
    UseCatalogue(sources);
    EXPECT_EQ(SymbologyCollection::Lookup("Retail").get(), retail.get());
    EXPECT_EQ(SymbologyType::Lookup("Linear").get(), linear.get());

    UseTypes(R"([{"name": "Linear", "alternateNames": [], "symbologies": ["UPC-A"]}])");
    EXPECT_FALSE(SymbologyType::IsLoaded());
    EXPECT_EQ(SymbologyType::Lookup("Linear")->SymbologyAt(0)->Name(), "UPC-A");
    EXPECT_EQ(SymbologyCollection::Lookup("Retail").get(), retail.get());
}

TEST_F(CatalogueTables, RecordsReadFromTheirKeys)
{
    const struct {
        QByteArray alternateNames;
        QStringList expected;
    } cases[] = {
        {R"(["JAN", "EAN", "JAN"])", {"JAN", "EAN", "JAN"}},
        {R"("JAN")", {"JAN"}},
        {"null", {}},
        {"12", {}},
        {R"({"a": "b"})", {}},
    };
    for (const auto& c : cases) {
        const auto json = QJsonDocument::fromJson(Record("EAN-13", "EAN-13", c.alternateNames.constData())).object();
        const auto record = Symbology::FromDictionary(json);
        EXPECT_EQ(record->AlternateNames(), c.expected) << c.alternateNames.constData();
        auto names = record->AlternateNames();
        names << "extra";
        EXPECT_EQ(record->AlternateNames(), c.expected) << "a fresh list every time";
    }
    const auto record = Symbology::Create("EAN-13", "European Article Number", {}, "", "", {}, "", "", "code 128");
    EXPECT_EQ(record->Generator(), Generators::Code128);
    EXPECT_EQ(record->ToString(), "EAN-13");
    EXPECT_EQ(record->Compare(Symbology::Create("ean-13", "", {}, "", "", {}, "", "", "EAN-13").get()), 0);
    EXPECT_GT(record->Compare(nullptr), 0);

    RegisterGenerator(Generators::Code128, []() -> std::shared_ptr<ZephralBarcodeGenerator> {
        throw Platform::IOException(QStringLiteral("cannot be made"));
    });
    EXPECT_FALSE(record->Available()) << "reading it never raises";
    EXPECT_TRUE(Symbology::Create("EAN-13", "", {}, "", "", {}, "", "", "EAN-13")->Available());
}

} // namespace
