// A refusal of the symbology a settings text names says how to write one
// that draws: every record of the catalogue's own table, its name written
// as the generator's own or misspelt, is refused in words naming a form
// (quoted "Key: Value" entries), and the record with that form drawn.
#include "RenderToolRun.h"
#include "catalogue/CatalogueTables.h"
#include "catalogue/DocumentVerdict.h"
#include "catalogue/Generators.h"
#include "catalogue/Symbology.h"
#include "engine/ArtisticLayer.h"
#include "engine/BarcodeBase.h"
#include "engine/BarcodeSettings.h"
#include "engine/OCRFonts.h"
#include "platform/DataTable.h"
#include "symbologies/twod/ZephralZint.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <zint.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace {

using Zephral::Generators;
using Zephral::Symbology;
using Zephral::CatalogueTables::kSymbologyMinimum;
using Zephral::CatalogueTables::SymbologyTable;

// Each record of the catalogue's table that draws: its kind and settings.
std::vector<std::pair<Generators, std::shared_ptr<BarcodeSettings>>> Records()
{
    OCRFonts::Load();
    const QJsonArray table =
        Platform::DataTable::UnpackJson(QStringLiteral("symbologies"), QByteArray(SymbologyTable),
                                        Platform::DataTable::OutputLimit::AtLeast(kSymbologyMinimum))
            .array();
    std::vector<std::pair<Generators, std::shared_ptr<BarcodeSettings>>> records;
    for (const QJsonValue& element : table) {
        const auto record = Symbology::FromDictionary(element.toObject());
        if (record->PreviewSettings().isEmpty()) continue;
        records.emplace_back(record->Generator(), BarcodeSettings::FromString(record->PreviewSettings().toUtf8()));
    }
    return records;
}

// The settings without the entries of the keys.
std::shared_ptr<BarcodeSettings> Without(const BarcodeSettings& settings, const QStringList& keys)
{
    auto made = std::make_shared<BarcodeSettings>();
    for (std::int64_t i = 0; i < settings.Count(); ++i) {
        if (!keys.contains(settings.Key(i), Qt::CaseInsensitive)) made->Add(settings.Key(i), settings.Value(i));
    }
    return made;
}

// The settings with the entries given first, in place of any of their keys.
std::shared_ptr<BarcodeSettings> WithFirst(const std::vector<std::pair<QString, QString>>& first,
                                           const BarcodeSettings& rest)
{
    QStringList keys;
    for (const auto& entry : first) keys << entry.first;
    const auto others = Without(rest, keys);
    auto made = std::make_shared<BarcodeSettings>();
    for (const auto& [key, value] : first) made->Add(key, value);
    for (std::int64_t i = 0; i < others->Count(); ++i) made->Add(others->Key(i), others->Value(i));
    return made;
}

// The entries a message names as a form to write, each quoted whole: "Key: Value".
std::vector<std::pair<QString, QString>> FormsNamed(const QString& message)
{
    static const QRegularExpression form(QStringLiteral("\"([A-Za-z][A-Za-z0-9 -]*): ([^\"]+)\""));
    std::vector<std::pair<QString, QString>> forms;
    for (auto it = form.globalMatch(message); it.hasNext();) {
        const auto match = it.next();
        forms.emplace_back(match.captured(1), match.captured(2));
    }
    return forms;
}

// A value libzint encodes in the symbology, of a few of every kind; none
// where it takes none of them.
std::optional<QByteArray> ZintValue(std::int64_t symbology)
{
    for (const char* text : {"12345", "1234567", "12345678", "1234567890", "12345678901", "123456789012",
                             "1234567890128", "[01]09501101530003", "ABC123", "ABCD"}) {
        const std::unique_ptr<zint_symbol, void (*)(zint_symbol*)> symbol(ZBarcode_Create(), ZBarcode_Delete);
        symbol->symbology = int(symbology);
        if (symbology == BARCODE_GS1_128 || symbology == BARCODE_DBAR_EXP) symbol->input_mode = GS1_MODE;
        if (ZBarcode_Encode(symbol.get(), reinterpret_cast<const unsigned char*>(text), int(qstrlen(text))) <
            ZINT_ERROR) {
            return QByteArray(text);
        }
    }
    return std::nullopt;
}

