/*
 * Checks how names for output files are cleaned, numbered, proposed in a save dialog and finally
 * written to disk. The tests work in the fixture's folder mDir, which Path and Write reach by
 * name, and scripted dialogs answer where a save would ask the user. Lengths are measured in UTF-8
 * bytes, as the file system's limit of 255 counts bytes. Order matters in the prompt test, where
 * later checks read the folder that earlier prompts left remembered.
 */
#include "OutputFixture.h"

#include <QFileInfo>
#include <sys/stat.h>

TEST_F(OutputTest, FixFileNameCleansNamesTakenFromValues)
{
    struct Case {
        QString name;
        QString expected;
    };
    const QString longName = QString(300, QChar(0x00e9)); // two bytes each
    // Slashes, backslashes, colons, line ends and control characters go; spaces, stars, question
    // marks and dots stay, even at the ends. A name left with nothing becomes "barcode". The long
    // name is 600 bytes, and a cut at 255 would split a character, so 127 characters (254 bytes)
    // remain.
    const Case cases[] = {
        {QStringLiteral("12/34:56\\78"), QStringLiteral("12345678")},
        {QStringLiteral("two\r\nlines\rjoined\n"), QStringLiteral("twolinesjoined")},
        {QStringLiteral(":/\\\r\n"), QStringLiteral("barcode")},
        {QString(), QStringLiteral("barcode")},
        {QStringLiteral(" *?.dots "), QStringLiteral(" *?.dots ")},
        {QStringLiteral("nul") + QChar(0) + QStringLiteral("tab\tbell\a\x1f\x7f"), QStringLiteral("nultabbell")},
        {longName, QString(127, QChar(0x00e9))},
        {QString(300, QLatin1Char('a')), QString(255, QLatin1Char('a'))},
    };
    for (const Case& c : cases) {
        const QString fixed = BarcodeOutput::FixFileName(c.name);
        EXPECT_EQ(fixed, c.expected) << c.name.toStdString();
        EXPECT_LE(fixed.toUtf8().size(), 255);
    }
}

TEST_F(OutputTest, GetTempFileFindsTheFirstFreeName)
{
    // With these taken, "barcode" fails as it stands and with 2, the first number tried, and so
    // gets 3.
    for (const char* taken : {"barcode.eps", "barcode 2.eps", "spaced  .eps"})
        Write(Path(QString::fromLatin1(taken)), "x");
    struct Case {
        QString name, extension, expected;
    };
    // Trailing spaces are dropped only when a number follows: "spaced  " becomes "spaced 2", while
    // the free "new  " keeps both spaces. A name that cleans to nothing falls back to "barcode",
    // but a null name or extension gives an empty path.
    const Case cases[] = {
        {QStringLiteral("barcode"), QStringLiteral("eps"), Path(QStringLiteral("barcode 3.eps"))},
        {QStringLiteral("spaced  "), QStringLiteral("eps"), Path(QStringLiteral("spaced 2.eps"))},
        {QStringLiteral("new  "), QStringLiteral("eps"), Path(QStringLiteral("new  .eps"))},
        {QStringLiteral(":/"), QStringLiteral("png"), Path(QStringLiteral("barcode.png"))},
        {QString(), QStringLiteral("eps"), QString()},
        {QStringLiteral("barcode"), QString(), QString()},
    };
    for (const Case& c : cases) EXPECT_EQ(BarcodeOutput::GetTempFile(c.name, c.extension, mDir.path()), c.expected);

    // Long names leave room for the number and the extension.
    const QString longest =
        BarcodeOutput::GetTempFile(QString(400, QLatin1Char('n')), QStringLiteral("tiff"), mDir.path());
    // 400 letters and ".tiff" would make 405 bytes, so the cut has to count the extension too.
    EXPECT_LE(QFileInfo(longest).fileName().toUtf8().size(), 255);

    // No usable folder: the private temporary folder, mode 0700.
    const QString elsewhere = BarcodeOutput::GetTempFile(QStringLiteral("barcode"), QStringLiteral("eps"),
                                                         Path(QStringLiteral("barcode.eps")));
    const QString privateFolder = BarcodeOutput::PrivateTemporaryFolder();
    EXPECT_EQ(QFileInfo(elsewhere).absolutePath(), privateFolder);
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(privateFolder).constData(), &info), 0);
    // The mask drops the file type bits: a folder's 040700 becomes 0700.
    EXPECT_EQ(info.st_mode & 0777, 0700u);
}

