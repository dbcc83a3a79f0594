/*
 * Keeps a bounded list of scan results and shows one of them as symbology, value and redrawn
 * barcode. SelectOrAddResult takes in a scan and decides whether to drop it, select an equal
 * entry, merge it or append it; the other list methods edit entries by index. Changes to the entry
 * on show end in Load, which sets the current result first and then derives generator, preview,
 * error text and button states from it. OpenEditor hands the settings of that same generator to
 * the registered opener. The stored index may lie past the end of the list, so code reads it
 * through ResultIndex, which clamps it.
 */
#include "camera/BarcodeScannerResultViewer.h"

#include "camera/ScanGenerator.h"
#include "catalogue/forms/OpenEditor.h"
#include "engine/BarcodeSettings.h"
#include "engine/PictureFunctions.h"
#include "engine/ZephralBarcodeGenerator.h"
#include "gs1/GS1ElementStringValidator.h"
#include "platform/Errors.h"
#include "platform/Picture.h"
#include "platform/forms/DesktopWindow.h"

#include <QKeyEvent>
#include <QResizeEvent>
#include <algorithm>
#include <array>

using namespace Platform;
using Symbologies = BarcodeScannerResult::Symbologies;

namespace {

const QString kNotSupported = QStringLiteral("NOT SUPPORTED");

// Whether the pane redraws a symbology, for the numbers 2 to 22.
constexpr std::array<bool, 21> kSupported{{
    true,  // 2 Codabar
    true,  // 3 Code 128
    true,  // 4 Code 39
    true,  // 5 Code 93
    true,  // 6 Code 93i
    true,  // 7 Data Matrix
    true,  // 8 EAN-13
    true,  // 9 EAN-8
    true,  // 10 DataBar
    true,  // 11 DataBar Expanded
    true,  // 12 DataBar Limited
    true,  // 13 Interleaved 2 of 5
    true,  // 14 ITF-14
    false, // 15 MaxiCode
    false, // 16 MicroPDF417
    false, // 17 Micro QR Code
    true,  // 18 PDF417
    true,  // 19 QR Code
    false, // 20 rectangular Micro QR Code
    true,  // 21 UPC-A
    true,  // 22 UPC-E
}};

} // namespace

BarcodeScannerResultViewer::BarcodeScannerResultViewer(QWidget* parent)
    : DesktopContainer(parent), mMakeButton(new MBSExtensions::NSAlertButton(this)),
      mBackForwardButton(new Controls::DesktopBackForwardButton(this)), mBody(new BarcodeScannerResultViewerBody(this))
{
    // Runs before any handler the host binds to Opening.
    connect(this, &DesktopContainer::Opening, this, &BarcodeScannerResultViewer::LayoutControls, Qt::DirectConnection);
    SetColorRole(QPalette::Window, ColorGroup(QColor(Qt::white)));
    setAutoFillBackground(false);
    // These bounds are the design size; LayoutControls computes the final positions of the
    // controls when the pane opens and on later resizes.
    SetBounds(0, 0, 300, 228);
    SetLocks(true, true, false, false);
    SetAllowFocus(false);

    mMakeButton->SetName(QStringLiteral("MakeButton"));
    mMakeButton->SetBounds(90, 0, 120, 28);
    mMakeButton->SetTop(198);
    mMakeButton->SetLocks(true, false, false, true);
    mMakeButton->SetTabIndex(4);
    mMakeButton->SetCaption(QStringLiteral("Make Barcode"));
    mMakeButton->SetDefault(true);
    // Stays disabled until Load finds a generator for the result on show.
    mMakeButton->SetEnabled(false);
    connect(mMakeButton, &DesktopButton::Pressed, this, &BarcodeScannerResultViewer::MakeButton_Pressed);
    AddControl(mMakeButton);

    mBackForwardButton->SetName(QStringLiteral("BackForwardButton"));
    mBackForwardButton->SetBounds(126, 2, 49, 24);
    mBackForwardButton->SetLocks(true, true, false, false);
    mBackForwardButton->SetTabIndex(0);
    // Without this the segments could take the keyboard focus away from the rest of the window.
    mBackForwardButton->setFocusPolicy(Qt::NoFocus);
    mBackForwardButton->SetSelectionStyle(DesktopSegmentedButton::SelectionStyles::None);
    mBackForwardButton->AddSegment(QStringLiteral("<>"));
    connect(mBackForwardButton, &Controls::DesktopBackForwardButton::PressedBack, this,
            &BarcodeScannerResultViewer::BackForwardButton_PressedBack);
    connect(mBackForwardButton, &Controls::DesktopBackForwardButton::PressedForward, this,
            &BarcodeScannerResultViewer::BackForwardButton_PressedForward);
    AddControl(mBackForwardButton);

    mBody->SetName(QStringLiteral("Body"));
    mBody->SetBounds(0, 42, 300, 144);
    mBody->SetLocks(true, true, true, false);
    mBody->SetTabIndex(5);
    AddControl(mBody);
}

