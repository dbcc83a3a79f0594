#pragma once
// One component of an application identifier's data-field format, read from
// the GS1 format notation: a type letter (N digits, X or Y characters) and a
// length ("14", "..20", "4..8"); components are joined by "+" and optional
// ones are written in square brackets (N4+N6[+N6]).

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

namespace Zephral {

class DataFieldComponent {
public:
    enum class Types : std::int64_t { Numeric = 0, Alphanumeric = 1 };

    DataFieldComponent(Types type, std::int64_t minimumLength, std::int64_t maximumLength, bool isOptional);

    Types Type() const { return mType; }
    std::int64_t MinimumLength() const { return mMinimumLength; }
    std::int64_t MaximumLength() const { return mMaximumLength; }
    bool IsOptional() const { return mIsOptional; }
    // Minimum equals maximum and is above 0.
    bool FixedLength() const { return mFixedLength; }
    // "14 Digits", "Optional 1–6 Characters", worked out on first read.
    QString DisplayDescription() const;

    // One component text; raises InvalidArgumentException when it is not one.
    static std::shared_ptr<DataFieldComponent> FromString(const QString& text);
    // Every component of a format text in order; pieces that do not read are left out.
    static std::vector<std::shared_ptr<DataFieldComponent>> ComponentsFromString(const QString& format);

private:
    Types mType;
    std::int64_t mMinimumLength;
    std::int64_t mMaximumLength;
    bool mIsOptional;
    bool mFixedLength;
    mutable QString mDisplayDescription;
};

} // namespace Zephral
