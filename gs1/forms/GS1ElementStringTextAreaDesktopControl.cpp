/*
 * Lets a value be typed under one of three input modes and shows beside it whether mode and
 * content fit together. Typing starts a delayed timer whose action is Update, while a change of
 * mode calls Update at once. Update judges the mode, then the content, then raises ValueChanged.
 * The content check fills the indicator, the message label and the error members, and may mark the
 * faulty stretch in red. It also remembers the text and stretch it judged, so the marking can be
 * laid again when an edit ends in the same text. The timer lives from Event_Opening to
 * Event_Closing, so typing outside that span starts no check.
 */
#include "gs1/forms/GS1ElementStringTextAreaDesktopControl.h"

#include "controls/DesktopLabelTruncated.h"
#include "controls/WarningIndicator.h"
#include "gs1/GS1ElementString.h"
#include "gs1/GS1ElementStringValidator.h"
#include "gs1/ValidatorErrorDescription.h"
#include "platform/Errors.h"
#include "platform/Timer.h"
#include "platform/forms/DesktopLabel.h"
#include "platform/forms/DesktopPopupMenu.h"
#include "platform/forms/DesktopTextArea.h"
#include "platform/forms/DesktopWindow.h"

#include <QRegularExpression>
#include <QTextCursor>
#include <QTextEdit>
#include <algorithm>
#include <cmath>

using Controls::WarningIndicator;
using Platform::DesktopLabel;
using Platform::DesktopPopupMenu;
using Platform::DesktopTextArea;
using Zephral::GS1ElementStringValidator;

namespace {

const QString kExample = QStringLiteral("(01)12345678901231");

// Used twice: as the type indicator's short message and as the second paragraph of
// PlainTextExplanation.
const QString kPlainTextAdvice =
    QStringLiteral("Plain Text Mode will encode input exactly as entered. This is strongly discouraged as it will "
                   "incorrectly encode GS1 Element Strings such as (01)12345678901231.");

QString PlainTextExplanation()
{
    return QStringList{
        QStringLiteral("Use of Plain Text Mode is strongly discouraged."),
        kPlainTextAdvice,
        QStringLiteral("GS1 Element Strings are properly encoded without parentheses around the application "
                       "identifier and with a hidden separator character between strings where the GS1 "
                       "standards require one. Plain Text Mode will encode values as entered, including the "
                       "parentheses, which will not work as likely intended."),
        QStringLiteral("Only use this mode if you are certain it is required for your application."),
    }
        .join(QStringLiteral("\n\n"));
}

// Begins with a blank because CheckContent appends it to a finished sentence.
const QString kModeAdvice = QStringLiteral(
    " Element strings must be encoded in a special way. Plain Text Mode will encode the value exactly as it "
    "is entered, which won't work. Use the Auto Mode or GS1 Element String Mode to properly encode these "
    "values.");

// Black small-system bold caption of the form.
DesktopLabel* Caption(const QString& name, const QString& text, int top)
{
    auto* label = new DesktopLabel;
    label->SetName(name);
    label->SetBounds(0, top, 100, 16);
    label->SetLocks(true, true, false, false);
    label->SetText(text);
    label->SetFontName(QStringLiteral("SmallSystem"));
    label->SetBold(true);
    label->SetTextColor(Platform::ColorGroup::LightOr(QColor(Qt::black), QPalette::WindowText));
    return label;
}

// The document position of an offset into the text: the document holds one
// character for each CR LF. An offset between the CR and the LF stands at the
// start of that line end for a start, at its end for an end.
std::int64_t DocumentPosition(const QString& text, std::int64_t offset, bool start)
{
    const std::int64_t size = text.size();
    // Offsets outside the text land on its nearest end, so the look-ups below stay within the
    // string.
    offset = std::clamp<std::int64_t>(offset, 0, size);
    std::int64_t pairs = 0;
    // Counts the pairs that end before the offset, starting at 1 because it looks back one
    // character. In "ab\r\ncd" offset 4, the "c", has one pair before it and gives position 3. A
    // lone CR or LF is not counted, as it has no partner to merge with.
    for (std::int64_t i = 1; i < offset; ++i) {
        pairs += text[i] == QLatin1Char('\n') && text[i - 1] == QLatin1Char('\r');
    }
    // True only between the two halves of a pair. In "ab\r\ncd" that is offset 3: no pair is
    // complete yet, so an end gives 3, just past the line end, and a start gives 2, just before
    // it.
    const bool inPair =
        offset > 0 && offset < size && text[offset - 1] == QLatin1Char('\r') && text[offset] == QLatin1Char('\n');
    return offset - pairs - (start && inPair ? 1 : 0);
}

} // namespace