BarcodeScannerResultViewer::~BarcodeScannerResultViewer() = default;

// --- the list -------------------------------------------------------------------

std::int64_t BarcodeScannerResultViewer::ResultIndex() const
{
    // Returns -1 when nothing is shown. Otherwise the stored index is clamped on reading: a stored
    // 4 with three results left reads as 2.
    if (mResults.empty() || mResultIndex < 0) {
        return -1;
    }
    return std::min(mResultIndex, LastResultIndex());
}

void BarcodeScannerResultViewer::SetResultIndex(std::int64_t value)
{
    if (value < 0 || mResults.empty()) {
        value = -1;
    } else if (value > LastResultIndex()) {
        value = LastResultIndex();
    }
    // An unchanged index does not reload. Code that replaces the entry at the shown position must
    // call Load itself, as SelectOrAddResult and SetResultAt do.
    if (value == mResultIndex) {
        return;
    }
    mResultIndex = value;
    Load();
}

std::int64_t BarcodeScannerResultViewer::ClampedToList(std::int64_t index) const
{
    return std::min(std::max<std::int64_t>(index, 0), LastResultIndex());
}

// The upper limit is inclusive and comes from the caller: insertion passes the count, so that an
// index just past the end appends, while access to an existing entry passes the last index.
void BarcodeScannerResultViewer::CheckIndex(std::int64_t index, std::int64_t last) const
{
    if (index < 0 || index > last) {
        throw OutOfBoundsException();
    }
}

void BarcodeScannerResultViewer::AddResult(ResultPtr result)
{
    // A full list gives up its oldest entry before the new one goes in; RemoveResultAt shifts the
    // selection along with it.
    if (ResultCount() >= MaxResults) {
        RemoveResultAt(0);
    }
    mResults.push_back(std::move(result));
    // Appending does not select the new entry. It needs loading only when a stored index beyond
    // the old end now clamps onto it.
    if (ResultIndex() == LastResultIndex()) {
        Load();
    }
}

void BarcodeScannerResultViewer::AddResultAt(std::int64_t index, ResultPtr result)
{
    CheckIndex(index, ResultCount());
    mResults.insert(mResults.begin() + index, std::move(result));
    // The new entry has taken the shown position, so the display must follow.
    if (ClampedToList(index) == ResultIndex()) {
        Load();
    }
}

BarcodeScannerResultViewer::ResultPtr BarcodeScannerResultViewer::ResultAt(std::int64_t index) const
{
    CheckIndex(index, LastResultIndex());
    return mResults[static_cast<std::size_t>(index)];
}

void BarcodeScannerResultViewer::SetResultAt(std::int64_t index, ResultPtr result)
{
    CheckIndex(index, LastResultIndex());
    mResults[static_cast<std::size_t>(index)] = std::move(result);
    if (ClampedToList(index) == ResultIndex()) {
        Load();
    }
}

void BarcodeScannerResultViewer::RemoveResultAt(std::int64_t index)
{
    // Read before the erase, because the clamping in ResultIndex depends on the length of the
    // list.
    const std::int64_t shown = ResultIndex();
    CheckIndex(index, LastResultIndex());
    mResults.erase(mResults.begin() + index);
    // Removing the shown entry keeps the index, so its successor appears, or the new last entry if
    // it was at the end; an emptied list clears the display. Removing an earlier one lowers the
    // index instead: with 3 shown, removing 1 stores 2 and the same result stays on show.
    if (index == shown) {
        Load();
    } else if (index < shown) {
        mResultIndex = shown - 1;
    }
}

// False when nothing is shown. The age is that of the result object on show, so replacing it with
// a newly read one starts the period again.
bool BarcodeScannerResultViewer::ShownIsFresh() const
{
    return mResult && mResult->SecondsSinceDetected() < FreshSeconds;
}

