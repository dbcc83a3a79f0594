#include "editor/EditorToolbar.h"

#include "editor/SymbologyEditorWindow.h"

#include <QAction>

EditorToolbar::EditorToolbar(QWidget* parent) : QToolBar(parent)
{
    setObjectName(QStringLiteral("EditorToolbar"));
    setMovable(false);
    setFloatable(false);
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
}

void EditorToolbar::AddItem(const QString& name, const QString& caption)
{
    QAction* action = addAction(caption);
    action->setObjectName(name);
    connect(action, &QAction::triggered, this, [this, name] { ItemPressed(name); });
}

QStringList EditorToolbar::ItemNames() const
{
    QStringList names;
    for (QAction* action : actions()) {
        if (!action->objectName().isEmpty()) {
            names << action->objectName();
        }
    }
    return names;
}

QAction* EditorToolbar::Item(const QString& name) const
{
    for (QAction* action : actions()) {
        if (action->objectName().compare(name, Qt::CaseInsensitive) == 0) {
            return action;
        }
    }
    return nullptr;
}

bool EditorToolbar::Press(const QString& name)
{
    QAction* action = Item(name);
    if (!action) {
        return false;
    }
    action->trigger();
    return true;
}

SymbologyEditorWindow* EditorToolbar::Editor() const
{
    return dynamic_cast<SymbologyEditorWindow*>(window());
}

void EditorToolbar::ItemPressed(const QString& name)
{
    if (Pressed && Pressed(*this, name)) {
        return;
    }
    SymbologyEditorWindow* editor = Editor();
    if (!editor || !editor->GetFinishing()) {
        return;
    }
    if (name == QLatin1String("VantrelButton")) {
        editor->VantrelStart();
    } else if (name == QLatin1String("PrintButton")) {
        editor->FilePrintAction();
    }
    // The Color, Text and Finishing sheets open here once they exist.
}

EditorToolbarMac::EditorToolbarMac()
{
    AddCommonItems(false, false);
}

void EditorToolbarMac::AddCommonItems(bool advanced, bool batch)
{
    if (advanced) {
        AddItem(QStringLiteral("AdvancedButton"), QStringLiteral("Advanced"));
    }
    AddItem(QStringLiteral("ColorButton"), QStringLiteral("Color"));
    AddItem(QStringLiteral("TextButton"), QStringLiteral("Text"));
    AddItem(QStringLiteral("FinishingButton"), QStringLiteral("Finishing"));
    if (batch) {
        AddItem(QStringLiteral("VantrelButton"), QStringLiteral("Batch"));
    }
    AddItem(QStringLiteral("PrintButton"), QStringLiteral("Print"));
}

EditorToolbarMacAdvanced::EditorToolbarMacAdvanced() : EditorToolbarMac(NoItems{})
{
    AddCommonItems(true, false);
}

EditorToolbarMacVantrel::EditorToolbarMacVantrel() : EditorToolbarMac(NoItems{})
{
    AddCommonItems(false, true);
}

EditorToolbarMacAdvancedVantrel::EditorToolbarMacAdvancedVantrel() : EditorToolbarMac(NoItems{})
{
    AddCommonItems(true, true);
}