GS1ElementStringTextAreaDesktopControl::GS1ElementStringTextAreaDesktopControl(QWidget* parent)
    : DesktopContainer(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setAutoFillBackground(false);
    SetAllowFocus(false);
    SetBounds(0, 0, 265, 236);
    CreateControls();
}

// Builds the children first and connects last, so setting them up does not run the handlers.
void GS1ElementStringTextAreaDesktopControl::CreateControls()
{
    mTypeLabel = Caption(QStringLiteral("TypeLabel"), QStringLiteral("Input Mode"), 0);
    mTypeLabel->SetTabIndex(0);
    AddControl(mTypeLabel);

    mTypeMenu = new DesktopPopupMenu;
    mTypeMenu->SetName(QStringLiteral("TypeMenu"));
    mTypeMenu->SetBounds(0, 18, 238, 20);
    mTypeMenu->SetLocks(true, true, false, false);
    mTypeMenu->SetTabIndex(1);
    AddControl(mTypeMenu);

    mContentLabel = Caption(QStringLiteral("ContentLabel"), QStringLiteral("Content"), 50);
    mContentLabel->SetTabIndex(2);
    AddControl(mContentLabel);

    mContentField = new DesktopTextArea;
    mContentField->SetName(QStringLiteral("ContentField"));
    mContentField->SetBounds(0, 68, 238, 72);
    mContentField->SetLocks(true, true, true, true);
    mContentField->SetTabIndex(3);
    mContentField->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mContentField->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    mContentField->setLineWrapMode(QTextEdit::WidgetWidth);
    mContentField->setTabChangesFocus(true);
    mContentField->SetBackgroundColor(Platform::ColorGroup::LightOr(QColor(Qt::white), QPalette::Base));
    mContentField->SetTextColor(Platform::ColorGroup::LightOr(QColor(Qt::black), QPalette::Text));
    AddControl(mContentField);

    mTypeWarningIndicator = new WarningIndicator;
    mTypeWarningIndicator->SetName(QStringLiteral("TypeWarningIndicator"));
    mTypeWarningIndicator->SetBounds(246, 18, 19, 19);
    mTypeWarningIndicator->SetLocks(true, true, false, false);
    mTypeWarningIndicator->SetTabIndex(4);
    mTypeWarningIndicator->SetVisualState(WarningIndicator::Pass);
    AddControl(mTypeWarningIndicator);

    // Starts hidden; SetContentWarning decides from then on whether it shows. Its top of 94 is the
    // value Event_Resized works out for the field's initial height.
    mContentWarningIndicator = new WarningIndicator;
    mContentWarningIndicator->SetName(QStringLiteral("ContentWarningIndicator"));
    mContentWarningIndicator->SetBounds(246, 94, 19, 19);
    mContentWarningIndicator->SetLocks(false, true, true, false);
    mContentWarningIndicator->SetTabIndex(5);
    mContentWarningIndicator->SetVisualState(WarningIndicator::Fail);
    mContentWarningIndicator->SetVisible(false);
    AddControl(mContentWarningIndicator);

    mContentWarningDescription = new Controls::DesktopLabelTruncated;
    mContentWarningDescription->SetName(QStringLiteral("ContentWarningDescription"));
    mContentWarningDescription->SetBounds(2, 146, 261, 90);
    mContentWarningDescription->SetLocks(true, false, true, true);
    mContentWarningDescription->SetTabIndex(7);
    mContentWarningDescription->SetMultiline(true);
    mContentWarningDescription->SetClickToView(true);
    mContentWarningDescription->SetFontName(QStringLiteral("SmallSystem"));
    mContentWarningDescription->SetTextColor(Platform::ColorGroup::LightOr(QColor(Qt::black), QPalette::WindowText));
    mContentWarningDescription->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    AddControl(mContentWarningDescription);

    // Giving the control the focus puts it in the content field.
    setFocusProxy(mContentField);

    // The menu gets its rows in its own opening, which comes when the base RaiseOpening opens the
    // children.
    connect(mTypeMenu, &DesktopPopupMenu::Opening, this, [this] { TypeMenu_Opening(); });
    connect(mTypeMenu, &DesktopPopupMenu::SelectionChanged, this,
            [this](const Platform::DesktopMenuItem& item) { TypeMenu_SelectionChanged(item); });
    connect(mContentField, &DesktopTextArea::TextChanged, this, [this] { ContentField_TextChanged(); });
    // Two signals of the same field with different jobs: TextChanged starts the delayed check,
    // while QTextEdit's textChanged comes with each change of the document and only repairs the
    // marking. The marking is an extra selection and not document formatting, so laying it does
    // not raise textChanged again.
    connect(mContentField, &QTextEdit::textChanged, this, [this] { ContentField_ContentsChanged(); });
}

