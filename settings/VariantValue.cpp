#include "settings/VariantValue.h"

#include <QLocale>

#include <cmath>
#include <optional>

namespace Defaults {

using Platform::InvalidArgumentException;
using Platform::TypeMismatchException;

Variant::Variant(DateRef v)
{
    // A null pointer leaves mValue at monostate. That keeps the rule that a held date pointer is
    // never null, which ToMoment and ToString rely on when they dereference it.
    if (v) {
        mValue = std::move(v);
    }
}

Variant::Variant(DateTimeRef v)
{
    // Same rule as for DateRef: null becomes nil, so Type() reports Nil and not DateTime.
    if (v) {
        mValue = std::move(v);
    }
}

VariantType Variant::Type() const
{
    // One entry for each alternative of Value, in the same order. A held bool has index 8 and so
    // gives Boolean. Adding or moving an alternative without changing this table makes Type()
    // report the wrong kind or read past the end.
    static const VariantType types[] = {
        VariantType::Nil,    VariantType::Int32,  VariantType::Int64,    VariantType::UInt32,  VariantType::UInt64,
        VariantType::Single, VariantType::Double, VariantType::Currency, VariantType::Boolean, VariantType::String,
        VariantType::Color,  VariantType::Date,   VariantType::DateTime, VariantType::Object,  VariantType::Array,
    };
    return types[mValue.index()];
}

VariantType Variant::ArrayElementType() const
{
    const auto* h = std::get_if<ArrayHolder>(&mValue);
    if (!h) {
        return VariantType::Nil;
    }
    // Follows the order of ArrayHolder, which differs from that of Value: index 8 is String here
    // but Boolean in Type(). The last two entries are arrays of FolderItemRef and of Variant, both
    // reported as Object.
    static const VariantType types[] = {
        VariantType::Boolean, VariantType::Int32,    VariantType::Int64,    VariantType::UInt32, VariantType::UInt64,
        VariantType::Single,  VariantType::Double,   VariantType::Currency, VariantType::String, VariantType::Color,
        VariantType::Date,    VariantType::DateTime, VariantType::Object,   VariantType::Object,
    };
    return types[h->index()];
}

// An array of Variants is returned as the shared array itself, so changes made through the result
// reach the held value. Other element types are copied into a new array, and adding or replacing
// elements there leaves the held one alone.
ArrayRef<Variant> Variant::ArrayElements() const
{
    const auto* h = std::get_if<ArrayHolder>(&mValue);
    if (!h) {
        return nullptr;
    }
    return std::visit(
        [](const auto& array) -> ArrayRef<Variant> {
            using A = std::decay_t<decltype(array)>;
            if constexpr (std::is_same_v<A, ArrayRef<Variant>>) {
                return array;
            } else {
                auto out = std::make_shared<Array<Variant>>();
                for (const auto& e : *array) {
                    if constexpr (std::is_same_v<A, ArrayRef<bool>>) {
                        // std::vector<bool> may hand out a proxy in place of a real bool; the cast
                        // makes sure the bool constructor of Variant is chosen.
                        out->push_back(Variant(static_cast<bool>(e)));
                    } else {
                        out->push_back(Variant(e));
                    }
                }
                return out;
            }
        },
        *h);
}

ObjectRef Variant::ObjectValue() const
{
    // Dates and arrays have alternatives of their own, so they give nullptr here, and ObjectAs,
    // which starts from this result, gives nullptr for them too.
    if (const auto* o = std::get_if<ObjectRef>(&mValue)) {
        return *o;
    }
    return nullptr;
}

namespace {

// Completes the message with the given words: "an integer" gives "The value cannot be converted to
// an integer." Being noreturn, it can end a branch of a value-returning function without a return
// statement.
[[noreturn]] void Mismatch(const char* to)
{
    throw TypeMismatchException(QStringLiteral("The value cannot be converted to %1.").arg(QLatin1String(to)));
}

// A date or a date-time: the one held, the other kind's moment, nil for
// nothing or empty text, else the text parsed.
template <class Wanted, class Other, class Value, class Parse>
std::shared_ptr<Wanted> ToMoment(const Value& value, const char* what, Parse parse)
{
    // The held object itself is returned, not a copy, so the caller shares it with this Variant.
    // Conversion from the other kind below makes a new object.
    if (const auto* d = std::get_if<std::shared_ptr<Wanted>>(&value)) {
        return *d;
    }
    if (const auto* d = std::get_if<std::shared_ptr<Other>>(&value)) {
        return std::make_shared<Wanted>((*d)->Moment());
    }
    if (std::holds_alternative<std::monostate>(value)) {
        return nullptr;
    }
    if (const auto* t = std::get_if<QString>(&value)) {
        // Only truly empty text counts as nil; text made of blanks goes to the parser.
        if (t->isEmpty()) {
            return nullptr;
        }
        try {
            return parse(*t);
        } catch (const InvalidArgumentException& e) {
            // Parser failures are rethrown as the one exception type that the conversions promise,
            // with the parser's message kept.
            throw TypeMismatchException(e.Message());
        }
    }
    Mismatch(what);
}

} // namespace

// Shared number reading: integers exactly, everything else through a double.
namespace {

// A number read from text. Only the field that belongs to form is filled and the others stay zero,
// which lets ToBoolean test all three without looking at form.
struct Number {
    enum class Form { Signed, Unsigned, Real } form;
    std::int64_t s = 0;
    std::uint64_t u = 0;
    double d = 0;
};

// Tries the narrowest exact reading first, so that integers beyond the 53-bit precision of a
// double keep all their digits. "42" is Signed, "9223372036854775808" is one too large for that
// and becomes Unsigned, and "2.5" or "1e3" becomes Real. Text that is empty or not a number gives
// nullopt.
std::optional<Number> ReadNumberText(const QString& text)
{
    const QString t = text.trimmed();
    bool ok = false;
    if (const qlonglong s = t.toLongLong(&ok); ok) {
        return Number{Number::Form::Signed, s, 0, 0};
    }
    // A leading minus never counts as Unsigned; a negative number too low for 64 bits falls
    // through to the double reading.
    if (const qulonglong u = t.toULongLong(&ok); ok && !t.startsWith(QLatin1Char('-'))) {
        return Number{Number::Form::Unsigned, 0, u, 0};
    }
    if (const double d = t.toDouble(&ok); ok) {
        return Number{Number::Form::Real, 0, 0, d};
    }
    return std::nullopt;
}

std::int64_t RealToInt64(double d)
{
    // Casting a double that does not fit is undefined, so it must be refused first. The upper test
    // is >= because 2^63 itself does not fit, while the lower is < because -2^63 does. NaN needs
    // its own test since it compares false with everything.
    if (std::isnan(d) || d >= 9223372036854775808.0 || d < -9223372036854775808.0) {
        Mismatch("an integer");
    }
    return static_cast<std::int64_t>(d);
}

std::uint64_t RealToUInt64(double d)
{
    if (std::isnan(d) || d >= 18446744073709551616.0 || d <= -9223372036854775809.0) {
        Mismatch("an integer");
    }
    // A negative double cannot be cast straight to an unsigned type, so it goes through the signed
    // type and wraps: -1.0 gives 18446744073709551615, and -0.5 is cut to 0.
    return d < 0 ? static_cast<std::uint64_t>(static_cast<std::int64_t>(d)) : static_cast<std::uint64_t>(d);
}

} // namespace

// Nil is false and numbers are true when nonzero. Text may be "true" or "false" in any case with
// blanks around it, or else a number: "0.0" is false and "2" is true. Empty text is neither and
// raises, as do colours, dates, objects and arrays.
bool Variant::ToBoolean() const
{
    return std::visit(
        [](const auto& v) -> bool {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::monostate>) {
                return false;
            } else if constexpr (std::is_same_v<T, bool>) {
                return v;
            } else if constexpr (std::is_arithmetic_v<T>) {
                return v != 0;
            } else if constexpr (std::is_same_v<T, Defaults::Currency>) {
                return v.tenThousandths != 0;
            } else if constexpr (std::is_same_v<T, QString>) {
                if (v.trimmed().compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) {
                    return true;
                }
                if (v.trimmed().compare(QLatin1String("false"), Qt::CaseInsensitive) == 0) {
                    return false;
                }
                const auto n = ReadNumberText(v);
                if (!n) {
                    Mismatch("a Boolean");
                }
                return n->s != 0 || n->u != 0 || n->d != 0;
            } else {
                Mismatch("a Boolean");
            }
        },
        mValue);
}

