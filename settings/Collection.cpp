/*
 * Keeps key and value pairs in the order they were added and reads them back by position.
 * Positions count from 1, so an empty collection refuses every index, and equal keys may stand
 * side by side.
 */
#include "settings/Collection.h"

#include "platform/Errors.h"

namespace Defaults {

void Collection::Add(const Variant& value, const QString& key)
{
    mItems.emplace_back(key, value);
}

Variant Collection::Item(std::int64_t index) const
{
    if (index < 1 || index > Count()) {
        throw Platform::OutOfBoundsException(QStringLiteral("Collection index out of bounds."));
    }
    return mItems[static_cast<std::size_t>(index - 1)].second;
}

QString Collection::Key(std::int64_t index) const
{
    if (index < 1 || index > Count()) {
        throw Platform::OutOfBoundsException(QStringLiteral("Collection index out of bounds."));
    }
    return mItems[static_cast<std::size_t>(index - 1)].first;
}

} // namespace Defaults
