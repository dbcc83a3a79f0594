#include "BatchTestSupport.h"
#include "batch/Naming.h"
#include "batch/VantrelValue.h"
#include "batch/Writers.h"
#include "platform/Errors.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <functional>

using namespace BarcodeVantrel;

namespace {

void Touch(const QString& path)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
}

// What a call raised: the message and error number of its Platform::IOException.
struct Failure {
    QString message;
    std::int64_t error = -1;
};

Failure FailureOf(const std::function<void()>& call)
{
    try {
        call();
    } catch (const Platform::IOException& e) {
        return {e.Message(), e.ErrorNumber()};
    }
    ADD_FAILURE() << "nothing raised";
    return {};
}

TEST(BatchNaming, MakeNameFollowsTheSchemeOnlyWhenThereIsAnAddOn)
{
    struct Case {
        const char* scheme;
        const char* barcode;
        const char* addOn;
        const char* name;
    };
    const Case cases[] = {
        {"[barcode]-[add on]", "5555510000", "12", "5555510000-12"},
        {"[barcode]#[add on]", "5555510000", "12", "5555510000#12"},
        {"[barcode] [add on]", "5555510000", "12", "5555510000 12"},
        {"[barcode][add on]", "5555510000", "12", "555551000012"},
        {"[barcode]", "5555510000", "12", "5555510000"},
        // No add-on: the value alone under every scheme, separators and all dropped.
        {"[barcode]-[add on]", "5555510000", "", "5555510000"},
        {"[barcode]#[add on]", "5555510000", "", "5555510000"},
        {"[barcode] [add on]", "5555510000", "", "5555510000"},
        {"[barcode][add on]", "5555510000", "", "5555510000"},
        {"", "5555510000", "12", "5555510000"},
        // The texts go in as the entry holds them: not trimmed, not cut to 2 digits.
        {"[barcode]-[add on]", " 555 ", "123", " 555 -123"},
        {"lot [barcode]/[add on]", "A", "B", "lot A/B"},
        {"fixed", "A", "B", "fixed"},
        // "[add on]" is replaced in the text the barcode value went into.
        {"[add on]-[barcode]", "[add on]", "7", "7-7"},
    };
    for (const Case& c : cases) {
        const VantrelValue value(QString::fromUtf8(c.barcode), QString::fromUtf8(c.addOn));
        EXPECT_EQ(MakeName(QString::fromUtf8(c.scheme), value), QString::fromUtf8(c.name))
            << c.scheme << " " << c.barcode;
    }
}

TEST(BatchNaming, FormatAddOnKeepsNoneTwoOrFiveDigits)
{
    const std::pair<const char*, const char*> cases[] = {
        {"", ""},
        {"7", ""},
        {"12", "12"},
        {"123", "12"},
        {"1234", "12"},
        {"12345", "12345"},
        {"123456", "12345"},
        {"1234567", "12345"},
        {"5-1/2", "51"},
        {"abc", ""},
        {" 9 8 7 6 5 4", "98765"},
        {"\u0661\u0662", ""}, // only ASCII digits count
    };
    for (const auto& [value, expected] : cases) {
        EXPECT_EQ(FormatAddOn(QString::fromUtf8(value)), QString::fromUtf8(expected)) << value;
    }
}

TEST(BatchNaming, GetFileCleansTheNameAndAddsTheExtension)
{
    QTemporaryDir dir;
    const QDir folder(dir.path());
    struct Case {
        QString name;
        QString extension;
        QString file;
    };
    const QString longName(300, u'7');
    const QString longWide(200, QChar(0x00e9)); // 2 bytes each in UTF-8
    const Case cases[] = {
        {"5555510000", "tif", "5555510000.tif"},
        {"X", ".eps", "X.eps"},
        {"X", "", "X"},
        {"A/B:C\\D", "eps", "ABCD.eps"},
        {":/\\", "eps", "barcode.eps"},
        {"", "png", "barcode.png"},
        {"  spaced  ", "eps", "spaced.eps"},
        {"   ", "eps", "barcode.eps"},
        // Control characters go: a GS1 value holds the group separator 0x1D.
        {QStringLiteral("(01)0950\x1d(10)AB\nC\t"), "png", "(01)0950(10)ABC.png"},
        {QStringLiteral("\x7f\u0085x"), "png", "x.png"},
        // A leading dot would hide the file, a leading hyphen reads as an option.
        {".hidden", "eps", "hidden.eps"},
        {"-rf", "eps", "rf.eps"},
        {" .-.x-1", "eps", "x-1.eps"},
        {"..", "eps", "barcode.eps"},
        {"a.b-c", "eps", "a.b-c.eps"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GetFile(RunFolder(dir.path()), c.name, c.extension), folder.filePath(c.file))
            << c.name.toStdString() << " / " << c.extension.toStdString();
    }
    // 255 bytes for the longest numbered name: " 10000" and ".eps" fit after the cut.
    for (const QString& name : {longName, longWide}) {
        const QString file = QFileInfo(GetFile(RunFolder(dir.path()), name, "eps")).fileName();
        const QString base = file.chopped(4);
        EXPECT_TRUE(name.startsWith(base));
        EXPECT_LE((base + " 10000.eps").toUtf8().size(), 255);
        EXPECT_GT((base + " 10000.eps").toUtf8().size(), 250);
        Touch(folder.filePath(file));
        EXPECT_TRUE(QFile::exists(folder.filePath(file))) << "the system takes the name";
    }
    // A surrogate pair is never split.
    const QString emoji = QString(120, u'a') + QStringLiteral("\U0001F600\U0001F600\U0001F600\U0001F600");
    const QString base = CleanBaseName(emoji, "eps");
    EXPECT_FALSE(base.back().isHighSurrogate());
    EXPECT_LE((base + " 10000.eps").toUtf8().size(), 255);
}

