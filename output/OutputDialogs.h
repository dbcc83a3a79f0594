#pragma once
// The save dialog and the message boxes of the writers, shown over the window
// in front. The window code puts in its dialogs (output/forms/WindowDialogs.h);
// a process without windows puts in its own. Until then a save dialog is
// cancelled and a message is logged and answered as the scripted dialogs
// answer one they have no answer for.

#include "platform/DialogRequests.h"

#include <QString>
#include <deque>
#include <memory>
#include <vector>

namespace BarcodeOutput {

class OutputDialogs {
public:
    virtual ~OutputDialogs() = default;
    virtual Platform::MessageDialogButton ShowMessage(const Platform::MessageDialogRequest& request) = 0;
    // The chosen path, or empty text when cancelled.
    virtual QString ShowFileDialog(const Platform::FileDialogRequest& request) = 0;

    // The dialogs in use.
    static OutputDialogs& Current();
    // Replaces the dialogs in use (none puts back the ones of a process
    // without windows) and returns the ones it replaced.
    static std::shared_ptr<OutputDialogs> SetCurrent(std::shared_ptr<OutputDialogs> dialogs);
};

// Answers from a script, in order; when the script runs out, a message is
// answered with its cancel button (or its action button when it has none) and
// a file dialog is cancelled.
class ScriptedOutputDialogs : public OutputDialogs {
public:
    void AnswerMessage(Platform::MessageDialogButton button) { mMessageAnswers.push_back(button); }
    void AnswerFile(const QString& path) { mFileAnswers.push_back(path); }

    const std::vector<Platform::MessageDialogRequest>& Messages() const { return mMessages; }
    const std::vector<Platform::FileDialogRequest>& FileDialogs() const { return mFileDialogs; }

    Platform::MessageDialogButton ShowMessage(const Platform::MessageDialogRequest& request) override;
    QString ShowFileDialog(const Platform::FileDialogRequest& request) override;

private:
    std::deque<Platform::MessageDialogButton> mMessageAnswers;
    std::deque<QString> mFileAnswers;
    std::vector<Platform::MessageDialogRequest> mMessages;
    std::vector<Platform::FileDialogRequest> mFileDialogs;
};

// Puts dialogs in use for its lifetime.
class OutputDialogsOverride {
public:
    explicit OutputDialogsOverride(std::shared_ptr<OutputDialogs> dialogs)
        : mPrevious(OutputDialogs::SetCurrent(std::move(dialogs)))
    {
    }
    ~OutputDialogsOverride() { OutputDialogs::SetCurrent(mPrevious); }
    OutputDialogsOverride(const OutputDialogsOverride&) = delete;
    OutputDialogsOverride& operator=(const OutputDialogsOverride&) = delete;

private:
    std::shared_ptr<OutputDialogs> mPrevious;
};

} // namespace BarcodeOutput
