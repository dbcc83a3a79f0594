#pragma once
// The tagged value that the settings stores carry, and the typed arrays it
// can hold. Objects and arrays are shared references; nil is nullptr.

#include "platform/Errors.h"
#include "settings/Color.h"
#include "settings/Currency.h"
#include "settings/DateTime.h"
#include "settings/FolderItem.h"
#include "settings/Object.h"

#include <QString>

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <type_traits>
#include <variant>
#include <vector>

namespace Defaults {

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
    using ArrayHolder =
        std::variant<ArrayRef<bool>, ArrayRef<std::int32_t>, ArrayRef<std::int64_t>, ArrayRef<std::uint32_t>,
                     ArrayRef<std::uint64_t>, ArrayRef<float>, ArrayRef<double>, ArrayRef<Defaults::Currency>,
                     ArrayRef<QString>, ArrayRef<Defaults::Color>, ArrayRef<DateRef>, ArrayRef<DateTimeRef>,
                     ArrayRef<FolderItemRef>, ArrayRef<Variant>>;
    using Value =
        std::variant<std::monostate, std::int32_t, std::int64_t, std::uint32_t, std::uint64_t, float, double,
                     Defaults::Currency, bool, QString, Defaults::Color, DateRef, DateTimeRef, ObjectRef, ArrayHolder>;
    Value mValue;
};

} // namespace Defaults
