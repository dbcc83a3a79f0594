#include "controls/DesktopIconLabel.h"

#include "platform/Graphics.h"

#include <QResizeEvent>
#include <algorithm>

namespace DesktopIconLabel {

using namespace Platform;

DesktopIconLabel::DesktopIconLabel(QWidget* parent)
    : DesktopContainer(parent), mCanvas(new DesktopCanvas(this)), mLabel(new DesktopLabel(this)),
      mCheckbox(new DesktopCheckBox(this))
{
    // Runs before any handler the owner binds to Opening.
    connect(this, &DesktopContainer::Opening, this, &DesktopIconLabel::ResizeControls, Qt::DirectConnection);
    SetBounds(0, 0, 200, 28);
    SetAllowFocus(false);
    SetLocks(true, true, false, false);

    mCanvas->SetName(QStringLiteral("IconCanvas"));
    mCanvas->SetBounds(0, 0, 28, 28);
    mCanvas->SetLocks(true, true, false, true);
    mCanvas->SetAllowFocus(false);
    mCanvas->SetTabIndex(0);
    mCanvas->PaintHandler = [this](Graphics& g, const QRect&) { PaintIcon(g); };
    AddControl(mCanvas);

    mLabel->SetName(QStringLiteral("SectionLabel"));
    mLabel->SetBounds(32, 0, 168, 28);
    mLabel->SetLocks(true, true, true, true);
    mLabel->SetBold(true);
    mLabel->SetTextColor(ColorGroup::LightOr(QColor(Qt::black), QPalette::WindowText));
    mLabel->SetTabIndex(1);
    AddControl(mLabel);

    mCheckbox->SetName(QStringLiteral("SectionCheckbox"));
    mCheckbox->SetBounds(32, 40, 168, 20);
    mCheckbox->SetLocks(true, true, true, true);
    mCheckbox->SetBold(false);
    mCheckbox->SetTabIndex(2);
    mCheckbox->SetVisible(false);
    AddControl(mCheckbox);
    connect(mCheckbox, &DesktopCheckBox::ValueChanged, this, &DesktopIconLabel::ValueChanged, Qt::DirectConnection);
}

void DesktopIconLabel::SetHasCheckbox(bool v)
{
    mHasCheckbox = v;
    mLabel->SetVisible(!v);
    mCheckbox->SetVisible(v);
}

void DesktopIconLabel::SetIcon(std::shared_ptr<Picture> icon)
{
    if (icon == mIcon) {
        return;
    }
    mIcon = std::move(icon);
    update();
    mCanvas->Refresh(false);
}

void DesktopIconLabel::SetText(const QString& text)
{
    mLabel->SetText(text);
    mCheckbox->SetCaption(text);
}

void DesktopIconLabel::resizeEvent(QResizeEvent* event)
{
    DesktopContainer::resizeEvent(event);
    if (IsOpen()) {
        ResizeControls();
        emit Resized();
    }
}

void DesktopIconLabel::ResizeControls()
{
    const auto side = static_cast<std::int64_t>(std::max(1.0, static_cast<double>(Height())));
    mCanvas->SetWidth(side);
    mCanvas->SetHeight(side);
    mLabel->SetLeft(side + 4);
    mLabel->SetWidth(std::max<std::int64_t>(0, Width() - mLabel->Left()));
    mCheckbox->SetBounds(mLabel->Left(), mLabel->Top(), mLabel->Width(), mLabel->Height());
}

void DesktopIconLabel::PaintIcon(Graphics& g)
{
    if (!mIcon) {
        return;
    }
    const double iconWidth = mIcon->Width();
    const double iconHeight = mIcon->Height();
    const double scale = std::min(g.Width() / iconWidth, g.Height() / iconHeight);
    const double w = std::max(1.0, iconWidth * scale);
    const double h = std::max(1.0, iconHeight * scale);
    g.DrawPicture(*mIcon, (g.Width() - w) * 0.5, (g.Height() - h) * 0.5, w, h, 0, 0, iconWidth, iconHeight);
}

} // namespace DesktopIconLabel
