// A path or name holding an escape sequence, a right-to-left override and tag
// characters reaches no warning or message as it is: each quotes it through
// the one quoting of messages, which shows every one of those characters as
// "?", and a file's or folder's name through the quoting of names, which
// shows each of them by its bytes ("\0033", "\0342\0200\0256"). Warnings are
// caught as they are written, the render tool's standard error as it prints
// it.
#include "BatchTestSupport.h"
#include "catalogue/RenderToolRun.h"

#include "batch/Vantrel.h"
#include "batch/Writers.h"
#include "engine/NimbiFont.h"
#include "engine/OCRFonts.h"
#include "engine/RenderSurface.h"
#include "engine/ZephralFont.h"
#include "platform/CameraService.h"
#include "platform/DataFolders.h"
#include "platform/DesktopApplications.h"
#include "platform/Errors.h"
#include "platform/MessageText.h"
#include "platform/NameBytes.h"
#include "platform/ResourceLocator.h"
#include "platform/UserDefaultsFile.h"
#include "platform/UserDefaultsStore.h"
#include "settings/NSUserDefaults.h"
#include "settings/Preferences.h"
#include "settings/xml/SettingsFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

namespace {

using namespace BarcodeVantrel;
using namespace BatchTests;

// A preferences store in a file of its own whose reading fails with message.
class UnreadableStore : public Defaults::NSUserDefaults {
public:
    UnreadableStore(QString message, const QString& file)
        : NSUserDefaults(
              std::make_shared<Platform::UserDefaultsStore>(std::make_shared<Platform::UserDefaultsFile>(file))),
          mMessage(std::move(message))
    {
    }
    void Load() override { throw Platform::IOException(mMessage); }

private:
    QString mMessage;
};

// ESC [31m, U+202E, and the tags of "Yes" and CANCEL TAG.
const QString kHostile = QStringLiteral("\x1b[31m\u202E\U000E0059\U000E0065\U000E0073\U000E007F");
// The same as every message shows it, and as a name.
const QString kShown = QStringLiteral("?[31m?????");
const QString kShownAsName = QStringLiteral("\\0033["
                                            "31m\\0342\\0200\\0256\\0363\\0240\\0201\\0231\\0363\\0240\\0201\\0245\\036"
                                            "3\\0240\\0201\\0263\\0363\\0240\\0201\\0277");

QStringList gWarnings;

void Catch(QtMsgType, const QMessageLogContext&, const QString& message)
{
    gWarnings << message;
}

// What the code writes with qWarning while it runs.
QStringList WarningsOf(const std::function<void()>& run)
{
    gWarnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler(Catch);
    run();
    qInstallMessageHandler(previous);
    return gWarnings;
}

QString MessageOf(const std::function<void()>& run)
{
    try {
        run();
    } catch (const Platform::RuntimeException& e) {
        return e.Message();
    }
    return {};
}

enum class Quoted { AsText, AsName };

// The text holds none of the characters raw and shows the quoted text, and so
// the hostile part, as the quoting of texts or of names shows them.
void ExpectNamed(const QString& text, const QString& quotedFrom, Quoted as = Quoted::AsName)
{
    EXPECT_FALSE(text.contains(QChar(0x1B))) << text.toStdString();
    EXPECT_FALSE(text.contains(QChar(0x202E))) << text.toStdString();
    EXPECT_FALSE(text.contains(QChar(0xDB40))) << text.toStdString(); // the tags' high surrogate
    const bool name = as == Quoted::AsName;
    EXPECT_TRUE(text.contains(name ? Platform::NameInMessage(quotedFrom) : Platform::QuotedInMessage(quotedFrom)))
        << text.toStdString();
    EXPECT_TRUE(text.contains(name ? kShownAsName : kShown)) << text.toStdString();
}

// A folder of the test's own whose path is exactly `bytes` long under the
// short base, whatever that base's length: a name of its own padding and
// digits, made where no folder stands yet. Removed with what is in it.
class FixedLengthFolder {
public:
    explicit FixedLengthFolder(qsizetype bytes)
    {
        const QString base = TestSupport::ShortTemporaryBase();
        const qsizetype padding = bytes - QFile::encodeName(base).size() - 1 - kDigits;
        if (padding < 0) return;
        const qint64 first = QCoreApplication::applicationPid();
        for (qint64 n = 0; n < 1000 && mPath.isEmpty(); ++n) {
            const QString path = base + QLatin1Char('/') + QString(padding, u'h') +
                                 QString::number((first + n) % 1000000).rightJustified(kDigits, u'0');
            if (QDir().mkdir(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner)) mPath = path;
        }
    }
    ~FixedLengthFolder()
    {
        if (!mPath.isEmpty()) QDir(mPath).removeRecursively();
    }
    FixedLengthFolder(const FixedLengthFolder&) = delete;
    FixedLengthFolder& operator=(const FixedLengthFolder&) = delete;

