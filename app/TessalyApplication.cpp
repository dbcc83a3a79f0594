#include "app/TessalyApplication.h"

#include "app/App.h"
#include "app/ExceptionReport.h"
#include "app/ProjectResources.h"
#include "platform/EventGuard.h"
#include "platform/forms/SystemColors.h"

#include <functional>

TessalyApplication::TessalyApplication(int& argc, char** argv) : QApplication(argc, argv)
{
    ProjectResources::ApplyApplicationIcon();
    // Hints, secondary texts and links stay legible whatever colours the desktop's theme gives them.
    Platform::SystemColors::KeepPlaceholdersLegible();
    // Menu commands report their failures here too, before they reach Qt's frames.
    Platform::SetEventGuard([](const std::function<void()>& work) {
        Guarded([&work] {
            work();
            return true;
        });
    });
}

TessalyApplication::~TessalyApplication()
{
    Platform::SetEventGuard({});
}

bool TessalyApplication::notify(QObject* receiver, QEvent* event)
{
    return Guarded([&] { return QApplication::notify(receiver, event); });
}

bool TessalyApplication::Guarded(const std::function<bool()>& call)
{
    try {
        return call();
    } catch (const EndOfApplication&) {
        return true;
    } catch (const std::exception& error) {
        if (App* app = App::Instance()) {
            app->Event_UnhandledException(error);
        }
        return true;
    }
}
