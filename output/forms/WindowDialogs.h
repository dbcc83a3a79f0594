#pragma once
// The writers' save dialog and message boxes in a process with windows: the
// platform's dialogs in use (Platform::Dialogs::Current(), which tests
// script), shown over the active window.

#include "output/OutputDialogs.h"

namespace BarcodeOutput {

class WindowDialogs : public OutputDialogs {
public:
    Platform::MessageDialogButton ShowMessage(const Platform::MessageDialogRequest& request) override;
    QString ShowFileDialog(const Platform::FileDialogRequest& request) override;
};

// Whether a save goes to the Desktop without its dialog: the Option key held
// while the command is chosen with the pointer, never by its shortcut.
bool OptionKeyChoosesTheDesktop();

// Puts WindowDialogs in use for the rest of the process, with the Option key
// read as above; the application does it at start-up.
void UseWindowDialogs();

} // namespace BarcodeOutput