    bool IsValid() const { return !mPath.isEmpty(); }
    QString Path() const { return mPath; }
    QString FilePath(const QString& name) const { return mPath + QLatin1Char('/') + name; }

private:
    static constexpr qsizetype kDigits = 6;
    QString mPath;
};

class HostilePathMessages : public BatchFolderTest {};

TEST_F(HostilePathMessages, EveryWarningAndMessageShowsTheCharactersNamed)
{
    ASSERT_EQ(Platform::MessageText(kHostile), kShown);
    // A folder of one length under any short base: the longest path named
    // below is short enough for a message to show it whole, the hostile part
    // with it, wherever the tests run.
    if (QFile::encodeName(TestSupport::ShortTemporaryBase()).size() > TestSupport::kShortBaseBytes)
        GTEST_SKIP() << "no folder of a short path to write in: not TMPDIR, /tmp, /var/tmp nor /dev/shm";
    const FixedLengthFolder base(TestSupport::kShortBaseBytes + 7);
    ASSERT_TRUE(base.IsValid()) << "no folder of its own under " << TestSupport::ShortTemporaryBase().toStdString();
    ASSERT_EQ(QFile::encodeName(base.Path()).size(), TestSupport::kShortBaseBytes + 7);
    const QString hostile = base.FilePath(kHostile);
    ASSERT_TRUE(QDir().mkpath(hostile));
    for (const QString& longest :
         {hostile + QStringLiteral("/Fonts/TessalyOCRA.ttf"), hostile + "/Tessaly/" + kHostile}) {
        ASSERT_LE(Platform::MessageText(Platform::EscapedName(QFile::encodeName(longest))).size(),
                  Platform::kMostShownInMessage);
    }

    SCOPED_TRACE("the OCR faces' resources folder");
    Platform::ResourceLocator::SetResourcesFolder(hostile);
    const QStringList fonts = WarningsOf([] { OCRFonts::LoadFonts(); });
    Platform::ResourceLocator::SetResourcesFolder(QString());
    OCRFonts::LoadFonts();
    ASSERT_EQ(fonts.size(), 1);
    ExpectNamed(fonts[0], hostile + QStringLiteral("/Fonts/TessalyOCRA.ttf"));

    SCOPED_TRACE("the application's data folder");
    const QByteArray dataHome = qgetenv("XDG_DATA_HOME");
    {
        QFile inTheWay(hostile + QStringLiteral("/Tessaly"));
        ASSERT_TRUE(inTheWay.open(QIODevice::WriteOnly));
    }
    qputenv("XDG_DATA_HOME", QFile::encodeName(hostile));
    const QString dataFolder = MessageOf([] { Platform::ApplicationDataFolder(QStringLiteral("Temporary")); });
    const QString subfolder = MessageOf([] { Platform::ApplicationDataFolder(QStringLiteral("a/") + kHostile); });

    SCOPED_TRACE("the legacy settings file");
    const QString blocked = hostile + QStringLiteral("/Tessaly/") + kHostile;
    qputenv("XDG_DATA_HOME", QFile::encodeName(blocked));
    const QString settingsFolder =
        MessageOf([] { Defaults::PreferencesFile(QStringLiteral("App"), QStringLiteral("s"), QStringLiteral("xml")); });
    qputenv("XDG_DATA_HOME", QFile::encodeName(hostile));
    const QString settingsFile = MessageOf(
        [] { Defaults::PreferencesFile(QStringLiteral("a/") + kHostile, QStringLiteral("s"), QStringLiteral("xml")); });
    qputenv("XDG_DATA_HOME", dataHome);
    ExpectNamed(dataFolder, hostile + QStringLiteral("/Tessaly/Temporary"));
    ExpectNamed(subfolder, QStringLiteral("a/") + kHostile);
    ExpectNamed(settingsFolder, blocked);
    ExpectNamed(settingsFile, QStringLiteral("a/") + kHostile);

    SCOPED_TRACE("the preferences");
    QTemporaryDir storeFolder;
    ASSERT_TRUE(storeFolder.isValid());
    const QStringList preferences = WarningsOf([&] {
        Preferences::Load(std::make_shared<UnreadableStore>(
            QStringLiteral("Cannot read %1.").arg(Platform::QuotedInMessage(hostile)) + QStringLiteral(" Raw: ") +
                kHostile,
            storeFolder.filePath(QStringLiteral("UserDefaults.json"))));
        Preferences::Release();
    });
    ASSERT_EQ(preferences.size(), 1);
    ExpectNamed(preferences[0], hostile, Quoted::AsText);

    SCOPED_TRACE("a font's name");
    const auto font =
        std::make_shared<ZephralFont>(std::make_shared<NimbiFont>(kHostile, QStringLiteral("Regular"), kHostile));
    const QStringList face = WarningsOf([&] {
        RenderSurface surface(RenderSurface::Raster, OutputColorModels::RGB, 10, 10, 72);
        surface.SetFont(font, 12, false);
    });
    ASSERT_EQ(face.size(), 1);
    ExpectNamed(face[0], kHostile, Quoted::AsText);

    SCOPED_TRACE("a camera");
    const QString camera = MessageOf([] { Platform::QtCameraService().OpenSession(kHostile); });
    ExpectNamed(camera, kHostile, Quoted::AsText);

    SCOPED_TRACE("the batch's output folder");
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
    auto vantrel = std::make_shared<Vantrel>();
    vantrel->BarcodeRequested = [&](Vantrel& sender, const QString& folder, const QString& name, const QString& fmt,
                                    const VantrelValue&) {
        sender.WriteFile(layer, folder, name, fmt);
        return true;
    };
    const QStringList batch = WarningsOf([&] {
        dialogs->AnswerFile(hostile);
        vantrel->Go("EAN-13", true, false, nullptr);
        QEventLoop loop;
        QObject::connect(vantrel.get(), &QThread::finished, &loop, &QEventLoop::quit, Qt::QueuedConnection);
        QTimer::singleShot(20000, &loop, &QEventLoop::quit);
        if (!vantrel->isFinished()) loop.exec();
        QCoreApplication::sendPostedEvents();
    });
    SetFolderSync(nullptr);
    SetValuePrompt(nullptr);
    Platform::DesktopApplications::SetDefaultOpener(nullptr);
    vantrel.reset();
    const QString synced = batch.filter(QStringLiteral("synced")).join(QLatin1Char('\n'));
    ExpectNamed(synced, QDir(hostile).absolutePath());

    SCOPED_TRACE("the render tool's unreadable settings file");
    const QString missing = hostile + QStringLiteral("/in.txt");
    const RenderToolRun::ToolRun tool = RenderToolRun::Start(
        RenderToolRun::Tool(), {QStringLiteral("--settings"), missing, QStringLiteral("--out"), dir.filePath("o.png")});
    EXPECT_EQ(tool.exitCode, 2);
    EXPECT_EQ(tool.error,
              QStringLiteral("tessaly-render: cannot read %1: no such file\n").arg(Platform::NameInMessage(missing)));
    ExpectNamed(tool.error, missing);
}

} // namespace
