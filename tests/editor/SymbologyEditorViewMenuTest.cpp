/*
 * Checks the View menu of the symbology editors, first as a bare menu on a hand-built bar and then
 * as the one menu that open editor windows share. The bare tests load and remove entries
 * themselves, while the fixture tests install a scene table, open an editor and let its coming to
 * the front fill the menu. Entries are found by caption and chosen, and the preview's view mode
 * and scene index are then compared. The scene table is static state: it has to be in place before
 * an editor opens, and TearDown() clears it again.
 */
#include "EditorTestSupport.h"
#include "support/TestSupport.h"

#include "editor/SymbologyEditorViewMenu.h"
#include "editor/menus/MainMenuBar.h"
#include "platform/DataTable.h"
#include "platform/Timer.h"
#include "preview3d/Scene.h"

#include <QAction>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace EditorTests;
using Platform::MenuItem;
using ZephralPreview::ViewModes;

namespace {

// Separators are items too and show up as "-", so comparing the whole list checks the grouping as
// well as the order.
QStringList Captions(const MenuItem* menu)
{
    QStringList captions;
    for (std::int64_t i = 0; i < menu->Count(); ++i) {
        captions << menu->MenuAt(i)->Text();
    }
    return captions;
}

// Returns the first item whose caption matches exactly, or null when there is none. Callers that
// dereference the result depend on the entry having been loaded.
MenuItem* Entry(const MenuItem* menu, const QString& caption)
{
    for (std::int64_t i = 0; i < menu->Count(); ++i) {
        if (menu->MenuAt(i)->Text() == caption) return menu->MenuAt(i);
    }
    return nullptr;
}

// Gives a list rather than a single caption, so a check mark left behind on an earlier entry makes
// the comparison fail.
QStringList Checked(const MenuItem* menu)
{
    QStringList checked;
    for (std::int64_t i = 0; i < menu->Count(); ++i) {
        if (menu->MenuAt(i)->HasCheckMark()) checked << menu->MenuAt(i)->Text();
    }
    return checked;
}

// The caller owns the returned bar. Captions come from the names with "Menu" taken out: "FileMenu"
// becomes "File", while "Help" has nothing to remove and stays as it is.
Platform::DesktopMenuBar* BarOf(std::initializer_list<const char*> names)
{
    auto* bar = new Platform::DesktopMenuBar;
    for (const char* name : names) {
        auto* menu = new MenuItem;
        menu->SetName(name);
        menu->SetText(QString::fromLatin1(name).remove("Menu"));
        bar->AddMenu(menu);
    }
    return bar;
}

TEST(SymbologyEditorViewMenuTest, StandsAfterEditOrWhereItIsPut)
{
    struct Case {
        std::initializer_list<const char*> menus;
        std::int64_t position;
        std::int64_t expected;
    };
    // Position -1 asks for the default place. With EditMenu at index 1 that is 2; without an
    // EditMenu it is the end, which for two menus is 2 as well. Position 0 is taken literally,
    // even though an EditMenu is present.
    for (const Case& c : {Case{{"FileMenu", "EditMenu", "SymbologiesMenu"}, -1, 2}, Case{{"FileMenu", "Help"}, -1, 2},
                          Case{{"FileMenu", "EditMenu"}, 0, 0}}) {
        std::unique_ptr<Platform::DesktopMenuBar> bar(BarOf(c.menus));
        // The constructor puts the menu into the bar itself, so no AddMenu() call follows, and the
        // pointer is used just for comparing and reading.
        auto* view = new SymbologyEditorViewMenu(bar.get(), c.position);
        EXPECT_EQ(bar->MenuAt(c.expected), view) << c.position;
        EXPECT_EQ(view->Text(), "View");
        EXPECT_EQ(Captions(view), (QStringList{"Previous Scene", "Next Scene"}));
    }
}

TEST(SymbologyEditorViewMenuTest, HoldsTheStepsAndTheTwoViewModesWithControlDigits)
{
    std::unique_ptr<Platform::DesktopMenuBar> bar(BarOf({"EditMenu"}));
    auto* view = new SymbologyEditorViewMenu(bar.get(), -1);
    // An empty scene list still brings the two view modes. The second, identical call must leave
    // four entries, not six.
    view->LoadScenes({}, "Code 39");
    view->LoadScenes({}, "Code 39");
    EXPECT_EQ(Captions(view), (QStringList{"Previous Scene", "Next Scene", "Blank", "Checkerboard"}))
        << "rebuilt, not added again";
    struct Shortcut {
        const char* caption;
        QKeySequence keys;
    };
    for (const Shortcut& s : {Shortcut{"Previous Scene", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab)},
                              Shortcut{"Next Scene", QKeySequence(Qt::CTRL | Qt::Key_Tab)},
                              Shortcut{"Blank", QKeySequence(Qt::CTRL | Qt::Key_1)},
                              Shortcut{"Checkerboard", QKeySequence(Qt::CTRL | Qt::Key_2)}}) {
        MenuItem* item = Entry(view, s.caption);
        ASSERT_NE(item, nullptr) << s.caption;
        // An item stores its shortcut as short text, so MenuShortcutKeys() turns it into the full
        // key sequence before the comparison.
        EXPECT_EQ(Platform::MenuShortcutKeys(item->Shortcut()), s.keys) << s.caption;
    }
    view->RemoveScenes();
    EXPECT_EQ(Captions(view), (QStringList{"Previous Scene", "Next Scene"}));
}

