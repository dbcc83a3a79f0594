#include "editor/panel/WholeValue.h"

#include "editor/panel/EditorPanelDescription.h"
#include "engine/BarcodeSettings.h"
#include "engine/SettingsText.h"
#include "platform/forms/DesktopTextField.h"

namespace EditorPanel::WholeValue {

QString WrittenValue(const BarcodeSettings& settings)
{
    const QString key = QStringLiteral("Value");
    for (std::int64_t i = settings.Count() - 1; i >= 0; --i) {
        if (SettingsText::SameKey(settings.Key(i), key)) return settings.Value(i);
    }
    return {};
}

std::function<void(const BarcodeSettings& settings, const Values& values)> ShowWritten(const QString& field,
                                                                                       WrittenText shown)
{
    return [field, shown = std::move(shown)](const BarcodeSettings& settings, const Values& values) {
        const QString written = WrittenValue(settings);
        if (written.isEmpty()) return;
        const std::optional<QString> text = shown(written, settings);
        if (!text) return;
        if (auto* control = dynamic_cast<Platform::DesktopTextField*>(values.Widget(field))) control->SetText(*text);
    };
}

} // namespace EditorPanel::WholeValue
