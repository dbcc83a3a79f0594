#pragma once
// The one current instance of a replaceable service (the dialogs, say): a
// Default until something replaces it, and a new Default when it is replaced
// by nothing.

#include <memory>

namespace Platform {

template <class Service, class Default>
class ServiceSlot {
public:
    static Service& Current() { return *Held(); }

    // Puts the service in place (none: a new Default); returns the one it replaces.
    static std::shared_ptr<Service> Replace(std::shared_ptr<Service> service)
    {
        std::shared_ptr<Service> previous = Held();
        Held() = service ? std::move(service) : std::make_shared<Default>();
        return previous;
    }

private:
    static std::shared_ptr<Service>& Held()
    {
        static std::shared_ptr<Service> held = std::make_shared<Default>();
        return held;
    }
};

} // namespace Platform
