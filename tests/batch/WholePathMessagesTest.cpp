// A message that names a file or folder the user must act on (a preferences
// file set aside, a folder to make, the batch's folder, the render tool's
// output) names it whole, however long, with a line break, a mark that would
// turn the line around, or a byte that is no UTF-8: printf's %b reads back
// from between its quotes the bytes of a path that the file system finds.
#include "BatchTestSupport.h"
#include "catalogue/RenderToolRun.h"
#include "support/TemporaryFolders.h"

#include "batch/Vantrel.h"
#include "platform/DesktopApplications.h"
#include "platform/Errors.h"
#include "platform/UserDefaultsFile.h"
#include "platform/UserDefaultsStore.h"
#include "settings/FolderItem.h"
#include "settings/xml/SettingsFiles.h"
#include "settings/xml/XMLDefaults.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace BarcodeVantrel;
using namespace BatchTests;

QStringList gWarnings;

void Catch(QtMsgType, const QMessageLogContext&, const QString& message)
{
    gWarnings << message;
}

QStringList WarningsOf(const std::function<void()>& run)
{
    gWarnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler(Catch);
    run();
    qInstallMessageHandler(previous);
    return gWarnings;
}

// Whether the file system holds an entry at exactly these bytes.
bool Exists(const QByteArray& path)
{
    struct stat info {};
    return ::lstat(path.constData(), &info) == 0;
}

// The message names the path: one of its quotes reads back as its bytes.
void ExpectNamedWhole(const QString& message, const QByteArray& path)
{
    const std::vector<QByteArray> named = TestSupport::QuotedInMessageAsPrintfReadsThem(message);
    EXPECT_NE(std::find(named.begin(), named.end(), path), named.end())
        << message.toStdString() << "\nnames no " << path.toStdString();
    EXPECT_FALSE(message.contains(QChar(0x202E))) << message.toStdString();
}

// A folder of the test's own whose path passes 200 bytes and holds a line
// break and a right-to-left override: the names every way in is given.
class WholePathMessages : public BatchFolderTest {
protected:
    void SetUp() override
    {
        BatchFolderTest::SetUp();
        mHostile = QDir(mOwn.path())
                       .filePath(QString(150, u'l') + QStringLiteral("/line\nbreak \u202Eturned ") + QString(40, u'x'));
        ASSERT_TRUE(QDir().mkpath(mHostile));
        ASSERT_GT(QFile::encodeName(mHostile).size(), 200);
    }
    QString Hostile(const QString& name = {}) const { return name.isEmpty() ? mHostile : mHostile + u'/' + name; }
    QByteArray Bytes(const QString& path) const { return QFile::encodeName(path); }

    TestSupport::RemovedByBytes<> mOwn;

private:
    QString mHostile;
};

// Ends the run begun, its thread and its posted events.
void Finish(const std::shared_ptr<Vantrel>& vantrel)
{
    QEventLoop loop;
    QObject::connect(vantrel.get(), &QThread::finished, &loop, &QEventLoop::quit, Qt::QueuedConnection);
    QTimer::singleShot(20000, &loop, &QEventLoop::quit);
    if (!vantrel->isFinished()) loop.exec();
    QCoreApplication::sendPostedEvents();
}

TEST_F(WholePathMessages, APreferencesFileSetAsideIsNamedWhereItIsKept)
{
    const QString store = Hostile(QStringLiteral("UserDefaults.json"));
    const QByteArray unusable = "{ not the preferences";
    {
        QFile file(store);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(unusable), unusable.size());
    }
    const QStringList warnings = WarningsOf(
        [&] { const Platform::UserDefaultsStore loaded(std::make_shared<Platform::UserDefaultsFile>(store)); });
    ASSERT_EQ(warnings.size(), 1) << warnings.join(u'\n').toStdString();
    const QStringList kept = QDir(Hostile()).entryList({QStringLiteral("UserDefaults.json.damaged-*")}, QDir::Files);
    ASSERT_EQ(kept.size(), 1);
    ExpectNamedWhole(warnings[0], Bytes(store));
    ExpectNamedWhole(warnings[0], Bytes(Hostile(kept[0])));
    QFile copy(Hostile(kept[0]));
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), unusable);
}

