#include "symbologies/common/ElementStringSettings.h"

#include "engine/BarcodeSettings.h"
#include "engine/SettingsText.h"
#include "gs1/GS1ElementString.h"

#include <algorithm>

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

void RemoveElementStrings(BarcodeSettings& settings)
{
    for (const QString& key : {kIdentifier, kDataField, kDisplayText}) settings.Remove(key);
}

ElementStrings ReadElementStrings(const BarcodeSettings& settings)
{
    ElementStringReader reader;
    for (std::int64_t i = 0; i < settings.Count(); ++i) reader.Take(settings.Key(i), settings.Value(i));
    return reader.Finish();
}

std::vector<std::int64_t> ElementEntriesWith(const BarcodeSettings& settings, std::int64_t index)
{
    // An identifier opens an element, a display text closes it; a data field
    // or display text with none open stands alone.
    std::vector<std::int64_t> element;
    bool open = false;
    for (std::int64_t i = 0; i < settings.Count(); ++i) {
        const QString key = settings.Key(i);
        const bool identifier = SameKey(key, kIdentifier);
        if (!identifier && !SameKey(key, kDataField) && !SameKey(key, kDisplayText)) continue;
        if (identifier || !open) {
            if (i > index) break;
            element.clear();
        }
        element.push_back(i);
        open = !SameKey(key, kDisplayText);
    }
    if (std::find(element.begin(), element.end(), index) == element.end()) element.clear();
    return element;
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
