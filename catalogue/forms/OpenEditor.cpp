#include "catalogue/forms/OpenEditor.h"

#include "platform/Errors.h"
#include "platform/forms/DesktopWindow.h"

#include <map>

namespace Zephral {

namespace {

struct CaseInsensitiveLess {
    bool operator()(const QString& a, const QString& b) const
    {
        return QString::compare(a, b, Qt::CaseInsensitive) < 0;
    }
};

std::map<QString, EditorFactory, CaseInsensitiveLess>& Factories()
{
    static std::map<QString, EditorFactory, CaseInsensitiveLess> factories;
    return factories;
}

} // namespace

void RegisterEditor(const QString& windowClass, EditorFactory factory)
{
    Factories()[windowClass] = std::move(factory);
}

void UnregisterEditor(const QString& windowClass)
{
    Factories().erase(windowClass);
}

Platform::DesktopWindow* OpenEditorWindow(const std::shared_ptr<Symbology>& symbology)
{
    if (!symbology) {
        throw Platform::NilObjectException();
    }
    RecordLastAccess(*symbology);
    const EditorTableRow* row = EditorTableRowFor(symbology->Name());
    if (!row) {
        throw Platform::InvalidArgumentException();
    }
    return OpenEditorWindowOfClass(QString::fromLatin1(row->windowClass), row->contentKind);
}

Platform::DesktopWindow* ConstructEditor(const QString& windowClass, const EditorRequest& request)
{
    const auto factory = Factories().find(windowClass);
    if (factory == Factories().end() || !factory->second) {
        return nullptr;
    }
    return factory->second(request);
}

Platform::DesktopWindow* OpenEditorWindowOfClass(const QString& windowClass, std::int64_t contentKind)
{
    EditorRequest request;
    request.ContentKind = contentKind;
    Platform::DesktopWindow* window = ConstructEditor(windowClass, request);
    if (window) {
        window->Show();
    }
    return window;
}

void OpenEditor(const std::shared_ptr<Symbology>& symbology)
{
    try {
        OpenEditorWindow(symbology);
    } catch (const Platform::InvalidArgumentException&) {
        // A name without an editor opens nothing.
    }
}

} // namespace Zephral