// Fractions are cut toward zero and never rounded. Reals outside the range raise, but unsigned
// 64-bit values wrap, so 18446744073709551615 becomes -1, whether held as a number or as text.
std::int64_t Variant::ToInt64() const
{
    return std::visit(
        [](const auto& v) -> std::int64_t {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::monostate>) {
                return 0;
            } else if constexpr (std::is_same_v<T, bool>) {
                return v ? 1 : 0;
            } else if constexpr (std::is_same_v<T, float> || std::is_same_v<T, double>) {
                return RealToInt64(v);
            } else if constexpr (std::is_integral_v<T>) {
                return static_cast<std::int64_t>(v);
            } else if constexpr (std::is_same_v<T, Defaults::Currency>) {
                // Integer division drops the fraction: 12.9999 is stored as 129999 and gives 12,
                // and -1.9999 gives -1.
                return v.tenThousandths / 10000;
            } else if constexpr (std::is_same_v<T, Defaults::Color>) {
                return v.packed;
            } else if constexpr (std::is_same_v<T, QString>) {
                const auto n = ReadNumberText(v);
                if (!n) {
                    Mismatch("an integer");
                }
                switch (n->form) {
                case Number::Form::Signed: return n->s;
                case Number::Form::Unsigned: return static_cast<std::int64_t>(n->u);
                case Number::Form::Real: return RealToInt64(n->d);
                }
                // Not reached, since the switch returns for each form; it gives the branch a
                // return on every path.
                return 0;
            } else {
                Mismatch("an integer");
            }
        },
        mValue);
}

