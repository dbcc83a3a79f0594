/*
 * Runs a sheet's controls against the shared artwork layer and shows refused document entries in
 * those controls until the user changes them. For refusals, SetDocument stores the document with
 * its judged entries, WrittenRefused looks a key up there and then in the encoder, and
 * ShowWrittenEntries hands the text to a small WrittenShowing object per kind of control. Those
 * objects hold only a pointer: what they remember lives in dynamic properties or in the control
 * itself, so a new one can be made for each question. mShownWritten lists the controls marked this
 * way, and ChosenKeys compares it with what they show now to tell Accept which keys were chosen
 * anew. SetDocument must therefore come before ShowWrittenEntries.
 */
#include "editor/SymbologySettingsWindow.h"

#include "catalogue/DocumentVerdict.h"
#include "editor/SheetKeys.h"
#include "editor/color/ZephralColorPicker.h"
#include "editor/panel/EditorDocument.h"
#include "editor/panel/StandardEditorWindow.h"
#include "engine/ArtisticLayer.h"
#include "engine/BarcodeBase.h"
#include "engine/BarcodeSettings.h"
#include "engine/SettingsText.h"
#include "platform/Graphics.h"
#include "platform/Sparkle.h"
#include "platform/forms/DesktopButton.h"
#include "platform/forms/DesktopCheckBox.h"
#include "platform/forms/DesktopPopupMenu.h"
#include "platform/forms/DesktopSlider.h"
#include "platform/forms/DesktopTextField.h"
#include "platform/forms/WindowFrame.h"

#include <QApplication>
#include <QVariant>

#include <QPaintEvent>
#include <QPainter>
#include <QPalette>
#include <algorithm>

SymbologySettingsWindow::SymbologySettingsWindow(std::shared_ptr<ArtisticLayer> finishing)
    : mFinishing(std::move(finishing))
{
    Platform::WindowFrame(Types::Sheet).ApplyTo(*this);
    // The hooks are virtual but run only when the signal arrives, after construction, so a derived
    // sheet's overrides are reached. Calling them directly in this constructor would run the empty
    // base versions.
    connect(this, &DesktopWindow::Opening, this, [this] {
        Sparkle::ModalOpened();
        SheetOpening();
    });
    connect(this, &DesktopWindow::Closing, this, [this] {
        Sparkle::ModalClosed();
        SheetClosing();
    });
    // The content area is a widget of its own, so its paint events reach this class only through
    // the filter (eventFilter).
    ContentArea()->installEventFilter(this);
}

SymbologySettingsWindow::~SymbologySettingsWindow() = default;

double SymbologySettingsWindow::BackingScaleFactor() const
{
    return devicePixelRatioF();
}

void SymbologySettingsWindow::UpdatePreview()
{
    if (!mFinishing) {
        return;
    }
    // Asked once before the loop, since the answer is the same for every preview. If the judge
    // throws a standard exception, the refusal stays empty and the previews are drawn as if there
    // were none.
    QString refusal;
    if (mEditorJudge) {
        try {
            refusal = mEditorJudge(ChosenKeys());
        } catch (const std::exception&) {
        }
    }
    for (std::int64_t i = 0; i < ControlCount(); ++i) {
        auto* preview = dynamic_cast<EditorFrame::PreviewControl*>(ControlAt(i));
        if (!preview) {
            continue;
        }
        try {
            const double scale = EditorFrame::ClampedPreviewScale(BackingScaleFactor());
            // The sheet's own error wins over the editor's refusal, so a fault in the controls in
            // front of the user is shown first.
            const QString error = mErrorMessage.isEmpty() ? refusal : mErrorMessage;
            // An empty value that is not written is not drawn either.
            if (error.isEmpty() && DocumentVerdict::WritesNothing(mFinishing)) {
                preview->SetPreviewOfNothing(mFinishing, scale);
                continue;
            }
            preview->SetPreview(mFinishing, scale, error);
        } catch (const std::exception&) {
            // This preview keeps what it showed; the others are updated.
        }
    }
}

