// The loading rules of the symbology, collection and type tables: small
// tables packed the same way as the built-in ones, read by the tables' own
// readers, and the built-in tables against their readable sources.

#include "catalogue/CatalogueTables.h"
#include "catalogue/Generators.h"
#include "catalogue/Symbology.h"
#include "catalogue/SymbologyCollection.h"
#include "catalogue/SymbologyType.h"
#include "engine/ZephralBarcodeGenerator.h"
#include "platform/DataTable.h"
#include "platform/Errors.h"
#include "support/TestSupport.h"

#include <QByteArrayList>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRandomGenerator>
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

CatalogueTables::Source Packed(const QByteArray& json)
{
    return {Platform::DataTable::Pack(json, kKey), kKey};
}

template <class Record>
QStringList NamesOf(const QList<std::shared_ptr<Record>>& list)
{
    QStringList names;
    for (const auto& record : list) {
        names << record->Name();
    }
    return names;
}

// A readable source of the built-in catalogue, as Qt's JSON reader reads it.
QJsonArray Source(const char* file)
{
    QFile source(TestSupport::SourceDir() + "/resources/data/catalogue/" + file);
    EXPECT_TRUE(source.open(QIODevice::ReadOnly)) << file;
    return QJsonDocument::fromJson(source.readAll()).array();
}

QStringList Texts(const QJsonValue& value)
{
    QStringList texts;
    for (const QJsonValue& element : value.toArray()) {
        texts << element.toString();
    }
    return texts;
}

// The text in a letter case drawn at random, letter by letter.
QString AnyCase(const QString& text, QRandomGenerator& random)
{
    QString changed;
    for (const QChar c : text) {
        changed += random.bounded(2) ? c.toUpper() : c.toLower();
    }
    return changed;
}

TEST(CatalogueTables, SymbologyTableRules)
{
    // Data Matrix stands for an encoder that cannot be made now; the built-in
    // catalogue is read first, with every encoder.
    Symbology::LoadSymbologies();
    RegisterGenerator(Generators::DataMatrix, []() -> std::shared_ptr<ZephralBarcodeGenerator> { return nullptr; });
    const struct {
        const char* what;
        CatalogueTables::Source source;
        QStringList names;
        bool complete;
    } cases[] = {
        {"an empty array", Packed("[]"), {}, true},
        {"names that differ in case: the first stays",
         Packed(Table({Record("EAN-13", "EAN-13"), Record("ean-13", "UPC-A"), Record("UPC-A", "upc-a")})),
         {"EAN-13", "UPC-A"},
         true},
        {"a generator name of no kind is passed over",
         Packed(Table({Record("Code 11", "Code 11"), Record("Code 39", "Code 39"), "null"})),
         {"Code 39"},
         true},
        {"an encoder that cannot be made is passed over before the duplicate test",
         Packed(Table({Record("Data Matrix", "Data Matrix"), Record("data matrix", "EAN-13")})),
         {"data matrix"},
         true},
        {"a missing key ends the load with what was read",
         Packed(Table(
             {Record("EAN-8", "EAN-8"), R"({"name": "UPC-E", "generatorName": "UPC-E"})", Record("UPC-E", "UPC-E")})),
         {"EAN-8"},
         false},
        {"a document that is not an array", Packed(R"({"name": "EAN-13"})"), {}, false},
        {"text that is not JSON", Packed("[{"), {}, false},
        {"a table over the output limit",
         Packed(Table({Record("EAN-13", "EAN-13", "[]", QByteArray(150000, 'x').constData())})),
         {},
         false},
        {"a stored text that does not decipher", {"bm90IGVuY2lwaGVyZWQ=", kKey}, {}, false},
        {"a table enciphered with another key",
         {Platform::DataTable::Pack(Table({Record("EAN-13", "EAN-13")}),
                                    Platform::DataTable::KeyFromHex("ffeeddccbbaa99887766554433221100")),
          kKey},
         {},
         false},
    };
    for (const auto& c : cases) {
        const auto read = Symbology::ReadTable(c.source);
        EXPECT_EQ(NamesOf(read.list), c.names) << c.what;
        EXPECT_EQ(read.complete, c.complete) << c.what;
    }
    RegisterBuiltInGenerators();
    EXPECT_EQ(Symbology::Lookup("Data Matrix")->Name(), "Data Matrix") << "the catalogue read before keeps it";
}

