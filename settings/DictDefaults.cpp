/*
 * Keeps settings in memory in two dictionaries: mDict holds the values that were set,
 * mDictDefaults the registered ones that are read where mDict lacks the key. Many setters first
 * change a value into a storable form (colours, amounts, dates, files and bytes become text) and
 * then pass it to SetDefaultsValue; the getters turn it back. Array getters use one of two frames:
 * ReadArray for numbers, truth values and text, and ReadTextArray for the kinds stored as text. A
 * getter and its setter must agree on the stored form, so change them together.
 */
#include "settings/DictDefaults.h"

#include <functional>

namespace Defaults {

namespace {

// Up to this magnitude each integer has a double of its own; 2^53 and 2^53 + 1 already share one.
// Larger values are kept as decimal text by the setters that test for it.
constexpr std::int64_t kSafeMagnitude = 9007199254740991; // 2^53 - 1

QString Base64Text(const QByteArray& bytes)
{
    return QString::fromLatin1(bytes.toBase64());
}

// QByteArray::fromBase64 skips characters outside the Base64 alphabet, so damaged text gives other
// bytes here and not an exception.
QByteArray FromBase64Text(const QString& text)
{
    return QByteArray::fromBase64(text.toLatin1());
}

} // namespace

// ---------------------------------------------------------------- whole store

DictDefaults::DictDefaults(FolderItemRef file)
    : mDict(std::make_shared<Dictionary>()), mDictDefaults(std::make_shared<Dictionary>()), mFile(std::move(file))
{
    // Tests mFile, since the parameter was moved from. A file that does not exist yet is accepted;
    // nil or an existing folder is not.
    if (!mFile || (mFile->Exists() && mFile->IsFolder())) {
        throw Platform::IOException(QStringLiteral("Invalid file reference for defaults."), 0);
    }
}

bool DictDefaults::DefaultsHasKey(const QString& key)
{
    return mDict->HasKey(key) || mDictDefaults->HasKey(key);
}

// A set value hides the registered one even when it is nil, because the test is for the key and
// not for the value. Nil is also the answer when neither dictionary has the key, so a caller that
// must tell these apart asks DefaultsHasKey first.
Variant DictDefaults::DefaultsValue(const QString& key)
{
    if (mDict->HasKey(key)) {
        return mDict->Value(key);
    }
    if (mDictDefaults->HasKey(key)) {
        return mDictDefaults->Value(key);
    }
    return {};
}

void DictDefaults::SetDefaultsValue(const QString& key, const Variant& value)
{
    mDict->SetValue(key, value);
}

// Adds to what was registered before: a key named again gets the new default, and the others stay.
// Values that were set are not touched and still win.
void DictDefaults::RegisterDefaults(const DictionaryRef& defaults)
{
    if (!defaults) {
        return;
    }
    for (const auto& [key, value] : defaults->Entries()) {
        mDictDefaults->SetValue(key, value);
    }
}

// Removes the set value alone. If a default is registered under the key, DefaultsHasKey stays true
// and the getters give that default from then on.
void DictDefaults::RemoveKey(const QString& key)
{
    mDict->Remove(key);
}

// Defaults go in first so that set values overwrite them: with a default of 10 and a set value of
// 12 under one key, the result holds 12. The dictionary is new at each call, so adding or removing
// its keys does not change the store.
DictionaryRef DictDefaults::DictionaryRepresentation()
{
    auto all = std::make_shared<Dictionary>();
    for (const auto& [key, value] : mDictDefaults->Entries()) {
        all->SetValue(key, value);
    }
    for (const auto& [key, value] : mDict->Entries()) {
        all->SetValue(key, value);
    }
    return all;
}

bool DictDefaults::IsReadOnlyKey(const QString&)
{
    return false;
}

// Renames set keys to the spelling in wantedKeys where they differ just in case: with "FontSize"
// wanted, a value under "fontsize" moves to "FontSize". The first match in the list wins, and a
// key without a match keeps its spelling. Registered defaults are not renamed.
void DictDefaults::ChangeKeyCase(const ArrayRef<QString>& wantedKeys)
{
    try {
        auto rekeyed = std::make_shared<Dictionary>();
        for (const auto& [key, value] : mDict->Entries()) {
            QString newKey = key;
            if (wantedKeys) {
                for (const auto& wanted : *wantedKeys) {
                    if (wanted.compare(key, Qt::CaseInsensitive) == 0) {
                        newKey = wanted;
                        break;
                    }
                }
            }
            rekeyed->SetValue(newKey, value);
        }
        // Swapped in after the loop has finished, so an exception on the way leaves the old
        // dictionary in use.
        mDict = rekeyed;
    } catch (const Platform::RuntimeException&) {
        // The values stay as they were.
    }
}

// Compares with both bounds instead of taking the absolute value, which the smallest 64-bit
// integer does not have.
bool DictDefaults::IsSafeInteger(std::int64_t value)
{
    return value >= -kSafeMagnitude && value <= kSafeMagnitude;
}

bool DictDefaults::IsSafeInteger(std::uint64_t value)
{
    // The limit is cast so that the comparison is made between unsigned numbers.
    return value <= static_cast<std::uint64_t>(kSafeMagnitude);
}

// ---------------------------------------------------------------- single values

// Getter frame: the empty value for a missing key and after any failure.
#define TESSALY_DICT_GETTER(Name, Type, Empty, Read) \
    Type DictDefaults::Name##Value(const QString& key) \
    { \
        Type empty = Empty; \
        try { \
            if (!DefaultsHasKey(key)) { \
                return empty; \
            } \
            const Variant v = DefaultsValue(key); \
            Read; \
        } catch (...) { \
            return empty; \
        } \
    }

// Each use gives the expression that reads the Variant v, and it may return the frame's empty.
// Kinds whose setters write text are parsed from text here. A stored object of another class gives
// an empty Collection or Dictionary, while dates and files have nil as their empty value. A failed
// read looks the same as a missing key, so DefaultsHasKey is the way to tell a stored 0 from no
// value.
TESSALY_DICT_GETTER(Binary, MemoryBlockRef, std::make_shared<MemoryBlock>(),
                    return std::make_shared<MemoryBlock>(FromBase64Text(v.ToString())))
TESSALY_DICT_GETTER(Boolean, bool, false, return v.ToBoolean())
TESSALY_DICT_GETTER(Collection, CollectionRef, std::make_shared<Collection>(), {
    auto c = v.ObjectAs<Collection>();
    return c ? c : empty;
})
TESSALY_DICT_GETTER(Color, Color, Color{}, return Color::FromString(v.ToString()))
TESSALY_DICT_GETTER(Currency, Currency, Currency{}, return Currency::FromString(v.ToString()))
TESSALY_DICT_GETTER(DateTime, DateTimeRef, nullptr, return DateTime::FromString(v.ToString()))
TESSALY_DICT_GETTER(Date, DateRef, nullptr, return v.ToDate())
TESSALY_DICT_GETTER(Dictionary, DictionaryRef, std::make_shared<Dictionary>(), {
    auto d = v.ObjectAs<Dictionary>();
    return d ? d : empty;
})
TESSALY_DICT_GETTER(Double, double, 0.0, return v.ToDouble())
TESSALY_DICT_GETTER(File, FolderItemRef, nullptr, return FolderItem::FromSaveInfo(FromBase64Text(v.ToString())))
TESSALY_DICT_GETTER(Int32, std::int32_t, 0, return v.ToInt32())
TESSALY_DICT_GETTER(Int64, std::int64_t, 0, return v.ToInt64())
TESSALY_DICT_GETTER(Integer, std::int64_t, 0, return v.ToInt64())
TESSALY_DICT_GETTER(Single, float, 0.0f, return v.ToSingle())
TESSALY_DICT_GETTER(String, QString, QString(), return v.ToString())
TESSALY_DICT_GETTER(UInt32, std::uint32_t, 0u, return v.ToUInt32())
TESSALY_DICT_GETTER(UInt64, std::uint64_t, 0u, return v.ToUInt64())
TESSALY_DICT_GETTER(UInteger, std::uint64_t, 0u, return v.ToUInt64())
TESSALY_DICT_GETTER(Variant, Variant, Variant(), return v)

#undef TESSALY_DICT_GETTER

QString DictDefaults::URLValue(const QString& key)
{
    // URLs are stored as ordinary strings, so StringValue and URLValue read the same entry and the
    // text is not checked as a URL.
    return StringValue(key);
}

void DictDefaults::SetURLValue(const QString& key, const QString& value)
{
    SetStringValue(key, value);
}

void DictDefaults::SetBinaryValue(const QString& key, const MemoryBlockRef& value)
{
    // Refused before anything is stored, so the key keeps its earlier value. The setters for
    // single dates, date-times and files do the same.
    if (!value) {
        throw Platform::NilObjectException(QStringLiteral("The memory block is nil."));
    }
    SetDefaultsValue(key, Variant(Base64Text(value->Bytes())));
}

void DictDefaults::SetBooleanValue(const QString& key, const bool& value)
{
    SetDefaultsValue(key, Variant(value));
}

void DictDefaults::SetCollectionValue(const QString& key, const CollectionRef& value)
{
    // A nil collection is not refused, unlike a nil memory block; CollectionValue then answers
    // with an empty one.
    SetDefaultsValue(key, Variant(value));
}

void DictDefaults::SetColorValue(const QString& key, const Color& value)
{
    // Stored as text that Color::FromString reads back: red 16, green 32, blue 48 without
    // transparency is "&h00102030".
    SetDefaultsValue(key, Variant(value.ToString()));
}

void DictDefaults::SetCurrencyValue(const QString& key, const Currency& value)
{
    SetDefaultsValue(key, Variant(value.ToString()));
}

void DictDefaults::SetDateTimeValue(const QString& key, const DateTimeRef& value)
{
    if (!value) {
        throw Platform::NilObjectException(QStringLiteral("The date-time is nil."));
    }
    // The text holds whole seconds and no time zone. A moment at 10:15:30.250 comes back as
    // 10:15:30, read in the zone that is current at that time.
    SetDefaultsValue(key, Variant(value->SQLDateTime()));
}

void DictDefaults::SetDateValue(const QString& key, const DateRef& value)
{
    if (!value) {
        throw Platform::NilObjectException(QStringLiteral("The date is nil."));
    }
    SetDefaultsValue(key, Variant(value->SQLDateTime()));
}

void DictDefaults::SetDictionaryValue(const QString& key, const DictionaryRef& value)
{
    SetDefaultsValue(key, Variant(value));
}

void DictDefaults::SetDoubleValue(const QString& key, const double& value)
{
    SetDefaultsValue(key, Variant(value));
}

void DictDefaults::SetFileValue(const QString& key, const FolderItemRef& value)
{
    if (!value) {
        throw Platform::NilObjectException(QStringLiteral("The file is nil."));
    }
    // The file is stored as its save information in Base64, not as a path; FileValue decodes it
    // and hands the bytes to FolderItem::FromSaveInfo.
    SetDefaultsValue(key, Variant(Base64Text(value->SaveInfo())));
}

void DictDefaults::SetInt32Value(const QString& key, const std::int32_t& value)
{
    SetDefaultsValue(key, Variant(value));
}

void DictDefaults::SetInt64Value(const QString& key, const std::int64_t& value)
{
    // 9007199254740991 is stored as a number, 9007199254740992 as the text "9007199254740992".
    // Int64Value applies ToInt64 to either form.
    SetDefaultsValue(key, IsSafeInteger(value) ? Variant(value) : Variant(QString::number(value)));
}

void DictDefaults::SetIntegerValue(const QString& key, const std::int64_t& value)
{
    SetDefaultsValue(key, Variant(value));
}

void DictDefaults::SetSingleValue(const QString& key, const float& value)
{
    SetDefaultsValue(key, Variant(value));
}

void DictDefaults::SetStringValue(const QString& key, const QString& value)
{
    SetDefaultsValue(key, Variant(value));
}

void DictDefaults::SetUInt32Value(const QString& key, const std::uint32_t& value)
{
    SetDefaultsValue(key, Variant(value));
}

void DictDefaults::SetUInt64Value(const QString& key, const std::uint64_t& value)
{
    SetDefaultsValue(key, IsSafeInteger(value) ? Variant(value) : Variant(QString::number(value)));
}

void DictDefaults::SetUIntegerValue(const QString& key, const std::uint64_t& value)
{
    // Goes through the UInt64 setter so that large values become text here too.
    SetUInt64Value(key, value);
}

void DictDefaults::SetVariantValue(const QString& key, const Variant& value)
{
    SetDefaultsValue(key, value);
}

// ---------------------------------------------------------------- arrays of numbers, truth values and text

namespace {

// Reads a stored array: the own typed array itself, an array of Variants
// element by element, or (for the 64-bit kinds) an array of decimal texts.
template <class T, class FromVariant, class FromText>
ArrayRef<T> ReadArray(const Variant& v, ArrayRef<T> result, FromVariant fromVariant, FromText fromText)
{
    // result comes in empty from the getter frame and is filled in place, so elements pushed
    // before a failing conversion are already in the caller's array. A value that is not an array
    // leaves it empty.
    if (!v.IsArray()) {
        return result;
    }
    if (auto typed = v.ArrayValue<T>()) {
        return typed;
    }
    if (auto elements = v.ArrayValue<Variant>()) {
        for (std::size_t i = 0; i < elements->size(); ++i) {
            result->push_back(fromVariant((*elements)[i]));
        }
        return result;
    }
    // Kinds without a text form pass nullptr, which cannot be called, so this block must be
    // dropped at compile time for them or the template would not build. For those kinds an array
    // of texts falls through to the empty result.
    if constexpr (!std::is_same_v<FromText, std::nullptr_t>) {
        if (auto texts = v.ArrayValue<QString>()) {
            for (std::size_t i = 0; i < texts->size(); ++i) {
                result->push_back(fromText((*texts)[i]));
            }
        }
    }
    return result;
}

} // namespace

// FromVariant and FromText are pasted in as lambdas. A comma outside parentheses in either would
// split the macro argument, so keep such commas out of them.
#define TESSALY_DICT_ARRAY_GETTER(Name, Type, FromVariant, FromText) \
    ArrayRef<Type> DictDefaults::Name##Value(const QString& key) \
    { \
        return StoredArray<Type>(key, [](const Variant& v, const ArrayRef<Type>& result) { \
            return ReadArray<Type>(v, result, FromVariant, FromText); \
        }); \
    }

#define TESSALY_CONVERT(Conversion) [](const Variant& e) { return e.Conversion(); }

// The 64-bit kinds pass a text reader because their setters may store the whole array as decimal
// text; the other kinds here have no such form.
TESSALY_DICT_ARRAY_GETTER(BooleanArray, bool, TESSALY_CONVERT(ToBoolean), nullptr)
TESSALY_DICT_ARRAY_GETTER(DoubleArray, double, TESSALY_CONVERT(ToDouble), nullptr)
TESSALY_DICT_ARRAY_GETTER(Int32Array, std::int32_t, TESSALY_CONVERT(ToInt32), nullptr)
TESSALY_DICT_ARRAY_GETTER(Int64Array, std::int64_t, TESSALY_CONVERT(ToInt64),
                          [](const QString& t) { return Variant(t).ToInt64(); })
TESSALY_DICT_ARRAY_GETTER(IntegerArray, std::int64_t, TESSALY_CONVERT(ToInt64),
                          [](const QString& t) { return Variant(t).ToInt64(); })
TESSALY_DICT_ARRAY_GETTER(SingleArray, float, TESSALY_CONVERT(ToSingle), nullptr)
TESSALY_DICT_ARRAY_GETTER(StringArray, QString, TESSALY_CONVERT(ToString), nullptr)
TESSALY_DICT_ARRAY_GETTER(UInt32Array, std::uint32_t, TESSALY_CONVERT(ToUInt32), nullptr)
TESSALY_DICT_ARRAY_GETTER(UInt64Array, std::uint64_t, TESSALY_CONVERT(ToUInt64),
                          [](const QString& t) { return Variant(t).ToUInt64(); })
TESSALY_DICT_ARRAY_GETTER(UIntegerArray, std::uint64_t, TESSALY_CONVERT(ToUInt64),
                          [](const QString& t) { return Variant(t).ToUInt64(); })

#undef TESSALY_CONVERT
#undef TESSALY_DICT_ARRAY_GETTER

ArrayRef<Variant> DictDefaults::VariantArrayValue(const QString& key)
{
    // The array is given as it is stored, with no conversion of elements. A value without an array
    // of Variants gives the empty result.
    return StoredArray<Variant>(key, [](const Variant& v, const ArrayRef<Variant>& result) {
        auto stored = v.ArrayValue<Variant>();
        return stored ? stored : result;
    });
}

ArrayRef<QString> DictDefaults::URLArrayValue(const QString& key)
{
    return StringArrayValue(key);
}

void DictDefaults::SetURLArrayValue(const QString& key, const ArrayRef<QString>& value)
{
    SetStringArrayValue(key, value);
}

#define TESSALY_DICT_PLAIN_ARRAY_SETTER(Name, Type) \
    void DictDefaults::Set##Name##Value(const QString& key, const ArrayRef<Type>& value) \
    { \
        SetDefaultsValue(key, Variant(value)); \
    }

// These kinds need no test for large integers: the greatest 32-bit value, 4294967295, is far below
// the limit. The array goes into the Variant as given, without a check for nil.
TESSALY_DICT_PLAIN_ARRAY_SETTER(BooleanArray, bool)
TESSALY_DICT_PLAIN_ARRAY_SETTER(DoubleArray, double)
TESSALY_DICT_PLAIN_ARRAY_SETTER(Int32Array, std::int32_t)
TESSALY_DICT_PLAIN_ARRAY_SETTER(SingleArray, float)
TESSALY_DICT_PLAIN_ARRAY_SETTER(StringArray, QString)
TESSALY_DICT_PLAIN_ARRAY_SETTER(UInt32Array, std::uint32_t)
TESSALY_DICT_PLAIN_ARRAY_SETTER(VariantArray, Variant)

#undef TESSALY_DICT_PLAIN_ARRAY_SETTER

namespace {

// The caller's array, or all of it as decimal text when one element is unsafe.
template <class T>
Variant SafeIntegerArray(const ArrayRef<T>& value)
{
    // A nil array is stored as a nil Variant, so the key exists but holds no array.
    if (!value) {
        return {};
    }
    for (const T element : *value) {
        if (!DictDefaults::IsSafeInteger(element)) {
            // One large element turns all of them into text, so that the array keeps a single
            // element type: {1, 9007199254740992} becomes {"1", "9007199254740992"}. ReadArray
            // parses that form back with its text reader.
            auto texts = MakeArray<QString>();
            for (const T e : *value) {
                texts->push_back(QString::number(e));
            }
            return Variant(texts);
        }
    }
    return Variant(value);
}

} // namespace

void DictDefaults::SetInt64ArrayValue(const QString& key, const ArrayRef<std::int64_t>& value)
{
    SetDefaultsValue(key, SafeIntegerArray(value));
}

void DictDefaults::SetIntegerArrayValue(const QString& key, const ArrayRef<std::int64_t>& value)
{
    SetDefaultsValue(key, SafeIntegerArray(value));
}

void DictDefaults::SetUInt64ArrayValue(const QString& key, const ArrayRef<std::uint64_t>& value)
{
    SetDefaultsValue(key, SafeIntegerArray(value));
}

void DictDefaults::SetUIntegerArrayValue(const QString& key, const ArrayRef<std::uint64_t>& value)
{
    SetDefaultsValue(key, SafeIntegerArray(value));
}

// ---------------------------------------------------------------- arrays of colours, amounts, dates, files

namespace {

// The elements of an array of Variants or of objects, as Variants; nil otherwise.
ArrayRef<Variant> VariantElements(const Variant& v)
{
    if (auto elements = v.ArrayValue<Variant>()) {
        return elements;
    }
    // Typed files are handed on as Variants so that ReadTextArray needs one loop for both forms.
    // Other typed arrays give nil here and are picked up by its later branches.
    if (v.ArrayValue<FolderItemRef>()) {
        return v.ArrayElements();
    }
    return nullptr;
}

// Getter frame of the text-stored kinds; the first element that fails ends the read.
template <class T, class FromText, class FromOther>
ArrayRef<T> ReadTextArray(DictDefaults& store, const QString& key, FromText fromText, FromOther fromOther,
                          const std::function<bool(const Variant&, ArrayRef<T>&)>& special = {})
{
    // Created outside the try, so that the elements pushed before an exception can still be
    // returned.
    auto result = MakeArray<T>();
    try {
        if (!store.DefaultsHasKey(key)) {
            return result;
        }
        const Variant v = store.VariantValue(key);
        if (!v.IsArray()) {
            return result;
        }
        // This is the form the store's own setters write. The branches after it serve arrays that
        // came in by another way, such as SetVariantValue or RegisterDefaults.
        if (auto texts = v.ArrayValue<QString>()) {
            for (std::size_t i = 0; i < texts->size(); ++i) {
                result->push_back(fromText((*texts)[i]));
            }
            return result;
        }
        if (auto elements = VariantElements(v)) {
            for (std::size_t i = 0; i < elements->size(); ++i) {
                const Variant& e = (*elements)[i];
                // An array of Variants may mix texts with values of the kind itself, so the choice
                // is made for each element. fromOther does its own push, which lets a kind leave
                // an element out.
                if (e.Type() == VariantType::String) {
                    result->push_back(fromText(e.ToString()));
                } else {
                    fromOther(e, result);
                }
            }
            return result;
        }
        // Left out for files, because VariantElements has already taken an array of them.
        if constexpr (!std::is_same_v<T, FolderItemRef>) {
            if (auto typed = v.ArrayValue<T>()) {
                return typed;
            }
        }
        // Comes last, when none of the forms above fits; the date-time getter uses it to accept an
        // array of Date objects.
        if (special) {
            special(v, result);
        }
    } catch (...) {
        // the elements read before the failure
    }
    return result;
}

// Text that SetSQLDateTime refuses throws from here and ends the read in ReadTextArray. A date
// alone becomes the start of that day.
DateRef DateFromSQL(const QString& text)
{
    auto date = std::make_shared<Date>();
    date->SetSQLDateTime(text);
    return date;
}

} // namespace

// Text that is not a colour ends the read: {"&h00102030", "x", "&h00000000"} gives an array of one
// colour, not of two.
ArrayRef<Color> DictDefaults::ColorArrayValue(const QString& key)
{
    return ReadTextArray<Color>(
        *this, key, [](const QString& t) { return Color::FromString(t); },
        [](const Variant& e, ArrayRef<Color>& out) { out->push_back(e.ToColor()); });
}

ArrayRef<Currency> DictDefaults::CurrencyArrayValue(const QString& key)
{
    return ReadTextArray<Currency>(
        *this, key, [](const QString& t) { return Currency::FromString(t); },
        [](const Variant& e, ArrayRef<Currency>& out) { out->push_back(e.ToCurrency()); });
}

ArrayRef<DateRef> DictDefaults::DateArrayValue(const QString& key)
{
    return ReadTextArray<DateRef>(*this, key, DateFromSQL,
                                  [](const Variant& e, ArrayRef<DateRef>& out) { out->push_back(e.ToDate()); });
}

ArrayRef<DateTimeRef> DictDefaults::DateTimeArrayValue(const QString& key)
{
    return ReadTextArray<DateTimeRef>(
        *this, key, [](const QString& t) { return DateTime::FromString(t); },
        [](const Variant& e, ArrayRef<DateTimeRef>& out) { out->push_back(e.ToDateTime()); },
        [](const Variant& v, ArrayRef<DateTimeRef>& out) {
            if (auto dates = v.ArrayValue<DateRef>()) {
                for (const auto& d : *dates) {
                    // The exception is caught in ReadTextArray, so the dates before the nil one
                    // are returned: with the second of three nil, the result has one element.
                    if (!d) {
                        throw Platform::NilObjectException(QStringLiteral("A date of the array is nil."));
                    }
                    // A new DateTime with the same moment, taken directly and not through SQL
                    // text, so fractions of a second are kept.
                    out->push_back(std::make_shared<DateTime>(d->Moment()));
                }
            }
            return true;
        });
}

ArrayRef<FolderItemRef> DictDefaults::FileArrayValue(const QString& key)
{
    return ReadTextArray<FolderItemRef>(
        *this, key, [](const QString& t) { return FolderItem::FromSaveInfo(FromBase64Text(t)); },
        [](const Variant& e, ArrayRef<FolderItemRef>& out) {
            // An element that is neither text nor a file is passed over and the read goes on, so
            // the result can be shorter than the stored array and places may not match.
            if (auto file = e.ObjectAs<FolderItem>()) {
                out->push_back(file);
            }
        });
}

namespace {

template <class T, class ToText>
ArrayRef<QString> TextArray(const ArrayRef<T>& value, ToText toText)
{
    auto texts = MakeArray<QString>();
    // A nil array becomes an empty array of texts, whereas SafeIntegerArray stores nil for it.
    if (value) {
        for (std::size_t i = 0; i < value->size(); ++i) {
            texts->push_back(toText((*value)[i]));
        }
    }
    return texts;
}

// Hands back the reference it was given, so the call can stand directly before "->" inside the
// lambdas below. The word passed in what names the kind in the message.
template <class Ref>
const Ref& NotNil(const Ref& ref, const char* what)
{
    if (!ref) {
        throw Platform::NilObjectException(QStringLiteral("A %1 of the array is nil.").arg(QLatin1String(what)));
    }
    return ref;
}

} // namespace

void DictDefaults::SetColorArrayValue(const QString& key, const ArrayRef<Color>& value)
{
    SetDefaultsValue(key, Variant(TextArray(value, [](const Color& c) { return c.ToString(); })));
}

void DictDefaults::SetCurrencyArrayValue(const QString& key, const ArrayRef<Currency>& value)
{
    SetDefaultsValue(key, Variant(TextArray(value, [](const Currency& c) { return c.ToString(); })));
}

void DictDefaults::SetDateArrayValue(const QString& key, const ArrayRef<DateRef>& value)
{
    // The texts are complete before SetDefaultsValue runs, so a nil date throws first and the key
    // keeps its earlier value. The date-time and file setters below rely on the same order.
    SetDefaultsValue(key, Variant(TextArray(value, [](const DateRef& d) { return NotNil(d, "date")->SQLDateTime(); })));
}

void DictDefaults::SetDateTimeArrayValue(const QString& key, const ArrayRef<DateTimeRef>& value)
{
    SetDefaultsValue(
        key, Variant(TextArray(value, [](const DateTimeRef& d) { return NotNil(d, "date-time")->SQLDateTime(); })));
}

void DictDefaults::SetFileArrayValue(const QString& key, const ArrayRef<FolderItemRef>& value)
{
    // Each file becomes the same Base64 text that SetFileValue writes for a single one, and
    // FileArrayValue decodes it element by element.
    SetDefaultsValue(key, Variant(TextArray(value, [](const FolderItemRef& f) {
                         return Base64Text(NotNil(f, "file")->SaveInfo());
                     })));
}

} // namespace Defaults
