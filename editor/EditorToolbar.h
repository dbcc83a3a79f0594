#pragma once
// The editor window's toolbar in its four variants: the Color, Text and
// Finishing sheets and Print on every one, the Advanced sheet and the batch
// generator where the editor has them. A pressed item goes first to the
// Pressed handler; when that does not take it, the toolbar acts on its own
// items for the editor window that holds it.

#include <QString>
#include <QStringList>
#include <QToolBar>
#include <functional>

class SymbologyEditorWindow;

class EditorToolbar : public QToolBar {
    Q_OBJECT
public:
    explicit EditorToolbar(QWidget* parent = nullptr);

    // The variant's class name ("EditorToolbarMacAdvanced").
    virtual QString ClassName() const { return QStringLiteral("EditorToolbar"); }
    QStringList ItemNames() const;
    QAction* Item(const QString& name) const;
    // Presses the item of that name as a click does; false when there is none.
    bool Press(const QString& name);

    // True when the item was handled.
    std::function<bool(EditorToolbar& toolbar, const QString& itemName)> Pressed;

protected:
    void AddItem(const QString& name, const QString& caption);

private:
    void ItemPressed(const QString& name);
    SymbologyEditorWindow* Editor() const;
};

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
