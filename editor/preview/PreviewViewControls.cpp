// The preview's own view controls: the view-mode button and the scene menu,
// siblings of the preview on its window, placed along the controls row.

#include "editor/preview/ZephralPreview.h"

#include "editor/preview/SceneCaptions.h"
#include "editor/preview/ZephralViewModeButton.h"
#include "platform/Errors.h"
#include "platform/forms/DesktopPopupMenu.h"
#include "platform/forms/DesktopProgressWheel.h"
#include "platform/forms/DesktopWindow.h"
#include "preview3d/Scene.h"

#include <QSignalBlocker>
#include <optional>

#include <QApplication>
#include <QFontMetricsF>
#include <QPalette>
#include <algorithm>
#include <cmath>
#include <limits>

namespace ZephralPreview {

namespace {

// Setting a role without naming a colour group sets it for active, inactive and disabled alike, so
// a disabled control keeps the same text colour.
QPalette ForcedPalette(bool dark)
{
    QPalette palette;
    const QColor window = dark ? QColor(0x32, 0x32, 0x32) : QColor(0xEC, 0xEC, 0xEC);
    const QColor button = dark ? QColor(0x46, 0x46, 0x46) : QColor(0xFF, 0xFF, 0xFF);
    const QColor text = dark ? QColor(0xE6, 0xE6, 0xE6) : QColor(0x1E, 0x1E, 0x1E);
    palette.setColor(QPalette::Window, window);
    palette.setColor(QPalette::Button, button);
    palette.setColor(QPalette::Base, button);
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::ButtonText, text);
    palette.setColor(QPalette::Text, text);
    return palette;
}

void Force(QWidget* widget, ZephralPreview::ForcedAppearance appearance)
{
    if (!widget) {
        return;
    }
    switch (appearance) {
    case ZephralPreview::ForcedAppearance::Light: widget->setPalette(ForcedPalette(false)); break;
    case ZephralPreview::ForcedAppearance::Dark: widget->setPalette(ForcedPalette(true)); break;
    default:
        // The empty palette sets no role of its own, and with the attribute off the widget takes
        // its colours from its surroundings again.
        widget->setPalette(QPalette());
        widget->setAttribute(Qt::WA_SetPalette, false);
        break;
    }
}

} // namespace

// Each control is created only if it is missing, so repeated calls just refresh the existing ones.
// Without a window nothing is made, and a later call can still add them.
void ZephralPreview::ViewControlsAdd()
{
    Platform::DesktopWindow* window = Window();
    if (!window) {
        return;
    }
    if (!mViewModeButton) {
        auto* button = new ZephralViewModeButton(window->ContentArea());
        button->SetHeight(24);
        button->SetLocks(true, true, false, false);
        button->SetVisible(true);
        connect(
            button, &ZephralViewModeButton::Pressed, this, [this] { ViewModeButtonPressed(); }, Qt::DirectConnection);
        mViewModeButton = button;
        // The view controls come last in the window's keyboard order.
        button->SetTabIndex(std::numeric_limits<std::int64_t>::max());
        window->AddControl(button);
        button->SetHasScene(SceneCount() > 0);
        button->SetViewMode(ButtonViewMode());
    }
    if (!mSceneMenu) {
        auto* menu = new Platform::DesktopPopupMenu(window->ContentArea());
        menu->SetFontName(QStringLiteral("SmallSystem"));
        menu->SetFontSize(0);
        menu->SetBounds(menu->Left(), menu->Top(), 80, 20);
        menu->SetLocks(true, true, false, false);
        mSceneMenu = menu;
        menu->SetTabIndex(std::numeric_limits<std::int64_t>::max());
        // The menu's visibility is settled before it joins the window, so it does not appear in a
        // view mode without scenes.
        SceneMenuShowHide();
        connect(
            menu, &Platform::DesktopPopupMenu::SelectionChanged, this, [this] { SceneMenuSelectionChanged(); },
            Qt::DirectConnection);
        window->AddControl(menu);
    }
    // Fills the menu; this must come after both controls exist, because the update returns at once
    // if either is missing.
    ViewControlsUpdate();
}

// The controls are hidden at once but deleted from the event loop, because their signals are
// connected directly and one of them may still be running. With the pointers cleared,
// ViewControlsAdd can create new ones.
void ZephralPreview::ViewControlsClose()
{
    if (mSceneMenu) {
        mSceneMenu->disconnect(this);
        mSceneMenu->hide();
        mSceneMenu->deleteLater();
        mSceneMenu = nullptr;
    }
    if (mViewModeButton) {
        mViewModeButton->disconnect(this);
        mViewModeButton->hide();
        mViewModeButton->deleteLater();
        mViewModeButton = nullptr;
    }
}