TEST(SymbologyEditorViewMenuTest, EachItemHasItsOwnPicture)
{
    std::unique_ptr<Platform::DesktopMenuBar> bar(BarOf({"EditMenu"}));
    auto* view = new SymbologyEditorViewMenu(bar.get(), -1);
    view->LoadScenes({}, "EAN-13");
    // A point each picture covers and one it leaves clear, on its 16-pixel grid.
    struct Case {
        const char* caption;
        QPoint covered;
        QPoint clear;
    };
    const Case cases[] = {
        {"Previous Scene", {6, 7}, {10, 8}}, // the chevron's tip points left inside its square
        {"Next Scene", {9, 7}, {6, 8}},
        {"Blank", {1, 8}, {9, 5}},
        {"Checkerboard", {9, 5}, {6, 5}}, // alternate cells of the top row are filled
    };
    QList<QImage> pictures;
    for (const Case& c : cases) {
        MenuItem* item = Entry(view, c.caption);
        ASSERT_NE(item, nullptr) << c.caption;
        ASSERT_FALSE(item->Icon().isNull()) << c.caption;
        // One fixed format gives every pixel an alpha value and lets whole pictures be compared,
        // since QImage equality takes more than the visible shape into account.
        const QImage picture = item->Icon().pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32);
        // The points below are positions on a 16 by 16 grid; a picture of another size would make
        // them hit other parts of the drawing.
        ASSERT_EQ(picture.size(), QSize(16, 16)) << c.caption;
        // The two limits leave a gap from 64 to 128, so a pixel that is half covered by a smoothed
        // edge satisfies neither check.
        EXPECT_GT(qAlpha(picture.pixel(c.covered)), 128) << c.caption;
        EXPECT_LT(qAlpha(picture.pixel(c.clear)), 64) << c.caption;
        // Looked up before the picture is appended, as it would otherwise be found equal to
        // itself.
        EXPECT_FALSE(pictures.contains(picture)) << c.caption;
        pictures << picture;
    }
}

// Runs the menu against real editor windows, with preferences kept in a temporary folder. Windows
// are held through QPointer because a closed one is deleted by a posted event, which turns its
// entry null instead of leaving it dangling.
class ViewMenuEditorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Platform::DesktopMenuBar::SetApplicationMenuBar(MainMenu::MainMenuBar::Instance());
        SymbologyEditorWindow::CreateViewMenu();
        // These editors show a symbology without mock-up scenes.
        PhysicalPreview::Scene::UseSceneTable(Platform::DataTable::Pack("[]"));
    }
    void TearDown() override
    {
        // Clears the table from SetUp() or from the test itself, as a static setting would outlast
        // the fixture and reach the next test.
        PhysicalPreview::Scene::UseSceneTable(std::nullopt);
        for (auto& window : windows) {
            if (window) window->close();
        }
        // close() leaves the deletion to a posted event. Handling it here makes the windows go
        // while the preferences and the clock, which are destroyed after TearDown(), still exist.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // The editor reads its scenes from the table in force at this point, so a test with scenes of
    // its own installs them first. The raw pointer is good just as long as the window lives.
    Code39Editor* Open()
    {
        auto* editor = Platform::DesktopWindow::Create<Code39Editor>(3);
        windows.emplace_back(editor);
        editor->Show();
        // Being in front is what makes this editor the menu's parent window and gives the menu its
        // entries.
        editor->activateWindow();
        return editor;
    }
    SymbologyEditorViewMenu* View() const { return SymbologyEditorWindow::ViewMenu(); }

    // Declared before prefs, whose initializer needs the path; destruction in reverse order keeps
    // the folder until the preferences are gone.
    QTemporaryDir prefsDir;
    TestPreferences prefs{prefsDir.filePath("prefs.json")};
    Platform::ManualTimerClock clock;
    std::vector<QPointer<Platform::DesktopWindow>> windows;
};

