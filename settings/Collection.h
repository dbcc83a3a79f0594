#pragma once
// Values with optional text keys, as a settings value.

#include "settings/Object.h"
#include "settings/VariantValue.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace Defaults {

// Values with optional text keys, counted from 1.
class Collection : public Object {
public:
    void Add(const Variant& value, const QString& key = {});
    std::int64_t Count() const { return static_cast<std::int64_t>(mItems.size()); }
    // Index from 1; out of range is an OutOfBoundsException.
    Variant Item(std::int64_t index) const;
    QString Key(std::int64_t index) const;

private:
    std::vector<std::pair<QString, Variant>> mItems;
};
using CollectionRef = std::shared_ptr<Collection>;

} // namespace Defaults
