/*
 * Runs a modal sheet in which the user edits one AI and its data field, with the format,
 * description and resulting value shown as they type. Both Prompt forms go through Run, which
 * creates the window, fills it with Setup, shows it and copies the result back only after OK. Each
 * change of either text field leads to Update, which filters the input, rewrites the labels and
 * decides whether OK is enabled. OK stores its result in the window's return members and sets
 * mSuccess before closing, and Run reads them once ShowModal has returned.
 */
#include "gs1/forms/ApplicationIdentifierValueWindow.h"

#include "engine/StringParsing.h"
#include "engine/ValueCalculations.h"
#include "gs1/ApplicationIdentifierMetadata.h"
#include "gs1/GS1ElementString.h"
#include "gs1/GS1ElementStringValidator.h"
#include "platform/Errors.h"
#include "platform/Sparkle.h"
#include "platform/forms/DesktopButton.h"
#include "platform/forms/DesktopGroupBox.h"
#include "platform/forms/DesktopLabel.h"
#include "platform/forms/DesktopTextField.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/SystemColors.h"
#include "platform/forms/WindowFrame.h"

#include <QEvent>
#include <QGuiApplication>

using namespace Platform;
using Zephral::ApplicationIdentifierMetadata;
using Zephral::GS1ElementStringValidator;

namespace {

const QColor kBlack(0, 0, 0);
const QColor kWhite(255, 255, 255);
const QColor kDarkRed(136, 0, 0);

// Captions are black in the light appearance and the palette's text colour in
// the dark one.
ColorGroup CaptionColor()
{
    return ColorGroup::LightOr(kBlack, QPalette::WindowText);
}

// The warning is dark red in the light appearance; in the dark one the same
// red moved towards the text colour until it reads on the window.
ColorGroup WarningColor()
{
    // The colour is worked out from the palette of the moment, so it goes stale when the palette
    // changes; changeEvent sets it anew.
    const QPalette palette = QGuiApplication::palette();
    return ColorGroup(kDarkRed, Platform::SystemColors::LegibleSecondary(kDarkRed, palette.color(QPalette::WindowText),
                                                                         {palette.color(QPalette::Window)}));
}

// The AI's data with its GS1 check digit made right, for AIs 00, 01 and 02
// whose data has the length given; otherwise empty.
QString WithCheckDigit(const QString& ai, const QString& data, bool requireDigits)
{
    // The number of digits before the check digit: 17 for AI 00, 13 for 01 and 02. It stays 0 for
    // other AIs, whose data is not touched.
    qsizetype body = 0;
    if (ai == QLatin1String("00"))
        body = 17;
    else if (ai == QLatin1String("01") || ai == QLatin1String("02"))
        body = 13;
    if (body == 0) return {};
    // Data may come without its check digit or with one, so AI 01 takes 13 or 14 digits here. With
    // requireDigits false this test is skipped, and the caller must have made sure of length and
    // digits itself.
    if (requireDigits && (data.size() < body || data.size() > body + 1 || !StringParsing::IsDigits(data))) return {};
    // Any check digit already typed is cut off and worked out again: for AI 01 both
    // "0950600013435" and "09506000134357" become "09506000134352".
    const QString digits = data.left(body);
    const std::int64_t check = ValueCalculations::GS1CheckDigit(digits);
    // A negative result means that no check digit could be worked out; the empty text tells
    // callers to keep the data as it is.
    if (check < 0) return {};
    return digits + QString::number(check);
}

} // namespace

ApplicationIdentifierValueWindow::ApplicationIdentifierValueWindow() = default;

