/*
 * Builds the settings window, fills its controls from the stored preferences and the updater's
 * switches, and writes the user's choices back. Construction creates the controls and connects
 * their handlers; the Opening handlers then fill menus and samples, and the window's own Opening
 * handler finishes by selecting the stored values. A change of unit or checkerboard style is
 * stored and also passed on to previews in open windows, while the view mode reaches only this
 * window's sample. Toolbar presses switch pages and refit the height. Controls are looked up by
 * name on each use, so their names tie the code together.
 */
#include "preferences/SettingsWindow.h"

#include "catalogue/PreviewSettings.h"
#include "editor/SettingsToolbar.h"
#include "editor/SymbologyEditorWindow.h"
#include "editor/SymbologySettingsWindow.h"
#include "editor/preview/ZephralPreview.h"
#include "editor/preview/ZephralViewModeButton.h"
#include "platform/Errors.h"
#include "platform/forms/DesktopCheckBox.h"
#include "platform/forms/DesktopLabel.h"
#include "platform/forms/DesktopPagePanel.h"
#include "platform/forms/DesktopPopupMenu.h"
#include "platform/forms/DesktopRadioGroup.h"
#include "platform/forms/WindowFrame.h"
#include "preview3d/Scene.h"
#include "settings/Preferences.h"
#include "symbologies/code128/ZephralCode93.h"
#include "symbologies/eanupc/ZephralUPCA.h"

#include <QAction>
#include <QPointer>
#include <QSignalBlocker>
#include <algorithm>

using Platform::DesktopCheckBox;
using Platform::DesktopControl;
using Platform::DesktopLabel;
using Platform::DesktopMenuItem;
using Platform::DesktopPagePanel;
using Platform::DesktopPopupMenu;
using Platform::DesktopRadioGroup;
using Platform::DesktopWindow;
using ZephralPreview::CheckerboardStyles;
using ZephralPreview::Units;
using ZephralPreview::ViewModes;
using Preview = ZephralPreview::ZephralPreview;
using ZephralPreview::ZephralViewModeButton;