// The record misnamed (a "Symbology" entry of the name given, no "Library")
// is refused naming "Symbology" in words that name a form; written so, it is
// refused for none of the form's keys, and draws where drawn is set.
void ExpectFormThatDraws(const BarcodeSettings& record, const QString& misnamed, const QStringList& formKeys,
                         int* drawn = nullptr)
{
    SCOPED_TRACE(misnamed.toStdString());
    const auto refused = WithFirst({{QStringLiteral("Symbology"), misnamed}},
                                   *Without(record, {QStringLiteral("Library"), QStringLiteral("Symbology")}));
    const auto judged = DocumentVerdict::Judged(refused);
    ASSERT_TRUE(judged.has_value()) << refused->ToString().toStdString();
    EXPECT_EQ(judged->key, QStringLiteral("Symbology"));
    const auto forms = FormsNamed(judged->message);
    QStringList named;
    for (const auto& entry : forms) named << entry.first;
    EXPECT_EQ(named, formKeys) << judged->message.toStdString();
    // The keys of the form are those the refusal names besides its own.
    for (const QString& key : formKeys) {
        if (key != judged->key) {
            EXPECT_TRUE(judged->names.contains(key)) << key.toStdString();
        }
    }
    const auto mended = WithFirst(forms, *refused);
    const auto again = DocumentVerdict::Judged(mended);
    if (!drawn) {
        EXPECT_FALSE(again.has_value()) << mended->ToString().toStdString() << again->message.toStdString();
    } else if (!again) {
        ++*drawn;
    } else {
        EXPECT_FALSE(formKeys.contains(again->key)) << again->message.toStdString();
    }
}

TEST(SymbologyRefusalForm, EachRecordMisnamedIsRefusedNamingAFormThatDraws)
{
    const QStringList libraryForm = {QStringLiteral("Library"), QStringLiteral("Symbology ID"),
                                     QStringLiteral("Symbology")};
    QSet<Generators> kinds;
    for (const auto& [kind, record] : Records()) {
        ASSERT_FALSE(DocumentVerdict::Judged(record).has_value()) << record->ToString().toStdString();
        if (kinds.contains(kind)) continue;
        kinds.insert(kind);
        // A kind's name in small letters without its blanks and hyphens, then
        // with its last letter or digit doubled.
        QString folded;
        for (const QChar c : Zephral::StringValue(kind)) {
            if (c.isLetterOrNumber()) folded += c.toLower();
        }
        for (const QString& misspelt : {folded, folded + folded.back()}) {
            Generators read = Generators::None;
            Zephral::StringValue(read, misspelt);
            if (read == Generators::None) ExpectFormThatDraws(*record, misspelt, {QStringLiteral("Symbology")});
        }
    }
    EXPECT_GT(kinds.size(), 20);
}

// Every symbology of the generator's own table, with a value libzint
// encodes: named by the generator's name and by its own name where that is
// no name of the tool's.
TEST(SymbologyRefusalForm, EachGeneratorSymbologyMisnamedIsRefusedNamingItsLibraryForm)
{
    const QStringList libraryForm = {QStringLiteral("Library"), QStringLiteral("Symbology ID"),
                                     QStringLiteral("Symbology")};
    int symbologies = 0, drawn = 0;
    for (std::int64_t number = 1; number < 256; ++number) {
        if (!ZephralZint::HasSymbology(number)) continue;
        const auto value = ZintValue(number);
        if (!value) continue;
        ++symbologies;
        BarcodeSettings record;
        record.Add(QStringLiteral("Symbology ID"), QString::number(number));
        record.Add(QStringLiteral("Value"), QString::fromLatin1(value->toBase64()));
        ExpectFormThatDraws(record, ZephralZint::LibraryName, libraryForm, &drawn);
        const QString own = ZephralZint::SymbologyDescription(number);
        Generators same = Generators::None;
        Zephral::StringValue(same, own);
        if (same == Generators::None) ExpectFormThatDraws(record, own, libraryForm, &drawn);
    }
    EXPECT_GT(symbologies, 50);
    // Most values libzint takes draw as written.
    EXPECT_GT(drawn, symbologies);
}

// Where no name is near, the words send the user to the help, which lists
// every kind the catalogue's records are of, and the generator's form.
TEST(SymbologyRefusalForm, TheHelpListsEveryKindOfTheCatalogue)
{
    const auto judged = DocumentVerdict::Judged(BarcodeSettings::FromString("% Symbology: Nonsense\n% Value: 1\n"));
    ASSERT_TRUE(judged.has_value());
    EXPECT_EQ(judged->message.toStdString(),
              "unknown symbology \"Nonsense\"; \"tessaly-render --help\" lists the symbologies it takes.");
    const RenderToolRun::ToolRun help = RenderToolRun::Start(RenderToolRun::Tool(), {"--help"});
    ASSERT_EQ(help.exitCode, 0);
    const qsizetype from = help.error.indexOf(QStringLiteral("Symbologies, written \"Symbology: NAME\":\n"));
    const qsizetype to = help.error.indexOf(QStringLiteral("and the generator's"));
    ASSERT_GE(from, 0) << help.error.toStdString();
    ASSERT_GT(to, from);
    QSet<QString> listed;
    const QString names = help.error.mid(from, to - from).section(QLatin1Char('\n'), 1).simplified();
    for (const QString& name : names.split(QStringLiteral(", "))) listed.insert(name.trimmed());
    for (const auto& [kind, record] : Records()) {
        if (kind == Generators::Zint) continue;
        EXPECT_TRUE(listed.contains(Zephral::StringValue(kind))) << Zephral::StringValue(kind).toStdString();
    }
    EXPECT_TRUE(help.error.contains(QStringLiteral("\"Library: Barcode Generator\""))) << help.error.toStdString();
}

