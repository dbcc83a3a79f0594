/*
 * Merges a batch row's encoder entries into the document's settings and checks the size of the
 * resulting block. A Run holds both entry lists, taken once; a thread reads it through its own
 * copy. EntriesOf cuts a row down to its differences from the Run, Written expands them again and
 * merges them into the document, and BlockFault takes settings such as Written returns. EntriesOf
 * and Written need the same Run or a copy of it, because a row's places are indexes into that
 * Run's entries.
 */
#include "editor/panel/BatchRowFile.h"

#include "catalogue/DocumentVerdict.h"
#include "editor/EditorBatch.h"
#include "editor/panel/EditorDocument.h"
#include "engine/ArtisticLayer.h"
#include "engine/BarcodeSettings.h"
#include "engine/SettingsBlock.h"
#include "engine/SettingsText.h"
#include "output/BarcodeOutput.h"

#include <QSet>

#include <algorithm>
#include <array>
#include <atomic>

namespace BatchRowFile {

namespace {

// The text with data of its own.
QString Detached(const QString& text)
{
    // Building from the characters allocates a new buffer; a plain QString copy would share the
    // old one and its reference count.
    return text.isEmpty() ? QString() : QString(text.constData(), text.size());
}

Entries Detached(const Entries& entries)
{
    // This copy still shares its strings' data with the source until the loop below replaces each
    // one.
    Entries copy = entries;
    for (std::vector<QString>* texts : {&copy.keys, &copy.values, &copy.lowered}) {
        for (QString& text : *texts) text = Detached(text);
    }
    return copy;
}

const QString& TextKey()
{
    static const QString key = QStringLiteral("Text Object Text");
    return key;
}

} // namespace

KeyValues ValuesByKey(const BarcodeSettings& settings)
{
    KeyValues values;
    // Keys differing in case alone fall together: "Size"=1 then "size"=2 gives "size" the list 1,
    // 2.
    for (std::int64_t i = 0; i < settings.Count(); ++i) values[settings.Key(i).toLower()] << settings.Value(i);
    return values;
}

// The four lists run in parallel, index i being one entry in each, so an entry has to be added to
// all of them.
void Entries::Add(const QString& key, const QString& value)
{
    keys.push_back(key);
    values.push_back(value);
    lowered.push_back(key.toLower());
    replaced.push_back(EditorBatch::RowReplaces(key) ? 1 : 0);
}

Run::Run(const BarcodeSettings* given, const BarcodeSettings* encoder, QStringList texts)
    : hasDocument(given != nullptr), hasBefore(encoder != nullptr), stored(std::move(texts))
{
    // Numbers start at 1, so a thread's initial 0 matches no run. A number also tells runs apart
    // where an address could be reused.
    static std::atomic<std::uint64_t> runs{0};
    id = ++runs;
    for (std::int64_t i = 0; given && i < given->Count(); ++i) {
        document.Add(given->Key(i), given->Value(i));
        const bool text = SettingsText::SameKey(given->Key(i), TextKey());
        documentText.push_back(text ? 1 : 0);
        if (text) ++documentTexts;
    }
    for (std::int64_t i = 0; encoder && i < encoder->Count(); ++i) before.Add(encoder->Key(i), encoder->Value(i));
    if (encoder) beforeByKey = ValuesByKey(*encoder);
}

const Run& Run::ThisThreads() const
{
    // One copy is kept per thread: asking for another run replaces it, which ends the life of the
    // reference returned before.
    thread_local std::uint64_t copied = 0;
    thread_local std::unique_ptr<Run> copy;
    if (copied != id || !copy) {
        copy.reset(new Run);
        // With the original's number, a call of ThisThreads on the copy returns the copy itself.
        copy->id = id;
        copy->hasDocument = hasDocument;
        copy->hasBefore = hasBefore;
        copy->document = Detached(document);
        copy->before = Detached(before);
        copy->documentText = documentText;
        copy->documentTexts = documentTexts;
        for (const QString& text : stored) copy->stored << Detached(text);
        // The hash is rebuilt entry by entry because copying it would share its keys and lists.
        for (auto it = beforeByKey.cbegin(); it != beforeByKey.cend(); ++it) {
            QStringList values;
            for (const QString& value : it.value()) values << Detached(value);
            copy->beforeByKey.insert(Detached(it.key()), values);
        }
        copied = id;
    }
    return *copy;
}

RowEntries EntriesOf(const Run& run, const BarcodeSettings& row)
{
    RowEntries entries;
    const auto count = std::int64_t(run.before.keys.size());
    entries.whole = !run.hasBefore || count != row.Count();
    for (std::int64_t i = 0; i < row.Count(); ++i) {
        QString key = row.Key(i);
        QString value = row.Value(i);
        const auto at = std::size_t(i);
        // Testing whole first keeps the index inside the run's entries. With A=1, B=2, C=3 before
        // and B=5 in the row, place 1 with B=5 is all that is kept.
        if (!entries.whole && key == run.before.keys[at] && value == run.before.values[at]) continue;
        entries.places.push_back(i);
        entries.entries.emplace_back(std::move(key), std::move(value));
    }
    return entries;
}

std::shared_ptr<BarcodeSettings> Written(const Run& run, const RowEntries& row, const QStringList& filled)
{
    auto written = std::make_shared<BarcodeSettings>();
    if (!run.hasDocument) return written;
    const Entries& document = run.document;
    // The row's entries in order: each key, value and key in small letters.
    std::vector<std::pair<const QString*, const QString*>> rowEntries;
    // The row is rebuilt in full, unchanged entries too, since place() writes all entries of a
    // replaced key, not just those that changed.
    std::vector<QString> rowLowered;
    std::vector<char> rowAlways; // a key the row stands in for whatever its value
    if (row.whole) {
        for (const auto& [key, value] : row.entries) {
            rowEntries.emplace_back(&key, &value);
            rowLowered.push_back(key.toLower());
            rowAlways.push_back(EditorBatch::RowReplaces(key) ? 1 : 0);
        }
    } else {
        // Walks the places in step with the run's entries, which relies on their ascending order:
        // place 1 of three takes entries 0 and 2 from the run and entry 1 from the row.
        std::size_t changed = 0;
        for (std::size_t i = 0; i < run.before.keys.size(); ++i) {
            if (changed < row.places.size() && row.places[changed] == std::int64_t(i)) {
                const auto& [key, value] = row.entries[changed++];
                rowEntries.emplace_back(&key, &value);
                rowLowered.push_back(key.toLower());
                rowAlways.push_back(EditorBatch::RowReplaces(key) ? 1 : 0);
            } else {
                rowEntries.emplace_back(&run.before.keys[i], &run.before.values[i]);
                rowLowered.push_back(run.before.lowered[i]);
                rowAlways.push_back(run.before.replaced[i]);
            }
        }
    }
    // The keys the row stands in for, and those the encoder derives from it:
    // those whose values differ from the encoder's before the rows. Of a row
    // kept by its changes, the keys at the places changed (the entry before
    // and after); else each key's values compared.
    QSet<QString> replaced;
    for (std::size_t i = 0; i < rowEntries.size(); ++i) {
        if (rowAlways[i]) replaced.insert(rowLowered[i]);
    }
    // A key held before the rows but absent from this one still counts, so the document's old
    // entry for it goes.
    for (std::size_t i = 0; i < run.before.keys.size(); ++i) {
        if (run.before.replaced[i]) replaced.insert(run.before.lowered[i]);
    }
    if (row.whole) {
        KeyValues rowValues;
        for (std::size_t i = 0; i < rowEntries.size(); ++i) rowValues[rowLowered[i]] << *rowEntries[i].second;
        // Both key sets are walked so that a key on one side alone is found: it is compared with
        // an empty list and differs.
        for (const KeyValues* values : std::array<const KeyValues*, 2>{&rowValues, &run.beforeByKey}) {
            for (auto key = values->keyBegin(); key != values->keyEnd(); ++key) {
                if (rowValues.value(*key) != run.beforeByKey.value(*key)) replaced.insert(*key);
            }
        }
    } else {
        for (std::size_t k = 0; k < row.places.size(); ++k) {
            replaced.insert(run.before.lowered[std::size_t(row.places[k])]);
            replaced.insert(rowLowered[std::size_t(row.places[k])]);
        }
    }
    // The document's texts are its text objects' in order, each written
    // where it stands as the object holds it.
    const bool paired = !filled.isEmpty() && filled.size() == run.stored.size() && run.documentTexts == filled.size();
    // The row's entries go in as one group at the first replaced entry, and later replaced ones
    // are skipped: A, B, C, D with B and D replaced becomes A, B, D, C.
    bool placed = false;
    const auto place = [&] {
        for (std::size_t i = 0; i < rowEntries.size(); ++i) {
            if (replaced.contains(rowLowered[i])) written->Add(*rowEntries[i].first, *rowEntries[i].second);
        }
        placed = true;
    };
    qsizetype text = 0;
    for (std::size_t i = 0; i < document.keys.size(); ++i) {
        if (!replaced.contains(document.lowered[i])) {
            const QString& value = document.values[i];
            if (paired && run.documentText[i]) {
                written->Add(document.keys[i], value == run.stored[text] ? filled[text] : value);
                // Moves on even where the document's text was kept, so later texts stay paired:
                // stored a, b, filled x, y and document texts a, c give x, c.
                ++text;
            } else {
                written->Add(document.keys[i], value);
            }
        } else if (!placed) {
            place();
        }
    }
    // Reached when the document holds none of the replaced keys; the row's entries then go at the
    // end.
    if (!placed) place();
    return written;
}

std::optional<QString> BlockFault(const std::shared_ptr<BarcodeSettings>& settings)
{
    // The block with the blank lines around it; the lines before it take a
    // few hundred bytes.
    const qsizetype block = settings->ToString().size() + 2;
    if (block + 64 * 1024 <= SettingsBlock::MaximumScanBytes) return std::nullopt;
    // A fault found here returns before a layer is built for the full check.
    if (const auto fault = SettingsBlock::WriteFault(0, block, SettingsBlock::Before::AtLeast)) return fault;
    try {
        const auto layer = DocumentVerdict::Applied(settings);
        layer->SetShownDocument(settings, layer->Settings()->ToString());
        return BarcodeOutput::SettingsFault(layer);
    } catch (const DocumentVerdict::Refused& refused) {
        // Raises the message's first letter to a capital and leaves the rest as it is.
        return EditorPanel::EditorDocument::AsShown(refused.message);
    }
}

} // namespace BatchRowFile