// A list is read again at every use until it is read to its end, and then kept.
TEST(CatalogueTables, AListIsReadUntilItIsReadToItsEnd)
{
    TableSupport::LoadedRecords<Symbology> records(CatalogueTables::SymbologyTable);
    QList<CatalogueTables::Source> asked;
    const auto reader = [&](bool complete) {
        return [&, complete](const CatalogueTables::Source& source) {
            asked << source;
            auto read = Symbology::ReadTable(Packed(Table({Record("EAN-8", "EAN-8")})));
            read.complete = complete;
            return read;
        };
    };
    records.Load(reader(false));
    EXPECT_FALSE(records.loaded);
    EXPECT_EQ(NamesOf(records.list), QStringList{"EAN-8"}) << "what was read is kept";
    records.Load(reader(true));
    EXPECT_TRUE(records.loaded);
    records.Load(reader(true));
    ASSERT_EQ(asked.size(), 2) << "a list read to its end is not read again";
    EXPECT_EQ(asked[0], CatalogueTables::BuiltIn(CatalogueTables::SymbologyTable)) << "read from the built-in table";
    EXPECT_EQ(NamesOf(records.list), QStringList{"EAN-8"});
}

TEST(CatalogueTables, LookupByInternalNameThenAlternateNames)
{
    const auto list = Symbology::ReadTable(Packed(Table({Record("EAN-13", "EAN-13", R"(["JAN", "UPC-A"])"),
                                                         Record("UPC-A", "UPC-A", R"("UPC")"),
                                                         Record("UPC-E", "UPC-E", R"(["upc", "Zero-suppressed"])")})))
                          .list;
    ASSERT_EQ(list.size(), 3);
    const struct {
        const char* text;
        const char* found;
    } cases[] = {
        {"ean-13", "EAN-13"},         {"jan", "EAN-13"}, {"UPC-A", "UPC-A"}, {"Upc", "UPC-A"},
        {"ZERO-SUPPRESSED", "UPC-E"}, {"Zero", nullptr}, {"", nullptr},
    };
    for (const auto& c : cases) {
        if (c.found) {
            EXPECT_EQ(Symbology::Lookup(list, c.text)->Name(), c.found) << c.text;
        } else {
            EXPECT_THROW(Symbology::Lookup(list, c.text), Platform::InvalidArgumentException) << c.text;
        }
    }
}

// Every internal and alternate name of the built-in table, in any letter
// case, finds its own record; what is only the start of one finds none.
TEST(CatalogueTables, TheCatalogueFindsEveryNameOfItsSource)
{
    QRandomGenerator random(183);
    const QJsonArray source = Source("Symbologies.json");
    ASSERT_EQ(Symbology::Count(), source.size());
    QStringList every;
    for (const QJsonValue& element : source) {
        every << element["name"].toString() << Texts(element["alternateNames"]);
    }
    for (const QJsonValue& element : source) {
        const QString name = element["name"].toString();
        for (const QString& text : QStringList{name} + Texts(element["alternateNames"])) {
            const QString asked = AnyCase(text, random);
            EXPECT_EQ(Symbology::Lookup(asked)->Name(), name) << asked.toStdString();
            EXPECT_EQ(Symbology::FromString(asked).get(), Symbology::Lookup(asked).get()) << asked.toStdString();
            const QString start = text.left(1 + random.bounded(int(text.size()) - 1));
            if (!every.contains(start, Qt::CaseInsensitive)) {
                EXPECT_THROW(Symbology::Lookup(start), Platform::InvalidArgumentException) << start.toStdString();
            }
        }
    }
    EXPECT_THROW(Symbology::Lookup(""), Platform::InvalidArgumentException);
    const auto first = Symbology::SymbologyAt(1);
    Symbology::LoadSymbologies();
    EXPECT_EQ(Symbology::SymbologyAt(1).get(), first.get()) << "a loaded table stays as it is";
}