TEST_F(OutputTest, PromptCleansTheProposedNameAndRemembersTheFolder)
{
    ScriptedDialogsInUse scripted;
    struct Case {
        QString suggested, extension, proposed;
    };
    // An extension may come with or without its dot. One already at the end of the name, in either
    // case, is replaced rather than doubled, but only there: "Label.eps.txt" still gains ".eps". A
    // name that is nothing but the extension counts as empty.
    const Case cases[] = {
        {QStringLiteral("Label.eps"), QStringLiteral("eps"), QStringLiteral("Label.eps")},
        {QStringLiteral("Label.EPS"), QStringLiteral(".eps"), QStringLiteral("Label.eps")},
        {QStringLiteral("Label.eps.txt"), QStringLiteral("eps"), QStringLiteral("Label.eps.txt.eps")},
        {QStringLiteral(".eps"), QStringLiteral("eps"), QStringLiteral("barcode.eps")},
        {QString(), QStringLiteral("png"), QStringLiteral("barcode.png")},
        {QStringLiteral("a/b\nc"), QStringLiteral("pdf"), QStringLiteral("abc.pdf")},
    };
    const QString chosen = Path(QStringLiteral("sub/chosen.eps"));
    // The folder has to exist, since a remembered folder that is gone is passed over for another;
    // the chosen file itself is not needed.
    QDir(mDir.path()).mkpath(QStringLiteral("sub"));
    for (const Case& c : cases) {
        scripted.dialogs->AnswerFile(chosen);
        EXPECT_EQ(BarcodeOutput::PromptToSave(QStringLiteral("Filter (*.x)"), c.extension, c.suggested, QString()),
                  chosen);
        EXPECT_EQ(scripted.dialogs->FileDialogs().back().SuggestedFileName, c.proposed);
    }
    EXPECT_EQ(BarcodeOutput::InitialDirectory(), Path(QStringLiteral("sub")));
    // The last prompt opened where the one before it had ended, so the folder is used and not just
    // stored.
    EXPECT_EQ(scripted.dialogs->FileDialogs().back().InitialFolder, Path(QStringLiteral("sub")));

    // A cancelled dialog changes nothing; a given folder asks nothing.
    EXPECT_EQ(BarcodeOutput::PromptToSave(QStringLiteral("F"), QStringLiteral("eps"), QStringLiteral("x"), QString()),
              QString());
    EXPECT_EQ(BarcodeOutput::InitialDirectory(), Path(QStringLiteral("sub")));
    // Counted before the call, so that an unchanged count shows no dialog was opened; the given
    // folder is remembered all the same.
    const auto asked = scripted.dialogs->FileDialogs().size();
    EXPECT_EQ(BarcodeOutput::PromptToSave(QStringLiteral("F"), QStringLiteral("eps"), QStringLiteral("x"), mDir.path()),
              Path(QStringLiteral("x.eps")));
    EXPECT_EQ(scripted.dialogs->FileDialogs().size(), asked);
    EXPECT_EQ(BarcodeOutput::InitialDirectory(), mDir.path());

    // A remembered folder that has gone: the Desktop, or the home folder
    // when there is no Desktop folder.
    BarcodeOutput::SetInitialDirectory(Path(QStringLiteral("gone")));
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    EXPECT_EQ(BarcodeOutput::InitialDirectory(), QFileInfo(desktop).isDir() ? desktop : QDir::homePath());
}

TEST_F(OutputTest, WorkingFoldersAreMadeInTheApplicationDataFolder)
{
    const QString dragged = BarcodeOutput::GetApplicationSupportDraggedItemsFolder();
    const QString temporary = BarcodeOutput::GetApplicationSupportTemporaryFolder();
    EXPECT_TRUE(QFileInfo(dragged).isDir());
    EXPECT_TRUE(dragged.endsWith(QLatin1String("/Tessaly/Dragged Items")));
    EXPECT_TRUE(temporary.endsWith(QLatin1String("/Tessaly/Temporary")));
}

// A save takes every name the file system takes: its temporary file beside
// the file stays within the 255 bytes of a name too, cut between characters,
// whether it makes the file or replaces one (whose mode it keeps). Only the
// file is left.
TEST_F(OutputTest, ASaveTakesEveryNameLengthTheFileSystemTakes)
{
    ScriptedDialogsInUse scripted;
    const auto layer = Layer(QStringLiteral("LONG"));
    // The names run from 247 bytes (243 letters and ".png") to 255, where any addition for a
    // temporary name no longer fits. The last is 1 + 83 * 3 + 5 = 255 bytes, with character
    // boundaries at bytes 1, 4, 7 and so on up to 250.
    std::vector<QString> names;
    for (int bytes = 247; bytes <= 255; ++bytes) names.push_back(QString(bytes - 4, QLatin1Char('n')) + ".png");
    // 255 bytes of which the cut falls inside a three-byte character.
    names.push_back("a" + QString(83, QChar(0x20AC)) + "x.png");
    for (const QString& name : names) {
        ASSERT_LE(name.toUtf8().size(), 255);
        for (const bool replacing : {false, true}) {
            SCOPED_TRACE(std::to_string(name.toUtf8().size()) + (replacing ? " bytes, replacing" : " bytes"));
            const QString target = Path(name);
            if (replacing) {
                Write(target, "old");
                // Under the common umask 022 a new file gets 0644, so 0640 tells a kept mode from
                // a fresh one.
                ASSERT_EQ(::chmod(QFile::encodeName(target).constData(), 0640), 0);
            }
            scripted.dialogs->AnswerFile(target);
            ASSERT_TRUE(BarcodeOutput::SavePNG(layer, QStringLiteral("x"), QString()))
                << (scripted.dialogs->Messages().empty() ? std::string()
                                                         : scripted.dialogs->Messages().back().Message.toStdString());
            EXPECT_EQ(TestSupport::DecodeOne(TestSupport::OnWhite(QImage(target, "PNG"), 20)).text, "LONG");
            if (replacing) {
                EXPECT_EQ(QFileInfo(target).permissions(),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser | QFile::ReadGroup);
            }
            // Hidden files are listed too, or a leftover temporary file with a leading dot would
            // go unnoticed.
            EXPECT_EQ(QDir(mDir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList{name});
            if (!replacing) QFile::remove(target);
        }
        QFile::remove(Path(name));
    }
}
