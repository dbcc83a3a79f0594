#include "app/TessalyApplication.h"

#include "app/App.h"
#include "app/ExceptionReport.h"

#include <functional>

TessalyApplication::TessalyApplication(int& argc, char** argv) : QApplication(argc, argv) {}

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
