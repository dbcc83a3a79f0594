#pragma once
// A batch window's control by name: NilObjectException when it has no
// control of that name and kind.

#include "platform/Errors.h"
#include "platform/forms/DesktopWindow.h"

#include <QString>

namespace BatchForms {

template <class T>
T* Named(const Platform::DesktopWindow& window, const char* name)
{
    auto* control = window.Control<T>(QString::fromLatin1(name));
    if (!control) throw Platform::NilObjectException(QStringLiteral("No control ") + QString::fromLatin1(name));
    return control;
}

} // namespace BatchForms