void SymbologySettingsWindow::PreviewControls()
{
    if (!mFinishing) {
        return;
    }
    // Outside the try: if keeping the values fails there is nothing complete to put back, so
    // RestoreValues is not run.
    KeepValues();
    try {
        ApplyControls();
        UpdatePreview();
    } catch (...) {
        // A failed trial may have written some of the controls already, so the layer is restored
        // before the exception goes on to the caller. ApplyControls must not change anything
        // KeepValues has not remembered, or the trial would leave it in the layer.
        RestoreValues();
        throw;
    }
    RestoreValues();
}

namespace {

// Names of dynamic properties set on the controls. One that was never set reads back as an invalid
// QVariant, which is how the code tells "not marked" from a marked row 0 or an empty text.
const char* const kWrittenRow = "writtenRow";
// A field's or slider's entry shown as written: the text, the slider's
// position then, the tooltip it had, and whether a change has ended it.
const char* const kWrittenText = "writtenText";
const char* const kWrittenPosition = "writtenPosition";
const char* const kTipBefore = "writtenTipBefore";
const char* const kWrittenEnded = "writtenEnded";
const char* const kCaptionBefore = "writtenCaptionBefore";

bool WrittenStands(const QObject* control)
{
    // Tests that the text is present, not that it has content, so a refused entry that is empty
    // still stands. The ended flag is unset at first and then reads as false.
    return control->property(kWrittenText).isValid() && !control->property(kWrittenEnded).toBool();
}

// The row a menu shows an entry of its own in: before its custom row, where
// it declares one, else last.
std::int64_t OwnRowOf(const Platform::DesktopPopupMenu& menu)
{
    // With rows 0 to 4 and the last one custom, the answer is 4 and the custom row moves to 5;
    // without a custom row it is 5. Where LastRowIndex gives -1, the answer is 0.
    const std::int64_t last = menu.LastRowIndex();
    return last >= 0 && SheetKeys::EndsWithCustomRow(&menu) ? last : last + 1;
}

// How one kind of control shows an entry as written and refused, and whether
// it still does: the one place each kind is told apart.
class WrittenShowing {
public:
    // Needed because ShowingOf returns the derived objects as unique_ptr to this base and they are
    // deleted through it.
    virtual ~WrittenShowing() = default;
    // text: the entry as written; tip: the control's tooltip while it shows
    // it; room: the width it may take.
    virtual void Show(SymbologySettingsWindow& sheet, const QString& text, const QString& tip, int room) = 0;
    virtual bool Shows() const = 0;
};

// Keeps its mark as a row index, so it depends on no row being added or removed above that row
// once it is shown.
class MenuShowing final : public WrittenShowing {
public:
    explicit MenuShowing(Platform::DesktopPopupMenu* menu) : mMenu(menu) {}
    void Show(SymbologySettingsWindow& sheet, const QString& text, const QString&, int room) override
    {
        const QString mark = EditorPanel::EditorDocument::RefusedMark();
        const std::int64_t row = OwnRowOf(*mMenu);
        mMenu->AddRowAt(row, text + mark);
        // Recorded before the row is selected, so whatever runs on the selection already finds the
        // row marked. This also enters the menu in mShownWritten.
        sheet.MarkWrittenRow(mMenu, row);
        mMenu->SetSelectedRowIndex(row);
        // As wide as the row, where the sheet has room for it.
        mMenu->SetWidth(std::clamp<std::int64_t>(mMenu->WidthShowing(text + mark), mMenu->Width(),
                                                 std::max<std::int64_t>(mMenu->Width(), room)));
    }
    bool Shows() const override
    {
        const QVariant row = mMenu->property(kWrittenRow);
        // Selecting the marked row again makes the entry count as shown once more, unlike a field
        // or slider, whose showing ends for good at the first change.
        return row.isValid() && mMenu->SelectedRowIndex() >= 0 && mMenu->SelectedRowIndex() == row.toLongLong();
    }

private:
    Platform::DesktopPopupMenu* mMenu;
};

// The check box keeps the refused state itself, so no property is set here and EndWritten has no
// effect on it.
class BoxShowing final : public WrittenShowing {
public:
    explicit BoxShowing(Platform::DesktopCheckBox* box) : mBox(box) {}
    void Show(SymbologySettingsWindow&, const QString&, const QString& tip, int room) override
    {
        mBox->ShowRefused(EditorPanel::EditorDocument::RefusedMark(), tip, room);
    }
    bool Shows() const override { return mBox->ShowsRefused(); }

private:
    Platform::DesktopCheckBox* mBox;
};

class WellShowing final : public WrittenShowing {
public:
    explicit WellShowing(ZephralColorPicker* well) : mWell(well) {}
    void Show(SymbologySettingsWindow&, const QString&, const QString& tip, int) override { mWell->ShowRefused(tip); }
    bool Shows() const override { return mWell->ShowsRefused(); }

private:
    ZephralColorPicker* mWell;
};

class FieldShowing final : public WrittenShowing {
public:
    explicit FieldShowing(Platform::DesktopTextField* field) : mField(field) {}
    void Show(SymbologySettingsWindow&, const QString& text, const QString& tip, int) override
    {
        // The text as it stands, in the panel's rejected colour, until the field changes.
        Platform::DesktopTextField* field = mField;
        // Read before the rejected colour replaces it. The handler below keeps this copy, as
        // EndWritten restores only the tooltip and a button's caption.
        const Platform::ColorGroup color = field->TextColor();
        // Marked before it is shown, so that the sheet's own handlers of the text leave it be.
        field->setProperty(kTipBefore, field->toolTip());
        field->setProperty(kWrittenText, text);
        field->ShowText(text);
        field->SetTextColor(StandardEditorWindow::RejectedTextColors());
        field->setToolTip(tip);
        // Connected after ShowText, so a change raised by that call cannot end the showing at
        // once. The first later change restores the colour and sets the ended flag; after that the
        // test returns early and leaves the colour to the sheet.
        QObject::connect(field, &Platform::DesktopTextField::TextChanged, field, [field, color] {
            if (!WrittenStands(field)) return;
            field->SetTextColor(color);
            SymbologySettingsWindow::EndWritten(field);
        });
    }
    bool Shows() const override
    {
        // Both tests count: the flag ends the showing for good, so typing the refused text again
        // makes it an ordinary choice.
        return WrittenStands(mField) && mField->Text() == mField->property(kWrittenText).toString();
    }

private:
    Platform::DesktopTextField* mField;
};

// Ties the refused text to the position the slider had when it was marked, as the text itself may
// have no position. If it stood at 5, moving it to 6 ends the showing, and moving it back to 5
// does not bring it back.
class SliderShowing final : public WrittenShowing {
public:
    explicit SliderShowing(Platform::DesktopSlider* slider) : mSlider(slider) {}
    void Show(SymbologySettingsWindow&, const QString& text, const QString& tip, int) override
    {
        // The sheet shows the text beside the slider (WrittenText) until it moves.
        Platform::DesktopSlider* slider = mSlider;
        slider->setProperty(kTipBefore, slider->toolTip());
        slider->setToolTip(tip);
        slider->setProperty(kWrittenText, text);
        slider->setProperty(kWrittenPosition, qint64(slider->Value()));
        // May fire for every step of a drag; EndWritten does nothing after the first.
        QObject::connect(slider, &Platform::DesktopSlider::ValueChanged, slider,
                         [slider] { SymbologySettingsWindow::EndWritten(slider); });
    }
    bool Shows() const override
    {
        return WrittenStands(mSlider) && mSlider->Value() == mSlider->property(kWrittenPosition).toLongLong();
    }

private:
    Platform::DesktopSlider* mSlider;
};

// Has no value to compare, so it shows the entry until the sheet calls EndWritten; no signal of
// the button is connected here.
class ButtonShowing final : public WrittenShowing {
public:
    explicit ButtonShowing(Platform::DesktopButton* button) : mButton(button) {}
    void Show(SymbologySettingsWindow&, const QString& text, const QString& tip, int) override
    {
        // A button opening a choice of its own: its caption marked until the sheet ends it (EndWritten).
        mButton->setProperty(kTipBefore, mButton->toolTip());
        // Taken before the mark is appended, so that EndWritten can put back the plain caption.
        mButton->setProperty(kCaptionBefore, mButton->Caption());
        mButton->setProperty(kWrittenText, text);
        mButton->SetCaption(mButton->Caption() + EditorPanel::EditorDocument::RefusedMark());
        mButton->setToolTip(tip);
    }
    bool Shows() const override { return WrittenStands(mButton); }

private:
    Platform::DesktopButton* mButton;
};

// The showing of the control's kind; null for a kind that shows no entry as written.
std::unique_ptr<WrittenShowing> ShowingOf(const QObject* control)
{
    // Lets the const queries use the same classes as Show; Shows itself only reads the control.
    auto* object = const_cast<QObject*>(control);
    // qobject_cast also accepts subclasses, so the first match in this order decides. A new kind
    // that derives from one listed here must be tested before it.
    if (auto* menu = qobject_cast<Platform::DesktopPopupMenu*>(object)) return std::make_unique<MenuShowing>(menu);
    if (auto* box = qobject_cast<Platform::DesktopCheckBox*>(object)) return std::make_unique<BoxShowing>(box);
    if (auto* well = qobject_cast<ZephralColorPicker*>(object)) return std::make_unique<WellShowing>(well);
    if (auto* field = qobject_cast<Platform::DesktopTextField*>(object)) return std::make_unique<FieldShowing>(field);
    if (auto* slider = qobject_cast<Platform::DesktopSlider*>(object)) return std::make_unique<SliderShowing>(slider);
    if (auto* button = qobject_cast<Platform::DesktopButton*>(object)) return std::make_unique<ButtonShowing>(button);
    return nullptr;
}

} // namespace

