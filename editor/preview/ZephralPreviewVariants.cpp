/*
 * Applies the stored checkerboard style, view mode and unit through the preview's own setters
 * before raising Opening, so a handler of that signal already finds the preferences in place and
 * can override them.
 */
#include "editor/preview/ZephralPreviewVariants.h"

#include "settings/Preferences.h"

namespace ZephralPreview {

void ZephralPreviewEditor::OpeningEvent()
{
    SetCheckerboardStyle(Preferences::CheckerboardStyle());
    SetViewMode(Preferences::ViewMode());
    SetUnit(Preferences::PreviewUnits());
    emit Opening();
}

void ZephralPreviewSettings::OpeningEvent()
{
    SetCheckerboardStyle(Preferences::CheckerboardStyle());
    const ViewModes stored = Preferences::ViewMode();
    SetViewMode(stored == ViewModes::Scene ? ViewModes::Checkerboard : stored);
    SetUnit(Preferences::PreviewUnits());
    emit Opening();
}

} // namespace ZephralPreview