TEST_F(ViewMenuEditorTest, OneViewMenuBetweenEditAndSymbologies)
{
    // SetUp() has made this call already, and the bar is a shared instance, so a repeated call
    // must not add a second menu.
    SymbologyEditorWindow::CreateViewMenu();
    auto* bar = MainMenu::MainMenuBar::Instance();
    QStringList names;
    for (std::int64_t i = 0; i < bar->Count(); ++i) names << bar->MenuAt(i)->Name();
    EXPECT_EQ(names.count("ViewMenu"), 1);
    EXPECT_EQ(names.indexOf("ViewMenu"), names.indexOf("EditMenu") + 1);
    EXPECT_EQ(names.indexOf("SymbologiesMenu"), names.indexOf("ViewMenu") + 1);
}

TEST_F(ViewMenuEditorTest, ChoosingAViewSwitchesTheFrontEditorAndTheCheckMarkFollows)
{
    Code39Editor* editor = Open();
    EXPECT_EQ(View()->ParentWindowFrontmost(), true);
    // Checkerboard comes first and last with Blank between, so at least two of the choices have to
    // change the mode, whatever mode the editor started in.
    for (const auto& [caption, mode] :
         std::vector<std::pair<QString, ViewModes>>{{"Checkerboard", ViewModes::Checkerboard},
                                                    {"Blank", ViewModes::Blank},
                                                    {"Checkerboard", ViewModes::Checkerboard}}) {
        ASSERT_NE(Entry(View(), caption), nullptr) << caption.toStdString();
        EXPECT_TRUE(Entry(View(), caption)->Choose());
        EXPECT_EQ(editor->preview->ViewMode(), mode) << caption.toStdString();
        // The check marks are read after the bar has refreshed its items. Comparing with a
        // one-caption list also shows that the previous entry lost its mark.
        MainMenu::MainMenuBar::Instance()->Refresh();
        EXPECT_EQ(Checked(View()), QStringList{caption});
    }
}

TEST_F(ViewMenuEditorTest, StepsAlternateBlankAndCheckerboardWithoutScenes)
{
    Code39Editor* editor = Open();
    editor->preview->SetViewMode(ViewModes::Blank);
    // Without scenes the cycle has two stops, so both directions lead to the other mode. The steps
    // build on each other, starting from the Blank set above.
    const std::vector<std::pair<const char*, ViewModes>> steps = {{"Next Scene", ViewModes::Checkerboard},
                                                                  {"Next Scene", ViewModes::Blank},
                                                                  {"Previous Scene", ViewModes::Checkerboard},
                                                                  {"Previous Scene", ViewModes::Blank}};
    for (const auto& [caption, mode] : steps) {
        Entry(View(), caption)->Choose();
        EXPECT_EQ(editor->preview->ViewMode(), mode) << caption;
    }
    // The Scene mode can be set even though there is no scene. It then counts as lying after
    // Checkerboard, so a step forwards wraps to Blank and a step backwards goes to Checkerboard.
    editor->preview->SetViewMode(ViewModes::Scene);
    Entry(View(), "Next Scene")->Choose();
    EXPECT_EQ(editor->preview->ViewMode(), ViewModes::Blank) << "past the last scene: Blank";
    EXPECT_EQ(editor->preview->SceneIndex(), -1);
    editor->preview->SetViewMode(ViewModes::Scene);
    Entry(View(), "Previous Scene")->Choose();
    EXPECT_EQ(editor->preview->ViewMode(), ViewModes::Checkerboard) << "before the first scene: Checkerboard";
}

