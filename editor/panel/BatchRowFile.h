#pragma once
// The settings a batch row's file carries, and whether an EPS file of them
// can be written, made from what the editor gives once for the run and what
// the row puts into its encoder: functions of their arguments alone, so that
// any thread may ask them.

#include <QHash>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class BarcodeSettings;

namespace BatchRowFile {

// Each key's values in order, the keys in small letters.
using KeyValues = QHash<QString, QStringList>;
KeyValues ValuesByKey(const BarcodeSettings& settings);

// Entries as a run reads them again and again: keys, values, keys in small
// letters, and whether a row stands in for the key whatever its value.
struct Entries {
    std::vector<QString> keys, values, lowered;
    std::vector<char> replaced;
    void Add(const QString& key, const QString& value);
};

// What every row's file carries beside the row: the document as a file of
// it carries it (none without), the encoder's entries before any row (none
// without), and the texts of the layer's text objects in order, those with a
// text alone. Read by every thread that judges a row, each from a copy of
// its own (ThisThreads).
struct Run {
    Run(const BarcodeSettings* document, const BarcodeSettings* before, QStringList stored);
    // The copy kept for the calling thread, sharing none of this one's
    // texts' data, so that threads reading them do not write to the same
    // memory; made at the thread's first call for the run.
    const Run& ThisThreads() const;

    std::uint64_t id = 0;
    bool hasDocument = false;
    bool hasBefore = false;
    Entries document;
    Entries before;
    std::vector<char> documentText; // whether each document entry is a text object's text
    qsizetype documentTexts = 0;
    QStringList stored;
    KeyValues beforeByKey;

private:
    Run() = default;
};

// The encoder's entries with a row put in, kept as those that differ from
// the entries before any row, by their places; every entry where the count
// differs. A few entries a row, where a list holds many rows.
struct RowEntries {
    bool whole = false;
    std::vector<std::int64_t> places;
    std::vector<std::pair<QString, QString>> entries;
    bool operator==(const RowEntries& other) const = default;
};
RowEntries EntriesOf(const Run& run, const BarcodeSettings& row);

// The settings a row's file carries: the document with the row's entries
// (the encoder's with the row put in) in the place of the keys the row
// stands in for and those the encoder derives from it, and the texts its
// cells fill (filled, one for each stored text; none where the row fills
// none) in the place of the document's texts. Texts that do not pair with
// the document's are left as the document has them.
std::shared_ptr<BarcodeSettings> Written(const Run& run, const RowEntries& row, const QStringList& filled);

// Why an EPS file of the settings would not be written, in the writers'
// words: its settings block past the limit its readers keep to; nullopt when
// it would. A block far within the limit is taken without measuring the
// artwork. A failure to measure it is raised, never taken for a block that
// fits; the tool's refusal of the settings is given in its words.
std::optional<QString> BlockFault(const std::shared_ptr<BarcodeSettings>& settings);

} // namespace BatchRowFile
