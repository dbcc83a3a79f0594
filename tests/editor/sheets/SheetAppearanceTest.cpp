#include "SheetTestSupport.h"

#include "controls/DesktopIconLabel.h"
#include "editor/sheets/BarcodeColorWin.h"
#include "editor/sheets/BarcodeFinishingWin.h"
#include "editor/sheets/BarcodeTextWin.h"
#include "editors/eanupc/BarcodeEAN13AdvancedWin.h"
#include "platform/forms/DesktopCheckBox.h"

#include <QApplication>
#include <QPalette>
#include <QStyle>

using namespace SheetTests;
using Platform::DesktopCheckBox;

namespace {

// Pixels of the caption, right of the box, darker than mid grey.
int DarkCaptionPixels(DesktopCheckBox* box)
{
    const QImage shown = box->grab().toImage();
    const int captionLeft = box->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, box) +
                            box->style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, box);
    int dark = 0;
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = captionLeft; x < shown.width(); ++x) {
            dark += qGray(shown.pixel(x, y)) < 100;
        }
    }
    return dark;
}

class SheetAppearanceTest : public SheetTest {
protected:
    void SetUp() override
    {
        SheetTest::SetUp();
        mOriginal = QApplication::palette();
        QPalette dark = mOriginal;
        for (const auto role : {QPalette::Window, QPalette::Base, QPalette::Button}) {
            dark.setColor(role, QColor(40, 40, 42));
        }
        for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
            dark.setColor(role, QColor(230, 230, 230));
        }
        QApplication::setPalette(dark);
    }
    void TearDown() override
    {
        SheetTest::TearDown();
        QApplication::setPalette(mOriginal);
    }
    QPalette mOriginal;
};

} // namespace

// The sheets are white in either appearance: their check boxes' captions stay
// black on it when the desktop's text colour is light.
TEST_F(SheetAppearanceTest, CheckBoxCaptionsAreDarkOnTheWhiteSheetsInTheDarkAppearance)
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
    const std::pair<const char*, DesktopCheckBox*> boxes[] = {
        {"Show Human Readable Text", text->ShowHumanReadableTextBox()},
        {"Automatic PostScript Kerning", text->AutomaticPostScriptKerningBox()},
        {"Transparent", color->TransparentBox()},
        {"Margins", header(finishing, "MarginsHeader")},
        {"Border", header(finishing, "BorderHeader")},
        {"Trim Marks", header(finishing, "TrimMarksHeader")},
        {"CMYK Color Bars", header(finishing, "CMYKColorBarsHeader")},
        {"Light Margin Indicator", advanced->LightMarginIndicatorBox()},
    };
    for (const auto& [caption, box] : boxes) {
        ASSERT_NE(box, nullptr) << caption;
        ASSERT_TRUE(box->isVisible() && box->isEnabled()) << caption;
        EXPECT_EQ(box->Caption(), caption);
        EXPECT_GT(DarkCaptionPixels(box), 20) << caption;
    }
}
