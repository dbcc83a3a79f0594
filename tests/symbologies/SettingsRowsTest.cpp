// Every row of every settings table, walked with values at and past its edges
// and in other forms: each value is refused with its reason (which begins with
// the value quoted), or held exactly as written, so that the settings the
// encoder writes back give that very text. The encoders' tables, the
// generator's, the common keys and the artwork's own.

#include "support/TestSupport.h"

#include "engine/ArtisticLayer.h"
#include "engine/BarcodeBase.h"
#include "engine/BarcodeSettings.h"
#include "engine/SettingsText.h"
#include "engine/ZephralFont.h"
#include "platform/MessageText.h"
#include "symbologies/books/ZephralISBN.h"
#include "symbologies/books/ZephralISMN.h"
#include "symbologies/books/ZephralISSN.h"
#include "symbologies/code128/ZephralCode128.h"
#include "symbologies/code128/ZephralCode93.h"
#include "symbologies/code128/ZephralEAN13PlusGS1128.h"
#include "symbologies/code128/ZephralGS1128.h"
#include "symbologies/code128/ZephralUPCAPlusGS1128.h"
#include "symbologies/databar/ZephralDataBarExpanded.h"
#include "symbologies/databar/ZephralDataBarExpandedStacked.h"
#include "symbologies/databar/ZephralDataBarLimited.h"
#include "symbologies/databar/ZephralDataBarOmnidirectional.h"
#include "symbologies/databar/ZephralDataBarStacked.h"
#include "symbologies/databar/ZephralDataBarStackedOmnidirectional.h"
#include "symbologies/databar/ZephralDataBarTruncated.h"
#include "symbologies/eanupc/ZephralEAN13.h"
#include "symbologies/eanupc/ZephralEAN8.h"
#include "symbologies/eanupc/ZephralUPCA.h"
#include "symbologies/eanupc/ZephralUPCE.h"
#include "symbologies/twod/ZephralDataMatrix.h"
#include "symbologies/twod/ZephralPDF417.h"
#include "symbologies/twod/ZephralQRCode.h"
#include "symbologies/twod/ZephralZint.h"
#include "symbologies/twowidth/ZephralCodabar.h"
#include "symbologies/twowidth/ZephralCode39.h"
#include "symbologies/twowidth/ZephralITF14.h"
#include "symbologies/twowidth/ZephralInterleaved2of5.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <typeinfo>

