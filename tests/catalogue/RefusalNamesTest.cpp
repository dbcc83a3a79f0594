// A judgement says in data which other entries its reason names: generated
// over every encoder's keys (those it reads and writes, its derived entries
// included) and the artwork's, each given texts it may refuse, beside a new
// encoder's settings and beside the catalogue's sample of the kind. Each
// refusal's names are the keys its words quote, besides its own, and a
// refusal that quotes none names none.
#include "catalogue/CatalogueTables.h"
#include "catalogue/DocumentVerdict.h"
#include "catalogue/Generators.h"
#include "catalogue/Symbology.h"
#include "engine/ArtisticLayer.h"
#include "engine/BarcodeBase.h"
#include "engine/BarcodeSettings.h"
#include "engine/OCRFonts.h"
#include "platform/DataTable.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>

#include <map>
#include <memory>
#include <vector>

namespace {

using Zephral::Generators;
using Zephral::Symbology;
using Zephral::CatalogueTables::kSymbologyMinimum;
using Zephral::CatalogueTables::SymbologyTable;

// The first sample of each kind in the catalogue's table.
std::map<Generators, std::shared_ptr<BarcodeSettings>> Samples()
{
    OCRFonts::Load();
    const QJsonArray table =
        Platform::DataTable::UnpackJson(QStringLiteral("symbologies"), QByteArray(SymbologyTable),
                                        Platform::DataTable::OutputLimit::AtLeast(kSymbologyMinimum))
            .array();
    std::map<Generators, std::shared_ptr<BarcodeSettings>> samples;
    for (const QJsonValue& element : table) {
        const auto record = Symbology::FromDictionary(element.toObject());
        if (record->PreviewSettings().isEmpty() || samples.count(record->Generator())) continue;
        samples[record->Generator()] = BarcodeSettings::FromString(record->PreviewSettings().toUtf8());
    }
    return samples;
}

// The settings with the last entry of the key given the text, or the entry
// added where there is none.
std::shared_ptr<BarcodeSettings> With(const BarcodeSettings& settings, const QString& key, const QString& text)
{
    auto made = std::make_shared<BarcodeSettings>();
    std::int64_t last = -1;
    for (std::int64_t i = 0; i < settings.Count(); ++i) {
        if (settings.Key(i).compare(key, Qt::CaseInsensitive) == 0) last = i;
    }
    for (std::int64_t i = 0; i < settings.Count(); ++i)
        made->Add(settings.Key(i), i == last ? text : settings.Value(i));
    if (last < 0) made->Add(key, text);
    return made;
}

// The keys among the texts the words quote, a quoted "Key: Value" form by
// its key, less the judgement's own, in small letters.
QSet<QString> QuotedKeys(const QString& message, const QSet<QString>& keys, const QString& own)
{
    static const QRegularExpression quoted(QStringLiteral("\"([^\"]*)\""));
    QSet<QString> found;
    for (auto it = quoted.globalMatch(message); it.hasNext();) {
        QString text = it.next().captured(1).toLower();
        if (!keys.contains(text)) text = text.section(QStringLiteral(": "), 0, 0);
        if (keys.contains(text) && text != own.toLower()) found.insert(text);
    }
    return found;
}

TEST(RefusalNames, EachRefusalNamesTheOtherEntriesItsWordsQuote)
{
    const auto samples = Samples();
    // Texts an entry may refuse: not a number, out of range, a choice's
    // neighbour, a typed value's text, a display value of zeros.
    const QStringList texts = {QStringLiteral("x"),       QStringLiteral("9"),
                               QStringLiteral("-1"),      QStringLiteral("7.00000000"),
                               QStringLiteral("1234-M5"), QStringLiteral("00000000000000")};
    int refused = 0, naming = 0;
    for (std::int64_t value = 1;; ++value) {
        const auto kind = Generators(value);
        if (Zephral::StringValue(kind).isEmpty()) break;
        if (!Zephral::Available(kind)) continue;
        SCOPED_TRACE(Zephral::StringValue(kind).toStdString());
        const auto generator = Zephral::BarcodeGenerator(kind);
        auto* encoder = dynamic_cast<BarcodeBase*>(generator.get());
        ASSERT_NE(encoder, nullptr);
        std::vector<std::shared_ptr<BarcodeSettings>> bases = {ArtisticLayer(generator).Settings()};
        if (samples.count(kind)) bases.push_back(samples.at(kind));
        // Every key the encoder reads, the artwork's, and those the bases write.
        QStringList keyList = encoder->ReadKeys();
        for (const auto& key : ArtisticLayer::Keys()) keyList << key.key;
        for (const auto& base : bases) {
            for (std::int64_t i = 0; i < base->Count(); ++i) keyList << base->Key(i);
        }
        QSet<QString> keys;
        for (const QString& key : keyList) keys.insert(key.toLower());
        for (const auto& base : bases) {
            for (const QString& key : keys) {
                if (key == QStringLiteral("library") || key == QStringLiteral("symbology")) continue;
                for (const QString& text : texts) {
                    const auto judged = DocumentVerdict::Judged(With(*base, key, text));
                    if (!judged) continue;
                    ++refused;
                    QSet<QString> names;
                    for (const QString& name : judged->names) names.insert(name.toLower());
                    naming += names.isEmpty() ? 0 : 1;
                    EXPECT_EQ(names, QuotedKeys(judged->message, keys, judged->key))
                        << key.toStdString() << ": " << text.toStdString() << ": " << judged->message.toStdString();
                }
            }
        }
    }
    EXPECT_GT(refused, 1000);
    EXPECT_GT(naming, 0);
}

} // namespace