void SymbologySettingsWindow::SetDocument(std::shared_ptr<const BarcodeSettings> document)
{
    std::vector<DocumentVerdict::Judgement> refusals;
    // Judged on a copy, so the caller's document, which is const, stays out of reach of the
    // judging.
    if (document) refusals = DocumentVerdict::Refusals(std::make_shared<BarcodeSettings>(*document));
    SetDocument(std::move(document), std::move(refusals));
}

void SymbologySettingsWindow::SetDocument(std::shared_ptr<const BarcodeSettings> document,
                                          std::vector<DocumentVerdict::Judgement> refusals)
{
    mDocument = std::move(document);
    // Tests the member because the parameter has just been moved from. Without a document the list
    // is dropped, so mDocumentRefused implies that mDocument is set.
    mRefusals = mDocument ? std::move(refusals) : std::vector<DocumentVerdict::Judgement>();
    mDocumentRefused = !mRefusals.empty();
}

std::int64_t SymbologySettingsWindow::RefusedPlace(const QString& key) const
{
    if (!mDocument) return -1;
    for (const DocumentVerdict::Judgement& refusal : mRefusals) {
        if (!SettingsText::SameKey(refusal.key, key)) continue;
        std::int64_t place = refusal.index;
        // The index is used only if it is in range and its entry has this key. For keys A, B, A
        // and a refusal of A with index -1, the search from the end gives place 2.
        if (place < 0 || place >= mDocument->Count() || !SettingsText::SameKey(mDocument->Key(place), key)) {
            // A refusal that names no place: the key's last entry, as the encoders apply them.
            place = -1;
            for (std::int64_t i = mDocument->Count() - 1; i >= 0 && place < 0; --i) {
                if (SettingsText::SameKey(mDocument->Key(i), key)) place = i;
            }
        }
        // An entry the sheet is not showing at present, such as one of another repeated block, is
        // passed over and the next refusal of the key is tried.
        if (place >= 0 && ShowsEntryAt(place)) return place;
    }
    return -1;
}

