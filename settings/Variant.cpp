#include "settings/Variant.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <cmath>
#include <limits>
#include <optional>

namespace Defaults {

using Platform::InvalidArgumentException;
using Platform::TypeMismatchException;

// ---------------------------------------------------------------- Color

Color Color::RGB(int red, int green, int blue, int transparency)
{
    return Color{(static_cast<std::uint32_t>(transparency & 0xFF) << 24) | (static_cast<std::uint32_t>(red & 0xFF) << 16)
                 | (static_cast<std::uint32_t>(green & 0xFF) << 8) | static_cast<std::uint32_t>(blue & 0xFF)};
}

QString Color::ToString() const
{
    return QStringLiteral("&h") + QStringLiteral("%1").arg(packed, 8, 16, QLatin1Char('0')).toUpper();
}

Color Color::FromString(const QString& text)
{
    const QString prefix = text.left(2).toLower();
    if (prefix == QLatin1String("&h")) {
        // Read as a number: the hexadecimal digits up to the first other character.
        std::uint64_t n = 0;
        for (int i = 2; i < text.size(); ++i) {
            const char c = text.at(i).toLatin1();
            int digit = 0;
            if (c >= '0' && c <= '9') {
                digit = c - '0';
            } else if (c >= 'a' && c <= 'f') {
                digit = c - 'a' + 10;
            } else if (c >= 'A' && c <= 'F') {
                digit = c - 'A' + 10;
            } else {
                break;
            }
            n = (n << 4) | static_cast<std::uint64_t>(digit);
        }
        return Color{static_cast<std::uint32_t>(n & 0xFFFFFFFFu)};
    }
    if (prefix == QLatin1String("&c")) {
        const QString digits = text.mid(2);
        bool ok = false;
        const std::uint32_t n = digits.toUInt(&ok, 16);
        if (!ok || (digits.size() != 6 && digits.size() != 8)) {
            throw TypeMismatchException(text + QStringLiteral(" is not a colour literal."));
        }
        if (digits.size() == 6) {
            return Color{n};
        }
        // &cRRGGBBTT
        return Color{(n >> 8) | ((n & 0xFF) << 24)};
    }
    throw InvalidArgumentException(text + QStringLiteral(" is not a valid color value. Be sure to use the &h, or &c, prefix."), 0);
}

// ---------------------------------------------------------------- Currency

Currency Currency::FromDouble(double amount)
{
    const double scaled = std::round(amount * 10000.0);
    if (!std::isfinite(scaled) || std::fabs(scaled) >= 9.2e18) {
        throw TypeMismatchException(QStringLiteral("The number is out of the range of a currency amount."));
    }
    return Currency{static_cast<std::int64_t>(scaled)};
}

QString Currency::ToString() const
{
    const bool negative = tenThousandths < 0;
    // Magnitude as unsigned, so that the smallest amount has one too.
    const std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(tenThousandths)
                                             : static_cast<std::uint64_t>(tenThousandths);
    QString text = QString::number(magnitude / 10000);
    QString fraction = QStringLiteral("%1").arg(magnitude % 10000, 4, 10, QLatin1Char('0'));
    while (fraction.endsWith(QLatin1Char('0'))) {
        fraction.chop(1);
    }
    if (!fraction.isEmpty()) {
        text += QLatin1Char('.') + fraction;
    }
    return negative ? QLatin1Char('-') + text : text;
}

Currency Currency::FromString(const QString& text)
{
    static const QRegularExpression form(QStringLiteral("^([+-]?)(\\d+)(?:\\.(\\d{0,4}))?$"));
    const auto match = form.match(text.trimmed());
    if (!match.hasMatch()) {
        throw InvalidArgumentException(text + QStringLiteral(" is not a currency amount."));
    }
    bool ok = false;
    const std::uint64_t whole = match.captured(2).toULongLong(&ok);
    const QString fraction = match.captured(3).leftJustified(4, QLatin1Char('0'));
    const std::uint64_t limit = 922337203685477ull;
    if (!ok || whole > limit) {
        throw InvalidArgumentException(text + QStringLiteral(" is out of the range of a currency amount."));
    }
    const std::int64_t magnitude = static_cast<std::int64_t>(whole * 10000 + fraction.toULongLong());
    return Currency{match.captured(1) == QLatin1String("-") ? -magnitude : magnitude};
}

// ---------------------------------------------------------------- FolderItem

namespace {
const QByteArray kSaveInfoMagic = QByteArrayLiteral("tessaly-saveinfo:1\n");
}

FolderItem::FolderItem(const QString& path) : mPath(QDir::cleanPath(QFileInfo(path).absoluteFilePath())) {}

FolderItemRef FolderItem::FromPath(const QString& path)
{
    if (path.isEmpty()) {
        throw InvalidArgumentException(QStringLiteral("An empty path names no file."));
    }
    return std::make_shared<FolderItem>(path);
}

QString FolderItem::Name() const
{
    return QFileInfo(mPath).fileName();
}

bool FolderItem::Exists() const
{
    return QFileInfo::exists(mPath);
}

bool FolderItem::IsFolder() const
{
    return QFileInfo(mPath).isDir();
}

FolderItemRef FolderItem::Child(const QString& name) const
{
    return std::make_shared<FolderItem>(mPath + QLatin1Char('/') + name);
}

QByteArray FolderItem::SaveInfo() const
{
    return kSaveInfoMagic + mPath.toUtf8();
}

FolderItemRef FolderItem::FromSaveInfo(const QByteArray& data)
{
    if (!data.startsWith(kSaveInfoMagic)) {
        return nullptr;
    }
    const QString path = QString::fromUtf8(data.mid(kSaveInfoMagic.size()));
    if (path.isEmpty() || !QDir::isAbsolutePath(path)) {
        return nullptr;
    }
    const QFileInfo info(path);
    if (!info.exists() && !info.absoluteDir().exists()) {
        return nullptr;
    }
    return std::make_shared<FolderItem>(path);
}

// ---------------------------------------------------------------- Date, DateTime

namespace {

QDateTime ReadSQLDateTime(const QString& text, bool retryDateAlone)
{
    const QString t = text.trimmed();
    static const char* const forms[] = {"yyyy-MM-dd HH:mm:ss.zzz", "yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd HH:mm"};
    for (const char* form : forms) {
        QDateTime dt = QDateTime::fromString(t, QString::fromLatin1(form));
        if (dt.isValid()) {
            return dt; // local time
        }
    }
    if (retryDateAlone && !t.contains(QLatin1Char(' '))) {
        return ReadSQLDateTime(t + QStringLiteral(" 01:00"), false);
    }
    return {};
}

QString SQLText(const QDateTime& moment)
{
    return moment.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

} // namespace

Date::Date() : mMoment(QDateTime::currentDateTime()) {}

Date::Date(const QDateTime& moment) : mMoment(moment) {}

QString Date::SQLDateTime() const
{
    return SQLText(mMoment);
}

void Date::SetSQLDateTime(const QString& text)
{
    QDateTime dt = ReadSQLDateTime(text, false);
    if (!dt.isValid()) {
        const QDate day = QDate::fromString(text.trimmed(), QStringLiteral("yyyy-MM-dd"));
        if (day.isValid()) {
            dt = day.startOfDay();
        }
    }
    if (!dt.isValid()) {
        throw InvalidArgumentException(text + QStringLiteral(" is not an SQL date-time."));
    }
    mMoment = dt;
}

DateTime::DateTime(const QDateTime& moment) : mMoment(moment) {}

DateTimeRef DateTime::Now()
{
    return std::make_shared<DateTime>(QDateTime::currentDateTime());
}

DateTimeRef DateTime::FromString(const QString& text)
{
    const QDateTime dt = ReadSQLDateTime(text, true);
    if (!dt.isValid()) {
        throw InvalidArgumentException(text + QStringLiteral(" is not a date-time."));
    }
    return std::make_shared<DateTime>(dt);
}

QString DateTime::SQLDateTime() const
{
    return SQLText(mMoment);
}

// ---------------------------------------------------------------- Variant

Variant::Variant(DateRef v)
{
    if (v) {
        mValue = std::move(v);
    }
}

Variant::Variant(DateTimeRef v)
{
    if (v) {
        mValue = std::move(v);
    }
}

VariantType Variant::Type() const
{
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
    static const VariantType types[] = {
        VariantType::Boolean, VariantType::Int32,    VariantType::Int64,  VariantType::UInt32, VariantType::UInt64,
        VariantType::Single,  VariantType::Double,   VariantType::Currency, VariantType::String, VariantType::Color,
        VariantType::Date,    VariantType::DateTime, VariantType::Object, VariantType::Object,
    };
    return types[h->index()];
}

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
    if (const auto* o = std::get_if<ObjectRef>(&mValue)) {
        return *o;
    }
    return nullptr;
}

namespace {

[[noreturn]] void Mismatch(const char* to)
{
    throw TypeMismatchException(QStringLiteral("The value cannot be converted to %1.").arg(QLatin1String(to)));
}

} // namespace

// Shared number reading: integers exactly, everything else through a double.
namespace {

struct Number {
    enum class Form { Signed, Unsigned, Real } form;
    std::int64_t s = 0;
    std::uint64_t u = 0;
    double d = 0;
};

std::optional<Number> ReadNumberText(const QString& text)
{
    const QString t = text.trimmed();
    bool ok = false;
    if (const qlonglong s = t.toLongLong(&ok); ok) {
        return Number{Number::Form::Signed, s, 0, 0};
    }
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
    return d < 0 ? static_cast<std::uint64_t>(static_cast<std::int64_t>(d)) : static_cast<std::uint64_t>(d);
}

} // namespace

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
                return 0;
            } else {
                Mismatch("an integer");
            }
        },
        mValue);
}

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
    return static_cast<std::uint64_t>(ToInt64());
}