// The tool itself: the generator's PostNet named by the generator's name
// is refused in the words naming the Library form, which it then draws.
TEST(SymbologyRefusalForm, TheToolDrawsTheFormItsWordsName)
{
    const QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray value = "% Value: " + QByteArray("12345").toBase64() + "\n";
    const RenderToolRun::ToolRun refused =
        RenderToolRun::Render(dir, "% Symbology: Barcode Generator\n% Symbology ID: 40\n" + value, "eps");
    EXPECT_EQ(refused.exitCode, 2);
    EXPECT_TRUE(refused.error.contains(QStringLiteral(
        "it draws \"PostNet\", written \"Library: Barcode Generator\" with \"Symbology ID: 40\" and \"Symbology: "
        "PostNet\"")))
        << refused.error.toStdString();
    QByteArray form;
    for (const auto& [key, written] : FormsNamed(refused.error)) form += "% " + (key + ": " + written).toUtf8() + "\n";
    const RenderToolRun::ToolRun drawn = RenderToolRun::Render(dir, form + value, "eps");
    EXPECT_EQ(drawn.exitCode, 0) << drawn.error.toStdString();
    const RenderToolRun::ToolRun unknown = RenderToolRun::Render(dir, "% Symbology: PostNet\n" + value, "eps");
    EXPECT_EQ(unknown.exitCode, 2);
    EXPECT_TRUE(unknown.error.contains(QStringLiteral(
        "unknown symbology \"PostNet\": the generator draws it, written \"Library: Barcode Generator\" with "
        "\"Symbology ID: 40\" and \"Symbology: PostNet\"")))
        << unknown.error.toStdString();
}

} // namespace

namespace {

// The words table's figures, printed with TESSALY_WORDS_TABLE set: each
// group's refusals and those whose form draws what was named.
struct Tally {
    const char* group;
    int refused = 0;
    int drawn = 0;
    int read = 0; // of those drawn, read back by zxing-cpp as the symbology named
    ~Tally()
    {
        if (std::getenv("TESSALY_WORDS_TABLE"))
            std::cout << group << "\t" << drawn << " of " << refused << ", " << read << " read back\n";
    }
};

// The name with one letter replaced, two letters side by side swapped, and
// two letters replaced: its first letters, so that no other name of the
// table is as near.
QStringList Misspellings(const QString& name)
{
    std::vector<qsizetype> letters;
    for (qsizetype i = 0; i < name.size(); ++i) {
        if (name[i].isLetter()) letters.push_back(i);
    }
    const auto replaced = [&](QString text, qsizetype at) {
        text[at] = text[at].toLower() == u'q' ? u'x' : u'q';
        return text;
    };
    QStringList spellings;
    if (letters.empty()) return spellings;
    spellings << replaced(name, letters[0]);
    for (qsizetype i = 0; i + 1 < name.size(); ++i) {
        if (!name[i].isLetter() || !name[i + 1].isLetter() || name[i].toLower() == name[i + 1].toLower()) continue;
        QString swapped = name;
        std::swap(swapped[i], swapped[i + 1]);
        spellings << swapped;
        break;
    }
    if (letters.size() > 2) spellings << replaced(replaced(name, letters[0]), letters[1]);
    return spellings;
}

// Whether the text is a name the tool takes: a kind's or a symbology of the generator's.
bool Named(const QString& text)
{
    Generators kind = Generators::None;
    Zephral::StringValue(kind, text);
    return kind != Generators::None || ZephralZint::SymbologyNamed(text) >= 0;
}

// The settings as the refusal's words mend them: each form named in place of
// its key's entries, and a refused "Library" of no form left out.
std::shared_ptr<BarcodeSettings> Mended(const BarcodeSettings& settings, const DocumentVerdict::Judgement& judged)
{
    const auto forms = FormsNamed(judged.message);
    const bool libraryNamed = std::any_of(forms.begin(), forms.end(), [](const auto& entry) {
        return entry.first.compare(QStringLiteral("Library"), Qt::CaseInsensitive) == 0;
    });
    if (judged.key == QStringLiteral("Library") && !libraryNamed)
        return WithFirst(forms, *Without(settings, {QStringLiteral("Library")}));
    return WithFirst(forms, settings);
}

// What zxing-cpp reads of what the tool draws of the settings; invalid where
// it draws nothing.
TestSupport::Decoded ToolRead(const BarcodeSettings& settings)
{
    const QTemporaryDir dir;
    const RenderToolRun::ToolRun run = RenderToolRun::Render(dir, settings.ToString() + "% Output DPI: 300\n", "png");
    if (run.exitCode != 0) return {};
    TestSupport::DecodeOptions options;
    options.codabarStartStop = true;
    return TestSupport::DecodeOneWith(TestSupport::OnWhite(QImage(dir.filePath("out.png")), 20), options);
}

// The forms as one text, "Key: Value" each, for a comparison's message.
std::string FormsText(const std::vector<std::pair<QString, QString>>& forms)
{
    QStringList entries;
    for (const auto& [key, value] : forms) entries << key + QStringLiteral(": ") + value;
    return entries.join(QStringLiteral(" | ")).toStdString();
}

// The zint symbology the tool draws of the settings, as the generator holds
// it once they are applied; -1 where they are refused or draw another encoder.
std::int64_t DrawnSymbology(const std::shared_ptr<BarcodeSettings>& settings)
{
    if (DocumentVerdict::Judged(settings)) return -1;
    try {
        const auto layer = DocumentVerdict::Applied(settings);
        const auto* generator = dynamic_cast<const ZephralZint*>(layer->GetBase().get());
        return generator && generator->ReadsSymbologyNumber() ? generator->Symbology() : -1;
    } catch (const DocumentVerdict::Refused&) {
        return -1;
    }
}

// The judgements agree: both draw, or both refuse the same entry alike.
bool SameJudgement(const std::shared_ptr<BarcodeSettings>& one, const std::shared_ptr<BarcodeSettings>& other)
{
    const auto a = DocumentVerdict::Judged(one);
    const auto b = DocumentVerdict::Judged(other);
    return a.has_value() == b.has_value() && (!a || (a->key == b->key && a->message == b->message));
}

// The generator's settings of the symbology with the value, with its number
// or without.
std::shared_ptr<BarcodeSettings> GeneratorSettings(std::int64_t number, const QByteArray& value, bool withNumber,
                                                   bool withLibrary = true)
{
    auto settings = std::make_shared<BarcodeSettings>();
    if (withLibrary) settings->Add(QStringLiteral("Library"), ZephralZint::LibraryName);
    if (withNumber) settings->Add(QStringLiteral("Symbology ID"), QString::number(number));
    settings->Add(QStringLiteral("Symbology"), ZephralZint::SymbologyDescription(number));
    settings->Add(QStringLiteral("Value"), QString::fromLatin1(value.toBase64()));
    return settings;
}

} // namespace

