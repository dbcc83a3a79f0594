/*
 * CreateControls builds the rows from the kFeatures table and names each control after its row
 * number; the accessors and AppearanceChanged later find the controls again by those names. When
 * the window opens, the base class first calls MoveTopControls and then AppearanceChanged, so the
 * positions and greys set at creation are only starting values.
 */
#include "app/windows/WhatsNewMajorWindow.h"

#include "app/ProjectResources.h"
#include "app/windows/FormRows.h"
#include "platform/forms/DesktopCanvas.h"
#include "platform/forms/DesktopLabel.h"
#include "platform/forms/SingleWindow.h"

using Platform::ColorGroup;
using Platform::DesktopCanvas;
using Platform::DesktopLabel;
using StartupWindows::LabelRow;
using StartupWindows::Required;
using Align = Platform::DesktopLabel::TextAlignments;

namespace {

// The bottom band takes 46 of this height, so it starts at 565; Continue, at 573 and 30 high, has
// 8 points above and below it.
constexpr int kHeight = 611;

constexpr LabelRow kTitle{"TitleLabel", "What’s New in Tessaly", 20,    20,   760, 60, 40,
                          true,         Align::Center,           false, true, 0};

struct FeatureRow {
    const char* Picture;
    const char* Title;
    const char* Description;
};

// Row k's top is 124 + 72 (k - 1); the picture numbers are not the row numbers.
constexpr FeatureRow kFeatures[] = {
    {"Whats_New_Major_WindowIcons01", "New UI, Symbology Guide, and Architecture",
     "Complete redesign, Dark Mode support, built for Apple Silicon"},
    {"Whats_New_Major_WindowIcons03", "Text and Finishing",
     "Automatic metric kerning, additional text options, border colors"},
    {"Whats_New_Major_WindowIcons05", "Physical Preview", "Preview barcodes on object mockups in real-world scenes"},
    {"Whats_New_Major_WindowIcons06", "Merge Fields", "Customize text objects in Vantrel output via merge fields"},
    {"Whats_New_Major_WindowIcons07", "New Symbologies", "Data Matrix, PDF417, and the DataBar family"},
    {"Whats_New_Major_WindowIcons08", "Hundreds of Enhancements",
     "PNG output, data field format validation, PDF support, and more"},
};

// Row 3, for example, has its picture and title at 124 + 72 * 2 = 268 and its description at 268 +
// 26 = 294.
constexpr int kFirstRowTop = 124;
constexpr int kRowStep = 72;
constexpr int kDescriptionDrop = 26;

} // namespace

WhatsNewMajorWindow* WhatsNewMajorWindow::Instance()
{
    return Platform::SingleWindow<WhatsNewMajorWindow>();
}

void WhatsNewMajorWindow::CreateControls()
{
    ApplyFrame(kHeight);

    StartupWindows::AddLabel(*this, kTitle, labelColor());

    StartupWindows::AddSeparator(*this, {"Separator1", 100, 92, 600, 20, 1});

    // The title and the separator hold 0 and 1. Each row takes three numbers, so six rows use 2 to
    // 19 and Continue gets 20.
    std::int64_t tabIndex = 2;
    for (int k = 1; k <= static_cast<int>(std::size(kFeatures)); ++k) {
        const FeatureRow& row = kFeatures[k - 1];
        const int top = kFirstRowTop + kRowStep * (k - 1);
        // These arrays are named locals because the rows below hold bare pointers into them, which
        // must stay valid through the calls.
        const QByteArray icon = "Icon" + QByteArray::number(k);
        const QByteArray title = "FeatureTitle" + QByteArray::number(k);
        const QByteArray description = "FeatureDescription" + QByteArray::number(k);
        StartupWindows::AddCanvas(*this, {icon.constData(), 100, top, 60, 60, tabIndex++},
                                  ProjectResources::Picture(QString::fromLatin1(row.Picture)));
        DesktopLabel* titleLabel = StartupWindows::AddLabel(
            *this,
            {title.constData(), row.Title, 180, top, 520, 34, 20, true, Align::Default, false, false, tabIndex++},
            labelColor());
        connect(titleLabel, &DesktopLabel::Opening, this, [titleLabel] { titleLabel->SetFontSize(20); });
        StartupWindows::AddLabel(*this,
                                 {description.constData(), row.Description, 180, top + kDescriptionDrop, 520, 34, 16,
                                  false, Align::Default, false, false, tabIndex++},
                                 ColorGroup(QColor(128, 128, 128)));
    }
    AddContinueButton(300, 573, tabIndex);
}

// The shift is relative, so each call adds another 10. The title then spans 30 to 90, just above
// the separator at 92.
void WhatsNewMajorWindow::MoveTopControls()
{
    TitleLabel()->SetTop(TitleLabel()->Top() + 10);
}

void WhatsNewMajorWindow::AppearanceChanged()
{
    const ColorGroup color = secondaryLabelColor(DrawnBackground());
    // The bound must match the number of entries in kFeatures, as each number is looked up by
    // name.
    for (int number = 1; number <= 6; ++number) {
        FeatureDescription(number)->SetTextColor(color);
    }
}

DesktopCanvas* WhatsNewMajorWindow::Icon(int number) const
{
    return Required<DesktopCanvas>(*this, QStringLiteral("Icon%1").arg(number));
}

DesktopLabel* WhatsNewMajorWindow::FeatureTitle(int number) const
{
    return Required<DesktopLabel>(*this, QStringLiteral("FeatureTitle%1").arg(number));
}
