#pragma once
// The in-memory settings store: the store's own values over a map of
// registered defaults, every value in a form that a text file can carry. It is
// bound to a file that subclasses read and write; it never touches it itself.

#include "settings/IDefaults.h"

namespace Defaults {

class DictDefaults : public IDefaults {
public:
    TESSALY_DEFAULTS_SINGLE_KINDS(TESSALY_DEFAULTS_OVERRIDE_SINGLE)
    TESSALY_DEFAULTS_ARRAY_KINDS(TESSALY_DEFAULTS_OVERRIDE_ARRAY)

    DictionaryRef DictionaryRepresentation() override;
    bool IsReadOnlyKey(const QString& key) override;
    void RegisterDefaults(const DictionaryRef& defaults) override;
    void RemoveKey(const QString& key) override;

    // Gives the stored keys the letter case of the first wanted name that
    // matches them ignoring case; other keys stay as they are.
    virtual void ChangeKeyCase(const ArrayRef<QString>& wantedKeys);
    // Whether the store's own values or the registered defaults hold the key.
    virtual bool DefaultsHasKey(const QString& key);

    // Magnitude at most 2^53 - 1, where a double holds every integer exactly.
    static bool IsSafeInteger(std::int64_t value);
    static bool IsSafeInteger(std::uint64_t value);

protected:
    // Raises IOException "Invalid file reference for defaults." for a nil file
    // or an existing folder; reads nothing.
    explicit DictDefaults(FolderItemRef file);

    // The key's own value, else its registered default, else nil.
    virtual Variant DefaultsValue(const QString& key);
    virtual void SetDefaultsValue(const QString& key, const Variant& value);

    // read(value, array) over the key's value and a new array; that array,
    // as far as read filled it, when the key is missing or reading fails.
    template <class T, class Read>
    ArrayRef<T> StoredArray(const QString& key, Read read)
    {
        auto result = MakeArray<T>();
        try {
            if (!DefaultsHasKey(key)) {
                return result;
            }
            return read(DefaultsValue(key), result);
        } catch (...) {
            return result;
        }
    }

    const FolderItemRef& File() const { return mFile; }
    // A loading subclass replaces the values as a whole.
    void ReplaceValues(DictionaryRef values) { mDict = std::move(values); }
    const DictionaryRef& Values() const { return mDict; }

private:
    // Nothing to load or save in memory.
    void Load() override {}
    void Save() override {}

    DictionaryRef mDict;
    DictionaryRef mDictDefaults;
    FolderItemRef mFile;
};

} // namespace Defaults