// Creates the controls, sets the tab order and connects the signals. The names given here must
// equal those in the TESSALY_CONTROL list at the end, since the accessors find controls by name.
void ApplicationIdentifierValueWindow::CreateControls()
{
    Platform::WindowFrame(Types::Sheet, QStringLiteral("DataBar Expanded Value"))
        .Limits(Platform::kAnyMinimumSize, Platform::kAnyMaximumSize)
        .Content(QSize(500, 408))
        .ApplyTo(*this);

    // Returns the label so that a caller can go on setting it up, as is done with SetBold for
    // ValueField.
    const auto label = [this](const char* name, const QString& text, int left, int top, int width, int height,
                              bool right, bool multiline, const ColorGroup& color) {
        auto* l = new DesktopLabel;
        l->SetName(QString::fromLatin1(name));
        l->SetTextColor(color);
        l->SetText(text);
        l->SetMultiline(multiline);
        l->SetSelectable(false);
        if (right) l->SetTextAlignment(DesktopLabel::TextAlignments::Right);
        AddControl(l);
        l->SetBounds(left, top, width, height);
        return l;
    };
    const auto field = [this](const char* name, int left, int top, int width, std::int64_t maximum) {
        auto* f = new DesktopTextField;
        f->SetName(QString::fromLatin1(name));
        f->SetBackgroundColor(ColorGroup(kWhite));
        f->SetTextColor(ColorGroup(kBlack));
        f->SetMaximumCharactersAllowed(maximum);
        AddControl(f);
        f->SetBounds(left, top, width, 22);
        return f;
    };
    // Buttons share one row, so only their left edge and width are given.
    const auto button = [this](const char* name, const QString& caption, int left, int width) {
        auto* b = new DesktopButton;
        b->SetName(QString::fromLatin1(name));
        b->SetCaption(caption);
        AddControl(b);
        b->SetBounds(left, 368, width, 20);
        return b;
    };

    // The box is a frame only: the fields and labels are added to the window and not to the box,
    // so their positions are not relative to it.
    auto* group = new DesktopGroupBox;
    group->SetName(QStringLiteral("GroupBox1"));
    AddControl(group);
    group->SetBounds(20, 20, 460, 336);

    // GS1 application identifiers have two to four digits, hence the limit of 4.
    auto* identifier = field("IdentifierField", 192, 40, 60, 4);
    identifier->SetValidationMask(QStringLiteral("####"));
    label("IdentifierLabel", QStringLiteral("Application Identifier:"), 30, 41, 150, 20, true, false, CaptionColor());
    auto* data = field("DataField", 192, 73, 268, 90);
    label("DataLabel", QStringLiteral("Data Field:"), 30, 75, 150, 20, true, false, CaptionColor());
    // Starts empty; Update fills it when the data has a fault and clears it when the fault is
    // gone.
    label("DataWarningLabel", QString(), 192, 98, 250, 20, false, true, WarningColor());
    label("ValueLabel", QStringLiteral("Value:"), 30, 266, 150, 20, true, true, CaptionColor());
    label("FormatLabel", QStringLiteral("Data Field Format:"), 30, 122, 150, 20, true, true, CaptionColor());
    label("FormatField", QString(), 192, 122, 268, 40, false, true, CaptionColor());
    label("DescriptionLabel", QStringLiteral("Description:"), 30, 174, 150, 20, true, true, CaptionColor());
    label("DescriptionField", QString(), 192, 174, 268, 80, false, true, CaptionColor());
    label("ValueField", QString(), 192, 266, 250, 70, false, true, CaptionColor())->SetBold(true);
    auto* cancel = button("CancelButton", QStringLiteral("Cancel"), 332, 68);
    cancel->SetCancel(true);
    auto* ok = button("OKButton", QStringLiteral("OK"), 412, 68);
    ok->SetDefault(true);
    // OK stays off until Update has found an AI and data that it does not block.
    ok->SetEnabled(false);
    auto* addCheckDigit = button("AddCheckDigitButton", QStringLiteral("Add GS1 Check Digit"), 20, 155);

    // Tab order differs from the order of creation: the check digit button comes straight after
    // the data field, before Cancel and OK.
    identifier->SetTabIndex(0);
    data->SetTabIndex(1);
    addCheckDigit->SetTabIndex(2);
    cancel->SetTabIndex(3);
    ok->SetTabIndex(4);

    connect(identifier, &DesktopTextField::TextChanged, this,
            &ApplicationIdentifierValueWindow::IdentifierField_TextChanged);
    connect(data, &DesktopTextField::TextChanged, this, &ApplicationIdentifierValueWindow::DataField_TextChanged);
    connect(cancel, &DesktopButton::Pressed, this, &ApplicationIdentifierValueWindow::CancelButton_Pressed);
    connect(ok, &DesktopButton::Pressed, this, &ApplicationIdentifierValueWindow::OKButton_Pressed);
    connect(addCheckDigit, &DesktopButton::Pressed, this,
            &ApplicationIdentifierValueWindow::AddCheckDigitButton_Pressed);
    connect(this, &DesktopWindow::Opening, this, &ApplicationIdentifierValueWindow::Event_Opening);
    connect(this, &DesktopWindow::Closing, this, &ApplicationIdentifierValueWindow::Event_Closing);
}

