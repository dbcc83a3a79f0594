/*
 * Runs the advanced options sheet of the EAN-13 editor against a real encoder and checks its
 * layout, its controls and what it writes back. Apart from the last test, which starts at the
 * editor's toolbar, the tests build an encoder with a layer around it, open the sheet on that
 * layer, act on the controls and then read the controls or the encoder. The fixture keeps the
 * encoder, so it can be read after the sheet has closed. The tests that need section pictures
 * install a static picture source before opening the sheet and clear it at the end.
 */
#include "EAN13EditorSupport.h"

#include "app/ProjectResources.h"
#include "controls/DesktopIconLabel.h"
#include "editor/EditorToolbar.h"
#include "editor/preview/ZephralPreview.h"
#include "editors/eanupc/BarcodeEAN13AdvancedWin.h"
#include "platform/forms/DesktopButton.h"
#include "platform/forms/DesktopCheckBox.h"
#include "platform/forms/DesktopLabel.h"

#include <QPainter>
#include <QTimer>

using namespace EAN13Tests;

namespace {

// Holds the encoder and layer the current sheet works on. The next OpenSheet replaces both, so a
// test that loops over cases must read the encoder before it opens another sheet.
class EAN13AdvancedTest : public EAN13EditorTest {
protected:
    // The default arguments match what the sheet's Reset returns to: spacing 7 and the indicator
    // off.
    BarcodeEAN13AdvancedWin* OpenSheet(const QString& addOn, double spacing = 7, bool indicator = false)
    {
        encoder = std::make_shared<ZephralEAN13>();
        encoder->SetValue("590123412345");
        encoder->SetAddOn(addOn);
        encoder->SetAddOnSpacing(spacing);
        encoder->LightMarginIndicator = indicator;
        // The sheet is given the layer, not the encoder. The layer shares the encoder with the
        // fixture, so what OK writes can be read through the fixture's pointer.
        layer = std::make_shared<ArtisticLayer>(encoder);
        auto* sheet = Platform::DesktopWindow::Create<BarcodeEAN13AdvancedWin>(layer);
        windows.emplace_back(sheet);
        sheet->Show();
        return sheet;
    }
    static void Press(BarcodeEAN13AdvancedWin* sheet, const char* button)
    {
        // Emitting the signal runs the connected handlers without a mouse event, so the button's
        // position and enabled state play no part.
        emit sheet->Control<Platform::DesktopButton>(button)->Pressed();
    }
    std::shared_ptr<ZephralEAN13> encoder;
    std::shared_ptr<ArtisticLayer> layer;
};

TEST_F(EAN13AdvancedTest, TheNoticeAndTheSheetsHeightFollowTheAddOn)
{
    // The notice takes 57 points: with it the height is 447 instead of 390, the preview starts at
    // 169 instead of 112 and OK at 407 instead of 350. The top of OK thus stays 40 points above
    // the sheet's bottom edge in both layouts.
    struct Case {
        const char* addOn;
        bool notice;
        std::int64_t height;
        std::int64_t previewTop;
        std::int64_t okTop;
    };
    for (const Case& c :
         {Case{"", true, 447, 169, 407}, Case{"12", false, 390, 112, 350}, Case{"12345", false, 390, 112, 350}}) {
        BarcodeEAN13AdvancedWin* sheet = OpenSheet(c.addOn);
        EXPECT_EQ(sheet->Title(), "Advanced EAN-13 Options");
        EXPECT_EQ(sheet->Width(), 560);
        EXPECT_EQ(sheet->Height(), c.height) << c.addOn;
        // The minimum has to move along with the height: left at 447, it would keep the sheet
        // without the notice from being 390 high.
        EXPECT_EQ(sheet->MinimumHeight(), c.height);
        EXPECT_EQ(sheet->AddOnWarningLabel()->Visible(), c.notice) << c.addOn;
        EXPECT_EQ(sheet->Control<Platform::DesktopControl>("Preview")->Top(), c.previewTop) << c.addOn;
        EXPECT_EQ(sheet->Control<Platform::DesktopButton>("OKBtn")->Top(), c.okTop) << c.addOn;
        sheet->close();
    }
}

TEST_F(EAN13AdvancedTest, OpeningShowsTheEncodersSpacingAndIndicator)
{
    // Half steps from 7 to 12 have rows of their own, 11 in all, and Custom is the twelfth. 8.25
    // lies between 8 and 8.5, so it falls to Custom and is shown with three decimals in an enabled
    // field. For a spacing with its own row the field is empty and disabled.
    struct Case {
        double spacing;
        const char* row;
        bool fieldEnabled;
        const char* field;
    };
    for (const Case& c : {Case{7, "7.0X", false, ""}, Case{12, "12.0X", false, ""}, Case{9.5, "9.5X", false, ""},
                          Case{8.25, "Custom", true, "8.250"}}) {
        BarcodeEAN13AdvancedWin* sheet = OpenSheet("12", c.spacing, true);
        EXPECT_EQ(sheet->AddOnSpacingMenu()->RowCount(), 12);
        EXPECT_EQ(sheet->AddOnSpacingMenu()->SelectedRowText(), c.row) << c.spacing;
        EXPECT_EQ(sheet->AddOnSpacingField()->Enabled(), c.fieldEnabled);
        EXPECT_EQ(sheet->AddOnSpacingField()->Text(), c.field);
        EXPECT_TRUE(sheet->LightMarginIndicatorBox()->Value());
        sheet->close();
    }
}

TEST_F(EAN13AdvancedTest, OKClampsACustomDistanceWithTheRangeMessage)
{
    // The range is 7 to 12 with both ends included: 12.5 becomes 12 and 6.999 becomes 7, with the
    // message, while 7 and 12 pass in silence. Empty text also ends as 7 with the message.
    struct Case {
        const char* text;
        double stored;
        bool message;
    };
    for (const Case& c : {Case{"12.5", 12, true}, Case{"6.999", 7, true}, Case{"", 7, true}, Case{"7", 7, false},
                          Case{"12", 12, false}, Case{"9.25", 9.25, false}}) {
        BarcodeEAN13AdvancedWin* sheet = OpenSheet("12");
        // The last row is Custom, which enables the field filled next.
        sheet->AddOnSpacingMenu()->SetSelectedRowIndex(sheet->AddOnSpacingMenu()->LastRowIndex());
        sheet->AddOnSpacingField()->SetText(c.text);
        sheet->LightMarginIndicatorBox()->SetValue(true);
        // Messages pile up over the cases, so the check further down compares with the count
        // before OK.
        const std::size_t messages = dialogs->Messages().size();
        Press(sheet, "OKBtn");
        EXPECT_TRUE(sheet->IsClosed());
        // Comparing doubles exactly works here because 7, 12 and 9.25 all have exact binary forms.
        EXPECT_EQ(encoder->AddOnSpacing(), c.stored) << c.text;
        EXPECT_TRUE(encoder->LightMarginIndicator);
        // Has to be an ASSERT: back() on an empty list would be undefined.
        ASSERT_EQ(dialogs->Messages().size(), messages + (c.message ? 1 : 0)) << c.text;
        if (c.message) {
            EXPECT_EQ(dialogs->Messages().back().Message,
                      "The value entered for add-on spacing is outside the acceptable range.\n\n"
                      "It has been automatically adjusted to within the range.");
        }
    }
}

TEST_F(EAN13AdvancedTest, PreviewsTryTheControlsAndCancelLeavesTheEncoderUntouched)
{
    // Starts at 8, not at the default 7, so that the final checks can tell an untouched encoder
    // from a reset one.
    BarcodeEAN13AdvancedWin* sheet = OpenSheet("12345", 8, false);
    // Row 10 is 12.0X: 7 + 10 x 0.5.
    sheet->AddOnSpacingMenu()->SetSelectedRowIndex(10);
    EXPECT_EQ(encoder->AddOnSpacing(), 8.0) << "a preview puts the values back";
    sheet->AddOnSpacingMenu()->SetSelectedRowIndex(sheet->AddOnSpacingMenu()->LastRowIndex());
    EXPECT_TRUE(sheet->AddOnSpacingField()->Enabled());
    sheet->AddOnSpacingField()->SetText("12.5");
    sheet->LightMarginIndicatorBox()->SetValue(true);
    // Reset goes to the defaults, 7.0X and a cleared box, not to the 8 the sheet was opened with.
    Press(sheet, "ResetBtn");
    EXPECT_EQ(sheet->AddOnSpacingMenu()->SelectedRowText(), "7.0X");
    EXPECT_FALSE(sheet->AddOnSpacingField()->Enabled());
    EXPECT_EQ(sheet->AddOnSpacingField()->Text(), "12.5") << "Reset keeps the field's text";
    EXPECT_FALSE(sheet->LightMarginIndicatorBox()->Value());
    // Ticked again because after Reset the box agrees with the encoder's false, and Cancel would
    // have no change to drop.
    sheet->LightMarginIndicatorBox()->SetValue(true);
    Press(sheet, "CancelBtn");
    EXPECT_TRUE(sheet->IsClosed());
    EXPECT_EQ(encoder->AddOnSpacing(), 8.0);
    EXPECT_FALSE(encoder->LightMarginIndicator);
}

TEST_F(EAN13AdvancedTest, TheKeyboardFocusGoesByTheTabIndexes)
{
    // From the light margin check box in the right column to the distance menu in the left one,
    // the custom field, then the buttons; the headers, labels and preview take no focus.
    BarcodeEAN13AdvancedWin* sheet = OpenSheet("12");
    const auto widget = [&](const char* name) {
        return Platform::AsControl(sheet->ControlObject(QString::fromLatin1(name)))->Widget();
    };
    // The next widget in the focus chain that the Tab key can stop at.
    const auto nextStop = [&](QWidget* from) {
        // Qt's focus chain is a ring that also holds hidden widgets and ones the Tab key passes
        // over, so those are skipped. Arriving back at the start ends the search; without that
        // test a sheet with no other stop would loop forever.
        QWidget* next = from->nextInFocusChain();
        while (next != from && (!(next->focusPolicy() & Qt::TabFocus) || !next->isVisible())) {
            next = next->nextInFocusChain();
        }
        return next;
    };
    const char* order[] = {
        "LightMarginIndicatorBox", "AddOnSpacingMenu", "AddOnSpacingField", "ResetBtn", "CancelBtn", "OKBtn"};
    for (std::size_t i = 1; i < std::size(order); ++i) {
        EXPECT_EQ(nextStop(widget(order[i - 1])), widget(order[i])) << order[i - 1] << " -> " << order[i];
    }
    // The walk above ends at OK, so a focusable control placed after it would go unseen. Asking
    // these controls directly covers that.
    for (const char* name : {"AddOnBarcodeHeader", "LightMarginsHeader", "StaticText2", "AddOnSpacingUnitTxt",
                             "AddOnWarningLabel", "Preview"}) {
        EXPECT_FALSE(Platform::AsControl(sheet->ControlObject(QString::fromLatin1(name)))->AllowFocus()) << name;
    }
}

TEST_F(EAN13AdvancedTest, ThePreviewBandShowsTheMeasuresWithoutViewControls)
{
    BarcodeEAN13AdvancedWin* sheet = OpenSheet("");
    auto* preview = sheet->Control<ZephralPreview::ZephralPreview>("Preview");
    ASSERT_NE(preview, nullptr);
    EXPECT_TRUE(preview->ShowDimensions());
    EXPECT_TRUE(preview->ShowScale());
    EXPECT_FALSE(preview->ShowControls());
    // Across the full width, away from the top and bottom: the dividing lines above and below it.
    EXPECT_TRUE(preview->BorderTop());
    EXPECT_TRUE(preview->BorderBottom());
    EXPECT_FALSE(preview->BorderLeft());
    EXPECT_FALSE(preview->BorderRight());
}

TEST_F(EAN13AdvancedTest, SectionHeadersShowTheirPictures)
{
    // The source is static and outlives the sheet, so it is set before the sheet is built and
    // cleared once the sheet is closed.
    EditorToolbar::SetPictureSource(&ProjectResources::Picture);
    BarcodeEAN13AdvancedWin* sheet = OpenSheet("");
    for (const auto& [header, picture] : {std::pair{"AddOnBarcodeHeader", "Symbology_SettingsAdd_On_Barcode"},
                                          std::pair{"LightMarginsHeader", "Symbology_SettingsLight_Margins"}}) {
        auto* label = sheet->Control<DesktopIconLabel::DesktopIconLabel>(header);
        ASSERT_NE(label, nullptr) << header;
        ASSERT_NE(label->Icon(), nullptr) << header;
        // QImage's comparison takes the pixel format into account, so the expected picture is
        // converted to the icon's premultiplied format first.
        const QImage expected = ProjectResources::Picture(QString::fromLatin1(picture))
                                    .convertToFormat(QImage::Format_ARGB32_Premultiplied);
        EXPECT_EQ(label->Icon()->Image(), expected) << header;
        // The icon square at the header's left is painted: some of its pixels are dark.
        const QImage shown = label->IconCanvas()->grab().toImage();
        int dark = 0;
        for (int y = 0; y < shown.height(); ++y) {
            for (int x = 0; x < shown.width(); ++x) {
                dark += qGray(shown.pixel(x, y)) < 128;
            }
        }
        // An icon that is set but never painted would pass the comparison above; more than ten
        // dark pixels shows that drawing took place.
        EXPECT_GT(dark, 10) << header;
    }
    sheet->close();
    EditorToolbar::SetPictureSource({});
}

TEST_F(EAN13AdvancedTest, SectionHeaderPicturesAreDrawnAtTheSizeTheyAreShown)
{
    // The headers are 28 points tall; their pictures come 24 pixels square. Made for the
    // header's square, a picture is painted pixel for pixel, not stretched.
    EditorToolbar::SetPictureSource(&ProjectResources::Picture);
    EditorToolbar::SetSizedPictureSource(&ProjectResources::PictureSized);
    BarcodeEAN13AdvancedWin* sheet = OpenSheet("");
    for (const auto& [header, picture] : {std::pair{"AddOnBarcodeHeader", "Symbology_SettingsAdd_On_Barcode"},
                                          std::pair{"LightMarginsHeader", "Symbology_SettingsLight_Margins"}}) {
        SCOPED_TRACE(header);
        auto* label = sheet->Control<DesktopIconLabel::DesktopIconLabel>(header);
        ASSERT_NE(label, nullptr);
        ASSERT_NE(label->Icon(), nullptr);
        // The plain picture being 24 pixels square is what gives the next check its meaning: an
        // icon of 28 must then have come from the sized source.
        ASSERT_EQ(ProjectResources::Picture(QString::fromLatin1(picture)).size(), QSize(24, 24));
        EXPECT_EQ(label->Icon()->Image().size(), QSize(28, 28));
        const QImage shown = label->IconCanvas()->grab().toImage().convertToFormat(QImage::Format_ARGB32);
        // Also pins the device pixel ratio to 1; at a ratio of 2 the grab would be 56 pixels
        // square and could not be compared pixel for pixel.
        ASSERT_EQ(shown.size(), QSize(28, 28));
        // The oracle: the same drawing made at 28 pixels, laid 1:1 over the canvas's ground.
        QImage expected(28, 28, QImage::Format_ARGB32);
        // The ground colour is read from the corner pixel, which relies on the picture leaving
        // that corner transparent.
        expected.fill(shown.pixel(0, 0));
        QPainter p(&expected);
        p.drawImage(0, 0, ProjectResources::PictureSized(QString::fromLatin1(picture), QSize(28, 28)));
        p.end();
        int different = 0;
        for (int y = 0; y < 28; ++y) {
            for (int x = 0; x < 28; ++x) {
                // Up to 8 grey levels of difference are let through, enough for rounding in the
                // blending; a stretched picture would differ more along its edges.
                different += std::abs(qGray(shown.pixel(x, y)) - qGray(expected.pixel(x, y))) > 8;
            }
        }
        EXPECT_EQ(different, 0);
    }
    sheet->close();
    EditorToolbar::SetSizedPictureSource({});
    EditorToolbar::SetPictureSource({});
}

TEST_F(EAN13AdvancedTest, TheEditorsAdvancedButtonOpensTheSheetOnItsLayer)
{
    Platform::ManualTimerClock clock;
    TestEAN13Win* editor = Open(Settings("% Symbology: EAN-13\n% Add-On: 12\n"), false);
    ASSERT_NE(editor->Toolbar(), nullptr);
    EXPECT_EQ(editor->Toolbar()->ClassName(), "EditorToolbarMacAdvancedVantrel");
    QPointer<BarcodeEAN13AdvancedWin> seen;
    // Queued before the press because the sheet runs inside Press: the timer fires in the event
    // loop there, and its OK lets Press return.
    QTimer::singleShot(0, [&] {
        for (Platform::DesktopWindow* window : Platform::DesktopWindow::Windows()) {
            if (auto* sheet = dynamic_cast<BarcodeEAN13AdvancedWin*>(window)) {
                seen = sheet;
                // Sharing the editor's layer is what makes OK on the sheet reach the editor's
                // encoder.
                EXPECT_EQ(sheet->Finishing(), editor->GetFinishing());
                // Row 4 is 9.0X: 7 + 4 x 0.5, the spacing expected at the end.
                sheet->AddOnSpacingMenu()->SetSelectedRowIndex(4);
                emit sheet->Control<Platform::DesktopButton>("OKBtn")->Pressed();
            }
        }
    });
    EXPECT_TRUE(editor->Toolbar()->Press("AdvancedButton"));
    // The pointer may already be null if the sheet was destroyed on closing. That the sheet was
    // really used shows in the spacing of 9 below.
    EXPECT_TRUE(seen.isNull() || seen->IsClosed());
    EXPECT_EQ(editor->Encoder()->AddOnSpacing(), 9.0);
}

} // namespace
