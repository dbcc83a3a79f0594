/*
 * Moves settings between an in-memory store and one XML file, and converts list values between
 * typed arrays and the stored form. Loading parses into a fresh dictionary and then swaps it in;
 * saving hands the current values to the XML writer. Each array setter builds a Collection,
 * because the writer has an element for a Collection but writes a raw array as an empty "null".
 * Each array getter goes through ReadArray, which tries the possible stored forms in a fixed order
 * with the conversions listed in an ArrayForms table for its element type. The macro near the end
 * ties a getter, a setter, a table and an item maker together for each kind.
 */
#include "settings/xml/XMLDefaults.h"

#include "platform/MessageText.h"
#include "settings/xml/SettingsFiles.h"
#include "settings/xml/XMLDictionary.h"

#include <functional>
#include <optional>

namespace Defaults {

using Platform::IOException;

namespace {

// Input/output failures pass; any other failure becomes one with its message.
template <class Body>
void Filtered(Body body)
{
    // The IOException handler must stay first: the general one builds a new exception with error
    // number 0, which would lose the number a failed read or write carries. Exceptions of other
    // families, such as std::bad_alloc, pass through untouched.
    try {
        body();
    } catch (const IOException&) {
        throw;
    } catch (const Platform::RuntimeException& e) {
        throw IOException(e.Message(), 0);
    }
}

} // namespace

std::shared_ptr<XMLDefaults> XMLDefaults::Open(FolderItemRef file)
{
    // The constructor is private, so std::make_shared cannot reach it and plain new is used. If
    // Load throws, the pointer frees the store and the caller gets none.
    std::shared_ptr<XMLDefaults> store(new XMLDefaults(std::move(file)));
    store->Load();
    return store;
}

std::shared_ptr<XMLDefaults> XMLDefaults::Open(const QString& folderName, const QString& fileName)
{
    return Open(PreferencesFile(folderName, fileName, QStringLiteral("xml")));
}

void XMLDefaults::Load()
{
    Filtered([this] {
        if (!File()->Exists()) {
            return;
        }
        // The file is read into a dictionary of its own, so a refused or unreadable document
        // leaves the current values as they were. LoadXML returns false for a refused document and
        // throws when the file cannot be read.
        auto values = std::make_shared<Dictionary>();
        if (!XMLDictionary::LoadXML(values, File())) {
            throw IOException(QStringLiteral("Unable to load XML defaults file."), 0);
        }
        ReplaceValues(values);
    });
}

void XMLDefaults::Save()
{
    Filtered([this] {
        // The last argument selects the xmldict dialect. The property-list dialect would write
        // colours and file references as "false" and so lose them.
        if (!XMLDictionary::SaveXML(Values(), File(), false)) {
            throw IOException(QStringLiteral("Unable to save XML defaults to temporary file."), 0);
        }
    });
}

float XMLDefaults::SingleValue(const QString& key)
{
    return static_cast<float>(DoubleValue(key));
}

void XMLDefaults::SetSingleValue(const QString& key, const float& value)
{
    // Widening to double is exact, so the cast back in SingleValue restores the same float from
    // memory. The writer has a case for Double and none for a narrower floating type.
    SetDefaultsValue(key, Variant(static_cast<double>(value)));
}

// ---------------------------------------------------------------- arrays

namespace {

// How a getter reads each stored form; an empty function means the form gives
// the empty array.
template <class T>
struct ArrayForms {
    // A Collection's item; nullopt passes the item over.
    std::function<std::optional<T>(const Variant&)> item;
    // An element of a stored array of Variants.
    std::function<T(const Variant&)> variantElement;
    // An element of a stored array of texts.
    std::function<T(const QString&)> text;
    // Other stored arrays the member converts; true when it took the value.
    std::function<bool(const Variant&, Array<T>&)> other;
};

// Appends converted elements to result and returns it, except that a stored array of the wanted
// type is returned in its place. The first form that matches decides; later ones are not tried. An
// exception from a conversion leaves the function, so one bad element fails the whole read rather
// than being dropped.
template <class T>
ArrayRef<T> ReadArray(const Variant& v, const ArrayRef<T>& result, const ArrayForms<T>& forms)
{
    if (v.IsNil()) {
        return result;
    }
    if (auto collection = v.ObjectAs<Collection>()) {
        // Collection positions run from 1 to Count. An item without a value is passed over, so the
        // result can be shorter than the Collection.
        for (std::int64_t i = 1; i <= collection->Count(); ++i) {
            if (auto element = forms.item(collection->Item(i))) {
                result->push_back(std::move(*element));
            }
        }
        return result;
    }
    // A single value, such as a number stored under the key, is not treated as a list of one.
    if (!v.IsArray()) {
        return result;
    }
    if (auto own = v.ArrayValue<T>()) {
        return own;
    }
    if (forms.variantElement) {
        if (auto elements = v.ArrayValue<Variant>()) {
            for (std::size_t i = 0; i < elements->size(); ++i) {
                result->push_back(forms.variantElement((*elements)[i]));
            }
            return result;
        }
    }
    // For QString the same-type test above has already taken an array of texts, so this branch is
    // compiled for the other types alone.
    if constexpr (!std::is_same_v<T, QString>) {
        if (forms.text) {
            if (auto texts = v.ArrayValue<QString>()) {
                for (std::size_t i = 0; i < texts->size(); ++i) {
                    result->push_back(forms.text((*texts)[i]));
                }
                return result;
            }
        }
    }
    // The returned flag is not needed here, because result is handed back whether or not the form
    // was taken.
    if (forms.other) {
        forms.other(v, *result);
    }
    return result;
}

[[noreturn]] void NotANumber(const QString& text)
{
    throw Platform::InvalidArgumentException(Platform::QuotedInMessage(text) +
                                             QStringLiteral(" is not a number of that kind."));
}

// Strict number texts, no locale.
template <class T>
T ParseNumber(const QString& text)
{
    // Starts false so that the unsigned branches, which skip the conversion for a leading "-", end
    // in NotANumber: "-1" is refused instead of wrapping. Texts out of range are refused as well,
    // such as "3000000000" for a 32-bit signed integer.
    bool ok = false;
    T value{};
    if constexpr (std::is_same_v<T, std::int32_t>) {
        value = text.toInt(&ok);
    } else if constexpr (std::is_same_v<T, std::int64_t>) {
        value = text.toLongLong(&ok);
    } else if constexpr (std::is_same_v<T, std::uint32_t>) {
        value = text.startsWith(QLatin1Char('-')) ? 0 : text.toUInt(&ok);
    } else if constexpr (std::is_same_v<T, std::uint64_t>) {
        value = text.startsWith(QLatin1Char('-')) ? 0 : text.toULongLong(&ok);
    } else if constexpr (std::is_same_v<T, float>) {
        value = text.toFloat(&ok);
    } else {
        value = text.toDouble(&ok);
    }
    if (!ok) {
        NotANumber(text);
    }
    return value;
}

// Builds a table from one conversion, which serves Collection items and, when variants is true,
// the elements of a stored Variant array too. With variants false such an array reads as empty.
// Items made this way are never passed over, since convert yields a value or throws.
template <class T, class Convert>
ArrayForms<T> Converting(Convert convert, bool variants, std::function<T(const QString&)> text)
{
    ArrayForms<T> forms;
    forms.item = [convert](const Variant& v) -> std::optional<T> { return convert(v); };
    if (variants) {
        forms.variantElement = convert;
    }
    forms.text = std::move(text);
    return forms;
}

template <class T>
std::function<T(const QString&)> Parsing()
{
    return [](const QString& t) { return ParseNumber<T>(t); };
}

const ArrayForms<bool>& BooleanForms()
{
    // Built once, on the first call, and shared afterwards. Texts go through a Variant so that
    // "true" in a text array converts by the same rule as in a Collection.
    static const auto forms = Converting<bool>([](const Variant& v) { return v.ToBoolean(); }, false,
                                               [](const QString& t) { return Variant(t).ToBoolean(); });
    return forms;
}

const ArrayForms<Color>& ColorForms()
{
    static const auto forms = Converting<Color>(
        [](const Variant& v) {
            // The setter stores colours as text, which FromString reads back; a "color" element
            // loaded from a file arrives as a colour and takes the other path.
            return v.Type() == VariantType::String ? Color::FromString(v.ToString()) : v.ToColor();
        },
        false, [](const QString& t) { return Color::FromString(t); });
    return forms;
}

const ArrayForms<Currency>& CurrencyForms()
{
    static const auto forms = Converting<Currency>(
        [](const Variant& v) {
            return v.Type() == VariantType::String ? Currency::FromString(v.ToString()) : v.ToCurrency();
        },
        false, [](const QString& t) { return Currency::FromString(t); });
    return forms;
}

const ArrayForms<DateRef>& DateForms()
{
    static const auto forms = [] {
        auto f = Converting<DateRef>([](const Variant& v) { return v.ToDate(); }, false,
                                     [](const QString& t) { return Variant(t).ToDate(); });
        // Takes a stored DateTime array by way of its SQL text, so each Date is a new object
        // holding what that text expresses. False means the array is of another type and nothing
        // was added; an empty DateTime array still gives true.
        f.other = [](const Variant& v, Array<DateRef>& out) {
            auto moments = v.ArrayValue<DateTimeRef>();
            if (!moments) {
                return false;
            }
            for (const auto& m : *moments) {
                if (!m) {
                    throw Platform::NilObjectException(QStringLiteral("A date is missing."));
                }
                auto date = std::make_shared<Date>();
                date->SetSQLDateTime(m->SQLDateTime());
                out.push_back(date);
            }
            return true;
        };
        return f;
    }();
    return forms;
}

const ArrayForms<DateTimeRef>& DateTimeForms()
{
    static const auto forms = [] {
        auto f = Converting<DateTimeRef>([](const Variant& v) { return v.ToDateTime(); }, false,
                                         [](const QString& t) { return DateTime::FromString(t); });
        f.other = [](const Variant& v, Array<DateTimeRef>& out) {
            auto dates = v.ArrayValue<DateRef>();
            if (!dates) {
                return false;
            }
            for (const auto& d : *dates) {
                if (!d) {
                    throw Platform::NilObjectException(QStringLiteral("A date is missing."));
                }
                // Copies the moment directly, with no text in between, unlike the opposite
                // conversion in DateForms.
                out.push_back(std::make_shared<DateTime>(d->Moment()));
            }
            return true;
        };
        return f;
    }();
    return forms;
}

// Undoes the file setter's encoding, Base64 text around the SaveInfo bytes. QByteArray::fromBase64
// skips characters outside its alphabet, so line breaks in the text do no harm.
FolderItemRef ResolvedFile(const QString& text)
{
    return FolderItem::FromSaveInfo(QByteArray::fromBase64(text.toLatin1()));
}

const ArrayForms<FolderItemRef>& FileForms()
{
    static const auto forms = [] {
        ArrayForms<FolderItemRef> f;
        // Two stored forms are expected: the Base64 text the setter writes, and the FolderItem the
        // reader makes from a "file" element. Any other item is left out, so a text, a number and
        // a FolderItem give two files.
        f.item = [](const Variant& v) -> std::optional<FolderItemRef> {
            if (v.Type() == VariantType::String) {
                return ResolvedFile(v.ToString());
            }
            if (auto file = v.ObjectAs<FolderItem>()) {
                return file;
            }
            return std::nullopt;
        };
        f.text = ResolvedFile;
        return f;
    }();
    return forms;
}

// The conversion is a template argument, so each pair of type and conversion has its own static
// table; Int64Array and IntegerArray name the same pair and share one.
template <class T, T (Variant::*Conversion)() const>
const ArrayForms<T>& NumberForms()
{
    static const auto forms = Converting<T>([](const Variant& v) { return (v.*Conversion)(); }, true, Parsing<T>());
    return forms;
}

const ArrayForms<float>& SingleForms()
{
    static const auto forms = [] {
        // Copies the shared float table before adding to it, so the one NumberForms keeps is not
        // changed.
        auto f = NumberForms<float, &Variant::ToSingle>();
        f.other = [](const Variant& v, Array<float>& out) {
            auto doubles = v.ArrayValue<double>();
            if (!doubles) {
                return false;
            }
            for (const double d : *doubles) {
                out.push_back(static_cast<float>(d));
            }
            return true;
        };
        return f;
    }();
    return forms;
}

const ArrayForms<QString>& StringForms()
{
    // The text function stays empty because ReadArray returns an array of texts as it is.
    static const auto forms = Converting<QString>([](const Variant& v) { return v.ToString(); }, true,
                                                  std::function<QString(const QString&)>());
    return forms;
}

const ArrayForms<std::uint64_t>& UIntegerForms()
{
    // Items pass through the signed conversion and are then cast, so -1 becomes
    // 18446744073709551615. Texts in a stored text array are parsed as unsigned instead, and "-1"
    // is refused there.
    static const auto forms = Converting<std::uint64_t>(
        [](const Variant& v) { return static_cast<std::uint64_t>(v.ToInt64()); }, true, Parsing<std::uint64_t>());
    return forms;
}

const ArrayForms<Variant>& VariantForms()
{
    static const auto forms = [] {
        // Items are handed over unconverted, whatever their type. With no other function set, a
        // stored array of some type other than Variant reads as empty.
        ArrayForms<Variant> f;
        f.item = [](const Variant& v) -> std::optional<Variant> { return v; };
        return f;
    }();
    return forms;
}

// The stored Collection: one item per element, made by the function.
template <class T, class MakeItem>
Variant CollectionOf(const ArrayRef<T>& value, MakeItem makeItem)
{
    // A null array is stored as an empty Collection, the same as an array with no elements. If
    // makeItem throws, the setter has not yet reached SetDefaultsValue, so the earlier value
    // remains.
    auto collection = std::make_shared<Collection>();
    if (value) {
        for (std::size_t i = 0; i < value->size(); ++i) {
            collection->Add(makeItem((*value)[i]));
        }
    }
    return Variant(collection);
}

template <class T>
Variant Itself(const T& element)
{
    return Variant(element);
}

// Serves both Date and DateTime references, whose setters store the SQL text; a null element fails
// the whole set.
template <class T>
QString SQLText(const T& element)
{
    if (!element) {
        throw Platform::NilObjectException(QStringLiteral("A date is missing."));
    }
    return element->SQLDateTime();
}

} // namespace

// Defines one getter and setter pair. The reading lambda names Forms in its body, so a table is
// first built when a stored value is actually read.
#define TESSALY_XML_ARRAY(Name, Type, Forms, MakeItem) \
    ArrayRef<Type> XMLDefaults::Name##Value(const QString& key) \
    { \
        return StoredArray<Type>( \
            key, [](const Variant& v, const ArrayRef<Type>& result) { return ReadArray<Type>(v, result, Forms); }); \
    } \
    void XMLDefaults::Set##Name##Value(const QString& key, const ArrayRef<Type>& value) \
    { \
        SetDefaultsValue(key, CollectionOf<Type>(value, MakeItem)); \
    }

// The NumberForms arguments stand in parentheses because the preprocessor would otherwise split
// them at the comma between the template arguments. The item maker decides the stored type:
// currencies become text, for instance, as the writer has no case for them.
TESSALY_XML_ARRAY(BooleanArray, bool, BooleanForms(), Itself<bool>)
TESSALY_XML_ARRAY(ColorArray, Color, ColorForms(), [](const Color& c) { return Variant(c.ToString()); })
TESSALY_XML_ARRAY(CurrencyArray, Currency, CurrencyForms(), [](const Currency& c) { return Variant(c.ToString()); })
TESSALY_XML_ARRAY(DateArray, DateRef, DateForms(), [](const DateRef& d) { return Variant(SQLText(d)); })
TESSALY_XML_ARRAY(DateTimeArray, DateTimeRef, DateTimeForms(), [](const DateTimeRef& d) { return Variant(SQLText(d)); })
TESSALY_XML_ARRAY(DoubleArray, double, (NumberForms<double, &Variant::ToDouble>()), Itself<double>)
TESSALY_XML_ARRAY(FileArray, FolderItemRef, FileForms(), [](const FolderItemRef& f) {
    if (!f) {
        throw Platform::NilObjectException(QStringLiteral("A file is missing."));
    }
    // Base64 is pure ASCII, so the Latin-1 conversions here and in ResolvedFile lose nothing.
    return Variant(QString::fromLatin1(f->SaveInfo().toBase64()));
})
TESSALY_XML_ARRAY(Int32Array, std::int32_t, (NumberForms<std::int32_t, &Variant::ToInt32>()), Itself<std::int32_t>)
TESSALY_XML_ARRAY(Int64Array, std::int64_t, (NumberForms<std::int64_t, &Variant::ToInt64>()), Itself<std::int64_t>)
TESSALY_XML_ARRAY(IntegerArray, std::int64_t, (NumberForms<std::int64_t, &Variant::ToInt64>()), Itself<std::int64_t>)
TESSALY_XML_ARRAY(SingleArray, float, SingleForms(), [](const float& f) { return Variant(static_cast<double>(f)); })
TESSALY_XML_ARRAY(StringArray, QString, StringForms(), Itself<QString>)
TESSALY_XML_ARRAY(UInt32Array, std::uint32_t, (NumberForms<std::uint32_t, &Variant::ToUInt32>()), Itself<std::uint32_t>)
TESSALY_XML_ARRAY(UInt64Array, std::uint64_t, (NumberForms<std::uint64_t, &Variant::ToUInt64>()), Itself<std::uint64_t>)
TESSALY_XML_ARRAY(UIntegerArray, std::uint64_t, UIntegerForms(), Itself<std::uint64_t>)
TESSALY_XML_ARRAY(VariantArray, Variant, VariantForms(), Itself<Variant>)

#undef TESSALY_XML_ARRAY

ArrayRef<QString> XMLDefaults::URLArrayValue(const QString& key)
{
    // URLs are kept as plain texts, so a list set through the string methods reads back here and
    // the reverse.
    return StringArrayValue(key);
}

void XMLDefaults::SetURLArrayValue(const QString& key, const ArrayRef<QString>& value)
{
    SetStringArrayValue(key, value);
}

} // namespace Defaults