// Every name of the catalogue's kinds misspelt by one or two letters is
// refused naming it, and the form drawn is read as the record itself.
TEST(SymbologyRefusalForm, EachCatalogueNameMisspeltNamesItsOwnName)
{
    Tally tally{"catalogue names misspelt"};
    QSet<Generators> kinds;
    for (const auto& [kind, record] : Records()) {
        if (kind == Generators::Zint || kinds.contains(kind)) continue;
        kinds.insert(kind);
        const QString name = Zephral::StringValue(kind);
        const auto rest = Without(*record, {QStringLiteral("Library"), QStringLiteral("Symbology")});
        std::shared_ptr<BarcodeSettings> drawn;
        for (const QString& misspelt : Misspellings(name)) {
            if (Named(misspelt)) continue;
            SCOPED_TRACE(misspelt.toStdString());
            const auto refused = WithFirst({{QStringLiteral("Symbology"), misspelt}}, *rest);
            const auto judged = DocumentVerdict::Judged(refused);
            ++tally.refused;
            if (!judged) {
                ADD_FAILURE() << "drawn";
                continue;
            }
            EXPECT_EQ(judged->key, QStringLiteral("Symbology"));
            const auto forms = FormsNamed(judged->message);
            EXPECT_EQ(FormsText(forms), FormsText({{QStringLiteral("Symbology"), name}}))
                << judged->message.toStdString();
            const auto mended = Mended(*refused, *judged);
            const bool draws = !DocumentVerdict::Judged(mended) && DocumentVerdict::KindOf(*mended) == kind;
            EXPECT_TRUE(draws) << mended->ToString().toStdString();
            if (draws) {
                ++tally.drawn;
                drawn = mended;
            }
        }
        // What the form draws reads as the record does, where zxing-cpp reads it.
        if (!drawn) continue;
        SCOPED_TRACE(name.toStdString());
        const TestSupport::Decoded expected = ToolRead(*record);
        if (!expected.valid) continue;
        const TestSupport::Decoded read = ToolRead(*drawn);
        EXPECT_EQ(read.format, expected.format);
        EXPECT_EQ(read.text, expected.text);
        if (read.valid && read.format == expected.format && read.text == expected.text) ++tally.read;
    }
    EXPECT_GT(kinds.size(), 20);
}

