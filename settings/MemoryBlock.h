/*
 * Wraps a QByteArray as an Object that a Variant can hold by shared reference; bytes changed
 * through the non-const accessor change for everyone who holds the same block.
 */
#pragma once
// A byte buffer as a settings value.

#include "settings/Object.h"

#include <QByteArray>

#include <cstdint>
#include <memory>
#include <utility>

namespace Defaults {

class MemoryBlock : public Object {
public:
    MemoryBlock() = default;
    explicit MemoryBlock(QByteArray bytes) : mBytes(std::move(bytes)) {}
    std::int64_t Size() const { return mBytes.size(); }
    const QByteArray& Bytes() const { return mBytes; }
    QByteArray& Bytes() { return mBytes; }

private:
    QByteArray mBytes;
};
using MemoryBlockRef = std::shared_ptr<MemoryBlock>;

} // namespace Defaults
