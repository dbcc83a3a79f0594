// The camera page's controls and their design, the layout of the result pane
// beside the scanner view, its slide-in, the "Camera Paused" notice, the keys,
// the mouse press and the resizing.

#include "camera/SymbologyBarcodeCamera.h"

#include "camera/BarcodeScanner.h"
#include "camera/BarcodeScannerCameraMenu.h"
#include "camera/BarcodeScannerResultViewer.h"
#include "controls/FilteringDesktopTextField.h"
#include "controls/MBSExtensions.h"
#include "platform/Graphics.h"
#include "platform/Timer.h"
#include "platform/forms/Appearance.h"
#include "platform/forms/DesktopLabel.h"
#include "platform/forms/DesktopSeparator.h"

#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <cmath>

using Platform::Timer;

SymbologyBarcodeCamera::SymbologyBarcodeCamera(QWidget* parent)
    : DesktopContainer(parent), mSetCameraCall(new Timer(this)), mSetIdleCall(new Timer(this)),
      mAnimationTimer(new Timer(this))
{
    SetBounds(0, 0, DesignWidth, DesignHeight);
    SetAllowFocus(true);
    mSetCameraCall->SetPeriod(0);
    connect(mSetCameraCall, &Timer::Action, this, &SymbologyBarcodeCamera::SetCamera);
    mSetIdleCall->SetPeriod(IdleDelayMs);
    connect(mSetIdleCall, &Timer::Action, this, &SymbologyBarcodeCamera::SetIdle);
    CreateControls();
}

SymbologyBarcodeCamera::~SymbologyBarcodeCamera()
{
    Event_Closing();
    // The controls are destroyed after this part of the page: what they report
    // meanwhile (the scanner stops scanning as it goes) must not reach it.
    for (QObject* child : findChildren<QObject*>()) {
        disconnect(child, nullptr, this, nullptr);
    }
    for (BarcodeScanner* scanner : findChildren<BarcodeScanner*>()) {
        scanner->SuppressScan = nullptr;
    }
}

