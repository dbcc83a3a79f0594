/*
 * Runs a modal prompt around one text field that a derived class creates and hands over through
 * BindField. Opening fills the field from the shared remembered text, OK passes what was typed to
 * Accepting, and closing writes the field back to the shared text. Prompt returns what OK stored
 * in mAnswer, which is empty if the dialog closed any other way.
 */
#include "editors/twod/qrcontent/RememberedFieldDialog.h"

#include "editors/twod/qrcontent/QRContentForm.h"
#include "platform/Sparkle.h"
#include "platform/forms/ControlLookup.h"
#include "platform/forms/DesktopButton.h"
#include "platform/forms/DesktopTextField.h"

QString RememberedFieldDialog::Prompt()
{
    return QRContentForm::PromptModal(*this, [this] { return mAnswer; });
}

void RememberedFieldDialog::BindField(const QString& field, Platform::DesktopButton* ok,
                                      Platform::DesktopButton* cancel)
{
    // Only the names are kept; Field and OKButton look the controls up again at each use.
    mFieldName = field;
    mOKName = ok->Name();
    connect(Field(), &Platform::DesktopTextField::TextChanged, this,
            [this] { OKButton()->SetEnabled(!Field()->Text().isEmpty()); });
    connect(ok, &Platform::DesktopButton::Pressed, this, [this] {
        if (const std::optional<QString> answer = Accepting(Field()->Text())) {
            mAnswer = *answer;
            Close();
        }
    });
    connect(cancel, &Platform::DesktopButton::Pressed, this, [this] {
        mAnswer.clear();
        Close();
    });
    connect(this, &DesktopWindow::Opening, this, [this] {
        Sparkle::ModalOpened();
        // The text has to be in the field before the selection is made, so that the selection
        // covers it.
        Field()->SetText(mRemembered);
        QRContentForm::SelectAllAndFocus(Field());
    });
    connect(this, &DesktopWindow::Closing, this, [] { Sparkle::ModalClosed(); });
}

bool RememberedFieldDialog::CancelClosing(bool)
{
    // mRemembered refers to text owned outside the dialog, so this write outlasts the window.
    mRemembered = Field()->Text();
    return false;
}

Platform::DesktopTextField* RememberedFieldDialog::Field() const
{
    return Platform::ControlByName<Platform::DesktopTextField>(*this, mFieldName);
}

Platform::DesktopButton* RememberedFieldDialog::OKButton() const
{
    return Platform::ControlByName<Platform::DesktopButton>(*this, mOKName);
}
