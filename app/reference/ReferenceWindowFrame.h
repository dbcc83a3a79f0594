#pragma once
// The frame the reference windows share: a document window that keeps only
// Close and Quit of the menus, with close and minimise buttons, on the main
// screen; a resizeable one has a maximise button too.

#include "platform/forms/WindowFrame.h"

#include <QString>

namespace ReferenceWindows {

Platform::WindowFrame Frame(const QString& title, bool resizeable);

} // namespace ReferenceWindows
