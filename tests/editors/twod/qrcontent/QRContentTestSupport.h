#pragma once
// Running the QR Code content dialogs offscreen: Prompt runs its modal loop
// for real while a script, queued before it, drives the dialog's widgets.

#include "platform/forms/DesktopButton.h"
#include "platform/forms/DesktopTextField.h"
#include "platform/forms/DesktopWindow.h"

#include <QApplication>
#include <QClipboard>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace QRContentTest {

// Prompts the window while the script runs inside its modal loop; closes a
// window the script left open, so that no test hangs.
template <class Window>
QString PromptWith(Window* window, const std::function<void(Window*)>& script)
{
    QPointer<Window> guard(window);
    QTimer::singleShot(0, window, [guard, script] {
        EXPECT_TRUE(guard->isVisible());
        script(guard.data());
        if (guard && !guard->IsClosed()) {
            ADD_FAILURE() << "the script left the dialog open";
            guard->Close();
        }
    });
    return window->Prompt();
}

// Types each character as one key press that carries it as its text, also
// characters outside ASCII, which have no key code of their own.
inline void Type(QWidget* control, const QString& text)
{
    for (const uint code : text.toUcs4()) {
        const QString character = QString::fromUcs4(reinterpret_cast<const char32_t*>(&code), 1);
        const Qt::Key key = code < 128 && QChar(code).isPrint() ? static_cast<Qt::Key>(QChar(code).toUpper().unicode())
                                                                : Qt::Key_unknown;
        QTest::sendKeyEvent(QTest::Click, control, key, character, Qt::NoModifier);
    }
}

inline void Paste(QWidget* control, const QString& text)
{
    QApplication::clipboard()->setText(text);
    control->setFocus();
    QTest::keyClick(control, Qt::Key_V, Qt::ControlModifier);
}

// Selects the whole text of the field and types over it.
inline void TypeOver(Platform::DesktopTextField* field, const QString& text)
{
    field->setFocus();
    field->selectAll();
    if (text.isEmpty()) {
        QTest::keyClick(field, Qt::Key_Backspace);
    } else {
        Type(field, text);
    }
}

} // namespace QRContentTest
