/*
 * Keeps one batch row's merge pairs in a shared table that SetMergeField edits in place, so every
 * holder sees the change.
 */
#include "batch/VantrelValue.h"

namespace BarcodeVantrel {

VantrelValue::VantrelValue(QString barcode, QString addOn, MergeFieldTable mergeFields)
    : mAddOn(std::move(addOn)), mBarcode(std::move(barcode)),
      mMergeFields(std::make_shared<MergeFieldTable>(std::move(mergeFields)))
{
}

void VantrelValue::SetMergeField(const QString& key, const QString& value)
{
    // Stops at the first match, so if the constructor was given duplicate keys, later pairs keep
    // their old value.
    for (auto& pair : *mMergeFields) {
        if (pair.first == key) {
            pair.second = value;
            return;
        }
    }
    mMergeFields->emplace_back(key, value);
}

std::shared_ptr<VantrelValue> VantrelValue::Clone() const
{
    auto copy = std::make_shared<VantrelValue>(mBarcode, mAddOn, *mMergeFields);
    // The constructor takes no line; without this the copy would report 0.
    copy->mLine = mLine;
    return copy;
}

EditorBatch::Entry VantrelValue::ToEntry() const
{
    return EditorBatch::Entry{mBarcode, mAddOn, *mMergeFields, mLine};
}

} // namespace BarcodeVantrel
