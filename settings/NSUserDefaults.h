#pragma once
// The settings store over the current user's user-defaults store
// (Platform::UserDefaultsStore). Every setter hands its value to the store at
// once (one that the store's file could not give back raises
// Platform::UserDefaultsException, the value before kept; SetVariantValue and
// SetVariantArrayValue raise it as UnsupportedFormatException); Save and Load
// synchronise it with its file.

#include "settings/IDefaults.h"

#include "platform/UserDefaultsStore.h"

#include <memory>

namespace Defaults {

class NSUserDefaults : public IDefaults {
public:
    // The current user's store in its default file.
    NSUserDefaults();
    // A given store (another file, or a test's).
    explicit NSUserDefaults(std::shared_ptr<Platform::UserDefaultsStore> store);
    // Saves once more; a failed save is dropped.
    ~NSUserDefaults() override;

    NSUserDefaults(const NSUserDefaults&) = delete;
    NSUserDefaults& operator=(const NSUserDefaults&) = delete;

    TESSALY_DEFAULTS_SINGLE_KINDS(TESSALY_DEFAULTS_OVERRIDE_SINGLE)
    TESSALY_DEFAULTS_ARRAY_KINDS(TESSALY_DEFAULTS_OVERRIDE_ARRAY)

    DictionaryRef DictionaryRepresentation() override;
    bool IsReadOnlyKey(const QString& key) override;
    void Load() override;
    void RegisterDefaults(const DictionaryRef& defaults) override;
    void RemoveKey(const QString& key) override;
    // Raises IOException "NSUserDefaults synchronization failure." when the
    // store cannot be written.
    void Save() override;

    const std::shared_ptr<Platform::UserDefaultsStore>& Store() const { return mStore; }

    // The stored form of a Variant, and back. A value the store cannot hold
    // raises Platform::UserDefaultsException.
    static Platform::UserDefaultsValue ToStored(const Variant& value);
    static Variant FromStored(const Platform::UserDefaultsValue& value);

private:
    Variant VariantForKey(const QString& key);
    void SetVariantForKey(const QString& key, const Variant& value);
    ArrayRef<Variant> ArrayForKey(const QString& key);
    // The stored elements converted one by one; those before the first that fails.
    template <class T, class Convert>
    ArrayRef<T> ConvertedArray(const QString& key, Convert convert);
    void SetArrayValue(const QString& key, const ArrayRef<Variant>& values);

    std::shared_ptr<Platform::UserDefaultsStore> mStore;
};

} // namespace Defaults
