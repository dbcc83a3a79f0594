#pragma once
// Running the QR Code content dialogs offscreen: Prompt runs its modal loop
// for real while a script, queued before it, drives the dialog's widgets.

#include "platform/forms/DesktopButton.h"
#include "platform/forms/DesktopLabel.h"
#include "platform/forms/DesktopPopupMenu.h"
#include "platform/forms/DesktopSeparator.h"
#include "platform/forms/DesktopTextField.h"
#include "platform/forms/DesktopWindow.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QClipboard>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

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
    const TestSupport::ClipboardKept clipboardKept;
    QApplication::clipboard()->setText(text);
    control->setFocus();
    QTest::keyClick(control, Qt::Key_V, Qt::ControlModifier);
    TestSupport::LetGoOfKeys();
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

// One control of a form: its name, kind (l label, f field, m menu, s
// separator, b button), text (a menu's rows joined by "|"), place and state.
struct FormRow {
    const char* name;
    char kind;
    const char* text;
    int left, top, width, height;
    bool enabled = true;
};

// The window's frame, and its controls found by name, in creation order.
inline void ExpectForm(const Platform::DesktopWindow& w, const char* title, int width, int height,
                       const std::vector<FormRow>& rows)
{
    EXPECT_EQ(w.Title().toStdString(), title);
    EXPECT_EQ(std::vector<std::int64_t>({w.Width(), w.Height()}), std::vector<std::int64_t>({width, height}));
    EXPECT_FALSE(w.Resizeable());
    EXPECT_FALSE(w.HasCloseButton());
    EXPECT_EQ(w.Type(), Platform::DesktopWindow::Types::Sheet);
    ASSERT_EQ(w.ControlCount(), static_cast<std::int64_t>(rows.size()));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const FormRow& row = rows[i];
        const QString name = QString::fromLatin1(row.name);
        QObject* object = w.ControlObject(name);
        ASSERT_NE(object, nullptr) << row.name;
        EXPECT_EQ(w.ControlAt(static_cast<std::int64_t>(i)), object) << row.name << " is made in its place";
        QString text;
        switch (row.kind) {
        case 'l':
            text = w.Control<Platform::DesktopLabel>(name)->Text();
            EXPECT_EQ(w.Control<Platform::DesktopLabel>(name)->TextColor().Light(), QColor(0, 0, 0)) << row.name;
            break;
        case 'f': {
            auto* field = w.Control<Platform::DesktopTextField>(name);
            text = field->Text();
            EXPECT_EQ(field->TextColor().Light(), QColor(0, 0, 0)) << row.name;
            EXPECT_EQ(field->BackgroundColor().Light(), QColor(255, 255, 255)) << row.name;
            EXPECT_TRUE(field->HasBorder()) << row.name;
            EXPECT_EQ(field->MaximumCharactersAllowed(), 0) << row.name;
            break;
        }
        case 'b': text = w.Control<Platform::DesktopButton>(name)->Caption(); break;
        case 's': EXPECT_NE(w.Control<Platform::DesktopSeparator>(name), nullptr) << row.name; break;
        case 'm': {
            auto* menu = w.Control<Platform::DesktopPopupMenu>(name);
            QStringList texts;
            for (std::int64_t r = 0; r < menu->RowCount(); ++r) texts << menu->RowTextAt(r);
            text = texts.join(QLatin1Char('|'));
            EXPECT_EQ(menu->SelectedRowIndex(), 0) << row.name;
            break;
        }
        default: ADD_FAILURE() << row.name << ": no kind " << row.kind;
        }
        EXPECT_EQ(text.toStdString(), row.text) << row.name;
        Platform::DesktopControl* control = Platform::AsControl(object);
        ASSERT_NE(control, nullptr) << row.name;
        EXPECT_EQ(control->Enabled(), row.enabled) << row.name;
        EXPECT_EQ(std::vector<std::int64_t>({control->Left(), control->Top(), control->Width(), control->Height()}),
                  std::vector<std::int64_t>({row.left, row.top, row.width, row.height}))
            << row.name;
    }
}

} // namespace QRContentTest
