#include "platform/forms/Dialogs.h"

#include "platform/DesktopApplications.h"
#include "platform/MessageText.h"
#include "platform/NameBytes.h"
#include "platform/ServiceSlot.h"
#include "platform/forms/MessageBoxes.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QUrl>

namespace Platform {

namespace {
using Slot = ServiceSlot<Dialogs, QtDialogs>;

// Room a title bar takes beside its title: the window menu and the minimise,
// maximise and close buttons.
constexpr int kTitleBarRoom = 120;

// The window manager draws the title within the box's width: the box is made
// wide enough for the whole title, in the bold face title bars use.
void ReserveTitleWidth(QMessageBox& box, const QString& title)
{
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (title.isEmpty() || !grid) return;
    QFont font = box.font();
    font.setBold(true);
    const int width = QFontMetrics(font).horizontalAdvance(title) + kTitleBarRoom;
    grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0, 1,
                  grid->columnCount());
}
} // namespace

Dialogs& Dialogs::Current()
{
    return Slot::Current();
}

std::shared_ptr<Dialogs> Dialogs::SetCurrent(std::shared_ptr<Dialogs> dialogs)
{
    return Slot::Replace(std::move(dialogs));
}

MessageDialogButton QtDialogs::ShowMessage(const MessageDialogRequest& request, QWidget* parent)
{
    if (request.Modeless) {
        // The window's box, given the new words where it still stands.
        const QString name = QStringLiteral("ModelessMessage");
        QMessageBox* box = parent ? parent->findChild<QMessageBox*>(name, Qt::FindDirectChildrenOnly) : nullptr;
        if (!box) {
            box = new QMessageBox(parent);
            box->setObjectName(name);
            box->setAttribute(Qt::WA_DeleteOnClose);
            box->setAttribute(Qt::WA_ShowWithoutActivating);
            box->setWindowFlag(Qt::WindowDoesNotAcceptFocus);
            box->setWindowModality(Qt::NonModal);
            box->addButton(request.ActionCaption, QMessageBox::AcceptRole);
            SetUpMessageBox(*box, request);
            ReserveTitleWidth(*box, request.Title);
        } else {
            SetUpMessageBox(*box, request);
        }
        box->show();
        return MessageDialogButton::Action;
    }
    QMessageBox box(parent);
    SetUpMessageBox(box, request);
    QPushButton* action = box.addButton(request.ActionCaption, QMessageBox::AcceptRole);
    QPushButton* cancel =
        request.CancelVisible ? box.addButton(request.CancelCaption, QMessageBox::RejectRole) : nullptr;
    QPushButton* alternate =
        request.AlternateVisible ? box.addButton(request.AlternateCaption, QMessageBox::DestructiveRole) : nullptr;
    ReserveTitleWidth(box, request.Title);
    box.setDefaultButton(action);
    // Escape (and the box's close button) presses Cancel, else the action
    // button: never the alternate one, which may be a destructive choice.
    box.setEscapeButton(cancel ? cancel : action);
    box.exec();
    if (box.clickedButton() == alternate && alternate) {
        return MessageDialogButton::Alternate;
    }
    if (box.clickedButton() == action) {
        return MessageDialogButton::Action;
    }
    return cancel ? MessageDialogButton::Cancel : MessageDialogButton::Action;
}

QString QtDialogs::ShowFileDialog(const FileDialogRequest& request, QWidget* parent)
{
    const QString folder = request.InitialFolder.isEmpty() ? QDir::homePath() : request.InitialFolder;
    const QString filter = request.Filters.join(QStringLiteral(";;"));
    // Desktop file dialogs have no prompt line: the prompt is the caption when no title is given.
    const QString caption = request.Title.isEmpty() ? request.PromptText : request.Title;
    QString chosen;
    switch (request.Kind) {
    case FileDialogRequest::Kinds::Save:
        chosen =
            QFileDialog::getSaveFileName(parent, caption, QDir(folder).filePath(request.SuggestedFileName), filter);
        break;
    case FileDialogRequest::Kinds::Open: chosen = QFileDialog::getOpenFileName(parent, caption, folder, filter); break;
    case FileDialogRequest::Kinds::SelectFolder:
        chosen = QFileDialog::getExistingDirectory(parent, caption, folder);
        break;
    }
    // The dialog gives a name that is not UTF-8 as text that names another file.
    // The refusal names the name just chosen whole, as every message names a file.
    if (LookAlikeName(chosen)) {
        MessageDialogRequest refusal;
        refusal.Message = QStringLiteral("The file chosen cannot be used.");
        refusal.Explanation = QStringLiteral("The name of %1 is not UTF-8 text: file names are read as UTF-8.")
                                  .arg(NameInMessage(QFileInfo(chosen).fileName()));
        refusal.Icon = MessageDialogRequest::IconTypes::Caution;
        ShowMessage(refusal, parent);
        return {};
    }
    return chosen;
}

MessageDialogButton ScriptedDialogs::ShowMessage(const MessageDialogRequest& request, QWidget*)
{
    mMessages.push_back(request);
    if (mMessageAnswers.empty()) {
        return request.CancelVisible ? MessageDialogButton::Cancel : MessageDialogButton::Action;
    }
    const MessageDialogButton answer = mMessageAnswers.front();
    mMessageAnswers.pop_front();
    return answer;
}

void OpenWithDefaultTelling(const QUrl& address)
{
    const QPointer<QWidget> window = QApplication::activeWindow();
    const auto notOpened = [address, window] {
        const auto told = DesktopApplications::NotOpened(address);
        MessageDialogRequest request;
        request.Message = told.headline;
        request.Explanation = told.explanation;
        request.Icon = MessageDialogRequest::IconTypes::Caution;
        Dialogs::Current().ShowMessage(request, window.data());
    };
    if (!DesktopApplications::OpenUrlWithDefault(address, notOpened)) notOpened();
}

QString ScriptedDialogs::ShowFileDialog(const FileDialogRequest& request, QWidget*)
{
    mFileDialogs.push_back(request);
    if (mFileAnswers.empty()) {
        return {};
    }
    QString answer = mFileAnswers.front();
    mFileAnswers.pop_front();
    return answer;
}

} // namespace Platform
