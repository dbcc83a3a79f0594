/*
 * Keeps the process-wide dialogs that the writers ask through Current(), and supplies the two
 * kinds that need no window. SetCurrent swaps the shared pointer behind Current(), which starts
 * out holding the windowless kind.
 */
#include "output/OutputDialogs.h"

#include <QDebug>

namespace BarcodeOutput {

namespace {

Platform::MessageDialogButton Unanswered(const Platform::MessageDialogRequest& request)
{
    return request.CancelVisible ? Platform::MessageDialogButton::Cancel : Platform::MessageDialogButton::Action;
}

// The dialogs of a process without windows.
class WindowlessDialogs : public OutputDialogs {
public:
    Platform::MessageDialogButton ShowMessage(const Platform::MessageDialogRequest& request) override
    {
        qWarning().noquote() << request.Message << request.Explanation;
        return Unanswered(request);
    }
    QString ShowFileDialog(const Platform::FileDialogRequest&) override { return {}; }
};

std::shared_ptr<OutputDialogs>& CurrentDialogs()
{
    static std::shared_ptr<OutputDialogs> dialogs = std::make_shared<WindowlessDialogs>();
    return dialogs;
}

} // namespace

OutputDialogs& OutputDialogs::Current()
{
    // The reference does not keep the dialogs alive; it must not be held across a SetCurrent.
    return *CurrentDialogs();
}

std::shared_ptr<OutputDialogs> OutputDialogs::SetCurrent(std::shared_ptr<OutputDialogs> dialogs)
{
    // Copied before the swap, so the old dialogs survive and the caller can put them back, as
    // OutputDialogsOverride does.
    std::shared_ptr<OutputDialogs> previous = CurrentDialogs();
    CurrentDialogs() = dialogs ? std::move(dialogs) : std::make_shared<WindowlessDialogs>();
    return previous;
}

Platform::MessageDialogButton ScriptedOutputDialogs::ShowMessage(const Platform::MessageDialogRequest& request)
{
    // Recorded before an answer is sought, so requests beyond the end of the script are listed
    // too.
    mMessages.push_back(request);
    if (mMessageAnswers.empty()) return Unanswered(request);
    const Platform::MessageDialogButton answer = mMessageAnswers.front();
    mMessageAnswers.pop_front();
    return answer;
}

QString ScriptedOutputDialogs::ShowFileDialog(const Platform::FileDialogRequest& request)
{
    mFileDialogs.push_back(request);
    if (mFileAnswers.empty()) return {};
    QString answer = mFileAnswers.front();
    mFileAnswers.pop_front();
    return answer;
}

} // namespace BarcodeOutput
