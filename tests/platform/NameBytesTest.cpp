#include "platform/NameBytes.h"
#include "support/TestSupport.h"

#include <QFile>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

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

// A name shown in a message: its UTF-8 characters as they are, and as
// "\xHH" each byte outside a UTF-8 character, each control character and
// each backslash, so that a name of those four characters shows otherwise
// than the byte it spells.
TEST(NameBytes, ANameIsShownWithTheBytesThatAreNoCharacterEscaped)
{
    const struct {
        QByteArray bytes;
        QString shown;
    } cases[] = {
        {"bad\xFF.eps", QStringLiteral("bad\\xFF.eps")},
        {"bad\\xFF.eps", QStringLiteral("bad\\x5CxFF.eps")},
        {"Caf\xC3\xA9.eps", QStringLiteral("Caf\u00E9.eps")},
        {"Caf\xE9.eps", QStringLiteral("Caf\\xE9.eps")},
        {"\xEF\xBB\xBF"
         "a",
         QString(QChar(0xFEFF)) + "a"},
        {"cut\xEF\xBB", QStringLiteral("cut\\xEF\\xBB")},
        {"over\xC0\x80long", QStringLiteral("over\\xC0\\x80long")},
        {"surrogate\xED\xA0\x80", QStringLiteral("surrogate\\xED\\xA0\\x80")},
        {"line\nend\x7F", QStringLiteral("line\\x0Aend\\x7F")},
        {"csi\xC2\x9B", QStringLiteral("csi\\xC2\\x9B")},
        {"emoji\xF0\x9F\x98\x80", QStringLiteral("emoji") + QChar(0xD83D) + QChar(0xDE00)},
        {"", QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes.toHex().toStdString());
        EXPECT_EQ(Platform::EscapedName(c.bytes).toStdString(), c.shown.toStdString());
    }
}

// A name quoted in a message: whole and quoted, each byte that would not show
// as itself escaped as printf's %b reads it back; from its bytes or as text
// alike.
TEST(NameBytes, ANameInAMessageIsQuotedWholeAndEscapedWithoutLoss)
{
    const struct {
        QByteArray bytes;
        QString shown;
    } cases[] = {
        {"plain name.eps", QStringLiteral("\"plain name.eps\"")},
        {"Caf\xC3\xA9 \xF0\x9F\x98\x80.eps", QStringLiteral("\"Caf\u00E9 \U0001F600.eps\"")},
        {"nul\x01l.eps", QStringLiteral("\"nul\\0001l.eps\"")},
        {"tab\tand\nline.eps", QStringLiteral("\"tab\\tand\\nline.eps\"")},
        {"csi\xC2\x9B.eps", QStringLiteral("\"csi\\0302\\0233.eps\"")},
        {"a\\b.eps", QStringLiteral("\"a\\\\b.eps\"")},
        {"turn\xE2\x80\xAE"
         "d.eps",
         QStringLiteral("\"turn\\0342\\0200\\0256d.eps\"")},
        {QByteArray(40, 'a') + QByteArray(40, 'z') + ".eps",
         QStringLiteral("\"") + QString(40, u'a') + QString(40, u'z') + QStringLiteral(".eps\"")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes.toHex().toStdString());
        EXPECT_EQ(Platform::NameInMessage(QByteArrayView(c.bytes)).toStdString(), c.shown.toStdString());
        EXPECT_EQ(Platform::NameInMessage(QString::fromUtf8(c.bytes)).toStdString(), c.shown.toStdString());
    }
    EXPECT_EQ(Platform::NameInMessage(QByteArrayView("bad\xFF.eps")), QStringLiteral("\"bad\\0377.eps\""));
}

// A path given as text stands for a name that is not UTF-8 where its folder
// holds such a name that reads as its last part, or where its folder is no
// folder by its bytes; a name that truly holds U+FFFD, one new in the folder
// and one in UTF-8 beyond ASCII name themselves.
TEST(NameBytes, APathThatMayStandForANameNotInUTF8IsALookAlike)
{
    TestSupport::ShortTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray folder = QFile::encodeName(dir.path()) + '/';
    const QString text = dir.path() + u'/';
    const QChar replacement(0xFFFD);
    const std::vector<QByteArray> made = {folder + "m\xFF.png", folder + "r\xEF\xBF\xBD.png",
                                          folder + "caf\xC3\xA9.png"};
    for (const QByteArray& path : made) {
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        ASSERT_GE(fd, 0);
        ::close(fd);
    }
    ASSERT_EQ(::mkdir((folder + "d\xFF").constData(), 0700), 0);
    const struct {
        QString path;
        bool lookAlike;
    } cases[] = {
        {text + "m" + replacement + ".png", true},
        {text + "r" + replacement + ".png", false},
        {text + QStringLiteral("caf\u00E9.png"), false},
        {text + "new" + replacement + ".png", false},
        {text + "d" + replacement + "/x.png", true},
        {text + "d" + replacement, true},
        {text + "plain.png", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Platform::LookAlikeName(c.path), c.lookAlike) << c.path.toStdString();
    }
    // Removed by their bytes, which the folder's removal cannot name.
    for (const QByteArray& path : made) ::unlink(path.constData());
    ::rmdir((folder + "d\xFF").constData());
}
