/*
 * Keeps the entries in a vector in insertion order and, beside it, a hash from each key to its
 * position there. Lookups go through the hash, so a change to one must leave the other in step.
 */
#include "settings/Dictionary.h"

#include "platform/Errors.h"

namespace Defaults {

Variant Dictionary::Value(const QString& key) const
{
    const auto it = mIndex.constFind(key);
    if (it == mIndex.cend()) {
        throw Platform::KeyNotFoundException(key);
    }
    return mEntries[*it].second;
}

Variant Dictionary::Lookup(const QString& key, const Variant& fallback) const
{
    const auto it = mIndex.constFind(key);
    return it == mIndex.cend() ? fallback : mEntries[*it].second;
}

void Dictionary::SetValue(const QString& key, const Variant& value)
{
    const auto it = mIndex.constFind(key);
    if (it != mIndex.cend()) {
        mEntries[*it].second = value;
        return;
    }
    mIndex.insert(key, mEntries.size());
    mEntries.emplace_back(key, value);
}

void Dictionary::Remove(const QString& key)
{
    const auto it = mIndex.constFind(key);
    if (it == mIndex.cend()) {
        return;
    }
    mEntries.erase(mEntries.begin() + static_cast<std::ptrdiff_t>(*it));
    // Erasing moves the later entries down by one, so the positions are rebuilt: with a, b, c,
    // removing b takes c from 2 to 1.
    mIndex.clear();
    for (std::size_t i = 0; i < mEntries.size(); ++i) {
        mIndex.insert(mEntries[i].first, i);
    }
}

} // namespace Defaults
