/*
 * Holds what the QR content dialogs share: the fixed frame, the styled controls, the modal run and
 * text helpers limited to ASCII letters. A dialog calls ApplyFrame and then the Add functions,
 * which all place their control through Placed before styling it. PromptModal later shows the
 * finished window, reads its answer and disposes of it.
 */
#include "editors/twod/qrcontent/QRContentForm.h"

#include "platform/forms/DesktopButton.h"
#include "platform/forms/DesktopLabel.h"
#include "platform/forms/DesktopSeparator.h"
#include "platform/forms/DesktopTextField.h"

#include <QPointer>

using Platform::ColorGroup;

namespace QRContentForm {

namespace {

// Black on the light appearance; under a dark one the captions turn white so
// that they stay readable on the dark window, while the fields keep their
// white ground and black text.
ColorGroup CaptionColor()
{
    return ColorGroup(QColor(0, 0, 0), QColor(255, 255, 255));
}

// Returns the control in its own type, so that the Add functions can go on to style it.
template <class Control>
Control* Placed(Platform::DesktopWindow& window, Control* control, const char* name, const Place& place)
{
    control->SetName(QString::fromLatin1(name));
    window.AddControl(control);
    control->SetBounds(place.left, place.top, place.width, place.height);
    control->SetLocks(true, true, false, false);
    control->SetTabIndex(place.tab);
    return control;
}

} // namespace

QString PromptModal(Platform::DesktopWindow& window, const std::function<QString()>& answer)
{
    // Turns null if the window is destroyed during the modal run. The answer usually reads a
    // member of the window, so it must not be called then, and the result is empty.
    QPointer<Platform::DesktopWindow> self(&window);
    // Kept until the answer is read.
    window.setAttribute(Qt::WA_DeleteOnClose, false);
    window.ShowModal();
    if (!self) {
        return {};
    }
    const QString result = answer();
    // Takes the place of the deletion on close switched off above. It waits for the event loop, so
    // events still under way can finish with the window.
    self->deleteLater();
    return result;
}

void SelectAllAndFocus(Platform::DesktopTextField* field)
{
    field->SetSelectionStart(0);
    field->SetSelectionLength(field->Text().size());
    field->SetFocus();
}

// Changes only A to Z and leaves letters such as "É" alone. The length stays the same, so a
// position or prefix length found in the result also fits the original text.
QString AsciiLower(const QString& text)
{
    QString result = text;
    for (QChar& c : result) {
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) {
            c = QChar(c.unicode() + ('a' - 'A'));
        }
    }
    return result;
}

QString AsciiUpper(const QString& text)
{
    QString result = text;
    for (QChar& c : result) {
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z')) {
            c = QChar(c.unicode() - ('a' - 'A'));
        }
    }
    return result;
}

bool StartsWithIgnoringAsciiCase(const QString& text, const QString& prefix)
{
    return AsciiLower(text).startsWith(AsciiLower(prefix), Qt::CaseSensitive);
}

bool ContainsIgnoringAsciiCase(const QString& text, const QString& part)
{
    return AsciiLower(text).contains(AsciiLower(part), Qt::CaseSensitive);
}

void ApplyFrame(Platform::DesktopWindow& window, const QString& title, int width, int height)
{
    window.SetType(Platform::DesktopWindow::Types::Sheet);
    window.SetTitle(title);
    window.SetHasCloseButton(false);
    window.SetHasMinimizeButton(false);
    window.SetHasMaximizeButton(false);
    window.SetResizeable(false);
    // Content, minimum and maximum size are equal, which fixes the window at this size.
    window.SetContentSize(width, height);
    window.SetMinimumSize(width, height);
    window.SetMaximumSize(width, height);
}

Platform::DesktopLabel* AddLabel(Platform::DesktopWindow& window, const char* name, const QString& text,
                                 const Place& place, LabelStyles style)
{
    auto* label = Placed(window, new Platform::DesktopLabel, name, place);
    label->SetTextColor(CaptionColor());
    const bool small = style == LabelStyles::Caption || style == LabelStyles::Example;
    label->SetFontName(small ? QStringLiteral("SmallSystem") : QStringLiteral("System"));
    label->SetBold(style == LabelStyles::Heading || style == LabelStyles::Caption);
    label->SetText(text);
    // An example line is a hint and not a caption, so it is shown disabled.
    label->SetEnabled(style != LabelStyles::Example);
    return label;
}

Platform::DesktopSeparator* AddSeparator(Platform::DesktopWindow& window, const char* name, const Place& place)
{
    return Placed(window, new Platform::DesktopSeparator, name, place);
}

Platform::DesktopButton* AddButton(Platform::DesktopWindow& window, const char* name, const QString& caption,
                                   const Place& place, ButtonRoles role)
{
    auto* button = Placed(window, new Platform::DesktopButton, name, place);
    button->SetCaption(caption);
    button->SetDefault(role == ButtonRoles::Default);
    button->SetCancel(role == ButtonRoles::Cancel);
    // The default button starts disabled, and the dialog must enable it once its input allows;
    // other buttons work at once.
    button->SetEnabled(role != ButtonRoles::Default);
    return button;
}

// The caller makes the field, so it can pass a subclass such as KeyCheckedTextField.
Platform::DesktopTextField* AddField(Platform::DesktopWindow& window, Platform::DesktopTextField* field,
                                     const char* name, const Place& place)
{
    Placed(window, field, name, place);
    // One colour for both appearances, unlike the captions, keeps the black text readable on a
    // dark window.
    field->SetBackgroundColor(ColorGroup(QColor(255, 255, 255)));
    field->SetTextColor(ColorGroup(QColor(0, 0, 0)));
    field->SetHasBorder(true);
    return field;
}

} // namespace QRContentForm
