#include "settings/CopyFrom.h"

namespace Defaults {

namespace {

[[noreturn]] void Unsupported()
{
    throw Platform::UnsupportedFormatException(QString(), 0);
}

void CopyArray(IDefaults& to, const QString& key, const Variant& value)
{
    switch (value.ArrayElementType()) {
    case VariantType::Int32: to.SetInt32ArrayValue(key, value.ArrayValue<std::int32_t>()); return;
    case VariantType::Int64: to.SetInt64ArrayValue(key, value.ArrayValue<std::int64_t>()); return;
    case VariantType::Single: to.SetSingleArrayValue(key, value.ArrayValue<float>()); return;
    case VariantType::Double: to.SetDoubleArrayValue(key, value.ArrayValue<double>()); return;
    case VariantType::Currency: to.SetCurrencyArrayValue(key, value.ArrayValue<Currency>()); return;
    case VariantType::Date: to.SetDateArrayValue(key, value.ArrayValue<DateRef>()); return;
    case VariantType::String: to.SetStringArrayValue(key, value.ArrayValue<QString>()); return;
    case VariantType::Boolean: to.SetBooleanArrayValue(key, value.ArrayValue<bool>()); return;
    case VariantType::Color: to.SetColorArrayValue(key, value.ArrayValue<Color>()); return;
    case VariantType::DateTime: to.SetDateTimeArrayValue(key, value.ArrayValue<DateTimeRef>()); return;
    case VariantType::Object: {
        // Arrays of objects, and of Variants, are copied only as arrays of files.
        const auto elements = value.ArrayElements();
        if (elements->empty()) {
            return;
        }
        if (!elements->front().ObjectAs<FolderItem>()) {
            Unsupported();
        }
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

void CopyEntry(IDefaults* destination, const QString& key, const Variant& value)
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
        if (auto collection = value.ObjectAs<Collection>()) {
            to.SetCollectionValue(key, collection);
        } else if (auto dictionary = value.ObjectAs<Dictionary>()) {
            to.SetDictionaryValue(key, dictionary);
        } else if (auto file = value.ObjectAs<FolderItem>()) {
            to.SetFileValue(key, file);
        } else {
            to.SetVariantValue(key, value);
        }
        return;
    }
    case VariantType::Array: CopyArray(to, key, value); return;
    default: to.SetVariantValue(key, value); return;
    }
}

} // namespace

void CopyFrom(IDefaults* destination, IDefaults* source)
{
    if (!source) {
        throw Platform::NilObjectException(QStringLiteral("No source store."));
    }
    const DictionaryRef content = source->DictionaryRepresentation();
    if (!content) {
        throw Platform::NilObjectException(QStringLiteral("The source store gave no content."));
    }
    bool failed = false;
    for (const auto& [key, value] : content->Entries()) {
        try {
            CopyEntry(destination, key, value);
        } catch (const Platform::RuntimeException&) {
            failed = true;
        }
    }
    if (failed) {
        Unsupported();
    }
}

} // namespace Defaults
