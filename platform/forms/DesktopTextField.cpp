#include "platform/forms/DesktopTextField.h"

#include "platform/MessageText.h"
#include "platform/forms/Dialogs.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QScopedValueRollback>
#include <algorithm>
#include <utility>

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

namespace {

bool IsMaskPlace(QChar c)
{
    return c == QLatin1Char('#') || c == QLatin1Char('9') || c == QLatin1Char('0') || c == QLatin1Char('C');
}

// A mask's validator that lays each edit out in the mask before matching it.
class LaidOutMaskValidator : public QRegularExpressionValidator {
public:
    LaidOutMaskValidator(const QString& mask, QObject* parent)
        : QRegularExpressionValidator(
              QRegularExpression(QRegularExpression::anchoredPattern(ValidationMaskPattern(mask))), parent),
          mMask(mask)
    {
    }
    State validate(QString& input, int& pos) const override
    {
        input = MaskLaidOut(mMask, input, &pos);
        return QRegularExpressionValidator::validate(input, pos);
    }

private:
    QString mMask;
};

} // namespace

QString MaskLaidOut(const QString& mask, const QString& text, int* caret)
{
    const QString literals = [&mask] {
        QString found;
        for (const QChar c : mask) {
            if (!IsMaskPlace(c) && !found.contains(c)) found += c;
        }
        return found;
    }();
    // The characters that fill the mask's places, and how many stand before the caret.
    QString filling;
    int before = 0;
    for (int i = 0; i < text.size(); ++i) {
        if (literals.contains(text[i])) continue;
        filling += text[i];
        if (caret && i < *caret) ++before;
    }
    QString laid;
    int newCaret = 0;
    qsizetype next = 0;
    for (const QChar c : mask) {
        if (next >= filling.size()) break;
        if (IsMaskPlace(c)) {
            laid += filling[next++];
            if (next == before) newCaret = static_cast<int>(laid.size());
        } else {
            laid += c;
        }
    }
    while (next < filling.size()) {
        laid += filling[next++];
        if (next == before) newCaret = static_cast<int>(laid.size());
    }
    if (caret) *caret = before == 0 ? 0 : newCaret;
    return laid;
}

DesktopTextField::DesktopTextField(QWidget* parent) : QLineEdit(parent), DesktopControl(this)
{
    connect(this, &QLineEdit::textChanged, this, &DesktopTextField::TextChanged, Qt::DirectConnection);
    // A limit raised to show a longer text comes back once the text fits it.
    connect(this, &QLineEdit::textChanged, this, [this](const QString& now) {
        if (mLimitRaised && now.size() <= mMaximum) {
            mLimitRaised = false;
            setMaxLength(static_cast<int>(std::min<std::int64_t>(mMaximum, 32767)));
        }
    });
}

void DesktopTextField::SetValidationMask(const QString& mask)
{
    mMask = mask;
    InstallValidator();
}

void DesktopTextField::SetMaskLiteralsShown(bool shown)
{
    mLiteralsShown = shown;
    InstallValidator();
}

void DesktopTextField::InstallValidator()
{
    delete validator();
    if (mMask.isEmpty()) {
        setValidator(nullptr);
        return;
    }
    if (mLiteralsShown) {
        setValidator(new LaidOutMaskValidator(mMask, this));
        return;
    }
    setValidator(new QRegularExpressionValidator(
        QRegularExpression(QRegularExpression::anchoredPattern(ValidationMaskPattern(mMask))), this));
}

void DesktopTextField::SetText(const QString& value)
{
    setText(value);
    if (!hasFocus() && !mTakingKeys && !mUserInsertion) setCursorPosition(0);
}

void DesktopTextField::ShowText(const QString& value)
{
    // A shorter limit would cut the text now and again when it is set.
    if (value.size() > maxLength()) {
        mLimitRaised = mMaximum > 0;
        setMaxLength(static_cast<int>(std::min<qsizetype>(value.size(), 32767)));
    }
    SetText(value);
}