void ZephralPreview::ViewControlsUpdate()
{
    if (!mViewModeButton || !mSceneMenu) {
        return;
    }
    // Starting from the present width keeps the menu from shrinking when its names get shorter;
    // only the limit below can narrow it.
    double wanted = double(mSceneMenu->Width());
    const QFontMetricsF metrics(mSceneMenu->font());
    // The selected row's tag is read before the rows are removed, as the selection is lost with
    // them.
    const QVariant remembered =
        mSceneMenu->SelectedRowIndex() >= 0 ? mSceneMenu->RowTagAt(mSceneMenu->SelectedRowIndex()) : QVariant();
    {
        // One row per scene, its name made unique; a separator where the priority group changes.
        const QSignalBlocker quiet(mSceneMenu.data());
        // Signals stay blocked through the rebuild and the reselection; otherwise
        // SceneMenuSelectionChanged would run on half-built rows and could change the scene.
        mSceneMenu->RemoveAllRows();
        QStringList used;
        std::optional<std::int64_t> previousGroup;
        for (const auto& scene : mScenes) {
            const QString text = UniqueSceneCaption(scene->Name(), used);
            const std::int64_t group = scene->SortPriorityGroup(mScenesSymbology);
            if (previousGroup && *previousGroup != group) {
                mSceneMenu->AddSeparator();
            }
            previousGroup = group;
            mSceneMenu->AddRow(text, QVariant::fromValue(quintptr(scene.get())));
            // A name 120 wide asks for 164. The widest name decides.
            wanted = std::max(wanted, metrics.horizontalAdvance(scene->Name()) + 44);
        }
        try {
            // The former row has precedence; the scene index is used only when no tagged row was
            // selected. If the scene is no longer listed, the exception is dropped and the first
            // row is taken below.
            if (remembered.isValid()) {
                mSceneMenu->SelectRowWithTag(remembered);
            } else if (mSceneIndex >= 0 && mSceneIndex < SceneCount()) {
                mSceneMenu->SelectRowWithTag(QVariant::fromValue(quintptr(mScenes[std::size_t(mSceneIndex)].get())));
            }
        } catch (const Platform::InvalidArgumentException&) {
        }
        if (mSceneMenu->SelectedRowIndex() < 0 && mSceneMenu->RowCount() > 0) {
            mSceneMenu->SetSelectedRowIndex(0);
        }
    }
    if ((SceneCount() > 0) != mViewModeButton->HasScene()) {
        mViewModeButton->SetHasScene(SceneCount() > 0);
    }
    ViewControlsSetAppearance();
    if (!mSceneMenuDesiredSize) {
        mSceneMenuDesiredSize = QSizeF(80, 20);
    }
    const double limit = mControlsRect ? mControlsRect->width() : double(Width() - 12);
    // The lower bound of 80 is applied last and so wins: 300 wanted with a limit of 188 gives 188,
    // but with a limit of 60 gives 80.
    mSceneMenuDesiredSize->setWidth(std::max(std::min(wanted, limit), 80.0));
    ViewControlsFitWithinControlsRect();
    SceneMenuShowHide();
}

// Lays out button, menu and progress wheel from left to right. Each one placed moves the left edge
// of the remaining row past itself by 6 more, so the order of the blocks is the order on screen.
void ZephralPreview::ViewControlsFitWithinControlsRect()
{
    if (!mControlsRect || !(mControlsRect->width() * mControlsRect->height() > 0)) {
        return;
    }
    try {
        // The controls rectangle is relative to the preview, while the controls are its siblings,
        // so the preview's own position is added.
        QRectF r(Left() + mControlsRect->left(), Top() + mControlsRect->top(), mControlsRect->width(),
                 mControlsRect->height());
        const auto centred = [&](std::int64_t height) {
            // Rounds to whole units: a row at 10 with height 29 and a control of height 24 leave
            // 5, half of which is 2, so the control is placed at 12.
            return static_cast<std::int64_t>(r.top()) + static_cast<std::int64_t>(std::trunc(r.height() - height)) / 2;
        };
        if (mViewModeButton) {
            mViewModeButton->SetBounds(static_cast<std::int64_t>(r.left()), centred(mViewModeButton->Height()),
                                       mViewModeButton->Width(), mViewModeButton->Height());
            r.setLeft(r.left() + mViewModeButton->Width() + 6);
        }
        if (mSceneMenu) {
            std::int64_t menuWidth = mSceneMenu->Width();
            if (mSceneMenuDesiredSize) {
                // The menu gives way when the row is short: it gets what the button left over,
                // even if it wanted more.
                menuWidth = static_cast<std::int64_t>(std::min(r.width(), mSceneMenuDesiredSize->width()));
            }
            mSceneMenu->SetBounds(static_cast<std::int64_t>(r.left()), centred(mSceneMenu->Height()) + 1, menuWidth,
                                  mSceneMenu->Height());
            // A hidden menu keeps its place too, so the wheel does not move when the menu is shown
            // or hidden.
            r.setLeft(r.left() + mSceneMenu->Width() + 6);
        }
        if (mSceneThreadProgressWheel) {
            mSceneThreadProgressWheel->SetBounds(
                static_cast<std::int64_t>(r.left()), centred(mSceneThreadProgressWheel->Height()),
                mSceneThreadProgressWheel->Width(), mSceneThreadProgressWheel->Height());
        }
    } catch (const Platform::RuntimeException&) {
    }
}

void ZephralPreview::ViewControlsSetAppearance()
{
    const bool system = Platform::Appearance::IsDarkMode();
    const bool background = BackgroundIsDark();
    // Colours are forced only where the system's appearance and the preview's background disagree:
    // a dark system over a light background gives light controls. Where they agree, forcing is
    // undone.
    if (system && !background) {
        mControlsAppearance = ForcedAppearance::Light;
    } else if (!system && background) {
        mControlsAppearance = ForcedAppearance::Dark;
    } else {
        mControlsAppearance = ForcedAppearance::None;
    }
    Force(mViewModeButton, mControlsAppearance);
    Force(mSceneMenu, mControlsAppearance);
}

void ZephralPreview::SceneMenuShowHide()
{
    if (mSceneMenu) {
        // Needs both the scene view and at least one scene, so it is called after a change of the
        // list as well.
        mSceneMenu->SetVisible(mViewMode == ViewModes::Scene && SceneCount() > 0);
    }
}

void ZephralPreview::ViewModeButtonPressed()
{
    if (mViewModeButton) {
        SetViewMode(mViewModeButton->ViewMode());
    }
}

void ZephralPreview::Relayout()
{
    // The rectangles are computed first because the controls are fitted into one of them.
    ComputeRects();
    if (mShowControls) {
        ViewControlsFitWithinControlsRect();
    }
}

} // namespace ZephralPreview