// Every symbology of the generator's table named by its own name with its
// number draws; without the number (other than the one a new generator
// draws) it is refused naming the form with its own number, which draws as
// the named form does: what libzint draws of the symbology, where
// zxing-cpp reads that.
TEST(SymbologyRefusalForm, EachGeneratorNameWithoutItsNumberNamesItsOwnNumber)
{
    Tally tally{"generator names without their number"};
    const std::int64_t held = ZephralZint().Symbology();
    for (std::int64_t number = 1; number < 256; ++number) {
        if (!ZephralZint::HasSymbology(number)) continue;
        const auto value = ZintValue(number);
        if (!value) continue;
        const QString name = ZephralZint::SymbologyDescription(number);
        SCOPED_TRACE(name.toStdString());
        const auto named = GeneratorSettings(number, *value, true);
        // Named with its number, the generator's entries are not refused.
        if (const auto judged = DocumentVerdict::Judged(named)) {
            EXPECT_FALSE(
                QStringList({QStringLiteral("Library"), QStringLiteral("Symbology ID"), QStringLiteral("Symbology")})
                    .contains(judged->key))
                << judged->message.toStdString();
        }
        // With its "Library" and without, where its name is no kind's.
        Generators kind = Generators::None;
        Zephral::StringValue(kind, name);
        // A name two symbologies share is the first one's.
        if (ZephralZint::SymbologyNamed(name) != number) continue;
        // The settings the words lead to with the generator's "Library".
        std::shared_ptr<BarcodeSettings> drawn;
        for (const bool library : {true, false}) {
            if (!library && kind != Generators::None) continue;
            const auto unnumbered = GeneratorSettings(number, *value, false, library);
            const auto judged = DocumentVerdict::Judged(unnumbered);
            if (number == held && library) {
                EXPECT_TRUE(SameJudgement(unnumbered, named));
                drawn = unnumbered;
                continue;
            }
            ++tally.refused;
            if (!judged) {
                ADD_FAILURE() << "drawn";
                continue;
            }
            EXPECT_EQ(judged->key, QStringLiteral("Symbology"));
            const auto forms = FormsNamed(judged->message);
            EXPECT_EQ(FormsText(forms), FormsText({{QStringLiteral("Library"), ZephralZint::LibraryName},
                                                   {QStringLiteral("Symbology ID"), QString::number(number)},
                                                   {QStringLiteral("Symbology"), name}}))
                << judged->message.toStdString();
            const auto mended = Mended(*unnumbered, *judged);
            const bool draws =
                SameJudgement(mended, named) && (DocumentVerdict::Judged(named) || DrawnSymbology(mended) == number);
            EXPECT_TRUE(draws) << mended->ToString().toStdString();
            if (draws) ++tally.drawn;
            if (draws && library) drawn = mended;
        }
        if (!drawn || DocumentVerdict::Judged(drawn)) continue;
        const TestSupport::Decoded expected = TestSupport::DecodeOne(TestSupport::OnWhite(
            TestSupport::ZintRaster(int(number), *value, 4, -1, -1,
                                    number == BARCODE_GS1_128 || number == BARCODE_DBAR_EXP ? GS1_MODE : DATA_MODE),
            20));
        // zxing-cpp reads the symbology where it reads libzint's own drawing as the value.
        if (!expected.valid || !expected.text.contains(QString::fromLatin1(*value))) continue;
        const TestSupport::Decoded read = ToolRead(*drawn);
        EXPECT_EQ(read.format, expected.format);
        EXPECT_EQ(read.text, expected.text);
        if (read.valid && read.format == expected.format && read.text == expected.text) ++tally.read;
    }
}

