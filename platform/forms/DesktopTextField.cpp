#include "platform/forms/DesktopTextField.h"

#include "platform/MessageText.h"
#include "platform/forms/Dialogs.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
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
    SetText(value);
}

void DesktopTextField::SetMaximumCharactersAllowed(std::int64_t count)
{
    // Applied to what the user inserts: Qt's own limit would cut the text.
    mMaximum = std::max<std::int64_t>(0, count);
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

namespace {

// A typed text as a message names it: one character by CharacterInMessage.
QString Named(const QString& text)
{
    const QList<uint> codes = text.toUcs4();
    return codes.size() == 1 ? CharacterInMessage(codes.first()) : QuotedInMessage(text);
}

} // namespace

QString DesktopTextField::RefusalHeadline(Ways way, const QString& inserted)
{
    switch (way) {
    case Ways::Typed: return QStringLiteral("The typed %1 was not taken.").arg(Named(inserted));
    case Ways::Composed: return QStringLiteral("The entered %1 was not taken.").arg(Named(inserted));
    case Ways::Dropped: return QStringLiteral("The dropped text was not taken.");
    case Ways::Pasted: break;
    }
    return QStringLiteral("The pasted text was not taken.");
}

namespace {

// The text's characters, one code point each.
QStringList CodePoints(const QString& text)
{
    QStringList characters;
    for (const char32_t code : text.toUcs4()) characters << QString::fromUcs4(&code, 1);
    return characters;
}

bool IsDigit(const QString& c)
{
    return c.size() == 1 && c.at(0) >= QLatin1Char('0') && c.at(0) <= QLatin1Char('9');
}

bool IsBlank(const QString& c)
{
    return c == QLatin1String(" ") || c == QLatin1String("\t") || c == QLatin1String("\n") || c == QLatin1String("\r");
}

} // namespace

bool DesktopTextField::Takes(const QString& character) const
{
    if (mMask.isEmpty() || mMask.contains(QLatin1Char('C'))) return true;
    const bool digits =
        mMask.contains(QLatin1Char('#')) || mMask.contains(QLatin1Char('9')) || mMask.contains(QLatin1Char('0'));
    return (digits && IsDigit(character)) || (!IsBlank(character) && mMask.contains(character));
}

QString DesktopTextField::TakenInWords() const
{
    QStringList words;
    bool digits = false;
    for (const QChar c : mMask) {
        if (IsMaskPlace(c)) {
            digits = digits || c != QLatin1Char('C');
        } else if (!words.contains(QLatin1Char('"') + c + QLatin1Char('"'))) {
            words << QLatin1Char('"') + c + QLatin1Char('"');
        }
    }
    if (digits) words.prepend(QStringLiteral("digits"));
    if (words.size() < 2) return words.join(QString());
    const QString last = words.takeLast();
    return words.join(QStringLiteral(", ")) + QStringLiteral(" and ") + last;
}

QString DesktopTextField::Admitted(const QString& inserted, int start, int replaced, Ways way, QString* refusal) const
{
    QStringList characters = CodePoints(inserted);
    // A paste or drop loses the blanks and line ends around it that the field does not take.
    if (way == Ways::Pasted || way == Ways::Dropped) {
        while (!characters.isEmpty() && IsBlank(characters.first()) && !Takes(characters.first()))
            characters.removeFirst();
        while (!characters.isEmpty() && IsBlank(characters.last()) && !Takes(characters.last()))
            characters.removeLast();
    }
    const QString taken = characters.join(QString());
    const auto headline = [&] { return RefusalHeadline(way, inserted); };
    for (const QString& c : characters) {
        if (Takes(c)) continue;
        *refusal = headline() + QStringLiteral("\n\nThe field does not take %1: it takes %2. The field is unchanged.")
                                    .arg(CharacterInMessage(c.toUcs4().value(0)), TakenInWords());
        return {};
    }
    QString after = text();
    after.replace(start, replaced, taken);
    if (const std::optional<QString> fault = KeptCharactersFault(after)) {
        *refusal = *fault;
        return {};
    }
    if (taken.isEmpty()) return taken;
    if (const std::optional<QString> over = LimitFault(way, inserted, after)) {
        *refusal = *over;
        return {};
    }
    if (const QValidator* mask = validator(); mask && !mMask.isEmpty()) {
        QString laid = after;
        int caret = start + static_cast<int>(taken.size());
        if (mask->validate(laid, caret) == QValidator::Invalid) {
            const qsizetype places = std::count_if(mMask.begin(), mMask.end(), IsMaskPlace);
            const qsizetype filled = std::count_if(after.begin(), after.end(),
                                                   [this](QChar c) { return !mMask.contains(c) || IsMaskPlace(c); });
            *refusal =
                headline() + (filled > places
                                  ? QStringLiteral("\n\nWith it the field would hold %1 characters, and it "
                                                   "holds at most %2. The field is unchanged.")
                                        .arg(filled)
                                        .arg(places)
                                  : QStringLiteral("\n\nWith it the field would read %1, which is not of its "
                                                   "form %2 (a 9 for each digit). The field is unchanged.")
                                        .arg(QuotedInMessage(after), QString(mMask)
                                                                         .replace(QLatin1Char('#'), QLatin1Char('9'))
                                                                         .replace(QLatin1Char('0'), QLatin1Char('9'))));
            return {};
        }
    }
    return taken;
}

std::optional<QString> DesktopTextField::LimitFault(Ways way, const QString& inserted, const QString& after) const
{
    if (mMaximum <= 0 || after.size() <= mMaximum) return std::nullopt;
    return RefusalHeadline(way, inserted) +
           QStringLiteral("\n\nWith it the field would hold %1, and it holds at most %2. The field is unchanged.")
               .arg(LengthInMessage(after))
               .arg(mMaximum);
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

void DesktopTextField::ShowPendingRefusal(bool typed)
{
    if (mPendingRefusal.isEmpty()) return;
    const QString text = std::exchange(mPendingRefusal, QString());
    emit InsertionRefused(text);
    MessageDialogRequest request;
    const qsizetype split = text.indexOf(QLatin1String("\n\n"));
    request.Message = split < 0 ? text : text.left(split);
    request.Explanation = split < 0 ? QString() : text.mid(split + 2);
    if (typed) {
        // The keys typed after it are the field's: no modal loop takes them.
        QApplication::beep();
        request.Modeless = true;
    }
    Dialogs::Current().ShowMessage(request, window());
}

void DesktopTextField::Paste(QClipboard::Mode mode)
{
    if (isReadOnly()) return;
    const QString clip = QGuiApplication::clipboard()->text(mode);
    if (!ChecksInsertions()) {
        if (mode == QClipboard::Clipboard)
            paste();
        else
            insert(clip);
        return;
    }
    const int start = hasSelectedText() ? selectionStart() : cursorPosition();
    const int replaced = hasSelectedText() ? selectionLength() : 0;
    QString refusal;
    const QString taken = Admitted(clip, start, replaced, Ways::Pasted, &refusal);
    if (!refusal.isEmpty()) {
        mPendingRefusal = refusal;
        ShowPendingRefusal();
        return;
    }
    if (taken.isEmpty() && replaced == 0) return;
    const QScopedValueRollback<bool> inserting(mUserInsertion, true);
    insert(taken);
}

bool DesktopTextField::InsertsText(const QKeyEvent* event) const
{
    const QString typed = event->text();
    return !isReadOnly() && !typed.isEmpty() && typed.at(0).unicode() >= 32 && typed.at(0).unicode() != 127 &&
           !event->modifiers().testFlag(Qt::ControlModifier);
}

void DesktopTextField::keyPressEvent(QKeyEvent* event)
{
    const QScopedValueRollback<bool> taking(mTakingKeys, true);
    if (ChecksInsertions() && event->matches(QKeySequence::Paste)) {
        Paste();
        event->accept();
        return;
    }
    // A typed character is judged as any insertion, refused with the field's words.
    if (ChecksInsertions() && InsertsText(event)) {
        const int start = hasSelectedText() ? selectionStart() : cursorPosition();
        const int replaced = hasSelectedText() ? selectionLength() : 0;
        QString refusal;
        const QString taken = Admitted(event->text(), start, replaced, Ways::Typed, &refusal);
        if (!refusal.isEmpty()) {
            event->accept();
            mPendingRefusal = refusal;
            ShowPendingRefusal(true);
            return;
        }
        if (taken != event->text()) {
            event->accept();
            insert(taken);
            return;
        }
    }
    QLineEdit::keyPressEvent(event);
}

void DesktopTextField::inputMethodEvent(QInputMethodEvent* event)
{
    if (!ChecksInsertions() || event->commitString().isEmpty() || isReadOnly()) {
        QLineEdit::inputMethodEvent(event);
        return;
    }
    // The commit replaces the selection, or the characters it names around the caret.
    int start = hasSelectedText() ? selectionStart() : cursorPosition();
    int replaced = hasSelectedText() ? selectionLength() : 0;
    if (!hasSelectedText() && event->replacementLength() > 0) {
        start = std::clamp(cursorPosition() + event->replacementStart(), 0, static_cast<int>(text().size()));
        replaced = std::min(event->replacementLength(), static_cast<int>(text().size()) - start);
    }
    QString refusal;
    const QString taken = Admitted(event->commitString(), start, replaced, Ways::Composed, &refusal);
    if (refusal.isEmpty() && taken == event->commitString()) {
        QLineEdit::inputMethodEvent(event);
        return;
    }
    // The composition ends either way; only what the field takes is committed.
    QInputMethodEvent ended(QString(), event->attributes());
    if (refusal.isEmpty()) ended.setCommitString(taken, event->replacementStart(), event->replacementLength());
    QLineEdit::inputMethodEvent(&ended);
    event->accept();
    if (!refusal.isEmpty()) {
        mPendingRefusal = refusal;
        ShowPendingRefusal(true);
    }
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
    // would bypass the field's rule: it goes through Paste instead.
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
    const int at = cursorPositionAt(event->position().toPoint());
    QString refusal;
    QMimeData kept;
    kept.setText(Admitted(event->mimeData()->text(), at, 0, Ways::Dropped, &refusal));
    if (!refusal.isEmpty()) {
        mPendingRefusal = refusal;
        event->ignore();
        // Told once the drop has ended.
        QMetaObject::invokeMethod(
            this, [this] { ShowPendingRefusal(); }, Qt::QueuedConnection);
        return;
    }
    QDropEvent taken(event->position(), event->possibleActions(), &kept, event->buttons(), event->modifiers(),
                     event->type());
    taken.setDropAction(event->dropAction());
    {
        const QScopedValueRollback<bool> inserting(mUserInsertion, true);
        QLineEdit::dropEvent(&taken);
    }
    event->setDropAction(taken.dropAction());
    event->setAccepted(taken.isAccepted());
}

void DesktopTextField::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    emit FocusLost();
}

} // namespace Platform
