#pragma once
// One entry of a batch: the barcode value, its add-on and the merge fields of
// one row of the value list. The two texts never change once made; the merge
// table is the entry's own, shared with whoever takes it, until Clone copies it.

#include "editor/EditorBatch.h"
#include "engine/ArtisticTextObject.h"

#include <QString>
#include <cstdint>
#include <memory>

namespace BarcodeVantrel {

class VantrelValue {
public:
    // Merge column name to the row's text, in the order the columns were set.
    using MergeFieldTable = ArtisticTextObject::MergeFieldList;

    // With a table of its own holding these pairs.
    VantrelValue(QString barcode, QString addOn, MergeFieldTable mergeFields = {});

    const QString& AddOn() const { return mAddOn; }
    const QString& Barcode() const { return mBarcode; }
    // The entry's own table, not a copy.
    const std::shared_ptr<MergeFieldTable>& MergeFields() const { return mMergeFields; }
    // The entry's line in the value list (1 the first); 0 when not known.
    std::int64_t Line() const { return mLine; }
    void SetLine(std::int64_t line) { mLine = line; }
    // Sets key to value in the table: replaces the value of a key already
    // there (compared exactly), else appends the pair.
    void SetMergeField(const QString& key, const QString& value);

    // A new entry with the same texts and line, and a table of its own with the same pairs.
    std::shared_ptr<VantrelValue> Clone() const;

    // The form the editor windows take.
    EditorBatch::Entry ToEntry() const;

private:
    QString mAddOn;
    QString mBarcode;
    std::shared_ptr<MergeFieldTable> mMergeFields;
    std::int64_t mLine = 0;
};

using VantrelValueList = std::vector<std::shared_ptr<VantrelValue>>;

} // namespace BarcodeVantrel