// A "Symbology ID" the generator does not have is refused naming the form of
// the symbology its "Symbology" names, which draws as that form does; with
// no such name it sends the user to the help, which lists every symbology
// of the generator's with its number, each of which draws.
TEST(SymbologyRefusalForm, AnUnknownNumberNamesTheNamedFormOrTheList)
{
    Tally named{"unknown numbers beside a generator name"};
    Tally listed{"unknown numbers beside no name"};
    QStringList unknown = {QStringLiteral("9999"), QStringLiteral("x"), QString()};
    std::int64_t last = 0;
    for (std::int64_t number = 0; number < 256; ++number) {
        if (ZephralZint::HasSymbology(number)) last = number;
    }
    for (std::int64_t number = 0; number < 256; ++number) {
        if (ZephralZint::HasSymbology(number)) continue;
        if (unknown.size() == 3 || number == last + 1) unknown << QString::number(number);
    }
    const QString list =
        QStringLiteral("\"tessaly-render --help\" lists the generator's symbologies and their numbers.");
    for (const QString& id : unknown) {
        SCOPED_TRACE(id.toStdString());
        const auto written = [&](std::int64_t number, const QByteArray& value, bool withName) {
            auto settings = std::make_shared<BarcodeSettings>();
            settings->Add(QStringLiteral("Library"), ZephralZint::LibraryName);
            settings->Add(QStringLiteral("Symbology ID"), id);
            if (withName) settings->Add(QStringLiteral("Symbology"), ZephralZint::SymbologyDescription(number));
            settings->Add(QStringLiteral("Value"), QString::fromLatin1(value.toBase64()));
            return settings;
        };
        // Beside no name: the help's list.
        ++listed.refused;
        if (const auto judged = DocumentVerdict::Judged(written(0, "12345", false))) {
            EXPECT_EQ(judged->key, QStringLiteral("Symbology ID"));
            const bool sent = judged->message.endsWith(list) && FormsNamed(judged->message).empty();
            EXPECT_TRUE(sent) << judged->message.toStdString();
            if (sent) ++listed.drawn;
        } else {
            ADD_FAILURE() << "drawn";
        }
        // Beside each name of the generator's: that name's form.
        for (std::int64_t number = 1; number < 256; ++number) {
            if (!ZephralZint::HasSymbology(number)) continue;
            if (ZephralZint::SymbologyNamed(ZephralZint::SymbologyDescription(number)) != number) continue;
            const auto value = ZintValue(number);
            if (!value) continue;
            SCOPED_TRACE(number);
            const auto right = GeneratorSettings(number, *value, true);
            const auto refused = written(number, *value, true);
            ++named.refused;
            const auto judged = DocumentVerdict::Judged(refused);
            if (!judged) {
                ADD_FAILURE() << "drawn";
                continue;
            }
            EXPECT_EQ(judged->key, QStringLiteral("Symbology ID"));
            const auto mended = Mended(*refused, *judged);
            const bool draws = !FormsNamed(judged->message).empty() && SameJudgement(mended, right) &&
                               (DocumentVerdict::Judged(right) || DrawnSymbology(mended) == number);
            EXPECT_TRUE(draws) << judged->message.toStdString();
            if (draws) ++named.drawn;
        }
    }
    // The help's list: each symbology of the generator with its number.
    const RenderToolRun::ToolRun help = RenderToolRun::Start(RenderToolRun::Tool(), {"--help"});
    ASSERT_EQ(help.exitCode, 0);
    const QString heading =
        QStringLiteral("The generator's symbologies, written \"Symbology ID: NUMBER\" and \"Symbology: NAME\":\n");
    const qsizetype from = help.error.indexOf(heading);
    ASSERT_GE(from, 0) << help.error.toStdString();
    const QString text = help.error.mid(from + heading.size()).section(QStringLiteral("\n\n"), 0, 0).simplified();
    std::map<std::int64_t, QString> numbers;
    static const QRegularExpression entry(QStringLiteral("(\\d+) ([^,]+)"));
    for (auto it = entry.globalMatch(text); it.hasNext();) {
        const auto match = it.next();
        numbers[match.captured(1).toLongLong()] = match.captured(2).trimmed();
    }
    for (std::int64_t number = 0; number < 256; ++number) {
        SCOPED_TRACE(number);
        EXPECT_EQ(numbers.count(number), ZephralZint::HasSymbology(number) ? 1u : 0u);
        if (!numbers.count(number)) continue;
        EXPECT_EQ(numbers[number], ZephralZint::SymbologyDescription(number));
        const auto value = ZintValue(number);
        if (!value) continue;
        auto written = std::make_shared<BarcodeSettings>();
        written->Add(QStringLiteral("Library"), ZephralZint::LibraryName);
        written->Add(QStringLiteral("Symbology ID"), QString::number(number));
        written->Add(QStringLiteral("Symbology"), numbers[number]);
        written->Add(QStringLiteral("Value"), QString::fromLatin1(value->toBase64()));
        if (const auto judged = DocumentVerdict::Judged(written)) {
            EXPECT_NE(judged->key, QStringLiteral("Symbology ID")) << judged->message.toStdString();
            EXPECT_NE(judged->key, QStringLiteral("Symbology")) << judged->message.toStdString();
        }
    }
}

// A "Library" is the name of one of the tool's encoders in any letter case;
// one misspelt is refused naming the nearest, and one far from every name
// naming the settings without it, each form drawing the record named.
TEST(SymbologyRefusalForm, AMisspeltLibraryNamesTheNearestOrTheSettingsWithoutIt)
{
    Tally near{"libraries misspelt"};
    Tally far{"libraries of no name"};
    QSet<Generators> kinds;
    for (const auto& [kind, record] : Records()) {
        if (kinds.contains(kind)) continue;
        kinds.insert(kind);
        const QString name = Zephral::StringValue(kind);
        SCOPED_TRACE(name.toStdString());
        const auto rest = Without(*record, {QStringLiteral("Library")});
        // The record with its own library in small letters draws.
        const auto own = WithFirst({{QStringLiteral("Library"), name.toLower()}}, *rest);
        EXPECT_FALSE(DocumentVerdict::Judged(own).has_value()) << DocumentVerdict::Judged(own)->message.toStdString();
        const QStringList spellings = Misspellings(name) << QStringLiteral("Foo");
        for (const QString& misspelt : spellings) {
            if (Named(misspelt)) continue;
            SCOPED_TRACE(misspelt.toStdString());
            const bool isFar = misspelt == QStringLiteral("Foo");
            // Far from every library, the record's "Symbology" names the form.
            Generators byName = Generators::None;
            Zephral::StringValue(byName, rest->Value(QStringLiteral("Symbology")));
            if (isFar && byName != kind) continue;
            Tally& tally = isFar ? far : near;
            const auto refused = WithFirst({{QStringLiteral("Library"), misspelt}}, *rest);
            ++tally.refused;
            const auto judged = DocumentVerdict::Judged(refused);
            if (!judged) {
                ADD_FAILURE() << "drawn";
                continue;
            }
            EXPECT_EQ(judged->key, QStringLiteral("Library")) << judged->message.toStdString();
            const auto forms = FormsNamed(judged->message);
            const std::pair<QString, QString> form =
                isFar ? std::pair{QStringLiteral("Symbology"), name} : std::pair{QStringLiteral("Library"), name};
            EXPECT_EQ(FormsText(forms), FormsText({form})) << judged->message.toStdString();
            const auto mended = Mended(*refused, *judged);
            const bool draws = !DocumentVerdict::Judged(mended) && DocumentVerdict::KindOf(*mended) == kind;
            EXPECT_TRUE(draws) << mended->ToString().toStdString();
            if (draws) ++tally.drawn;
        }
    }
}

