#pragma once
// A settings store kept in an XML dictionary file. Only reading is built: the
// store is opened on a file, loaded from it, and used through the dictionary
// store's operations.

#include "settings/DictDefaults.h"

namespace Defaults {

class XMLDefaults : public DictDefaults {
public:
    // A store bound to the file and loaded from it; never writes the file.
    static std::shared_ptr<XMLDefaults> Open(FolderItemRef file);

    // Replaces the values with the file's entries; a missing file leaves them.
    // Raises IOException "Unable to load XML defaults file." for a file that is
    // not an accepted XML dictionary.
    void Load() override;
    // Writing XML settings files is not built: raises IOException.
    void Save() override;

protected:
    explicit XMLDefaults(FolderItemRef file) : DictDefaults(std::move(file)) {}
};

} // namespace Defaults
