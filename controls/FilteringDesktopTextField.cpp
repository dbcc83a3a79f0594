#include "controls/FilteringDesktopTextField.h"

#include "controls/KeyTexts.h"
#include "engine/StringParsing.h"

#include <QKeyEvent>

#include <algorithm>

namespace Controls {

namespace {

bool IsControlCode(char32_t code)
{
    switch (code) {
    case 3:   // Enter
    case 8:   // Backspace
    case 9:   // Tab
    case 13:  // Return
    case 27:  // Escape
    case 28:  // left arrow
    case 29:  // right arrow
    case 30:  // up arrow
    case 31:  // down arrow
    case 127: // forward Delete
        return true;
    default: return false;
    }
}

// Keys that move or edit without producing text: they go to the field as they
// are and raise no KeyDown.
bool IsEditingCommand(const QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Insert:
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_Meta:
    case Qt::Key_AltGr:
    case Qt::Key_CapsLock: return true;
    default: break;
    }
    if (EditsWithoutKeyRule(event->key())) {
        return true;
    }
    // Ctrl shortcuts (copy, paste, undo, select all, word moves); a paste is
    // filtered as a text change.
    return event->modifiers().testFlag(Qt::ControlModifier);
}

} // namespace

FilteringDesktopTextField::FilteringDesktopTextField(QWidget* parent) : DesktopTextField(parent)
{
    // The base raises TextChanged straight from Qt; here it comes after filtering.
    disconnect(this, &QLineEdit::textChanged, this, &DesktopTextField::TextChanged);
    connect(this, &QLineEdit::textChanged, this, &FilteringDesktopTextField::BaseTextChanged, Qt::DirectConnection);
}

QString FilteringDesktopTextField::KeyText(int key, const QString& text)
{
    return Controls::KeyText(key, text, false);
}

bool FilteringDesktopTextField::Admits(const QString& text) const
{
    return !text.isEmpty() && mCharset.contains(text, Qt::CaseSensitive);
}

bool FilteringDesktopTextField::KeyDown(const QString& key)
{
    const QList<uint> codes = key.toUcs4();
    if ((!codes.isEmpty() && IsControlCode(codes.first())) || Admits(key)) {
        return KeyDownHandler ? KeyDownHandler(key) : false;
    }
    return true;
}

bool FilteringDesktopTextField::event(QEvent* event)
{
    // Tab moves the focus before keyPressEvent sees it.
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) &&
            !key->modifiers().testFlag(Qt::ControlModifier) && KeyDown(KeyText(key->key(), key->text()))) {
            event->accept();
            return true;
        }
    }
    return DesktopTextField::event(event);
}

void FilteringDesktopTextField::keyPressEvent(QKeyEvent* event)
{
    // Tab was filtered in event().
    const bool tab = event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab;
    if (!tab && !IsEditingCommand(event) && KeyDown(KeyText(event->key(), event->text()))) {
        event->accept();
        return;
    }
    DesktopTextField::keyPressEvent(event);
}

QString FilteringDesktopTextField::FilterText(bool whole) const
{
    QString current = text();
    // An edit filters what it inserted; the text around it stands as it was.
    qsizetype start = 0, end = 0;
    if (!whole) {
        const qsizetype before = mLastText.size();
        while (start < before && start < current.size() && mLastText.at(start) == current.at(start)) ++start;
        while (end < before - start && end < current.size() - start &&
               mLastText.at(before - 1 - end) == current.at(current.size() - 1 - end)) {
            ++end;
        }
    }
    QString kept = current.left(start);
    const QString after = current.right(end);
    current = current.mid(start, current.size() - start - end);
    if (!mDroppedPrefix.isEmpty() && start == 0) {
        qsizetype start = 0;
        while (start < current.size() && current.at(start).isSpace()) ++start;
        if (QStringView(current).mid(start).startsWith(mDroppedPrefix))
            current.remove(0, start + mDroppedPrefix.size());
    }
    for (const uint code : current.toUcs4()) {
        const QString character = StringParsing::FromCodePoints(reinterpret_cast<const char32_t*>(&code), 1);
        if (mCharset.contains(character, Qt::CaseSensitive)) {
            kept += character;
        }
    }
    return kept + after;
}

bool FilteringDesktopTextField::InsertionFits(const QString&, bool) const
{
    // Judged on what the filter keeps, once the text has changed.
    return true;
}

QString FilteringDesktopTextField::LimitText(const QString& filtered, int* cursor, bool* cut) const
{
    // The edit replaced what lies between the text's unchanged start and end.
    const qsizetype before = mLastText.size();
    qsizetype start = 0;
    while (start < before && start < filtered.size() && mLastText.at(start) == filtered.at(start)) {
        ++start;
    }
    qsizetype end = 0;
    while (end < before - start && end < filtered.size() - start &&
           mLastText.at(before - 1 - end) == filtered.at(filtered.size() - 1 - end)) {
        ++end;
    }
    qsizetype inserted = filtered.size() - start - end;
    const std::int64_t limit = MaximumCharactersAllowed();
    if (cut) *cut = limit > 0 && filtered.size() > limit;
    if (limit > 0 && filtered.size() > limit) {
        inserted = std::max<qsizetype>(0, static_cast<qsizetype>(limit) - start - end);
    }
    *cursor = static_cast<int>(start + inserted);
    // What stood before the edit is never cut, even where it is longer than
    // the limit (a loaded text): only the insertion gives way.
    return filtered.left(start + inserted) + filtered.right(end);
}

void FilteringDesktopTextField::Replace(const QString& text, int cursor)
{
    mReplacing = true;
    setText(text);
    setCursorPosition(std::min(cursor, static_cast<int>(text.size())));
    mReplacing = false;
}

void FilteringDesktopTextField::BaseTextChanged()
{
    if (mReplacing) {
        return;
    }
    int cursor = 0;
    bool cut = false;
    const QString filtered = FilterText(false);
    const QString kept = LimitText(filtered, &cursor, &cut);
    if (cut && InUserInsertion()) {
        // Refused whole: the text as it was, no change raised.
        qsizetype start = 0;
        while (start < mLastText.size() && start < filtered.size() && mLastText.at(start) == filtered.at(start)) {
            ++start;
        }
        Replace(mLastText, static_cast<int>(start));
        RefuseInsertion(filtered);
        return;
    }
    if (kept.size() != text().size()) {
        Replace(kept, cursor);
    }
    mLastText = kept;
    emit TextChanged();
}

void FilteringDesktopTextField::ShowText(const QString& value)
{
    // From its start while the user is not editing it.
    Replace(value, hasFocus() ? static_cast<int>(value.size()) : 0);
    mLastText = value;
    emit TextChanged();
}

void FilteringDesktopTextField::SetCharset(const QString& charset)
{
    mCharset = charset;
    UpdateText();
}

void FilteringDesktopTextField::SetDroppedPrefix(const QString& prefix)
{
    mDroppedPrefix = prefix;
    UpdateText();
}

void FilteringDesktopTextField::SetMaximumCharactersAllowed(std::int64_t count)
{
    DesktopTextField::SetMaximumCharactersAllowed(count);
    // The field applies the limit itself, after filtering.
    setMaxLength(32767);
    UpdateText();
}

void FilteringDesktopTextField::UpdateText()
{
    int cursor = 0;
    const QString kept = LimitText(FilterText(true), &cursor);
    mLastText = kept;
    if (kept.compare(text(), Qt::CaseSensitive) != 0) {
        Replace(kept, cursor);
        emit TextChanged();
    }
}

} // namespace Controls
