// The editor window that settings call for, and its construction.

#include "app/App.h"

#include "catalogue/forms/OpenEditor.h"

using Platform::DesktopWindow;

// The window comes back just as Zephral::ConstructEditor returns it, with no null check here;
// className is passed beside the request, which carries only the settings and the flag.
DesktopWindow* App::ConstructEditor(const QString& className, const std::shared_ptr<BarcodeSettings>& settings,
                                    bool loadFromPrefs)
{
    Zephral::EditorRequest request;
    request.Settings = settings;
    request.LoadFromPrefs = loadFromPrefs;
    return Zephral::ConstructEditor(className, request);
}

QString App::EditorClassFor(const BarcodeSettings& settings)
{
    return Zephral::EditorClassForSettings(settings);
}
