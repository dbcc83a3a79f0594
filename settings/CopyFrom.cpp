/*
 * Copies the entries of one store into another by way of the destination's typed setters. CopyFrom
 * takes the source's DictionaryRepresentation and hands each entry to CopyEntry, which picks a
 * setter by the type of the Variant. Collections and the arrays of plain kinds go on to
 * SetWhatItHolds, which tries the whole first and then its elements one at a time. What could not
 * be copied is gathered in one shared list, dropped, which the helpers extend or cut back and
 * CopyFrom turns into a single exception after the last entry.
 */
#include "settings/CopyFrom.h"

#include "platform/MessageText.h"

#include <QStringList>

#include <exception>
#include <vector>

namespace Defaults {

namespace {

// The exception carries no words of its own, so Why can put its general phrase in the report
// instead.
[[noreturn]] void Unsupported()
{
    throw Platform::UnsupportedFormatException(QString(), 0);
}

// Why the copy of a value failed, in words, without a closing full stop.
QString Why(const Platform::RuntimeException& e)
{
    // The closing full stop goes because CopyFrom joins the reasons with "; " and ends the
    // sentence itself: a message ending in "is nil." is reported as "is nil".
    QString words = e.Message().isEmpty() ? QStringLiteral("the destination does not hold it") : e.Message();
    if (words.endsWith(QLatin1Char('.'))) {
        words.chop(1);
    }
    return words;
}

// Declared ahead because the two call each other: CopyEntry reaches SetWhatItHolds for arrays and
// collections, and SetWhatItHolds writes an old value back through CopyEntry.
void CopyEntry(IDefaults* destination, const QString& key, const Variant& value, QStringList& dropped);

// Sets the whole of count elements; when the destination refuses it, sets
// the whole of those elements that it takes alone (Of gives the whole of
// the elements at those places), each one it refuses named in dropped.
// Where it refuses every one, or those it takes alone together (by their
// number or size), the whole is refused as it was, the key left as it was.
template <class Whole, class Of, class Set>
void SetWhatItHolds(IDefaults& to, const QString& key, const Whole& whole, std::size_t count, Of of, Set set,
                    QStringList& dropped)
{
    // Keeps the refusal of the whole, so that a later failure of a part does not replace it as the
    // reason the caller sees.
    std::exception_ptr refusal;
    try {
        set(whole);
        return;
    } catch (const Platform::RuntimeException&) {
        // A whole of one element, or of none, cannot be split further, so its refusal goes
        // straight to the caller. A nil array counts as 0 and ends here too.
        if (count < 2) {
            throw;
        }
        refusal = std::current_exception();
    }
    // Each element tried alone is set under the key.
    const DictionaryRef before = to.DictionaryRepresentation();
    const auto putBack = [&] {
        // Clears the single element that the last successful try left under the key.
        to.RemoveKey(key);
        if (before && before->HasKey(key) && !to.DictionaryRepresentation()->HasKey(key)) {
            // Notes from writing the old value back stay out of the report, and a failure there is
            // swallowed, so that the caller still gets the first refusal.
            QStringList ignored;
            try {
                CopyEntry(&to, key, before->Value(key), ignored);
            } catch (const Platform::RuntimeException&) {
            }
        }
    };
    // Marks where this value's notes begin. If the whole is refused in the end, the notes on its
    // elements are cut off again and CopyFrom names the value once, as a whole.
    const qsizetype named = dropped.size();
    std::vector<std::size_t> kept;
    for (std::size_t i = 0; i < count; ++i) {
        try {
            set(of(std::vector<std::size_t>{i}));
            // Places count from 0 here but from 1 in the report. With three elements of which the
            // second is refused, kept is {0, 2} and the note reads "element 2 of 3". Each
            // successful try overwrites the one before, so the key holds just the last kept
            // element until all of kept is set together below.
            kept.push_back(i);
        } catch (const Platform::RuntimeException& e) {
            dropped << QStringLiteral("element %1 of %2 under %3: %4")
                           .arg(i + 1)
                           .arg(count)
                           .arg(Platform::QuotedInMessage(key), Why(e));
        }
    }
    // None taken: the whole is refused, as before its elements were tried.
    if (kept.empty()) {
        dropped.resize(named);
        std::rethrow_exception(refusal);
    }
    try {
        set(of(kept));
    } catch (const Platform::RuntimeException&) {
        putBack();
        dropped.resize(named);
        std::rethrow_exception(refusal);
    }
}

// Adapts an array to SetWhatItHolds. The parts are built as new arrays in the order of the places
// given, so the source's own array is not changed by the tries.
template <class T, class Set>
void SetElements(IDefaults& to, const QString& key, const ArrayRef<T>& elements, Set set, QStringList& dropped)
{
    const auto of = [&](const std::vector<std::size_t>& places) {
        auto some = MakeArray<T>();
        for (const std::size_t i : places) {
            some->push_back((*elements)[i]);
        }
        return some;
    };
    SetWhatItHolds(to, key, elements, elements ? elements->size() : 0, of, set, dropped);
}

void SetItems(IDefaults& to, const QString& key, const CollectionRef& items, QStringList& dropped)
{
    const auto of = [&](const std::vector<std::size_t>& places) {
        auto some = std::make_shared<Collection>();
        for (const std::size_t i : places) {
            // A Collection counts its items from 1, so place 0 is Item(1). The key goes along with
            // the item, so that a part can still be looked up by key.
            some->Add(items->Item(std::int64_t(i) + 1), items->Key(std::int64_t(i) + 1));
        }
        return some;
    };
    SetWhatItHolds(
        to, key, items, std::size_t(items->Count()), of, [&](const CollectionRef& c) { to.SetCollectionValue(key, c); },
        dropped);
}

void CopyArray(IDefaults& to, const QString& key, const Variant& value, QStringList& dropped)
{
    // The first argument serves for its type alone: T picks both the typed array read from the
    // Variant and the setter's parameter, so the two must agree in every case below.
    const auto copy = [&](auto element, auto setter) {
        using T = decltype(element);
        SetElements<T>(
            to, key, value.ArrayValue<T>(), [&](const ArrayRef<T>& elements) { (to.*setter)(key, elements); }, dropped);
    };
    switch (value.ArrayElementType()) {
    case VariantType::Int32: copy(std::int32_t{}, &IDefaults::SetInt32ArrayValue); return;
    case VariantType::Int64: copy(std::int64_t{}, &IDefaults::SetInt64ArrayValue); return;
    case VariantType::Single: copy(float{}, &IDefaults::SetSingleArrayValue); return;
    case VariantType::Double: copy(double{}, &IDefaults::SetDoubleArrayValue); return;
    case VariantType::Currency: copy(Currency{}, &IDefaults::SetCurrencyArrayValue); return;
    case VariantType::Date: copy(DateRef{}, &IDefaults::SetDateArrayValue); return;
    case VariantType::String: copy(QString{}, &IDefaults::SetStringArrayValue); return;
    case VariantType::Boolean: copy(bool{}, &IDefaults::SetBooleanArrayValue); return;
    case VariantType::Color: copy(Color{}, &IDefaults::SetColorArrayValue); return;
    case VariantType::DateTime: copy(DateTimeRef{}, &IDefaults::SetDateTimeArrayValue); return;
    case VariantType::Object: {
        // Arrays of objects, and of Variants, are copied only as arrays of files.
        const auto elements = value.ArrayElements();
        if (elements->empty()) {
            return;
        }
        // The first element decides whether this counts as an array of files. If it is something
        // else, the array is unsupported; if a later one is, the cast exception below says so.
        if (!elements->front().ObjectAs<FolderItem>()) {
            Unsupported();
        }
        // All the files are gathered before the one call of the setter, so an element that is not
        // a file leaves the destination's key untouched. This path does not use SetWhatItHolds:
        // the array is copied whole or not at all.
        auto files = MakeArray<FolderItemRef>();
        for (const auto& e : *elements) {
            auto file = e.ObjectAs<FolderItem>();
            if (!file) {
                throw Platform::IllegalCastException(QStringLiteral("An element of the array is not a file."));
            }
            files->push_back(file);
        }
        to.SetFileArrayValue(key, files);
        return;
    }
    default: Unsupported();
    }
}

void CopyEntry(IDefaults* destination, const QString& key, const Variant& value, QStringList& dropped)
{
    if (!destination) {
        throw Platform::NilObjectException(QStringLiteral("No destination store."));
    }
    IDefaults& to = *destination;
    switch (value.Type()) {
    case VariantType::Nil: to.SetVariantValue(key, Variant()); return;
    case VariantType::Int32: to.SetInt32Value(key, value.ToInt32()); return;
    case VariantType::Int64: to.SetInt64Value(key, value.ToInt64()); return;
    case VariantType::Single: to.SetSingleValue(key, value.ToSingle()); return;
    case VariantType::Double: to.SetDoubleValue(key, value.ToDouble()); return;
    case VariantType::Currency: to.SetCurrencyValue(key, value.ToCurrency()); return;
    case VariantType::Date: to.SetDateValue(key, value.ToDate()); return;
    case VariantType::String: to.SetStringValue(key, value.ToString()); return;
    case VariantType::Boolean: to.SetBooleanValue(key, value.ToBoolean()); return;
    case VariantType::Color: to.SetColorValue(key, value.ToColor()); return;
    case VariantType::DateTime: to.SetDateTimeValue(key, value.ToDateTime()); return;
    case VariantType::Object: {
        const ObjectRef object = value.ObjectValue();
        if (!object) {
            return;
        }
        // Collections may lose single items on the way, while dictionaries and files are taken or
        // refused whole. An object of another class goes to the Variant setter, which leaves the
        // decision to the destination.
        if (auto collection = value.ObjectAs<Collection>()) {
            SetItems(to, key, collection, dropped);
        } else if (auto dictionary = value.ObjectAs<Dictionary>()) {
            to.SetDictionaryValue(key, dictionary);
        } else if (auto file = value.ObjectAs<FolderItem>()) {
            to.SetFileValue(key, file);
        } else {
            to.SetVariantValue(key, value);
        }
        return;
    }
    case VariantType::Array: CopyArray(to, key, value, dropped); return;
    default: to.SetVariantValue(key, value); return;
    }
}

} // namespace

void CopyFrom(IDefaults* destination, IDefaults* source)
{
    if (!source) {
        throw Platform::NilObjectException(QStringLiteral("No source store."));
    }
    // A DictDefaults source includes its registered defaults here, so they arrive in the
    // destination as values that were set.
    const DictionaryRef content = source->DictionaryRepresentation();
    if (!content) {
        throw Platform::NilObjectException(QStringLiteral("The source store gave no content."));
    }
    QStringList dropped;
    for (const auto& [key, value] : content->Entries()) {
        // The try stands inside the loop so that one refused entry does not stop those after it.
        // Entries already written stay written even though the call ends in an exception.
        try {
            CopyEntry(destination, key, value, dropped);
        } catch (const Platform::RuntimeException& e) {
            dropped << QStringLiteral("under %1: %2").arg(Platform::QuotedInMessage(key), Why(e));
        }
    }
    if (!dropped.isEmpty()) {
        throw Platform::UnsupportedFormatException(QStringLiteral("Not copied: %1.").arg(dropped.join(u"; ")), 0);
    }
}

} // namespace Defaults