std::int64_t SymbologySettingsWindow::RefusedOccurrence(const QString& key) const
{
    const std::int64_t place = RefusedPlace(key);
    if (place < 0) return -1;
    // Counts the entries of the key before the place: with the key at 0, 3 and 5, place 3 gives
    // occurrence 1.
    std::int64_t occurrence = 0;
    for (std::int64_t i = 0; i < place; ++i) {
        if (SettingsText::SameKey(mDocument->Key(i), key)) ++occurrence;
    }
    return occurrence;
}

std::optional<QString> SymbologySettingsWindow::WrittenRefused(const QString& key) const
{
    // A document the tool draws holds every entry as the encoder reads it.
    if (!mDocument || !mDocumentRefused || !mDocument->HasKey(key)) return std::nullopt;
    if (const std::int64_t place = RefusedPlace(key); place >= 0) return mDocument->Value(place);
    // The refusals may all concern other keys or blocks, yet the encoder may still have failed to
    // take this entry, so it is asked about the key's last value.
    const QString written = DocumentVerdict::LastValue(*mDocument, key);
    const std::shared_ptr<BarcodeBase> encoder = mFinishing ? mFinishing->GetBase() : nullptr;
    if (encoder && encoder->EntryNotHeld(key, written)) return written;
    return std::nullopt;
}

