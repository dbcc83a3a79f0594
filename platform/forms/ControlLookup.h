#pragma once
// Checked lookup of a window's controls: a single control by name, a member
// of a control set by name and index. No such control is KeyNotFoundException;
// a control of another kind is IllegalCastException.

#include "platform/Errors.h"
#include "platform/forms/DesktopWindow.h"

#include <QString>
#include <cstdint>

namespace Platform {

template <class T>
T* ControlByNameIndex(const DesktopWindow& window, const QString& name, std::int64_t index)
{
    QObject* object = window.ControlObject(name, index);
    if (!object) {
        throw KeyNotFoundException(index < 0 ? QStringLiteral("No control named %1.").arg(name)
                                             : QStringLiteral("No control %1(%2).").arg(name).arg(index));
    }
    T* control = dynamic_cast<T*>(object);
    if (!control) {
        throw IllegalCastException(QStringLiteral("The control %1 is of another kind.").arg(name));
    }
    return control;
}

template <class T>
T* ControlByName(const DesktopWindow& window, const QString& name)
{
    return ControlByNameIndex<T>(window, name, -1);
}

} // namespace Platform
