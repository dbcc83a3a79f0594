/*
 * Keeps a tree of menu items and mirrors it into Qt: an item is shown by a QAction of its own or,
 * once it has a menu, by that QMenu's action. Changes to the tree pass through ChildrenChanged,
 * which reassigns the mnemonics among siblings and refills the QMenu or the installed QMenuBars.
 * Refresh runs before a menu opens and when a bar is installed; it enables commands, raises the
 * events and then settles which item takes a shared key. A chosen item tries its own event, the
 * frontmost window's handler, the application's handler and last its text command. Application
 * handlers and the application bar are shared by the whole process.
 */
#include "platform/forms/DesktopMenuBar.h"

#include "platform/Errors.h"
#include "platform/EventGuard.h"
#include "platform/FlagScope.h"
#include "platform/forms/DesktopTextField.h"
#include "platform/forms/DesktopWindow.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMainWindow>
#include <QMap>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QShortcutEvent>
#include <QTextEdit>
#include <QThread>
#include <algorithm>

namespace Platform {

namespace {

// The names in byName differ by more than case, since adding a handler removes an entry of the
// same name first.
struct ApplicationHandlers {
    std::vector<std::pair<QString, MenuHandler>> byName;
    std::function<void()> menuBarSelected;
};

ApplicationHandlers& Handlers()
{
    // Built on the first call, so handlers can be registered while other static objects are still
    // being initialised.
    static ApplicationHandlers handlers;
    return handlers;
}

QPointer<DesktopMenuBar>& ApplicationBar()
{
    // A QPointer turns null when the bar is destroyed, so ApplicationMenuBar then returns null and
    // not a dangling pointer.
    static QPointer<DesktopMenuBar> bar;
    return bar;
}

// Translates a modifier word to Qt's portable name and writes to portable only when it returns
// true. "Cmd" and "Ctrl" both become "Ctrl", which Qt maps to the Command key on macOS.
bool IsModifier(const QString& word, QString* portable)
{
    static const QMap<QString, QString> words = {
        {QStringLiteral("cmd"), QStringLiteral("Ctrl")},    {QStringLiteral("command"), QStringLiteral("Ctrl")},
        {QStringLiteral("ctrl"), QStringLiteral("Ctrl")},   {QStringLiteral("control"), QStringLiteral("Ctrl")},
        {QStringLiteral("shift"), QStringLiteral("Shift")}, {QStringLiteral("option"), QStringLiteral("Alt")},
        {QStringLiteral("alt"), QStringLiteral("Alt")},
    };
    const auto it = words.find(word.trimmed().toLower());
    if (it == words.end()) {
        return false;
    }
    *portable = it.value();
    return true;
}

// The focused widget of the frontmost window, for the text-editing commands.
QWidget* FocusedWidget()
{
    // Qt reports no focus widget while none of the application's windows is active; the frontmost
    // window still remembers which of its children had the focus. The result is null when neither
    // knows one.
    if (QWidget* focus = QApplication::focusWidget()) {
        return focus;
    }
    DesktopWindow* front = DesktopWindow::FrontmostWindow();
    return front ? front->focusWidget() : nullptr;
}

bool ClipboardHasText()
{
    const QClipboard* clipboard = QGuiApplication::clipboard();
    return clipboard && !clipboard->text().isEmpty();
}

// A caption as shown, and the position in it of its marked mnemonic (-1 for none).
struct ShownCaption {
    QString text;
    // Counts in text, where the markers are already gone, not in the caption as written.
    qsizetype mnemonic = -1;
};

// "&&" becomes one "&"; an "&" before a letter or digit is dropped and marks that character; any
// other "&", such as one before a space or at the end, stays as text. "Save && E&xit" gives "Save
// & Exit" with mnemonic 8, the place of the "x".
ShownCaption ParseCaption(const QString& caption)
{
    ShownCaption shown;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        const QChar c = caption.at(i);
        if (c == QLatin1Char('&') && i + 1 < caption.size()) {
            const QChar next = caption.at(i + 1);
            if (next == QLatin1Char('&')) {
                ++i;
            } else if (next.isLetterOrNumber()) {
                // The first mark wins; later ones are dropped from the text without effect. The
                // marked character is appended on the next turn, so the present size is its index.
                if (shown.mnemonic < 0) {
                    shown.mnemonic = shown.text.size();
                }
                continue;
            }
        }
        shown.text += c;
    }
    return shown;
}

// An apostrophe does not begin a word, so the "t" of "Don't" is no word start.
bool StartsWord(const QString& text, qsizetype i)
{
    if (i == 0) {
        return true;
    }
    const QChar before = text.at(i - 1);
    return !before.isLetterOrNumber() && before != QLatin1Char('\'') && before != QChar(0x2019);
}

// The reverse of ParseCaption: literal ampersands are doubled so that Qt does not read them as
// markers. "Save & Exit" with mnemonic 8 becomes "Save && E&xit".
QString WithMnemonic(const ShownCaption& shown)
{
    QString text;
    for (qsizetype i = 0; i < shown.text.size(); ++i) {
        if (i == shown.mnemonic) {
            text += QLatin1Char('&');
        }
        const QChar c = shown.text.at(i);
        text += c;
        if (c == QLatin1Char('&')) {
            text += c;
        }
    }
    return text;
}

} // namespace