// ---- Opening, closing, layout ----

void GS1ElementStringTextAreaDesktopControl::RaiseOpening()
{
    // The base RaiseOpening is called at the end of Event_Opening, not here, or the children would
    // open twice.
    Event_Opening();
}

void GS1ElementStringTextAreaDesktopControl::Event_Opening()
{
    // Made before the children open, so a text change during their opening finds a timer to start.
    // It stays off until then.
    mUpdateTimer = new Platform::Timer(this);
    mUpdateTimer->SetRunMode(Platform::Timer::RunModes::Off);
    mUpdateTimer->SetPeriod(UpdateDelay);
    connect(mUpdateTimer, &Platform::Timer::Action, this, [this] { Update(); });
    mWindow = Window();
    if (mWindow) {
        connect(mWindow, &Platform::DesktopWindow::Closing, this, [this] { Event_Closing(); });
    }
    // The children open (the menu gets its rows and the first update runs),
    // then the owner hears Opening.
    DesktopContainer::RaiseOpening();
}

// Deletes the timer, so a check still waiting is dropped, and nulls the pointer that
// ContentField_TextChanged tests. The window's connections are cut before Closing is raised, so
// this does not run again for the same window.
void GS1ElementStringTextAreaDesktopControl::Event_Closing()
{
    if (mUpdateTimer) {
        mUpdateTimer->SetRunMode(Platform::Timer::RunModes::Off);
        mUpdateTimer->disconnect(this);
        delete mUpdateTimer;
        mUpdateTimer = nullptr;
    }
    if (mWindow) {
        mWindow->disconnect(this);
    }
    emit Closing();
}

// The base class handles the resize first, so that Event_Resized reads the field's bounds after
// it.
void GS1ElementStringTextAreaDesktopControl::resizeEvent(QResizeEvent* event)
{
    DesktopContainer::resizeEvent(event);
    Event_Resized();
}

void GS1ElementStringTextAreaDesktopControl::Event_Resized()
{
    // The constructor sets the bounds before it creates the children, so either of these may still
    // be absent when a resize arrives.
    if (!mContentField || !mContentWarningIndicator) {
        return;
    }
    // Centres the indicator on the content field. With the initial bounds this is 72 - 19 = 53,
    // half of that 26.5, plus the top of 68 makes 94.5, floored to 94. A field lower than the
    // indicator gives a negative difference, and floor still rounds upwards on the screen.
    const std::int64_t difference = mContentField->Height() - mContentWarningIndicator->Height();
    const double top = static_cast<double>(mContentField->Top()) + static_cast<double>(difference) * 0.5;
    mContentWarningIndicator->SetTop(static_cast<std::int64_t>(std::floor(top)));
}

