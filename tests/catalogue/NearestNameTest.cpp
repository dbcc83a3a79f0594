// The nearest of the names the tool takes, as its refusals suggest one:
// every name of its tables written near (letters changed, swapped, left out
// or added, cut short, in other letter cases) gets the name a plain edit
// distance over every known name picks, and a name too far or too long gets
// none, in the words of a refused "Symbology" and "Library" as well.
#include "catalogue/DocumentVerdict.h"
#include "engine/BarcodeSettings.h"
#include "symbologies/twod/ZephralZint.h"

#include <gtest/gtest.h>

#include <QSet>

#include <algorithm>
#include <vector>

namespace {

// A name by its letters and digits, in small letters.
QString Folded(const QString& name)
{
    QString folded;
    for (const QChar c : name) {
        if (c.isLetterOrNumber()) folded += c.toLower();
    }
    return folded;
}

// The single-character edits from one text to the other, two side by side
// swapped counting as one: the whole table, every cell.
qsizetype Edits(const QString& a, const QString& b)
{
    std::vector<std::vector<qsizetype>> d(std::size_t(a.size() + 1), std::vector<qsizetype>(std::size_t(b.size() + 1)));
    for (qsizetype i = 0; i <= a.size(); ++i) d[std::size_t(i)][0] = i;
    for (qsizetype j = 0; j <= b.size(); ++j) d[0][std::size_t(j)] = j;
    for (qsizetype i = 1; i <= a.size(); ++i) {
        for (qsizetype j = 1; j <= b.size(); ++j) {
            const auto x = std::size_t(i), y = std::size_t(j);
            d[x][y] = std::min({d[x - 1][y] + 1, d[x][y - 1] + 1, d[x - 1][y - 1] + (a[i - 1] == b[j - 1] ? 0 : 1)});
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                d[x][y] = std::min(d[x][y], d[x - 2][y - 2] + 1);
        }
    }
    return d.back().back();
}

// The first known name at the least distance, where that is near: fewer
// edits than the name has letters, and two or fewer or a third of them.
QString Expected(const QString& name, const QStringList& known)
{
    const QString folded = Folded(name);
    QString nearest;
    qsizetype least = 0;
    for (const QString& candidate : known) {
        const qsizetype apart = Edits(folded, Folded(candidate));
        if (nearest.isEmpty() || apart < least) {
            nearest = candidate;
            least = apart;
        }
    }
    const bool near = least < folded.size() && (least <= 2 || 3 * least <= folded.size());
    return near ? nearest : QString();
}

// The names a refused name is sought among: the catalogue's, and those with the generator's library.
std::vector<QStringList> KnownLists()
{
    return {DocumentVerdict::SymbologyNames(),
            QStringList(ZephralZint::LibraryName) + DocumentVerdict::SymbologyNames()};
}

// Names written near the name: each letter or digit replaced, left out,
// doubled or swapped with the next; the first k replaced for k up to a
// half; cut short at each length; letters added; other letter cases.
QStringList Near(const QString& name)
{
    QStringList spellings = {name, name.toLower(), name.toUpper(), name + name};
    const auto other = [](QChar c) { return c.toLower() == u'q' ? QChar(u'x') : QChar(u'q'); };
    for (qsizetype i = 0; i < name.size(); ++i) {
        QString replaced = name;
        replaced[i] = other(name[i]);
        spellings << replaced << QString(name).remove(i, 1) << QString(name).insert(i, name[i]);
        if (i + 1 < name.size()) {
            QString swapped = name;
            std::swap(swapped[i], swapped[i + 1]);
            spellings << swapped;
        }
        spellings << name.left(i);
    }
    QString several = name;
    for (qsizetype k = 0; k < name.size() / 2 + 1 && k < name.size(); ++k) {
        several[k] = other(several[k]);
        spellings << several;
    }
    for (int added = 1; added <= 8; ++added) spellings << name + QString(added, u'z') << QString(added, u'k') + name;
    return spellings;
}

TEST(NearestName, NearNamesGetTheNameEveryDistanceGives)
{
    int compared = 0, named = 0;
    for (const QStringList& known : KnownLists()) {
        ASSERT_GT(known.size(), 20);
        QSet<QString> seen;
        for (const QString& name : known) {
            const QStringList spellings = Near(name) << QStringLiteral("Nonsense") << QString() << QStringLiteral("-");
            for (const QString& spelling : spellings) {
                if (seen.contains(spelling)) continue;
                seen.insert(spelling);
                const QString expected = Expected(spelling, known);
                EXPECT_EQ(DocumentVerdict::NearestName(spelling, known), expected) << spelling.toStdString();
                ++compared;
                if (!expected.isEmpty()) ++named;
            }
        }
    }
    // Most spellings are near a name; some are far.
    EXPECT_GT(named, compared / 2);
    EXPECT_LT(named, compared);
}

// A name repeated far past every known name's length is near none, whatever
// its length (the lengths alone set it further apart than a third of its
// letters); one whose letters are a known name's is near it however many
// blanks and marks surround them.
TEST(NearestName, FarAndLongNamesGetNone)
{
    for (const QStringList& known : KnownLists()) {
        qsizetype longest = 0;
        for (const QString& name : known) longest = std::max(longest, Folded(name).size());
        for (const QString& name : {known.front(), known.back()}) {
            SCOPED_TRACE(name.toStdString());
            for (const qsizetype size : {qsizetype(1024), qsizetype(64 * 1024), qsizetype(1024 * 1024)}) {
                QString repeated;
                while (repeated.size() < size) repeated += name;
                // At least size - longest edits apart, more than a third of its letters.
                ASSERT_GT(3 * (Folded(repeated).size() - longest), Folded(repeated).size());
                if (size == 1024) {
                    EXPECT_EQ(Expected(repeated, known), QString());
                }
                EXPECT_EQ(DocumentVerdict::NearestName(repeated, known), QString()) << size;
                const QString padded = QString(size, u' ') + name + QString(size, u'-');
                EXPECT_EQ(DocumentVerdict::NearestName(padded, known), name) << size;
            }
        }
    }
}

// The refusals' words: a long misspelt "Symbology" or "Library" names no
// form and sends the user to the help, where the name written once draws.
TEST(NearestName, ALongMisspeltNameIsRefusedWithoutASuggestion)
{
    const QString help = QStringLiteral("; \"tessaly-render --help\" lists the symbologies it takes.");
    for (const QString& key : {QStringLiteral("Symbology"), QStringLiteral("Library")}) {
        SCOPED_TRACE(key.toStdString());
        const QString name = DocumentVerdict::SymbologyNames().front();
        QString repeated;
        while (repeated.size() < 1024 * 1024) repeated += name;
        for (const QString& written : {name, repeated}) {
            auto settings = std::make_shared<BarcodeSettings>();
            settings->Add(key, written);
            if (key == QStringLiteral("Library"))
                settings->Add(QStringLiteral("Symbology"), QStringLiteral("Nonsense"));
            const auto judged = DocumentVerdict::Judged(settings);
            if (written == name) {
                // Written once, the name is taken.
                EXPECT_TRUE(!judged || judged->key != key) << judged->message.toStdString();
                continue;
            }
            ASSERT_TRUE(judged.has_value());
            EXPECT_EQ(judged->key, key);
            EXPECT_TRUE(judged->message.endsWith(help)) << judged->message.left(300).toStdString();
            EXPECT_FALSE(judged->message.contains(QStringLiteral("nearest")))
                << judged->message.left(300).toStdString();
            EXPECT_LT(judged->message.size(), 1000);
        }
    }
}

} // namespace