std::int64_t SymbologySettingsWindow::ComputedDPI() const
{
    const std::shared_ptr<BarcodeBase> encoder = mFinishing ? mFinishing->GetBase() : nullptr;
    if (!encoder) return 0;
    // Tests whether there is a refused entry, not its text, so an empty one counts too. Each
    // computed value checks its own key: a refused X-Dimension leaves the DPI on the layer's
    // encoder.
    if (mStandIn && WrittenRefused(QStringLiteral("Output DPI"))) return mStandIn->DPI();
    return encoder->DPI();
}

double SymbologySettingsWindow::ComputedXDimension() const
{
    const std::shared_ptr<BarcodeBase> encoder = mFinishing ? mFinishing->GetBase() : nullptr;
    if (!encoder) return 0;
    if (mStandIn && WrittenRefused(QStringLiteral("X-Dimension"))) return mStandIn->XDimension();
    return encoder->XDimension();
}

void SymbologySettingsWindow::MarkWrittenRow(Platform::DesktopPopupMenu* menu, std::int64_t row)
{
    menu->setProperty(kWrittenRow, qint64(row));
    menu->SetKeptEnding(EditorPanel::EditorDocument::RefusedMark());
    // From here on ShowWrittenEntries skips the menu and ChosenKeys watches it, also when a sheet
    // has added the row itself.
    mShownWritten.emplace_back(menu);
}

