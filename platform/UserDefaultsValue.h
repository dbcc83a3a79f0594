#pragma once
// One value of the user-defaults store, with its kind.

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <cstdint>
#include <utility>
#include <vector>

namespace Platform {

// One stored value, with its kind.
class UserDefaultsValue {
public:
    enum class Kind { Null, Boolean, Integer, Unsigned, Real, String, Data, Date, URL, File, Array, Dictionary };
    using Entries = std::vector<std::pair<QString, UserDefaultsValue>>;

    UserDefaultsValue() = default;
    static UserDefaultsValue Boolean(bool value);
    static UserDefaultsValue Integer(std::int64_t value);
    static UserDefaultsValue Unsigned(std::uint64_t value);
    static UserDefaultsValue Real(double value);
    static UserDefaultsValue String(const QString& value);
    static UserDefaultsValue Data(const QByteArray& value);
    static UserDefaultsValue Date(const QDateTime& value);
    static UserDefaultsValue URL(const QString& value);
    static UserDefaultsValue File(const QString& absolutePath);
    static UserDefaultsValue Array(std::vector<UserDefaultsValue> elements);
    static UserDefaultsValue Dictionary(Entries entries);

    Kind ValueKind() const { return mKind; }
    bool IsNull() const { return mKind == Kind::Null; }
    bool BooleanValue() const { return mBoolean; }
    std::int64_t IntegerValue() const { return mInteger; }
    std::uint64_t UnsignedValue() const { return static_cast<std::uint64_t>(mInteger); }
    double RealValue() const { return mReal; }
    // Text of a String, URL or File (its path).
    const QString& Text() const { return mText; }
    const QByteArray& Bytes() const { return mBytes; }
    const QDateTime& DateValue() const { return mDate; }
    const std::vector<UserDefaultsValue>& Elements() const { return mElements; }
    const Entries& DictionaryEntries() const { return mEntries; }

    bool operator==(const UserDefaultsValue& other) const;

private:
    // A value of that kind with the one field set.
    template <class T>
    static UserDefaultsValue With(Kind kind, T UserDefaultsValue::*field, T value);

    Kind mKind = Kind::Null;
    bool mBoolean = false;
    std::int64_t mInteger = 0; // also the bits of an unsigned value
    double mReal = 0;
    QString mText;
    QByteArray mBytes;
    QDateTime mDate;
    std::vector<UserDefaultsValue> mElements;
    Entries mEntries;
};

} // namespace Platform
