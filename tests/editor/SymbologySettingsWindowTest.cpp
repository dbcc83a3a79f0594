/*
 * Checks the base settings sheet through a small subclass that ties one check box to the layer's
 * margins and draws into recording previews. The fixture opens sheets on a shared layer, the tests
 * work the check box and the sheet's calls, and the recorded renders then tell what was drawn, at
 * which scale and with what error text. A preview applies the controls to the layer, draws and
 * puts the layer back, whereas Accept leaves the new values in place. The last test runs a sheet
 * modally and reads its window state from a timer.
 */
#include "EditorTestSupport.h"

#include "editor/SymbologySettingsWindow.h"
#include "platform/forms/DesktopCheckBox.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace EditorTests;

namespace {

// A sheet that switches the layer's margins, with its previews where it is told.
class MarginsSheet : public SymbologySettingsWindow {
public:
    struct Place {
        int left, top, width, height;
    };
    MarginsSheet(std::shared_ptr<ArtisticLayer> layer, int width, int height, std::vector<Place> places)
        : SymbologySettingsWindow(std::move(layer)), mWidth(width), mHeight(height), mPlaces(std::move(places))
    {
    }
    std::vector<RecordingSheetPreview*> previews;
    Platform::DesktopCheckBox* margins = nullptr;
    // BackingScaleFactor returns this in place of the screen's value, so a test picks the scale
    // without needing a display that has it.
    double backingScale = 1.0;
    int openings = 0;
    double BackingScaleFactor() const override { return backingScale; }
    using SymbologySettingsWindow::SetErrorMessage;

protected:
    void CreateControls() override
    {
        SetContentSize(mWidth, mHeight);
        margins = new Platform::DesktopCheckBox;
        margins->SetBounds(10, 10, 100, 20);
        AddControl(margins);
        for (const Place& p : mPlaces) {
            auto* preview = new RecordingSheetPreview;
            preview->SetBounds(p.left, p.top, p.width, p.height);
            AddControl(preview);
            previews.push_back(preview);
        }
    }
    void SheetOpening() override
    {
        ++openings;
        // The sheet can be opened without a layer, so the check box is loaded just when there is
        // one. PreviewControls is called either way and has to cope with a missing layer itself.
        if (Finishing()) margins->SetValue(Finishing()->Margins());
        PreviewControls();
    }
    // The three overrides from here on form one round trip: keep the layer's value, write the
    // control's value, put the kept one back. They use the layer without a null check, so they
    // count on being called with a layer present.
    void KeepValues() override { mKept = Finishing()->Margins(); }
    void ApplyControls() override { Finishing()->SetMargins(margins->Value()); }
    void RestoreValues() override { Finishing()->SetMargins(mKept); }

private:
    int mWidth;
    int mHeight;
    std::vector<Place> mPlaces;
    bool mKept = false;
};

class SettingsSheetTest : public ::testing::Test {
protected:
    MarginsSheet* Open(int width, int height, std::vector<MarginsSheet::Place> places,
                       std::shared_ptr<ArtisticLayer> given = nullptr, bool useLayer = true)
    {
        // useLayer is looked at before given: true with a null given falls back to the fixture's
        // layer, while false passes null for a sheet without a layer.
        auto* sheet = Platform::DesktopWindow::Create<MarginsSheet>(useLayer ? (given ? given : layer) : nullptr, width,
                                                                    height, std::move(places));
        sheets.emplace_back(sheet);
        sheet->Show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(sheet));
        return sheet;
    }
    void TearDown() override
    {
        for (auto& sheet : sheets) {
            if (sheet) sheet->close();
        }
        // Runs pending deletions now, while the fixture's layer and preferences still exist,
        // instead of leaving them to a later event loop.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    QTemporaryDir prefsDir;
    // Members are built in the order written: the preferences need the folder's path and the layer
    // needs code39, so these lines cannot be reordered freely.
    TestPreferences prefs{prefsDir.filePath("prefs.json")};
    std::shared_ptr<ZephralCode39> code39 = [] {
        auto encoder = std::make_shared<ZephralCode39>();
        encoder->SetValue("SHEET1");
        return encoder;
    }();
    std::shared_ptr<ArtisticLayer> layer = std::make_shared<ArtisticLayer>(code39);
    std::vector<QPointer<Platform::DesktopWindow>> sheets;
};

TEST_F(SettingsSheetTest, PreviewShowsTheControlsAndCancelLeavesTheLayerAsItWas)
{
    const double bare = layer->MillimeterWidth();
    MarginsSheet* sheet = Open(500, 300, {{200, 0, 300, 300}});
    ASSERT_EQ(sheet->previews[0]->renders.size(), 1u);
    EXPECT_DOUBLE_EQ(sheet->previews[0]->renders[0].widthMm, bare);

    sheet->margins->SetValue(true);
    sheet->PreviewControls();
    ASSERT_EQ(sheet->previews[0]->renders.size(), 2u);
    EXPECT_NEAR(sheet->previews[0]->renders[1].widthMm, bare + 2 * 6.35, 1e-9)
        << "drawn from the given layer with the margins on";
    EXPECT_FALSE(layer->Margins()) << "the layer is put back after the preview";
    sheet->Cancel();
    EXPECT_TRUE(sheet->IsClosed());
    EXPECT_FALSE(layer->Margins());
    EXPECT_NEAR(layer->MillimeterWidth(), bare, 1e-9);

    MarginsSheet* again = Open(500, 300, {{200, 0, 300, 300}});
    again->margins->SetValue(true);
    again->Accept();
    EXPECT_TRUE(layer->Margins()) << "OK writes the controls for good";
}

TEST_F(SettingsSheetTest, EveryPreviewGetsTheLayerAtTheClampedScaleWithTheErrorText)
{
    MarginsSheet* sheet = Open(500, 300, {{200, 0, 300, 150}, {200, 150, 300, 150}});
    for (const auto& [backing, expected] :
         std::vector<std::pair<double, double>>{{0.5, 1.0}, {1.0, 1.0}, {1.5, 1.5}, {2.0, 2.0}, {3.0, 2.0}}) {
        // Factors outside 1 to 2 are pulled to the nearer end: 0.5 gives 1 and 3.0 gives 2, while
        // 1.5 passes through. Just the 3.0 step carries an error text, so the earlier steps also
        // show that an empty message arrives as empty.
        sheet->backingScale = backing;
        sheet->SetErrorMessage(backing > 2 ? QStringLiteral("Too long") : QString());
        sheet->UpdatePreview();
        for (RecordingSheetPreview* preview : sheet->previews) {
            ASSERT_FALSE(preview->renders.empty());
            EXPECT_DOUBLE_EQ(preview->renders.back().scale, expected) << backing;
            EXPECT_EQ(preview->renders.back().error, backing > 2 ? "Too long" : "");
        }
    }
}

TEST_F(SettingsSheetTest, WithoutLayerNoPreviewIsTouched)
{
    MarginsSheet* sheet = Open(500, 300, {{200, 0, 300, 300}}, nullptr, false);
    EXPECT_EQ(sheet->openings, 1);
    sheet->UpdatePreview();
    sheet->PreviewControls();
    EXPECT_TRUE(sheet->previews[0]->renders.empty());
}

TEST_F(SettingsSheetTest, TheFirstPaintClosesAOnePointGap)
{
    struct Case {
        int width, height;
        MarginsSheet::Place place;
        int left, sheetHeight;
    };
    // A gap of exactly one point is closed, on the right by moving the preview and at the bottom
    // by shrinking the sheet. Left 199 plus width 200 ends at 399 of 400, so the preview moves to
    // 200; left 198 leaves two points and stays. A 300-point preview brings a 301-point sheet down
    // to 300, but placed at top 1 it already reaches 301 and nothing changes.
    for (const Case& c : {Case{400, 300, {199, 10, 200, 200}, 200, 300}, Case{400, 300, {198, 10, 200, 200}, 198, 300},
                          Case{400, 301, {0, 0, 400, 300}, 0, 300}, Case{400, 301, {0, 1, 400, 300}, 0, 301},
                          Case{400, 302, {0, 0, 400, 300}, 0, 302}, Case{400, 300, {0, 20, 400, 200}, 0, 300}}) {
        MarginsSheet* sheet = Open(c.width, c.height, {c.place});
        sheet->ContentArea()->repaint();
        EXPECT_TRUE(sheet->HasFixedSheetSize()) << "fitted at its first paint";
        EXPECT_EQ(sheet->previews[0]->Left(), c.left) << c.place.left << "," << c.height;
        EXPECT_EQ(sheet->Height(), c.sheetHeight) << c.place.top << "," << c.height;
        // Later paints fit nothing again.
        sheet->previews[0]->SetLeft(c.width - c.place.width - 1);
        sheet->ContentArea()->repaint();
        EXPECT_EQ(sheet->previews[0]->Left(), c.width - c.place.width - 1);
        sheet->close();
    }
}

} // namespace