void SymbologySettingsWindow::ShowWrittenEntries()
{
    for (QWidget* control : SheetKeys::ControlsOf(*this)) {
        // Marking a control twice would add a second row or save the refusal tooltip as the one to
        // put back. Controls stay in the list after their showing has ended, so a later call does
        // not mark them again.
        if (std::any_of(mShownWritten.begin(), mShownWritten.end(), [&](const auto& c) { return c == control; })) {
            continue;
        }
        const QStringList keys = SheetKeys::KeysOf(control);
        QStringList parts;
        QString first;
        for (const QString& key : keys) {
            const std::optional<QString> written = WrittenRefused(key);
            if (!written) continue;
            if (first.isNull()) first = *written;
            parts << key + QStringLiteral(": ") + *written;
        }
        auto* shownMenu = qobject_cast<Platform::DesktopPopupMenu*>(control);
        // ShowsHeldValue comes last because it applies all the controls for a moment. For a
        // document value of 300 that the layer holds, with rows for 150 and 600 only, the menu
        // gets a row reading 300.
        if (parts.isEmpty() && shownMenu && keys.size() == 1 && WrittenAsHeld(keys.front()) &&
            !ShowsHeldValue(keys.front())) {
            // A value the encoder holds as written that no row writes: a row of its own, unmarked.
            const std::int64_t row = OwnRowOf(*shownMenu);
            shownMenu->AddRowAt(row, DocumentVerdict::LastValue(*mDocument, keys.front()));
            MarkWrittenRow(shownMenu, row);
            shownMenu->SetSelectedRowIndex(row);
            continue;
        }
        if (parts.isEmpty()) continue;
        const std::unique_ptr<WrittenShowing> showing = ShowingOf(control);
        if (!showing) continue;
        // A control with one key shows the bare value, such as 12x; one with several names each
        // refused key, as in "A: 12x, B: -1".
        const QString text = keys.size() == 1 ? first : parts.join(QStringLiteral(", "));
        const QString tip = QStringLiteral("Refused as written: %1").arg(text);
        const int room = RoomRightOf(control);
        // Shown where it can be chosen anew, whatever the sheet enables.
        control->setEnabled(true);
        showing->Show(*this, text, tip, room);
        // A menu was already entered by MarkWrittenRow while it was shown.
        if (!shownMenu) mShownWritten.emplace_back(control);
    }
}

std::optional<QString> SymbologySettingsWindow::WrittenText(const QObject* control)
{
    // Menus, check boxes and colour wells never set this property, so they give nullopt even while
    // they show a refused entry.
    if (!control || !ShowsWritten(control) || !control->property(kWrittenText).isValid()) return std::nullopt;
    return control->property(kWrittenText).toString();
}

void SymbologySettingsWindow::EndWritten(QObject* control)
{
    // Makes repeated calls harmless: a second one would otherwise overwrite a tooltip or caption
    // the sheet has set since.
    if (!control || !WrittenStands(control)) return;
    control->setProperty(kWrittenEnded, true);
    if (auto* widget = qobject_cast<QWidget*>(control)) widget->setToolTip(control->property(kTipBefore).toString());
    if (auto* button = qobject_cast<Platform::DesktopButton*>(control)) {
        button->SetCaption(button->property(kCaptionBefore).toString());
    }
}

int SymbologySettingsWindow::RoomRightOf(const QWidget* control) const
{
    const QWidget* parent = control->parentWidget();
    if (!parent) return control->width();
    const QRect at = control->geometry();
    int right = parent->width() - 8;
    for (const QWidget* other : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        // isHidden is true only for widgets hidden explicitly, so siblings count even before the
        // sheet is on screen, when isVisible would be false for them.
        if (other == control || other->isHidden()) continue;
        const QRect place = other->geometry();
        // Only siblings that start further right and overlap in height limit the room. In a parent
        // 400 wide, a control at 100 has 392 - 100 = 292; a neighbour on its row at 250 cuts that
        // to 244 - 100 = 144.
        if (place.left() > at.left() && place.top() < at.bottom() && place.bottom() > at.top()) {
            right = std::min(right, place.left() - 6);
        }
    }
    return right - at.left();
}

bool SymbologySettingsWindow::WrittenAsHeld(const QString& key) const
{
    if (!mDocument || !mDocument->HasKey(key) || !mFinishing || !mFinishing->Settings()) return false;
    const QString written = DocumentVerdict::LastValue(*mDocument, key);
    const QString held = DocumentVerdict::LastValue(*mFinishing->Settings(), key);
    bool writtenNumber = false, heldNumber = false;
    const double a = written.toDouble(&writtenNumber), b = held.toDouble(&heldNumber);
    return written == held || (writtenNumber && heldNumber && a == b);
}

