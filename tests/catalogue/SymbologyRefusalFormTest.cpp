// A refusal of the symbology a settings text names says how to write one
// that draws: every record of the catalogue's own table, its name written
// as the generator's own or misspelt, is refused in words naming a form
// (quoted "Key: Value" entries), and the record with that form drawn.
#include "RenderToolRun.h"
#include "catalogue/CatalogueTables.h"
#include "catalogue/DocumentVerdict.h"
#include "catalogue/Generators.h"
#include "catalogue/Symbology.h"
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
              "unknown symbology \"Nonsense\"; \"tessaly-render --help\" lists the symbologies it takes");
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
