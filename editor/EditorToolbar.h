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

#include "editor/SheetKeys.h"

#include <QImage>
#include <QString>
#include <QStringList>
#include <QToolBar>
#include <functional>
#include <memory>
#include <vector>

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
    // when it is not in an editor window, the editor has no layer, or its
    // output is refused (the refusal then shown, as Save As shows it).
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

    // A settings sheet that an item opens. open shows it modal over the
    // editor on the editor's layer; once it has closed the toolbar asks the
    // editor for its delayed preview update. A sheet of the editor's own
    // (ofEditor, the Advanced sheet) is opened by the editor's press handler.
    // make builds it on a layer, not shown; declared gives, without building
    // it, its controls' declarations on a layer (SheetKeys): the same table its
    // constructor declares.
    using SheetOpener = std::function<void(const std::shared_ptr<ArtisticLayer>& layer, SymbologyEditorWindow& editor)>;
    using SheetMaker = std::function<SymbologySettingsWindow*(const std::shared_ptr<ArtisticLayer>& layer)>;
    using SheetDeclarations = std::function<std::vector<SheetKeys::Declared>(const ArtisticLayer& layer)>;
    struct Sheet {
        QString item;
        SheetOpener open;
        SheetMaker make;
        SheetDeclarations declared;
        bool ofEditor = false;
    };
    // The sheets the application's toolbars open ("ColorButton",
    // "FinishingButton", "TextButton"), installed at start-up by the library
    // that holds them; each toolbar takes them into its own list when made.
    static void InstallSheets(std::vector<Sheet> sheets);
    // Adds a sheet to this toolbar's list, in place of the item's own.
    void AddSheet(Sheet sheet);
    // The sheets of the toolbar's items, in toolbar order.
    std::vector<const Sheet*> Sheets() const;
    // The sheet the item opens; null for an item the toolbar has not or that
    // opens none.
    const Sheet* SheetOf(const QString& itemName) const;
    // The sheet's controls' declarations on the layer, read from its table
    // without building it; none without a layer or a table.
    static std::vector<SheetKeys::Declared> DeclaredOn(const Sheet& sheet, const std::shared_ptr<ArtisticLayer>& layer);
    // The item that opens the editor's Advanced sheet.
    static QString AdvancedItem() { return QStringLiteral("AdvancedButton"); }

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
    std::vector<Sheet> mSheets;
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
