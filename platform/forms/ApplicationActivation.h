#pragma once
// Objects told when the application becomes the active application and when
// it stops being so. The application object keeps the list; code below it
// registers through the two functions here, which reach the list the
// application installed (and do nothing while there is none).

#include <functional>

namespace Platform {

class ApplicationActivationHandler {
public:
    virtual ~ApplicationActivationHandler() = default;
    virtual void ApplicationActivated() = 0;
    virtual void ApplicationDeactivated() = 0;
};

// Adds a handler to the application's list unless it is listed already.
void AddApplicationActivationHandler(ApplicationActivationHandler* handler);
// Removes every entry of the handler from the application's list.
void RemoveApplicationActivationHandler(ApplicationActivationHandler* handler);

// Installed by the application object; empty functions remove the list.
void SetApplicationActivationList(std::function<void(ApplicationActivationHandler*)> add,
                                  std::function<void(ApplicationActivationHandler*)> remove);

} // namespace Platform