std::int32_t Variant::ToInt32() const
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(ToUInt64() & 0xFFFFFFFFu));
}

std::uint32_t Variant::ToUInt32() const
{
    return static_cast<std::uint32_t>(ToUInt64() & 0xFFFFFFFFu);
}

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
    if (std::holds_alternative<double>(mValue) || std::holds_alternative<float>(mValue)) {
        return Defaults::Currency::FromDouble(ToDouble());
    }
    const std::int64_t n = ToInt64();
    if (n > 922337203685477 || n < -922337203685477) {
        Mismatch("a currency amount");
    }
    return Defaults::Currency{n * 10000};
}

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
    if (std::holds_alternative<std::int32_t>(mValue) || std::holds_alternative<std::int64_t>(mValue)
        || std::holds_alternative<std::uint32_t>(mValue) || std::holds_alternative<std::uint64_t>(mValue)) {
        return Defaults::Color{static_cast<std::uint32_t>(ToUInt64() & 0xFFFFFFFFu)};
    }
    Mismatch("a colour");
}

DateRef Variant::ToDate() const
{
    if (const auto* d = std::get_if<DateRef>(&mValue)) {
        return *d;
    }
    if (const auto* d = std::get_if<DateTimeRef>(&mValue)) {
        return std::make_shared<Date>((*d)->Moment());
    }
    if (std::holds_alternative<std::monostate>(mValue)) {
        return nullptr;
    }
    if (const auto* t = std::get_if<QString>(&mValue)) {
        if (t->isEmpty()) {
            return nullptr;
        }
        auto date = std::make_shared<Date>();
        try {
            date->SetSQLDateTime(*t);
        } catch (const InvalidArgumentException& e) {
            throw TypeMismatchException(e.Message());
        }
        return date;
    }
    Mismatch("a date");
}

