/*
 * Builds a small modal sheet from a table of controls, fills it from the stored preferences and
 * turns its texts into a checked numeric range. Control runs from CreateControls through
 * Event_Opening to ProcessInputs, which either returns early with the sheet still open or stores
 * everything and closes it. The methods share their controls by name, and hand the outcome over
 * through mOK and the mRange members. Those members hold a range only after Prompt has returned
 * true.
 */
#include "batch/BarcodeVantrelRangeWindow.h"

#include "batch/FormControls.h"
#include "batch/ValueList.h"
#include "platform/Errors.h"
#include "platform/Sparkle.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/WindowFrame.h"
#include "settings/Preferences.h"

using namespace Platform;
using BatchForms::Named;

namespace {

// The form, in tab order.
enum class Kind { Label, Field, Separator, Box, Button };
// One row of the table CreateControls walks. The name is also the key the getters use, so renaming
// a row means changing its getter too.
struct ControlForm {
    const char* name;
    Kind kind;
    // Shown by labels, boxes and buttons; fields and the separator leave it empty, as
    // CreateControls does not use it for them.
    const char* text;
    int left, top, width, height;
};
// Positions are relative to the sheet's 352 by 232 content: the right edge of the controls is 332
// (260 + 72 for OK), which leaves a margin of 20. A row's place in the table becomes its tab
// index, so moving a row changes the keyboard order.
constexpr ControlForm kForm[] = {
    {"FromLabel", Kind::Label, "From", 20, 14, 100, 16},
    {"FromField", Kind::Field, "", 20, 32, 119, 22},
    {"ToLabel", Kind::Label, "To", 151, 14, 100, 16},
    {"ToField", Kind::Field, "", 151, 32, 119, 22},
    {"StepLabel", Kind::Label, "Step", 282, 14, 50, 16},
    {"StepField", Kind::Field, "", 282, 32, 50, 22},
    {"Separator1", Kind::Separator, "", 20, 66, 312, 4},
    {"PrefixBox", Kind::Box, "Add Prefix:", 20, 84, 90, 20},
    {"PrefixField", Kind::Field, "", 122, 82, 210, 22},
    {"SuffixBox", Kind::Box, "Add Suffix:", 20, 118, 90, 20},
    {"SuffixField", Kind::Field, "", 122, 116, 210, 22},
    {"OKButton", Kind::Button, "OK", 260, 192, 72, 20},
    {"CancelButton", Kind::Button, "Cancel", 176, 192, 72, 20},
    {"PriceBox", Kind::Box, "Add Price:", 20, 152, 90, 20},
    {"PriceField", Kind::Field, "", 122, 150, 210, 22},
};

// Returns nothing, which lets ProcessInputs write "return Tell(...)" to show a message and stop in
// one statement.
void Tell(const QString& text, QWidget* parent)
{
    MessageDialogRequest request;
    request.Message = text;
    Dialogs::Current().ShowMessage(request, parent);
}

} // namespace

BarcodeVantrelRangeWindow::BarcodeVantrelRangeWindow(bool addOn) : mAddOn(addOn) {}

// This getter and those below find their control by its kForm name, so they are of use only once
// CreateControls has added it. The type asked for has to be the one created for the row's Kind.
DesktopLabel* BarcodeVantrelRangeWindow::FromLabel() const
{
    return Named<DesktopLabel>(*this, "FromLabel");
}
DesktopTextField* BarcodeVantrelRangeWindow::FromField() const
{
    return Named<DesktopTextField>(*this, "FromField");
}
DesktopLabel* BarcodeVantrelRangeWindow::ToLabel() const
{
    return Named<DesktopLabel>(*this, "ToLabel");
}
DesktopTextField* BarcodeVantrelRangeWindow::ToField() const
{
    return Named<DesktopTextField>(*this, "ToField");
}
DesktopLabel* BarcodeVantrelRangeWindow::StepLabel() const
{
    return Named<DesktopLabel>(*this, "StepLabel");
}
DesktopTextField* BarcodeVantrelRangeWindow::StepField() const
{
    return Named<DesktopTextField>(*this, "StepField");
}
DesktopSeparator* BarcodeVantrelRangeWindow::Separator1() const
{
    return Named<DesktopSeparator>(*this, "Separator1");
}
DesktopCheckBox* BarcodeVantrelRangeWindow::PrefixBox() const
{
    return Named<DesktopCheckBox>(*this, "PrefixBox");
}
DesktopTextField* BarcodeVantrelRangeWindow::PrefixField() const
{
    return Named<DesktopTextField>(*this, "PrefixField");
}
DesktopCheckBox* BarcodeVantrelRangeWindow::SuffixBox() const
{
    return Named<DesktopCheckBox>(*this, "SuffixBox");
}
DesktopTextField* BarcodeVantrelRangeWindow::SuffixField() const
{
    return Named<DesktopTextField>(*this, "SuffixField");
}
DesktopButton* BarcodeVantrelRangeWindow::OKButton() const
{
    return Named<DesktopButton>(*this, "OKButton");
}
DesktopButton* BarcodeVantrelRangeWindow::CancelButton() const
{
    return Named<DesktopButton>(*this, "CancelButton");
}
DesktopCheckBox* BarcodeVantrelRangeWindow::PriceBox() const
{
    return Named<DesktopCheckBox>(*this, "PriceBox");
}
DesktopTextField* BarcodeVantrelRangeWindow::PriceField() const
{
    return Named<DesktopTextField>(*this, "PriceField");
}

