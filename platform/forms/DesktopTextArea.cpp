#include "platform/forms/DesktopTextArea.h"

#include <QTextCursor>
#include <algorithm>

namespace Platform {

DesktopTextArea::DesktopTextArea(QWidget* parent) : QTextEdit(parent), DesktopControl(this)
{
    setAcceptRichText(false);
    connect(this, &QTextEdit::textChanged, this, &DesktopTextArea::ContentsChanged, Qt::DirectConnection);
}

void DesktopTextArea::SetText(const QString& text)
{
    setPlainText(text);
}

void DesktopTextArea::SetMaximumCharactersAllowed(std::int64_t count)
{
    mMaximum = std::max<std::int64_t>(0, count);
}

void DesktopTextArea::ContentsChanged()
{
    QString text = toPlainText();
    if (mMaximum > 0 && text.size() > mMaximum) {
        QTextCursor cursor(document());
        cursor.setPosition(static_cast<int>(mMaximum));
        cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
        return; // the removal raises the change once more
    }
    if (text == mLastText) {
        return;
    }
    mLastText = text;
    emit TextChanged();
}

std::int64_t DesktopTextArea::SelectionStart() const
{
    return textCursor().selectionStart();
}

std::int64_t DesktopTextArea::SelectionLength() const
{
    const QTextCursor cursor = textCursor();
    return cursor.selectionEnd() - cursor.selectionStart();
}

void DesktopTextArea::SetSelection(std::int64_t start, std::int64_t length)
{
    const int size = static_cast<int>(toPlainText().size());
    const int from = static_cast<int>(std::clamp<std::int64_t>(start, 0, size));
    const int to = static_cast<int>(std::clamp<std::int64_t>(start + length, from, size));
    QTextCursor cursor = textCursor();
    cursor.setPosition(from);
    cursor.setPosition(to, QTextCursor::KeepAnchor);
    setTextCursor(cursor);
}

QString DesktopTextArea::SelectedText() const
{
    return textCursor().selectedText().replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
}

} // namespace Platform
