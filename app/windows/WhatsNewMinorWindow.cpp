/*
 * Controls are built from tables, found again by name, and then adjusted in two steps when the
 * window opens. MoveTopControls runs first and makes room for wrapped feature lines;
 * AppearanceChanged follows and gives the lines and their dots one shared colour. Both loops count
 * from 1 to 4 and rely on the numbered names in kFeatures.
 */
#include "app/windows/WhatsNewMinorWindow.h"

#include "app/ProjectResources.h"
#include "app/windows/FormRows.h"
#include "platform/SystemVersion.h"
#include "platform/forms/DesktopCanvas.h"
#include "platform/forms/DesktopLabel.h"
#include "platform/forms/DesktopOval.h"
#include "platform/forms/DesktopSeparator.h"
#include "platform/forms/SingleWindow.h"

using Platform::ColorGroup;
using Platform::DesktopCanvas;
using Platform::DesktopLabel;
using Platform::DesktopOval;
using Platform::DesktopSeparator;
using StartupWindows::LabelRow;
using StartupWindows::Required;
using Align = Platform::DesktopLabel::TextAlignments;

#include <algorithm>

namespace {

// The 46-point band starts at 482, which leaves Continue, at 490 and 30 high, 8 points above and
// below.
constexpr int kHeight = 528;

constexpr LabelRow kTitle{"TitleLabel", "What’s New in Tessaly", 20,    160,  760, 60, 40,
                          true,         Align::Center,           false, true, 0};
// A left edge of 336 centres the 128-point icon in the 800-point window: (800 - 128) / 2.
constexpr StartupWindows::CanvasRow kIcon{"AppIcon", 336, 20, 128, 128, 27};

// A feature line with the dot that marks it. The dot has its own tab index because the icon's, 27,
// falls between those of the first line and its dot.
struct FeatureRow {
    LabelRow Line;
    const char* Dot;
    int DotTop;
    std::int64_t DotTabIndex;
};

// Each dot stands 5 below its line's top and 20 left of its text.
constexpr FeatureRow kFeatures[] = {
    {{"FeatureDescription1", "New “Barcode Camera” tool to scan and recreate barcodes", 120, 272, 660, 50, 16, false,
      Align::Default, true, false, 4},
     "Oval1",
     277,
     28},
    {{"FeatureDescription2", "Improved Data Matrix GS1 element string validation", 120, 324, 660, 50, 16, false,
      Align::Default, true, false, 29},
     "Oval2",
     329,
     30},
    {{"FeatureDescription3", "Broad performance improvements", 120, 376, 660, 50, 16, false, Align::Default, true,
      false, 31},
     "Oval3",
     381,
     32},
    {{"FeatureDescription4", "Improved barcode reports", 120, 428, 660, 50, 16, false, Align::Default, true, false, 33},
     "Oval4",
     433,
     34},
};

const QColor kBlack(0, 0, 0);
const QColor kMidGrey(128, 128, 128);

} // namespace

WhatsNewMinorWindow* WhatsNewMinorWindow::Instance()
{
    return Platform::SingleWindow<WhatsNewMinorWindow>();
}

void WhatsNewMinorWindow::CreateControls()
{
    ApplyFrame(kHeight);

    StartupWindows::AddLabel(*this, kTitle, labelColor());

    StartupWindows::AddSeparator(*this, {"Separator1", 100, 232, 600, 20, 1});

    // The first line comes before the icon, as in the tab order.
    StartupWindows::AddLabel(*this, kFeatures[0].Line, ColorGroup(kMidGrey));
    DesktopCanvas* icon = StartupWindows::AddCanvas(*this, kIcon, ProjectResources::AppIcon128());
    // The backdrop is replaced only when the icon opens on macOS 26 or later; earlier systems keep
    // the picture given above.
    connect(icon, &DesktopCanvas::Opening, this, [icon] {
        if (Platform::SystemVersion::MacOSAtLeast(QStringLiteral("26"))) {
            icon->SetBackdrop(ProjectResources::AppIconLiquidGlass128());
        }
    });

    for (std::size_t i = 0; i < std::size(kFeatures); ++i) {
        const FeatureRow& row = kFeatures[i];
        // The first line was already added before the icon; adding it here too would give two
        // controls the same name.
        if (i > 0) {
            StartupWindows::AddLabel(*this, row.Line, ColorGroup(kMidGrey));
        }
        auto* dot = new DesktopOval;
        dot->SetName(QString::fromLatin1(row.Dot));
        AddControl(dot);
        dot->SetBorderColor(ColorGroup(kBlack));
        dot->SetFillColor(ColorGroup(kMidGrey));
        dot->SetBounds(100, row.DotTop, 8, 8);
        dot->SetLocks(true, true, false, false);
        dot->SetTabIndex(row.DotTabIndex);
        dot->SetBorderThickness(0);
    }
    AddContinueButton(300, 490, 37);
}

// Runs once the content extends under the title bar. Every move is relative to the current
// position, so a second call would shift the controls again.
void WhatsNewMinorWindow::MoveTopControls()
{
    AppIcon()->SetTop(AppIcon()->Top() + 10);
    TitleLabel()->SetTop(TitleLabel()->Top() + 5);
    // A line that wraps pushes the lines below it down by its extra lines, so
    // the space between the items stays even.
    int extra = 0;
    for (int number = 1; number <= 4; ++number) {
        DesktopLabel* line = FeatureDescription(number);
        // The line and its dot move by the same amount, which keeps the dot 5 below the line's
        // top.
        line->SetTop(line->Top() + extra);
        Oval(number)->SetTop(Oval(number)->Top() + extra);
        const int needed = line->heightForWidth(static_cast<int>(line->Width()));
        // At a width of 4000 these short texts do not wrap, so this is the height of a single line
        // in the current font.
        const int oneLine = line->heightForWidth(4000);
        // A line that still fits its 50 points keeps its height; a taller one grows so that its
        // text is not cut off.
        if (needed > line->Height()) {
            line->SetHeight(needed);
        }
        extra += std::max(0, needed - oneLine);
    }
}

void WhatsNewMinorWindow::AppearanceChanged()
{
    // The colour depends on the background drawn at this moment, so it is worked out again on each
    // call and replaces the fixed grey set at creation.
    const ColorGroup color = secondaryLabelColor(DrawnBackground());
    for (int number = 1; number <= 4; ++number) {
        Oval(number)->SetFillColor(color);
        FeatureDescription(number)->SetTextColor(color);
    }
}

DesktopSeparator* WhatsNewMinorWindow::Separator1() const
{
    return Required<DesktopSeparator>(*this, QStringLiteral("Separator1"));
}

DesktopCanvas* WhatsNewMinorWindow::AppIcon() const
{
    return Required<DesktopCanvas>(*this, QStringLiteral("AppIcon"));
}

DesktopOval* WhatsNewMinorWindow::Oval(int number) const
{
    return Required<DesktopOval>(*this, QStringLiteral("Oval%1").arg(number));
}