void BarcodeVantrelRangeWindow::CreateControls()
{
    Platform::WindowFrame(Types::Sheet, QStringLiteral("Numeric Range")).Fixed(QSize(352, 232)).ApplyTo(*this);

    std::int64_t tab = 0;
    for (const ControlForm& form : kForm) {
        const QString text = QString::fromUtf8(form.text);
        // Each Kind has a case that sets this; a new Kind without one would reach SetName below
        // with a null pointer.
        DesktopControl* control = nullptr;
        switch (form.kind) {
        case Kind::Label: {
            auto* label = new DesktopLabel;
            label->SetTextColor(ColorGroup::LightOr(QColor(0, 0, 0), QPalette::WindowText));
            label->SetText(text);
            label->SetFontName(QStringLiteral("SmallSystem"));
            label->SetBold(true);
            label->SetMultiline(false);
            label->SetSelectable(false);
            control = label;
            break;
        }
        case Kind::Field: {
            auto* field = new DesktopTextField;
            field->SetHasBorder(true);
            // Wrapped in QByteArray so that the characters are compared; two plain const char
            // pointers would compare addresses.
            const bool number = QByteArray(form.name).endsWith("Field") &&
                                (QByteArray(form.name) == "FromField" || QByteArray(form.name) == "ToField" ||
                                 QByteArray(form.name) == "StepField");
            if (number) {
                // Twenty places, as many as the largest unsigned 64-bit value has digits
                // (18446744073709551615). Twenty nines fit too but exceed it, so ProcessInputs
                // still has to parse the text.
                field->SetValidationMask(QStringLiteral("####################"));
            } else {
                field->SetMaximumCharactersAllowed(30);
            }
            control = field;
            break;
        }
        case Kind::Separator: control = new DesktopSeparator; break;
        case Kind::Box: {
            auto* box = new DesktopCheckBox;
            box->SetCaption(text);
            box->SetFontName(QStringLiteral("SmallSystem"));
            box->SetBold(true);
            box->SetValue(false);
            control = box;
            break;
        }
        case Kind::Button: {
            auto* button = new DesktopButton;
            button->SetCaption(text);
            control = button;
            break;
        }
        }
        control->SetName(QString::fromLatin1(form.name));
        AddControl(control);
        control->SetBounds(form.left, form.top, form.width, form.height);
        // Held at the left and top only, so the buttons do not follow a change of the sheet's
        // height; Event_Opening moves them itself.
        control->SetLocks(true, true, false, false);
        control->SetTabIndex(tab++);
    }
    OKButton()->SetDefault(true);
    CancelButton()->SetCancel(true);

    // Typing into a field ticks its box. The handler only ever sets the tick: emptying the field
    // leaves a ticked box ticked, and the user may still untick it by hand.
    const auto ticking = [](DesktopTextField* field, DesktopCheckBox* box) {
        connect(
            field, &DesktopTextField::TextChanged, box,
            [field, box] {
                if (box->Value() || !field->Text().isEmpty()) box->SetValue(true);
            },
            Qt::DirectConnection);
    };
    ticking(PrefixField(), PrefixBox());
    ticking(SuffixField(), SuffixBox());
    ticking(PriceField(), PriceBox());
    connect(
        OKButton(), &DesktopButton::Pressed, this, [this] { ProcessInputs(); }, Qt::DirectConnection);
    connect(
        CancelButton(), &DesktopButton::Pressed, this, [this] { Close(); }, Qt::DirectConnection);
    connect(this, &DesktopWindow::Opening, this, &BarcodeVantrelRangeWindow::Event_Opening, Qt::DirectConnection);
    connect(this, &DesktopWindow::Closing, this, &BarcodeVantrelRangeWindow::Event_Closing, Qt::DirectConnection);
}

void BarcodeVantrelRangeWindow::Event_Opening()
{
    // Paired with ModalClosed in Event_Closing. That hangs on the window's closing, not on a
    // button, so OK and Cancel both reach it.
    Sparkle::ModalOpened();
    if (!mAddOn) {
        PriceBox()->SetVisible(false);
        PriceField()->SetVisible(false);
        // With the price row gone the buttons move up into its place: 150 + 8 puts them at 158,
        // and the height becomes 158 + 20 + 20 = 198 instead of 232.
        CancelButton()->SetTop(PriceField()->Top() + 8);
        OKButton()->SetTop(CancelButton()->Top());
        const std::int64_t height = OKButton()->Top() + OKButton()->Height() + 20;
        // The sheet was made with a fixed size, so both limits have to move before the new height
        // can hold. The minimum goes down first and so does not stand above the maximum.
        SetMinimumSize(Width(), height);
        SetMaximumSize(Width(), height);
        SetHeight(height);
    }
    FromField()->SetText(Preferences::BarcodeVantrelFrom());
    ToField()->SetText(Preferences::BarcodeVantrelTo());
    StepField()->SetText(Preferences::BarcodeVantrelStep());
    PrefixField()->SetText(Preferences::BarcodeVantrelPrefix());
    SuffixField()->SetText(Preferences::BarcodeVantrelSuffix());
    PriceField()->SetText(Preferences::BarcodeVantrelPrice());
    // Done after the text is set, so that typing at once replaces the remembered value.
    FromField()->SelectAll();
    FromField()->SetFocus();
}