// ---- The type menu and typing ----

void GS1ElementStringTextAreaDesktopControl::TypeMenu_Opening()
{
    // The tags are the integers TypeFromInteger accepts, and rows are found by tag and not by
    // caption: the first caption differs from the "Auto" that TypeToString gives. A new mode needs
    // its row here and its case in the conversions below.
    mTypeMenu->AddRow(QStringLiteral("Auto (Recommended)"), QVariant::fromValue<std::int64_t>(0));
    mTypeMenu->AddRow(QStringLiteral("GS1 Element Strings"), QVariant::fromValue<std::int64_t>(1));
    mTypeMenu->AddRow(QStringLiteral("Plain Text"), QVariant::fromValue<std::int64_t>(2));
    try {
        mTypeMenu->SelectRowWithTag(QVariant::fromValue<std::int64_t>(0));
    } catch (const Platform::RuntimeException&) {
    }
}

// Takes the mode from the row's tag and checks at once, without the typing delay. Rows an owner
// added are not sifted out here; CheckType recognises them by the selected row's tag.
void GS1ElementStringTextAreaDesktopControl::TypeMenu_SelectionChanged(const Platform::DesktopMenuItem& item)
{
    mType = static_cast<Types>(item.Tag().toLongLong());
    Update();
}

// Puts the check off while typing goes on: the first change starts a single run and a further one
// resets it, so a burst of keystrokes leads to one Update after it and not to one for each key.
void GS1ElementStringTextAreaDesktopControl::ContentField_TextChanged()
{
    if (mUpdateTimer) {
        if (mUpdateTimer->RunMode() == Platform::Timer::RunModes::Off) {
            mUpdateTimer->SetRunMode(Platform::Timer::RunModes::Single);
        } else {
            mUpdateTimer->Reset();
        }
    }
}

// Runs ahead of the delayed check. While the text differs from the one last checked, the old
// marking is left alone, because the check to come clears it.
void GS1ElementStringTextAreaDesktopControl::ContentField_ContentsChanged()
{
    // An edit that leaves the text last checked raises no text change, so no
    // check follows it; its marking's cursor, though, has followed the edit
    // and after a paste over a selection spans the whole pasted run.
    if (Text() == mCheckedText) {
        ErrorStyleRestore();
    }
}

// ---- Properties ----

QString GS1ElementStringTextAreaDesktopControl::Text() const
{
    return mContentField->Text();
}

// Does not check by itself. Until the next Update, mHasError, mErrorMessage and the indicator
// still describe the former text, while Text and Elements already give the new one.
void GS1ElementStringTextAreaDesktopControl::SetText(const QString& text)
{
    mContentField->SetText(text);
}

// Setting the present type again does nothing, not even a check. mType is set before the menu is
// touched, so the type holds even if the menu answers the tag with InvalidArgumentException, and
// Update runs in either case.
void GS1ElementStringTextAreaDesktopControl::SetType(Types type)
{
    if (type == mType) {
        return;
    }
    mType = type;
    try {
        mTypeMenu->SelectRowWithTag(QVariant::fromValue<std::int64_t>(TypeToInteger(type)));
    } catch (const Platform::InvalidArgumentException&) {
    }
    Update();
}

// Reads the field as it stands and not the result of the last check. In Auto a known identifier in
// parentheses is enough, so a faulty element string still counts as meant to be one. GS1 mode
// answers true even for an empty field.
bool GS1ElementStringTextAreaDesktopControl::ElementStringIntent() const
{
    switch (mType) {
    case Types::GS1ElementStrings: return true;
    case Types::Auto: {
        const QString text = Text();
        if (text.isEmpty()) {
            return false;
        }
        return GS1ElementStringValidator::StringIsValid(text) ||
               GS1ElementStringValidator::StringContainsApplicationIdentifierFormatted(text);
    }
    default: return false;
    }
}

