#include "editor/panel/EditorRecord.h"

#include "platform/UserDefaultsStore.h"
#include "settings/Preferences.h"

namespace EditorPanel {

void RegisterEditorRecords(const std::vector<EditorRecord>& records)
{
    QStringList settingsKeys;
    for (const EditorRecord& record : records) {
        Zephral::RegisterEditor(record.description.windowClass, record.make);
        if (!record.description.preferenceKey.isEmpty()) {
            settingsKeys << record.description.preferenceKey;
        }
    }
    // A store past its limit keeps the editors' settings after the values
    // the application does not write.
    Preferences::DeclareKeys(settingsKeys, Platform::UserDefaultsWorth::Setting);
}

} // namespace EditorPanel
