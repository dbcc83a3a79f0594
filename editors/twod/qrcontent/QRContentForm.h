#pragma once
// The parts the QR Code content dialogs share: their frame (a fixed-size
// sheet without title-bar buttons), captions with black text, fields with
// black text on white, the heading's rule and the push buttons, each made,
// named and added to its window from one row of data.

#include "platform/forms/DesktopWindow.h"

#include <QString>
#include <functional>

namespace Platform {
class DesktopButton;
class DesktopLabel;
class DesktopSeparator;
class DesktopTextField;
} // namespace Platform

namespace QRContentForm {

// The dialog's fixed content size and title.
void ApplyFrame(Platform::DesktopWindow& window, const QString& title, int width, int height);

struct Place {
    int left, top, width, height;
    int tab;
};

enum class LabelStyles {
    Heading, // system font, bold
    Caption, // small system font, bold
    Text,    // system font
    Example, // small system font, disabled
};

Platform::DesktopLabel* AddLabel(Platform::DesktopWindow& window, const char* name, const QString& text,
                                 const Place& place, LabelStyles style);
Platform::DesktopSeparator* AddSeparator(Platform::DesktopWindow& window, const char* name, const Place& place);

enum class ButtonRoles { Plain, Default, Cancel };
// A default button starts disabled.
Platform::DesktopButton* AddButton(Platform::DesktopWindow& window, const char* name, const QString& caption,
                                   const Place& place, ButtonRoles role);

// Shows the window modal over the whole application and, once it has closed,
// returns what answer reads of it; the window is deleted afterwards.
QString PromptModal(Platform::DesktopWindow& window, const std::function<QString()>& answer);

// Selects the field's whole text (counted in characters) and gives it the focus.
void SelectAllAndFocus(Platform::DesktopTextField* field);

// The text with only the letters A to Z (a to z) changed: the dialogs' tests
// of fixed ASCII words ignore letter case without folding other characters
// into ASCII ones.
QString AsciiLower(const QString& text);
QString AsciiUpper(const QString& text);
bool StartsWithIgnoringAsciiCase(const QString& text, const QString& prefix);
bool ContainsIgnoringAsciiCase(const QString& text, const QString& part);

// A one-line field with a border, no spell checking and no length limit; the
// window takes ownership of the field given.
Platform::DesktopTextField* AddField(Platform::DesktopWindow& window, Platform::DesktopTextField* field,
                                     const char* name, const Place& place);

} // namespace QRContentForm
