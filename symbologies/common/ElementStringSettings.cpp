#include "symbologies/common/ElementStringSettings.h"

#include "engine/BarcodeSettings.h"
#include "engine/SettingsText.h"
#include "gs1/GS1ElementString.h"

namespace SettingsText {

namespace {
const QString kIdentifier = QStringLiteral("Element Application Identifier");
const QString kDataField = QStringLiteral("Element Data Field");
const QString kDisplayText = QStringLiteral("Element Display Text");
} // namespace

void AddElementStrings(BarcodeSettings& settings, const ElementStrings& elements)
{
    for (const auto& element : elements) {
        if (!element) continue;
        settings.Add(kIdentifier, element->ApplicationIdentifier());
        settings.Add(kDataField, element->DataField());
        settings.Add(kDisplayText, element->DisplayText());
    }
}

bool ElementStringReader::PendingComplete() const
{
    return mPending && !mPending->ApplicationIdentifier().isEmpty() && !mPending->DataField().isEmpty();
}

bool ElementStringReader::Take(const QString& key, const QString& value)
{
    if (SameKey(key, kIdentifier)) {
        if (PendingComplete()) mRead.push_back(mPending);
        mPending = std::make_shared<GS1ElementString>(value, QString(), QString());
    } else if (SameKey(key, kDataField)) {
        if (mPending) mPending->SetDataField(value);
    } else if (SameKey(key, kDisplayText)) {
        if (PendingComplete()) {
            mPending->SetDisplayText(value);
            mRead.push_back(mPending);
        }
        mPending.reset();
    } else {
        return false;
    }
    return true;
}

ElementStrings ElementStringReader::Finish()
{
    if (PendingComplete()) mRead.push_back(mPending);
    mPending.reset();
    return std::move(mRead);
}

} // namespace SettingsText