namespace {

constexpr std::int64_t kWidth = 456;
constexpr std::int64_t kHeight = 390;
// Used as the upper limit for both the width and the height.
constexpr std::int64_t kMaximumSide = 32000;
// Pages 0 and 1 hold the controls. The last page stays empty, and GoToPanel depends on that.
constexpr std::int64_t kPageCount = 3;
// Space left under the lowest visible control when PanelHeight works out a page's height.
constexpr std::int64_t kBottomMargin = 20;

// Where each control stands: its page of the panel, place and tab order.
struct ControlPlace {
    // Serves as the key for the placement and becomes the control's own name, so it must match the
    // string its accessor looks up.
    const char* name;
    std::int64_t page, left, top, width, height, tabIndex;
};
// The columns follow the field order: page, left, top, width, height, tab index. Each name given
// to put in CreateControls0 must have a row here, since the row found is used without a test.
constexpr ControlPlace kPlaces[] = {
    {"GeneralCheckForUpdatesWin", 1, 20, 121, 255, 20, 1},
    {"GeneralCheckForUpdatesMac", 1, 20, 20, 255, 80, 0},
    {"ViewModePreview", 0, 202, 20, 234, 169, 2},
    {"CheckerboardPreview", 0, 202, 201, 234, 169, 7},
    {"ViewModeButton", 0, 20, 101, 170, 24, 1},
    {"ViewModeLabel", 0, 20, 83, 170, 16, 0},
    {"PreviewDimensionsUnitMenu", 0, 20, 310, 170, 20, 6},
    {"PreviewDimensionsUnitLabel", 0, 20, 291, 170, 16, 5},
    {"CheckerboardStyleMenu", 0, 20, 259, 170, 20, 4},
    {"CheckerboardStyleLabel", 0, 20, 241, 170, 16, 3},
};

const QStringList& UpdateChoices()
{
    // The order is the meaning: an entry's position is the index into kUpdateChoiceSwitches, and
    // GeneralCheckForUpdatesMac_Opening picks 0, 1 or 2 by the same order. Texts and switch rows
    // have to be moved together.
    static const QStringList choices = {QStringLiteral("Automatically download and install"),
                                        QStringLiteral("Just notify if there are updates"),
                                        QStringLiteral("Don\u2019t check for updates")};
    return choices;
}

// The switches each update choice sets: check automatically, download automatically.
constexpr bool kUpdateChoiceSwitches[3][2] = {{true, true}, {true, false}, {false, false}};

UpdateSwitches& Switches()
{
    // One set for the whole program, shared by all the handlers that read or change the updater's
    // state.
    static UpdateSwitches switches;
    return switches;
}

bool AutomaticChecks()
{
    // A switch that was not supplied counts as off, so a program without an updater shows the last
    // choice.
    return Switches().AutomaticChecks && Switches().AutomaticChecks();
}

bool AutomaticUpdates()
{
    return Switches().AutomaticUpdates && Switches().AutomaticUpdates();
}

QPointer<SettingsWindow>& SharedInstance()
{
    // A QPointer becomes null by itself when the window is deleted, so Instance never finds a
    // dangling pointer here.
    static QPointer<SettingsWindow> window;
    return window;
}

// Finds a control of the panel by name and throws when there is none, so the accessors built on it
// never return null and their callers need no check.
template <class T>
T* PageControl(const DesktopPagePanel* panel, const char* name)
{
    T* control = panel ? panel->Control<T>(QString::fromLatin1(name)) : nullptr;
    if (!control) {
        throw Platform::NilObjectException(QStringLiteral("No control ") + QString::fromLatin1(name) +
                                           QStringLiteral("."));
    }
    return control;
}

// The labels' look: small bold system type in black (white in the dark appearance).
void ApplyLabelDesign(DesktopLabel* label, const char* text)
{
    label->SetTextColor(Platform::ColorGroup(QColor(0, 0, 0), QColor(255, 255, 255)));
    label->SetText(QString::fromUtf8(text));
    label->SetMultiline(false);
    label->SetSelectable(false);
    label->SetFontName(QStringLiteral("SmallSystem"));
    label->SetFontSize(0);
    label->SetBold(true);
}

// The samples start from nothing: the Opening handlers give them their barcode and view.
void ApplyPreviewDesign(Preview* preview)
{
    preview->SetViewMode(ViewModes::Blank);
    preview->SetCheckerboardStyle(CheckerboardStyles::Auto);
    preview->SetUnit(Units::Millimeters);
    preview->SetBackgroundColor(ZephralPreview::BackgroundColors::Auto);
    preview->SetScaleFactor(0);
    preview->SetSceneIndex(0);
    preview->SetShowControls(false);
    preview->SetShowDimensions(false);
    preview->SetShowScale(false);
    preview->SetSceneInterpolationToPreferredScale(false);
    preview->SetErrorMessage(QString());
    preview->SetBorder(false);
    preview->SetAllowFocus(false);
}

} // namespace

SettingsWindow* SettingsWindow::Instance()
{
    // Has to be a reference: the assignment below must reach the shared pointer, or each call
    // would create another window.
    QPointer<SettingsWindow>& window = SharedInstance();
    // A window that was merely hidden by CancelClosing is not replaced, and so comes back with its
    // controls as they were.
    if (!window || window->IsClosed()) {
        window = DesktopWindow::Create<SettingsWindow>();
    }
    return window;
}

void SettingsWindow::SetUpdateSwitches(UpdateSwitches switches)
{
    // Replaces the whole set. The radio group reads the state in its Opening handler, so switches
    // supplied later are used for writing but do not change the choice already shown.
    Switches() = std::move(switches);
}

// ---- Accessors ----

DesktopPagePanel* SettingsWindow::Panel() const
{
    // Fails until CreateControls0 has added the panel, and with it fail all the page accessors
    // below.
    auto* panel = Control<DesktopPagePanel>(QStringLiteral("Panel"));
    if (!panel) {
        throw Platform::NilObjectException(QStringLiteral("No control Panel."));
    }
    return panel;
}

DesktopCheckBox* SettingsWindow::GeneralCheckForUpdatesWin() const
{
    return PageControl<DesktopCheckBox>(Panel(), "GeneralCheckForUpdatesWin");
}

DesktopRadioGroup* SettingsWindow::GeneralCheckForUpdatesMac() const
{
    return PageControl<DesktopRadioGroup>(Panel(), "GeneralCheckForUpdatesMac");
}

Preview* SettingsWindow::ViewModePreview() const
{
    return PageControl<Preview>(Panel(), "ViewModePreview");
}

Preview* SettingsWindow::CheckerboardPreview() const
{
    return PageControl<Preview>(Panel(), "CheckerboardPreview");
}