DateTimeRef Variant::ToDateTime() const
{
    if (const auto* d = std::get_if<DateTimeRef>(&mValue)) {
        return *d;
    }
    if (const auto* d = std::get_if<DateRef>(&mValue)) {
        return std::make_shared<DateTime>((*d)->Moment());
    }
    if (std::holds_alternative<std::monostate>(mValue)) {
        return nullptr;
    }
    if (const auto* t = std::get_if<QString>(&mValue)) {
        if (t->isEmpty()) {
            return nullptr;
        }
        try {
            return DateTime::FromString(*t);
        } catch (const InvalidArgumentException& e) {
            throw TypeMismatchException(e.Message());
        }
    }
    Mismatch("a date-time");
}

// ---------------------------------------------------------------- Collection, Dictionary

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

Variant Dictionary::Value(const QString& key) const
{
    const auto it = mIndex.constFind(key);
    if (it == mIndex.cend()) {
        throw Platform::KeyNotFoundException(key);
    }
    return mEntries[*it].second;
}

Variant Dictionary::Lookup(const QString& key, const Variant& fallback) const
{
    const auto it = mIndex.constFind(key);
    return it == mIndex.cend() ? fallback : mEntries[*it].second;
}

void Dictionary::SetValue(const QString& key, const Variant& value)
{
    const auto it = mIndex.constFind(key);
    if (it != mIndex.cend()) {
        mEntries[*it].second = value;
        return;
    }
    mIndex.insert(key, mEntries.size());
    mEntries.emplace_back(key, value);
}

void Dictionary::Remove(const QString& key)
{
    const auto it = mIndex.constFind(key);
    if (it == mIndex.cend()) {
        return;
    }
    mEntries.erase(mEntries.begin() + static_cast<std::ptrdiff_t>(*it));
    mIndex.clear();
    for (std::size_t i = 0; i < mEntries.size(); ++i) {
        mIndex.insert(mEntries[i].first, i);
    }
}

} // namespace Defaults
