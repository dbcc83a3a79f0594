// The report of a failure that nothing caught.

#include "app/App.h"
#include "app/AppPrivate.h"
#include "app/ExceptionReport.h"

using AppPrivate::ShowText;

bool App::Event_UnhandledException(const std::exception& error)
{
    try {
        ShowText(ExceptionReport::Message(ExceptionReport::Code(error)));
        return true;
    } catch (...) {
        return false;
    }
}