// Each catalogue name beside the generator's library, in other letter cases
// and misspelt, without a number: the words name one form, and that form
// draws the name: the settings without "Library" where the generator has no
// symbology of the name (the record's own entries), else the generator's
// symbology of that name (with a value libzint encodes, judged as that
// symbology written with its number is); read back as the record, or as
// libzint's own drawing, where zxing-cpp reads that.
TEST(SymbologyRefusalForm, EachCatalogueNameBesideTheGeneratorsLibraryNamesAFormThatDrawsIt)
{
    Tally accepted{"catalogue names beside the generator's library"};
    Tally misspelt{"catalogue names beside the generator's library misspelt"};
    const QString library = ZephralZint::LibraryName;
    QStringList libraries = {library, library.toLower(), library.toUpper()};
    for (const QString& spelling : Misspellings(library) + Misspellings(library.toLower())) {
        Generators read = Generators::None;
        Zephral::StringValue(read, spelling);
        if (read == Generators::None) libraries << spelling;
    }
    const QStringList selectors = {QStringLiteral("Library"), QStringLiteral("Symbology ID"),
                                   QStringLiteral("Symbology")};
    QSet<Generators> kinds;
    for (const auto& [kind, record] : Records()) {
        if (kind == Generators::Zint || kinds.contains(kind)) continue;
        kinds.insert(kind);
        const QString name = Zephral::StringValue(kind);
        SCOPED_TRACE(name.toStdString());
        const std::int64_t twin = ZephralZint::SymbologyNamed(name);
        const auto value = twin >= 0 ? ZintValue(twin) : std::nullopt;
        if (twin >= 0 && !value) continue;
        // The form the words name, and the settings it is written beside.
        const auto right =
            twin >= 0 ? GeneratorSettings(twin, *value, true) : Without(*record, {QStringLiteral("Library")});
        const auto rest = Without(*right, selectors);
        std::vector<std::pair<QString, QString>> form;
        for (std::int64_t i = 0; i < right->Count(); ++i) {
            if (selectors.contains(right->Key(i))) form.emplace_back(right->Key(i), right->Value(i));
        }
        TestSupport::Decoded expected;
        if (twin >= 0) {
            expected = TestSupport::DecodeOne(TestSupport::OnWhite(
                TestSupport::ZintRaster(int(twin), *value, 4, -1, -1,
                                        twin == BARCODE_GS1_128 || twin == BARCODE_DBAR_EXP ? GS1_MODE : DATA_MODE),
                20));
            if (!expected.text.contains(QString::fromLatin1(*value))) expected.valid = false;
        } else {
            expected = ToolRead(*record);
        }
        // Whether each form drawn reads back as expected, read once.
        std::map<QByteArray, bool> readBack;
        for (const QString& spelling : libraries) {
            Generators read = Generators::None;
            Zephral::StringValue(read, spelling);
            Tally& tally = read == Generators::Zint ? accepted : misspelt;
            for (const QString& symbology : {name, name.toLower()}) {
                SCOPED_TRACE((spelling + QStringLiteral(" / ") + symbology).toStdString());
                const auto settings =
                    WithFirst({{QStringLiteral("Library"), spelling}, {QStringLiteral("Symbology"), symbology}}, *rest);
                const auto judged = DocumentVerdict::Judged(settings);
                std::shared_ptr<BarcodeSettings> mended = settings;
                if (judged) {
                    ++tally.refused;
                    EXPECT_EQ(FormsText(FormsNamed(judged->message)), FormsText(form)) << judged->message.toStdString();
                    for (const auto& [key, written] : FormsNamed(judged->message)) {
                        if (key != judged->key) {
                            EXPECT_TRUE(judged->names.contains(key)) << key.toStdString();
                        }
                    }
                    mended = Mended(*settings, *judged);
                } else {
                    // Drawn as written only where the generator draws the name without its number.
                    EXPECT_EQ(twin, ZephralZint().Symbology()) << "drawn";
                }
                const bool draws =
                    SameJudgement(mended, right) &&
                    (DocumentVerdict::Judged(right) ||
                     (twin >= 0 ? DrawnSymbology(mended) == twin : DocumentVerdict::KindOf(*mended) == kind));
                EXPECT_TRUE(draws) << mended->ToString().toStdString();
                if (draws && judged) ++tally.drawn;
                if (!draws || !expected.valid || DocumentVerdict::Judged(mended)) continue;
                const QByteArray text = mended->ToString();
                if (!readBack.count(text)) {
                    const TestSupport::Decoded read = ToolRead(*mended);
                    EXPECT_EQ(read.format, expected.format) << text.toStdString();
                    EXPECT_EQ(read.text, expected.text) << text.toStdString();
                    readBack[text] = read.valid && read.format == expected.format && read.text == expected.text;
                }
                if (readBack[text] && judged) ++tally.read;
            }
        }
    }
    EXPECT_GT(kinds.size(), 20);
}

