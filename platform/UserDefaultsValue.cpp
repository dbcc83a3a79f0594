/*
 * Builds each kind of stored value through one shared helper and compares two values. A value
 * carries a field for every kind but only the one its kind names is set, so the kind must be
 * checked before a field is read. Equality follows the same rule: kinds first, then the single
 * field that kind uses.
 */
#include "platform/UserDefaultsValue.h"

#include <cmath>

namespace Platform {

// T is deduced from both the field and the value, so the two types must match exactly; this is why
// Unsigned casts before calling.
template <class T>
UserDefaultsValue UserDefaultsValue::With(Kind kind, T UserDefaultsValue::*field, T value)
{
    UserDefaultsValue v;
    v.mKind = kind;
    v.*field = std::move(value);
    return v;
}

UserDefaultsValue UserDefaultsValue::Boolean(bool value)
{
    return With(Kind::Boolean, &UserDefaultsValue::mBoolean, value);
}

UserDefaultsValue UserDefaultsValue::Integer(std::int64_t value)
{
    return With(Kind::Integer, &UserDefaultsValue::mInteger, value);
}

UserDefaultsValue UserDefaultsValue::Unsigned(std::uint64_t value)
{
    // The bits share the signed field: 18446744073709551615 is held as -1, and UnsignedValue casts
    // it back.
    return With(Kind::Unsigned, &UserDefaultsValue::mInteger, static_cast<std::int64_t>(value));
}

UserDefaultsValue UserDefaultsValue::Real(double value)
{
    return With(Kind::Real, &UserDefaultsValue::mReal, value);
}

UserDefaultsValue UserDefaultsValue::String(const QString& value)
{
    return With(Kind::String, &UserDefaultsValue::mText, value);
}

UserDefaultsValue UserDefaultsValue::Data(const QByteArray& value)
{
    return With(Kind::Data, &UserDefaultsValue::mBytes, value);
}

UserDefaultsValue UserDefaultsValue::Date(const QDateTime& value)
{
    return With(Kind::Date, &UserDefaultsValue::mDate, value.toUTC());
}

UserDefaultsValue UserDefaultsValue::URL(const QString& value)
{
    return With(Kind::URL, &UserDefaultsValue::mText, value);
}

UserDefaultsValue UserDefaultsValue::File(const QString& absolutePath)
{
    return With(Kind::File, &UserDefaultsValue::mText, absolutePath);
}

UserDefaultsValue UserDefaultsValue::Array(std::vector<UserDefaultsValue> elements)
{
    return With(Kind::Array, &UserDefaultsValue::mElements, std::move(elements));
}

UserDefaultsValue UserDefaultsValue::Dictionary(Entries entries)
{
    return With(Kind::Dictionary, &UserDefaultsValue::mEntries, std::move(entries));
}

bool UserDefaultsValue::operator==(const UserDefaultsValue& other) const
{
    // No conversion between kinds: Integer(5) and Unsigned(5) differ.
    if (mKind != other.mKind) {
        return false;
    }
    switch (mKind) {
    case Kind::Null: return true;
    case Kind::Boolean: return mBoolean == other.mBoolean;
    case Kind::Integer:
    case Kind::Unsigned: return mInteger == other.mInteger;
    // NaN never equals itself under ==, so without the second test a value holding NaN would
    // differ from its own copy.
    case Kind::Real: return mReal == other.mReal || (std::isnan(mReal) && std::isnan(other.mReal));
    case Kind::String:
    case Kind::URL:
    case Kind::File: return mText == other.mText;
    case Kind::Data: return mBytes == other.mBytes;
    case Kind::Date: return mDate == other.mDate;
    case Kind::Array: return mElements == other.mElements;
    // Entries are a vector of pairs, so order counts: the same keys and values in another order
    // compare unequal.
    case Kind::Dictionary: return mEntries == other.mEntries;
    }
    return false;
}

} // namespace Platform