TEST_F(ViewMenuEditorTest, AShortcutActsOnlyOnTheEditorInFront)
{
    const TestSupport::KeysLetGo keys;
    Code39Editor* behind = Open();
    Code39Editor* front = Open();
    // Both previews start from the same mode, so a shortcut that reached the wrong editor would
    // show as a difference.
    behind->preview->SetViewMode(ViewModes::Blank);
    front->preview->SetViewMode(ViewModes::Blank);
    // Activation is reported by the window system after the call has returned; without the wait
    // the key press could come before the menu has changed its parent window.
    ASSERT_TRUE(QTest::qWaitForWindowActive(front));
    EXPECT_EQ(View()->ParentWindow(), front);
    EXPECT_GE(front->activations, 1) << "the editor's own hook runs after the View menu serves it";
    MainMenu::MainMenuBar::Instance()->Refresh();
    QTest::keyClick(front, Qt::Key_2, Qt::ControlModifier);
    EXPECT_EQ(front->preview->ViewMode(), ViewModes::Checkerboard);
    EXPECT_EQ(behind->preview->ViewMode(), ViewModes::Blank);

    // Another window in front: the menu keeps only its two steps, disabled.
    auto* other = Platform::DesktopWindow::Create<Platform::DesktopWindow>();
    windows.emplace_back(other);
    other->Show();
    other->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(other));
    MainMenu::MainMenuBar::Instance()->Refresh();
    EXPECT_EQ(Captions(View()), (QStringList{"Previous Scene", "Next Scene"}));
    EXPECT_FALSE(View()->PrevMenu()->Enabled());
    EXPECT_FALSE(View()->NextMenu()->Enabled());
    // Ctrl+1 belongs to Blank, and the editor behind stands on Checkerboard, so a shortcut that
    // still worked would change its mode.
    QTest::keyClick(other, Qt::Key_1, Qt::ControlModifier);
    EXPECT_EQ(front->preview->ViewMode(), ViewModes::Checkerboard) << "no editor in front: nothing changes";

    // Activated again, the editor gets its entries back.
    front->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(front));
    MainMenu::MainMenuBar::Instance()->Refresh();
    EXPECT_EQ(Captions(View()), (QStringList{"Previous Scene", "Next Scene", "Blank", "Checkerboard"}));
    EXPECT_EQ(Checked(View()), QStringList{"Checkerboard"});
}

} // namespace