TEST(BatchNaming, GetFileTakesTheFirstFreeNumberAndFillsGaps)
{
    struct Case {
        std::vector<QString> present;
        QString expected;
    };
    const Case cases[] = {
        {{}, "X.eps"},
        {{"X.eps"}, "X 2.eps"},
        {{"X.eps", "X 2.eps"}, "X 3.eps"},
        {{"X 2.eps"}, "X.eps"},
        {{"X.eps", "X 3.eps"}, "X 2.eps"},
        {{"X.eps", "X 2.eps", "X 3.eps", "X 5.eps"}, "X 4.eps"},
        // Another extension or a folder of the name: only the exact name counts, a folder is taken.
        {{"X.png", "X"}, "X.eps"},
    };
    for (const Case& c : cases) {
        QTemporaryDir dir;
        const QDir folder(dir.path());
        for (const QString& name : c.present) Touch(folder.filePath(name));
        EXPECT_EQ(GetFile(RunFolder(dir.path()), "X", "eps"), folder.filePath(c.expected)) << c.expected.toStdString();
    }
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir("X.eps"));
    ASSERT_TRUE(QFile::link(dir.filePath("nowhere"), dir.filePath("X 2.eps")));
    EXPECT_EQ(GetFile(RunFolder(dir.path()), "X", "eps"), dir.filePath("X 3.eps"))
        << "a folder and a dangling link are taken names";
}

TEST(BatchNaming, GetFileGivesTheReasonWhenAllTenThousandNamesAreTaken)
{
    TestSupport::ShortTemporaryDir dir;
    const QDir folder(dir.path());
    QSet<QString> taken;
    std::size_t asked = 0;
    const auto test = [&](const QString& path) {
        ++asked;
        return taken.contains(path);
    };
    taken.insert(folder.filePath("X.eps"));
    for (int n = 2; n <= 9999; ++n) taken.insert(folder.filePath(QStringLiteral("X %1.eps").arg(n)));
    EXPECT_EQ(GetFile(RunFolder(dir.path()), "X", "eps", test), folder.filePath("X 10000.eps"));
    taken.insert(folder.filePath("X 10000.eps"));
    asked = 0;
    const Failure failure = FailureOf([&] { GetFile(RunFolder(dir.path()), "X", "eps", test); });
    EXPECT_EQ(failure.error, EEXIST);
    EXPECT_EQ(failure.message.toStdString(),
              QStringLiteral("Cannot create \"%1\": it and every numbered name up to \"X 10000.eps\" are taken.")
                  .arg(BatchTests::Inner(folder.filePath("X.eps")))
                  .toStdString());
    EXPECT_EQ(asked, 10000u) << "the plain name and 2 to 10000, no further";
}

// A folder gone or replaced by a file during a run gives the reason the
// system gives for a file created in it, naming the file in the folder.
TEST(BatchNaming, GetFileGivesTheSystemsReasonForAFolderThatIsGoneOrNoFolder)
{
    TestSupport::ShortTemporaryDir dir;
    Touch(dir.filePath("file"));
    const struct {
        QString folder;
        int error; // 0: the folder is there and the name free
    } cases[] = {
        {dir.path(), 0},
        {dir.filePath("missing"), ENOENT},
        {dir.filePath("file"), ENOTDIR},
        {dir.filePath("file/inner"), ENOTDIR},
        {QString(), ENOENT},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder.toStdString());
        const QString file = QDir(QFileInfo(c.folder).absoluteFilePath()).filePath("X.eps");
        if (c.error == 0) {
            EXPECT_EQ(GetFile(RunFolder(c.folder), "X", "eps"), file);
            continue;
        }
        const Failure failure = FailureOf([&] { GetFile(RunFolder(c.folder), "X", "eps"); });
        EXPECT_EQ(failure.error, c.error);
        EXPECT_EQ(failure.message.toStdString(),
                  QStringLiteral("Cannot create \"%1\": %2")
                      .arg(BatchTests::Inner(file), QString::fromLocal8Bit(std::strerror(c.error)))
                      .toStdString());
    }
}

// What a folder that takes no more files of its run is told as: one opened
// and then moved or removed (its path, or a folder above it, naming nothing)
// as that, one replaced under its path as that, and every other error, a
// network file system's stale handle among them, in the system's words; each
// ends the run. A folder that was never opened is told in the system's words.
TEST(BatchNaming, AFolderThatTakesNoFileIsToldAsWhatBecameOfIt)
{
    QTemporaryDir dir;
    const RunFolder opened(dir.path());
    const RunFolder never(dir.filePath("missing"));
    ASSERT_GE(opened.Descriptor(), 0);
    EXPECT_EQ(opened.NameError(), 0);
    ASSERT_LT(never.Descriptor(), 0);
    EXPECT_EQ(never.NameError(), ENOENT);
    const auto system = [](int error) { return QString::fromLocal8Bit(std::strerror(error)); };
    const struct {
        const RunFolder* folder;
        int error;
        QString reason;
    } cases[] = {
        {&opened, ENOENT, "the folder chosen for this run was moved or removed"},
        {&opened, RunFolder::ReplacedFolder, "the folder chosen for this run was replaced by another"},
        {&opened, ESTALE, system(ESTALE)},
        {&opened, ENOTDIR, system(ENOTDIR)},
        {&never, ENOENT, system(ENOENT)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.folder->NameErrorReason(c.error).toStdString(), c.reason.toStdString()) << c.error;
        EXPECT_TRUE(EndsRun(c.error)) << c.error;
    }
}

} // namespace
