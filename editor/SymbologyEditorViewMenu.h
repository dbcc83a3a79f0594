#pragma once
// The application's one View menu, right after Edit: Previous Scene, Next
// Scene, Blank and Checkerboard (Ctrl+1 and Ctrl+2), then the mock-up scenes
// of the editor's symbology (Ctrl+3 to Ctrl+9 for the first seven, a
// separator where the priority group changes), acting on the editor
// window it serves, the one opened or activated last. At every selection of the
// menu bar it checks that this editor is the frontmost window: then the entry
// of its current view carries the check mark, otherwise only the two stepping
// entries stay, disabled.

#include "platform/forms/DesktopMenuBar.h"

#include <QPointer>
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

namespace PhysicalPreview {
class Scene;
}

class SymbologyEditorWindow;

class SymbologyEditorViewMenu : public Platform::MenuItem {
public:
    // A negative position places the menu after the Edit menu (else at the end).
    SymbologyEditorViewMenu(Platform::MenuItem* bar, std::int64_t position);

    SymbologyEditorWindow* ParentWindow() const { return mParentWindow.data(); }
    void SetParentWindow(SymbologyEditorWindow* window) { mParentWindow = window; }
    bool ParentWindowFrontmost() const;

    // Rebuilds the view entries after the two stepping entries; the entries
    // of the same scenes for the same symbology stay as they are.
    void LoadScenes(const std::vector<std::shared_ptr<PhysicalPreview::Scene>>& scenes, const QString& symbologyName);
    std::int64_t LoadedSceneCount() const { return mLoadedSceneCount; }
    // Removes every entry but the two stepping ones.
    void RemoveScenes();
    void Event_MenuBarSelected() override;

    Platform::MenuItem* PrevMenu() const { return mPrevMenu; }
    Platform::MenuItem* NextMenu() const { return mNextMenu; }

private:
    QPointer<SymbologyEditorWindow> mParentWindow;
    Platform::MenuItem* mPrevMenu = nullptr;
    Platform::MenuItem* mNextMenu = nullptr;
    std::int64_t mLoadedSceneCount = 0;
    // What the view entries show, while they are there.
    bool mLoaded = false;
    std::vector<std::shared_ptr<PhysicalPreview::Scene>> mLoadedScenes;
    QString mLoadedSymbologyName;
};

// A view-mode or scene entry; it acts on the View menu's editor while that is in front.
class SymbologyEditorViewMenuScene : public Platform::MenuItem {
public:
    SymbologyEditorViewMenuScene(SymbologyEditorViewMenu* menu, const QString& caption,
                                 std::shared_ptr<PhysicalPreview::Scene> scene = nullptr);
    bool Event_MenuItemSelected() override;
    bool ActsByItself() const override { return true; }
    const std::shared_ptr<PhysicalPreview::Scene>& SceneValue() const { return mScene; }

private:
    QPointer<SymbologyEditorViewMenu> mParent;
    std::shared_ptr<PhysicalPreview::Scene> mScene;
};

// Previous Scene (step -1) and Next Scene (step 1): one step through the
// front editor's views.
class SymbologyEditorViewMenuStep : public Platform::MenuItem {
public:
    SymbologyEditorViewMenuStep(SymbologyEditorViewMenu* menu, std::int64_t step);
    bool Event_MenuItemSelected() override;
    bool ActsByItself() const override { return true; }

private:
    QPointer<SymbologyEditorViewMenu> mParent;
    std::int64_t mStep;
};