// Priorities decide the groups: the A scenes with 2100 and 2500 lead, a separator follows, then B
// with 900 and the scenes with 0 in table order. The second A is captioned "A 2" so that the two
// can be told apart.
TEST_F(ViewMenuEditorTest, SceneEntriesInTheCataloguesOrderWithGroupsNumbersAndShortcuts)
{
    QByteArray table = "[";
    const std::vector<std::pair<const char*, int>> scenes = {{"B", 900}, {"A", 2100}, {"A", 2500}, {"C", 0}, {"D", 0},
                                                             {"E", 0},   {"F", 0},    {"G", 0},    {"H", 0}, {"I", 0}};
    for (const auto& [name, priority] : scenes) {
        table += QStringLiteral(R"({"Name": "%1", "PhotoResourceName": "none.jpg", "PhotoWidth": 100,
            "PhotoHeight": 100, "Symbologies": [{"Name": "Code 39", "Priority": %2}]},)")
                     .arg(QLatin1String(name))
                     .arg(priority)
                     .toUtf8();
    }
    // Each object is written with a comma after it; the last comma has to go, as JSON allows none
    // before the closing bracket.
    table.chop(1);
    table += "]";
    PhysicalPreview::Scene::UseSceneTable(Platform::DataTable::Pack(table));
    Code39Editor* editor = Open();
    EXPECT_EQ(Captions(View()), (QStringList{"Previous Scene", "Next Scene", "Blank", "Checkerboard", "-", "A", "A 2",
                                             "-", "B", "C", "D", "E", "F", "G", "H", "I"}));
    EXPECT_EQ(View()->LoadedSceneCount(), 10);
    struct Shortcut {
        const char* caption;
        const char* shortcut;
    };
    // Blank and Checkerboard hold digits 1 and 2, so scenes count from 3: A is 3, A 2 is 4, B to F
    // take 5 to 9. G would need a tenth digit and gets an empty shortcut.
    for (const Shortcut& s :
         {Shortcut{"A", "3"}, Shortcut{"A 2", "4"}, Shortcut{"F", "9"}, Shortcut{"G", ""}, Shortcut{"I", ""}}) {
        ASSERT_NE(Entry(View(), s.caption), nullptr) << s.caption;
        EXPECT_EQ(Entry(View(), s.caption)->Shortcut(), QString::fromLatin1(s.shortcut)) << s.caption;
    }
    EXPECT_EQ(Platform::MenuShortcutKeys(Entry(View(), "A")->Shortcut()), QKeySequence(Qt::CTRL | Qt::Key_3));

    // Choosing a scene puts the preview into the Scene view with that scene, and the check mark follows.
    editor->preview->SetViewMode(ViewModes::Blank);
    EXPECT_TRUE(Entry(View(), "A 2")->Choose());
    EXPECT_EQ(editor->preview->ViewMode(), ViewModes::Scene);
    // The index counts scenes from zero in menu order, without the view modes or separators, so "A
    // 2" is 1.
    EXPECT_EQ(editor->preview->SceneIndex(), 1);
    MainMenu::MainMenuBar::Instance()->Refresh();
    EXPECT_EQ(Checked(View()), QStringList{"A 2"});

    // Stepping runs Blank, Checkerboard, first scene ... last scene and wraps.
    struct Step {
        const char* caption;
        ViewModes mode;
        std::int64_t index;
    };
    // Index 9 is the last of the ten scenes. The mode is still Scene from the choice above, so the
    // first step forwards leaves the scenes and wraps to Blank.
    editor->preview->SetSceneIndex(9);
    const Step steps[] = {{"Next Scene", ViewModes::Blank, -1},    {"Previous Scene", ViewModes::Scene, 9},
                          {"Previous Scene", ViewModes::Scene, 8}, {"Next Scene", ViewModes::Scene, 9},
                          {"Next Scene", ViewModes::Blank, -1},    {"Next Scene", ViewModes::Checkerboard, -1},
                          {"Next Scene", ViewModes::Scene, 0},     {"Previous Scene", ViewModes::Checkerboard, 0}};
    // Each step starts where the one before ended, so the order of the table matters.
    for (const Step& step : steps) {
        Entry(View(), step.caption)->Choose();
        EXPECT_EQ(editor->preview->ViewMode(), step.mode) << step.caption;
        EXPECT_EQ(editor->preview->SceneIndex(), step.index) << step.caption;
    }
}

