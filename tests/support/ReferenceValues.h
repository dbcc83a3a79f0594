#pragma once
// Values for decode tables worked out independently of the encoders: random
// texts under a seeded generator, and the GS1 and modulo-11 check digits by
// their formulas.

#include <QRandomGenerator>
#include <QString>

namespace TestSupport {

// GS1 mod-10: weight 3 on the rightmost digit and every second one to its left.
inline int GS1Check(const QString& digits)
{
    int sum = 0;
    for (qsizetype i = 0; i < digits.size(); ++i) {
        const int d = digits[digits.size() - 1 - i].unicode() - '0';
        sum += i % 2 == 0 ? 3 * d : d;
    }
    return (10 - sum % 10) % 10;
}

inline QString WithCheck(const QString& digits)
{
    return digits + QString::number(GS1Check(digits));
}

// The modulo-11 check character of an ISBN-10 body (nine digits, weights 10
// to 2) or an ISSN body (seven digits, weights 8 to 2): 11 less the weighted
// sum's remainder, 10 written X.
inline QString Mod11Check(const QString& body)
{
    int sum = 0;
    for (qsizetype i = 0; i < body.size(); ++i) sum += int(body.size() + 1 - i) * (body[i].unicode() - '0');
    const int check = (11 - sum % 11) % 11;
    return check == 10 ? QStringLiteral("X") : QString::number(check);
}

inline QString Random(QRandomGenerator& random, const char* alphabet, int count)
{
    const QString letters = QString::fromUtf8(alphabet);
    QString out;
    for (int i = 0; i < count; ++i) out += letters[random.bounded(static_cast<int>(letters.size()))];
    return out;
}

inline QString Digits(QRandomGenerator& random, int count)
{
    return Random(random, "0123456789", count);
}

// UPC-E's six digits as the UPC-A number they stand for (number system 0), check digit included.
inline QString UPCEAsUPCA(const QString& d)
{
    QString body;
    switch (d[5].unicode() - '0') {
    case 0:
    case 1:
    case 2: body = d.mid(0, 2) + d[5] + "0000" + d.mid(2, 3); break;
    case 3: body = d.mid(0, 3) + "00000" + d.mid(3, 2); break;
    case 4: body = d.mid(0, 4) + "00000" + d[4]; break;
    default: body = d.mid(0, 5) + "0000" + d[5]; break;
    }
    return WithCheck("0" + body);
}

} // namespace TestSupport
