#pragma once
// The value types that the settings stores carry: a tagged Variant and the
// kinds it can hold (packed colour, currency amount, the two date-and-time
// classes, file reference, byte buffer, keyed collection, dictionary, and
// typed arrays). Objects and arrays are shared references; nil is nullptr.

#include "platform/ColorValue.h"
#include "platform/Errors.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QString>

#include <cstdint>
#include <memory>
#include <utility>
#include <variant>
#include <vector>

namespace Defaults {

// Packed 32-bit colour: transparency in the high byte, then red, green, blue.
struct Color {
    std::uint32_t packed = 0;

    static Color RGB(int red, int green, int blue, int transparency = 0);
    // The platform colour value has the same packing.
    static Color FromValue(Platform::ColorValue value) { return Color{value}; }
    Platform::ColorValue Value() const { return packed; }
    int Red() const { return (packed >> 16) & 0xFF; }
    int Green() const { return (packed >> 8) & 0xFF; }
    int Blue() const { return packed & 0xFF; }
    int Transparency() const { return (packed >> 24) & 0xFF; }

    // "&h" and eight hexadecimal digits (transparency, red, green, blue).
    QString ToString() const;
    // "&h..." as a number (its low 32 bits), "&c" + RRGGBB[TT] as a colour
    // literal; any other text is an InvalidArgumentException.
    static Color FromString(const QString& text);

    bool operator==(const Color&) const = default;
};

// Currency amount: a 64-bit count of ten-thousandths.
struct Currency {
    std::int64_t tenThousandths = 0;

    static Currency FromDouble(double amount);
    double ToDouble() const { return static_cast<double>(tenThousandths) / 10000.0; }
    // Locale-free decimal text ("-12.5", "3", "0.0001").
    QString ToString() const;
    // Reads that text; anything else is an InvalidArgumentException.
    static Currency FromString(const QString& text);

    bool operator==(const Currency&) const = default;
};

class Object {
public:
    virtual ~Object() = default;
};
using ObjectRef = std::shared_ptr<Object>;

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

class FolderItem;
using FolderItemRef = std::shared_ptr<FolderItem>;

// A file or folder reference by absolute path.
class FolderItem : public Object {
public:
    explicit FolderItem(const QString& path);
    // From a native path (relative paths are taken from the current folder);
    // the empty text is an InvalidArgumentException.
    static FolderItemRef FromPath(const QString& path);

    const QString& NativePath() const { return mPath; }
    QString Name() const;
    bool Exists() const;
    bool IsFolder() const;
    FolderItemRef Child(const QString& name) const;

    // Opaque saved information that FromSaveInfo resolves again.
    QByteArray SaveInfo() const;
    // Nil when the data is not saved information or no longer resolves (its
    // folder is gone).
    static FolderItemRef FromSaveInfo(const QByteArray& data);

    bool operator==(const FolderItem& other) const { return mPath == other.mPath; }

private:
    QString mPath;
};

class Date;
class DateTime;
using DateRef = std::shared_ptr<Date>;
using DateTimeRef = std::shared_ptr<DateTime>;

// The changeable date-and-time object, in a fixed offset from GMT.
class Date {
public:
    Date(); // now, in the current time zone
    explicit Date(const QDateTime& moment);

    // "YYYY-MM-DD HH:MM:SS", wall-clock time, whole seconds.
    QString SQLDateTime() const;
    // Reads "YYYY-MM-DD HH:MM:SS" (or a date alone) in the current time zone;
    // other text is an InvalidArgumentException.
    void SetSQLDateTime(const QString& text);
    double GMTOffsetHours() const { return mMoment.offsetFromUtc() / 3600.0; }
    const QDateTime& Moment() const { return mMoment; }

private:
    QDateTime mMoment;
};

// The unchangeable date-and-time object, with its time zone.
class DateTime {
public:
    explicit DateTime(const QDateTime& moment);
    static DateTimeRef Now();
    // Reads "YYYY-MM-DD HH:MM[:SS[.fff]]" in the current time zone; a date alone
    // is read again with " 01:00" added. Other text is an InvalidArgumentException.
    static DateTimeRef FromString(const QString& text);

