/*
 * Keeps the View menu in line with the editor window it serves and passes the user's choices to
 * that window. The constructor places the menu and adds the two stepping entries; LoadScenes
 * builds the view entries after them and RemoveScenes takes those away again.
 * Event_MenuBarSelected either drops the view entries or moves the check mark, depending on
 * whether the editor is in front. A chosen entry goes through OnFrontEditor, which tests that
 * again, to ViewMenuHandler or StepView. Window and menu are held by QPointer, so a destroyed one
 * reads as null.
 */
#include "editor/SymbologyEditorViewMenu.h"

#include "catalogue/PreviewSettings.h"
#include "controls/MBSExtensions.h"
#include "editor/SymbologyEditorWindow.h"
#include "editor/preview/SceneCaptions.h"
#include "platform/forms/DesktopWindow.h"
#include "preview3d/Scene.h"

#include <QStringList>
#include <functional>

namespace {

bool IsEditMenu(const Platform::MenuItem* menu)
{
    // Either the name or the text is enough, in any letter case.
    for (const QString& text : {menu->Name(), menu->Text()}) {
        for (const char* edit : {"EditMenu", "Edit", "&Edit"}) {
            if (text.compare(QLatin1String(edit), Qt::CaseInsensitive) == 0) {
                return true;
            }
        }
    }
    return false;
}

bool IsViewEntry(const Platform::MenuItem* item)
{
    // The stepping entries are of another class and so survive RemoveScenes.
    return dynamic_cast<const SymbologyEditorViewMenuScene*>(item) || item->IsSeparator();
}

} // namespace

SymbologyEditorViewMenu::SymbologyEditorViewMenu(Platform::MenuItem* bar, std::int64_t position)
{
    SetName(QStringLiteral("ViewMenu"));
    SetText(QStringLiteral("View"));
    if (position < 0) {
        // In a bar of File, Edit and Window, Edit is at 1 and this menu goes in at 2, before
        // Window. Without an Edit menu the position stays at the count, the end of the bar.
        std::int64_t at = bar->Count();
        for (std::int64_t i = 0; i < bar->Count(); ++i) {
            if (IsEditMenu(bar->MenuAt(i))) {
                at = i + 1;
                break;
            }
        }
        bar->AddMenuAt(at, this);
    } else {
        bar->AddMenuAt(position, this);
    }
    mPrevMenu = new SymbologyEditorViewMenuStep(this, -1);
    mNextMenu = new SymbologyEditorViewMenuStep(this, 1);
    AddMenu(mPrevMenu);
    AddMenu(mNextMenu);
    MBSExtensions::SetSystemSymbol(mPrevMenu, QStringLiteral("chevron.left.square"), QStringLiteral("Back Arrow"));
    MBSExtensions::SetSystemSymbol(mNextMenu, QStringLiteral("chevron.right.square"), QStringLiteral("Forward Arrow"));
}

void SymbologyEditorViewMenu::RemoveScenes()
{
    // Runs from the end, so an entry that leaves the menu on closing does not shift those still to
    // be visited.
    for (std::int64_t i = Count() - 1; i >= 0; --i) {
        if (IsViewEntry(MenuAt(i))) {
            MenuAt(i)->Close();
        }
    }
    mLoadedSceneCount = 0;
    // Makes the next LoadScenes rebuild even for the same scenes. The symbology name keeps its old
    // value, which is not looked at while this is false.
    mLoaded = false;
    mLoadedScenes.clear();
}

void SymbologyEditorViewMenu::LoadScenes(const std::vector<std::shared_ptr<PhysicalPreview::Scene>>& scenes,
                                         const QString& symbologyName)
{
    // Scenes are compared by pointer and in order, so a new object or another order causes a
    // rebuild. mLoaded tells a loaded but empty scene list from entries that were removed.
    if (mLoaded && scenes == mLoadedScenes && symbologyName == mLoadedSymbologyName) {
        return;
    }
    RemoveScenes();
    struct ModeEntry {
        ZephralPreview::ViewModes mode;
        const char* shortcut;
        const char* symbol;
        const char* description;
    };
    const ModeEntry modes[] = {
        {ZephralPreview::ViewModes::Blank, "1", "rectangle", "Rectangle"},
        {ZephralPreview::ViewModes::Checkerboard, "2", "rectangle.pattern.checkered", "Checkerboard Pattern"},
    };
    for (const ModeEntry& entry : modes) {
        // An entry without a scene stands for a mode. Event_MenuBarSelected recognises it by this
        // caption, so both must come from StringValue.
        auto* item = new SymbologyEditorViewMenuScene(this, Zephral::StringValue(entry.mode));
        item->SetShortcut(QString::fromLatin1(entry.shortcut));
        AddMenu(item);
        MBSExtensions::SetSystemSymbol(item, QString::fromLatin1(entry.symbol), QString::fromLatin1(entry.description));
    }
    // Follows on from the keys in the table above; a third mode using "3" would need this to start
    // at 4.
    int shortcut = 3;
    // A start value meant to differ from the first scene's group, so that a separator divides the
    // modes from the scenes.
    std::int64_t previousGroup = -10000;
    QStringList used;
    for (const auto& scene : scenes) {
        const QString caption = ZephralPreview::UniqueSceneCaption(scene->Name(), used);
        const std::int64_t group = scene->SortPriorityGroup(symbologyName);
        // Only neighbours are compared: groups 0, 0, 5 put separators before the first and third
        // scene, while 0, 5, 0 would put one before each. The scenes should therefore arrive
        // ordered by group.
        if (group != previousGroup) {
            auto* separator = new Platform::MenuItem();
            separator->SetText(QStringLiteral("-"));
            AddMenu(separator);
        }
        previousGroup = group;
        auto* item = new SymbologyEditorViewMenuScene(this, caption, scene);
        if (shortcut < 10) {
            item->SetShortcut(QString::number(shortcut++));
        }
        AddMenu(item);
    }
    mLoadedSceneCount = std::int64_t(scenes.size());
    mLoaded = true;
    mLoadedScenes = scenes;
    mLoadedSymbologyName = symbologyName;
}