// Returns an empty sequence for blank text and for a modifier word that IsModifier does not know,
// so a misspelt modifier leaves the item without a key.
QKeySequence MenuShortcutKeys(const QString& shortcut)
{
    const QString text = shortcut.trimmed();
    if (text.isEmpty()) {
        return {};
    }
    // "Cmd+Shift+S" joins with "+", "Ctrl-Shift-Tab" with "-"; the key is the last part.
    QChar joiner = QLatin1Char('+');
    // "-" joins only when no "+" occurs: "Cmd+-" splits at the plus and has "-" as its key, and a
    // lone "-" is a key by itself.
    if (!text.contains(joiner) && text.size() > 1 && text.contains(QLatin1Char('-'))) {
        joiner = QLatin1Char('-');
    }
    QStringList parts = text.split(joiner);
    QString key = parts.takeLast();
    if (key.isEmpty() && !parts.isEmpty()) {
        // The joiner itself is the key ("Cmd++").
        key = joiner;
        // "Cmd++" splits into "Cmd" and two empty parts. One was taken as the key; the other must
        // go too, or it would fail as an unknown modifier.
        while (!parts.isEmpty() && parts.last().isEmpty()) {
            parts.removeLast();
        }
    }
    QStringList modifiers;
    for (const QString& part : parts) {
        QString portable;
        if (!IsModifier(part, &portable)) {
            return {};
        }
        // Different words can name one modifier: "Cmd+Ctrl+K" has a single Ctrl.
        if (!modifiers.contains(portable)) {
            modifiers << portable;
        }
    }
    // A digit alone gets Ctrl, so "1" means Ctrl+1, while "Alt+1" stays as written.
    if (modifiers.isEmpty() && key.size() == 1 && key.at(0).isDigit()) {
        modifiers << QStringLiteral("Ctrl");
    }
    // Qt's portable order: Ctrl, Alt, Shift; the order does not change the keys.
    modifiers << key.trimmed();
    return QKeySequence::fromString(modifiers.join(QLatin1Char('+')), QKeySequence::PortableText);
}

// Returns one text per caption, in the same order, with a mnemonic added where none is marked and
// a letter is free. "Save", "Save As" give "&Save", "Save &As": the "S" is taken, so the next word
// start serves.
QStringList MenuMnemonicTexts(const QStringList& captions)
{
    std::vector<ShownCaption> shown;
    QString taken;
    for (const QString& caption : captions) {
        shown.push_back(ParseCaption(caption));
        // All marked mnemonics are collected before any is chosen, so an automatic one cannot take
        // the letter of a marked caption further down. Two captions marked with the same letter
        // both keep it.
        if (caption != QLatin1String("-") && shown.back().mnemonic >= 0) {
            taken += shown.back().text.at(shown.back().mnemonic).toCaseFolded();
        }
    }
    auto isFree = [&taken](QChar c) { return c.isLetter() && !taken.contains(c.toCaseFolded()); };
    QStringList texts;
    for (qsizetype n = 0; n < captions.size(); ++n) {
        ShownCaption& caption = shown[static_cast<std::size_t>(n)];
        // "-" passes through unchanged and uses up no letter.
        if (captions.at(n) == QLatin1String("-")) {
            texts << captions.at(n);
            continue;
        }
        const QString& text = caption.text;
        // The first pass accepts letters that start a word, the second any letter. If all letters
        // are taken, the caption gets no mnemonic.
        for (int pass = 0; pass < 2 && caption.mnemonic < 0; ++pass) {
            for (qsizetype i = 0; i < text.size(); ++i) {
                if (isFree(text.at(i)) && (pass == 1 || StartsWord(text, i))) {
                    caption.mnemonic = i;
                    taken += text.at(i).toCaseFolded();
                    break;
                }
            }
        }
        texts << WithMnemonic(caption);
    }
    return texts;
}

