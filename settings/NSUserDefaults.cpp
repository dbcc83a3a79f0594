/*
 * Maps the settings kinds onto a platform user defaults store held in mStore; no value is cached
 * here, so reads and writes go straight to that store. Kinds that need it pass through Variant:
 * ToStored and FromStored translate recursively between the two forms, and many of the array
 * methods build on ArrayForKey and SetArrayValue. Some kinds change form on the way, colours and
 * amounts into text and dates into moments, so a getter has to undo what its setter did. Many
 * getters absorb failures, while the setters let them out. The destructor makes a last
 * synchronization.
 */
#include "settings/NSUserDefaults.h"

namespace Defaults {

using Platform::UserDefaultsException;
using Platform::UserDefaultsValue;
using K = Platform::UserDefaultsValue::Kind;

NSUserDefaults::NSUserDefaults() : mStore(Platform::UserDefaultsStore::OpenDefault()) {}

NSUserDefaults::NSUserDefaults(std::shared_ptr<Platform::UserDefaultsStore> store) : mStore(std::move(store))
{
    // The other methods use mStore without a check, so an empty pointer has to be refused here.
    if (!mStore) {
        throw Platform::NilObjectException(QStringLiteral("No user defaults store."));
    }
}

// Destructors are noexcept by default, so an exception let out of here would end the program. The
// call reaches this class's Save even for an object of a subclass, whose own part is already gone
// by now.
NSUserDefaults::~NSUserDefaults()
{
    try {
        Save();
    } catch (const Platform::RuntimeException&) {
        // A failed last save is dropped.
    }
}

// ---------------------------------------------------------------- stored forms

UserDefaultsValue NSUserDefaults::ToStored(const Variant& value)
{
    // The stored form keeps fewer kinds than Variant has: Int32 and Int64 both become Integer,
    // Single and Double both become Real. A value read back can therefore have another type than
    // the one written.
    switch (value.Type()) {
    // SetVariantForKey removes the key for a nil value and does not come here with it; this case
    // serves nil elements inside arrays and dictionaries, and nil registered defaults.
    case VariantType::Nil: return {};
    case VariantType::Int32:
    case VariantType::Int64: return UserDefaultsValue::Integer(value.ToInt64());
    case VariantType::UInt32:
    case VariantType::UInt64: return UserDefaultsValue::Unsigned(value.ToUInt64());
    case VariantType::Single:
    case VariantType::Double: return UserDefaultsValue::Real(value.ToDouble());
    // Colours and amounts share the text form with strings and come back from FromStored as
    // strings; the typed getters parse them again.
    case VariantType::Currency:
    case VariantType::Color:
    case VariantType::String: return UserDefaultsValue::String(value.ToString());
    case VariantType::Boolean: return UserDefaultsValue::Boolean(value.ToBoolean());
    // Date and DateTime are both stored as a moment, which FromStored turns into a DateTime
    // whichever of the two it was.
    case VariantType::Date: return UserDefaultsValue::Date(value.ToDate()->Moment());
    case VariantType::DateTime: return UserDefaultsValue::Date(value.ToDateTime()->Moment());
    case VariantType::Object: {
        if (auto block = value.ObjectAs<MemoryBlock>()) {
            return UserDefaultsValue::Data(block->Bytes());
        }
        if (auto file = value.ObjectAs<FolderItem>()) {
            return UserDefaultsValue::File(file->NativePath());
        }
        if (auto dict = value.ObjectAs<Dictionary>()) {
            UserDefaultsValue::Entries entries;
            // An unsupported object at any depth raises out of the whole conversion. Callers
            // convert before they write, so the value already stored stays as it was.
            for (const auto& [k, v] : dict->Entries()) {
                entries.emplace_back(k, ToStored(v));
            }
            return UserDefaultsValue::Dictionary(std::move(entries));
        }
        throw UserDefaultsException(QStringLiteral("The user defaults store cannot hold this kind of object."),
                                    UserDefaultsException::UnsupportedValue);
    }
    case VariantType::Array: {
        std::vector<UserDefaultsValue> elements;
        for (const auto& e : *value.ArrayElements()) {
            elements.push_back(ToStored(e));
        }
        return UserDefaultsValue::Array(std::move(elements));
    }
    }
    return {};
}

Variant NSUserDefaults::FromStored(const UserDefaultsValue& value)
{
    switch (value.ValueKind()) {
    case K::Null: return {};
    case K::Boolean: return Variant(value.BooleanValue());
    case K::Integer: return Variant(value.IntegerValue());
    case K::Unsigned: return Variant(value.UnsignedValue());
    case K::Real: return Variant(value.RealValue());
    // A URL comes back as plain text, so a Variant read does not tell it from a string.
    case K::String:
    case K::URL: return Variant(value.Text());
    case K::Data: return Variant(std::make_shared<MemoryBlock>(value.Bytes()));
    // The same instant, expressed in the local time zone.
    case K::Date: return Variant(std::make_shared<DateTime>(value.DateValue().toLocalTime()));
    case K::File: return Variant(std::make_shared<FolderItem>(value.Text()));
    case K::Array: {
        auto array = MakeArray<Variant>();
        for (const auto& e : value.Elements()) {
            array->push_back(FromStored(e));
        }
        return Variant(array);
    }
    case K::Dictionary: {
        auto dict = std::make_shared<Dictionary>();
        for (const auto& [k, v] : value.DictionaryEntries()) {
            dict->SetValue(k, FromStored(v));
        }
        return Variant(dict);
    }
    }
    return {};
}

Variant NSUserDefaults::VariantForKey(const QString& key)
{
    const auto stored = mStore->Object(key);
    // A key the store does not know gives a nil Variant, not an error.
    return stored ? FromStored(*stored) : Variant();
}

void NSUserDefaults::SetVariantForKey(const QString& key, const Variant& value)
{
    // Storing nil means removing the key, so a registered default for it can show through again.
    if (value.IsNil()) {
        mStore->RemoveObject(key);
        return;
    }
    mStore->SetObject(key, ToStored(value));
}

// Nil when the store has no array for the key, which callers can tell from a stored empty array;
// they must check before they use the result.
ArrayRef<Variant> NSUserDefaults::ArrayForKey(const QString& key)
{
    const auto elements = mStore->ArrayForKey(key);
    if (!elements) {
        return nullptr;
    }
    auto array = MakeArray<Variant>();
    for (const auto& e : *elements) {
        array->push_back(FromStored(e));
    }
    return array;
}

// A nil array is stored as an empty one; the key is not removed, unlike with a nil block, file or
// dictionary. The elements are converted before the store is touched, so a failing element changes
// nothing.
void NSUserDefaults::SetArrayValue(const QString& key, const ArrayRef<Variant>& values)
{
    std::vector<UserDefaultsValue> elements;
    if (values) {
        for (const auto& e : *values) {
            elements.push_back(ToStored(e));
        }
    }
    mStore->SetObject(key, UserDefaultsValue::Array(std::move(elements)));
}

// ---------------------------------------------------------------- whole store

DictionaryRef NSUserDefaults::DictionaryRepresentation()
{
    auto dict = std::make_shared<Dictionary>();
    for (const auto& [key, value] : mStore->Representation()) {
        dict->SetValue(key, FromStored(value));
    }
    return dict;
}

bool NSUserDefaults::IsReadOnlyKey(const QString& key)
{
    // The setters here do not ask this first, so a caller that must respect read-only keys has to
    // do so itself.
    return mStore->IsForced(key);
}

void NSUserDefaults::Load()
{
    // Synchronization serves both directions, so loading is the same call as saving and fails with
    // the same IOException.
    Save();
}

void NSUserDefaults::RegisterDefaults(const DictionaryRef& defaults)
{
    if (!defaults) {
        return;
    }
    // The whole list is converted before the store sees it: one unsupported value raises and none
    // of the entries is registered.
    UserDefaultsValue::Entries entries;
    for (const auto& [key, value] : defaults->Entries()) {
        entries.emplace_back(key, ToStored(value));
    }
    mStore->RegisterDefaults(entries);
}

void NSUserDefaults::RemoveKey(const QString& key)
{
    mStore->RemoveObject(key);
}

void NSUserDefaults::Save()
{
    if (!mStore->Synchronize()) {
        throw Platform::IOException(QStringLiteral("NSUserDefaults synchronization failure."), 0);
    }
}

// ---------------------------------------------------------------- single values

MemoryBlockRef NSUserDefaults::BinaryValue(const QString& key)
{
    const auto bytes = mStore->DataForKey(key);
    // The block has its own byte array, so changing it does not reach the store until
    // SetBinaryValue is called. No data for the key gives nil.
    return bytes ? std::make_shared<MemoryBlock>(*bytes) : nullptr;
}

void NSUserDefaults::SetBinaryValue(const QString& key, const MemoryBlockRef& value)
{
    // Nil removes the key, whereas a block of size 0 is stored as empty data.
    if (!value) {
        mStore->RemoveObject(key);
        return;
    }
    mStore->SetObject(key, UserDefaultsValue::Data(value->Bytes()));
}

bool NSUserDefaults::BooleanValue(const QString& key)
{
    return mStore->BoolForKey(key);
}

void NSUserDefaults::SetBooleanValue(const QString& key, const bool& value)
{
    mStore->SetObject(key, UserDefaultsValue::Boolean(value));
}

// The result is not nil: a missing key, an empty array and a failed read all give a collection,
// empty or filled up to the failure.
CollectionRef NSUserDefaults::CollectionValue(const QString& key)
{
    auto collection = std::make_shared<Collection>();
    try {
        const auto array = VariantArrayValue(key);
        if (array) {
            for (std::size_t i = 0; i < array->size(); ++i) {
                collection->Add((*array)[i]);
            }
        }
    } catch (const Platform::RuntimeException&) {
        // The collection as filled so far.
    }
    return collection;
}

void NSUserDefaults::SetCollectionValue(const QString& key, const CollectionRef& value)
{
    // Nil is refused here instead of removing the key; to clear the setting, use RemoveKey or
    // store an empty collection.
    if (!value) {
        throw Platform::NilObjectException(QStringLiteral("The collection is nil."));
    }
    auto array = MakeArray<Variant>();
    // Collection items count from 1, so three items are read as 1, 2, 3 and land at array
    // positions 0, 1, 2.
    for (std::int64_t i = 1; i <= value->Count(); ++i) {
        array->push_back(value->Item(i));
    }
    // Going through the Variant array setter turns an item the store cannot hold into an
    // UnsupportedFormatException.
    SetVariantArrayValue(key, array);
}

Color NSUserDefaults::ColorValue(const QString& key)
{
    // Colours are kept as text. If reading or parsing it raises, the caller gets a
    // value-initialized colour and cannot tell this from a stored one.
    try {
        return Color::FromString(mStore->StringForKey(key));
    } catch (const Platform::RuntimeException&) {
        return Color{};
    }
}

void NSUserDefaults::SetColorValue(const QString& key, const Color& value)
{
    mStore->SetObject(key, UserDefaultsValue::String(value.ToString()));
}

Currency NSUserDefaults::CurrencyValue(const QString& key)
{
    // The same scheme as for colours: text in the store, and a value-initialized amount when
    // parsing raises.
    try {
        return Currency::FromString(mStore->StringForKey(key));
    } catch (const Platform::RuntimeException&) {
        return Currency{};
    }
}

void NSUserDefaults::SetCurrencyValue(const QString& key, const Currency& value)
{
    mStore->SetObject(key, UserDefaultsValue::String(value.ToString()));
}

DateTimeRef NSUserDefaults::DateTimeValue(const QString& key)
{
    // Read as a Variant because the store keeps one kind of moment for both date types. A store
    // exception is not caught here, unlike in VariantValue.
    return VariantForKey(key).ToDateTime();
}

void NSUserDefaults::SetDateTimeValue(const QString& key, const DateTimeRef& value)
{
    SetVariantForKey(key, Variant(value));
}

DateRef NSUserDefaults::DateValue(const QString& key)
{
    return VariantForKey(key).ToDate();
}

void NSUserDefaults::SetDateValue(const QString& key, const DateRef& value)
{
    SetVariantForKey(key, Variant(value));
}

DictionaryRef NSUserDefaults::DictionaryValue(const QString& key)
{
    const auto entries = mStore->DictionaryForKey(key);
    if (!entries) {
        return nullptr;
    }
    // The entries are wrapped as one stored value so that FromStored converts nested arrays and
    // dictionaries too. The result is a new dictionary; changing it does not change the store.
    return FromStored(UserDefaultsValue::Dictionary(*entries)).ObjectAs<Dictionary>();
}

void NSUserDefaults::SetDictionaryValue(const QString& key, const DictionaryRef& value)
{
    if (!value) {
        mStore->RemoveObject(key);
        return;
    }
    mStore->SetObject(key, ToStored(Variant(value)));
}

double NSUserDefaults::DoubleValue(const QString& key)
{
    return mStore->DoubleForKey(key);
}

void NSUserDefaults::SetDoubleValue(const QString& key, const double& value)
{
    mStore->SetObject(key, UserDefaultsValue::Real(value));
}

FolderItemRef NSUserDefaults::FileValue(const QString& key)
{
    const auto path = mStore->FileForKey(key);
    return path ? std::make_shared<FolderItem>(*path) : nullptr;
}

void NSUserDefaults::SetFileValue(const QString& key, const FolderItemRef& value)
{
    if (!value) {
        mStore->RemoveObject(key);
        return;
    }
    mStore->SetObject(key, UserDefaultsValue::File(value->NativePath()));
}

std::int32_t NSUserDefaults::Int32Value(const QString& key)
{
    // Only the low 32 bits count, and the step through the unsigned type keeps them as they are: a
    // stored 4294967301 (2^32 + 5) reads as 5, and 4294967295 reads as -1.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(mStore->IntegerForKey(key) & 0xFFFFFFFF));
}

void NSUserDefaults::SetInt32Value(const QString& key, const std::int32_t& value)
{
    mStore->SetObject(key, UserDefaultsValue::Integer(static_cast<std::int64_t>(value)));
}

std::int64_t NSUserDefaults::Int64Value(const QString& key)
{
    return mStore->IntegerForKey(key);
}

void NSUserDefaults::SetInt64Value(const QString& key, const std::int64_t& value)
{
    mStore->SetObject(key, UserDefaultsValue::Integer(value));
}

std::int64_t NSUserDefaults::IntegerValue(const QString& key)
{
    return mStore->IntegerForKey(key);
}

void NSUserDefaults::SetIntegerValue(const QString& key, const std::int64_t& value)
{
    mStore->SetObject(key, UserDefaultsValue::Integer(value));
}

float NSUserDefaults::SingleValue(const QString& key)
{
    return mStore->FloatForKey(key);
}

void NSUserDefaults::SetSingleValue(const QString& key, const float& value)
{
    // A double holds each float value exactly, so widening loses nothing.
    mStore->SetObject(key, UserDefaultsValue::Real(static_cast<double>(value)));
}

QString NSUserDefaults::StringValue(const QString& key)
{
    return mStore->StringForKey(key);
}

void NSUserDefaults::SetStringValue(const QString& key, const QString& value)
{
    mStore->SetObject(key, UserDefaultsValue::String(value));
}

std::uint32_t NSUserDefaults::UInt32Value(const QString& key)
{
    // The mask drops the upper half: a stored -1 reads as 4294967295, and a stored 2^32 reads as
    // 0.
    return static_cast<std::uint32_t>(mStore->IntegerForKey(key) & 0xFFFFFFFF);
}

void NSUserDefaults::SetUInt32Value(const QString& key, const std::uint32_t& value)
{
    // Each 32-bit unsigned value fits a signed 64-bit one, so the stored number is the same and
    // not negative.
    mStore->SetObject(key, UserDefaultsValue::Integer(static_cast<std::int64_t>(value)));
}

std::uint64_t NSUserDefaults::UInt64Value(const QString& key)
{
    // Undoes the cast in SetUInt64Value: the largest value, 2^64 - 1, is stored as -1 and becomes
    // 2^64 - 1 again here.
    return static_cast<std::uint64_t>(mStore->IntegerForKey(key));
}

void NSUserDefaults::SetUInt64Value(const QString& key, const std::uint64_t& value)
{
    // The store's integer getter is signed, so the 64 bits are kept and reinterpreted. Values from
    // 2^63 up are stored as negative numbers; both casts must change together.
    mStore->SetObject(key, UserDefaultsValue::Integer(static_cast<std::int64_t>(value)));
}

std::uint64_t NSUserDefaults::UIntegerValue(const QString& key)
{
    return static_cast<std::uint64_t>(mStore->IntegerForKey(key));
}

void NSUserDefaults::SetUIntegerValue(const QString& key, const std::uint64_t& value)
{
    mStore->SetObject(key, UserDefaultsValue::Integer(static_cast<std::int64_t>(value)));
}

QString NSUserDefaults::URLValue(const QString& key)
{
    // No URL for the key gives a null QString, which also counts as empty.
    return mStore->URLForKey(key).value_or(QString());
}

void NSUserDefaults::SetURLValue(const QString& key, const QString& value)
{
    // A single URL has its own stored kind, unlike the elements of a URL array, which are stored
    // as plain strings.
    mStore->SetObject(key, UserDefaultsValue::URL(value));
}

Variant NSUserDefaults::VariantValue(const QString& key)
{
    try {
        return VariantForKey(key);
    } catch (const UserDefaultsException&) {
        // Nil stands both for a missing key and for a store failure; other exception types pass
        // through.
        return {};
    }
}

void NSUserDefaults::SetVariantValue(const QString& key, const Variant& value)
{
    try {
        SetVariantForKey(key, value);
    } catch (const UserDefaultsException& e) {
        // Callers of the general interface get an exception that is not tied to this store, with
        // the message and number kept.
        throw Platform::UnsupportedFormatException(e.Message(), e.ErrorNumber());
    }
}

// ---------------------------------------------------------------- arrays of numbers and truth values

namespace {

// The array stored for the elements, each converted to a Variant.
template <class T, class Convert>
ArrayRef<Variant> Variants(const ArrayRef<T>& elements, Convert convert)
{
    // Nil elements give an empty array, so the setters built on this store an empty array for nil.
    // A conversion that raises does so before anything is written.
    auto array = MakeArray<Variant>();
    if (elements) {
        for (const auto& element : *elements) {
            array->push_back(convert(element));
        }
    }
    return array;
}

} // namespace

// Reading stops at the first element whose conversion raises a RuntimeException: if the third of
// five fails, the first two are returned. The result is not nil; a missing key gives an empty
// array.
template <class T, class Convert>
ArrayRef<T> NSUserDefaults::ConvertedArray(const QString& key, Convert convert)
{
    auto result = MakeArray<T>();
    try {
        const ArrayRef<Variant> stored = ArrayForKey(key);
        if (stored) {
            for (std::size_t i = 0; i < stored->size(); ++i) {
                result->push_back(convert((*stored)[i]));
            }
        }
    } catch (const Platform::RuntimeException&) {
        // the elements converted so far
    }
    return result;
}

// Generates the getter and setter of a kind as a pair. Conversion must be the Variant method that
// yields Type, or elements are narrowed or changed silently on the way back.
#define TESSALY_NSUD_NUMBER_ARRAY(Name, Type, Conversion) \
    ArrayRef<Type> NSUserDefaults::Name##Value(const QString& key) \
    { \
        return ConvertedArray<Type>(key, [](const Variant& v) { return v.Conversion(); }); \
    } \
    void NSUserDefaults::Set##Name##Value(const QString& key, const ArrayRef<Type>& value) \
    { \
        SetArrayValue(key, Variants(value, [](Type element) { return Variant(element); })); \
    }

// Integer and UInteger are 64 bits wide here, so they use the same conversions as Int64 and
// UInt64.
TESSALY_NSUD_NUMBER_ARRAY(BooleanArray, bool, ToBoolean)
TESSALY_NSUD_NUMBER_ARRAY(DoubleArray, double, ToDouble)
TESSALY_NSUD_NUMBER_ARRAY(Int32Array, std::int32_t, ToInt32)
TESSALY_NSUD_NUMBER_ARRAY(Int64Array, std::int64_t, ToInt64)
TESSALY_NSUD_NUMBER_ARRAY(IntegerArray, std::int64_t, ToInt64)
TESSALY_NSUD_NUMBER_ARRAY(SingleArray, float, ToSingle)
TESSALY_NSUD_NUMBER_ARRAY(UInt32Array, std::uint32_t, ToUInt32)
TESSALY_NSUD_NUMBER_ARRAY(UInt64Array, std::uint64_t, ToUInt64)
TESSALY_NSUD_NUMBER_ARRAY(UIntegerArray, std::uint64_t, ToUInt64)

#undef TESSALY_NSUD_NUMBER_ARRAY

// ---------------------------------------------------------------- arrays of text and Variants

ArrayRef<QString> NSUserDefaults::StringArrayValue(const QString& key)
{
    const auto texts = mStore->StringArrayForKey(key);
    // Nil when the store gives no text array, where the number arrays come back empty; callers
    // need a check. The array returned is a copy.
    return texts ? std::make_shared<Array<QString>>(*texts) : nullptr;
}

void NSUserDefaults::SetStringArrayValue(const QString& key, const ArrayRef<QString>& value)
{
    std::vector<UserDefaultsValue> elements;
    if (value) {
        for (const auto& text : *value) {
            elements.push_back(UserDefaultsValue::String(text));
        }
    }
    // A nil array arrives here with no elements and is stored as an empty array.
    mStore->SetObject(key, UserDefaultsValue::Array(std::move(elements)));
}

ArrayRef<QString> NSUserDefaults::URLArrayValue(const QString& key)
{
    // URL arrays share the text form in both directions, so either pair of methods can read what
    // the other wrote.
    return StringArrayValue(key);
}

void NSUserDefaults::SetURLArrayValue(const QString& key, const ArrayRef<QString>& value)
{
    SetStringArrayValue(key, value);
}

ArrayRef<Variant> NSUserDefaults::VariantArrayValue(const QString& key)
{
    // A missing key gives nil while a UserDefaultsException gives an empty array, so the result
    // must be checked before use, as CollectionValue does.
    try {
        return ArrayForKey(key);
    } catch (const UserDefaultsException&) {
        return MakeArray<Variant>();
    }
}

void NSUserDefaults::SetVariantArrayValue(const QString& key, const ArrayRef<Variant>& value)
{
    try {
        SetArrayValue(key, value);
    } catch (const UserDefaultsException& e) {
        // The same translation as in SetVariantValue; other exceptions, such as those of a
        // conversion, leave unchanged.
        throw Platform::UnsupportedFormatException(e.Message(), e.ErrorNumber());
    }
}

// ---------------------------------------------------------------- arrays of colours, amounts, dates, files

ArrayRef<Color> NSUserDefaults::ColorArrayValue(const QString& key)
{
    // The elements are texts written by the setter below; the first one that does not parse ends
    // the list.
    return ConvertedArray<Color>(key, [](const Variant& v) { return Color::FromString(v.ToString()); });
}

void NSUserDefaults::SetColorArrayValue(const QString& key, const ArrayRef<Color>& value)
{
    SetArrayValue(key, Variants(value, [](const Color& element) { return Variant(element.ToString()); }));
}

ArrayRef<Currency> NSUserDefaults::CurrencyArrayValue(const QString& key)
{
    // Like colours, amounts are parsed from text, and reading ends at the first failure.
    return ConvertedArray<Currency>(key, [](const Variant& v) { return Currency::FromString(v.ToString()); });
}

void NSUserDefaults::SetCurrencyArrayValue(const QString& key, const ArrayRef<Currency>& value)
{
    SetArrayValue(key, Variants(value, [](const Currency& element) { return Variant(element.ToString()); }));
}

namespace {

// Runs one element's conversion; every failure skips the element.
template <class Step>
void EachElement(const ArrayRef<Variant>& stored, Step step)
{
    if (!stored) {
        return;
    }
    for (std::size_t i = 0; i < stored->size(); ++i) {
        try {
            step((*stored)[i]);
        } catch (...) {
            // this element contributes nothing
        }
    }
}

} // namespace

ArrayRef<DateRef> NSUserDefaults::DateArrayValue(const QString& key)
{
    auto result = MakeArray<DateRef>();
    try {
        // The array is fetched before EachElement starts, and element failures end inside it, so
        // the catch below concerns the fetch. Elements are taken as dates first; those that give
        // none are tried as SQL date text, and empty text is skipped.
        EachElement(ArrayForKey(key), [&](const Variant& v) {
            if (auto date = v.ToDate()) {
                result->push_back(date);
                return;
            }
            const QString text = v.ToString();
            if (text.isEmpty()) {
                return;
            }
            auto date = std::make_shared<Date>();
            date->SetSQLDateTime(text);
            // Added only after the text was accepted, so a failed parse leaves no half-set date in
            // the result.
            result->push_back(date);
        });
    } catch (const Platform::RuntimeException&) {
    }
    return result;
}

void NSUserDefaults::SetDateArrayValue(const QString& key, const ArrayRef<DateRef>& value)
{
    SetArrayValue(key, Variants(value, [](const DateRef& element) { return Variant(element); }));
}

ArrayRef<DateTimeRef> NSUserDefaults::DateTimeArrayValue(const QString& key)
{
    auto result = MakeArray<DateTimeRef>();
    try {
        // The same two steps as for dates, with DateTime::FromString reading the text; text it
        // rejects by raising is skipped.
        EachElement(ArrayForKey(key), [&](const Variant& v) {
            if (auto moment = v.ToDateTime()) {
                result->push_back(moment);
                return;
            }
            const QString text = v.ToString();
            if (text.isEmpty()) {
                return;
            }
            result->push_back(DateTime::FromString(text));
        });
    } catch (const Platform::RuntimeException&) {
    }
    return result;
}

void NSUserDefaults::SetDateTimeArrayValue(const QString& key, const ArrayRef<DateTimeRef>& value)
{
    SetArrayValue(key, Variants(value, [](const DateTimeRef& element) { return Variant(element); }));
}

ArrayRef<FolderItemRef> NSUserDefaults::FileArrayValue(const QString& key)
{
    auto result = MakeArray<FolderItemRef>();
    try {
        // Accepts two stored forms: text, as SetFileArrayValue writes it, and file values, which
        // arrive as FolderItem objects. Anything else is skipped.
        EachElement(ArrayForKey(key), [&](const Variant& v) {
            if (v.Type() == VariantType::String) {
                const QString text = v.ToString();
                if (text.isEmpty()) {
                    return;
                }
                try {
                    // By default fromBase64 skips characters outside its alphabet and does not
                    // fail. A plain path such as /tmp/a.txt therefore decodes to bytes without the
                    // marker, FromSaveInfo gives nil, and the path branch below takes over.
                    if (auto file = FolderItem::FromSaveInfo(QByteArray::fromBase64(text.toLatin1()))) {
                        result->push_back(file);
                        return;
                    }
                } catch (...) {
                }
                // Saved information that no longer resolves: the text as a path.
                result->push_back(FolderItem::FromPath(text));
                return;
            }
            if (auto file = v.ObjectAs<FolderItem>()) {
                result->push_back(file);
            }
        });
    } catch (const Platform::RuntimeException&) {
    }
    return result;
}

void NSUserDefaults::SetFileArrayValue(const QString& key, const ArrayRef<FolderItemRef>& value)
{
    // Array elements are stored as saved information in Base64, while SetFileValue stores a native
    // path. Base64 is pure ASCII, so the Latin-1 conversions here and in the getter lose nothing.
    SetArrayValue(key, Variants(value, [](const FolderItemRef& file) {
                      // One nil file rejects the whole array before the store is touched, so the
                      // earlier value stays.
                      if (!file) {
                          throw Platform::NilObjectException(QStringLiteral("A file of the array is nil."));
                      }
                      return Variant(QString::fromLatin1(file->SaveInfo().toBase64()));
                  }));
}

} // namespace Defaults
