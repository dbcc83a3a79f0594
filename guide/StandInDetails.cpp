/*
 * Shows a symbology's name and description and reports the user's choice through GoBack and
 * MakeBarcode. The buttons and the keys raise the same signals, so a listener need not know which
 * was used. A key goes first to KeyDown, then to the page's own shortcuts and last to the base
 * class.
 */
#include "guide/StandInDetails.h"

#include "controls/FilteringDesktopTextField.h"
#include "platform/forms/DesktopButton.h"
#include "platform/forms/DesktopLabel.h"

#include <QKeyEvent>
#include <QPainter>

namespace GuideStandIns {

SymbologyDetails::SymbologyDetails(QWidget* parent)
    : DesktopContainer(parent), mTitle(new Platform::DesktopLabel), mDescription(new Platform::DesktopLabel),
      mBack(new Platform::DesktopButton), mMake(new Platform::DesktopButton)
{
    // The children are placed against this size: the title's 20 + 760 and the Make button's 640 +
    // 140 both end at 780, leaving a margin of 20 on the right.
    SetBounds(0, 0, 800, 651);
    SetAllowFocus(true);
    mBack->SetName(QStringLiteral("BackButton"));
    mBack->SetCaption(QStringLiteral("Back"));
    AddControl(mBack);
    mBack->SetBounds(20, 40, 80, 28);
    mTitle->SetName(QStringLiteral("TitleLabel"));
    AddControl(mTitle);
    mTitle->SetBounds(20, 90, 760, 36);
    mTitle->SetLocks(true, true, true, false);
    mTitle->SetFontSize(24);
    mTitle->SetBold(true);
    mDescription->SetName(QStringLiteral("DescriptionLabel"));
    mDescription->SetMultiline(true);
    AddControl(mDescription);
    mDescription->SetBounds(20, 140, 760, 400);
    mDescription->SetLocks(true, true, true, true);
    mMake->SetName(QStringLiteral("MakeButton"));
    mMake->SetCaption(QStringLiteral("Make Barcode"));
    AddControl(mMake);
    mMake->SetBounds(640, 600, 140, 28);
    mMake->SetLocks(false, false, true, true);
    // The page takes the keys itself: its buttons take no focus.
    mBack->SetAllowFocus(false);
    mMake->SetAllowFocus(false);
    // The press is connected straight to the page's signal, with no slot between.
    connect(mBack, &Platform::DesktopButton::Pressed, this, &SymbologyDetails::GoBack);
    connect(mMake, &Platform::DesktopButton::Pressed, this, &SymbologyDetails::MakeBarcode);
}

void SymbologyDetails::SetValue(const std::shared_ptr<Zephral::Symbology>& symbology)
{
    // The shared pointer keeps the symbology alive while it is shown; a null one empties both
    // labels.
    mValue = symbology;
    mTitle->SetText(symbology ? symbology->DisplayName() : QString());
    mDescription->SetText(symbology ? symbology->Description() : QString());
}

void SymbologyDetails::AppearanceChanged()
{
    // A repaint is enough for the background, as paintEvent reads its colour afresh.
    update();
}

void SymbologyDetails::RaiseOpening()
{
    // Base opening and repaint request come before the signal, so listeners run last.
    DesktopContainer::RaiseOpening();
    AppearanceChanged();
    emit PageOpening();
}

bool SymbologyDetails::event(QEvent* event)
{
    // Tab moves the focus before keyPressEvent sees it.
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // A Tab that KeyDown declines, or that comes while none is set, goes on to the base class.
        if ((key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) && KeyDown &&
            KeyDown(Controls::FilteringDesktopTextField::KeyText(key->key(), key->text()))) {
            event->accept();
            return true;
        }
    }
    return DesktopContainer::event(event);
}

void SymbologyDetails::keyPressEvent(QKeyEvent* event)
{
    // Asked before the shortcuts below, so the holder can take Escape or Return for itself.
    if (KeyDown && KeyDown(Controls::FilteringDesktopTextField::KeyText(event->key(), event->text()))) {
        event->accept();
        return;
    }
    // Only the Control flag is tested, so other modifiers held with it do not matter; on macOS Qt
    // reports the Command key as this flag.
    if (event->key() == Qt::Key_Escape ||
        (event->key() == Qt::Key_BracketLeft && event->modifiers().testFlag(Qt::ControlModifier))) {
        emit GoBack();
        event->accept();
        return;
    }
    // Qt tells the main Return key from the keypad's Enter, so both are named.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        emit MakeBarcode();
        event->accept();
        return;
    }
    DesktopContainer::keyPressEvent(event);
}

void SymbologyDetails::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Base));
}

} // namespace GuideStandIns