void DesktopTextField::SetMaximumCharactersAllowed(std::int64_t count)
{
    mLimitRaised = false;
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

QString DesktopTextField::MaskAllowed(const QString& text) const
{
    if (mMask.isEmpty() || mMask.contains(QLatin1Char('C'))) return text;
    const bool digits =
        mMask.contains(QLatin1Char('#')) || mMask.contains(QLatin1Char('9')) || mMask.contains(QLatin1Char('0'));
    QString kept;
    for (const QChar c : text) {
        if ((digits && c >= QLatin1Char('0') && c <= QLatin1Char('9')) || mMask.contains(c)) kept += c;
    }
    return kept;
}

QString DesktopTextField::InsertionRefusalText(bool dropped, QStringView wouldHold, std::int64_t maximum)
{
    return QStringLiteral("The %1 text was not taken.\n\nWith it the field would hold %2, and it holds at most %3. The "
                          "field is unchanged.")
        .arg(dropped ? QStringLiteral("dropped") : QStringLiteral("pasted"), LengthInMessage(wouldHold))
        .arg(maximum);
}

bool DesktopTextField::InsertionFits(const QString& inserted, bool dropped) const
{
    if (mMaximum <= 0) return true;
    const qsizetype replaced = dropped ? 0 : selectedText().size();
    return text().size() - replaced + inserted.size() <= mMaximum;
}

void DesktopTextField::RefuseInsertion(const QString& wouldHold)
{
    mPendingRefusal = InsertionRefusalText(mDropping, wouldHold, mMaximum);
}

std::optional<QString> DesktopTextField::KeptCharactersFault(const QString& text) const
{
    return mKept ? mKept(text) : std::nullopt;
}

QString DesktopTextField::TextWith(const QString& inserted) const
{
    QString after = text();
    const int start = hasSelectedText() ? selectionStart() : cursorPosition();
    after.replace(start, hasSelectedText() ? selectionLength() : 0, inserted);
    return after;
}

void DesktopTextField::ShowPendingRefusal()
{
    if (mPendingRefusal.isEmpty()) return;
    const QString text = std::exchange(mPendingRefusal, QString());
    emit InsertionRefused(text);
    MessageDialogRequest request;
    const qsizetype split = text.indexOf(QLatin1String("\n\n"));
    request.Message = split < 0 ? text : text.left(split);
    request.Explanation = split < 0 ? QString() : text.mid(split + 2);
    Dialogs::Current().ShowMessage(request, window());
}

void DesktopTextField::Paste(QClipboard::Mode mode)
{
    if (isReadOnly()) return;
    const QString clip = QGuiApplication::clipboard()->text(mode);
    const QString kept = MaskAllowed(clip);
    if (const std::optional<QString> fault = KeptCharactersFault(TextWith(kept))) {
        mPendingRefusal = *fault;
        ShowPendingRefusal();
        return;
    }
    if (!InsertionFits(kept, false)) {
        RefuseInsertion(TextWith(kept));
        ShowPendingRefusal();
        return;
    }
    {
        const QScopedValueRollback<bool> inserting(mUserInsertion, true);
        if (mMask.isEmpty()) {
            if (mode == QClipboard::Clipboard)
                paste();
            else
                insert(clip);
        } else if (!kept.isEmpty() || hasSelectedText()) {
            insert(kept);
        }
    }
    ShowPendingRefusal();
}

void DesktopTextField::keyPressEvent(QKeyEvent* event)
{
    const QScopedValueRollback<bool> taking(mTakingKeys, true);
    if (ChecksInsertions() && event->matches(QKeySequence::Paste)) {
        Paste();
        event->accept();
        return;
    }
    // A typed character the value would lose is refused with the rule's words.
    const QString typed = event->text();
    if (mKept && !isReadOnly() && !typed.isEmpty() && typed.at(0).unicode() >= 32 && typed.at(0).unicode() != 127 &&
        !event->modifiers().testFlag(Qt::ControlModifier)) {
        if (const std::optional<QString> fault = KeptCharactersFault(TextWith(typed))) {
            event->accept();
            mPendingRefusal = *fault;
            ShowPendingRefusal();
            return;
        }
    }
    QLineEdit::keyPressEvent(event);
}

void DesktopTextField::contextMenuEvent(QContextMenuEvent* event)
{
    if (!ChecksInsertions()) {
        QLineEdit::contextMenuEvent(event);
        return;
    }
    QMenu* menu = createStandardContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // The menu's Paste is the one wired to the line edit's own paste, which
    // the mask's validator would refuse whole and the length would cut: it
    // goes through Paste instead.
    for (QAction* action : menu->actions()) {
        const bool wired = disconnect(action, SIGNAL(triggered()), this, SLOT(paste())) ||
                           disconnect(action, &QAction::triggered, this, &QLineEdit::paste);
        if (wired) {
            connect(action, &QAction::triggered, this, [this] { Paste(); });
        }
    }
    menu->popup(event->globalPos());
}

void DesktopTextField::mouseReleaseEvent(QMouseEvent* event)
{
    if (ChecksInsertions() && event->button() == Qt::MiddleButton &&
        QGuiApplication::clipboard()->supportsSelection() && rect().contains(event->position().toPoint())) {
        deselect();
        Paste(QClipboard::Selection);
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

void DesktopTextField::dropEvent(QDropEvent* event)
{
    // A move within the field takes out what it inserts.
    if (!ChecksInsertions() || !event->mimeData()->hasText() || event->source() == this) {
        QLineEdit::dropEvent(event);
        return;
    }
    const QScopedValueRollback<bool> dropping(mDropping, true);
    QMimeData kept;
    kept.setText(MaskAllowed(event->mimeData()->text()));
    QString dropped = text();
    dropped.insert(cursorPositionAt(event->position().toPoint()), kept.text());
    if (const std::optional<QString> fault = KeptCharactersFault(dropped)) {
        mPendingRefusal = *fault;
        event->ignore();
    } else if (!InsertionFits(kept.text(), true)) {
        RefuseInsertion(dropped);
        event->ignore();
    } else {
        QDropEvent filtered(event->position(), event->possibleActions(), &kept, event->buttons(), event->modifiers(),
                            event->type());
        filtered.setDropAction(event->dropAction());
        {
            const QScopedValueRollback<bool> inserting(mUserInsertion, true);
            QLineEdit::dropEvent(&filtered);
        }
        event->setDropAction(filtered.dropAction());
        event->setAccepted(filtered.isAccepted() && mPendingRefusal.isEmpty());
    }
    // Told once the drop has ended.
    if (!mPendingRefusal.isEmpty()) {
        QMetaObject::invokeMethod(this, &DesktopTextField::ShowPendingRefusal, Qt::QueuedConnection);
    }
}

void DesktopTextField::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    emit FocusLost();
}

} // namespace Platform