// ---- MenuItem ----

namespace {
// Above zero while a shortcut's choice is running. A counter, not a flag, because a handler may
// run an event loop in which another shortcut arrives.
int gShortcutDepth = 0;
} // namespace

// The action is a child object of the item and is destroyed with it. The filter lets eventFilter
// see the action's shortcut events before the action does.
MenuItem::MenuItem() : mAction(new QAction(this))
{
    QObject::connect(mAction, &QAction::triggered, this, [this] { RunGuarded([this] { Choose(); }); });
    mAction->installEventFilter(this);
}

bool MenuItem::ChosenByShortcut()
{
    return gShortcutDepth > 0;
}

bool MenuItem::eventFilter(QObject* watched, QEvent* event)
{
    // The action triggers itself on its shortcut event; here it does so with
    // the choice marked as the keyboard's.
    if (watched == mAction && event->type() == QEvent::Shortcut &&
        !static_cast<QShortcutEvent*>(event)->isAmbiguous()) {
        // Leave takes the count back even if the choice throws, and touches only the global
        // counter, not the item.
        ++gShortcutDepth;
        struct Leave {
            ~Leave() { --gShortcutDepth; }
        } leave;
        mAction->activate(QAction::Trigger);
        // Stops the event here; passed on, the action would trigger a second time. Ambiguous
        // shortcuts do go on to the action.
        return true;
    }
    return QObject::eventFilter(watched, event);
}

// An item owns its children and deletes the whole subtree. The QMenu was made without a parent, so
// it is freed here as well. An item still in a tree is removed with Close, which unlinks it from
// its parent first.
MenuItem::~MenuItem()
{
    for (MenuItem* child : mChildren) {
        child->mParent = nullptr;
        delete child;
    }
    mChildren.clear();
    delete mMenu;
}

// Throws NilObjectException before the application object exists and ThreadAccessingUIException
// off its thread.
void MenuItem::CheckThread()
{
    if (!qApp) {
        throw NilObjectException(QStringLiteral("No application object."));
    }
    if (QThread::currentThread() != qApp->thread()) {
        throw ThreadAccessingUIException(QStringLiteral("Menus are used on the main thread only."));
    }
}

void MenuItem::SetName(const QString& name)
{
    mName = name;
    setObjectName(name);
    Action()->setObjectName(name);
}

// Within a parent, a new text can free or take a letter, so all siblings are worked out again. An
// item without a parent is handled alone and gets its final mnemonic when it is added.
void MenuItem::SetText(const QString& text)
{
    mText = text;
    if (mParent) {
        mParent->AssignMnemonics();
    } else {
        mShownText = MenuMnemonicTexts({text}).constFirst();
        ApplyProperties();
    }
}

void MenuItem::AssignMnemonics()
{
    QStringList captions;
    for (const MenuItem* child : mChildren) {
        captions << child->mText;
    }
    const QStringList texts = MenuMnemonicTexts(captions);
    for (std::size_t i = 0; i < mChildren.size(); ++i) {
        MenuItem* child = mChildren[i];
        // Only children whose shown text differs are written to their actions.
        if (child->mShownText != texts.at(static_cast<qsizetype>(i))) {
            child->mShownText = texts.at(static_cast<qsizetype>(i));
            child->ApplyProperties();
        }
    }
}