ZephralViewModeButton* SettingsWindow::ViewModeButton() const
{
    return PageControl<ZephralViewModeButton>(Panel(), "ViewModeButton");
}

DesktopLabel* SettingsWindow::ViewModeLabel() const
{
    return PageControl<DesktopLabel>(Panel(), "ViewModeLabel");
}

DesktopPopupMenu* SettingsWindow::PreviewDimensionsUnitMenu() const
{
    return PageControl<DesktopPopupMenu>(Panel(), "PreviewDimensionsUnitMenu");
}

DesktopLabel* SettingsWindow::PreviewDimensionsUnitLabel() const
{
    return PageControl<DesktopLabel>(Panel(), "PreviewDimensionsUnitLabel");
}

DesktopPopupMenu* SettingsWindow::CheckerboardStyleMenu() const
{
    return PageControl<DesktopPopupMenu>(Panel(), "CheckerboardStyleMenu");
}

DesktopLabel* SettingsWindow::CheckerboardStyleLabel() const
{
    return PageControl<DesktopLabel>(Panel(), "CheckerboardStyleLabel");
}

// ---- Construction ----

void SettingsWindow::CreateControls()
{
    // The frame comes first, then the controls, and the window's Opening handler last, because
    // that handler uses both the toolbar and the page controls.
    Layout();
    CreateControls0();
    AddMenuHandlers();
    connect(this, &DesktopWindow::Opening, this, &SettingsWindow::Event_Opening);
}

void SettingsWindow::Layout()
{
    // Resizeable is not called, so the user cannot resize the window; its height changes only
    // through SetContentSize. The two commands named are the ones the tool window keeps.
    Platform::WindowFrame(Types::Document, QStringLiteral("Settings"))
        .ToolWindow({QStringLiteral("FileClose"), QStringLiteral("FileQuit")})
        .Buttons(Platform::WindowFrame::Close)
        .Limits(QSize(kWidth, kHeight), QSize(kMaximumSide, kMaximumSide))
        .Content(QSize(kWidth, kHeight))
        .OnMainScreen()
        .ApplyTo(*this);
}