void ApplicationIdentifierValueWindow::changeEvent(QEvent* event)
{
    DesktopWindow::changeEvent(event);
    // Only the warning label is renewed, because its colour was computed from the old palette. The
    // test for the label covers events that arrive before the controls exist.
    if ((event->type() == QEvent::ApplicationPaletteChange || event->type() == QEvent::PaletteChange) &&
        DataWarningLabel()) {
        DataWarningLabel()->SetTextColor(WarningColor());
    }
}

// Prepares the window before it is shown. The order matters: the controls must exist before their
// texts are set, and mCharset must be in place before the first Filter, which also runs inside
// Update when a text change is signalled.
void ApplicationIdentifierValueWindow::Setup(const QString& charset, const QString& ai, const QString& data)
{
    Build();
    mCharset = charset;
    IdentifierField()->SetText(Filter(ai));
    DataField()->SetText(Filter(data));
    // An empty text set on an empty field raises no change: the readings are shown from the start all the same.
    Update();
}

// Gives true when the user pressed OK. Otherwise ai and data keep the values they came with.
bool ApplicationIdentifierValueWindow::Run(const QString& charset, QString& ai, QString& data, const QString& title)
{
    ApplicationIdentifierValueWindow* window = DesktopWindow::Create<ApplicationIdentifierValueWindow>();
    window->Setup(charset, ai, data);
    if (!title.isEmpty()) window->SetTitle(title);
    // The lines below depend on this call returning only after the window has closed.
    window->ShowModal(nullptr);
    const bool success = window->Success();
    if (success) {
        ai = window->ReturnIdentifier();
        data = window->ReturnDataField();
    }
    // Deletion waits for the event loop, so events still pending for the window do not meet a
    // destroyed object. The results have been copied out by now.
    window->deleteLater();
    return success;
}

bool ApplicationIdentifierValueWindow::Prompt(const QString& charset, const std::shared_ptr<GS1ElementString>& element,
                                              const QString& title)
{
    // A null element is refused before any window is made.
    if (!element) throw NilObjectException(QStringLiteral("No element string to edit."));
    // The dialog works on copies, so the shared element changes only after OK, and then in both
    // parts.
    QString ai = element->ApplicationIdentifier();
    QString data = element->DataField();
    if (!Run(charset, ai, data, title)) return false;
    element->SetApplicationIdentifier(ai);
    element->SetDataField(data);
    return true;
}

bool ApplicationIdentifierValueWindow::Prompt(const QString& charset, QString& ai, QString& data, const QString& title)
{
    return Run(charset, ai, data, title);
}

QString ApplicationIdentifierValueWindow::Filter(const QString& text) const
{
    return StringParsing::FilterCharset(text, mCharset);
}

void ApplicationIdentifierValueWindow::FilterFields()
{
    for (DesktopTextField* field : {IdentifierField(), DataField()}) {
        const QString filtered = Filter(field->Text());
        // Setting the text signals a change, which calls Update and this method again. Writing
        // only when something was filtered out ends that recursion, because the second pass finds
        // the text already filtered.
        if (filtered != field->Text()) {
            // Replacing the text can move the caret, so its position is saved and put back to let
            // the user type on in place.
            const std::int64_t start = field->SelectionStart();
            field->SetText(filtered);
            field->SetSelectionStart(start);
        }
    }
}