// Stores the key; whether the item takes it or merely shows it is settled by ResolveKeys at the
// next Refresh.
void MenuItem::SetShortcut(const QString& shortcut)
{
    mShortcut = shortcut;
    mKeys = MenuShortcutKeys(shortcut);
    ApplyProperties();
}

void MenuItem::SetVisible(bool v)
{
    mVisible = v;
    ApplyProperties();
}

void MenuItem::SetEnabled(bool v)
{
    mEnabled = v;
    ApplyProperties();
}

void MenuItem::SetHasCheckMark(bool v)
{
    mChecked = v;
    ApplyProperties();
}

QIcon MenuItem::Icon() const
{
    return Action()->icon();
}

void MenuItem::SetIcon(const QIcon& icon)
{
    Action()->setIcon(icon);
}

// Titles directly in a menu bar are not commands even when they have no children, so Refresh does
// not enable or disable them.
bool MenuItem::IsCommand() const
{
    return !IsSeparator() && mChildren.empty() && !dynamic_cast<DesktopMenuBar*>(mParent);
}

// The answer changes once EnsureMenu has made a menu, so whatever shows the item must then be
// refilled to pick up the new action.
QAction* MenuItem::Action() const
{
    return mMenu ? mMenu->menuAction() : mAction;
}

// Makes the menu once; it stays even if all children are removed later. The icon is copied over
// because Icon and SetIcon use the menu's action from now on.
void MenuItem::EnsureMenu()
{
    if (mMenu) {
        return;
    }
    mMenu = new QMenu;
    mMenu->setObjectName(mName);
    mMenu->menuAction()->setIcon(mAction->icon());
    QObject::connect(mMenu, &QMenu::aboutToShow, this, [this] {
        if (DesktopMenuBar* bar = Bar()) {
            // Runs just before the menu appears, so it shows the present state of commands and, in
            // the window list's menu, the windows now open.
            bar->Refresh();
            if (bar->mWindowList == this) {
                bar->FillWindowList();
            }
        }
    });
    ApplyProperties();
}

// Writes the whole state to whichever action shows the item now; the setters call this and do not
// touch single properties.
void MenuItem::ApplyProperties()
{
    const bool holder = mMenu != nullptr;
    QAction* action = Action();
    action->setSeparator(IsSeparator() && !holder);
    if (IsSeparator() && !holder) {
        action->setText(QString());
        action->setVisible(mVisible);
        return;
    }
    QString text = mShownText;
    if (!holder && !mKeys.isEmpty() && !mOwnsKey) {
        // Another item takes the key; this one only shows it.
        text += QLatin1Char('\t') + mKeys.toString(QKeySequence::NativeText);
    }
    action->setText(text);
    // Two active actions with the same shortcut would be ambiguous to Qt and neither would
    // trigger, so only the owner of the key gets it.
    action->setShortcut(holder || !mOwnsKey ? QKeySequence() : mKeys);
    action->setShortcutContext(Qt::WindowShortcut);
    action->setVisible(mVisible);
    // Menu titles and submenu holders stay reachable.
    action->setEnabled(holder || mEnabled);
    // An item without a mark is not checkable, so Qt does not set a mark when it is chosen.
    action->setCheckable(mChecked);
    action->setChecked(mChecked);
}

void MenuItem::ApplyKeys(bool ownsKey)
{
    if (mOwnsKey != ownsKey) {
        mOwnsKey = ownsKey;
        ApplyProperties();
    }
}

void MenuItem::AddMenu(MenuItem* item)
{
    AddMenuAt(Count(), item);
}

// The tree takes ownership of the item. An index equal to Count() appends; the checks come before
// any change, so a refused item leaves the tree as it was.
void MenuItem::AddMenuAt(std::int64_t index, MenuItem* item)
{
    CheckThread();
    if (!item) {
        throw NilObjectException(QStringLiteral("No menu item to add."));
    }
    if (index < 0 || index > Count()) {
        throw OutOfBoundsException();
    }
    if (item->mParent) {
        throw InvalidArgumentException(QStringLiteral("The menu item already has a parent."));
    }
    item->mParent = this;
    mChildren.insert(mChildren.begin() + index, item);
    if (dynamic_cast<DesktopMenuBar*>(this)) {
        // A title in the bar has a menu from the start, even while it is empty.
        item->EnsureMenu();
        ChildrenChanged();
        return;
    }
    // A first child makes a command the holder of a submenu, which its menu
    // shows by another action; else the menu above shows what it showed.
    const bool becomesHolder = !mMenu;
    EnsureMenu();
    ChildrenChanged();
    if (becomesHolder && mParent) {
        mParent->ChildrenChanged();
    }
}