TEST(CatalogueTables, CollectionsHoldTheCataloguesOwnRecords)
{
    const auto read = SymbologyCollection::ReadTable(Packed(R"([
      {"name": "Retail", "symbologies": ["UPC-A", "Code 11", "jan-13", "UPC-A"], "keywords": ["shop", "store"]},
      {"name": "Empty", "symbologies": [], "keywords": "none"},
      null,
      {"name": "Broken", "symbologies": ["UPC-A"]},
      {"name": "Later", "symbologies": ["UPC-A"], "keywords": []}
    ])"));
    EXPECT_EQ(NamesOf(read.list), (QStringList{"Retail", "Empty"})) << "the record without keywords ends the load";
    EXPECT_FALSE(read.complete);
    ASSERT_EQ(read.list.size(), 2);

    const auto retail = read.list[0];
    const auto upca = Symbology::Lookup("UPC-A");
    ASSERT_EQ(retail->SymbologyCount(), 3) << "the unknown name drops out, the repeated one counts twice";
    EXPECT_EQ(retail->SymbologyAt(0).get(), upca.get());
    EXPECT_EQ(retail->SymbologyAt(1).get(), Symbology::Lookup("EAN-13").get()) << "found by its alternate name";
    EXPECT_EQ(retail->SymbologyAt(2).get(), upca.get());
    EXPECT_EQ(retail->IndexOf(upca), 0);
    EXPECT_TRUE(retail->Contains(upca));
    const auto copy = Symbology::Create("UPC-A", "UPC-A", {}, "", "", {}, "", "", "UPC-A");
    EXPECT_EQ(retail->IndexOf(copy), -1) << "membership is by record object, not by name";
    EXPECT_FALSE(retail->Contains(copy));
    EXPECT_EQ(retail->Keywords(), (QStringList{"shop", "store"}));

    const auto empty = read.list[1];
    EXPECT_EQ(empty->SymbologyLastIndex(), -1);
    EXPECT_THROW(empty->SymbologyAt(0), Platform::OutOfBoundsException);
    EXPECT_EQ(empty->Keywords(), QStringList{"none"});

    auto list = retail->Symbologies();
    list.clear();
    EXPECT_EQ(retail->SymbologyCount(), 3);

    const auto unknown = SymbologyCollection::ReadTable(
        Packed(R"([{"name": "Retail", "symbologies": ["Code 11", "UPC"], "keywords": ["shop"]}])"));
    ASSERT_EQ(unknown.list.size(), 1);
    EXPECT_TRUE(unknown.complete) << "names no symbology answers to still load";
    EXPECT_EQ(unknown.list[0]->SymbologyCount(), 0);
    EXPECT_EQ(unknown.list[0]->KeywordCount(), 1);
}

// The built-in collections, against their readable source.
TEST(CatalogueTables, TheBuiltInCollectionsAreTheirSources)
{
    const QJsonArray source = Source("Collections.json");
    ASSERT_EQ(SymbologyCollection::CollectionCount(), source.size());
    EXPECT_TRUE(SymbologyCollection::IsLoaded());
    EXPECT_EQ(SymbologyCollection::CollectionLastIndex(), source.size() - 1);
    EXPECT_THROW(SymbologyCollection::CollectionAt(source.size()), Platform::OutOfBoundsException);
    QRandomGenerator random(1830);
    for (qsizetype i = 0; i < source.size(); ++i) {
        const QString name = source[i]["name"].toString();
        const auto collection = SymbologyCollection::Lookup(AnyCase(name, random));
        EXPECT_EQ(collection.get(), SymbologyCollection::CollectionAt(i).get()) << name.toStdString();
        EXPECT_EQ(NamesOf(collection->Symbologies()), Texts(source[i]["symbologies"])) << name.toStdString();
        EXPECT_EQ(collection->Keywords(), Texts(source[i]["keywords"])) << name.toStdString();
        EXPECT_THROW(SymbologyCollection::Lookup(name.left(name.size() - 1)), Platform::InvalidArgumentException);
    }
}

