/*
 * Turns a document's stored value into field text: the returned hook reads the value, lets the
 * caller's rule choose a text, and sets it in the named field.
 */
#include "editor/panel/WholeValue.h"

#include "catalogue/DocumentVerdict.h"
#include "editor/panel/EditorPanelDescription.h"
#include "engine/BarcodeSettings.h"
#include "platform/forms/DesktopTextField.h"

namespace EditorPanel::WholeValue {

QString WrittenValue(const BarcodeSettings& settings)
{
    return DocumentVerdict::Reading(settings, QStringLiteral("Value"));
}

std::function<void(const BarcodeSettings& settings, const Values& values)> ShowWritten(const QString& field,
                                                                                       WrittenText shown)
{
    // Both captures are owned copies, so the hook can outlive this call.
    return [field, shown = std::move(shown)](const BarcodeSettings& settings, const Values& values) {
        const QString written = WrittenValue(settings);
        if (written.isEmpty()) return;
        const std::optional<QString> text = shown(written, settings);
        // Only nullopt leaves the field alone; an empty text is still set.
        if (!text) return;
        if (auto* control = dynamic_cast<Platform::DesktopTextField*>(values.Widget(field))) control->SetText(*text);
    };
}

} // namespace EditorPanel::WholeValue
