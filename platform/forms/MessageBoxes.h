#pragma once
// The message box of a request: its title, texts and icon, laid out so that a
// short text stays on one line instead of wrapping into a narrow column.

#include "platform/DialogRequests.h"

class QMessageBox;

namespace Platform {

// Sets the box's title, message, explanation and icon, and widens its texts
// to their one-line width, up to a readable measure.
void SetUpMessageBox(QMessageBox& box, const MessageDialogRequest& request);

// The widest a message box's text runs before it wraps.
constexpr int kMessageMeasure = 420;

} // namespace Platform