void GS1ElementStringTextAreaDesktopControl::SelectAll()
{
    mContentField->SelectAll();
}

// ---- Elements ----

std::vector<std::shared_ptr<GS1ElementString>> GS1ElementStringTextAreaDesktopControl::Elements(
    bool includeFaulty) const
{
    // Works from the text alone, whatever the mode. An exception ends the reading, and what was
    // gathered up to then is returned.
    std::vector<std::shared_ptr<GS1ElementString>> elements;
    try {
        for (const auto& validator : GS1ElementStringValidator::ValidateFormattedString(Text())) {
            if (!includeFaulty && validator->HasError()) {
                continue;
            }
            // Applies even when faulty elements are wanted: without both an identifier and data
            // there is nothing to build an element from.
            if (validator->ApplicationIdentifier().isEmpty() || validator->DataField().isEmpty()) {
                continue;
            }
            elements.push_back(std::make_shared<GS1ElementString>(validator->ApplicationIdentifier(),
                                                                  validator->DataField(), QString()));
        }
    } catch (const std::exception&) {
    }
    return elements;
}

void GS1ElementStringTextAreaDesktopControl::SetElements(const std::vector<std::shared_ptr<GS1ElementString>>& elements)
{
    try {
        // Plain text mode would encode the parentheses written below as they stand, so it gives
        // way to Auto; the other two modes are kept.
        if (mType == Types::PlainText) {
            SetType(Types::Auto);
        }
        // The text is put together in full before the field is touched, so a nil element met half
        // way leaves the field as it was. Two elements, 01 with 12345678901231 and 10 with ABC,
        // become "(01)12345678901231(10)ABC". An empty list empties the field.
        QString text;
        for (const auto& element : elements) {
            if (!element) {
                throw Platform::NilObjectException(QStringLiteral("No element string."));
            }
            text += QLatin1Char('(') + element->ApplicationIdentifier() + QLatin1Char(')') + element->DataField();
        }
        SetText(text);
    } catch (const std::exception&) {
    }
}

// ---- Checking ----

void GS1ElementStringTextAreaDesktopControl::Update()
{
    // ValueChanged comes last, so its listeners find the indicators and error members already
    // brought up to date. It is raised after each check, even one that changed nothing.
    CheckType();
    CheckContent();
    emit ValueChanged();
}

void GS1ElementStringTextAreaDesktopControl::CheckType()
{
    // A row its owner added (a document's entry shown as written) is none of
    // the types, so it never passes.
    const std::int64_t row = mTypeMenu->SelectedRowIndex();
    // With no row selected the test is passed over and the mode in mType decides.
    if (row >= 0 && !IsTypeTag(mTypeMenu->RowTagAt(row))) {
        mTypeWarningIndicator->SetVisualState(WarningIndicator::Fail);
        mTypeWarningIndicator->SetMessage(QString());
        mTypeWarningIndicator->SetExplanation(QString());
        return;
    }
    try {
        switch (mType) {
        case Types::Auto:
        case Types::GS1ElementStrings:
            mTypeWarningIndicator->SetVisualState(WarningIndicator::Pass);
            mTypeWarningIndicator->SetMessage(QString());
            mTypeWarningIndicator->SetExplanation(QString());
            break;
        // Plain text earns no more than a warning here, whatever the field holds. The failure for
        // a text that is a complete element string comes from CheckContent.
        case Types::PlainText:
            mTypeWarningIndicator->SetVisualState(WarningIndicator::Warning);
            mTypeWarningIndicator->SetMessage(kPlainTextAdvice);
            mTypeWarningIndicator->SetExplanation(PlainTextExplanation());
            break;
        }
    } catch (const std::exception&) {
    }
}