void SettingsWindow::CreateControls0()
{
    auto* panel = new DesktopPagePanel;
    panel->SetName(QStringLiteral("Panel"));
    AddControl(panel);
    panel->SetBounds(0, 0, kWidth, kHeight);
    panel->SetTabIndex(0);
    // The pages are set up before put assigns controls to them.
    panel->SetPanelCount(kPageCount);
    panel->SetSelectedPanelIndex(0);

    // Names a control, places it on its page and gives it the design values
    // every control of the panel shares.
    auto put = [panel](DesktopControl* control, const char* name) {
        // For "ViewModeButton" this finds page 0, left 20, top 101, width 170 and height 24. The
        // comparison is exact, including letter case.
        const ControlPlace& place = *std::find_if(std::begin(kPlaces), std::end(kPlaces),
                                                  [name](const ControlPlace& p) { return qstrcmp(p.name, name) == 0; });
        control->SetName(QString::fromLatin1(name));
        control->SetBounds(place.left, place.top, place.width, place.height);
        control->SetTabIndex(place.tabIndex);
        control->SetLocks(true, true, false, false);
        control->SetEnabled(true);
        control->SetTooltip(QString());
        panel->AddControl(control, place.page);
    };

    auto* checkBox = new DesktopCheckBox;
    put(checkBox, "GeneralCheckForUpdatesWin");
    checkBox->SetCaption(QStringLiteral("Check for software updates"));
    checkBox->SetValue(false);
    checkBox->SetVisible(false); // the radio group stands for it on this platform
    connect(checkBox, &DesktopCheckBox::Opening, this, [] {});
    connect(checkBox, &DesktopCheckBox::ValueChanged, this, [] {});

    auto* updates = new DesktopRadioGroup;
    put(updates, "GeneralCheckForUpdatesMac");
    updates->SetOrientation(DesktopRadioGroup::Orientations::Vertical);
    updates->AddItems(UpdateChoices());
    // Connected after the items were added, so filling the group cannot be taken for a choice and
    // change the updater's switches.
    connect(updates, &DesktopRadioGroup::Opening, this, &SettingsWindow::GeneralCheckForUpdatesMac_Opening);
    connect(updates, &DesktopRadioGroup::SelectionChanged, this,
            &SettingsWindow::GeneralCheckForUpdatesMac_SelectionChanged);

    auto* viewModePreview = new Preview;
    put(viewModePreview, "ViewModePreview");
    ApplyPreviewDesign(viewModePreview);
    connect(viewModePreview, &Preview::Opening, this, &SettingsWindow::ViewModePreview_Opening);

    auto* checkerboardPreview = new Preview;
    put(checkerboardPreview, "CheckerboardPreview");
    ApplyPreviewDesign(checkerboardPreview);
    connect(checkerboardPreview, &Preview::Opening, this, &SettingsWindow::CheckerboardPreview_Opening);
    // Connected after ApplyPreviewDesign has set the first unit: the handler looks up the unit
    // menu, which is created further down, and the accessor would throw.
    connect(checkerboardPreview, &Preview::UnitChanged, this, &SettingsWindow::CheckerboardPreview_UnitChanged);

    auto* button = new ZephralViewModeButton;
    put(button, "ViewModeButton");
    button->SetSelectionStyle(Platform::DesktopSegmentedButton::SelectionStyles::Single);
    button->SetHasScene(true); // adds nothing yet: the button has no segments before it opens
    button->SetViewMode(ViewModes::Blank);
    button->AddSegment(QString());
    connect(button, &ZephralViewModeButton::Opening, this, &SettingsWindow::ViewModeButton_Opening);
    connect(button, &ZephralViewModeButton::Pressed, this, &SettingsWindow::ViewModeButton_Pressed);

    auto* viewModeLabel = new DesktopLabel;
    put(viewModeLabel, "ViewModeLabel");
    ApplyLabelDesign(viewModeLabel, "Default View Mode");

    auto* unitMenu = new DesktopPopupMenu;
    put(unitMenu, "PreviewDimensionsUnitMenu");
    connect(unitMenu, &DesktopPopupMenu::Opening, this, &SettingsWindow::PreviewDimensionsUnitMenu_Opening);
    connect(unitMenu, &DesktopPopupMenu::SelectionChanged, this,
            &SettingsWindow::PreviewDimensionsUnitMenu_SelectionChanged);

    auto* unitLabel = new DesktopLabel;
    put(unitLabel, "PreviewDimensionsUnitLabel");
    ApplyLabelDesign(unitLabel, "Preview Units");

    auto* styleMenu = new DesktopPopupMenu;
    put(styleMenu, "CheckerboardStyleMenu");
    connect(styleMenu, &DesktopPopupMenu::Opening, this, &SettingsWindow::CheckerboardStyleMenu_Opening);
    connect(styleMenu, &DesktopPopupMenu::SelectionChanged, this,
            &SettingsWindow::CheckerboardStyleMenu_SelectionChanged);

    auto* styleLabel = new DesktopLabel;
    put(styleLabel, "CheckerboardStyleLabel");
    ApplyLabelDesign(styleLabel, "Checkerboard Style");

    // The toolbar is the window's; the content area keeps its size when it comes in.
    mToolbar = new SettingsToolbar;
    mToolbar->setObjectName(QStringLiteral("SettingsToolbar1"));
    // The callback captures the window, which is fine for its lifetime because addToolBar makes
    // the toolbar a child of the window.
    mToolbar->Pressed = [this](SettingsToolbar&, QAction* item) { SettingsToolbar1_Pressed(item); };
    addToolBar(Qt::TopToolBarArea, mToolbar);
    SetContentSize(kWidth, kHeight);
}

void SettingsWindow::AddMenuHandlers()
{
    // Closing by menu command ends in hiding when CancelClosing is asked, so the same window can
    // be shown again.
    AddMenuHandler(QStringLiteral("FileClose"), [this] {
        Close();
        return true;
    });
}

// Opening the toolbar selects a page through SettingsToolbar1_Pressed, so the panel and its
// controls must exist by then. LoadState comes last because it selects a row that
// CheckerboardStyleMenu_Opening must have added before.
void SettingsWindow::Event_Opening()
{
    // The toolbar opens last of the controls, pressing General.
    mToolbar->Open();
    MacPreferencesToolbarStyle();
    WindowsLayoutSparkleSettings();
    LoadState();
}

bool SettingsWindow::CancelClosing(bool appQuitting)
{
    // When the application quits the close goes ahead; a refusal here would hold up the quitting.
    if (appQuitting) {
        return false;
    }
    // Otherwise the window is hidden and the close is held back, which keeps the shared instance
    // alive for the next Instance call.
    hide();
    return true;
}