MenuItem* MenuItem::MenuAt(std::int64_t index) const
{
    if (index < 0 || index >= Count()) {
        throw OutOfBoundsException();
    }
    return mChildren[static_cast<std::size_t>(index)];
}

// Looks among direct children only, ignoring case; Lookup searches the levels below too.
MenuItem* MenuItem::Child(const QString& name) const
{
    CheckThread();
    for (MenuItem* child : mChildren) {
        if (child->mName.compare(name, Qt::CaseInsensitive) == 0) {
            return child;
        }
    }
    return nullptr;
}

// Depth first: a child's whole subtree is searched before its next sibling, and the first match in
// menu order is returned.
MenuItem* MenuItem::Lookup(const QString& name) const
{
    CheckThread();
    for (MenuItem* child : mChildren) {
        if (child->mName.compare(name, Qt::CaseInsensitive) == 0) {
            return child;
        }
        if (MenuItem* found = child->Lookup(name)) {
            return found;
        }
    }
    return nullptr;
}

// Climbs to the root; null when that is not a menu bar, as for a submenu not yet added to one.
DesktopMenuBar* MenuItem::Bar() const
{
    const MenuItem* item = this;
    while (item->mParent) {
        item = item->mParent;
    }
    return dynamic_cast<DesktopMenuBar*>(const_cast<MenuItem*>(item));
}

// Deletes the item and everything below it, so no pointer to them may be used afterwards. The item
// leaves the parent's list first, so the rebuilt menu no longer includes it.
void MenuItem::Close()
{
    CheckThread();
    MenuItem* parent = mParent;
    if (parent) {
        std::erase(parent->mChildren, this);
        mParent = nullptr;
        parent->ChildrenChanged();
    }
    delete this;
}

void MenuItem::ChildrenChanged()
{
    AssignMnemonics();
    if (auto* bar = dynamic_cast<DesktopMenuBar*>(this)) {
        bar->RebuildBars();
    } else {
        RebuildMenu();
    }
}

void MenuItem::RebuildMenu()
{
    if (!mMenu) {
        return;
    }
    // QMenu::clear deletes only actions the menu itself owns. Those of the items belong to the
    // items and survive; window list entries are the menu's own, and their QPointers turn null.
    mMenu->clear();
    for (MenuItem* child : mChildren) {
        mMenu->addAction(child->Action());
    }
    ApplyProperties();
}

// Visits each item before its children, in menu order; the item Walk is called on is not visited
// itself.
void MenuItem::Walk(const std::function<void(MenuItem*)>& visit)
{
    // A copy: an event may close items.
    const std::vector<MenuItem*> children = mChildren;
    for (MenuItem* child : children) {
        QPointer<MenuItem> alive(child);
        visit(child);
        if (alive) {
            child->Walk(visit);
        }
    }
}

