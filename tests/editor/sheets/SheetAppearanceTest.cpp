/*
 * Opens the text, color, finishing and advanced sheets on EAN-13 layers and checks that their
 * texts can be read in the light and the dark appearance. One check grabs check boxes as images
 * and counts the caption pixels that differ from the sheet's background; the others compare
 * palette colours and contrast. A dark scope object sets the appearance for the rest of its block,
 * so its place relative to the opening of the sheets decides what a test looks at.
 */
#include "SheetTestSupport.h"

#include "controls/DesktopIconLabel.h"
#include "editor/sheets/BarcodeColorWin.h"
#include "editor/sheets/BarcodeFinishingWin.h"
#include "editor/sheets/BarcodeTextWin.h"
#include "editors/eanupc/BarcodeEAN13AdvancedWin.h"
#include "platform/forms/DesktopCheckBox.h"
#include "platform/forms/DesktopLabel.h"
#include "support/DarkAppearance.h"

#include <QApplication>
#include <QPalette>
#include <QStyle>

#include <tuple>

using namespace SheetTests;
using Platform::DesktopCheckBox;

namespace {

// Pixels of the caption, right of the box, that stand apart from the sheet's
// background by more than a third of the grey scale.
int CaptionPixels(DesktopCheckBox* box, const QColor& background)
{
    const QImage shown = box->grab().toImage();
    // The style is asked for the indicator's width and the spacing after it, so the box and its
    // check mark are left out of the count.
    const int captionLeft = box->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, box) +
                            box->style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, box);
    int marked = 0;
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = captionLeft; x < shown.width(); ++x) {
            // Each comparison adds 0 or 1. Against a white background, grey 255, a pixel counts
            // from grey 169 down.
            marked += std::abs(qGray(shown.pixel(x, y)) - qGray(background.rgb())) > 85;
        }
    }
    return marked;
}

class SheetAppearanceTest : public SheetTest {
protected:
    // The four sheets of an EAN-13 editor, shown.
    std::vector<std::pair<const char*, Platform::DesktopWindow*>> OpenSheets()
    {
        auto* advanced = Platform::DesktopWindow::Create<BarcodeEAN13AdvancedWin>(EAN13Layer());
        // This sheet is not made through Open, so it has to be added to windows here for TearDown
        // to close it.
        windows.emplace_back(advanced);
        advanced->Show();
        return {{"Text", Open<BarcodeTextWin>(EAN13Layer())},
                {"Color", Open<BarcodeColorWin>(EAN13Layer())},
                {"Finishing", Open<BarcodeFinishingWin>(EAN13Layer())},
                {"Advanced", advanced}};
    }
    // Opens new sheets at every call, so a second call looks at sheets created under the
    // appearance in force by then. The earlier ones stay open until TearDown.
    void CheckCaptionsStandApart()
    {
        auto* text = Open<BarcodeTextWin>(EAN13Layer());
        auto* color = Open<BarcodeColorWin>(EAN13Layer());
        auto* finishing = Open<BarcodeFinishingWin>(EAN13Layer());
        auto* advanced = Platform::DesktopWindow::Create<BarcodeEAN13AdvancedWin>(EAN13Layer());
        windows.emplace_back(advanced);
        advanced->Show();
        const auto header = [](Platform::DesktopWindow* sheet, const char* name) {
            return sheet->Control<DesktopIconLabel::DesktopIconLabel>(name)->SectionCheckbox();
        };
        const std::tuple<const char*, DesktopCheckBox*, Platform::DesktopWindow*> boxes[] = {
            {"Show Human Readable Text", text->ShowHumanReadableTextBox(), text},
            {"Automatic PostScript Kerning", text->AutomaticPostScriptKerningBox(), text},
            {"Transparent", color->TransparentBox(), color},
            {"Margins", header(finishing, "MarginsHeader"), finishing},
            {"Border", header(finishing, "BorderHeader"), finishing},
            {"Trim Marks", header(finishing, "TrimMarksHeader"), finishing},
            {"CMYK Color Bars", header(finishing, "CMYKColorBarsHeader"), finishing},
            {"Light Margin Indicator", advanced->LightMarginIndicatorBox(), advanced},
        };
        for (const auto& [caption, box, sheet] : boxes) {
            // A fatal failure here leaves only this helper; the calling test goes on with its next
            // statement.
            ASSERT_NE(box, nullptr) << caption;
            ASSERT_TRUE(box->isVisible() && box->isEnabled()) << caption;
            EXPECT_EQ(box->Caption(), caption);
            // The background comes from the sheet's own palette, so the same threshold serves dark
            // text on light and light text on dark.
            EXPECT_GT(CaptionPixels(box, sheet->ContentArea()->palette().color(QPalette::Window)), 20) << caption;
        }
    }
};

} // namespace

// In the dark appearance the sheets follow the palette, as the framework's
// own colours do: their check boxes' captions stand out on the dark sheet.
TEST_F(SheetAppearanceTest, CheckBoxCaptionsStandOutOnTheSheetsInEitherAppearance)
{
    CheckCaptionsStandApart();
    // Declared between the two calls so that the first runs without it and the second under it.
    DarkAppearance::Scope dark;
    CheckCaptionsStandApart();
}

TEST_F(SheetAppearanceTest, EveryTextOfEverySheetIsLegibleInTheDarkAppearance)
{
    DarkAppearance::Scope dark;
    for (const auto& [name, sheet] : OpenSheets()) {
        // White against white has a contrast ratio of 1, so a background that ignored the dark
        // palette fails this.
        EXPECT_GT(
            DarkAppearance::ContrastRatio(sheet->ContentArea()->palette().color(QPalette::Window), QColor(Qt::white)),
            3.0)
            << name << ": the sheet is not left white";
        EXPECT_EQ(DarkAppearance::IllegibleTexts(sheet).join(QStringLiteral("; ")).toStdString(), "") << name;
    }
}

// The light appearance keeps the sheets' black on white.
TEST_F(SheetAppearanceTest, TheLightAppearanceKeepsBlackOnWhite)
{
    // Under a dark appearance the colour checks below would fail for a reason unrelated to the
    // sheets, so the test stops here first.
    ASSERT_FALSE(Platform::Appearance::IsDarkMode());
    for (const auto& [name, sheet] : OpenSheets()) {
        EXPECT_EQ(sheet->ContentArea()->palette().color(QPalette::Window), QColor(Qt::white)) << name;
        for (auto* label : sheet->ContentArea()->findChildren<Platform::DesktopLabel*>()) {
            // Disabled labels are passed over because Qt draws them with the palette's Disabled
            // group, while the check reads the Active one.
            if (label->TextColor().IsValid() && label->isEnabled()) {
                EXPECT_EQ(label->palette().color(QPalette::Active, QPalette::WindowText), QColor(Qt::black))
                    << name << " " << label->objectName().toStdString();
            }
        }
    }
}