    QString SQLDateTime() const;
    std::int64_t SecondsFrom1970() const { return mMoment.toSecsSinceEpoch(); }
    const QDateTime& Moment() const { return mMoment; }

private:
    QDateTime mMoment;
};

class Variant;
template <class T>
using Array = std::vector<T>;
template <class T>
using ArrayRef = std::shared_ptr<Array<T>>;
template <class T>
ArrayRef<T> MakeArray(std::initializer_list<T> elements = {})
{
    return std::make_shared<Array<T>>(elements);
}

enum class VariantType {
    Nil,
    Int32,
    Int64,
    UInt32,
    UInt64,
    Single,
    Double,
    Currency,
    Boolean,
    String,
    Color,
    Date,
    DateTime,
    Object,
    Array,
};

// The framework's tagged value.
class Variant {
public:
    Variant() = default;
    Variant(std::int32_t v) : mValue(v) {}
    Variant(std::int64_t v) : mValue(v) {}
    Variant(std::uint32_t v) : mValue(v) {}
    Variant(std::uint64_t v) : mValue(v) {}
    Variant(long long v) : mValue(static_cast<std::int64_t>(v)) {}
    Variant(unsigned long long v) : mValue(static_cast<std::uint64_t>(v)) {}
    Variant(float v) : mValue(v) {}
    Variant(double v) : mValue(v) {}
    Variant(bool v) : mValue(v) {}
    Variant(const QString& v) : mValue(v) {}
    Variant(const char* v) : mValue(QString::fromUtf8(v)) {}
    Variant(Defaults::Color v) : mValue(v) {}
    Variant(Defaults::Currency v) : mValue(v) {}
    // A nil object or array makes a nil Variant.
    Variant(DateRef v);
    Variant(DateTimeRef v);
    template <class T, std::enable_if_t<std::is_base_of_v<Defaults::Object, T>, int> = 0>
    Variant(std::shared_ptr<T> v)
    {
        if (v) {
            mValue = std::static_pointer_cast<Defaults::Object>(v);
        }
    }
    template <class T>
    Variant(ArrayRef<T> v)
    {
        if (v) {
            mValue = ArrayHolder(v);
        }
    }

    VariantType Type() const;
    bool IsNil() const { return Type() == VariantType::Nil; }
    bool IsArray() const { return Type() == VariantType::Array; }
    // Element kind of a held array; Object for arrays of objects and of Variants.
    VariantType ArrayElementType() const;

    // The held array when it has exactly this element type, else nil.
    template <class T>
    ArrayRef<T> ArrayValue() const
    {
        if (const auto* h = std::get_if<ArrayHolder>(&mValue)) {
            if (const auto* a = std::get_if<ArrayRef<T>>(h)) {
                return *a;
            }
        }
        return nullptr;
    }
    // Any held array, element by element as Variants; nil when none is held.
    ArrayRef<Variant> ArrayElements() const;

    ObjectRef ObjectValue() const;
    template <class T>
    std::shared_ptr<T> ObjectAs() const
    {
        return std::dynamic_pointer_cast<T>(ObjectValue());
    }

    // Conversions; a value that does not convert raises TypeMismatchException.
    bool ToBoolean() const;
    std::int32_t ToInt32() const;
    std::int64_t ToInt64() const;
    std::uint32_t ToUInt32() const;
    std::uint64_t ToUInt64() const;
    float ToSingle() const;
    double ToDouble() const;
    Defaults::Currency ToCurrency() const;
    QString ToString() const;
    Defaults::Color ToColor() const;
    DateRef ToDate() const;
    DateTimeRef ToDateTime() const;

private:
    using ArrayHolder = std::variant<ArrayRef<bool>, ArrayRef<std::int32_t>, ArrayRef<std::int64_t>,
                                     ArrayRef<std::uint32_t>, ArrayRef<std::uint64_t>, ArrayRef<float>,
                                     ArrayRef<double>, ArrayRef<Defaults::Currency>, ArrayRef<QString>,
                                     ArrayRef<Defaults::Color>, ArrayRef<DateRef>, ArrayRef<DateTimeRef>,
                                     ArrayRef<FolderItemRef>, ArrayRef<Variant>>;
    using Value = std::variant<std::monostate, std::int32_t, std::int64_t, std::uint32_t, std::uint64_t, float,
                               double, Defaults::Currency, bool, QString, Defaults::Color, DateRef, DateTimeRef,
                               ObjectRef, ArrayHolder>;
    Value mValue;
};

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