void GS1ElementStringTextAreaDesktopControl::CheckContent()
{
    using V = GS1ElementStringValidator;
    // The old marking goes first, since several branches below find no fault and set none. A start
    // of -1 means there is nothing to mark, which is how ErrorStyleRestore reads it.
    ErrorStyleReset();
    const QString text = Text();
    mCheckedText = text;
    mCheckedStart = -1;
    mCheckedLength = 0;
    // An empty field passes in every mode, with the indicator hidden.
    if (text.isEmpty()) {
        SetContentWarning(WarningIndicator::Pass, QString(), QString());
        return;
    }
    switch (mType) {
    case Types::Auto:
        // The tests run from the surest reading to the loosest. "(01)12345678901231" is a valid
        // element string and passes. "Order (5)" has a number in parentheses that is no
        // application identifier, so it gets the warning. "Hello" meets none of the tests and
        // passes as plain text. Text valid only without parentheses goes to the same validation as
        // text holding a known identifier.
        if (V::StringIsValidFormatted(text)) {
            SetContentWarning(WarningIndicator::Pass, QStringLiteral("Auto: GS1 Element String"), QString());
        } else if (V::StringIsValidRaw(text) || V::StringContainsApplicationIdentifierFormatted(text)) {
            ShowGS1ValidationError(text);
        } else if (StringContainsNumberInParentheses(text)) {
            SetContentWarning(
                WarningIndicator::Warning,
                QStringLiteral("Number in parentheses is not a valid application identifier."),
                QStringLiteral("The input value contains a number enclosed in parentheses. This format is "
                               "typically used to encode the application identifier of a GS1 Element String "
                               "such as (01)12345678901231. The number in the value entered is not recognized "
                               "as a valid application identifier, so the value entered will be encoded as "
                               "plain text exactly as entered."));
        } else {
            SetContentWarning(WarningIndicator::Pass, QStringLiteral("Auto: Plain Text"), QString());
        }
        break;
    case Types::GS1ElementStrings:
        // Nothing is taken as plain text in this mode: a text that is not a valid formatted string
        // goes to the validator for its message.
        if (V::StringIsValidFormatted(text)) {
            SetContentWarning(WarningIndicator::Pass, QString(), QString());
        } else {
            ShowGS1ValidationError(text);
        }
        break;
    case Types::PlainText:
        // The order matters because the later tests are looser: "(01)12345678901231" also holds a
        // number in parentheses, so with the last test first it would get a mere warning instead
        // of the failure.
        if (V::StringIsValidFormatted(text)) {
            SetContentWarning(WarningIndicator::Fail,
                              QStringLiteral("Plain Text Mode will incorrectly encode GS1 Element Strings."),
                              QStringLiteral("The input value is a valid GS1 Element String.") + kModeAdvice);
        } else if (V::StringContainsElementStringFormatted(text)) {
            SetContentWarning(WarningIndicator::Warning,
                              QStringLiteral("Use a different mode for GS1 Element Strings."),
                              QStringLiteral("The input value appears to contain a GS1 Element String.") + kModeAdvice);
        } else if (V::StringContainsApplicationIdentifierFormatted(text)) {
            SetContentWarning(WarningIndicator::Warning,
                              QStringLiteral("Value might contain a GS1 Application Identifier."),
                              QStringLiteral("The input value appears to contain a GS1 Application Identifier "
                                             "within parentheses. These values must be encoded in a special "
                                             "way. Plain Text Mode will encode the value exactly as it is "
                                             "entered, which won't work. Use the Auto Mode or GS1 Element "
                                             "String Mode to properly encode these values."));
        } else if (StringContainsNumberInParentheses(text)) {
            SetContentWarning(
                WarningIndicator::Warning, QStringLiteral("Value might contain a GS1 Application Identifier."),
                QStringLiteral("The input value contains a number within parentheses. If this is the application "
                               "identifier of a GS1 Element String (e.g., values such as ") +
                    QLatin1Char('"') + kExample + QLatin1Char('"') +
                    QStringLiteral(") then it must be encoded in a special way. Plain Text Mode will encode the "
                                   "value exactly as it is entered, which won't work. Use the Auto Mode or GS1 "
                                   "Element String Mode to properly encode these values."));
        } else {
            // With no message the indicator is hidden, unlike the Auto mode's passes, which name
            // the reading chosen.
            SetContentWarning(WarningIndicator::Pass, QString(), QString());
        }
        break;
    }
}

