#pragma once
// The ways text enters a one-line field, as a user enters it: typed key by
// key, pasted by Ctrl+V, by the Edit menu's command and by the middle button
// (where the platform has a selection), dropped, and composed by an input
// method (a preedit, then its commit). Each enters at the field's selection,
// or its caret without one; a drop and the middle button where the caret is.
#include "platform/forms/DesktopTextField.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QMimeData>
#include <QTest>

#include <vector>

namespace TestSupport {

enum class Way { Typed, Shortcut, EditMenu, MiddleButton, Dropped, Composed };

inline const char* Named(Way way)
{
    switch (way) {
    case Way::Typed: return "typed key by key";
    case Way::Shortcut: return "pasted by Ctrl+V";
    case Way::EditMenu: return "pasted by the Edit menu";
    case Way::MiddleButton: return "pasted by the middle button";
    case Way::Dropped: return "dropped";
    case Way::Composed: return "composed by an input method";
    }
    return "";
}

// Every way the platform has (the middle button only with a selection clipboard).
inline std::vector<Way> WaysIn()
{
    std::vector<Way> ways = {Way::Typed, Way::Shortcut, Way::EditMenu, Way::Dropped, Way::Composed};
    if (QApplication::clipboard()->supportsSelection()) ways.insert(ways.begin() + 3, Way::MiddleButton);
    return ways;
}

// Whether the way enters where it lands, not over the selection.
inline bool Lands(Way way)
{
    return way == Way::Dropped || way == Way::MiddleButton;
}

// Reaches the field's protected drop handler.
struct DropTarget : Platform::DesktopTextField {
    using Platform::DesktopTextField::dropEvent;
};

// An input method's preedit over the field, then its commit (or, with
// commit false, its cancel: the preedit taken away, nothing committed).
inline void Compose(Platform::DesktopTextField& field, const QString& text, bool commit = true)
{
    QInputMethodEvent preedit(text, {});
    QCoreApplication::sendEvent(&field, &preedit);
    QInputMethodEvent end;
    if (commit) end.setCommitString(text);
    QCoreApplication::sendEvent(&field, &end);
}

// Enters the text into the field by the way given.
inline void Enter(Platform::DesktopTextField& field, Way way, const QString& text)
{
    const TestSupport::ClipboardKept clipboardKept;
    field.setFocus();
    const QPoint caret = field.inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
    switch (way) {
    case Way::Typed:
        for (const char32_t code : text.toUcs4()) {
            QTest::sendKeyEvent(QTest::Click, &field, Qt::Key_unknown, QString::fromUcs4(&code, 1), Qt::NoModifier);
        }
        break;
    case Way::Shortcut:
        QApplication::clipboard()->setText(text);
        QTest::keyClick(&field, Qt::Key_V, Qt::ControlModifier);
        TestSupport::LetGoOfKeys();
        break;
    case Way::EditMenu:
        QApplication::clipboard()->setText(text);
        field.Paste();
        break;
    case Way::MiddleButton:
        QApplication::clipboard()->setText(text, QClipboard::Selection);
        QTest::mouseClick(&field, Qt::MiddleButton, Qt::NoModifier, caret);
        break;
    case Way::Dropped: {
        QMimeData data;
        data.setText(text);
        QDropEvent drop(QPointF(caret), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier, QEvent::Drop);
        // Handed to the field as the drag ends over it.
        (field.*(&DropTarget::dropEvent))(&drop);
        QCoreApplication::processEvents(); // a refusal is told once the drop has ended
        break;
    }
    case Way::Composed: Compose(field, text); break;
    }
}

} // namespace TestSupport