bool SymbologySettingsWindow::ShowsHeldValue(const QString& key)
{
    // With nothing to compare the answer is true, so that ShowWrittenEntries adds no row.
    if (!mDocument || !mDocument->HasKey(key) || !mFinishing || !mFinishing->Settings()) return true;
    const QString held = DocumentVerdict::LastValue(*mFinishing->Settings(), key);
    // What the controls write of the key, put back at once.
    QString shown = held;
    KeepValues();
    // The same trial as in PreviewControls, without a render. If applying throws a standard
    // exception, shown keeps the held value and the answer is true.
    try {
        ApplyControls();
        if (const auto settings = mFinishing->Settings()) shown = DocumentVerdict::LastValue(*settings, key);
    } catch (const std::exception&) {
    }
    RestoreValues();
    return shown == held;
}

bool SymbologySettingsWindow::ShowsWritten(const QObject* control)
{
    const std::unique_ptr<WrittenShowing> showing = control ? ShowingOf(control) : nullptr;
    return showing && showing->Shows();
}

QStringList SymbologySettingsWindow::ChosenKeys() const
{
    QStringList chosen;
    for (const QPointer<QWidget>& control : mShownWritten) {
        // The QPointer turns null when its widget is destroyed, so a control removed from the
        // sheet is skipped.
        if (!control || ShowsWritten(control)) continue;
        for (const QString& key : SheetKeys::KeysOf(control)) {
            // Several controls may declare the same key; it is listed once, whatever its case.
            if (!chosen.contains(key, Qt::CaseInsensitive)) chosen << key;
        }
    }
    return chosen;
}

void SymbologySettingsWindow::Accept()
{
    if (mFinishing) {
        // No KeepValues or RestoreValues around it, so the values stay. If it throws, neither the
        // handler nor Close is reached and the sheet stays open.
        ApplyControls();
        const QStringList chosen = ChosenKeys();
        if (mChosenHandler && !chosen.isEmpty()) mChosenHandler(chosen);
    }
    Close();
}

void SymbologySettingsWindow::Cancel()
{
    // Nothing to undo, as each trial has already put the layer back.
    Close();
}

void SymbologySettingsWindow::FixSheetSize()
{
    for (std::int64_t i = 0; i < ControlCount(); ++i) {
        auto* preview = dynamic_cast<EditorFrame::PreviewControl*>(ControlAt(i));
        if (!preview) {
            continue;
        }
        // A preview one point short of the right edge closes the gap.
        if (Width() - preview->Left() - preview->Width() == 1) {
            // In a sheet 400 wide, a preview at 201 with width 198 leaves 1 and moves to 202.
            preview->SetLeft(preview->Left() + 1);
        }
        // A preview from the top one point short of the bottom shortens the sheet.
        if (preview->Top() == 0 && Height() - preview->Height() == 1) {
            // A sheet 300 high over a preview of 299 becomes 299. Height is read anew for each
            // preview, so a second one of 299 then leaves 0 and does not shorten the sheet again.
            SetHeight(Height() - 1);
        }
    }
    mHasFixedSheetSize = true;
}

bool SymbologySettingsWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ContentArea() && event->type() == QEvent::Paint) {
        if (!mHasFixedSheetSize) {
            // Done at the first paint and before the painter is opened, so the geometry is settled
            // by the time anything is drawn; the flag keeps later paints from shifting it again.
            FixSheetSize();
        }
        QPainter painter(ContentArea());
        // The background goes down first, because SheetPaint draws on top of it.
        painter.fillRect(ContentArea()->rect(), ContentArea()->palette().color(QPalette::Window));
        Platform::Graphics g(&painter);
        SheetPaint(g, static_cast<QPaintEvent*>(event)->rect());
        // Lets the content area go on to handle the event itself. The local painter is destroyed
        // on return, which matters because Qt allows one active painter on a widget at a time.
        return false;
    }
    return DesktopWindow::eventFilter(watched, event);
}