void SymbologyBarcodeCamera::CreateControls()
{
    auto* scanner = new BarcodeScanner;
    scanner->SetName(QStringLiteral("Scanner"));
    scanner->SetBounds(20, 102, 759, 436);
    scanner->SetLocks(true, true, true, true);
    scanner->SoundEffects = true;
    scanner->SetAllowFocus(false);
    // Without a background of its own the view lets the paused notice show
    // wherever it paints no video and no message.
    scanner->setAutoFillBackground(false);
    scanner->SetTabIndex(2);
    AddControl(scanner);
    connect(scanner, &BarcodeScanner::Opening, this, [this, scanner] { Scanner_Opening(scanner); });
    connect(scanner, &BarcodeScanner::ScanningStarted, this, [this, scanner] { Scanner_ScanningStarted(scanner); });
    connect(scanner, &BarcodeScanner::ScanningStopped, this, [this, scanner] { Scanner_ScanningStopped(scanner); });
    connect(scanner, &BarcodeScanner::VideoSizeChanged, this,
            [this, scanner](std::int64_t w, std::int64_t h) { Scanner_VideoSizeChanged(scanner, w, h); });
    connect(scanner, &BarcodeScanner::ScansCompleted, this,
            [this, scanner](const BarcodeScanner::Results& results) { Scanner_ScansCompleted(scanner, results); });
    scanner->SuppressScan = [this, scanner](const ResultPtr& result) { return Scanner_SuppressScan(scanner, result); };

    auto* menu = new BarcodeScannerCameraMenu;
    menu->SetName(QStringLiteral("CameraMenu"));
    menu->SetBounds(479, 38, 300, 20);
    menu->SetLocks(false, true, true, false);
    menu->SetShowIcons(true);
    menu->SetPauseUpdates(false);
    menu->SetTabIndex(3);
    AddControl(menu);
    connect(menu, &BarcodeScannerCameraMenu::Opening, this, [this, menu] { CameraMenu_Opening(menu); });
    connect(menu, &BarcodeScannerCameraMenu::CameraSelectionChanged, this,
            [this, menu](const std::shared_ptr<BarcodeScannerCamera>& camera) {
                CameraMenu_SelectionChanged(menu, camera);
            });
    connect(
        menu, &BarcodeScannerCameraMenu::CameraChosen, this,
        [this, menu](const std::shared_ptr<BarcodeScannerCamera>& camera) { CameraMenu_CameraChosen(menu, camera); });
    connect(menu, &BarcodeScannerCameraMenu::CamerasUnavailable, this,
            [this, menu] { CameraMenu_CamerasUnavailable(menu); });

    auto* details = new BarcodeScannerResultViewer;
    details->SetName(QStringLiteral("Details"));
    details->SetBounds(799, 128, 300, 384);
    details->SetLocks(false, true, true, false);
    details->SetVisible(false);
    details->SetAllowFocus(false);
    details->SetResultIndex(0);
    details->SetTabIndex(4);
    AddControl(details);
    connect(details, &BarcodeScannerResultViewer::Opening, this, [this, details] { Details_Opening(details); });

    auto* separator = new Platform::DesktopSeparator;
    separator->SetName(QStringLiteral("HeaderSeparator"));
    separator->SetBounds(20, 70, 759, 20);
    separator->SetLocks(true, true, true, false);
    separator->SetTabIndex(5);
    AddControl(separator);

    auto* title = new Platform::DesktopLabel;
    title->SetName(QStringLiteral("TitleLabel"));
    title->SetBounds(20, 20, 447, 50);
    title->SetLocks(true, true, true, false);
    title->SetText(QStringLiteral("Barcode Camera"));
    title->SetFontName(QStringLiteral("System"));
    title->SetFontSize(36);
    title->SetBold(true);
    title->SetMultiline(true);
    title->SetSelectable(false);
    title->SetTabIndex(6);
    AddControl(title);

    mAnimationTimer->SetName(QStringLiteral("AnimationTimer"));
    mAnimationTimer->SetPeriod(AnimationPeriodMs);
    mAnimationTimer->SetRunMode(Timer::RunModes::Off);
    connect(mAnimationTimer, &Timer::Action, this, [this] { AnimationTimer_Action(mAnimationTimer); });

    auto* status = new MBSExtensions::LabelMediumWeight;
    status->SetName(QStringLiteral("StatusLabel"));
    status->SetBounds(20, 595, 759, 30);
    status->SetLocks(true, false, true, true);
    status->SetText(QString());
    status->SetFontName(QStringLiteral("System"));
    status->SetFontSize(16);
    status->SetBold(true);
    status->SetMultiline(false);
    status->SetSelectable(true);
    status->SetTabIndex(7);
    AddControl(status);
}

BarcodeScanner* SymbologyBarcodeCamera::Scanner() const
{
    return Control<BarcodeScanner>(QStringLiteral("Scanner"));
}

BarcodeScannerCameraMenu* SymbologyBarcodeCamera::CameraMenu() const
{
    return Control<BarcodeScannerCameraMenu>(QStringLiteral("CameraMenu"));
}

BarcodeScannerResultViewer* SymbologyBarcodeCamera::Details() const
{
    return Control<BarcodeScannerResultViewer>(QStringLiteral("Details"));
}

Platform::DesktopSeparator* SymbologyBarcodeCamera::HeaderSeparator() const
{
    return Control<Platform::DesktopSeparator>(QStringLiteral("HeaderSeparator"));
}

Platform::DesktopLabel* SymbologyBarcodeCamera::TitleLabel() const
{
    return Control<Platform::DesktopLabel>(QStringLiteral("TitleLabel"));
}

MBSExtensions::LabelMediumWeight* SymbologyBarcodeCamera::StatusLabel() const
{
    return Control<MBSExtensions::LabelMediumWeight>(QStringLiteral("StatusLabel"));
}

// --- layout and slide-in ----------------------------------------------------------

void SymbologyBarcodeCamera::LayoutControls()
{
    BarcodeScanner* scanner = Scanner();
    BarcodeScannerResultViewer* details = Details();
    if (!scanner || !details) {
        return;
    }
    // std::round takes halves away from zero.
    details->SetTop(scanner->Top() +
                    static_cast<std::int64_t>(std::round((scanner->Height() - details->Height()) * 0.5)));
    details->LayoutControls();
}

