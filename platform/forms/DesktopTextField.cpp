#include "platform/forms/DesktopTextField.h"

#include <QFocusEvent>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <algorithm>

namespace Platform {

QString ValidationMaskPattern(const QString& mask)
{
    QString pattern;
    for (const QChar c : mask) {
        if (c == QLatin1Char('#') || c == QLatin1Char('9')) {
            pattern += QLatin1String("\\d?");
        } else if (c == QLatin1Char('0')) {
            pattern += QLatin1String("\\d");
        } else if (c == QLatin1Char('C')) {
            pattern += QLatin1String(".?");
        } else {
            pattern += QRegularExpression::escape(QString(c));
        }
    }
    return pattern;
}

DesktopTextField::DesktopTextField(QWidget* parent) : QLineEdit(parent), DesktopControl(this)
{
    connect(this, &QLineEdit::textChanged, this, &DesktopTextField::TextChanged, Qt::DirectConnection);
}

void DesktopTextField::SetValidationMask(const QString& mask)
{
    mMask = mask;
    delete validator();
    if (mask.isEmpty()) {
        setValidator(nullptr);
        return;
    }
    setValidator(new QRegularExpressionValidator(
        QRegularExpression(QRegularExpression::anchoredPattern(ValidationMaskPattern(mask))), this));
}

void DesktopTextField::SetMaximumCharactersAllowed(std::int64_t count)
{
    mMaximum = std::max<std::int64_t>(0, count);
    setMaxLength(mMaximum == 0 ? 32767 : static_cast<int>(std::min<std::int64_t>(mMaximum, 32767)));
}

void DesktopTextField::SetTextAlignment(TextAlignments v)
{
    mAlignment = v;
    Qt::Alignment a = Qt::AlignLeft;
    if (v == TextAlignments::Center) {
        a = Qt::AlignHCenter;
    } else if (v == TextAlignments::Right) {
        a = Qt::AlignRight;
    }
    setAlignment(a | Qt::AlignVCenter);
}

std::int64_t DesktopTextField::SelectionStart() const
{
    return hasSelectedText() ? selectionStart() : cursorPosition();
}

void DesktopTextField::SetSelectionStart(std::int64_t start)
{
    setCursorPosition(static_cast<int>(std::clamp<std::int64_t>(start, 0, text().size())));
}

std::int64_t DesktopTextField::SelectionLength() const
{
    return hasSelectedText() ? selectionLength() : 0;
}

void DesktopTextField::SetSelectionLength(std::int64_t length)
{
    const int start = static_cast<int>(SelectionStart());
    setSelection(start, static_cast<int>(std::clamp<std::int64_t>(length, 0, text().size() - start)));
}

void DesktopTextField::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    emit FocusLost();
}

} // namespace Platform
