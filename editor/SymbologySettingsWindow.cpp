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
    connect(this, &DesktopWindow::Opening, this, [this] {
        Sparkle::ModalOpened();
        SheetOpening();
    });
    connect(this, &DesktopWindow::Closing, this, [this] {
        Sparkle::ModalClosed();
        SheetClosing();
    });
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
    KeepValues();
    try {
        ApplyControls();
        UpdatePreview();
    } catch (...) {
        RestoreValues();
        throw;
    }
    RestoreValues();
}

namespace {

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
    return control->property(kWrittenText).isValid() && !control->property(kWrittenEnded).toBool();
}

} // namespace

void SymbologySettingsWindow::SetDocument(std::shared_ptr<const BarcodeSettings> document)
{
    mDocument = std::move(document);
    mRefusedKey.clear();
    mDocumentRefused = false;
    if (!mDocument) return;
    const auto judged = DocumentVerdict::Judged(std::make_shared<BarcodeSettings>(*mDocument));
    mDocumentRefused = judged.has_value();
    if (judged) mRefusedKey = judged->key;
}

std::optional<QString> SymbologySettingsWindow::WrittenRefused(const QString& key) const
{
    // A document the tool draws holds every entry as the encoder reads it.
    if (!mDocument || !mDocumentRefused || !mDocument->HasKey(key)) return std::nullopt;
    const QString written = DocumentVerdict::LastValue(*mDocument, key);
    const std::shared_ptr<BarcodeBase> encoder = mFinishing ? mFinishing->GetBase() : nullptr;
    if (SettingsText::SameKey(key, mRefusedKey) || (encoder && encoder->EntryNotHeld(key, written))) return written;
    return std::nullopt;
}

void SymbologySettingsWindow::MarkWrittenRow(Platform::DesktopPopupMenu* menu, std::int64_t row)
{
    menu->setProperty(kWrittenRow, qint64(row));
    menu->SetKeptEnding(EditorPanel::EditorDocument::RefusedMark());
    mShownWritten.emplace_back(menu);
}

void SymbologySettingsWindow::ShowWrittenEntries()
{
    for (QWidget* control : SheetKeys::ControlsOf(*this)) {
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
        if (parts.isEmpty() && shownMenu && keys.size() == 1 && WrittenAsHeld(keys.front()) &&
            !ShowsHeldValue(keys.front())) {
            // A value the encoder holds as written that no row writes: a row of its own, unmarked.
            const std::int64_t last = shownMenu->LastRowIndex();
            const bool custom = last >= 0 && shownMenu->RowTextAt(last).startsWith(QStringLiteral("Custom"));
            const std::int64_t row = custom ? last : last + 1;
            shownMenu->AddRowAt(row, DocumentVerdict::LastValue(*mDocument, keys.front()));
            MarkWrittenRow(shownMenu, row);
            shownMenu->SetSelectedRowIndex(row);
            continue;
        }
        if (parts.isEmpty()) continue;
        const QString text = keys.size() == 1 ? first : parts.join(QStringLiteral(", "));
        const QString mark = EditorPanel::EditorDocument::RefusedMark();
        const QString tip = QStringLiteral("Refused as written: %1").arg(text);
        const int room = RoomRightOf(control);
        // Shown where it can be chosen anew, whatever the sheet enables.
        control->setEnabled(true);
        if (auto* menu = qobject_cast<Platform::DesktopPopupMenu*>(control)) {
            const std::int64_t last = menu->LastRowIndex();
            const bool custom = last >= 0 && menu->RowTextAt(last).startsWith(QStringLiteral("Custom"));
            const std::int64_t row = custom ? last : last + 1;
            menu->AddRowAt(row, text + mark);
            MarkWrittenRow(menu, row);
            menu->SetSelectedRowIndex(row);
            // As wide as the row, where the sheet has room for it.
            menu->SetWidth(std::clamp<std::int64_t>(menu->WidthShowing(text + mark), menu->Width(),
                                                    std::max<std::int64_t>(menu->Width(), room)));
        } else if (auto* box = qobject_cast<Platform::DesktopCheckBox*>(control)) {
            box->ShowRefused(mark, tip, room);
            mShownWritten.emplace_back(box);
        } else if (auto* well = qobject_cast<ZephralColorPicker*>(control)) {
            well->ShowRefused(tip);
            mShownWritten.emplace_back(well);
        } else if (auto* field = qobject_cast<Platform::DesktopTextField*>(control)) {
            // The text as it stands, in the panel's rejected colour, until the field changes.
            const Platform::ColorGroup color = field->TextColor();
            // Marked before it is shown, so that the sheet's own handlers of the text leave it be.
            field->setProperty(kTipBefore, field->toolTip());
            field->setProperty(kWrittenText, text);
            field->ShowText(text);
            field->SetTextColor(StandardEditorWindow::RejectedTextColors());
            field->setToolTip(tip);
            connect(field, &Platform::DesktopTextField::TextChanged, field, [field, color] {
                if (!WrittenStands(field)) return;
                field->SetTextColor(color);
                EndWritten(field);
            });
            mShownWritten.emplace_back(field);
        } else if (auto* slider = qobject_cast<Platform::DesktopSlider*>(control)) {
            // The sheet shows the text beside the slider (WrittenText) until it moves.
            slider->setProperty(kTipBefore, slider->toolTip());
            slider->setToolTip(tip);
            slider->setProperty(kWrittenText, text);
            slider->setProperty(kWrittenPosition, qint64(slider->Value()));
            connect(slider, &Platform::DesktopSlider::ValueChanged, slider, [slider] { EndWritten(slider); });
            mShownWritten.emplace_back(slider);
        } else if (auto* button = qobject_cast<Platform::DesktopButton*>(control)) {
            // A button opening a choice of its own: its caption marked until the sheet ends it (EndWritten).
            button->setProperty(kTipBefore, button->toolTip());
            button->setProperty(kCaptionBefore, button->Caption());
            button->setProperty(kWrittenText, text);
            button->SetCaption(button->Caption() + mark);
            button->setToolTip(tip);
            mShownWritten.emplace_back(button);
        }
    }
}