namespace {

// The numbers every number row is tried with, besides its own edges: the
// edges the tables and editors have (0 to 3, 1 to 4, 2 to 20, 20 X, 33 X,
// 1000) and what lies past them.
const double kNumbers[] = {0,    1,   2,    3,     4,     5,     6,    7,   8,   9,   10,   13,  20,     22,
                           30,   31,  33,   34,    64,    69,    90,   91,  99,  100, 101,  102, 1000,   1001,
                           5000, 1e5, -1,   -4,    -5,    -9,    0.01, 0.5, 0.8, 1.9, 2.0,  4.9, 0.254,  0.264,
                           0.33, 0.5, 0.66, 0.762, 1.016, 2.286, 2.3,  6.6, 8.8, 9.0, 13.2, 25,  0.0001, -0.5};

// Texts in other forms than a settings file writes, and words of choices.
const char* const kOtherTexts[] = {"",
                                   "abc",
                                   "1e0",
                                   "0x2",
                                   "+1",
                                   "1,000",
                                   "4x",
                                   " 1",
                                   "1 ",
                                   "-",
                                   ".",
                                   "1.",
                                   "Yes",
                                   "No",
                                   "yes",
                                   "YES",
                                   "no",
                                   "Round",
                                   "Dot",
                                   "Square",
                                   "RGB",
                                   "CMYK",
                                   "Grayscale",
                                   "OCR-A",
                                   "OCR-B",
                                   "ocr-b",
                                   "Nonexistent Face",
                                   "Helvetica",
                                   "99999999999999999999",
                                   "9223372036854775807",
                                   "-9223372036854775809"};

QString Plain(double n)
{
    return QString::number(n, 'g', 15);
}

// The values a row is tried with: its numbers in its form (as the writer
// writes them and in plain digits), its edges and just past them, and the
// other texts bare and with the row's unit.
QStringList Probes(const std::optional<SettingsText::NumberForm>& form, const std::function<QString(double)>& format,
                   const std::optional<std::pair<double, double>>& within, const QString& written)
{
    QStringList probes{written};
    const QString unit = form ? form->unit : QString();
    std::vector<double> numbers(std::begin(kNumbers), std::end(kNumbers));
    if (within) {
        for (const double edge : {within->first, within->second}) {
            for (const double step : {0.0, 1.0, -1.0, 0.001, -0.001}) numbers.push_back(edge + step);
        }
    }
    for (const double n : numbers) {
        if (form && format) probes << format(n);
        probes << Plain(n) + unit << Plain(n);
    }
    for (const char* text : kOtherTexts) probes << QString::fromLatin1(text) << QString::fromLatin1(text) + unit;
    probes.removeDuplicates();
    return probes;
}

QString LastValue(const BarcodeSettings& settings, const QString& key)
{
    QString value;
    for (std::int64_t i = 0; i < settings.Count(); ++i) {
        if (SettingsText::SameKey(settings.Key(i), key)) value = settings.Value(i);
    }
    return value;
}

std::shared_ptr<BarcodeSettings> One(const QString& key, const QString& value)
{
    auto settings = std::make_shared<BarcodeSettings>();
    settings->Add(key, value);
    return settings;
}

// The texts a ruled row reads as another that it writes: the older words.
const std::map<std::pair<QString, QString>, QString> kAliases = {
    {{QStringLiteral("ISBN Text Auto Width"), QStringLiteral("Yes")}, QStringLiteral("1")},
    {{QStringLiteral("ISBN Text Auto Width"), QStringLiteral("No")}, QStringLiteral("0")},
    // The reader's other words for round modules.
    {{QStringLiteral("Module Shape"), QStringLiteral("Dot")}, QStringLiteral("Round")},
    {{QStringLiteral("Module Shape"), QStringLiteral("Dotty")}, QStringLiteral("Round")},
};

struct Walk {
    int refused = 0;
    int held = 0;
};

// Every row of the table, each value applied to a new encoder through its own
// settings reading, then judged as the render tool judges it.
template <class Table, class Encoder>
void WalkTable(const char* name, const Table& table, const std::function<std::shared_ptr<Encoder>()>& make, Walk& walk)
{
    const auto made = make();
    // A symbology's own name chose its encoder before any entry is read.
    const bool namesItsSymbology = typeid(*made) == typeid(ZephralZint);
    int rows = 0;
    for (const auto& row : table.AllRows()) {
        if (!row.read || !row.write) continue;
        if (row.key == QLatin1String("Symbology") && !namesItsSymbology) continue;
        ++rows;
        const QString written = row.write(*made);
        for (const QString& probe : Probes(row.form, row.format, row.within, written)) {
            SCOPED_TRACE(std::string(name) + " \"" + row.key.toStdString() + ": " + probe.toStdString() + "\"");
            const auto encoder = make();
            encoder->SetSymbSettings(One(row.key, probe));
            const std::optional<QString> reason = encoder->EntryNotHeld(row.key, probe);
            if (probe == written) {
                EXPECT_FALSE(reason) << "the encoder's own text is refused: " << reason->toStdString();
            }
            if (reason) {
                ++walk.refused;
                EXPECT_TRUE(reason->startsWith(Platform::QuotedInMessage(probe))) << reason->toStdString();
                continue;
            }
            ++walk.held;
            const QString held = row.write(*encoder);
            if (row.form) {
                const auto number = SettingsText::WrittenNumber(probe, *row.form);
                ASSERT_TRUE(number.has_value()) << "a number held is in the row's form";
                EXPECT_EQ(held, row.format(*number)) << "held as written";
                if (row.within) {
                    EXPECT_GE(*number, row.within->first);
                    EXPECT_LE(*number, row.within->second);
                }
            } else if (row.choice) {
                EXPECT_EQ(held.compare(probe, Qt::CaseInsensitive), 0) << "held as written, in any letter case";
            } else if (row.rule) {
                // Names (of a face) and the older words are read in any letter case.
                auto alias = kAliases.end();
                for (auto it = kAliases.begin(); it != kAliases.end(); ++it) {
                    if (it->first.first == row.key && SettingsText::SameKey(it->first.second, probe)) alias = it;
                }
                EXPECT_EQ(held.compare(alias == kAliases.end() ? probe : alias->second, Qt::CaseInsensitive), 0)
                    << "held as written: " << held.toStdString();
            }
        }
    }
    EXPECT_GT(rows, 0) << name;
}

// The encoder as made, or holding the value given (for the rows judged
// against it).
template <class Encoder>
void WalkEncoder(const char* name, Walk& walk, const QString& value = {})
{
    const std::function<std::shared_ptr<Encoder>()> make = [value] {
        auto encoder = std::make_shared<Encoder>();
        if constexpr (requires { encoder->SetValue(value); }) {
            if (!value.isEmpty()) encoder->SetValue(value);
        }
        return encoder;
    };
    WalkTable(name, Encoder::SettingsKeys(), make, walk);
}

} // namespace