// ---- Update checking ----

void SettingsWindow::GeneralCheckForUpdatesMac_Opening()
{
    // Starts from "don't check". The download switch matters only while checks are on: checks on
    // and downloads off give 1, both on give 0, and checks off give 2 whatever the download switch
    // says.
    std::int64_t choice = 2;
    if (AutomaticChecks()) {
        choice = AutomaticUpdates() ? 0 : 1;
    }
    // Showing the updater's state is no choice of the user's: nothing is written back.
    const QSignalBlocker blocker(GeneralCheckForUpdatesMac());
    // Without a setter for automatic downloads the first choice could not be carried out, so it is
    // greyed out.
    GeneralCheckForUpdatesMac()->SetItemEnabled(0, static_cast<bool>(Switches().SetAutomaticUpdates));
    GeneralCheckForUpdatesMac()->SetSelectedIndex(choice);
}

void SettingsWindow::GeneralCheckForUpdatesMac_SelectionChanged(std::int64_t index)
{
    // Drops an index outside the three rows, such as -1 for no selection, before it is used on the
    // array.
    if (index < 0 || index >= static_cast<std::int64_t>(std::size(kUpdateChoiceSwitches))) {
        return;
    }
    // The first choice needs the download setter. Returning here also leaves the check switch
    // alone, so the choice is never half applied.
    if (index == 0 && !Switches().SetAutomaticUpdates) {
        return;
    }
    // Index 1 gives {true, false}: look for updates, but do not download them. The first value
    // goes to the checks and the second to the downloads.
    const bool* values = kUpdateChoiceSwitches[index];
    // Each setter is optional, so with only this one present, choices 1 and 2 still turn the
    // checks on and off.
    if (Switches().SetAutomaticChecks) {
        Switches().SetAutomaticChecks(values[0]);
    }
    if (Switches().SetAutomaticUpdates) {
        Switches().SetAutomaticUpdates(values[1]);
    }
}

// ---- Preview samples ----

void SettingsWindow::ViewModePreview_Opening()
{
    Preview* preview = ViewModePreview();
    auto encoder = std::make_shared<ZephralUPCA>();
    encoder->SetValue(QStringLiteral("123456789012"));
    encoder->SetTransparent(true); // the bars stand on the checkerboard or the photograph
    preview->SetPreview(encoder, Preview::ClampedScale(devicePixelRatioF()), QString());
    // After SetPreview, which takes the size from the encoder: placed in a
    // scene by its shape, not at true size.
    preview->SetSizeMillimeters(std::nullopt);
    preview->SetSceneInterpolationToPreferredScale(false);
    preview->SetShowControls(false);
    preview->SetShowScale(false);
    preview->SetShowDimensions(false);
    // Starts in the stored default mode; later changes come from ViewModeButton_Pressed.
    preview->SetViewMode(Preferences::ViewMode());
    preview->SetCheckerboardStyle(Preferences::CheckerboardStyle());
    // One mock-up scene: "Retail Box", else "Small Box", among the UPC-A scenes.
    try {
        // The names are the outer loop, so "Retail Box" wins wherever it stands: with scenes
        // listed as "Small Box", "Retail Box", the first pass skips the former and takes the
        // latter. Once a scene is chosen the null test blocks further matches, and so the second
        // name cannot replace the first.
        std::shared_ptr<PhysicalPreview::Scene> chosen;
        for (const char* name : {"Retail Box", "Small Box"}) {
            for (const auto& scene : PhysicalPreview::Scene::ForSymbology(QStringLiteral("UPC-A"))) {
                if (!chosen && scene->Name().compare(QLatin1String(name), Qt::CaseInsensitive) == 0) {
                    chosen = scene;
                }
            }
        }
        // With no match the preview gets no scenes at all, and the sample still works in its other
        // modes.
        if (chosen) {
            const std::vector<std::shared_ptr<PhysicalPreview::Scene>> scenes{chosen};
            preview->AddScenes(&scenes, QStringLiteral("UPC-A"));
            // The scene can be selected only once AddScenes has handed it to the preview.
            preview->SelectScene(chosen);
        }
    } catch (const Platform::RuntimeException&) {
        // The sample goes without a scene.
    }
}