// The generator misspelt beside one of its own symbologies without its
// number: each refusal in turn names a form, and the forms draw the
// symbology named, as the tool reads it.
TEST(SymbologyRefusalForm, TheFormsNamedInTurnDrawTheGeneratorsSymbology)
{
    const std::int64_t postNet = ZephralZint::SymbologyNamed(QStringLiteral("PostNet"));
    ASSERT_GT(postNet, 0);
    const QByteArray value = "12345";
    auto settings = GeneratorSettings(postNet, value, false);
    settings = WithFirst({{QStringLiteral("Library"), QStringLiteral("Barcode Generater")}}, *settings);
    QStringList keys;
    for (int step = 0; step < 4; ++step) {
        const auto judged = DocumentVerdict::Judged(settings);
        if (!judged) break;
        keys << judged->key;
        ASSERT_FALSE(FormsNamed(judged->message).empty()) << judged->message.toStdString();
        settings = Mended(*settings, *judged);
    }
    EXPECT_EQ(keys, QStringList({QStringLiteral("Library"), QStringLiteral("Symbology")}));
    EXPECT_TRUE(SameJudgement(settings, GeneratorSettings(postNet, value, true)));
    EXPECT_FALSE(DocumentVerdict::Judged(settings).has_value());
    const QTemporaryDir dir;
    const RenderToolRun::ToolRun drawn = RenderToolRun::Render(dir, settings->ToString(), "png");
    EXPECT_EQ(drawn.exitCode, 0) << drawn.error.toStdString();
}

// The tool itself, for one case of each kind of the table: it refuses in
// the verdict's words, and the forms its words name in turn draw the
// symbology named.
TEST(SymbologyRefusalForm, TheToolsWordsLeadToTheSymbologyNamed)
{
    const auto records = Records();
    ASSERT_FALSE(records.empty());
    const auto& [kind, record] = records.front();
    const std::int64_t held = ZephralZint().Symbology();
    std::int64_t number = 1;
    while (number < 256 && (number == held || !ZephralZint::HasSymbology(number) || !ZintValue(number) ||
                            ZephralZint::SymbologyNamed(ZephralZint::SymbologyDescription(number)) != number))
        ++number;
    ASSERT_LT(number, 256);
    std::int64_t unknown = 1;
    while (ZephralZint::HasSymbology(unknown)) ++unknown;
    const auto generator = GeneratorSettings(number, *ZintValue(number), false);
    struct Case {
        const char* what;
        std::shared_ptr<BarcodeSettings> settings;
        Generators kind;    // the encoder the forms draw
        std::int64_t drawn; // its zint symbology; -1 for another encoder
    };
    const Case cases[] = {
        {"a catalogue name misspelt",
         WithFirst({{QStringLiteral("Symbology"), Misspellings(Zephral::StringValue(kind)).value(1)}},
                   *Without(*record, {QStringLiteral("Library"), QStringLiteral("Symbology")})),
         kind, -1},
        {"a generator name without its number", generator, Generators::Zint, number},
        {"an unknown number beside a generator name",
         WithFirst({{QStringLiteral("Symbology ID"), QString::number(unknown)}}, *generator), Generators::Zint, number},
        {"a library misspelt beside a generator name",
         WithFirst({{QStringLiteral("Library"), Misspellings(ZephralZint::LibraryName).value(0)}}, *generator),
         Generators::Zint, number},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto settings = c.settings;
        const QTemporaryDir dir;
        RenderToolRun::ToolRun run = RenderToolRun::Render(dir, settings->ToString(), "png");
        EXPECT_EQ(run.exitCode, 2);
        for (int step = 0; step < 3 && run.exitCode == 2; ++step) {
            const auto judged = DocumentVerdict::Judged(settings);
            ASSERT_TRUE(judged.has_value());
            EXPECT_EQ(run.error.trimmed(), QStringLiteral("tessaly-render: ") + judged->message);
            settings = Mended(*settings, DocumentVerdict::Judgement{run.error.trimmed(), judged->key});
            run = RenderToolRun::Render(dir, settings->ToString(), "png");
        }
        EXPECT_EQ(run.exitCode, 0) << run.error.toStdString();
        EXPECT_EQ(DocumentVerdict::KindOf(*settings), c.kind);
        EXPECT_EQ(DrawnSymbology(settings), c.drawn);
    }
}
