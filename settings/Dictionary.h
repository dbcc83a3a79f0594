#pragma once
// Text keys to values, as a settings value.

#include "settings/Object.h"
#include "settings/VariantValue.h"

#include <QHash>
#include <QString>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace Defaults {

// Text keys to Variant values, kept in the order of insertion; keys compare exactly.
class Dictionary : public Object {
public:
    bool HasKey(const QString& key) const { return mIndex.contains(key); }
    // A missing key is a KeyNotFoundException.
    Variant Value(const QString& key) const;
    Variant Lookup(const QString& key, const Variant& fallback) const;
    void SetValue(const QString& key, const Variant& value);
    void Remove(const QString& key);
    std::int64_t Count() const { return static_cast<std::int64_t>(mEntries.size()); }
    const std::vector<std::pair<QString, Variant>>& Entries() const { return mEntries; }

private:
    std::vector<std::pair<QString, Variant>> mEntries;
    QHash<QString, std::size_t> mIndex;
};
using DictionaryRef = std::shared_ptr<Dictionary>;

} // namespace Defaults