void BarcodeScannerResultViewer::SelectOrAddResult(ResultPtr result)
{
    if (!result) {
        throw NilObjectException();
    }
    // Taken once at the start, since the calls below can replace the result on show.
    const bool fresh = ShownIsFresh();
    if (result->SupplementalValue().isEmpty()) {
        // A repeat of the fresh result on show; a value that differs from it
        // in letter case is another barcode and is not dropped.
        if (mResult && fresh && mResult->SameValueAs(result.get()) && mResult->Value() == result->Value()) {
            return;
        }
    }
    // Searches from the newest entry back. Compare includes add-on, flags and exact letter case,
    // so a match is a full repeat: the existing entry is selected and the new object is dropped
    // without merging.
    for (std::int64_t i = LastResultIndex(); i >= 0; --i) {
        if (mResults[static_cast<std::size_t>(i)]->Compare(result.get()) == 0) {
            SetResultIndex(i);
            return;
        }
    }
    // An add-on often arrives after the main symbol was already listed. While the shown result is
    // fresh, such a reading upgrades the listed entry instead of adding another one.
    if (!result->SupplementalValue().isEmpty() && fresh) {
        for (std::int64_t i = LastResultIndex(); i >= 0; --i) {
            const ResultPtr& entry = mResults[static_cast<std::size_t>(i)];
            if (entry->SameValueAs(result.get())) {
                // The old entry is merged into the new result, not the reverse: the new one keeps
                // its add-on and its later time and gains the earlier detections and confidence.
                // This must precede the assignment below, which replaces the entry that the
                // reference points to.
                result->MergeFrom(entry.get());
                mResults[static_cast<std::size_t>(i)] = result;
                // SetResultIndex would return early for the index already shown, leaving the old
                // object on display.
                if (i == ResultIndex()) {
                    Load();
                } else {
                    SetResultIndex(i);
                }
                return;
            }
        }
    }
    AddResult(result);
    SetResultIndex(LastResultIndex());
}

bool BarcodeScannerResultViewer::ResultSupported(const BarcodeScannerResult* result)
{
    if (!result) {
        throw NilObjectException();
    }
    const auto n = static_cast<std::int64_t>(result->Symbology());
    // The table starts at number 2, so EAN-13, number 8, is found at position 6. Unknown and
    // Aztec, 0 and 1, lie before it and count as not supported.
    return n >= 2 && n <= 22 && kSupported[static_cast<std::size_t>(n - 2)];
}

// Codes 28 and 29 are the left and right arrows as keyPressEvent passes them. At either end of the
// list the answer is false, so the key goes on to the base class.
bool BarcodeScannerResultViewer::KeyDown(QChar key)
{
    if (key.unicode() == 29 && ResultIndex() < LastResultIndex()) {
        SetResultIndex(ResultIndex() + 1);
        return true;
    }
    if (key.unicode() == 28 && ResultIndex() > 0) {
        SetResultIndex(ResultIndex() - 1);
        return true;
    }
    return false;
}

void BarcodeScannerResultViewer::keyPressEvent(QKeyEvent* event)
{
    const QChar key = event->key() == Qt::Key_Right ? QChar(29) : event->key() == Qt::Key_Left ? QChar(28) : QChar();
    if (!key.isNull() && KeyDown(key)) {
        event->accept();
        return;
    }
    DesktopContainer::keyPressEvent(event);
}

// --- the display ----------------------------------------------------------------

void BarcodeScannerResultViewer::Load()
{
    // Must come first: it sets mResult, from which everything below is derived. With no result or
    // no generator the preview is set to none.
    LoadResult();
    mGenerator = ScanGenerator::FromResult(mResult.get());
    mBody->SetPreview(mGenerator ? PictureFunctions::BarcodePicture(mGenerator, PreviewDPI) : nullptr);
    // A supported symbology can still fail to draw, for instance when no generator came of its
    // value; then the short message applies. The message naming the symbology covers unsupported
    // kinds and an empty pane.
    if (mResult && ResultSupported(mResult.get())) {
        mBody->SetError(!mBody->Preview());
        mBody->SetErrorMessage(kNotSupported);
    } else {
        mBody->SetError(true);
        mBody->SetErrorMessage(QStringLiteral("SYMBOLOGY\n") + kNotSupported);
    }
    mMakeButton->SetEnabled(ResultIndex() >= 0 && mGenerator);
    mBackForwardButton->SetBackEnabled(ResultIndex() > 0);
    mBackForwardButton->SetForwardEnabled(ResultIndex() < LastResultIndex());
}

