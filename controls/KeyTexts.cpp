/*
 * Looks a key up in a table of control codes and falls back to the typed text when no entry
 * applies.
 */
#include "controls/KeyTexts.h"

#include <Qt>

namespace Controls {

namespace {

struct KeyCode {
    int key;
    char16_t code;
    // Marks an entry that counts only when the caller asks for page keys; otherwise Home, for
    // instance, yields its typed text, not code 1.
    bool pageKey;
};

constexpr KeyCode kCodes[] = {
    {Qt::Key_Home, 1, true},       {Qt::Key_Enter, 3, false},    {Qt::Key_End, 4, true},
    {Qt::Key_Backspace, 8, false}, {Qt::Key_Tab, 9, false},      {Qt::Key_Backtab, 9, false},
    {Qt::Key_PageUp, 11, true},    {Qt::Key_PageDown, 12, true}, {Qt::Key_Return, 13, false},
    {Qt::Key_Escape, 27, false},   {Qt::Key_Left, 28, false},    {Qt::Key_Right, 29, false},
    {Qt::Key_Up, 30, false},       {Qt::Key_Down, 31, false},    {Qt::Key_Delete, 127, false},
};

} // namespace

QString KeyText(int key, const QString& text, bool pageKeys)
{
    for (const KeyCode& entry : kCodes) {
        if (entry.key == key && (pageKeys || !entry.pageKey)) {
            return QString(QChar(entry.code));
        }
    }
    return text;
}

bool EditsWithoutKeyRule(int key)
{
    return key == Qt::Key_Delete;
}

} // namespace Controls