TEST(CatalogueTables, TypesAreFoundByPrimaryNameFirst)
{
    const auto read = SymbologyType::ReadTable(Packed(R"([
      {"name": "Linear", "alternateNames": ["1D", "Retail"], "symbologies": ["UPC-A", "Code 11", "Code 39"]},
      {"name": "Retail", "alternateNames": "EAN/UPC", "symbologies": ["JAN-13", "EAN-13"]},
      {"name": "Empty", "alternateNames": null, "symbologies": []}
    ])"));
    ASSERT_EQ(read.list.size(), 3);
    EXPECT_TRUE(read.complete);

    const auto linear = read.list[0];
    EXPECT_EQ(linear->Names(), (QStringList{"Linear", "1D", "Retail"}));
    ASSERT_EQ(linear->SymbologyCount(), 2);
    EXPECT_EQ(linear->SymbologyAt(1)->Name(), "Code 39");
    EXPECT_EQ(read.list[1]->Names(), (QStringList{"Retail", "EAN/UPC"}));
    EXPECT_EQ(read.list[1]->SymbologyCount(), 2) << "one symbology named twice is there twice";
    EXPECT_EQ(read.list[2]->NameCount(), 1);

    const struct {
        const char* text;
        std::int64_t index;
    } cases[] = {
        {"retail", 1}, {"1d", 0}, {"ean/upc", 1}, {"EMPTY", 2}, {"2D", -1},
    };
    for (const auto& c : cases) {
        if (c.index >= 0) {
            EXPECT_EQ(SymbologyType::Lookup(read.list, c.text).get(), read.list[c.index].get()) << c.text;
        } else {
            EXPECT_THROW(SymbologyType::Lookup(read.list, c.text), Platform::InvalidArgumentException) << c.text;
        }
    }
    const SymbologyType nameless({}, {});
    EXPECT_EQ(nameless.NameLastIndex(), -1);
    EXPECT_THROW(nameless.NameAt(0), Platform::OutOfBoundsException);

    const auto broken = SymbologyType::ReadTable(Packed(R"([{"name": "A", "alternateNames": [], "symbologies": []},
                 {"name": "B", "symbologies": []}])"));
    ASSERT_EQ(broken.list.size(), 1);
    EXPECT_EQ(broken.list[0]->Names(), QStringList{"A"});
    EXPECT_FALSE(broken.complete);
}

// The built-in types, against their readable source; before the first query
// the list is not read, and TypeAt does not read it.
TEST(CatalogueTables, TheBuiltInTypesAreTheirSources)
{
    TestSupport::InFreshProcess([] {
        QString failures;
        try {
            SymbologyType::TypeAt(0);
            failures += "TypeAt read the table\n";
        } catch (const Platform::OutOfBoundsException&) {
        }
        if (SymbologyType::IsLoaded()) failures += "loaded before the first query\n";
        return failures;
    });
    const QJsonArray source = Source("Types.json");
    ASSERT_EQ(SymbologyType::CollectionCount(), source.size());
    EXPECT_TRUE(SymbologyType::IsLoaded());
    EXPECT_EQ(SymbologyType::CollectionLastIndex(), source.size() - 1);
    QRandomGenerator random(18300);
    for (qsizetype i = 0; i < source.size(); ++i) {
        const auto type = SymbologyType::TypeAt(i);
        const QStringList names = QStringList{source[i]["name"].toString()} + Texts(source[i]["alternateNames"]);
        EXPECT_EQ(type->Names(), names);
        EXPECT_EQ(NamesOf(type->Symbologies()), Texts(source[i]["symbologies"])) << names[0].toStdString();
        for (const QString& name : names) {
            EXPECT_EQ(SymbologyType::Lookup(AnyCase(name, random)).get(), type.get()) << name.toStdString();
        }
    }
}

TEST(CatalogueTables, RecordsReadFromTheirKeys)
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
    RegisterBuiltInGenerators();
}

} // namespace
