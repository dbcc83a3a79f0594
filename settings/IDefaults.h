#pragma once
// The typed settings store: every value lives under a text key, with a getter
// and a setter per value kind, a layer of registered defaults, and loading and
// saving of the whole store.

#include "settings/Variant.h"

#include <QString>

namespace Defaults {

// Single value kinds: (name, C++ type).
#define TESSALY_DEFAULTS_SINGLE_KINDS(X) \
    X(Binary, MemoryBlockRef) \
    X(Boolean, bool) \
    X(Collection, CollectionRef) \
    X(Color, Color) \
    X(Currency, Currency) \
    X(DateTime, DateTimeRef) \
    X(Date, DateRef) \
    X(Dictionary, DictionaryRef) \
    X(Double, double) \
    X(File, FolderItemRef) \
    X(Int32, std::int32_t) \
    X(Int64, std::int64_t) \
    X(Integer, std::int64_t) \
    X(Single, float) \
    X(String, QString) \
    X(UInt32, std::uint32_t) \
    X(UInt64, std::uint64_t) \
    X(UInteger, std::uint64_t) \
    X(URL, QString) \
    X(Variant, Variant)

// Array kinds: (name, element type).
#define TESSALY_DEFAULTS_ARRAY_KINDS(X) \
    X(BooleanArray, bool) \
    X(ColorArray, Color) \
    X(CurrencyArray, Currency) \
    X(DateArray, DateRef) \
    X(DateTimeArray, DateTimeRef) \
    X(DoubleArray, double) \
    X(FileArray, FolderItemRef) \
    X(Int32Array, std::int32_t) \
    X(Int64Array, std::int64_t) \
    X(IntegerArray, std::int64_t) \
    X(SingleArray, float) \
    X(StringArray, QString) \
    X(UInt32Array, std::uint32_t) \
    X(UInt64Array, std::uint64_t) \
    X(UIntegerArray, std::uint64_t) \
    X(URLArray, QString) \
    X(VariantArray, Variant)

// Declares a getter and a setter per kind; SUFFIX is "= 0" or "override".
#define TESSALY_DEFAULTS_DECLARE_SINGLE(Name, Type, SUFFIX) \
    virtual Type Name##Value(const QString& key) SUFFIX; \
    virtual void Set##Name##Value(const QString& key, const Type& value) SUFFIX;
#define TESSALY_DEFAULTS_DECLARE_ARRAY(Name, Type, SUFFIX) \
    virtual ArrayRef<Type> Name##Value(const QString& key) SUFFIX; \
    virtual void Set##Name##Value(const QString& key, const ArrayRef<Type>& value) SUFFIX;

#define TESSALY_DEFAULTS_PURE_SINGLE(Name, Type) TESSALY_DEFAULTS_DECLARE_SINGLE(Name, Type, = 0)
#define TESSALY_DEFAULTS_PURE_ARRAY(Name, Type) TESSALY_DEFAULTS_DECLARE_ARRAY(Name, Type, = 0)
#define TESSALY_DEFAULTS_OVERRIDE_SINGLE(Name, Type) TESSALY_DEFAULTS_DECLARE_SINGLE(Name, Type, override)
#define TESSALY_DEFAULTS_OVERRIDE_ARRAY(Name, Type) TESSALY_DEFAULTS_DECLARE_ARRAY(Name, Type, override)

class IDefaults {
public:
    virtual ~IDefaults() = default;

    TESSALY_DEFAULTS_SINGLE_KINDS(TESSALY_DEFAULTS_PURE_SINGLE)
    TESSALY_DEFAULTS_ARRAY_KINDS(TESSALY_DEFAULTS_PURE_ARRAY)

    // A new dictionary with the whole content; changing it changes nothing here.
    virtual DictionaryRef DictionaryRepresentation() = 0;
    virtual bool IsReadOnlyKey(const QString& key) = 0;
    virtual void Load() = 0;
    // Adds every entry to the registered defaults (nil adds nothing).
    virtual void RegisterDefaults(const DictionaryRef& defaults) = 0;
    virtual void RemoveKey(const QString& key) = 0;
    virtual void Save() = 0;
};

} // namespace Defaults
