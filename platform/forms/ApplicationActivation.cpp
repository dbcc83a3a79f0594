/*
 * Forwards handler registration to two functions held in one static, so the list itself stays with
 * whoever installed them.
 */
#include "platform/forms/ApplicationActivation.h"

namespace Platform {

namespace {

struct ActivationList {
    std::function<void(ApplicationActivationHandler*)> add;
    std::function<void(ApplicationActivationHandler*)> remove;
};

ActivationList& List()
{
    // Built on first use, so registration during another file's static initialisation finds it
    // ready.
    static ActivationList list;
    return list;
}

} // namespace

void AddApplicationActivationHandler(ApplicationActivationHandler* handler)
{
    // A handler added while no function is installed is dropped, not queued.
    if (List().add) {
        List().add(handler);
    }
}

void RemoveApplicationActivationHandler(ApplicationActivationHandler* handler)
{
    if (List().remove) {
        List().remove(handler);
    }
}

void SetApplicationActivationList(std::function<void(ApplicationActivationHandler*)> add,
                                  std::function<void(ApplicationActivationHandler*)> remove)
{
    List().add = std::move(add);
    List().remove = std::move(remove);
}

} // namespace Platform
