// The Settings window's page switcher: two toggle items with exactly one pressed.
#include "editor/SettingsToolbar.h"

#include <QAction>
#include <gtest/gtest.h>

#include <vector>

namespace {

// The pressed items, in toolbar order, by name.
std::vector<std::string> PressedItems(const SettingsToolbar& toolbar)
{
    std::vector<std::string> pressed;
    for (std::int64_t i = 0; i < toolbar.Count(); ++i) {
        if (toolbar.ButtonAt(i)->isChecked()) pressed.push_back(toolbar.ButtonAt(i)->objectName().toStdString());
    }
    return pressed;
}

TEST(SettingsToolbar, HasGeneralThenUpdatesAsToggleItems)
{
    SettingsToolbar toolbar;
    ASSERT_EQ(toolbar.Count(), 2);
    const struct {
        std::int64_t position;
        const char* name;
        const char* caption;
    } items[] = {
        {0, "GeneralButton", "General"},
        {1, "UpdatesButton", "Updates"},
    };
    for (const auto& item : items) {
        QAction* button = toolbar.ButtonAt(item.position);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->objectName().toStdString(), item.name);
        EXPECT_EQ(button->text().toStdString(), item.caption);
        EXPECT_TRUE(button->isCheckable());
        EXPECT_TRUE(button->isEnabled());
        EXPECT_FALSE(button->isChecked()) << "unpressed until the toolbar opens";
    }
    EXPECT_EQ(toolbar.GeneralButton(), toolbar.ButtonAt(0));
    EXPECT_EQ(toolbar.UpdatesButton(), toolbar.ButtonAt(1));
    // A position past the last item answers null instead of failing, so helpers such as
    // PressedItems must stay below Count() before they dereference.
    EXPECT_EQ(toolbar.ButtonAt(2), nullptr);
}

TEST(SettingsToolbar, OpeningSelectsGeneralOnceAndTellsTheWindowAfterwards)
{
    SettingsToolbar toolbar;
    std::vector<std::vector<std::string>> seenAtOpening;
    // The snapshot is taken while the callback runs, so it shows what was already pressed at that
    // moment rather than after Open() has returned.
    toolbar.Opening = [&](SettingsToolbar& t) { seenAtOpening.push_back(PressedItems(t)); };
    toolbar.Open();
    toolbar.Open();
    // Two calls to Open() must leave one snapshot; the assertion also guards the index on the next
    // line, which an empty vector would not allow.
    ASSERT_EQ(seenAtOpening.size(), 1u);
    EXPECT_EQ(seenAtOpening[0], std::vector<std::string>{"GeneralButton"});
}

TEST(SettingsToolbar, APressLeavesExactlyThePressedItemSelected)
{
    SettingsToolbar toolbar;
    toolbar.Open();
    std::vector<std::int64_t> pages;
    // Runs inside Press(), before the loop below looks at the toolbar, and records each report as
    // a position.
    toolbar.Pressed = [&](SettingsToolbar& t, QAction* item) {
        EXPECT_EQ(PressedItems(t).size(), 1u) << "single before the window hears of it";
        pages.push_back(t.PositionOf(item));
    };
    const struct {
        QAction* press;
        const char* selected;
    } presses[] = {
        {toolbar.UpdatesButton(), "UpdatesButton"},
        {toolbar.UpdatesButton(), "UpdatesButton"}, // pressing the selected item cannot deselect it
        {toolbar.GeneralButton(), "GeneralButton"},
    };
    for (const auto& p : presses) {
        toolbar.Press(p.press);
        EXPECT_EQ(PressedItems(toolbar), std::vector<std::string>{p.selected});
    }
    // The repeated press on position 1 changes no selection yet is still reported, which is why 1
    // appears twice before the 0.
    EXPECT_EQ(pages, (std::vector<std::int64_t>{1, 1, 0}));

    // Null means that no item is to stay pressed; it empties the selection, where each press above
    // left one item pressed.
    toolbar.EnforceSingleSelection(nullptr);
    EXPECT_TRUE(PressedItems(toolbar).empty());
}

} // namespace