void GS1ElementStringTextAreaDesktopControl::SetContentWarning(std::int64_t state, const QString& message,
                                                               const QString& explanation)
{
    // Any state but Pass and Warning counts as an error, so a warning does not set mHasError.
    mHasError = state != WarningIndicator::Warning && state != WarningIndicator::Pass;
    // The outer trim takes away the joining blank when either part is empty: "Auto: Plain Text"
    // with no explanation stays just that, and two empty parts give an empty message.
    mErrorMessage = (message.trimmed() + QLatin1Char(' ') + explanation.trimmed()).trimmed();
    mContentWarningIndicator->SetVisualState(state);
    mContentWarningIndicator->SetMessage(message);
    mContentWarningIndicator->SetExplanation(explanation);
    mContentWarningDescription->SetText(message);
    // Hidden only for a pass that has nothing to say. A pass with the message "Auto: Plain Text"
    // keeps the indicator in view.
    mContentWarningIndicator->SetVisible(
        !(state == WarningIndicator::Pass && message.isEmpty() && explanation.isEmpty()));
}

void GS1ElementStringTextAreaDesktopControl::ShowGS1ValidationError(const QString& text)
{
    try {
        for (const auto& validator : GS1ElementStringValidator::ValidateFormattedString(text)) {
            if (!validator->HasError()) {
                continue;
            }
            // A fault without a usable place, with a negative start or a length below 1, is still
            // reported by its message but marks nothing.
            if (validator->ErrorStart() >= 0 && validator->ErrorLength() >= 1) {
                // ErrorStart counts from the start of the validator's own part, and Offset moves
                // it to the whole text. After "(01)12345678901231", 18 characters long, a part
                // with offset 18 and an error start of 4 is marked from 22. Both numbers are kept
                // for ErrorStyleRestore.
                mCheckedStart = validator->Offset() + validator->ErrorStart();
                mCheckedLength = validator->ErrorLength();
                ErrorStyleApply(mCheckedStart, mCheckedLength);
            }
            SetContentWarning(WarningIndicator::Fail, GS1ElementStringMessages::ValidatorErrorDescription(*validator),
                              QString());
            // Only the first faulty part is shown; the next one comes up once this is put right
            // and checked again.
            return;
        }
    } catch (const std::exception&) {
    }
}

void GS1ElementStringTextAreaDesktopControl::ErrorStyleApply(std::int64_t start, std::int64_t length)
{
    try {
        // The stretch is given in the text, whose CR LF line ends the document holds as one character.
        const QString text = Text();
        // QTextDocument counts a closing paragraph separator as a character, so the last cursor
        // position is one less: "ab\r\ncd" gives a count of 6 and a last position of 5.
        const std::int64_t size = mContentField->document()->characterCount() - 1;
        const std::int64_t from = std::clamp<std::int64_t>(DocumentPosition(text, start, true), 0, size);
        // The end is held at or after the start, and the start is already within the document, so
        // the clamp's limits are in order. In "ab\r\ncd" a stretch from 1 of length 3 runs from
        // position 1 to 3, taking in the "b" and the line end.
        const std::int64_t to = std::clamp<std::int64_t>(DocumentPosition(text, start + length, false), from, size);
        if (to <= from) {
            return;
        }
        QTextEdit::ExtraSelection marking;
        marking.cursor = QTextCursor(mContentField->document());
        // The first call sets both anchor and position, and the second moves the position alone,
        // which selects the stretch between them.
        marking.cursor.setPosition(static_cast<int>(from));
        marking.cursor.setPosition(static_cast<int>(to), QTextCursor::KeepAnchor);
        // Text typed at either end of the stretch stays outside it.
        marking.cursor.setKeepPositionOnInsert(true);
        marking.format.setForeground(QColor(255, 0, 0));
        marking.format.setFontUnderline(true);
        marking.format.setUnderlineStyle(QTextCharFormat::SingleUnderline);
        // Replaces whatever selections were there. They are only painted over the text: Text, the
        // undo history and the document's own formats stay untouched.
        mContentField->setExtraSelections({marking});
    } catch (const std::exception&) {
    }
}