// With perform false, only tells whether the command would apply; with true, carries it out under
// the same conditions. Refresh uses the first form and Choose the second, so the enabled state and
// the effect agree. False when no text widget has the focus.
bool MenuItem::RunTextCommand(bool perform) const
{
    QWidget* focus = FocusedWidget();
    if (auto* line = qobject_cast<QLineEdit*>(focus)) {
        // A field that hides its text, such as a password field, offers neither Cut nor Copy.
        const bool shown = line->echoMode() == QLineEdit::Normal;
        const bool editable = !line->isReadOnly();
        switch (mTextCommand) {
        // The comma expression runs the edit and yields true; it is reached only when the
        // conditions before it hold and perform is set.
        case TextCommands::Undo: return line->isUndoAvailable() && editable && (!perform || (line->undo(), true));
        case TextCommands::Cut:
            return line->hasSelectedText() && shown && editable && (!perform || (line->cut(), true));
        case TextCommands::Copy: return line->hasSelectedText() && shown && (!perform || (line->copy(), true));
        case TextCommands::Paste:
            // DesktopTextField has a Paste of its own, which is used for the real paste; a mere
            // query falls through to the general test.
            if (auto* field = qobject_cast<DesktopTextField*>(line);
                field && perform && editable && ClipboardHasText()) {
                field->Paste();
                return true;
            }
            return editable && ClipboardHasText() && (!perform || (line->paste(), true));
        case TextCommands::Delete: return line->hasSelectedText() && editable && (!perform || (line->del(), true));
        case TextCommands::SelectAll: return !line->text().isEmpty() && (!perform || (line->selectAll(), true));
        case TextCommands::None: return false;
        }
    }
    QTextEdit* rich = qobject_cast<QTextEdit*>(focus);
    QPlainTextEdit* plain = qobject_cast<QPlainTextEdit*>(focus);
    if (!rich && !plain) {
        return false;
    }
    const QTextCursor cursor = rich ? rich->textCursor() : plain->textCursor();
    const QTextDocument* document = rich ? rich->document() : plain->document();
    const bool editable = !(rich ? rich->isReadOnly() : plain->isReadOnly());
    const bool selected = cursor.hasSelection();
    // Stands last in each condition below, so the edit runs only if all before it is true. It
    // picks the member for whichever of the two editor classes has the focus.
    auto act = [&](auto memberRich, auto memberPlain) {
        if (perform) {
            rich ? (rich->*memberRich)() : (plain->*memberPlain)();
        }
        return true;
    };
    switch (mTextCommand) {
    case TextCommands::Undo:
        return document->isUndoAvailable() && editable && act(&QTextEdit::undo, &QPlainTextEdit::undo);
    case TextCommands::Cut: return selected && editable && act(&QTextEdit::cut, &QPlainTextEdit::cut);
    case TextCommands::Copy: return selected && act(&QTextEdit::copy, &QPlainTextEdit::copy);
    case TextCommands::Paste:
        return editable && (rich ? rich->canPaste() : plain->canPaste()) &&
               act(&QTextEdit::paste, &QPlainTextEdit::paste);
    case TextCommands::Delete:
        if (selected && editable && perform) {
            // textCursor() returns a copy, so the cursor is handed back to the widget after the
            // removal.
            QTextCursor edit = cursor;
            edit.removeSelectedText();
            rich ? rich->setTextCursor(edit) : plain->setTextCursor(edit);
        }
        return selected && editable;
    case TextCommands::SelectAll: return !document->isEmpty() && act(&QTextEdit::selectAll, &QPlainTextEdit::selectAll);
    case TextCommands::None: return false;
    }
    return false;
}

// Returns true when something handled the choice. A window handler that returns false lets the
// application's handler try, but the application's answer is final: the text command is not tried
// after it.
bool MenuItem::Choose()
{
    CheckThread();
    // The item's event may close the item, so the guard is checked before any member is read
    // again.
    QPointer<MenuItem> self(this);
    if (Event_MenuItemSelected()) {
        return true;
    }
    if (!self) {
        return false;
    }
    // A copy, because a handler may delete the item while its name is still needed.
    const QString name = mName;
    DesktopWindow* front = DesktopWindow::FrontmostWindow();
    if (front && front->HasMenuHandler(name) && front->RunMenuHandler(name)) {
        return true;
    }
    if (HasApplicationMenuHandler(name)) {
        return RunApplicationMenuHandler(name);
    }
    if (self && mTextCommand != TextCommands::None) {
        return RunTextCommand(true);
    }
    return false;
}

// ---- framework item classes ----

bool DesktopQuitMenuItem::Event_MenuItemSelected()
{
    // An application handler for this item's name replaces the closing of the windows. This comes
    // before the frontmost window's handlers, as Choose raises the item's event first.
    if (HasApplicationMenuHandler(Name())) {
        return RunApplicationMenuHandler(Name());
    }
    // Every window is asked, hidden ones too; one that refuses keeps the application running.
    for (DesktopWindow* window : DesktopWindow::Windows()) {
        window->Close();
    }
    if (DesktopWindow::Windows().empty()) {
        QCoreApplication::quit();
    }
    return true;
}

// ---- DesktopMenuBar ----