void SymbologyBarcodeCamera::AnimationTimer_Action(Timer* timer)
{
    BarcodeScanner* scanner = Scanner();
    BarcodeScannerResultViewer* details = Details();
    const std::int64_t margin = scanner->Left();
    const std::int64_t target = Width() - (details->Width() + 3 * margin);
    const std::int64_t width =
        target + static_cast<std::int64_t>(std::floor(static_cast<double>(scanner->Width() - target) * 0.9));
    scanner->SetWidth(width);
    details->SetLeft(width + 2 * margin);
    LayoutControls();
    if (scanner->Width() == target) {
        timer->SetRunMode(Timer::RunModes::Off);
    }
}

void SymbologyBarcodeCamera::resizeEvent(QResizeEvent* event)
{
    DesktopContainer::resizeEvent(event);
    LayoutControls();
    emit Resized();
}

// --- drawing ----------------------------------------------------------------------

void SymbologyBarcodeCamera::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event);
    BarcodeScanner* scanner = Scanner();
    if (!(mPaused || mIdleInBackground) || !scanner) {
        return;
    }
    const QRect area(static_cast<int>(scanner->Left()), static_cast<int>(scanner->Top()),
                     static_cast<int>(scanner->Width()), static_cast<int>(scanner->Height()));
    QPainter painter(this);
    painter.setClipRect(area);
    painter.translate(area.topLeft());
    Platform::Graphics g(&painter);
    const Platform::ColorGroup ink(QColor(0, 0, 0, 153), QColor(255, 255, 255, 153));
    g.SetDrawingColor(Platform::FromQColor(ink.Value()));
    g.SetFontName(QStringLiteral("System"));
    g.SetFontSize(24);
    g.SetBold(true);
    // One line: too wide for the area, it is shortened with an ellipsis.
    const QString text =
        QFontMetricsF(g.Font()).elidedText(PausedNotice(), Qt::ElideRight, static_cast<qreal>(area.width()));
    const int x = static_cast<int>(std::trunc(area.width() - g.TextWidth(text))) / 2;
    const int y = static_cast<int>(std::trunc(area.height() - g.TextHeight())) / 2;
    g.DrawText(text, x, g.TextAscent() + y);
}

// --- keys and mouse ---------------------------------------------------------------

bool SymbologyBarcodeCamera::Event_KeyDown(const QString& key)
{
    if (KeyDown && KeyDown(key)) {
        return true;
    }
    BarcodeScannerResultViewer* details = Details();
    if (key.isEmpty() || !details) {
        return false;
    }
    switch (key.at(0).unicode()) {
    case 29:
        if (details->ResultIndex() < details->LastResultIndex()) {
            details->SetResultIndex(details->ResultIndex() + 1);
            return true;
        }
        return false;
    case 28:
        if (details->ResultIndex() > 0) {
            details->SetResultIndex(details->ResultIndex() - 1);
            return true;
        }
        return false;
    default: return false;
    }
}

bool SymbologyBarcodeCamera::event(QEvent* event)
{
    // Tab would move the focus before keyPressEvent sees it.
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) &&
            Event_KeyDown(Controls::FilteringDesktopTextField::KeyText(key->key(), key->text()))) {
            event->accept();
            return true;
        }
    }
    return DesktopContainer::event(event);
}

void SymbologyBarcodeCamera::keyPressEvent(QKeyEvent* event)
{
    if (event->key() != Qt::Key_Tab && event->key() != Qt::Key_Backtab &&
        Event_KeyDown(Controls::FilteringDesktopTextField::KeyText(event->key(), event->text()))) {
        event->accept();
        return;
    }
    DesktopContainer::keyPressEvent(event);
}

void SymbologyBarcodeCamera::mousePressEvent(QMouseEvent* event)
{
    // The press only focuses the page; it is not handed on to the window
    // behind (whose own surface presses drag it and close its search results).
    SetFocus();
    event->accept();
}
