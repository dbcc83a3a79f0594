#pragma once
// A dialog of one text field whose text is remembered while the process runs:
// each opening shows the text the field held when a dialog of its kind last
// closed, wholly selected and focused; OK is enabled while the field holds
// text; Cancel answers empty text; every way of closing remembers the text.

#include "platform/forms/DesktopWindow.h"
#include "platform/forms/SingleWindow.h"

#include <QString>
#include <optional>

namespace Platform {
class DesktopButton;
class DesktopTextField;
} // namespace Platform

class RememberedFieldDialog : public Platform::DesktopWindow {
    Q_OBJECT
public:
    // Shows the dialog modal over the whole application and returns its
    // answer once it has closed; the window is deleted afterwards.
    QString Prompt();

protected:
    // remembered: the text of the dialog's kind, kept for the process.
    explicit RememberedFieldDialog(QString& remembered) : mRemembered(remembered) {}

    // Binds the field and the buttons, found by name, once they are made.
    void BindField(const QString& field, Platform::DesktopButton* ok, Platform::DesktopButton* cancel);
    // OK was pressed on the field's text: the answer that closes the dialog,
    // or none to leave it open as it is.
    virtual std::optional<QString> Accepting(const QString& text) = 0;
    bool CancelClosing(bool appQuitting) override;

private:
    Platform::DesktopTextField* Field() const;
    Platform::DesktopButton* OKButton() const;

    QString& mRemembered;
    QString mFieldName;
    QString mOKName;
    QString mAnswer;
};

// A remembered-field dialog of one kind: the text kept for the process, and
// the one open dialog of the kind.
template <class Dialog>
class RememberedFieldDialogOf : public RememberedFieldDialog {
public:
    // The open dialog, else a new one (built, not yet shown).
    static Dialog* Instance() { return Platform::SingleWindow<Dialog>(); }

    // What the next opening puts into the field.
    static QString State() { return Remembered(); }
    static void SetState(const QString& text) { Remembered() = text; }

protected:
    RememberedFieldDialogOf() : RememberedFieldDialog(Remembered()) {}

private:
    static QString& Remembered()
    {
        static QString text;
        return text;
    }
};