// Kinds that can exceed the signed range are handled here first. Sent through ToInt64, a double
// such as 1e19 would be refused although it fits in 64 unsigned bits.
std::uint64_t Variant::ToUInt64() const
{
    if (const auto* u = std::get_if<std::uint64_t>(&mValue)) {
        return *u;
    }
    if (const auto* d = std::get_if<double>(&mValue)) {
        return RealToUInt64(*d);
    }
    if (const auto* f = std::get_if<float>(&mValue)) {
        return RealToUInt64(*f);
    }
    if (const auto* t = std::get_if<QString>(&mValue)) {
        const auto n = ReadNumberText(*t);
        if (!n) {
            Mismatch("an integer");
        }
        switch (n->form) {
        case Number::Form::Signed: return static_cast<std::uint64_t>(n->s);
        case Number::Form::Unsigned: return n->u;
        case Number::Form::Real: return RealToUInt64(n->d);
        }
    }
    // The remaining kinds fit the signed path, and negative values wrap: an Int32 of -1 becomes
    // 18446744073709551615. Nil gives 0, and kinds that are not numbers raise inside ToInt64.
    return static_cast<std::uint64_t>(ToInt64());
}

// Keeps the low 32 bits with no range check: 4294967297 gives 1 and 4294967295 gives -1. Only a
// value that ToUInt64 refuses raises.
std::int32_t Variant::ToInt32() const
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(ToUInt64() & 0xFFFFFFFFu));
}

std::uint32_t Variant::ToUInt32() const
{
    return static_cast<std::uint32_t>(ToUInt64() & 0xFFFFFFFFu);
}

// Text is read directly as a double, with a dot as the decimal sign whatever the user's locale.
// Unlike nil, which gives 0, empty text raises.
double Variant::ToDouble() const
{
    return std::visit(
        [](const auto& v) -> double {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::monostate>) {
                return 0;
            } else if constexpr (std::is_same_v<T, bool>) {
                return v ? 1 : 0;
            } else if constexpr (std::is_arithmetic_v<T>) {
                return static_cast<double>(v);
            } else if constexpr (std::is_same_v<T, Defaults::Currency>) {
                return v.ToDouble();
            } else if constexpr (std::is_same_v<T, Defaults::Color>) {
                return v.packed;
            } else if constexpr (std::is_same_v<T, QString>) {
                bool ok = false;
                const double d = v.trimmed().toDouble(&ok);
                if (!ok) {
                    Mismatch("a number");
                }
                return d;
            } else {
                Mismatch("a number");
            }
        },
        mValue);
}

