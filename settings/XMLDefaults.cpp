/*
 * Fills a settings store from an XML dictionary file by reading it through XMLDictionary::LoadXML
 * and handing the result to ReplaceValues.
 */
#include "settings/XMLDefaults.h"

#include "settings/XMLDictionary.h"

namespace Defaults {

std::shared_ptr<XMLDefaults> XMLDefaults::Open(FolderItemRef file)
{
    // The constructor is protected, which rules out std::make_shared. Loading follows
    // construction, and if it throws, the new store is released and the caller gets none.
    std::shared_ptr<XMLDefaults> store(new XMLDefaults(std::move(file)));
    store->Load();
    return store;
}

void XMLDefaults::Load()
{
    if (!File()->Exists()) {
        return;
    }
    const QString message = QStringLiteral("Unable to load XML defaults file.");
    try {
        // Entries are gathered in a separate dictionary, so a file that fails halfway leaves the
        // current values untouched.
        auto values = std::make_shared<Dictionary>();
        if (!XMLDictionary::LoadXML(values, File())) {
            throw Platform::IOException(message);
        }
        ReplaceValues(values);
    } catch (const Platform::IOException&) {
        throw;
    } catch (const Platform::RuntimeException& e) {
        // Other runtime errors, such as those from a bad value, reach the caller as IOException
        // with message and number kept.
        throw Platform::IOException(e.Message(), e.ErrorNumber());
    }
}

void XMLDefaults::Save()
{
    throw Platform::IOException(QStringLiteral("Saving XML defaults files is not supported."));
}

} // namespace Defaults
