#include "app/windows/AboutBasicWindow.h"

#include "app/AboutWindow.h"
#include "app/windows/AboutLayout.h"
#include "app/windows/FormRows.h"
#include "platform/forms/DesktopCanvas.h"
#include "platform/forms/DesktopLabel.h"
#include "platform/forms/SingleWindow.h"

#include <QFontMetricsF>

using Platform::ColorGroup;
using Platform::DesktopCanvas;
using Platform::DesktopLabel;
using StartupWindows::LabelRow;
using StartupWindows::Required;
using Align = Platform::DesktopLabel::TextAlignments;

namespace {

constexpr LabelRow kName{"ApplicationLabel", "", 20, 79, 244, 24, 14, true, Align::Center, true, true, 0};
constexpr LabelRow kVersion{"VersionLabel", "", 20, 105, 244, 20, 10, false, Align::Center, true, true, 1};
constexpr LabelRow kCopyright{"CopyrightLabel", "", 20, 126, 244, 44, 10, false, Align::Center, true, true, 2};
constexpr StartupWindows::CanvasRow kIcon{"IconCanvas", 110, 8, 64, 64, 3};

// The three labels are black, centred, wrapping and selectable.
DesktopLabel* AddTextLabel(Platform::DesktopWindow& window, const LabelRow& row, const QString& font)
{
    DesktopLabel* label = StartupWindows::AddLabel(window, row, ColorGroup(QColor(0, 0, 0)));
    label->SetFontName(font);
    label->SetSelectable(true);
    return label;
}

} // namespace

AboutBasicWindow* AboutBasicWindow::Instance()
{
    return Platform::SingleWindow<AboutBasicWindow>();
}

void AboutBasicWindow::CreateControls()
{
    StartupWindows::ApplyFrame(*this, {Types::Document, "", 284, 172, 284, 172, false});

    DesktopLabel* name = AddTextLabel(*this, kName, QStringLiteral("System"));
    connect(name, &DesktopLabel::Opening, this, [name] { name->SetText(AboutWindow::AppName()); });
    DesktopLabel* version = AddTextLabel(*this, kVersion, QStringLiteral("SmallSystem"));
    connect(version, &DesktopLabel::Opening, this,
            [version] { version->SetText(QStringLiteral("Version ") + AboutWindow::DisplayVersion()); });
    DesktopLabel* copyright = AddTextLabel(*this, kCopyright, QStringLiteral("SmallSystem"));
    copyright->SetLocks(true, true, true, true);
    connect(copyright, &DesktopLabel::Opening, this, [this] { CopyrightLabel_Opening(); });
    AddIconCanvas(kIcon)->SetLocks(true, true, true, false);

    connect(this, &DesktopWindow::Resized, this, [this] { CentreIcon(); });
}

// The text is set before anything is measured, and the growth is added to the window's present
// height, so the handler counts on one opening per window.
void AboutBasicWindow::CopyrightLabel_Opening()
{
    DesktopLabel* label = CopyrightLabel();
    label->SetText(AboutWindow::Copyright());
    const QString text = label->Text();
    const QFontMetricsF metrics(label->font());
    // Both functions hold their own copy of the font metrics and so do not depend on the label
    // while measuring.
    const AboutLayout::TextMeasurer measurer{
        [metrics] { return metrics.height(); },
        [metrics](const QString& notice, double width) {
            // The height of 1e6 is ample room, so only the width limits the text and the result is
            // its full wrapped height.
            return metrics.boundingRect(QRectF(0, 0, width, 1e6), Qt::TextWordWrap, notice).height();
        }};
    const std::int64_t growth = AboutLayout::CopyrightGrowth(text, static_cast<double>(label->Width()), measurer);
    if (growth > 0) {
        // The minimum rises by the same amount as the height: a growth of 26 takes a window of 172
        // to 198, and a minimum of 172 to 198 as well.
        SetContentSize(Width(), Height() + growth);
        SetMinimumSize(MinimumWidth(), MinimumHeight() + growth);
    }
}

void AboutBasicWindow::CentreIcon()
{
    // Without a canvas of that name a resize simply has no effect here. At the design width the
    // left becomes (284 - 64) / 2 = 110, the value in kIcon.
    if (DesktopCanvas* icon = Control<DesktopCanvas>(QStringLiteral("IconCanvas"))) {
        icon->SetLeft(AboutLayout::CentredLeft(Width(), icon->Width()));
    }
}

DesktopLabel* AboutBasicWindow::ApplicationLabel() const
{
    return Required<DesktopLabel>(*this, QStringLiteral("ApplicationLabel"));
}

DesktopLabel* AboutBasicWindow::VersionLabel() const
{
    return Required<DesktopLabel>(*this, QStringLiteral("VersionLabel"));
}

DesktopLabel* AboutBasicWindow::CopyrightLabel() const
{
    return Required<DesktopLabel>(*this, QStringLiteral("CopyrightLabel"));
}

DesktopCanvas* AboutBasicWindow::IconCanvas() const
{
    return Required<DesktopCanvas>(*this, QStringLiteral("IconCanvas"));
}