void SettingsWindow::CheckerboardPreview_Opening()
{
    Preview* preview = CheckerboardPreview();
    auto encoder = std::make_shared<ZephralCode93>();
    encoder->SetValue(QStringLiteral("BARCODE"));
    encoder->SetDPI(600); // the resolution the Pixels unit counts in
    preview->SetPreview(encoder, Preview::ClampedScale(devicePixelRatioF()), QString());
    preview->SetShowControls(false);
    preview->SetShowScale(false);
    // Dimensions are shown on this sample so that a change of the preview unit can be seen at
    // once.
    preview->SetShowDimensions(true);
    // Fixed, not taken from the preferences: this sample must keep showing the checkerboard
    // whichever default view mode is chosen.
    preview->SetViewMode(ViewModes::Checkerboard);
    preview->SetCheckerboardStyle(Preferences::CheckerboardStyle());
}

void SettingsWindow::CheckerboardPreview_UnitChanged()
{
    // The unit menu's selection stores the unit and applies it everywhere.
    try {
        // The unit goes through the same cast as the tags in PreviewDimensionsUnitMenu_Opening, so
        // that the two compare equal.
        PreviewDimensionsUnitMenu()->SelectRowWithTag(
            QVariant::fromValue<qint64>(static_cast<qint64>(CheckerboardPreview()->Unit())));
    } catch (const Platform::InvalidArgumentException&) {
        // No row has that unit: the menu keeps its selection.
    }
}

void SettingsWindow::ViewModeButton_Opening()
{
    // Repeats the call made at construction, because only now does the button have segments for it
    // to act on.
    ViewModeButton()->SetHasScene(true);
}

void SettingsWindow::ViewModeButton_Pressed()
{
    const ViewModes mode = ViewModeButton()->ViewMode();
    // Stored as the default and shown on this window's sample only. Previews in other open windows
    // keep their mode, unlike after a change of unit or style.
    Preferences::SetViewMode(mode);
    ViewModePreview()->SetViewMode(mode);
}

// ---- Units and checkerboard style ----

void SettingsWindow::PreviewDimensionsUnitMenu_Opening()
{
    DesktopPopupMenu* menu = PreviewDimensionsUnitMenu();
    // Each row carries its unit's number as a tag, and the selection is read and set by that tag,
    // so the rows can be reordered or renamed without changing what is stored.
    for (const Units unit : {Units::Millimeters, Units::Inches, Units::Pixels}) {
        menu->AddRow(Zephral::StringValue(unit));
        menu->SetRowTagAt(menu->LastRowIndex(), QVariant::fromValue<qint64>(static_cast<qint64>(unit)));
    }
    try {
        menu->SelectRowWithTag(QVariant::fromValue<qint64>(static_cast<qint64>(Preferences::PreviewUnits())));
    } catch (const Platform::InvalidArgumentException&) {
        // A stored unit that is not among the three rows falls back to the first, millimetres.
        menu->SetSelectedRowIndex(0);
    }
}

void SettingsWindow::PreviewDimensionsUnitMenu_SelectionChanged(const DesktopMenuItem& item)
{
    // A cleared selection has no tag to read, so the stored unit stays.
    if (item.IsNull()) {
        return;
    }
    Preferences::SetPreviewUnits(static_cast<Units>(item.Tag().toLongLong()));
    // Read back after storing, so the previews show the unit the preferences actually report.
    const Units unit = Preferences::PreviewUnits();
    for (DesktopWindow* window : OpenWindows()) {
        // findChildren searches the whole tree below the window, so previews nested in panels are
        // found, including both samples here.
        for (Preview* preview : window->findChildren<Preview*>()) {
            preview->SetUnit(unit);
        }
    }
}

void SettingsWindow::CheckerboardStyleMenu_Opening()
{
    DesktopPopupMenu* menu = CheckerboardStyleMenu();
    // Adds one row for each of the values 0 to 5, with the value itself as the tag. No row is
    // selected here; LoadState does that once the window opens.
    for (std::int64_t value = 0; value <= 5; ++value) {
        CheckerboardStyles style;
        // Fills in style from the number; the variable has no value before this call.
        Zephral::IntegerValue(style, value);
        menu->AddRow(Zephral::StringValue(style));
        menu->SetRowTagAt(menu->LastRowIndex(), QVariant::fromValue<qint64>(value));
    }
}

