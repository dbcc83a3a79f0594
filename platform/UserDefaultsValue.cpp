#include "platform/UserDefaultsValue.h"

#include <cmath>

namespace Platform {

UserDefaultsValue UserDefaultsValue::Boolean(bool value)
{
    UserDefaultsValue v;
    v.mKind = Kind::Boolean;
    v.mBoolean = value;
    return v;
}

UserDefaultsValue UserDefaultsValue::Integer(std::int64_t value)
{
    UserDefaultsValue v;
    v.mKind = Kind::Integer;
    v.mInteger = value;
    return v;
}

UserDefaultsValue UserDefaultsValue::Unsigned(std::uint64_t value)
{
    UserDefaultsValue v;
    v.mKind = Kind::Unsigned;
    v.mInteger = static_cast<std::int64_t>(value);
    return v;
}

UserDefaultsValue UserDefaultsValue::Real(double value)
{
    UserDefaultsValue v;
    v.mKind = Kind::Real;
    v.mReal = value;
    return v;
}

UserDefaultsValue UserDefaultsValue::String(const QString& value)
{
    UserDefaultsValue v;
    v.mKind = Kind::String;
    v.mText = value;
    return v;
}

UserDefaultsValue UserDefaultsValue::Data(const QByteArray& value)
{
    UserDefaultsValue v;
    v.mKind = Kind::Data;
    v.mBytes = value;
    return v;
}

UserDefaultsValue UserDefaultsValue::Date(const QDateTime& value)
{
    UserDefaultsValue v;
    v.mKind = Kind::Date;
    v.mDate = value.toUTC();
    return v;
}

UserDefaultsValue UserDefaultsValue::URL(const QString& value)
{
    UserDefaultsValue v;
    v.mKind = Kind::URL;
    v.mText = value;
    return v;
}

UserDefaultsValue UserDefaultsValue::File(const QString& absolutePath)
{
    UserDefaultsValue v;
    v.mKind = Kind::File;
    v.mText = absolutePath;
    return v;
}

UserDefaultsValue UserDefaultsValue::Array(std::vector<UserDefaultsValue> elements)
{
    UserDefaultsValue v;
    v.mKind = Kind::Array;
    v.mElements = std::move(elements);
    return v;
}

UserDefaultsValue UserDefaultsValue::Dictionary(Entries entries)
{
    UserDefaultsValue v;
    v.mKind = Kind::Dictionary;
    v.mEntries = std::move(entries);
    return v;
}

bool UserDefaultsValue::operator==(const UserDefaultsValue& other) const
{
    if (mKind != other.mKind) {
        return false;
    }
    switch (mKind) {
    case Kind::Null: return true;
    case Kind::Boolean: return mBoolean == other.mBoolean;
    case Kind::Integer:
    case Kind::Unsigned: return mInteger == other.mInteger;
    case Kind::Real: return mReal == other.mReal || (std::isnan(mReal) && std::isnan(other.mReal));
    case Kind::String:
    case Kind::URL:
    case Kind::File: return mText == other.mText;
    case Kind::Data: return mBytes == other.mBytes;
    case Kind::Date: return mDate == other.mDate;
    case Kind::Array: return mElements == other.mElements;
    case Kind::Dictionary: return mEntries == other.mEntries;
    }
    return false;
}

} // namespace Platform
