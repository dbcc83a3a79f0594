/*
 * Judges settings entries in the form they were given and answers with the first fault found: the
 * key to blame, the words for it and, for element strings, the place of the AI entry. Element
 * strings are first gathered from the flat entry list, then each is tested for its text and after
 * that by the caller's rule. The checks of a plain value start from LastValue, so they judge the
 * entry that counts when a key is repeated. Nothing here changes the settings or keeps state
 * between calls, and an empty optional means that no fault was found.
 */
#include "symbologies/common/WrittenEntries.h"

#include "engine/BarcodeSettings.h"
#include "engine/SettingsText.h"
#include "engine/StringParsing.h"
#include "platform/MessageText.h"

#include <QByteArray>
#include <QStringList>

#include <algorithm>

namespace WrittenEntries {

namespace {

// An element string as the settings give it, before the encoder keeps its
// plain ASCII: an AI entry and the data field entry after it, if any.
struct GivenElement {
    QString ai;
    QString data;
    std::int64_t index = -1; // the place of its AI entry
};

// Walks the entries once in order, with open telling whether a data field still belongs to the
// element begun last. The entries AI "01", data "A", display text, data "B" give one element with
// data "A", since the display text closed it. A second data field before the display text replaces
// the first.
std::vector<GivenElement> GivenElements(const BarcodeSettings& given)
{
    std::vector<GivenElement> elements;
    bool open = false;
    for (std::int64_t i = 0; i < given.Count(); ++i) {
        const QString& key = given.Key(i);
        if (key.compare(QLatin1String("Element Application Identifier"), Qt::CaseInsensitive) == 0) {
            elements.push_back({given.Value(i), {}, i});
            open = true;
        } else if (key.compare(QLatin1String("Element Data Field"), Qt::CaseInsensitive) == 0) {
            // A data field ahead of the first AI entry is passed over; without the test, back()
            // would be called on an empty vector.
            if (open) elements.back().data = given.Value(i);
        } else if (key.compare(QLatin1String("Element Display Text"), Qt::CaseInsensitive) == 0) {
            open = false;
        }
    }
    return elements;
}

// The AI as a message names it: "(21)"; quoted as given ("\" 21\"") when it
// holds white space, which the encoders keep as part of it: a blank at either
// end stays inside the quotes.
QString Named(const QString& ai)
{
    // simplified() trims the ends and turns each inner run of white space into one blank, so an AI
    // with a single blank inside still gets parentheses, while a leading blank, a tab or a double
    // blank leads to quotes.
    if (ai == ai.simplified()) return QLatin1Char('(') + Platform::ShortMessageText(ai) + QLatin1Char(')');
    return QuotedAsWritten(ai);
}

// Tests in a fixed order: blank AI, empty data, then the first data character that cannot pass.
// The index of the fault stays unset here, for ElementStringsFault to fill in.
std::optional<Fault> ElementTextFault(const GivenElement& element)
{
    // The trimmed AI serves the blank test and the messages of this method; the rule called later
    // gets the AI as it was written.
    const QString ai = element.ai.trimmed();
    if (ai.isEmpty()) {
        return Fault{QStringLiteral("Element Application Identifier"),
                     QStringLiteral("an element has no application identifier.")};
    }
    if (element.data.isEmpty()) {
        return Fault{QStringLiteral("Element Data Field"), QStringLiteral("%1 has no data.").arg(Named(ai))};
    }
    // Codes 32 to 126 pass, so a blank in the data is accepted while a tab (9) or DEL (127) is
    // refused.
    for (const QChar c : element.data) {
        if (c.unicode() < 32 || c.unicode() > 126) {
            return Fault{QStringLiteral("Element Data Field"),
                         QStringLiteral("%1 data holds %2, a character outside the AI's character set.")
                             .arg(Named(ai), Platform::CharacterInMessage(c.unicode()))};
        }
        if (c == u'(') {
            return Fault{QStringLiteral("Element Data Field"),
                         QStringLiteral("%1 data holds \"(\", which opens the next element in the element-string "
                                        "text.")
                             .arg(Named(ai))};
        }
    }
    return std::nullopt;
}

} // namespace

// Runs through to the end instead of stopping at the first match, so a later entry wins even when
// its value is empty. An empty result therefore does not tell a missing key from an empty value;
// Base64Fault asks HasKey where that matters.
QString LastValue(const BarcodeSettings& settings, const QString& key)
{
    QString value;
    for (std::int64_t i = 0; i < settings.Count(); ++i) {
        if (settings.Key(i).compare(key, Qt::CaseInsensitive) == 0) value = settings.Value(i);
    }
    return value;
}

// Asks carries() once for each distinct character, since seen records the accepted ones as well as
// the refused. With a test that takes digits only, "1a2a" gives just the "a", once.
QString Uncarried(const QString& text, const std::function<bool(const QString&)>& carries)
{
    constexpr qsizetype kMostShown = 8;
    std::vector<char32_t> seen;
    QStringList shown;
    bool more = false;
    // Going by code points keeps a character beyond U+FFFF in one piece, where a walk over QChar
    // would split it into two surrogates.
    for (const char32_t c : text.toUcs4()) {
        if (std::find(seen.begin(), seen.end(), c) != seen.end()) continue;
        seen.push_back(c);
        if (carries(StringParsing::FromCodePoints(&c, 1))) continue;
        // The limit is tested before appending, so exactly eight refused characters are listed
        // without " ..."; it takes a ninth to set more and end the search.
        if (shown.size() == kMostShown) {
            more = true;
            break;
        }
        shown.append(Platform::CharacterInMessage(c));
    }
    return shown.join(QStringLiteral(", ")) + (more ? QStringLiteral(" ...") : QString());
}

QString QuotedAsWritten(const QString& text)
{
    // front() and back() below need at least one character.
    if (text.isEmpty()) return QStringLiteral("\"\"");
    const QLatin1String before(text.front().isSpace() ? " " : "");
    const QLatin1String after(text.back().isSpace() ? " " : "");
    return QLatin1Char('"') + before + Platform::ShortMessageText(text) + after + QLatin1Char('"');
}

// Finishes both tests of one element before it looks at the next, so a rule fault in the first
// element is reported ahead of missing data in the second.
std::optional<Fault> ElementStringsFault(const BarcodeSettings& given, const ElementRule& rule)
{
    for (const GivenElement& element : GivenElements(given)) {
        if (auto fault = ElementTextFault(element)) {
            fault->index = element.index;
            return fault;
        }
        // The rule is reached only with an AI that is not blank and with data that is not empty,
        // lies within codes 32 to 126 and holds no "(".
        if (auto fault = rule(element.ai, element.data)) {
            return Fault{fault->applicationIdentifier ? QStringLiteral("Element Application Identifier")
                                                      : QStringLiteral("Element Data Field"),
                         QStringLiteral("%1 %2").arg(Named(element.ai), fault->reason),
                         {},
                         element.index};
        }
    }
    return std::nullopt;
}

std::optional<Fault> GS1ElementStringsFault(const BarcodeSettings& given)
{
    return ElementStringsFault(given, &GS1ElementStringMessages::ElementStringFault);
}

// What the encoder holds decides first: as soon as held has content there is no fault, whatever
// the settings say. The given value only chooses the words.
std::optional<Fault> NoDataFault(const BarcodeSettings& given, const QString& held, const QString& keptNone)
{
    if (!held.isEmpty()) return std::nullopt;
    const QString value = LastValue(given, QStringLiteral("Value"));
    if (value.isEmpty()) return Fault{QStringLiteral("Value"), QStringLiteral("the symbol has no value to draw")};
    if (!keptNone.isEmpty()) return Fault{QStringLiteral("Value"), keptNone};
    return Fault{QStringLiteral("Value"),
                 QStringLiteral("%1 holds no character the symbol carries").arg(Platform::QuotedInMessage(value))};
}

// Goes from the outside in: the Base64 form, then UTF-8, then the caller's test of the decoded
// text. Each step relies on the one before it. Without a Value entry there is nothing to judge.
std::optional<Fault> Base64Fault(const BarcodeSettings& given,
                                 const std::function<std::optional<QString>(const QString&)>& decodedFault)
{
    if (!given.HasKey(QStringLiteral("Value"))) return std::nullopt;
    const QString value = LastValue(given, QStringLiteral("Value"));
    const QByteArray text = value.toLatin1();
    const auto result =
        QByteArray::fromBase64Encoding(text, QByteArray::Base64Encoding | QByteArray::AbortOnBase64DecodingErrors);
    const QByteArray& decoded = result.decoded;
    // Decoding without an error is not enough, so the bytes are encoded again and compared. "QR=="
    // can be read as the byte for "A", but that byte is written "QQ==", so the text is refused;
    // missing padding shows up the same way. The Latin-1 comparison catches characters that
    // toLatin1() could not keep.
    if (QString::fromLatin1(text) != value || !result || decoded.toBase64() != text) {
        return Fault{QStringLiteral("Value"),
                     QStringLiteral("%1 is not Base64 as the encoder writes it: the value's UTF-8 bytes in standard "
                                    "Base64, padded with \"=\", on one line")
                         .arg(Platform::QuotedInMessage(value))};
    }
    const auto decodedText = SettingsText::ExactUTF8(decoded);
    if (!decodedText) {
        return Fault{
            QStringLiteral("Value"),
            QStringLiteral("%1 is Base64 of bytes that are not UTF-8 text").arg(Platform::QuotedInMessage(value))};
    }
    // The default argument is an empty std::function, which tests false here; calling it would
    // throw.
    if (decodedFault) {
        if (auto reason = decodedFault(*decodedText)) return Fault{QStringLiteral("Value"), *reason};
    }
    return std::nullopt;
}

// The no-data check runs first, so a symbol left empty gets that message instead of a list of its
// refused characters.
std::optional<Fault> CarriedValueFault(const BarcodeSettings& given, const QString& held, const QString& symbology,
                                       const std::function<bool(const QString&)>& carries, const QString& takes)
{
    if (auto fault = NoDataFault(given, held)) return fault;
    const QString uncarried = Uncarried(LastValue(given, QStringLiteral("Value")), carries);
    if (uncarried.isEmpty()) return std::nullopt;
    return Fault{QStringLiteral("Value"),
                 QStringLiteral("%1 does not carry %2: it takes %3").arg(symbology, uncarried, takes)};
}

} // namespace WrittenEntries