void BarcodeScannerResultViewer::LoadResult()
{
    const std::int64_t index = ResultIndex();
    if (index < 0 || index > LastResultIndex()) {
        mResult = nullptr;
        mBody->SetSymbology(QString());
        mBody->SetValue(QString());
        return;
    }
    // Assigned before the value is set, because FormatValue reads mResult.
    mResult = mResults[static_cast<std::size_t>(index)];
    mBody->SetSymbology(mResult->SymbologyName());
    mBody->SetValue(FormatValue());
}

QString BarcodeScannerResultViewer::FormatValue() const
{
    if (!mResult) {
        return {};
    }
    // The add-on is shown after a space, as in "5901234123457 12"; this comes before the GS1
    // formatting, which such values skip.
    if (!mResult->SupplementalValue().isEmpty()) {
        return mResult->Value() + QLatin1Char(' ') + mResult->SupplementalValue();
    }
    // Only a GS1 data carrier holds element strings; any other value, digits
    // that happen to parse as element strings included, shows as read.
    const auto symbology = mResult->Symbology();
    // The DataBar family carries GS1 data by definition, so it qualifies even without the carrier
    // flag.
    const bool gs1 = mResult->GS1DataCarrier() || symbology == BarcodeScannerResult::Symbologies::DataBar ||
                     symbology == BarcodeScannerResult::Symbologies::DataBarExpanded ||
                     symbology == BarcodeScannerResult::Symbologies::DataBarLimited;
    if (!gs1) {
        return mResult->Value();
    }
    // Formatting is only for display: a value that fails validation, or that makes the validator
    // throw, is shown as read.
    try {
        if (Zephral::GS1ElementStringValidator::StringIsValidRaw(mResult->Value())) {
            return Zephral::GS1ElementStringValidator::FormatRawString(mResult->Value());
        }
    } catch (const InvalidArgumentException&) {
    }
    return mResult->Value();
}

void BarcodeScannerResultViewer::LayoutControls()
{
    const std::int64_t w = Width();
    const std::int64_t h = Height();
    // A pane lower than the room the buttons need keeps an empty body.
    const std::int64_t bodyHeight = std::max<std::int64_t>(0, std::min<std::int64_t>(mBody->Width(), h - 84));
    std::int64_t top;
    // Inside a window the body is centred on the window rather than on the pane, within 42 units
    // of the pane's top and bottom. With window height 600, pane top 100, pane height 400 and body
    // 300, the wish is 150 - 100 = 50 and the upper limit 58, so 50 stands. In a pane too low for
    // both margins the upper limit wins.
    if (const DesktopWindow* window = Window(); window && window != static_cast<QWidget*>(this)) {
        const std::int64_t v = (window->Height() - bodyHeight) / 2 - Top();
        top = std::min(h - 42 - bodyHeight, std::max<std::int64_t>(42, v));
    } else {
        top = (h - bodyHeight) / 2;
    }
    mBody->SetBounds(mBody->Left(), top, mBody->Width(), bodyHeight);
    mBackForwardButton->SetLeft((w - mBackForwardButton->Width()) / 2);
    mMakeButton->SetLeft((w - mMakeButton->Width()) / 2);
    mMakeButton->MakeLarge();
}

void BarcodeScannerResultViewer::resizeEvent(QResizeEvent* event)
{
    DesktopContainer::resizeEvent(event);
    // Resizes before opening are skipped, since the Opening handler does the first layout. The
    // signal follows the layout, so its receivers see the controls in their new places.
    if (IsOpen()) {
        LayoutControls();
        emit Resized();
    }
}

// --- Make Barcode ---------------------------------------------------------------

void BarcodeScannerResultViewer::OpenEditor()
{
    try {
        // Reached without a generator only when called other than through the enabled button; the
        // throw ends in the catch below and nothing opens.
        if (!mGenerator) {
            throw NilObjectException();
        }
        // With no opener registered, the call has no effect.
        if (mEditorOpener) {
            mEditorOpener(mGenerator->SymbSettings());
        }
    } catch (...) {
        // Opening is best effort: the pane stays as it was, with no message.
    }
}

void BarcodeScannerResultViewer::OpenEditorForSettings(const std::shared_ptr<BarcodeSettings>& settings)
{
    if (!settings) {
        throw NilObjectException();
    }
    Zephral::EditorRequest request;
    request.Settings = settings;
    request.LoadFromPrefs = false;
    // The settings determine the editor class. When no window comes back there is nothing to show,
    // and the call ends quietly.
    if (DesktopWindow* window = Zephral::ConstructEditor(Zephral::EditorClassForSettings(*settings), request)) {
        window->Show();
    }
}
