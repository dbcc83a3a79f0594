#pragma once
// A settings store kept in one XML dictionary file: the in-memory store,
// loaded from the file when it is opened and written back as a whole, in the
// xmldict dialect, only by Save. Lists are kept as Collections, the form in
// which the file carries them; single-precision numbers as doubles.

#include "settings/DictDefaults.h"

namespace Defaults {

class XMLDefaults : public DictDefaults {
public:
    // A store bound to the file and loaded from it. IOException "Invalid file
    // reference for defaults." for no file or a folder; "Unable to load XML
    // defaults file." for a file that is not an accepted XML dictionary.
    static std::shared_ptr<XMLDefaults> Open(FolderItemRef file);
    // The same for PreferencesFile(folderName, fileName, "xml").
    static std::shared_ptr<XMLDefaults> Open(const QString& folderName, const QString& fileName);

    // Replaces the values with the file's entries; a missing file leaves them.
    void Load() override;
    // Writes the values (not the registered defaults) through a temporary file
    // that takes the file's place; on failure the file stays as it was. A text
    // larger than the file is read up to is refused with an IOException that
    // says so, before anything is written.
    void Save() override;

    float SingleValue(const QString& key) override;
    void SetSingleValue(const QString& key, const float& value) override;
    TESSALY_DEFAULTS_ARRAY_KINDS(TESSALY_DEFAULTS_OVERRIDE_ARRAY)

private:
    explicit XMLDefaults(FolderItemRef file) : DictDefaults(std::move(file)) {}
};

} // namespace Defaults
