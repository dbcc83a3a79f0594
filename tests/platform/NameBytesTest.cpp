#include "platform/NameBytes.h"

#include <gtest/gtest.h>

// A name keeps every character its bytes give, a leading U+FEFF too, which
// QString::fromUtf8 drops as a byte order mark; bytes that are not UTF-8 are
// no name, or U+FFFD as Qt reads the command line. The expected texts are
// built from their UTF-16 units, or are Qt's own reading where no mark leads.
TEST(NameBytes, ANameKeepsEveryCharacterItsBytesGive)
{
    const QChar mark(0xFEFF);
    const QChar replacement(0xFFFD);
    const struct {
        QByteArray bytes;
        std::optional<QString> exact;
        QString text;
    } cases[] = {
        {"\xEF\xBB\xBFin.txt", QString(mark) + "in.txt", QString(mark) + "in.txt"},
        {"\xEF\xBB\xBF\xEF\xBB\xBF", QString(2, mark), QString(2, mark)},
        {"in.txt", QStringLiteral("in.txt"), QStringLiteral("in.txt")},
        {"Caf\xC3\xA9\xEF\xBB\xBF", QStringLiteral("Caf\u00E9") + mark, QStringLiteral("Caf\u00E9") + mark},
        {"", QString(), QString()},
        {"Caf\xE9", std::nullopt, QStringLiteral("Caf") + replacement},
        // A cut sequence as Qt's own decoding reads it, where it has no byte order mark to drop.
        {"\xEF\xBB", std::nullopt, QString::fromUtf8("\xEF\xBB")},
        {"a\xEF\xBB", std::nullopt, QString::fromUtf8("a\xEF\xBB")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes.toHex().toStdString());
        EXPECT_EQ(Platform::ExactName(c.bytes), c.exact);
        EXPECT_EQ(Platform::NameText(c.bytes), c.text);
        if (c.exact) {
            EXPECT_EQ(c.exact->toUtf8(), c.bytes);
        }
    }
    // What Qt's own decoding makes of the first row.
    EXPECT_EQ(QString::fromUtf8("\xEF\xBB\xBFin.txt"), QStringLiteral("in.txt"));
}
