/*
 * Judges text the user enters in a one-line field by the whole text it would leave, then takes it
 * whole or refuses it with words. Key, paste, drop and input method handlers build an Edit with
 * EditOf; Enter passes it to Judged and then to Apply or ShowPendingRefusal. Where
 * ChecksInsertions is false, the events go on to QLineEdit's own handling. A mask, limit or rule
 * changed by code goes through JudgeHeld, which uses the same judgement but only tells a refusal
 * and never alters the text. A global count and queue, shared by the fields, put that judging off
 * while a JudgingAfter scope lives.
 */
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
#include <QPointer>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QScopedValueRollback>
#include <algorithm>
#include <utility>
#include <vector>

namespace Platform {

// Builds the pattern place by place, unanchored: "00-##" gives two required digits, an escaped "-"
// and two optional digits. Callers anchor it, so that a text matches only as a whole.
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
            // Escaped, since a literal such as "(" or "." would otherwise act as regular
            // expression syntax.
            pattern += QRegularExpression::escape(QString(c));
        }
    }
    return pattern;
}

namespace {

// The four place characters must stay the same as those ValidationMaskPattern translates: a
// character missing here would be laid out as a literal while the pattern still took it for a
// place.
bool IsMaskPlace(QChar c)
{
    return c == QLatin1Char('#') || c == QLatin1Char('9') || c == QLatin1Char('0') || c == QLatin1Char('C');
}

// A count of what fills the mask's places, in its unit: digits where every
// place takes a digit, else characters, the form's own characters aside.
QString PlacesFilled(const QString& mask, qsizetype count)
{
    QString literals;
    bool digits = true;
    for (const QChar c : mask) {
        // One "C" is enough to change the unit, as that place may hold something other than a
        // digit.
        if (c == QLatin1Char('C')) digits = false;
        if (!IsMaskPlace(c) && !literals.contains(c)) literals += c;
    }
    QString words = digits ? (count == 1 ? QStringLiteral("1 digit") : QStringLiteral("%1 digits").arg(count))
                           : (count == 1 ? QStringLiteral("1 character") : QStringLiteral("%1 characters").arg(count));
    if (!digits && !literals.isEmpty())
        words += QStringLiteral(" besides %1").arg(DesktopTextField::CharactersInWords(literals));
    return words;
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
        // Rewrites the caller's text and caret, not a copy. Judged relies on this to get the
        // laid-out text back from the validator, so the pattern always sees the literals in their
        // places.
        input = MaskLaidOut(mMask, input, &pos);
        return QRegularExpressionValidator::validate(input, pos);
    }

private:
    QString mMask;
};

} // namespace

// Works in two passes: the text is stripped of the mask's literals, then the remaining characters
// are dealt out over the places. With "####-####", "03178" and the caret at 5, the filling is
// "03178" and the result "0317-8" with the caret at 6. Laying out a text already laid out changes
// nothing, because its literals are taken out first.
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
        // Counts filling characters only, so a literal before the caret does not push the caret on
        // when it is put back.
        if (caret && i < *caret) ++before;
    }
    QString laid;
    int newCaret = 0;
    qsizetype next = 0;
    for (const QChar c : mask) {
        // Stops before a literal that nothing follows: "0317" stays "0317" without a trailing "-",
        // so deleting the last digit does not leave the literal behind.
        if (next >= filling.size()) break;
        if (IsMaskPlace(c)) {
            laid += filling[next++];
            // Set right after the character that stood before the caret, hence before a literal
            // that follows it: in "0317-8", a caret after the 7 stays at 4.
            if (next == before) newCaret = static_cast<int>(laid.size());
        } else {
            laid += c;
        }
    }
    // Surplus characters are kept, not cut, so that the pattern rejects the text and the refusal
    // can count them.
    while (next < filling.size()) {
        laid += filling[next++];
        if (next == before) newCaret = static_cast<int>(laid.size());
    }
    // With no filling character before it, the caret goes to the start, ahead of any leading
    // literals.
    if (caret) *caret = before == 0 ? 0 : newCaret;
    return laid;
}

namespace {

// The JudgingAfter scopes alive, and the fields whose judging waits for the last to end.
int gJudgingAfter = 0;
// Holds guarded pointers, as a field may be destroyed between the change that queued it and the
// end of the last scope.
std::vector<QPointer<DesktopTextField>>& WaitingJudging()
{
    static std::vector<QPointer<DesktopTextField>> waiting;
    return waiting;
}

} // namespace