TEST_F(WholePathMessages, TheXMLStoresRefusalNamesTheFolderToMake)
{
    const QString path = Hostile(QStringLiteral("missing/s.xml"));
    auto store = Defaults::XMLDefaults::Open(std::make_shared<Defaults::FolderItem>(path));
    store->SetBooleanValue(QStringLiteral("a"), true);
    QString refusal;
    try {
        store->Save();
    } catch (const Platform::IOException& e) {
        refusal = e.Message();
    }
    ASSERT_TRUE(refusal.startsWith(QStringLiteral("Unable to save XML defaults file: cannot create ")))
        << refusal.toStdString();
    ExpectNamedWhole(refusal, Bytes(path));
    EXPECT_FALSE(Exists(Bytes(Hostile(QStringLiteral("missing")))));
    EXPECT_TRUE(Exists(Bytes(Hostile())));

    // A file in the place of the store's folder, which the user must move.
    const QString inTheWay = Hostile(QStringLiteral("App"));
    {
        QFile file(inTheWay);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    const QByteArray dataHome = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", Bytes(Hostile()));
    QString blocked;
    try {
        Defaults::PreferencesFile(QStringLiteral("App"), QStringLiteral("s"), QStringLiteral("xml"));
    } catch (const Platform::IOException& e) {
        blocked = e.Message();
    }
    qputenv("XDG_DATA_HOME", dataHome);
    EXPECT_TRUE(blocked.endsWith(QStringLiteral(": a file that is no folder is in its place.")))
        << blocked.toStdString();
    ExpectNamedWhole(blocked, Bytes(inTheWay));
    EXPECT_TRUE(QFileInfo(inTheWay).isFile());
}

// The run's own folder, which could not be synced, and a file asked for
// outside it, each named whole.
TEST_F(WholePathMessages, TheBatchNamesItsFolderAndTheFileItRefusesWhole)
{
    const QString elsewhere = Hostile(QStringLiteral("elsewhere"));
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    const struct {
        const char* what;
        bool outside; // the file is asked for outside the run's folder
    } cases[] = {{"the run's folder", false}, {"a file outside it", true}};
    SetValuePrompt([](const QString&, bool, bool, Platform::DesktopWindow*, const ListAccepted& accept,
                      const EditorBatch::Worker::RowCheck&, const EditorBatch::CheckDigitRule&,
                      const EditorBatch::Worker::DocumentCheck&) {
        ValueList list;
        list.values.push_back(std::make_shared<VantrelValue>(QStringLiteral("4006381333931"), QString()));
        list.namingScheme = QStringLiteral("[barcode]");
        list.outputFormat = QStringLiteral("PNG");
        return accept(list);
    });
    Platform::DesktopApplications::SetDefaultOpener([](const QString&) { return true; });
    SetFolderSync([](const RunFolder&) { return false; });
    const auto layer = EAN13Layer(QStringLiteral("4006381333931"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::size_t before = dialogs->Messages().size();
        auto vantrel = std::make_shared<Vantrel>();
        vantrel->BarcodeRequested = [&](Vantrel& sender, const QString& folder, const QString& name, const QString& fmt,
                                        const VantrelValue&) {
            sender.WriteFile(layer, c.outside ? elsewhere : folder, name, fmt);
            return true;
        };
        const QStringList warnings = WarningsOf([&] {
            dialogs->AnswerFile(Hostile());
            vantrel->Go("EAN-13", true, false, nullptr);
            Finish(vantrel);
        });
        vantrel.reset();
        if (c.outside) {
            QString told;
            for (std::size_t i = before; i < dialogs->Messages().size(); ++i) {
                told += dialogs->Messages()[i].Message + u'\n' + dialogs->Messages()[i].Explanation;
            }
            EXPECT_TRUE(told.contains(QStringLiteral("it is not in the folder chosen for this run")))
                << told.toStdString();
            ExpectNamedWhole(told, Bytes(elsewhere + QStringLiteral("/4006381333931.png")));
            EXPECT_TRUE(Exists(Bytes(elsewhere)));
        } else {
            const QStringList synced = warnings.filter(QStringLiteral("could not be synced"));
            ASSERT_EQ(synced.size(), 1) << warnings.join(u'\n').toStdString();
            ExpectNamedWhole(synced[0], Bytes(Hostile()));
            EXPECT_TRUE(Exists(Bytes(Hostile(QStringLiteral("4006381333931.png")))));
        }
    }
    SetFolderSync(nullptr);
    SetValuePrompt(nullptr);
    Platform::DesktopApplications::SetDefaultOpener(nullptr);
}

// The render tool's refusals of its output: a folder that is not there, and
// a link that leads into a folder whose name is no UTF-8, each naming the
// output as given; beside them a plain output is written.
TEST_F(WholePathMessages, TheRenderToolNamesTheOutputItCannotWriteWhole)
{
    QFile settings(mOwn.filePath(QStringLiteral("in.txt")));
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
    settings.write("%SETTINGS\n% Symbology: EAN-13\n% Value: 4006381333931\n");
    settings.close();
    const QByteArray notUTF8 = Bytes(Hostile()) + "/bad\xFF";
    ASSERT_EQ(::mkdir(notUTF8.constData(), 0700), 0);
    const QString link = Hostile(QStringLiteral("link.png"));
    ASSERT_EQ(::symlink((notUTF8 + "/out.png").constData(), Bytes(link).constData()), 0);
    const struct {
        const char* what;
        QString out;
        const char* refusal; // the words before the output; "" where it is written
        bool folderThere;
    } cases[] = {
        {"a folder that is not there", Hostile(QStringLiteral("gone/out.png")),
         "tessaly-render: no work folder beside ", false},
        {"a link into a folder of no UTF-8 name", link, "tessaly-render: Cannot write ", true},
        {"a plain output", Hostile(QStringLiteral("out.png")), "", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const RenderToolRun::ToolRun run = RenderToolRun::Start(
            RenderToolRun::Tool(), {QStringLiteral("--settings"), settings.fileName(), QStringLiteral("--out"), c.out});
        EXPECT_EQ(Exists(Bytes(QFileInfo(c.out).path())), c.folderThere);
        if (!*c.refusal) {
            EXPECT_EQ(run.exitCode, 0) << run.error.toStdString();
            EXPECT_EQ(TestSupport::DecodeOne(QImage(c.out)).text, "4006381333931");
            continue;
        }
        EXPECT_EQ(run.exitCode, 1) << run.error.toStdString();
        EXPECT_TRUE(run.error.startsWith(QString::fromLatin1(c.refusal))) << run.error.toStdString();
        EXPECT_EQ(run.error.count(u'\n'), 1) << run.error.toStdString();
        ExpectNamedWhole(run.error, Bytes(c.out));
    }
}

} // namespace