void BarcodeVantrelRangeWindow::Event_Closing()
{
    Sparkle::ModalClosed();
}

bool BarcodeVantrelRangeWindow::Prompt(DesktopWindow* parent)
{
    // Returns once the sheet has closed, so mOK is final when it is read. Nothing sets mOK back to
    // false, hence one sheet serves one prompt; the batch window creates a new one each time.
    ShowModal(parent);
    return mOK;
}

void BarcodeVantrelRangeWindow::ProcessInputs()
{
    // Every refusal below returns before any preference or result is touched, leaving the sheet
    // open with the entries as typed.
    const auto from = BarcodeVantrel::ParseUnsigned64(FromField()->Text());
    if (!from) return Tell(QStringLiteral("Please enter a positive value in the From field."), this);
    const auto to = BarcodeVantrel::ParseUnsigned64(ToField()->Text());
    if (!to) return Tell(QStringLiteral("Please enter a positive value in the To field."), this);
    // Equal ends are accepted. Past this line To is not below From, so the unsigned difference
    // between them cannot wrap.
    if (*to < *from) return Tell(QStringLiteral("The To value must be greater than or equal to the From value."), this);
    const auto step = BarcodeVantrel::ParseUnsigned64(StepField()->Text());
    // The empty result is tested first, as the other two tests read the value. A step of 0 would
    // never advance, and the upper bound keeps the step within a signed 64-bit integer.
    if (!step || *step < 1 || *step > std::uint64_t(INT64_MAX)) {
        return Tell(QStringLiteral("Please enter a positive value in the Step field."), this);
    }
    // Asks whether the field itself was hidden, whatever the state of the sheet. A remembered
    // price in a hidden field therefore cannot block OK with a message about something the user
    // does not see.
    const bool priceShown = PriceField()->isVisibleTo(this);
    const qsizetype priceLength = PriceField()->Text().size();
    // The length counts even while the price box is unticked.
    if (priceShown && priceLength != 0 && priceLength != 2 && priceLength != 5) {
        return Tell(QStringLiteral("The Price field value must be 0, 2, or 5 digits in length."), this);
    }
    const BarcodeVantrel::RangeCount count = BarcodeVantrel::CountRange(*from, *to, *step);
    // Exactly 100 values go through without a question; 101 ask.
    if (count.Exceeds(100)) {
        MessageDialogRequest request;
        request.Title = QStringLiteral("Barcode Vantrel Generation");
        request.Message = QStringLiteral("You are about to generate ") + BarcodeVantrel::RangeCountText(count) +
                          QStringLiteral(" values.");
        request.Explanation = QStringLiteral("Are you sure you want to continue?");
        request.ActionCaption = QStringLiteral("Yes");
        request.CancelVisible = true;
        request.CancelCaption = QStringLiteral("Cancel");
        // Any answer but Yes goes back to the open sheet with nothing stored.
        if (Dialogs::Current().ShowMessage(request, this) != MessageDialogButton::Action) return;
    }
    // The text of an unticked box is dropped here, and the empty string is also what gets
    // remembered, so the field starts empty next time.
    const QString prefix = PrefixBox()->Value() ? PrefixField()->Text() : QString();
    const QString suffix = SuffixBox()->Value() ? SuffixField()->Text() : QString();
    // The text as typed is stored, not the parsed number, so leading zeros such as 0001 come back.
    Preferences::SetBarcodeVantrelFrom(FromField()->Text());
    Preferences::SetBarcodeVantrelTo(ToField()->Text());
    Preferences::SetBarcodeVantrelStep(StepField()->Text());
    Preferences::SetBarcodeVantrelPrefix(prefix);
    Preferences::SetBarcodeVantrelSuffix(suffix);
    // Unlike mRangePrice below, this does not look at priceShown: a sheet without the price row
    // can keep a remembered price while leaving it out of its result.
    Preferences::SetBarcodeVantrelPrice(PriceBox()->Value() ? PriceField()->Text() : QString());
    mRangeFrom = *from;
    mRangeTo = *to;
    mRangeStep = *step;
    mRangePadding = BarcodeVantrel::RangePadding(*from, *to);
    mRangePrefix = prefix;
    mRangeSuffix = suffix;
    mRangePrice = priceShown && PriceBox()->Value() ? PriceField()->Text() : QString();
    // Set before closing, since Prompt reads it as soon as the modal loop ends.
    mOK = true;
    Close();
}
