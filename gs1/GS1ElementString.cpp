/*
 * Holds one element string and decides whether a given display text may stand in for the standard
 * "(AI)data" form. The setters filter the AI and data field to ASCII, and SetDisplayText compares
 * its argument with those two fields, so they must be set first. An empty stored display text
 * means that DisplayText builds the standard form on each call.
 */
#include "gs1/GS1ElementString.h"

#include "engine/StringParsing.h"
#include "platform/Errors.h"

namespace {

bool SameText(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Characters above 127 are dropped as they are, not converted first.
QString PlainAscii(const QString& text)
{
    return StringParsing::FilterCharset(text, 0, 127);
}

} // namespace

GS1ElementString::GS1ElementString(const QString& applicationIdentifier, const QString& dataField,
                                   const QString& displayText)
{
    // The display text goes last because it is judged against the two fields set before it.
    SetApplicationIdentifier(applicationIdentifier);
    SetDataField(dataField);
    SetDisplayText(displayText);
}

// A display text stored earlier is not compared again when the AI or data field changes.
void GS1ElementString::SetApplicationIdentifier(const QString& value)
{
    mApplicationIdentifier = PlainAscii(value);
}

void GS1ElementString::SetDataField(const QString& value)
{
    mDataField = PlainAscii(value);
}

QString GS1ElementString::DisplayText() const
{
    if (!mDisplayText.isEmpty()) {
        return mDisplayText;
    }
    return QLatin1Char('(') + mApplicationIdentifier + QLatin1Char(')') + mDataField;
}

void GS1ElementString::SetDisplayText(const QString& value)
{
    // With AI 10 and data ABC, "10 ABC" and "(10) abc" are stored as given. "(10)abc" differs from
    // the standard form in case alone, so it is cleared and shown as "(10)ABC". "10ABD" has other
    // characters and is dropped.
    const QString formatted = QLatin1Char('(') + mApplicationIdentifier + QLatin1Char(')') + mDataField;
    const QString bare = RemoveWhitespace(value);
    if (value.isEmpty() || SameText(value, formatted)) {
        mDisplayText.clear();
    } else if (SameText(RemoveWhitespace(formatted), bare) ||
               SameText(RemoveWhitespace(mApplicationIdentifier + mDataField), bare)) {
        mDisplayText = value;
    } else {
        mDisplayText.clear();
    }
}

std::shared_ptr<GS1ElementString> GS1ElementString::Clone(bool withDisplayText) const
{
    // The stored text is passed on, not DisplayText(), so a copy of an element without its own
    // display text has none either.
    return std::make_shared<GS1ElementString>(mApplicationIdentifier, mDataField,
                                              withDisplayText ? mDisplayText : QString());
}

QString GS1ElementString::ArrayDisplayText(const std::vector<std::shared_ptr<GS1ElementString>>& elements)
{
    QString text;
    for (const auto& element : elements) {
        if (!element) {
            throw Platform::NilObjectException(QStringLiteral("An element string of the list is nil."));
        }
        text += element->DisplayText();
    }
    return text;
}

QString GS1ElementString::RemoveWhitespace(const QString& text)
{
    QString result;
    result.reserve(text.size());
    for (const QChar c : text) {
        if (!c.isSpace()) {
            result += c;
        }
    }
    return result;
}
