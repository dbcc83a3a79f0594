#include "symbologies/common/SettingsTable.h"

#include "engine/BarcodeSettings.h"
#include "gs1/GS1ElementString.h"

#include <QStringList>
#include <gtest/gtest.h>

#include <vector>

namespace {

struct Sample {
    QString value;
    double x = 0.33;
    double ratio = 2.5;
    double height = 0;
    bool margins = true;
    std::int64_t count = 3;
    std::vector<QString> calls;

    double Height() const { return height; }
    void SetHeight(double h) { height = h; }
};

using Keys = SettingsText::SettingsTable<Sample>;

const Keys& Table()
{
    static const Keys keys = {
        Keys::Fixed("Symbology", "Sample"),
        Keys::Text("Value", &Sample::value, &Sample::value),
        Keys::Millimetres("X-Dimension", &Sample::x, &Sample::x),
        Keys::Number("W/N Ratio", &Sample::ratio, &Sample::ratio),
        Keys::Millimetres("Bar Height", &Sample::Height, &Sample::SetHeight).When([](const Sample& s) {
            return s.Height() > 0;
        }),
        Keys::YesNo("Light Margins", &Sample::margins),
        Keys::Integer("Count", &Sample::count),
        Keys::Custom("Log", {}, [](Sample& s, const QString& v) { s.calls.push_back(v); }),
    };
    return keys;
}

QStringList Lines(const BarcodeSettings& settings)
{
    QStringList lines;
    for (std::int64_t i = 0; i < settings.Count(); ++i) lines << settings.Key(i) + ": " + settings.Value(i);
    return lines;
}

TEST(SettingsTable, WritesTheRowsInOrderInTheirTextForms)
{
    struct Case {
        const char* name;
        double height;
        bool margins;
        QStringList expected;
    };
    const QStringList head{"Symbology: Sample", "Value: 12", "X-Dimension: 0.33000000 mm", "W/N Ratio: 2.50000000"};
    const std::vector<Case> cases = {
        {"no bar height", 0, true, head + QStringList{"Light Margins: Yes", "Count: 3"}},
        {"with bar height", 12.5, false,
         head + QStringList{"Bar Height: 12.50000000 mm", "Light Margins: No", "Count: 3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Sample sample;
        sample.value = "12";
        sample.height = c.height;
        sample.margins = c.margins;
        BarcodeSettings settings;
        settings.Add("Before", "kept");
        Table().Write(settings, sample);
        EXPECT_EQ(Lines(settings), QStringList{"Before: kept"} + c.expected);
    }
}

TEST(SettingsTable, ReplaceRewritesEntriesInPlace)
{
    BarcodeSettings settings;
    settings.Add("value", "old");
    settings.Add("Other", "1");
    settings.Add("Value", "older");
    Sample sample;
    sample.value = "new";
    Table().Replace(settings, sample);
    const QStringList lines = Lines(settings);
    ASSERT_GE(lines.size(), 3);
    EXPECT_EQ(lines.mid(0, 3), (QStringList{"Value: new", "Other: 1", "Value: new"}));
    EXPECT_EQ(lines.mid(3), (QStringList{"Symbology: Sample", "X-Dimension: 0.33000000 mm", "W/N Ratio: 2.50000000",
                                         "Light Margins: Yes", "Count: 3"}));
}

TEST(SettingsTable, WholeSettingsFollowTheCommonOnesOrStandAlone)
{
    const QStringList own{"Symbology: Sample",     "Value: new",         "X-Dimension: 0.33000000 mm",
                          "W/N Ratio: 2.50000000", "Light Margins: Yes", "Count: 3"};
    struct Case {
        const char* name;
        bool replace;
        bool common;
        QStringList expected;
    };
    const std::vector<Case> cases = {
        {"appended, no common settings", false, false, own},
        {"appended after the common settings", false, true, QStringList{"Value: old", "Other: 1"} + own},
        {"in place, no common settings", true, false, own},
        {"in place in the common settings", true, true,
         QStringList{"Value: new", "Other: 1"} + own.mid(0, 1) + own.mid(2)},
    };
    Sample sample;
    sample.value = "new";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::shared_ptr<BarcodeSettings> common;
        if (c.common) {
            common = std::make_shared<BarcodeSettings>();
            common->Add("Value", "old");
            common->Add("Other", "1");
        }
        const std::shared_ptr<BarcodeSettings> whole =
            c.replace ? Table().Replaced(common, sample) : Table().Written(common, sample);
        ASSERT_TRUE(whole);
        if (common) {
            EXPECT_EQ(whole, common) << "written into the common settings";
        }
        EXPECT_EQ(Lines(*whole), c.expected);
    }
}

TEST(SettingsTable, ReadsEachKnownKeyInAnyLetterCase)
{
    struct Case {
        const char* key;
        const char* value;
        bool read;
    };
    const std::vector<Case> cases = {
        {"value", "abc", true},         {"X-DIMENSION", " +0.5e0 mm", true},
        {"w/n ratio", "3", true},       {"Bar Height", "7.25mm", true},
        {"light margins", "yes", true}, {"count", "4.9", true},
        {"Symbology", "Other", false},  {"Unknown", "1", false},
    };
    Sample sample;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(Table().Read(c.key, c.value, sample), c.read);
    }
    EXPECT_EQ(sample.value, "abc");
    EXPECT_DOUBLE_EQ(sample.x, 0.5);
    EXPECT_DOUBLE_EQ(sample.ratio, 3);
    EXPECT_DOUBLE_EQ(sample.height, 7.25);
    EXPECT_TRUE(sample.margins);
    EXPECT_EQ(sample.count, 4);
}

TEST(SettingsTable, ReadAllAppliesRepeatedKeysInListOrder)
{
    BarcodeSettings settings;
    settings.Add("Light Margins", "No");
    settings.Add("Log", "first");
    settings.Add("Count", "none");
    settings.Add("Light Margins", "On");
    settings.Add("Log", "second");
    Sample sample;
    Table().ReadAll(settings, sample);
    EXPECT_FALSE(sample.margins); // "On" is not "Yes"
    EXPECT_EQ(sample.count, 0);
    EXPECT_EQ(sample.calls, (std::vector<QString>{"first", "second"}));
}

TEST(SettingsTable, ASharedRunOfRowsStandsInItsPlace)
{
    const auto sizeRows = [] {
        return std::vector<Keys::Row>{Keys::Millimetres("X-Dimension", &Sample::x, &Sample::x),
                                      Keys::Number("W/N Ratio", &Sample::ratio, &Sample::ratio)};
    };
    const Keys keys = {Keys::Fixed("Symbology", "Sample"), sizeRows(), Keys::Integer("Count", &Sample::count)};
    Sample sample;
    BarcodeSettings written;
    keys.Write(written, sample);
    EXPECT_EQ(Lines(written),
              (QStringList{"Symbology: Sample", "X-Dimension: 0.33000000 mm", "W/N Ratio: 2.50000000", "Count: 3"}));
    EXPECT_TRUE(keys.Read("w/n ratio", "3", sample));
    EXPECT_DOUBLE_EQ(sample.ratio, 3);
}

// An encoder with element strings: three keys each where the row stands, and
// on reading the complete ones gathered from the whole list, given once at
// the end.
struct Carrier {
    SettingsText::ElementStrings elements;
    QString value;
    std::vector<std::pair<QString, std::vector<QStringList>>> takes; // the value when taken, and the elements
};

TEST(SettingsTable, ElementStringsAreWrittenInPlaceAndTakenOnceAfterEveryEntry)
{
    using CarrierKeys = SettingsText::SettingsTable<Carrier>;
    const CarrierKeys keys = {
        CarrierKeys::Fixed("Symbology", "Carrier"),
        CarrierKeys::Elements([](const Carrier& c) { return c.elements; },
                              [](Carrier& c, SettingsText::ElementStrings read) {
                                  std::vector<QStringList> fields;
                                  for (const auto& e : read) {
                                      fields.push_back({e->ApplicationIdentifier(), e->DataField(), e->DisplayText()});
                                  }
                                  c.takes.emplace_back(c.value, fields);
                              }),
        CarrierKeys::Text("Value", &Carrier::value, &Carrier::value),
    };

    Carrier carrier;
    carrier.value = "v";
    carrier.elements = {std::make_shared<GS1ElementString>("01", "09501101530003", "(01) 09501101530003"),
                        std::make_shared<GS1ElementString>("10", "ABC", "(10) ABC")};
    BarcodeSettings written;
    keys.Write(written, carrier);
    EXPECT_EQ(
        Lines(written),
        (QStringList{"Symbology: Carrier", "Element Application Identifier: 01", "Element Data Field: 09501101530003",
                     "Element Display Text: (01) 09501101530003", "Element Application Identifier: 10",
                     "Element Data Field: ABC", "Element Display Text: (10) ABC", "Value: v"}));

    BarcodeSettings read;
    read.Add("Element Application Identifier", "21");
    read.Add("Value", "first");
    read.Add("element data field", "S1");
    read.Add("Element Display Text", "(21) S1");
    read.Add("Element Application Identifier", "10"); // no data field: left out
    read.Add("Element Application Identifier", "17");
    read.Add("Value", "second");
    read.Add("Element Data Field", "270131");
    Carrier reader;
    keys.ReadAll(read, reader);
    EXPECT_EQ(reader.value, "second");
    ASSERT_EQ(reader.takes.size(), 1u);
    EXPECT_EQ(reader.takes[0].first, "second");
    ASSERT_EQ(reader.takes[0].second.size(), 2u);
    EXPECT_EQ(reader.takes[0].second[0], (QStringList{"21", "S1", "(21) S1"}));
    EXPECT_EQ(reader.takes[0].second[1].mid(0, 2), (QStringList{"17", "270131"}));
}

} // namespace
