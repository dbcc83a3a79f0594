#include "controls/FilteringDesktopTextField.h"

#include "controls/KeyTexts.h"
#include "engine/StringParsing.h"
#include "platform/MessageText.h"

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
    if (!tab && !IsEditingCommand(event)) {
        const QString key = KeyText(event->key(), event->text());
        const QList<uint> codes = key.toUcs4();
        const bool passes = (!codes.isEmpty() && IsControlCode(codes.first())) || Admits(key);
        // A character outside the set is refused by the field's rule, in its
        // words (or taken as the start of the dropped prefix); a key that
        // types nothing is swallowed.
        const bool types = !key.isEmpty() && key.at(0).unicode() >= 32 && key.at(0).unicode() != 127;
        if (!passes && (!types || ReadOnly())) {
            event->accept();
            return;
        }
        if (passes && KeyDown(key)) {
            event->accept();
            return;
        }
    }
    DesktopTextField::keyPressEvent(event);
}

bool FilteringDesktopTextField::Takes(const QString& character) const
{
    return Admits(character);
}

QString FilteringDesktopTextField::TakenInWords() const
{
    return CharactersInWords(mCharset);
}

qsizetype FilteringDesktopTextField::PrefixPart(const QString& text, qsizetype* blanks) const
{
    qsizetype b = 0;
    while (b < text.size() && text.at(b).isSpace()) ++b;
    qsizetype m = 0;
    while (m < mDroppedPrefix.size() && b + m < text.size() && text.at(b + m) == mDroppedPrefix.at(m)) ++m;
    if (blanks) *blanks = b;
    return m;
}

QString FilteringDesktopTextField::Cleaned(const QString& given, Ways way) const
{
    QString inserted = given;
    if (way != Ways::Typed) {
        for (const QChar separator : mDroppedSeparators) {
            if (!Admits(QString(separator))) inserted.remove(separator);
        }
    }
    return DesktopTextField::Cleaned(inserted, way);
}

QString FilteringDesktopTextField::Shown(const QString& text, int* caret) const
{
    // Held whole at the start, the prefix goes with the blanks before it.
    qsizetype blanks = 0;
    if (mDroppedPrefix.isEmpty() || PrefixPart(text, &blanks) < mDroppedPrefix.size()) return text;
    const int gone = static_cast<int>(blanks + mDroppedPrefix.size());
    if (caret) *caret = std::max(0, *caret - gone);
    return text.mid(gone);
}

Platform::DesktopTextField::Span FilteringDesktopTextField::HeldPart(const QString& text) const
{
    qsizetype blanks = 0;
    const qsizetype part = mDroppedPrefix.isEmpty() ? 0 : PrefixPart(text, &blanks);
    if (part == 0 || part == mDroppedPrefix.size()) return {};
    return {static_cast<int>(blanks), static_cast<int>(part)};
}

QString FilteringDesktopTextField::FilterText(const QString& current, qsizetype start, qsizetype end) const
{
    // An edit filters what it inserted; the text around it stands as it was.
    QString kept = current.left(start);
    const QString after = current.right(end);
    QString inserted = current.mid(start, current.size() - start - end);
    for (const uint code : inserted.toUcs4()) {
        const QString character = StringParsing::FromCodePoints(reinterpret_cast<const char32_t*>(&code), 1);
        if (mCharset.contains(character, Qt::CaseSensitive)) {
            kept += character;
        }
    }
    return kept + after;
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
    const QString current = text();
    // The user's edits were judged whole before they were applied.
    if (InUserInsertion()) {
        mLastText = current;
        emit TextChanged();
        return;
    }
    // The program's (or an undo's) change replaced what lies between the
    // text's unchanged start and end: that is filtered, a whole leading
    // prefix it completed gone.
    const qsizetype before = mLastText.size();
    qsizetype start = 0;
    while (start < before && start < current.size() && mLastText.at(start) == current.at(start)) ++start;
    qsizetype end = 0;
    while (end < before - start && end < current.size() - start &&
           mLastText.at(before - 1 - end) == current.at(current.size() - 1 - end)) {
        ++end;
    }
    qsizetype blanks = 0;
    const qsizetype part = mDroppedPrefix.isEmpty() ? 0 : PrefixPart(current, &blanks);
    QString kept;
    if (part == mDroppedPrefix.size() && part > 0 && start < blanks + part) {
        const qsizetype gone = blanks + part;
        kept =
            FilterText(current.mid(gone), std::max<qsizetype>(0, start - gone), std::min(end, current.size() - gone));
    } else {
        kept = FilterText(current, start, end);
    }
    if (kept != current) {
        // The caret keeps its place from the end: what follows the edit stands as it was.
        const int cursor =
            std::clamp(static_cast<int>(kept.size()) - (static_cast<int>(current.size()) - cursorPosition()), 0,
                       static_cast<int>(kept.size()));
        Replace(kept, cursor);
    }
    mLastText = kept;
    emit TextChanged();
}

void FilteringDesktopTextField::ShowText(const QString& value)
{
    const Platform::FlagScope showing = ShowingTextScope();
    // From its start while the user is not editing it.
    Replace(value, hasFocus() ? static_cast<int>(value.size()) : 0);
    mLastText = value;
    emit TextChanged();
}

// The set, the prefix and the limit apply to what the user enters next: the
// text stands as it is, its refusal by the new set told.
void FilteringDesktopTextField::SetCharset(const QString& charset)
{
    mCharset = charset;
    JudgeHeld();
}

void FilteringDesktopTextField::SetDroppedPrefix(const QString& prefix)
{
    mDroppedPrefix = prefix;
}

} // namespace Controls