DesktopMenuBar::DesktopMenuBar() = default;

DesktopMenuBar::~DesktopMenuBar()
{
    // The QMenuBars belong to their windows and may outlive this object. They are emptied before
    // the base destructor deletes the items whose actions they show.
    for (const QPointer<QMenuBar>& shown : mBars) {
        if (shown) {
            shown->clear();
        }
    }
    for (const QPointer<QAction>& action : mWindowActions) {
        delete action.data();
    }
}

DesktopMenuBar* DesktopMenuBar::ApplicationMenuBar()
{
    return ApplicationBar();
}

// Only remembers the bar; ownership stays with the caller.
void DesktopMenuBar::SetApplicationMenuBar(DesktopMenuBar* bar)
{
    ApplicationBar() = bar;
}

// Gives the window a QMenuBar that it owns. One DesktopMenuBar can be installed into several
// windows, since a QAction may be shown by many widgets at once.
void DesktopMenuBar::InstallInto(QMainWindow* window)
{
    CheckThread();
    if (!window) {
        throw NilObjectException(QStringLiteral("No window for the menu bar."));
    }
    auto* shown = new QMenuBar(window);
    // Keeps the bar inside the window on platforms that would move it to a system-wide menu bar.
    shown->setNativeMenuBar(false);
    window->setMenuBar(shown);
    std::erase_if(mBars, [](const QPointer<QMenuBar>& b) { return !b; });
    mBars.push_back(shown);
    RebuildBars();
    // Settles states and keys now, so shortcuts are assigned before any menu has been opened.
    Refresh();
}

void DesktopMenuBar::RebuildBars()
{
    std::erase_if(mBars, [](const QPointer<QMenuBar>& b) { return !b; });
    for (const QPointer<QMenuBar>& shown : mBars) {
        shown->clear();
        for (MenuItem* title : mChildren) {
            shown->addAction(title->Action());
        }
    }
}

void DesktopMenuBar::ResolveKeys()
{
    // One key, one action: of the visible items sharing a key, the first enabled one takes it.
    std::vector<MenuItem*> commands;
    // Walk collects in menu order, which is what decides the first of several items with the same
    // key.
    Walk([&commands](MenuItem* item) {
        if (!item->mKeys.isEmpty()) {
            commands.push_back(item);
        }
    });
    for (MenuItem* item : commands) {
        // An item counts as visible only if all its ancestors are visible too.
        auto isVisible = [](const MenuItem* i) {
            for (; i; i = i->mParent) {
                if (!i->mVisible) {
                    return false;
                }
            }
            return true;
        };
        MenuItem* owner = nullptr;
        for (MenuItem* other : commands) {
            // An enabled owner is never replaced; a disabled one gives way to the first enabled
            // item after it. With Ctrl+S on a disabled and then an enabled item, the second takes
            // the key; if both are disabled, the first does.
            if (other->mKeys == item->mKeys && isVisible(other) && (!owner || (!owner->mEnabled && other->mEnabled))) {
                owner = other;
            }
        }
        // When no visible item has the key there is no owner, and each item keeps it.
        item->ApplyKeys(!owner || owner == item);
    }
}

void DesktopMenuBar::Refresh()
{
    CheckThread();
    // Event handlers below may cause another Refresh; that nested call returns at once, so the two
    // do not call each other endlessly.
    if (mRefreshing) {
        return;
    }
    const FlagScope refreshing(mRefreshing);

    // A QPointer, because the events raised below may close the window.
    QPointer<DesktopWindow> front = DesktopWindow::FrontmostWindow();
    Walk([&front](MenuItem* item) {
        if (!item->IsCommand()) {
            return;
        }
        const QString& name = item->mName;
        const bool handled = (front && front->HasMenuHandler(name)) || HasApplicationMenuHandler(name);
        if (item->mTextCommand != TextCommands::None) {
            // A text command follows the focused widget whatever mAutoEnabled says; a handler of
            // its name enables it too.
            item->SetEnabled(handled || item->RunTextCommand(false));
        } else if (item->mAutoEnabled) {
            item->SetEnabled(handled || item->ActsByItself());
        }
    });
    // Raised after the automatic enabling, so a handler can overrule the state just set.
    Walk([](MenuItem* item) { item->Event_MenuBarSelected(); });
    // Called through a copy, so the handler may replace itself while it runs.
    if (const auto handler = Handlers().menuBarSelected) {
        handler();
    }
    if (front) {
        emit front->MenuBarSelected();
    }
    // Comes last because the owner of a key depends on what the handlers left visible and enabled.
    ResolveKeys();
}