void SettingsWindow::CheckerboardStyleMenu_SelectionChanged(const DesktopMenuItem& item)
{
    if (item.IsNull()) {
        return;
    }
    CheckerboardStyles style;
    // Reverses the tagging done in CheckerboardStyleMenu_Opening: a row tagged 3 gives the style
    // whose number is 3.
    Zephral::IntegerValue(style, item.Tag().toLongLong());
    ViewModePreview()->SetCheckerboardStyle(style);
    CheckerboardPreview()->SetCheckerboardStyle(style);
    Preferences::SetCheckerboardStyle(style);
    // Only the editors' and the sheets' previews follow; this window's samples were set above.
    for (DesktopWindow* window : OpenWindows()) {
        // A window of neither type gives null from both casts and is passed over.
        if (dynamic_cast<SymbologyEditorWindow*>(window) || dynamic_cast<SymbologySettingsWindow*>(window)) {
            for (Preview* preview : window->findChildren<Preview*>()) {
                preview->SetCheckerboardStyle(style);
            }
        }
    }
}

void SettingsWindow::LoadState()
{
    // Shows the stored mode on the button, matching what ViewModePreview_Opening gave the sample.
    ViewModeButton()->SetViewMode(Preferences::ViewMode());
    try {
        CheckerboardStyleMenu()->SelectRowWithTag(
            QVariant::fromValue<qint64>(Zephral::IntegerValue(Preferences::CheckerboardStyle())));
    } catch (const Platform::InvalidArgumentException&) {
        // When no row carries the stored style, the first row, tagged 0, is selected instead.
        CheckerboardStyleMenu()->SetSelectedRowIndex(0);
    }
}

std::vector<DesktopWindow*> SettingsWindow::OpenWindows()
{
    std::vector<DesktopWindow*> windows = DesktopWindow::Windows();
    // Adds this window only if the list lacks it, so its samples always follow a unit change and
    // are not visited twice.
    if (std::find(windows.begin(), windows.end(), this) == windows.end()) {
        windows.push_back(this);
    }
    return windows;
}

// ---- Pages ----

void SettingsWindow::SettingsToolbar1_Pressed(QAction* item)
{
    // Buttons and pages share their numbering, so the position of the pressed button is the page
    // to show. An action that belongs to no button changes nothing.
    for (std::int64_t i = 0; i <= mToolbar->Count() - 1; ++i) {
        if (mToolbar->ButtonAt(i) == item) {
            GoToPanel(i);
            return;
        }
    }
}

void SettingsWindow::GoToPanel(std::int64_t index)
{
    DesktopPagePanel* panel = Panel();
    // The last page is not a valid target: with three pages only 0 and 1 are accepted, and a press
    // of a further button is ignored.
    if (index < 0 || index > panel->PanelCount() - 2) {
        return;
    }
    // The empty last page shows while the height changes.
    panel->SetSelectedPanelIndex(panel->PanelCount() - 1);
    // A short page does not pull the window below its minimum height.
    const std::int64_t height = std::max(PanelHeight(index), MinimumHeight());
    SetContentSize(Width(), height);
    // The page appears only after the resize, so its controls are not seen while the height is
    // changing.
    panel->SetSelectedPanelIndex(index);
}

// The height a page needs: the lowest bottom edge among its visible controls plus the margin. On
// page 0 the checkerboard sample ends at 201 + 169 = 370, which gives 390, the same as kHeight. On
// page 1 the hidden check box does not count, so the radio group decides with 20 + 80 = 100, which
// gives 120. A page without visible controls comes to the margin alone.
std::int64_t SettingsWindow::PanelHeight(std::int64_t index) const
{
    std::int64_t bottom = 0;
    const DesktopPagePanel* panel = Panel();
    for (const DesktopControl* control : panel->Controls()) {
        if (control->Visible() && panel->PageOf(control) == index) {
            bottom = std::max(bottom, control->Top() + control->Height());
        }
    }
    return bottom + kBottomMargin;
}

void SettingsWindow::MacPreferencesToolbarStyle()
{
    // The look of a preferences window's toolbar: captions under the pictures.
    mToolbar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    // The toolbar is the only way between the pages, so it can be neither dragged away nor
    // detached.
    mToolbar->setMovable(false);
    mToolbar->setFloatable(false);
    // Disables the show/hide entry that a main window offers in its context menu, so the user
    // cannot hide the toolbar and lose access to the other page.
    mToolbar->toggleViewAction()->setEnabled(false);
}