TEST_F(ViewMenuEditorTest, StepsFromEveryEdgeState)
{
    // Two scenes; each case starts from one view and takes one step.
    QByteArray table = "[";
    for (const char* name : {"A", "B"}) {
        table += QStringLiteral(R"({"Name": "%1", "PhotoResourceName": "none.jpg", "PhotoWidth": 100,
            "PhotoHeight": 100, "Symbologies": [{"Name": "Code 39", "Priority": 0}]},)")
                     .arg(QLatin1String(name))
                     .toUtf8();
    }
    table.chop(1);
    table += "]";
    PhysicalPreview::Scene::UseSceneTable(Platform::DataTable::Pack(table));
    Code39Editor* editor = Open();
    // The cases treat index 1 as the last scene, which holds for exactly two scenes.
    ASSERT_EQ(editor->preview->SceneCount(), 2);
    struct Case {
        const char* what;
        ViewModes mode;
        std::int64_t index;
        const char* caption;
        ViewModes expectedMode;
        std::int64_t expectedIndex;
    };
    const Case cases[] = {
        // A scene view without a scene stands between Checkerboard and the first scene.
        {"scene view, no scene, forwards", ViewModes::Scene, -1, "Next Scene", ViewModes::Scene, 0},
        {"scene view, no scene, backwards", ViewModes::Scene, -1, "Previous Scene", ViewModes::Checkerboard, -1},
        // Leaving the scenes forwards clears the scene; backwards keeps it.
        {"last scene, forwards", ViewModes::Scene, 1, "Next Scene", ViewModes::Blank, -1},
        {"first scene, backwards", ViewModes::Scene, 0, "Previous Scene", ViewModes::Checkerboard, 0},
        {"Checkerboard with a scene, backwards", ViewModes::Checkerboard, 1, "Previous Scene", ViewModes::Blank, 1},
        {"Blank with a scene, forwards", ViewModes::Blank, 0, "Next Scene", ViewModes::Checkerboard, 0},
        {"Blank, backwards", ViewModes::Blank, -1, "Previous Scene", ViewModes::Scene, 1},
        {"Checkerboard, forwards", ViewModes::Checkerboard, -1, "Next Scene", ViewModes::Scene, 0},
    };
    for (const Case& c : cases) {
        // Both parts of the state are set anew for each case, so nothing carries over. The index
        // is checked after the mode is set, which catches a mode change that disturbs it before
        // the step is taken.
        editor->preview->SetSceneIndex(c.index);
        editor->preview->SetViewMode(c.mode);
        ASSERT_EQ(editor->preview->SceneIndex(), c.index) << c.what;
        Entry(View(), c.caption)->Choose();
        EXPECT_EQ(editor->preview->ViewMode(), c.expectedMode) << c.what;
        EXPECT_EQ(editor->preview->SceneIndex(), c.expectedIndex) << c.what;
    }
}

TEST_F(ViewMenuEditorTest, TheEntriesOfTheSameScenesAreMadeOnceAndOtherScenesReplaceThem)
{
    PhysicalPreview::Scene::UseSceneTable(Platform::DataTable::Pack(
        R"([{"Name": "K", "PhotoResourceName": "none.jpg", "PhotoWidth": 100, "PhotoHeight": 100,
              "Symbologies": [{"Name": "Code 39", "Priority": 0}]},
             {"Name": "L", "PhotoResourceName": "none.jpg", "PhotoWidth": 100, "PhotoHeight": 100,
              "Symbologies": [{"Name": "Code 39", "Priority": 0}]}])"));
    Open();
    const QStringList captions{"Previous Scene", "Next Scene", "Blank", "Checkerboard", "-", "K", "L"};
    EXPECT_EQ(Captions(View()), captions);
    // A QPointer turns null when its item is deleted, so it tells a kept entry from a new one with
    // the same caption, which comparing captions cannot do.
    const QPointer<MenuItem> blank = Entry(View(), "Blank");
    const QPointer<MenuItem> scene = Entry(View(), "K");
    ASSERT_FALSE(scene.isNull());

    // Another editor of the symbology opens and comes to the front: its scenes are the same.
    Open();
    EXPECT_EQ(Captions(View()), captions);
    EXPECT_FALSE(blank.isNull());
    EXPECT_FALSE(scene.isNull());

    // Other scenes, or the same for another symbology, are entries of their own.
    const auto scenes = PhysicalPreview::Scene::ForSymbology(QStringLiteral("Code 39"));
    // The new list holds K as well, yet the old K entry must go: a different list replaces the
    // entries as a whole instead of reusing those that match.
    View()->LoadScenes({scenes.front()}, QStringLiteral("Code 39"));
    EXPECT_TRUE(scene.isNull());
    EXPECT_EQ(Captions(View()), (QStringList{"Previous Scene", "Next Scene", "Blank", "Checkerboard", "-", "K"}));
    const QPointer<MenuItem> single = Entry(View(), "K");
    // The scenes are the same and just the symbology name differs, so the name has to take part in
    // deciding whether the entries can stay.
    View()->LoadScenes({scenes.front()}, QStringLiteral("Code 93"));
    EXPECT_TRUE(single.isNull());
    // Taken away while no editor of the menu is in front, they are made again.
    View()->RemoveScenes();
    // These are the arguments of the last load. RemoveScenes() must make the menu forget them, or
    // this call would take the entries for present and add nothing.
    View()->LoadScenes({scenes.front()}, QStringLiteral("Code 93"));
    EXPECT_EQ(Captions(View()), (QStringList{"Previous Scene", "Next Scene", "Blank", "Checkerboard", "-", "K"}));
}