TEST(SettingsRows, EveryRowOfEveryTableIsHeldAsWrittenOrRefused)
{
    Walk walk;
    WalkEncoder<ZephralEAN13>("EAN-13", walk);
    WalkEncoder<ZephralEAN8>("EAN-8", walk);
    WalkEncoder<ZephralUPCA>("UPC-A", walk);
    WalkEncoder<ZephralUPCE>("UPC-E", walk);
    WalkEncoder<ZephralISBN>("ISBN", walk);
    WalkEncoder<ZephralISMN>("ISMN", walk);
    WalkEncoder<ZephralISSN>("ISSN", walk);
    WalkEncoder<ZephralCode128>("Code 128", walk);
    WalkEncoder<ZephralCode93>("Code 93", walk);
    WalkEncoder<ZephralGS1128>("GS1-128", walk);
    WalkEncoder<ZephralEAN13PlusGS1128>("EAN-13 + GS1-128", walk);
    WalkEncoder<ZephralUPCAPlusGS1128>("UPC-A + GS1-128", walk);
    WalkEncoder<DataBar::ZephralDataBarOmnidirectional>("DataBar Omnidirectional", walk);
    WalkEncoder<DataBar::ZephralDataBarTruncated>("DataBar Truncated", walk);
    WalkEncoder<DataBar::ZephralDataBarStacked>("DataBar Stacked", walk);
    WalkEncoder<DataBar::ZephralDataBarStackedOmnidirectional>("DataBar Stacked Omnidirectional", walk);
    WalkEncoder<DataBar::ZephralDataBarLimited>("DataBar Limited", walk);
    WalkEncoder<DataBar::ZephralDataBarExpanded>("DataBar Expanded", walk);
    WalkEncoder<DataBar::ZephralDataBarExpandedStacked>("DataBar Expanded Stacked", walk);
    WalkEncoder<ZephralQRCode>("QR Code", walk);
    WalkEncoder<ZephralDataMatrix>("Data Matrix", walk);
    WalkEncoder<ZephralPDF417>("PDF417", walk);
    WalkEncoder<ZephralCodabar>("Codabar", walk);
    WalkEncoder<ZephralCode39>("Code 39", walk);
    WalkEncoder<ZephralITF14>("ITF-14", walk, QStringLiteral("15400141288763"));
    WalkEncoder<ZephralInterleaved2of5>("Interleaved 2 of 5", walk, QStringLiteral("15400141288763"));
    // The generator's own rows, beneath Data Matrix and PDF417 as well.
    const std::function<std::shared_ptr<ZephralZint>()> generator = [] { return std::make_shared<ZephralZint>(); };
    WalkTable("Barcode Generator", ZephralZint::GeneratorKeys(), generator, walk);
    const std::function<std::shared_ptr<ZephralZint>()> matrix = [] { return std::make_shared<ZephralDataMatrix>(); };
    WalkTable("Data Matrix", ZephralZint::GeneratorKeys(), matrix, walk);
    const std::function<std::shared_ptr<ZephralZint>()> pdf = [] { return std::make_shared<ZephralPDF417>(); };
    WalkTable("PDF417", ZephralZint::GeneratorKeys(), pdf, walk);
    EXPECT_GT(walk.refused, 0);
    EXPECT_GT(walk.held, 0);
}

// The common keys every encoder writes first, each row of the base's table
// judged as the encoders' rows are; the rows without a rule (the colours,
// judged as written before they are read, and the width adjustment, by its
// own rule) are judged in the render tool.
TEST(SettingsRows, EveryCommonKeyIsHeldAsWrittenOrRefused)
{
    ZephralEAN13 made;
    made.SetTextSizeAutomatic(false);
    made.SetWidthAdjustment(1);
    // Every row is written, in table order, when each one's condition holds.
    QStringList keys;
    for (const BarcodeBase::CommonKey& row : BarcodeBase::CommonKeys()) keys << row.key;
    const auto settings = made.BaseSettings();
    QStringList written;
    for (std::int64_t i = 0; i < settings->Count(); ++i) written << settings->Key(i);
    EXPECT_EQ(written, keys);
    const SettingsText::NumberForm plain{false, {}};
    for (const BarcodeBase::CommonKey& row : BarcodeBase::CommonKeys()) {
        ASSERT_TRUE(row.read && row.write) << row.key.toStdString();
        if (!row.rule) continue;
        const QString key = row.key;
        QStringList probes = Probes(
            plain, [](double n) { return SettingsText::EightDecimals(n); }, std::nullopt, row.write(made));
        if (row.form) probes << Probes(row.form, row.format, std::nullopt, row.write(made));
        probes.removeDuplicates();
        for (const QString& probe : probes) {
            SCOPED_TRACE("\"" + key.toStdString() + ": " + probe.toStdString() + "\"");
            ZephralEAN13 encoder;
            encoder.SetTextSizeAutomatic(false);
            encoder.SetSymbSettings(One(key, probe));
            const auto reason = encoder.EntryNotHeld(key, probe);
            if (reason) {
                EXPECT_TRUE(reason->startsWith(Platform::QuotedInMessage(probe))) << reason->toStdString();
                continue;
            }
            const QString held = LastValue(*encoder.BaseSettings(), key);
            if (row.form) {
                const auto number = SettingsText::WrittenNumber(probe, *row.form);
                ASSERT_TRUE(number.has_value()) << "a number held is in the row's form";
                EXPECT_EQ(held, row.format(*number)) << "held as written";
            } else if (row.choice) {
                EXPECT_EQ(held.compare(probe, Qt::CaseInsensitive), 0) << "held as written, in any letter case";
            } else {
                // Names (of a face) are read in any letter case.
                EXPECT_EQ(held.compare(probe, Qt::CaseInsensitive), 0) << held.toStdString();
            }
        }
    }
}