std::optional<QString> SymbologySettingsWindow::WrittenText(const QObject* control)
{
    if (!control || !ShowsWritten(control) || !control->property(kWrittenText).isValid()) return std::nullopt;
    return control->property(kWrittenText).toString();
}

void SymbologySettingsWindow::EndWritten(QObject* control)
{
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
        if (other == control || other->isHidden()) continue;
        const QRect place = other->geometry();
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
    if (!mDocument || !mDocument->HasKey(key) || !mFinishing || !mFinishing->Settings()) return true;
    const QString held = DocumentVerdict::LastValue(*mFinishing->Settings(), key);
    // What the controls write of the key, put back at once.
    QString shown = held;
    KeepValues();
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
    if (const auto* menu = qobject_cast<const Platform::DesktopPopupMenu*>(control)) {
        const QVariant row = menu->property(kWrittenRow);
        return row.isValid() && menu->SelectedRowIndex() >= 0 && menu->SelectedRowIndex() == row.toLongLong();
    }
    if (const auto* box = qobject_cast<const Platform::DesktopCheckBox*>(control)) return box->ShowsRefused();
    if (const auto* well = qobject_cast<const ZephralColorPicker*>(control)) return well->ShowsRefused();
    // A field or slider while nothing has changed it.
    if (const auto* field = qobject_cast<const Platform::DesktopTextField*>(control)) {
        return WrittenStands(field) && field->Text() == field->property(kWrittenText).toString();
    }
    if (const auto* slider = qobject_cast<const Platform::DesktopSlider*>(control)) {
        return WrittenStands(slider) && slider->Value() == slider->property(kWrittenPosition).toLongLong();
    }
    if (qobject_cast<const Platform::DesktopButton*>(control)) return WrittenStands(control);
    return false;
}

QStringList SymbologySettingsWindow::ChosenKeys() const
{
    QStringList chosen;
    for (const QPointer<QWidget>& control : mShownWritten) {
        if (!control || ShowsWritten(control)) continue;
        for (const QString& key : SheetKeys::KeysOf(control)) {
            if (!chosen.contains(key, Qt::CaseInsensitive)) chosen << key;
        }
    }
    return chosen;
}

void SymbologySettingsWindow::Accept()
{
    if (mFinishing) {
        ApplyControls();
        const QStringList chosen = ChosenKeys();
        if (mChosenHandler && !chosen.isEmpty()) mChosenHandler(chosen);
    }
    Close();
}

void SymbologySettingsWindow::Cancel()
{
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
            preview->SetLeft(preview->Left() + 1);
        }
        // A preview from the top one point short of the bottom shortens the sheet.
        if (preview->Top() == 0 && Height() - preview->Height() == 1) {
            SetHeight(Height() - 1);
        }
    }
    mHasFixedSheetSize = true;
}

bool SymbologySettingsWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ContentArea() && event->type() == QEvent::Paint) {
        if (!mHasFixedSheetSize) {
            FixSheetSize();
        }
        QPainter painter(ContentArea());
        painter.fillRect(ContentArea()->rect(), ContentArea()->palette().color(QPalette::Window));
        Platform::Graphics g(&painter);
        SheetPaint(g, static_cast<QPaintEvent*>(event)->rect());
        return false;
    }
    return DesktopWindow::eventFilter(watched, event);
}