DesktopTextField::JudgingAfter::JudgingAfter()
{
    ++gJudgingAfter;
}

DesktopTextField::JudgingAfter::~JudgingAfter()
{
    // Only the outermost scope goes on; an inner one just lowers the count. The count is 0 from
    // here, so JudgeHeld below judges at once instead of queueing the field again.
    if (--gJudgingAfter > 0) return;
    // Each once, in the order the command reached them; a box raised here
    // may run a command of its own, whose fields wait for it.
    std::vector<QPointer<DesktopTextField>> waiting = std::exchange(WaitingJudging(), {});
    for (std::size_t i = 0; i < waiting.size(); ++i) {
        // Tested at each turn, not once up front, since a message shown for one field may lead to
        // another being destroyed. The search finds a field's first entry: in a queue of A, B, A
        // the third entry finds index 0, not 2, and is passed over.
        if (!waiting[i] || std::find(waiting.begin(), waiting.begin() + std::ptrdiff_t(i), waiting[i]) !=
                               waiting.begin() + std::ptrdiff_t(i)) {
            continue;
        }
        waiting[i]->JudgeHeld();
    }
}

DesktopTextField::DesktopTextField(QWidget* parent) : QLineEdit(parent), DesktopControl(this)
{
    // Connected before the signal below, and direct connections run in the order made: a
    // TextChanged handler therefore finds the flag already up to date. Any change made outside
    // ShowText clears it, which ends the exemption in JudgeHeld.
    connect(
        this, &QLineEdit::textChanged, this, [this] { mShownAsGiven = mShowingText; }, Qt::DirectConnection);
    connect(this, &QLineEdit::textChanged, this, &DesktopTextField::TextChanged, Qt::DirectConnection);
}

void DesktopTextField::SetValidationMask(const QString& mask)
{
    mMask = mask;
    InstallValidator();
    // Comes after the new validator is in place, because Judged asks it about the text.
    JudgeHeld();
}

// Both validators use the same pattern; what changes is whether a text is laid out before it is
// matched.
void DesktopTextField::SetMaskLiteralsShown(bool shown)
{
    mLiteralsShown = shown;
    InstallValidator();
}

void DesktopTextField::InstallValidator()
{
    // setValidator does not delete the validator it replaces, which would otherwise live on as a
    // child of the field until the field itself goes.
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
    // setText leaves the caret at the end, which would show the tail of a long text. The caret
    // stays there if the field has the focus, or if a change handler calls this while a key or an
    // insertion is being handled, so that the user can type on.
    if (!hasFocus() && !mTakingKeys && !mUserInsertion) setCursorPosition(0);
}

void DesktopTextField::ShowText(const QString& value)
{
    // The scope must cover SetText: textChanged is raised inside it, and the constructor's handler
    // copies the flag at that moment.
    const Platform::FlagScope showing = ShowingTextScope();
    SetText(value);
}

// A negative count becomes 0, which means no limit.
void DesktopTextField::SetMaximumCharactersAllowed(std::int64_t count)
{
    // Applied to what the user inserts: Qt's own limit would cut the text.
    mMaximum = std::max<std::int64_t>(0, count);
    JudgeHeld();
}

// Default and Left look the same, but the value given is stored, so TextAlignment returns Default
// where Default was set.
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

// Moving the caret drops any selection, so a caller that sets both must set the start before the
// length.
void DesktopTextField::SetSelectionStart(std::int64_t start)
{
    setCursorPosition(static_cast<int>(std::clamp<std::int64_t>(start, 0, text().size())));
}

std::int64_t DesktopTextField::SelectionLength() const
{
    return hasSelectedText() ? selectionLength() : 0;
}

// Counts from the present selection's start, or from the caret without one, and stops at the end
// of the text: from 3 in a text of 5, a length of 10 selects 2.
void DesktopTextField::SetSelectionLength(std::int64_t length)
{
    const int start = static_cast<int>(SelectionStart());
    setSelection(start, static_cast<int>(std::clamp<std::int64_t>(length, 0, text().size() - start)));
}