void DesktopMenuBar::FrontmostWindowChanged()
{
    // Returns quietly where Refresh would throw from CheckThread, as there may be no application
    // or another thread.
    if (!qApp || QThread::currentThread() != qApp->thread()) {
        return;
    }
    DesktopWindow* front = DesktopWindow::FrontmostWindow();
    // The frontmost window's own bar comes first; without one, the application's bar is refreshed,
    // if it is set.
    DesktopMenuBar* bar = front && front->MenuBar() ? front->MenuBar() : ApplicationMenuBar();
    if (bar) {
        bar->Refresh();
    }
}

// Rebuilds the list from scratch each time its menu opens. Deleting an action also takes it out of
// the menu; the separator is kept in the same list and so goes with the entries.
void DesktopMenuBar::FillWindowList()
{
    for (const QPointer<QAction>& action : mWindowActions) {
        delete action.data();
    }
    mWindowActions.clear();
    QMenu* menu = mWindowList ? mWindowList->Menu() : nullptr;
    if (!menu) {
        return;
    }
    DesktopWindow* front = DesktopWindow::FrontmostWindow();
    std::vector<DesktopWindow*> listed;
    for (DesktopWindow* window : DesktopWindow::Windows()) {
        if (window->Type() == DesktopWindow::Types::Document && window->isVisible() &&
            !window->ExcludedFromWindowMenu()) {
            listed.push_back(window);
        }
    }
    if (listed.empty()) {
        return;
    }
    mWindowActions.push_back(menu->addSeparator());
    for (DesktopWindow* window : listed) {
        // Doubled so that a title such as "R&D" shows its ampersand and does not turn the "D" into
        // a mnemonic.
        QAction* action = menu->addAction(QString(window->Title()).replace(QLatin1Char('&'), QStringLiteral("&&")));
        action->setCheckable(true);
        action->setChecked(window == front);
        // The entry stays in the menu until the next filling, and the window may be closed before
        // that.
        QPointer<DesktopWindow> target(window);
        QObject::connect(action, &QAction::triggered, action, [target] {
            if (target) {
                if (target->isMinimized()) {
                    target->showNormal();
                }
                target->Show();
            }
        });
        mWindowActions.push_back(action);
    }
}

// ---- application handlers ----

void AddApplicationMenuHandler(const QString& name, MenuHandler handler)
{
    // Replaces an existing handler of that name, ignoring case: one for "fileopen" takes the place
    // of one for "FileOpen".
    RemoveApplicationMenuHandler(name);
    Handlers().byName.emplace_back(name, std::move(handler));
}

void RemoveApplicationMenuHandler(const QString& name)
{
    std::erase_if(Handlers().byName,
                  [&name](const auto& entry) { return entry.first.compare(name, Qt::CaseInsensitive) == 0; });
}

// An entry with an empty function counts as no handler, so it does not enable an item.
bool HasApplicationMenuHandler(const QString& name)
{
    const auto& list = Handlers().byName;
    return std::any_of(list.begin(), list.end(), [&name](const auto& entry) {
        return entry.first.compare(name, Qt::CaseInsensitive) == 0 && entry.second;
    });
}

bool RunApplicationMenuHandler(const QString& name)
{
    for (const auto& entry : Handlers().byName) {
        if (entry.first.compare(name, Qt::CaseInsensitive) == 0 && entry.second) {
            // A copy, because the handler may remove or replace its own entry while it runs. The
            // loop ends with it, so the changed list is not read further.
            const MenuHandler handler = entry.second;
            return handler();
        }
    }
    return false;
}

// Replaces the former handler; an empty function turns the notification off.
void SetApplicationMenuBarSelectedHandler(std::function<void()> handler)
{
    Handlers().menuBarSelected = std::move(handler);
}

} // namespace Platform