// Brings every reading in line with the two fields. Filtering comes first, so that all that
// follows judges the text that remains.
void ApplicationIdentifierValueWindow::Update()
{
    FilterFields();
    const QString ai = IdentifierField()->Text();
    const QString data = DataField()->Text();
    // An empty field blocks OK without a warning, as the user may simply not have got to it yet.
    bool block = ai.isEmpty() || data.isEmpty();
    QString warning;
    if (!block) {
        const std::int64_t minimum = ApplicationIdentifierMetadata::DataMinimumLength(ai);
        const std::int64_t maximum = ApplicationIdentifierMetadata::DataMaximumLength(ai);
        const bool numeric = ApplicationIdentifierMetadata::DataMustBeNumeric(ai);
        const std::int64_t length = data.size();
        // A maximum of 0 stands for no upper limit, so only the minimum is tested then.
        if ((numeric && !StringParsing::IsDigits(data)) || length < minimum || (maximum > 0 && length > maximum)) {
            // The wording follows the limits: 14 and 14 for a numeric AI give "Data must be 14
            // digits!", 1 and 20 for another give "Data must be 1–20 characters!", and 1 with
            // maximum 0 gives "Data must be 1 or more characters!".
            warning = QStringLiteral("Data must be ") + QString::number(minimum);
            if (maximum == 0)
                warning += QStringLiteral(" or more");
            else if (minimum < maximum)
                warning += QChar(0x2013) + QString::number(maximum);
            warning += numeric ? QStringLiteral(" digits!") : QStringLiteral(" characters!");
            // Wrong length or non-digits block OK. The format mismatch in the next branch only
            // warns and leaves OK enabled, and of the validator's outcomes only DataFieldFormat
            // raises that warning.
            block = true;
        } else if (ApplicationIdentifierMetadata::HasMetadata(ai) &&
                   (!ApplicationIdentifierMetadata::DataMatchesFormat(ai, data) ||
                    GS1ElementStringValidator::ValidateElementStringFormatted(
                        QLatin1Char('(') + ai + QLatin1Char(')') + data, 0)
                            ->ValidationError() == GS1ElementStringValidator::ValidationErrors::DataFieldFormat)) {
            // The pattern, or one of the syntax dictionary's value checks.
            warning = QStringLiteral("Data does not match required format!");
        }
    }
    // Set on every pass, so an empty text removes the warning of an earlier state.
    DataWarningLabel()->SetText(warning);

    // An AI without a record, which covers text still being typed, shows "Unknown" in both
    // readings.
    const auto record = ApplicationIdentifierMetadata::Lookup(ai);
    DescriptionField()->SetText(record ? record->Description() : QStringLiteral("Unknown"));
    FormatField()->SetText(record ? record->DisplayFormatDescription() : QStringLiteral("Unknown"));

    if (ai.isEmpty() || data.isEmpty()) {
        ValueField()->SetText(QStringLiteral("N/A"));
    } else {
        // Shows the value with its check digit put right, for AIs 00, 01 and 02, even while OK is
        // blocked. This is what OK returns once the data passes the length and digit tests.
        const QString corrected = WithCheckDigit(ai, data, true);
        ValueField()->SetText(QLatin1Char('(') + ai + QLatin1Char(')') + (corrected.isEmpty() ? data : corrected));
    }
    OKButton()->SetEnabled(!block);
}

void ApplicationIdentifierValueWindow::IdentifierField_TextChanged()
{
    Update();
}

void ApplicationIdentifierValueWindow::DataField_TextChanged()
{
    Update();
}

void ApplicationIdentifierValueWindow::CancelButton_Pressed()
{
    // mSuccess is not set here, and that is how Run knows to leave the caller's texts alone.
    Close();
}

