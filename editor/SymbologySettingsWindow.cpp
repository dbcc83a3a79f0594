#include "editor/SymbologySettingsWindow.h"

#include "catalogue/DocumentVerdict.h"
#include "engine/ArtisticLayer.h"
#include "platform/Graphics.h"
#include "platform/Sparkle.h"
#include "platform/forms/WindowFrame.h"

#include <QApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QPalette>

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
            refusal = mEditorJudge(mChosen);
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

void SymbologySettingsWindow::Chose(const QString& key)
{
    if (!mChosen.contains(key, Qt::CaseInsensitive)) mChosen << key;
}

void SymbologySettingsWindow::Unchose(const QString& key)
{
    mChosen.removeIf([&](const QString& chosen) { return chosen.compare(key, Qt::CaseInsensitive) == 0; });
}

void SymbologySettingsWindow::Accept()
{
    if (mFinishing) {
        ApplyControls();
        if (mChosenHandler && !mChosen.isEmpty()) mChosenHandler(mChosen);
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
