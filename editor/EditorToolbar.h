#pragma once
// The editor window's toolbar in its four variants: Color, Text, Finishing,
// Export, Print and the EPS drag-out item on every one, the Advanced sheet
// and the batch generator where the editor has them.
//
// Opening (once, when the editor window adds it) installs the drag-out view
// in the "MacDragButton" item, builds the Export and Print menus and applies
// the common look. A pressed item or a chosen menu entry goes first to the
// Pressed or MenuItemSelected handler; when that does not take it, the
// toolbar acts on its own items for the editor window that holds it.

#include <QImage>
#include <QString>
#include <QStringList>
#include <QToolBar>
#include <functional>
#include <memory>

class ArtisticLayer;
class EditorToolbarDragPipView;
class QMenu;
class SymbologyEditorWindow;
class SymbologySettingsWindow;

class EditorToolbar : public QToolBar {
    Q_OBJECT
public:
    explicit EditorToolbar(QWidget* parent = nullptr);
    ~EditorToolbar() override;

    // The variant's class name ("EditorToolbarMacAdvanced").
    virtual QString ClassName() const { return QStringLiteral("EditorToolbar"); }
    // The names of the items, in toolbar order.
    QStringList ItemNames() const;
    // The first item of that name (ignoring letter case); null for none.
    QAction* Item(const QString& name) const;
    // The last item of that name, so of two the one added later; null for none.
    QAction* ButtonByName(const QString& name) const;
    // Presses the item of that name as a click does; false when there is none.
    bool Press(const QString& name);
    // Chooses the entry with that tag in the named item's menu as a click
    // does; false when the item or the entry is not there.
    bool ChooseMenuItem(const QString& itemName, const QString& tag);

    // Runs the opening steps; later calls do nothing.
    void Open();
    // The drag-out view installed at opening; null before, or when the
    // toolbar has no drag-out item.
    EditorToolbarDragPipView* MacDragView() const { return mDragView; }
    // The artwork layer of the editor window that holds the toolbar; null
    // when it is not in an editor window or the editor has no layer.
    virtual std::shared_ptr<ArtisticLayer> MacGetFinishingForDrag() const;

    // True when the item was handled.
    std::function<bool(EditorToolbar& toolbar, const QString& itemName)> Pressed;
    // True when the menu entry was handled.
    std::function<bool(EditorToolbar& toolbar, const QString& itemName, const QString& tag)> MenuItemSelected;
    // Raised last in Open.
    std::function<void(EditorToolbar& toolbar)> Opening;

    // Where the items' pictures come from (the application installs its
    // pictures); items have no picture without one.
    static void SetPictureSource(std::function<QImage(const QString& name)> source);
    static QImage ProjectPicture(const QString& name);
    // The same picture made for a place of that many pixels, when the
    // application installs a source for it; else the picture above.
    static void SetSizedPictureSource(std::function<QImage(const QString& name, const QSize& pixels)> source);
    static QImage ProjectPicture(const QString& name, const QSize& pixels);

    // The settings sheets that items open ("ColorButton", "FinishingButton",
    // "TextButton"), installed by the library that holds them. A press of such
    // an item shows the sheet modal over the editor on the editor's layer and,
    // once it has closed, asks the editor for its delayed preview update. An
    // empty opener removes the item's sheet.
    using SheetOpener = std::function<void(const std::shared_ptr<ArtisticLayer>& layer, SymbologyEditorWindow& editor)>;
    static void SetSheetOpener(const QString& itemName, SheetOpener opener);
    static bool HasSheetOpener(const QString& itemName);
    // The sheet an item opens, made on the layer and not shown, so that its
    // controls' declarations can be read (SheetKeys); installed beside the
    // opener, and removed with it. Null without one; the caller owns it.
    using SheetMaker = std::function<SymbologySettingsWindow*(const std::shared_ptr<ArtisticLayer>& layer)>;
    static void SetSheetMaker(const QString& itemName, SheetMaker maker);
    static SymbologySettingsWindow* MakeSheet(const QString& itemName, const std::shared_ptr<ArtisticLayer>& layer);
    // The items that open sheets of their own, in no particular order.
    static QStringList SheetItems();

protected:
    enum class ItemKinds { PushButton, DropDownMenu, FlexibleSpace };
    void AddItem(const QString& name, const QString& caption, ItemKinds kind, const QString& picture);

private:
    void ItemPressed(const QString& name);
    void MenuEntryChosen(const QString& itemName, const QString& tag);
    void InstallDragView();
    void BuildDropDownMenus();
    void ApplyStyle();
    SymbologyEditorWindow* ParentSymbologyEditorWindow() const;

    bool mOpened = false;
    EditorToolbarDragPipView* mDragView = nullptr;
};

// Color, Text, Finishing, two flexible spaces, Export, Print and the EPS
// drag-out item; the variants add Advanced first and the batch item after
// Finishing.
class EditorToolbarMac : public EditorToolbar {
public:
    EditorToolbarMac();
    QString ClassName() const override { return QStringLiteral("EditorToolbarMac"); }

protected:
    void AddCommonItems(bool advanced, bool batch);
    struct NoItems {};
    explicit EditorToolbarMac(NoItems) {}
};

class EditorToolbarMacAdvanced : public EditorToolbarMac {
public:
    EditorToolbarMacAdvanced();
    QString ClassName() const override { return QStringLiteral("EditorToolbarMacAdvanced"); }
};

class EditorToolbarMacVantrel : public EditorToolbarMac {
public:
    EditorToolbarMacVantrel();
    QString ClassName() const override { return QStringLiteral("EditorToolbarMacVantrel"); }
};

class EditorToolbarMacAdvancedVantrel : public EditorToolbarMac {
public:
    EditorToolbarMacAdvancedVantrel();
    QString ClassName() const override { return QStringLiteral("EditorToolbarMacAdvancedVantrel"); }
};
