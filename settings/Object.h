#pragma once
// The base of the values that the settings stores carry as shared references
// (a nil reference is nullptr).

#include <memory>

namespace Defaults {

class Object {
public:
    virtual ~Object() = default;
};
using ObjectRef = std::shared_ptr<Object>;

} // namespace Defaults