// The artwork's own keys: each value refused, or written back by the layer as
// it reads it (a text object's keys beside its text, the margins', border's
// and trim marks' beside their switch): a number as written (a length without
// its unit as millimetres, a side or justification truncated), a flag in any
// letter case, a face as written, a text with only the characters it keeps.
TEST(SettingsRows, EveryArtworkKeyIsHeldAsWrittenOrRefused)
{
    using F = ArtisticLayer::Key::Forms;
    for (const ArtisticLayer::Key& row : ArtisticLayer::Keys()) {
        if (row.form == F::Color) continue; // judged as written before it is read, in the render tool
        const bool textObject = row.key.startsWith(QLatin1String("Text Object"));
        const QString switchKey = row.key.startsWith(QLatin1String("Margin "))       ? QStringLiteral("Margins")
                                  : row.key.startsWith(QLatin1String("Border "))     ? QStringLiteral("Border")
                                  : row.key.startsWith(QLatin1String("Trim Marks ")) ? QStringLiteral("Trim Marks")
                                                                                     : QString();
        const SettingsText::NumberForm form{row.form == F::Whole,
                                            row.form == F::Length ? QStringLiteral(" mm") : QString()};
        const std::function<QString(double)> format = [&row](double n) {
            if (row.form == F::Whole) return QString::number(std::int64_t(n));
            return SettingsText::Fraction(n, 8) + (row.form == F::Length ? QStringLiteral(" mm") : QString());
        };
        const bool number = row.form == F::Length || row.form == F::Number || row.form == F::Whole;
        QStringList probes =
            Probes(number ? std::optional(form) : std::nullopt, number ? format : nullptr,
                   number ? std::optional(std::pair{row.lowest, row.highest}) : std::nullopt, QStringLiteral("Lot 7"));
        probes << QStringLiteral("Caf\u00e9") << QStringLiteral("a\tb") << QStringLiteral("Lot 7");
        for (const QString& probe : probes) {
            SCOPED_TRACE("\"" + row.key.toStdString() + ": " + probe.toStdString() + "\"");
            ArtisticLayer layer(std::make_shared<ZephralEAN13>());
            auto settings = std::make_shared<BarcodeSettings>();
            if (!switchKey.isEmpty()) settings->Add(switchKey, QStringLiteral("Yes"));
            settings->Add(row.key, probe);
            if (textObject && row.form != F::Text) settings->Add(QStringLiteral("Text Object Text"), "Lot 7");
            layer.SetSettings(settings);
            const auto reason = layer.EntryNotWritten(row.key, probe);
            if (reason) {
                EXPECT_TRUE(reason->startsWith(Platform::QuotedInMessage(probe))) << reason->toStdString();
                continue;
            }
            const QString held = LastValue(*layer.Settings(), row.key);
            if (number) {
                std::optional<double> n = SettingsText::WrittenNumber(probe, form);
                if (!n && row.form != F::Number) n = SettingsText::WrittenNumber(probe, SettingsText::NumberForm{});
                ASSERT_TRUE(n.has_value());
                EXPECT_EQ(held, format(row.form == F::Whole ? std::trunc(*n) : *n));
            } else if (row.form == F::Font) {
                EXPECT_EQ(held.compare(probe, Qt::CaseInsensitive), 0) << held.toStdString();
            } else if (row.form == F::Text) {
                // Space to tilde are kept; an object left without text is not written.
                QString kept;
                for (const char32_t c : probe.toUcs4()) {
                    if (c >= 32 && c <= 126) kept += QChar(char16_t(c));
                }
                EXPECT_EQ(held, kept) << "the characters a text object keeps";
            } else if (row.form == F::YesNo && SettingsText::SameKey(probe, QStringLiteral("No"))) {
                EXPECT_TRUE(held.isEmpty()) << "a switch off is left out";
            } else if (row.form == F::YesNo) {
                EXPECT_EQ(held, QStringLiteral("Yes")) << "a switch on is written \"Yes\"";
            } else {
                EXPECT_EQ(held, probe);
            }
        }
    }
}