void ApplicationIdentifierValueWindow::OKButton_Pressed()
{
    const QString ai = IdentifierField()->Text();
    QString data = DataField()->Text();
    // The strict test can be left out because Update enables OK only for data within the AI's
    // length limits, and all digits where the AI demands it. An empty result means the data is
    // returned as typed.
    const QString corrected = WithCheckDigit(ai, data, false);
    if (!corrected.isEmpty()) data = corrected;
    mReturnIdentifier = ai;
    mReturnDataField = data;
    // Set together with the return members before Close, since Run looks at them as soon as the
    // modal call ends.
    mSuccess = true;
    Close();
}

// Appends a check digit to whatever the data field holds, without regard to the AI. Unlike
// WithCheckDigit it does not replace an existing one: "0950600013435" becomes "09506000134352",
// and a further press works from all 14 digits.
void ApplicationIdentifierValueWindow::AddCheckDigitButton_Pressed()
{
    const auto tell = [this](const QString& message, const QString& explanation) {
        MessageDialogRequest request;
        request.Message = message;
        request.Explanation = explanation;
        Dialogs::Current().ShowMessage(request, this);
    };
    DesktopTextField* field = DataField();
    if (field->Text().isEmpty()) {
        tell(QStringLiteral("Data Field is Blank"),
             QStringLiteral("This feature appends a GS1 check digit to the contents of the data field. Please enter a "
                            "numeric value into the data field before using this tool."));
        field->SetFocus();
        return;
    }
    const std::int64_t check = ValueCalculations::GS1CheckDigit(field->Text());
    // Anything outside 0 to 9 is taken as a failed calculation and leads to the message below.
    if (check >= 0 && check <= 9) {
        field->SetText(field->Text() + QString::number(check));
        // The length is read from the field again, because setting the text runs Update, which may
        // have filtered it. The caret then stands at the end with nothing selected.
        field->SetSelectionStart(field->Text().size());
        field->SetSelectionLength(0);
        field->SetFocus();
        return;
    }
    tell(QStringLiteral("Error Calculating Check Digit"),
         QStringLiteral("An error occurred while calculating the check digit. GS1 check digits can only be calculated "
                        "for numeric barcode values. Please check the data field for non-numeric characters and try "
                        "again."));
    // The whole text is selected, so that typing replaces the rejected value.
    field->SetSelectionStart(0);
    field->SetSelectionLength(field->Text().size());
    field->SetFocus();
}

void ApplicationIdentifierValueWindow::Event_Opening()
{
    // Paired with ModalClosed in Event_Closing; the two calls must stay balanced.
    Sparkle::ModalOpened();
    // The AI is selected in full, so the user can overtype it at once.
    IdentifierField()->SelectAll();
    IdentifierField()->SetFocus();
}

void ApplicationIdentifierValueWindow::Event_Closing()
{
    Sparkle::ModalClosed();
}

// Defines an accessor that looks the control up by its own name on each call instead of keeping a
// pointer. Renaming an accessor therefore means changing the SetName text in CreateControls as
// well, and the type must match the control created there.
#define TESSALY_CONTROL(Type, Name) \
    Type* ApplicationIdentifierValueWindow::Name() const \
    { \
        return Control<Type>(QStringLiteral(#Name)); \
    }
TESSALY_CONTROL(DesktopGroupBox, GroupBox1)
TESSALY_CONTROL(DesktopTextField, IdentifierField)
TESSALY_CONTROL(DesktopLabel, IdentifierLabel)
TESSALY_CONTROL(DesktopTextField, DataField)
TESSALY_CONTROL(DesktopLabel, DataLabel)
TESSALY_CONTROL(DesktopLabel, DataWarningLabel)
TESSALY_CONTROL(DesktopLabel, ValueLabel)
TESSALY_CONTROL(DesktopLabel, FormatLabel)
TESSALY_CONTROL(DesktopLabel, FormatField)
TESSALY_CONTROL(DesktopLabel, DescriptionLabel)
TESSALY_CONTROL(DesktopLabel, DescriptionField)
TESSALY_CONTROL(DesktopLabel, ValueField)
TESSALY_CONTROL(DesktopButton, CancelButton)
TESSALY_CONTROL(DesktopButton, OKButton)
TESSALY_CONTROL(DesktopButton, AddCheckDigitButton)
#undef TESSALY_CONTROL
