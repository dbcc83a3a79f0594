/*
 * Shows a live check of a typed ISBN: each text change in the field runs Update, which passes the
 * text to ISBNCheckDigit::Validate and puts the result in two labels. CreateControls builds the
 * form and names its controls; the accessors look them up by those names and throw when one is
 * absent. The window stores no result of its own, so the labels are the only place it is kept.
 */
#include "app/reference/ISBNCheckDigitWin.h"

#include "app/reference/ISBNCheckDigit.h"
#include "app/reference/ReferenceWindowFrame.h"
#include "controls/FilteringDesktopTextField.h"
#include "platform/Errors.h"
#include "platform/forms/DesktopLabel.h"
#include "platform/forms/SingleWindow.h"
#include "symbologies/books/ZephralISBN.h"

using Controls::FilteringDesktopTextField;
using Platform::ColorGroup;
using Platform::DesktopLabel;
using Platform::DesktopWindow;

namespace {

struct LabelForm {
    const char* Name;
    const char* Text;
    const char* Font;
    bool Bold;
    int Left, Top, Width, Height;
};

// The form, in creation and tab order; the field stands between the first two.
constexpr LabelForm kPrompt{"StaticText1", "What is the ISBN?", "System", true, 20, 15, 120, 20};
// The starting texts equal what Validate returns for an empty field, "ISBN is incomplete!" and
// "-", so the form is right before the first change; a new wording there has to be repeated here.
// The names must match the strings the accessors ask for.
constexpr LabelForm kResults[] = {
    {"StatusField", "ISBN is incomplete!", "SmallSystem", true, 152, 38, 150, 16},
    {"StaticText2", "Check Digit:", "System", true, 20, 66, 120, 20},
    {"CheckDigitField", "-", "System", false, 152, 66, 120, 20},
};

} // namespace

ISBNCheckDigitWin* ISBNCheckDigitWin::Instance()
{
    return Platform::SingleWindow<ISBNCheckDigitWin>();
}

void ISBNCheckDigitWin::CreateControls()
{
    // The 322 by 106 content leaves 20 pixels to the right of the field (152 + 150 = 302) and
    // below the last label (66 + 20 = 86).
    ReferenceWindows::Frame(QStringLiteral("ISBN Check Digit Calculator"), false)
        .Limits(Platform::kAnyMinimumSize, Platform::kAnyMaximumSize)
        .Content(QSize(322, 106))
        .ApplyTo(*this);

    // Shared by the lambda and the field: the prompt gets 0, the field 1 and the result labels 2,
    // 3 and 4.
    int tabIndex = 0;
    auto addLabel = [this, &tabIndex](const LabelForm& form) {
        auto* label = new DesktopLabel;
        label->SetName(QString::fromLatin1(form.Name));
        AddControl(label);
        label->SetTextColor(ColorGroup(QColor(0, 0, 0)));
        label->SetText(QString::fromLatin1(form.Text));
        label->SetFontName(QString::fromLatin1(form.Font));
        label->SetBold(form.Bold);
        label->SetMultiline(false);
        label->SetSelectable(false);
        label->SetTabIndex(tabIndex++);
        label->SetBounds(form.Left, form.Top, form.Width, form.Height);
        label->SetLocks(true, true, false, false);
    };
    addLabel(kPrompt);

    auto* field = new FilteringDesktopTextField;
    field->SetName(QStringLiteral("Field"));
    AddControl(field);
    field->SetBackgroundColor(ColorGroup(QColor(255, 255, 255)));
    field->SetTextColor(ColorGroup(QColor(0, 0, 0)));
    field->SetMaximumCharactersAllowed(ZephralISBN::ValueDigits);
    // An ISBN as it is written: "978-0-306-40615-7" gives its digits.
    field->SetDroppedSeparators(QStringLiteral("- "));
    field->SetHasBorder(true);
    field->SetTabIndex(tabIndex++);
    field->SetBounds(152, 14, 150, 22);
    field->SetLocks(true, true, false, false);
    connect(field, &FilteringDesktopTextField::Opening, this,
            [field] { field->SetCharset(ZephralISBN::NumberCharacters); });
    // Update needs the result labels, which are added only below, so the field's text must not
    // change before that loop has run.
    connect(field, &FilteringDesktopTextField::TextChanged, this, [this] { Update(); });

    for (const LabelForm& form : kResults) {
        addLabel(form);
    }

    AddMenuHandler(QStringLiteral("FileClose"), [this] {
        Close();
        return true;
    });
}

// Names the missing label in the exception and never returns null, which lets Update call SetText
// on the result unchecked.
DesktopLabel* ISBNCheckDigitWin::Label(const QString& name) const
{
    auto* label = Control<DesktopLabel>(name);
    if (!label) {
        throw Platform::NilObjectException(QStringLiteral("No label ") + name);
    }
    return label;
}

DesktopLabel* ISBNCheckDigitWin::StaticText1() const
{
    return Label(QStringLiteral("StaticText1"));
}

FilteringDesktopTextField* ISBNCheckDigitWin::Field() const
{
    auto* field = Control<FilteringDesktopTextField>(QStringLiteral("Field"));
    if (!field) {
        throw Platform::NilObjectException(QStringLiteral("No field."));
    }
    return field;
}

DesktopLabel* ISBNCheckDigitWin::StatusField() const
{
    return Label(QStringLiteral("StatusField"));
}

DesktopLabel* ISBNCheckDigitWin::StaticText2() const
{
    return Label(QStringLiteral("StaticText2"));
}

DesktopLabel* ISBNCheckDigitWin::CheckDigitField() const
{
    return Label(QStringLiteral("CheckDigitField"));
}

// Takes both labels from one outcome, so the digit and the status shown belong to the same text.
void ISBNCheckDigitWin::Update()
{
    const ISBNCheckDigit::Outcome outcome = ISBNCheckDigit::Validate(Field()->Text());
    CheckDigitField()->SetText(outcome.CheckDigit);
    StatusField()->SetText(outcome.Status);
}
