/*
 * Runs the font dialog from its presets to its result. Prompt builds the window, presets it while
 * it opens, shows it modally and then reads the result members, which stay empty unless OK accepts
 * the choice. In between, the selected rows themselves hold the typeface and style, and Font()
 * resolves the two names afresh whenever it is asked. OK checks the choice in order and keeps the
 * window open after a message if something is missing.
 */
#include "editor/fonts/FontSelectorWindow.h"

#include "platform/Errors.h"
#include "platform/Sparkle.h"
#include "platform/forms/DesktopButton.h"
#include "platform/forms/DesktopListBox.h"
#include "platform/forms/Dialogs.h"

#include <memory>

using namespace Platform;

namespace {

// The text of the one selected row, or empty.
QString SelectedText(const DesktopListBox* list)
{
    // Without exactly one selected row there is no single index to read.
    if (list->SelectedRowCount() != 1) {
        return QString();
    }
    return list->CellTextAt(list->SelectedRowIndex());
}

// Selects the first row holding value (letter case ignored); empty clears the
// selection, a value no row holds leaves it alone.
void SelectText(DesktopListBox* list, const QString& value)
{
    if (value.isEmpty()) {
        list->SetSelectedRowIndex(-1);
        return;
    }
    for (std::int64_t row = 0; row < list->RowCount(); ++row) {
        if (QString::compare(list->CellTextAt(row), value, Qt::CaseInsensitive) == 0) {
            list->SetSelectedRowIndex(row);
            return;
        }
    }
}

} // namespace

FontSelectorWindow::FontSelectorWindow()
{
    // Prompt holds the window until it has read the result.
    setAttribute(Qt::WA_DeleteOnClose, false);
    // Lets eventFilter catch the content area's paint events and draw the heading band there.
    ContentArea()->installEventFilter(this);
    // Connected in the constructor and so ahead of the handler Prompt adds. Qt calls slots in the
    // order they were connected, so the typefaces are listed before a preset looks for its row.
    connect(this, &DesktopWindow::Opening, this, [this] { Event_Opening(); });
    connect(this, &DesktopWindow::Closing, this, [this] { Event_Closing(); });
}

FontSelectorWindow::~FontSelectorWindow() = default;

bool FontSelectorWindow::Prompt(ZephralFont::Ptr& font, double& size, DesktopWindow* parent)
{
    std::unique_ptr<FontSelectorWindow> window(new FontSelectorWindow);
    window->Build();
    // The window lists the typefaces as it opens; the presets come straight
    // after, before it is shown.
    const ZephralFont::Ptr presetFont = font;
    const double presetSize = size;
    FontSelectorWindow* w = window.get();
    // Works on copies of the presets, so the caller's variables are untouched until the dialog has
    // succeeded.
    connect(w, &DesktopWindow::Opening, w, [w, presetFont, presetSize] {
        if (presetFont) {
            w->SetFont(presetFont);
        }
        if (presetSize > 0) {
            w->SetFontSize(presetSize);
        }
    });
    window->ShowModal(parent);
    // OKButton_Pressed is the one place that sets the result, so closing the window in any other
    // way ends here.
    if (!window->mResultFont) {
        return false;
    }
    font = window->mResultFont;
    size = window->mResultFontSize;
    return true;
}

QString FontSelectorWindow::Typeface() const
{
    return SelectedText(TypefaceList());
}

void FontSelectorWindow::SetTypeface(const QString& value)
{
    SelectText(TypefaceList(), value);
}

QString FontSelectorWindow::Style() const
{
    return SelectedText(StyleList());
}

void FontSelectorWindow::SetStyle(const QString& value)
{
    SelectText(StyleList(), value);
}

ZephralFont::Ptr FontSelectorWindow::Font() const
{
    // An InvalidArgumentException from the lookup means no font, which lets the label and OK
    // handle it as an empty result. Other exceptions pass on.
    try {
        const QString typeface = Typeface();
        const QString style = Style();
        if (typeface.isEmpty() || style.isEmpty()) {
            return nullptr;
        }
        return ZephralFont::FontWithFamilyAndStyle(typeface, style);
    } catch (const InvalidArgumentException&) {
        return nullptr;
    }
}

void FontSelectorWindow::SetFont(const ZephralFont::Ptr& font)
{
    if (font) {
        // The family first: selecting it lists its styles.
        SetTypeface(font->FamilyName());
        // A style the list does not hold leaves the row that ReloadStyles selected.
        SetStyle(font->StyleName());
    } else {
        SetTypeface(QString());
        SetStyle(QString());
    }
}

void FontSelectorWindow::OKButton_Pressed(DesktopButton*)
{
    struct Check {
        bool failed;
        const char* headline;
        const char* explanation;
    };
    // The first failed check is the one reported. Typeface precedes style because without a
    // typeface the style list is empty and both checks fail. The size test is written as a
    // negation so that it would also catch a NaN.
    const Check checks[] = {
        {Typeface().isEmpty(), "A font typeface has not been selected.", "Please select a font typeface."},
        {Style().isEmpty(), "A font style has not been selected.", "Please select a font style."},
        {!(mSize > 0), "A font size has not been entered.", "Please enter a font size."},
    };
    for (const Check& check : checks) {
        if (check.failed) {
            MessageDialogRequest request;
            request.Message =
                QString::fromLatin1(check.headline) + QStringLiteral("\n\n") + QString::fromLatin1(check.explanation);
            Dialogs::Current().ShowMessage(request, this);
            return;
        }
    }
    // Both names can be selected and still not resolve to a font, so this is checked apart from
    // the list above.
    const ZephralFont::Ptr font = Font();
    if (!font) {
        MessageDialogRequest request;
        request.Message = QStringLiteral("The selected font could not be found.");
        Dialogs::Current().ShowMessage(request, this);
        return;
    }
    // Stored before closing, since Prompt reads both members once ShowModal returns.
    mResultFont = font;
    mResultFontSize = mSize;
    Close();
}

void FontSelectorWindow::CancelButton_Pressed(DesktopButton*)
{
    // Leaves the result members empty, which Prompt reports as false.
    Close();
}

void FontSelectorWindow::Event_Opening()
{
    // Paired with ModalClosed in Event_Closing; the two calls bracket the time the dialog is open.
    Sparkle::ModalOpened();
    ReloadTypefaces();
}

void FontSelectorWindow::Event_Closing()
{
    Sparkle::ModalClosed();
}
