#pragma once
// What a message box or a file dialog is asked to show, and the button that
// answered a message box; the dialogs themselves are platform/forms/Dialogs.h.

#include <QString>
#include <QStringList>

namespace Platform {

struct MessageDialogRequest {
    enum class IconTypes { None, Note, Caution, Stop, Question };
    QString Title;
    QString Message;
    QString Explanation;
    IconTypes Icon = IconTypes::Note;
    QString ActionCaption = QStringLiteral("OK");
    bool CancelVisible = false;
    QString CancelCaption = QStringLiteral("Cancel");
    bool AlternateVisible = false;
    QString AlternateCaption;
    // Shown without a modal loop and without the keyboard focus, so that the
    // keys typed after it still reach the window; answered at once with the
    // action button. One such box stands over a window at a time.
    bool Modeless = false;
};

enum class MessageDialogButton { Action, Cancel, Alternate };

struct FileDialogRequest {
    enum class Kinds { Save, Open, SelectFolder };
    Kinds Kind = Kinds::Save;
    QString Title;
    QString PromptText;
    QString SuggestedFileName;
    QString InitialFolder;
    // Qt name filters, e.g. "PNG picture (*.png)".
    QStringList Filters;
};

} // namespace Platform