bool SymbologyEditorViewMenu::ParentWindowFrontmost() const
{
    SymbologyEditorWindow* parent = ParentWindow();
    // The null test comes first so that no editor and no front window do not count as a match.
    return parent && Platform::DesktopWindow::FrontmostWindow() == parent;
}

void SymbologyEditorViewMenu::Event_MenuBarSelected()
{
    const bool frontmost = ParentWindowFrontmost();
    mPrevMenu->SetEnabled(frontmost);
    mNextMenu->SetEnabled(frontmost);
    if (!frontmost) {
        // Nothing in this class loads the entries again; they come back with the next LoadScenes
        // call.
        RemoveScenes();
        return;
    }
    // ParentWindow() is not null from here on, since ParentWindowFrontmost returned true.
    const ZephralPreview::ViewModes mode = ParentWindow()->ViewMode();
    const QString current = Zephral::StringValue(mode);
    const std::shared_ptr<PhysicalPreview::Scene> selected = ParentWindow()->SelectedScene();
    bool checked = false;
    for (std::int64_t i = 0; i < Count(); ++i) {
        // The stepping entries and separators fail this cast and are left as they are.
        auto* entry = dynamic_cast<SymbologyEditorViewMenuScene*>(MenuAt(i));
        if (!entry) {
            continue;
        }
        entry->SetEnabled(true);
        // In Scene mode the scene object decides, not its caption. In the other modes the entry
        // must have no scene, so a scene captioned like a mode does not take its check mark.
        const bool same = mode == ZephralPreview::ViewModes::Scene
                              ? entry->SceneValue() == selected
                              : !entry->SceneValue() && entry->Text().compare(current, Qt::CaseInsensitive) == 0;
        // Only the first match gets the mark; later ones are cleared.
        const bool matches = !checked && same;
        entry->SetHasCheckMark(matches);
        checked = checked || matches;
    }
}

SymbologyEditorViewMenuScene::SymbologyEditorViewMenuScene(SymbologyEditorViewMenu* menu, const QString& caption,
                                                           std::shared_ptr<PhysicalPreview::Scene> scene)
    : mParent(menu), mScene(std::move(scene))
{
    SetText(caption);
}

namespace {

// The editor the View menu serves, while it is the frontmost window.
SymbologyEditorWindow* FrontEditor(const QPointer<SymbologyEditorViewMenu>& menu)
{
    // Tested at the moment of choice, because the front window may have changed since the menu bar
    // was last selected.
    return menu && menu->ParentWindowFrontmost() ? menu->ParentWindow() : nullptr;
}

// A View menu row's choice: the action on the editor the menu serves, if it
// is the frontmost window; a failure on the way is dropped. Always handled.
bool OnFrontEditor(const QPointer<SymbologyEditorViewMenu>& menu,
                   const std::function<void(SymbologyEditorWindow& editor)>& action)
{
    try {
        if (SymbologyEditorWindow* editor = FrontEditor(menu)) {
            action(*editor);
        }
    } catch (const std::exception&) {
    }
    return true;
}

} // namespace

bool SymbologyEditorViewMenuScene::Event_MenuItemSelected()
{
    // For a mode entry mScene is null and the caption alone names the choice.
    return OnFrontEditor(mParent, [this](SymbologyEditorWindow& editor) { editor.ViewMenuHandler(Text(), mScene); });
}

SymbologyEditorViewMenuStep::SymbologyEditorViewMenuStep(SymbologyEditorViewMenu* menu, std::int64_t step)
    : mParent(menu), mStep(step)
{
    // Only the sign picks the caption and shortcut; the step itself goes unchanged to StepView.
    SetText(step < 0 ? QStringLiteral("Previous Scene") : QStringLiteral("Next Scene"));
    SetShortcut(step < 0 ? QStringLiteral("Ctrl-Shift-Tab") : QStringLiteral("Ctrl-Tab"));
}

bool SymbologyEditorViewMenuStep::Event_MenuItemSelected()
{
    return OnFrontEditor(mParent, [this](SymbologyEditorWindow& editor) { editor.StepView(mStep); });
}