namespace {

// A sheet is a window-modal dialog with a title bar, which the window manager
// frames and lets the user move, placed over the middle of its window.
TEST_F(SettingsSheetTest, ASheetIsATitledWindowModalDialogOverItsWindow)
{
    QPointer<Platform::DesktopWindow> editor = Platform::DesktopWindow::Create<Platform::DesktopWindow>();
    editor->SetContentSize(700, 420);
    editor->Show();
    editor->move(60, 50);
    QPointer<MarginsSheet> seen;
    QRect sheetFrame;
    Qt::WindowFlags flags;
    Qt::WindowModality modality = Qt::NonModal;
    // ShowModal holds up this function until the sheet is finished with, so the look at the sheet
    // is queued beforehand and runs inside the modal event loop. It copies the frame, flags and
    // modality while the sheet is up, and its Cancel is what lets ShowModal return.
    QTimer::singleShot(0, [&] {
        for (Platform::DesktopWindow* window : Platform::DesktopWindow::Windows()) {
            if (auto* sheet = dynamic_cast<MarginsSheet*>(window)) {
                seen = sheet;
                sheetFrame = sheet->frameGeometry();
                flags = sheet->windowFlags();
                modality = sheet->windowModality();
                sheet->Cancel();
                return;
            }
        }
    });
    auto* sheet = Platform::DesktopWindow::Create<MarginsSheet>(layer, 300, 200, std::vector<MarginsSheet::Place>{});
    sheet->ShowModal(editor);
    ASSERT_TRUE(seen);
    EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Dialog);
    EXPECT_TRUE(flags.testFlag(Qt::WindowTitleHint)) << "the window manager gives it a title bar";
    EXPECT_FALSE(flags.testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(modality, Qt::WindowModal);
    EXPECT_EQ(seen->parentWidget(), editor.data());
    const QPoint offset = sheetFrame.center() - editor->frameGeometry().center();
    EXPECT_LE(offset.manhattanLength(), 6) << "over the middle of its window";
    EXPECT_TRUE(editor->frameGeometry().contains(sheetFrame));
    editor->close();
}

} // namespace