void GS1ElementStringTextAreaDesktopControl::ErrorStyleReset()
{
    // Leaves the field alone when there is no marking, which spares it a needless update on each
    // check.
    if (!mContentField->extraSelections().isEmpty()) {
        mContentField->setExtraSelections({});
    }
}

// Lays the marking anew from the stored numbers, since the old cursor may have moved. They count
// in mCheckedText, so the caller must make sure that the field still holds that text.
void GS1ElementStringTextAreaDesktopControl::ErrorStyleRestore()
{
    ErrorStyleReset();
    if (mCheckedStart >= 0) {
        ErrorStyleApply(mCheckedStart, mCheckedLength);
    }
}

// ---- Shared ----

bool GS1ElementStringTextAreaDesktopControl::StringContainsNumberInParentheses(const QString& text)
{
    // Digits and blanks may mix between the parentheses: "(01)" and "( 1 2 )" match, "(1a)" and
    // "()" do not. The pattern is made once and kept.
    static const QRegularExpression pattern(QStringLiteral("\\([ 0-9]+\\)"));
    return pattern.match(text).hasMatch();
}

// Tells the three mode rows from those an owner added. Tag 1 passes; 7 is a number but
// TypeFromInteger throws for it; a tag that is missing or does not read as a number leaves ok
// false.
bool GS1ElementStringTextAreaDesktopControl::IsTypeTag(const QVariant& tag)
{
    bool ok = false;
    const std::int64_t value = tag.isValid() ? tag.toLongLong(&ok) : 0;
    if (!ok) return false;
    try {
        TypeFromInteger(value);
    } catch (const Platform::InvalidArgumentException&) {
        return false;
    }
    return true;
}

// The numbers are those the menu rows carry as tags, so they must change together with
// TypeMenu_Opening.
GS1ElementStringTextAreaDesktopControl::Types GS1ElementStringTextAreaDesktopControl::TypeFromInteger(
    std::int64_t value)
{
    switch (value) {
    case 0: return Types::Auto;
    case 1: return Types::GS1ElementStrings;
    case 2: return Types::PlainText;
    default: throw Platform::InvalidArgumentException(QStringLiteral("Invalid input type integer."));
    }
}

// Reads back what TypeToString writes, in any letter case: "plain text" gives PlainText. The
// menu's own caption "Auto (Recommended)" is not such a name and throws.
GS1ElementStringTextAreaDesktopControl::Types GS1ElementStringTextAreaDesktopControl::TypeFromString(
    const QString& text)
{
    if (text.isEmpty()) {
        return Types::Auto;
    }
    for (Types type : {Types::Auto, Types::GS1ElementStrings, Types::PlainText}) {
        if (text.compare(TypeToString(type), Qt::CaseInsensitive) == 0) {
            return type;
        }
    }
    throw Platform::InvalidArgumentException(QStringLiteral("Invalid input type string."));
}

QString GS1ElementStringTextAreaDesktopControl::TypeToString(Types type)
{
    switch (type) {
    case Types::PlainText: return QStringLiteral("Plain Text");
    case Types::GS1ElementStrings: return QStringLiteral("GS1 Element Strings");
    case Types::Auto: return QStringLiteral("Auto");
    }
    // Reached only by a value that is none of the three types, such as one cast from another
    // integer.
    throw Platform::InvalidArgumentException(QStringLiteral("Invalid type argument."));
}
