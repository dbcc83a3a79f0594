/*
 * Turns the text-drawing lines of a PostScript body back into characters with a place, an angle
 * and a face; the search for one text parses the whole body first and then takes the first match.
 */
#include "BooksTestSupport.h"

#include <QList>
#include <QRegularExpression>

namespace BooksTest {

std::vector<DrawnText> OCRTexts(const QByteArray& body)
{
    static const QRegularExpression glyph(QStringLiteral("^([AB])([0-9A-F]{2})$"));
    std::vector<DrawnText> out;
    for (const QByteArray& line : body.split('\n')) {
        const QList<QByteArray> t = line.split(' ');
        // Eight tokens are the least that make the reads up to t[7] valid.
        if (t.size() < 8 || t[2] != "t" || t[5] != "sc") continue;
        DrawnText d;
        d.x = t[0].toDouble();
        d.y = t[1].toDouble();
        d.angle = t[7] == "r" ? t[6].toDouble() : 0;
        for (const QByteArray& token : t) {
            const auto m = glyph.match(QString::fromLatin1(token));
            if (!m.hasMatch()) continue;
            d.face = m.captured(1).at(0).toLatin1();
            // The token "B3C" gives face B and the character 0x3C, "<".
            d.text += QChar(m.captured(2).toInt(nullptr, 16));
        }
        if (!d.text.isEmpty()) out.push_back(d);
    }
    return out;
}

DrawnText TextStarting(const QByteArray& body, const QString& start)
{
    for (const DrawnText& d : OCRTexts(body)) {
        if (d.text.startsWith(start)) return d;
    }
    return {};
}

} // namespace BooksTest
