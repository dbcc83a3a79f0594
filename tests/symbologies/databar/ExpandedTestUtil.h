#pragma once
// Helpers of the variable-length DataBar tests: element strings written as
// "(01)...(10)...", their libzint input, and reading a drawn symbol.

#include "gs1/GS1ElementString.h"
#include "symbologies/databar/ExpandedEncoding.h"

#include <QRegularExpression>
#include <QString>

#include <memory>
#include <vector>

namespace ExpandedTest {

using Elements = DataBar::ExpandedEncoding::Elements;

// "(01)90012345678908(3103)001750" as element strings; "" gives none.
inline Elements ElementsOf(const QString& text)
{
    static const QRegularExpression element(QStringLiteral("\\((\\d+)\\)([^(]*)"));
    Elements out;
    auto it = element.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        out.push_back(std::make_shared<GS1ElementString>(m.captured(1), m.captured(2), QString()));
    }
    return out;
}

// The same element strings in libzint's GS1 input form, "[01]...[10]...".
inline QByteArray ZintInput(const QString& text)
{
    QString out = text;
    static const QRegularExpression ai(QStringLiteral("\\((\\d+)\\)"));
    out.replace(ai, QStringLiteral("[\\1]"));
    return out.toLatin1();
}

} // namespace ExpandedTest