namespace {

// A typed text as a message names it: one character by CharacterInMessage.
QString Named(const QString& text)
{
    // Counted in code points, so a character stored as a surrogate pair is still named as one
    // character.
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
    // Leaves the switch for the return below it, which also gives the function a result on every
    // path.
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

// ASCII digits only, in line with what the mask's pattern matches as a digit.
bool IsDigit(const QString& c)
{
    return c.size() == 1 && c.at(0) >= QLatin1Char('0') && c.at(0) <= QLatin1Char('9');
}

bool IsBlank(const QString& c)
{
    return c == QLatin1String(" ") || c == QLatin1String("\t") || c == QLatin1String("\n") || c == QLatin1String("\r");
}

const QString kDigits = QStringLiteral("0123456789");

} // namespace

// Answers for the character alone, not for its position: a digit is taken wherever the mask has a
// digit place. Whether the text fits the mask's form is left to the validator in Judged. One "C"
// in the mask lets every character through here.
bool DesktopTextField::Takes(const QString& character) const
{
    if (mMask.isEmpty() || mMask.contains(QLatin1Char('C'))) return true;
    const bool digits =
        mMask.contains(QLatin1Char('#')) || mMask.contains(QLatin1Char('9')) || mMask.contains(QLatin1Char('0'));
    return (digits && IsDigit(character)) || (!IsBlank(character) && mMask.contains(character));
}

// Digits come first and only when all ten are present; the others follow in the order they appear,
// each once. "0123456789" with a space after it gives "digits and space". With fewer than ten
// digits, each is named by itself.
QString DesktopTextField::CharactersInWords(const QString& characters)
{
    QStringList words;
    const bool digits = std::all_of(kDigits.begin(), kDigits.end(), [&](QChar d) { return characters.contains(d); });
    if (digits) words << QStringLiteral("digits");
    for (const QString& c : CodePoints(characters)) {
        if (digits && IsDigit(c)) continue;
        const QString named =
            c == QLatin1String(" ") ? QStringLiteral("space") : CharacterInMessage(c.toUcs4().value(0));
        if (!words.contains(named)) words << named;
    }
    if (words.isEmpty()) return QStringLiteral("no characters");
    if (words.size() < 2) return words.first();
    const QString last = words.takeLast();
    return words.join(QStringLiteral(", ")) + QStringLiteral(" and ") + last;
}

QString DesktopTextField::TakenInWords() const
{
    QString characters;
    for (const QChar c : mMask) {
        if (!IsMaskPlace(c)) {
            // Finding "0" among the collected characters means the digits are already in: "0" is
            // itself a place and so is never collected as a literal.
            characters += c;
        } else if (c != QLatin1Char('C') && !characters.contains(QLatin1Char('0'))) {
            characters.prepend(kDigits);
        }
    }
    return CharactersInWords(characters);
}

// Typed and composed text comes back unchanged, so a typed space is judged, not silently lost. For
// the mask "####", a pasted " 0317" with a line end becomes "0317", while the space inside "03 17"
// stays and is judged.
QString DesktopTextField::Cleaned(const QString& inserted, Ways way) const
{
    if (way != Ways::Pasted && way != Ways::Dropped) return inserted;
    // A paste or drop loses the blanks and line ends around it that the field does not take.
    QStringList characters = CodePoints(inserted);
    while (!characters.isEmpty() && IsBlank(characters.first()) && !Takes(characters.first())) characters.removeFirst();
    while (!characters.isEmpty() && IsBlank(characters.last()) && !Takes(characters.last())) characters.removeLast();
    return characters.join(QString());
}

QString DesktopTextField::Shown(const QString& text, int*) const
{
    return text;
}

// An empty span makes Judged treat the whole text as the value; a subclass that drops a prefix
// overrides this together with HeldWhole.
DesktopTextField::Span DesktopTextField::HeldPart(const QString&) const
{
    return {};
}

DesktopTextField::Edit DesktopTextField::EditOf(const QString& inserted, Ways way, int replacementStart,
                                                int replacementLength) const
{
    Edit edit;
    edit.inserted = inserted;
    edit.way = way;
    const int size = static_cast<int>(text().size());
    // Asked first, because inputMethodEvent has cleared the visible selection by now and only this
    // span still tells what the commit replaces. It is cut to the present text, which code may
    // have shortened during the composition.
    if (mComposingOver) {
        edit.start = std::min(mComposingOver->from, size);
        edit.replaced = std::min(mComposingOver->length, size - edit.start);
    } else if (hasSelectedText()) {
        edit.start = selectionStart();
        edit.replaced = selectionLength();
    } else if (replacementLength > 0) {
        // The input method counts from the caret: with the caret at 5, a start of -2 and a length
        // of 2, characters 3 and 4 are replaced.
        edit.start = std::clamp(cursorPosition() + replacementStart, 0, size);
        edit.replaced = std::min(replacementLength, size - edit.start);
    } else {
        edit.start = cursorPosition();
    }
    return edit;
}

// Changes nothing in the field; it works out the text after the edit and tests it in turn for
// characters, length, the kept-characters rule and the mask's form. The order decides which words
// the user gets, as the first failure returns. A refusal carries the field's present text and
// caret.
DesktopTextField::Verdict DesktopTextField::Judged(const Edit& edit) const
{
    const QString inserted = Cleaned(edit.inserted, edit.way);
    const QString before = text();
    QString after = before;
    after.replace(edit.start, edit.replaced, inserted);
    Verdict verdict;
    verdict.caret = edit.start + static_cast<int>(inserted.size());
    verdict.text = Shown(after, &verdict.caret);
    const auto refuse = [&](const QString& words) {
        verdict.text = before;
        verdict.caret = cursorPosition();
        verdict.refusal = words;
        return verdict;
    };
    // Built only on refusal, and from the text as it was entered, before Cleaned, so that the
    // words name what the user gave.
    const auto headline = [&] {
        return edit.held ? QStringLiteral("The field's text is not what it now takes.")
                         : RefusalHeadline(edit.way, edit.inserted);
    };

    // A leading part of the dropped prefix stands while it is typed key by
    // key, the caret at its end and nothing after it; anywhere else, or
    // before any other character, it is a character the field does not take.
    Span held = HeldPart(verdict.text);
    // Take a held part of 2 at the start: in a text of 2 with the caret at 2 it is left out of the
    // value, which is then empty. In a text of 3 the ends differ, the length becomes 0 and all
    // three characters are judged.
    const int heldEnd = held.from + held.length;
    held.length = edit.way == Ways::Typed && held.length > 0 && verdict.caret == heldEnd &&
                          heldEnd == static_cast<int>(verdict.text.size())
                      ? held.length
                      : 0;
    const QString value = verdict.text.left(held.from) + verdict.text.mid(held.from + held.length);
    // The characters the field does not take that stood in its text before stay.
    QStringList untaken;
    const Span heldBefore = HeldPart(before);
    const QString beforeValue = before.left(heldBefore.from) + before.mid(heldBefore.from + heldBefore.length);
    // A list with repeats, used up one by one below: if code set "1a2" under the mask "####", the
    // one "a" is excused, but a second "a" pasted beside it is refused. A text judged under a new
    // rule gets no such excuse.
    for (const QString& c : edit.held ? QStringList() : CodePoints(beforeValue)) {
        if (!Takes(c)) untaken << c;
    }
    // Where the part held before stands after the edit, where it kept its characters.
    Span heldMoved;
    // Serves only to choose the words of a refusal. With held.length at 0 the value is the whole
    // shown text, so its offsets can be compared with this span. Inserting one character ahead of
    // a part at 0 moves it to 1; an edit inside the part leaves the span empty.
    if (!edit.held && held.length == 0 && heldBefore.length > 0) {
        const int heldBeforeEnd = heldBefore.from + heldBefore.length;
        if (edit.start >= heldBeforeEnd) {
            heldMoved = heldBefore;
        } else if (edit.start + edit.replaced <= heldBefore.from) {
            heldMoved = {heldBefore.from + static_cast<int>(inserted.size()) - edit.replaced, heldBefore.length};
        }
    }
    int at = 0;
    for (const QString& c : CodePoints(value)) {
        // The offset where this character starts, counted in UTF-16 units like the spans, since a
        // code point may take two.
        const int place = std::exchange(at, at + static_cast<int>(c.size()));
        // The excuse is tried only for a character the field does not take, so one it takes never
        // uses up an entry.
        if (Takes(c) || untaken.removeOne(c)) continue;
        if (heldMoved.length > 0 && place >= heldMoved.from && place < heldMoved.from + heldMoved.length) {
            // The start of the prefix stood; what came with the edit does not continue it.
            const QString part = QuotedInMessage(before.mid(heldBefore.from, heldBefore.length));
            const QString key = QuotedInMessage(inserted);
            const QString why = edit.start >= heldBefore.from + heldBefore.length
                                    ? QStringLiteral("%1 does not continue it").arg(key)
                                    : QStringLiteral("%1 before it leaves it no longer at the start").arg(key);
            return refuse(headline() + QStringLiteral("\n\n%1 in the field is the start of %2, which the field drops "
                                                      "once it is typed whole at its start, and %3. Besides it the "
                                                      "field takes %4. The field is unchanged.")
                                           .arg(part, QuotedInMessage(HeldWhole()), why, TakenInWords()));
        }
        return refuse(headline() +
                      QStringLiteral("\n\nThe field does not take %1: it takes %2. The field is unchanged.")
                          .arg(CharacterInMessage(c.toUcs4().value(0)), TakenInWords()));
    }
    // Looks at the text that would result, not at the length inserted: with a maximum of 5 and a
    // text of 8 set by code, replacing four characters by one leaves 5 and is taken. A held part
    // does not count towards the length.
    if (!inserted.isEmpty() && mMaximum > 0 && value.size() > mMaximum) {
        return refuse(headline() +
                      QStringLiteral("\n\nWith it the field would hold %1, and it holds at most %2. The field is "
                                     "unchanged.")
                          .arg(LengthInMessage(value))
                          .arg(mMaximum));
    }
    // The rule's words are used as they are, without the headline.
    if (const std::optional<QString> fault = KeptCharactersFault(value)) return refuse(*fault);
    // With nothing inserted, the mask's form is not asked: removing characters may leave a text
    // the pattern rejects.
    if (inserted.isEmpty()) return verdict;
    if (const QValidator* mask = validator(); mask && !mMask.isEmpty()) {
        QString laid = verdict.text;
        int caret = verdict.caret;
        // Only Invalid refuses. A text that could still be completed, such as "03" under "0000",
        // is Intermediate and must pass, or no mask could be filled key by key.
        if (mask->validate(laid, caret) == QValidator::Invalid) {
            const qsizetype places = std::count_if(mMask.begin(), mMask.end(), IsMaskPlace);
            // Literals are left out of the count, but a place character counts even though the
            // mask contains it: under "99" a typed 9 fills a place. Nine digits under "####-####"
            // make 9 against 8 places and get the words about length; "03178" without its "-" has
            // only 5 and gets the words about form, shown as "9999-9999".
            const qsizetype filled = std::count_if(verdict.text.begin(), verdict.text.end(),
                                                   [this](QChar c) { return !mMask.contains(c) || IsMaskPlace(c); });
            return refuse(headline() + (filled > places
                                            ? QStringLiteral("\n\nWith it the field would hold %1, and it holds at "
                                                             "most %2. The field is unchanged.")
                                                  .arg(PlacesFilled(mMask, filled))
                                                  .arg(places)
                                            : QStringLiteral("\n\nWith it the field would read %1, which is not of its "
                                                             "form %2 (a 9 for each digit). The field is unchanged.")
                                                  .arg(QuotedInMessage(verdict.text),
                                                       QString(mMask)
                                                           .replace(QLatin1Char('#'), QLatin1Char('9'))
                                                           .replace(QLatin1Char('0'), QLatin1Char('9')))));
        }
        // The validator may have laid the text out, so its text and caret replace those worked out
        // above.
        verdict.text = laid;
        verdict.caret = caret;
    }
    return verdict;
}

void DesktopTextField::JudgeHeld()
{
    // A document's text shown as given is the document's to judge, not the field's.
    if (text().isEmpty() || !ChecksInsertions() || mShownAsGiven) return;
    // Queued after the tests above, which run again when the scope ends: a text that the command
    // has emptied by then is not judged.
    if (gJudgingAfter > 0) {
        WaitingJudging().emplace_back(this);
        return;
    }
    Edit edit;
    // The whole text replaces itself, so the text judged is the one the field already holds.
    edit.replaced = static_cast<int>(text().size());
    edit.inserted = text();
    // As it stands: neither trimmed as a paste nor held as typed keys.
    edit.way = Ways::Composed;
    edit.held = true;
    const Verdict verdict = Judged(edit);
    if (verdict.refusal.isEmpty()) return;
    mPendingRefusal = verdict.refusal;
    ShowPendingRefusal(true);
}

// Without a rule there is no fault.
std::optional<QString> DesktopTextField::KeptCharactersFault(const QString& text) const
{
    return mKept ? mKept(text) : std::nullopt;
}

// Splits the words at the first blank line into the message and its explanation; words without
// one, as a rule may give, become the message alone.
void DesktopTextField::ShowPendingRefusal(bool typed)
{
    if (mPendingRefusal.isEmpty()) return;
    // Emptied before anything is raised, so each refusal is told once. If a second refusal
    // replaces the words before a queued call runs, that call tells the newer one and the next
    // finds nothing.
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

// Replaces only the stretch that differs, which keeps the edit small for undo. From "0317" to
// "0317-8", four characters match at the start and "-8" is inserted at 4.
void DesktopTextField::Apply(const Verdict& verdict)
{
    const QString now = text();
    const QString& to = verdict.text;
    // The characters both share at the start and at the end stand: the rest is one insertion.
    qsizetype same = 0;
    while (same < now.size() && same < to.size() && now.at(same) == to.at(same)) ++same;
    qsizetype tail = 0;
    // The bounds keep the tail from overlapping the shared start. From "1223" to "12223", 3
    // characters match at the start and the tail stops at 1, so one "2" is inserted; unbounded,
    // the two would overlap and the selection length would be negative.
    while (tail < now.size() - same && tail < to.size() - same &&
           now.at(now.size() - 1 - tail) == to.at(to.size() - 1 - tail)) {
        ++tail;
    }
    if (same < now.size() - tail || same < to.size() - tail) {
        // Covers the insertion, during which textChanged is raised: a handler that calls SetText
        // then leaves the caret to the user's edit.
        const QScopedValueRollback<bool> inserting(mUserInsertion, true);
        setSelection(static_cast<int>(same), static_cast<int>(now.size() - tail - same));
        insert(to.mid(same, to.size() - tail - same));
    }
    // Clamped to the text as it now is, since a change handler may have set a shorter one.
    setCursorPosition(std::clamp(verdict.caret, 0, static_cast<int>(text().size())));
}

// Returns whether the edit was taken, which dropEvent uses to answer the drag. The queued call has
// the field as its context, so it is discarded if the field is destroyed first.
bool DesktopTextField::Enter(const Edit& edit, bool later)
{
    const Verdict verdict = Judged(edit);
    if (verdict.refusal.isEmpty()) {
        Apply(verdict);
        return true;
    }
    mPendingRefusal = verdict.refusal;
    if (later) {
        // Told once the drop has ended.
        QMetaObject::invokeMethod(
            this, [this] { ShowPendingRefusal(); }, Qt::QueuedConnection);
    } else {
        ShowPendingRefusal(edit.way == Ways::Typed || edit.way == Ways::Composed);
    }
    return false;
}

void DesktopTextField::Paste(QClipboard::Mode mode)
{
    // Asked here because neither Judged nor Apply looks at the read-only state.
    if (isReadOnly()) return;
    const QString clip = QGuiApplication::clipboard()->text(mode);
    if (!ChecksInsertions()) {
        // paste() reads the ordinary clipboard only, so the text of the mouse selection is
        // inserted directly.
        if (mode == QClipboard::Clipboard)
            paste();
        else
            insert(clip);
        return;
    }
    Enter(EditOf(clip, Ways::Pasted));
}

// Keys such as Enter, Backspace and Delete also carry text, with codes below 32 or 127; they are
// left to QLineEdit, as are keys pressed with Ctrl.
bool DesktopTextField::InsertsText(const QKeyEvent* event) const
{
    const QString typed = event->text();
    return !isReadOnly() && !typed.isEmpty() && typed.at(0).unicode() >= 32 && typed.at(0).unicode() != 127 &&
           !event->modifiers().testFlag(Qt::ControlModifier);
}

void DesktopTextField::keyPressEvent(QKeyEvent* event)
{
    const QScopedValueRollback<bool> taking(mTakingKeys, true);
    // The shortcut is matched before typed text and sent to Paste, as QLineEdit's own handling
    // would insert the clipboard without Judged.
    if (ChecksInsertions() && event->matches(QKeySequence::Paste)) {
        Paste();
        event->accept();
        return;
    }
    // A typed character is judged as any insertion, refused with the field's words.
    if (ChecksInsertions() && InsertsText(event)) {
        event->accept();
        Enter(EditOf(event->text(), Ways::Typed));
        return;
    }
    QLineEdit::keyPressEvent(event);
}

// Without a commit string the event only updates the composition shown; with one, the composition
// is closed first and the text then entered as an ordinary edit.
void DesktopTextField::inputMethodEvent(QInputMethodEvent* event)
{
    if (!ChecksInsertions() || isReadOnly()) {
        QLineEdit::inputMethodEvent(event);
        return;
    }
    if (event->commitString().isEmpty()) {
        // A composition shows at the selection's start and leaves the text
        // as it stands: the line edit would remove the selection.
        if (!event->preeditString().isEmpty() && !mComposingOver && hasSelectedText()) {
            // Recorded once per composition: later updates find it set and keep the first span.
            // Moving the caret then clears the selection, so QLineEdit has nothing to remove.
            mComposingOver = Span{selectionStart(), selectionLength()};
            setCursorPosition(mComposingOver->from);
        }
        if (event->replacementLength() > 0) {
            // Rebuilt without the replacement range, since passing that on would take characters
            // out of the text before anything is committed.
            QInputMethodEvent preedit(event->preeditString(), event->attributes());
            QLineEdit::inputMethodEvent(&preedit);
        } else {
            QLineEdit::inputMethodEvent(event);
        }
        // Cancelled, it leaves the selection as it was.
        if (event->preeditString().isEmpty() && mComposingOver) {
            const Span over = *std::exchange(mComposingOver, std::nullopt);
            // Skipped if the text has become too short for the old selection.
            if (over.from + over.length <= text().size()) setSelection(over.from, over.length);
        }
        event->accept();
        return;
    }
    // Must come before the span is cleared below, because EditOf reads it to learn what the commit
    // replaces. The positions stay good, as ending the composition does not change the text.
    const Edit edit =
        EditOf(event->commitString(), Ways::Composed, event->replacementStart(), event->replacementLength());
    const std::optional<Span> over = std::exchange(mComposingOver, std::nullopt);
    // The composition ends either way, the text as it stands and the
    // selection it began over back; then the commit is the field's edit.
    QInputMethodEvent ended(QString(), event->attributes());
    QLineEdit::inputMethodEvent(&ended);
    // Put back before the edit is judged, so that a refused commit leaves the selection standing.
    if (over && over->from + over->length <= text().size()) setSelection(over->from, over->length);
    event->accept();
    Enter(edit);
}

void DesktopTextField::contextMenuEvent(QContextMenuEvent* event)
{
    if (!ChecksInsertions()) {
        QLineEdit::contextMenuEvent(event);
        return;
    }
    QMenu* menu = createStandardContextMenu();
    // popup returns at once, so the menu has to outlive this call and delete itself when it
    // closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // The menu's Paste is the one wired to the line edit's own paste, which
    // would bypass the field's rule: it goes through Paste instead.
    for (QAction* action : menu->actions()) {
        // disconnect returns true only where such a connection existed, which finds the Paste
        // action without relying on its translated label. Both forms are tried, as a connection
        // made by name is not undone through a member pointer, nor the other way round.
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
        // Without this EditOf would have the text replace the selection; a middle-button paste
        // goes in at the caret.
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
    if (!ChecksInsertions() || !event->mimeData()->hasText() || event->source() == this || isReadOnly()) {
        QLineEdit::dropEvent(event);
        return;
    }
    Edit edit = EditOf(event->mimeData()->text(), Ways::Dropped);
    // Overrides what EditOf took from the caret or selection: dropped text lands under the pointer
    // and replaces nothing.
    edit.start = cursorPositionAt(event->position().toPoint());
    edit.replaced = 0;
    if (!Enter(edit, true)) {
        // Tells the drag's source that nothing was taken, so that a move does not remove the text
        // there.
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    setFocus(Qt::MouseFocusReason);
}

void DesktopTextField::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    // Forgets an unfinished composition's span, so that a commit after the focus returns cannot
    // replace a range from before.
    mComposingOver.reset();
    emit FocusLost();
}

} // namespace Platform
