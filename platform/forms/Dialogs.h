#pragma once
// Message boxes and file dialogs go through one interface: the Qt one shows
// real modal boxes, the scripted one answers from a script and records what
// was asked, so that no test blocks on a modal box.

#include "platform/DialogRequests.h"

#include <QString>
#include <deque>
#include <memory>
#include <vector>

class QUrl;
class QWidget;

namespace Platform {

class Dialogs {
public:
    virtual ~Dialogs() = default;
    virtual MessageDialogButton ShowMessage(const MessageDialogRequest& request, QWidget* parent) = 0;
    // The chosen path, or empty text when cancelled.
    virtual QString ShowFileDialog(const FileDialogRequest& request, QWidget* parent) = 0;

    // The dialogs in use: the Qt ones unless replaced.
    static Dialogs& Current();
    // Replaces the dialogs in use and returns the ones it replaced.
    static std::shared_ptr<Dialogs> SetCurrent(std::shared_ptr<Dialogs> dialogs);
};

class QtDialogs : public Dialogs {
public:
    MessageDialogButton ShowMessage(const MessageDialogRequest& request, QWidget* parent) override;
    QString ShowFileDialog(const FileDialogRequest& request, QWidget* parent) override;
};

// Answers from a script, in order; when the script runs out, a message is
// answered with its cancel button (or its action button when it has none) and
// a file dialog is cancelled.
class ScriptedDialogs : public Dialogs {
public:
    void AnswerMessage(MessageDialogButton button) { mMessageAnswers.push_back(button); }
    void AnswerFile(const QString& path) { mFileAnswers.push_back(path); }
    // Forgets the file answers no dialog has taken.
    void DropFileAnswers() { mFileAnswers.clear(); }

    const std::vector<MessageDialogRequest>& Messages() const { return mMessages; }
    const std::vector<FileDialogRequest>& FileDialogs() const { return mFileDialogs; }

    MessageDialogButton ShowMessage(const MessageDialogRequest& request, QWidget* parent) override;
    QString ShowFileDialog(const FileDialogRequest& request, QWidget* parent) override;

private:
    std::deque<MessageDialogButton> mMessageAnswers;
    std::deque<QString> mFileAnswers;
    std::vector<MessageDialogRequest> mMessages;
    std::vector<FileDialogRequest> mFileDialogs;
};

// Opens a file or page in the desktop's default application; when none takes
// it, a message over the window that was active says so, as Send To does.
void OpenWithDefaultTelling(const QUrl& address);

// Puts dialogs in use for its lifetime.
class DialogsOverride {
public:
    explicit DialogsOverride(std::shared_ptr<Dialogs> dialogs) : mPrevious(Dialogs::SetCurrent(std::move(dialogs))) {}
    ~DialogsOverride() { Dialogs::SetCurrent(mPrevious); }
    DialogsOverride(const DialogsOverride&) = delete;
    DialogsOverride& operator=(const DialogsOverride&) = delete;

private:
    std::shared_ptr<Dialogs> mPrevious;
};

} // namespace Platform