float Variant::ToSingle() const
{
    return static_cast<float>(ToDouble());
}

Defaults::Currency Variant::ToCurrency() const
{
    if (const auto* c = std::get_if<Defaults::Currency>(&mValue)) {
        return *c;
    }
    if (const auto* t = std::get_if<QString>(&mValue)) {
        try {
            return Defaults::Currency::FromString(*t);
        } catch (const InvalidArgumentException& e) {
            throw TypeMismatchException(e.Message());
        }
    }
    // Reals must be taken before the integer path below, because ToInt64 would cut off their
    // fraction.
    if (std::holds_alternative<double>(mValue) || std::holds_alternative<float>(mValue)) {
        return Defaults::Currency::FromDouble(ToDouble());
    }
    const std::int64_t n = ToInt64();
    // The largest whole amount whose scaled value still fits: 922337203685477 * 10000 is
    // 9223372036854770000, just under the limit of 9223372036854775807. One more unit would
    // overflow the multiplication.
    if (n > 922337203685477 || n < -922337203685477) {
        Mismatch("a currency amount");
    }
    return Defaults::Currency{n * 10000};
}

// Nil gives an empty string. Booleans give "True" or "False", which ToBoolean reads back because
// it ignores case. Both date kinds use their SQL form, and objects and arrays raise.
QString Variant::ToString() const
{
    return std::visit(
        [](const auto& v) -> QString {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::monostate>) {
                return {};
            } else if constexpr (std::is_same_v<T, bool>) {
                return v ? QStringLiteral("True") : QStringLiteral("False");
            } else if constexpr (std::is_same_v<T, float>) {
                return QString::number(v, 'g', QLocale::FloatingPointShortest);
            } else if constexpr (std::is_same_v<T, double>) {
                return QString::number(v, 'g', QLocale::FloatingPointShortest);
            } else if constexpr (std::is_integral_v<T>) {
                return QString::number(v);
            } else if constexpr (std::is_same_v<T, Defaults::Currency> || std::is_same_v<T, Defaults::Color>) {
                return v.ToString();
            } else if constexpr (std::is_same_v<T, QString>) {
                return v;
            } else if constexpr (std::is_same_v<T, DateRef> || std::is_same_v<T, DateTimeRef>) {
                return v->SQLDateTime();
            } else {
                Mismatch("text");
            }
        },
        mValue);
}

Defaults::Color Variant::ToColor() const
{
    if (const auto* c = std::get_if<Defaults::Color>(&mValue)) {
        return *c;
    }
    if (const auto* t = std::get_if<QString>(&mValue)) {
        try {
            return Defaults::Color::FromString(*t);
        } catch (const InvalidArgumentException& e) {
            throw TypeMismatchException(e.Message());
        }
    }
    if (std::holds_alternative<std::monostate>(mValue)) {
        return {};
    }
    // Just the four integer kinds are taken as packed colours. Bits above the low 32 are dropped,
    // so 0x1000000FF gives 0xFF. Booleans, reals and currency amounts raise.
    if (std::holds_alternative<std::int32_t>(mValue) || std::holds_alternative<std::int64_t>(mValue) ||
        std::holds_alternative<std::uint32_t>(mValue) || std::holds_alternative<std::uint64_t>(mValue)) {
        return Defaults::Color{static_cast<std::uint32_t>(ToUInt64() & 0xFFFFFFFFu)};
    }
    Mismatch("a colour");
}

// Text is parsed into a fresh Date, so a failed parse cannot disturb an existing object.
DateRef Variant::ToDate() const
{
    return ToMoment<Date, DateTime>(mValue, "a date", [](const QString& text) {
        auto date = std::make_shared<Date>();
        date->SetSQLDateTime(text);
        return date;
    });
}

DateTimeRef Variant::ToDateTime() const
{
    return ToMoment<DateTime, Date>(mValue, "a date-time",
                                    [](const QString& text) { return DateTime::FromString(text); });
}

} // namespace Defaults
