#include "editor/sheets/SheetControls.h"
#include "platform/forms/DesktopButton.h"
#include "platform/forms/DesktopLabel.h"
#include "platform/forms/DesktopWindow.h"

#include <QPointer>
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

using namespace SheetControls;

namespace {

// A 300 x 400 sheet: a title and a label beside it above a notice at 60..100,
// an option under the notice, a label locked to the right, a band locked to
// all four edges, and the button row locked to the bottom.
class BandSheet : public Platform::DesktopWindow {
protected:
    void CreateControls() override
    {
        ApplySheetFrame(this, QStringLiteral("Band"), 300, 400);
        AddControl(Caption("Title", QStringLiteral("Title"), 20, 20, 100, 20, 0));
        AddControl(Caption("Beside", QStringLiteral("Beside"), 200, 40, 80, 20, 1));
        AddControl(Note("Notice", QStringLiteral("A notice"), 20, 60, 200, 40, 2));
        AddControl(UnitLabel("Option", QStringLiteral("Option"), 20, 112, 100, 20, 3));
        auto* right = UnitLabel("RightOption", QStringLiteral("Right"), 150, 130, 100, 20, 4);
        right->SetLocks(false, true, true, false);
        AddControl(right);
        auto* band = UnitLabel("Band", QString(), 0, 150, 300, 200, 5);
        band->SetLocks(true, true, true, true);
        AddControl(band);
        const Buttons buttons = MakeButtons(20, 128, 208, 370, 6, ButtonSide::Right);
        AddControl(buttons.reset);
        AddControl(buttons.cancel);
        AddControl(buttons.ok);
    }
};

class SheetControlsTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        for (auto& window : windows) {
            if (window) window->close();
        }
    }
    template <class Window>
    Window* Open()
    {
        auto* window = Platform::DesktopWindow::Create<Window>();
        windows.emplace_back(window);
        window->Show();
        return window;
    }
    std::vector<QPointer<Platform::DesktopWindow>> windows;
};

Platform::DesktopControl* Named(Platform::DesktopWindow* sheet, const char* name)
{
    return Platform::AsControl(sheet->ControlObject(QString::fromLatin1(name)));
}

} // namespace

TEST_F(SheetControlsTest, CloseUpHidesTheBandAndMovesWhatLiesBelowIntoIt)
{
    struct Case {
        std::vector<const char*> hidden;
        std::int64_t gap;
        std::int64_t moved;
        std::int64_t height;
        // The tops of the controls still shown afterwards.
        std::map<std::string, std::int64_t> tops;
    };
    const Case cases[] = {
        // The option at 112 moves into the notice's top, 60: 52 up.
        {{"Notice"},
         0,
         -52,
         348,
         {{"Title", 20},
          {"Beside", 40},
          {"Option", 60},
          {"RightOption", 78},
          {"Band", 98},
          {"ResetBtn", 318},
          {"OKBtn", 318}}},
        // Eight below the notice's top: 44 up.
        {{"Notice"},
         8,
         -44,
         356,
         {{"Title", 20},
          {"Beside", 40},
          {"Option", 68},
          {"RightOption", 86},
          {"Band", 106},
          {"ResetBtn", 326},
          {"OKBtn", 326}}},
        // Two controls hidden: the right label at 130 is the first one shown below 60: 70 up.
        {{"Option", "Notice"},
         0,
         -70,
         330,
         {{"Title", 20}, {"Beside", 40}, {"RightOption", 60}, {"Band", 80}, {"ResetBtn", 300}, {"OKBtn", 300}}},
        // A gap wider than the space to the option closes nothing.
        {{"Notice"},
         60,
         0,
         400,
         {{"Title", 20},
          {"Beside", 40},
          {"Option", 112},
          {"RightOption", 130},
          {"Band", 150},
          {"ResetBtn", 370},
          {"OKBtn", 370}}},
        // Nothing shown below the button row: only hidden.
        {{"ResetBtn", "CancelBtn", "OKBtn"},
         0,
         0,
         400,
         {{"Title", 20}, {"Beside", 40}, {"Notice", 60}, {"Option", 112}, {"RightOption", 130}, {"Band", 150}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.hidden.front()) + " gap " + std::to_string(c.gap));
        auto* sheet = Open<BandSheet>();
        std::vector<Platform::DesktopControl*> hidden;
        for (const char* name : c.hidden) hidden.push_back(Named(sheet, name));
        EXPECT_EQ(CloseUp(sheet, hidden, c.gap), c.moved);
        EXPECT_EQ(sheet->Width(), 300);
        EXPECT_EQ(sheet->Height(), c.height);
        EXPECT_EQ(sheet->MinimumHeight(), c.height);
        EXPECT_EQ(sheet->MaximumHeight(), c.height);
        for (Platform::DesktopControl* control : hidden) {
            EXPECT_FALSE(control->Visible()) << control->Name().toStdString();
        }
        for (const auto& [name, top] : c.tops) {
            Platform::DesktopControl* control = Named(sheet, name.c_str());
            EXPECT_TRUE(control->Visible()) << name;
            EXPECT_EQ(control->Top(), top) << name;
        }
        // Moved, not stretched, and never sideways.
        EXPECT_EQ(Named(sheet, "Band")->Height(), 200);
        EXPECT_EQ(Named(sheet, "RightOption")->Left(), 150);
        EXPECT_EQ(Named(sheet, "OKBtn")->Left(), 208);
        sheet->close();
    }
}

TEST_F(SheetControlsTest, TheButtonRowKeepsToTheEdgesItIsLockedTo)
{
    // A sheet made 40 wider and 30 taller: Reset keeps its place from the left
    // edge; Cancel and OK keep theirs from the side given; all three from the bottom.
    struct Case {
        ButtonSide side;
        std::int64_t cancelLeft, okLeft;
    };
    for (const Case& c : {Case{ButtonSide::Left, 128, 208}, Case{ButtonSide::Right, 168, 248}}) {
        auto* sheet = Open<Platform::DesktopWindow>();
        sheet->SetContentSize(300, 260);
        const Buttons buttons = MakeButtons(20, 128, 208, 220, 0, c.side);
        for (Platform::DesktopButton* button : {buttons.reset, buttons.cancel, buttons.ok}) sheet->AddControl(button);
        sheet->SetContentSize(340, 290);
        EXPECT_EQ(buttons.reset->Left(), 20);
        EXPECT_EQ(buttons.cancel->Left(), c.cancelLeft);
        EXPECT_EQ(buttons.ok->Left(), c.okLeft);
        for (Platform::DesktopButton* button : {buttons.reset, buttons.cancel, buttons.ok}) {
            EXPECT_EQ(button->Top(), 250);
            EXPECT_EQ(button->Width(), 72);
        }
        sheet->close();
    }
}
