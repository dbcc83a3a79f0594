/*
 * Checks how a barcode layer is handed to another application: which targets exist, how an
 * installed one is found, which file kind each gets in which folder, and what the user is told on
 * failure. The fixture points the environment at folders of its own, so that desktop entries
 * written there stand for installed programs. A sent file then shows in one of two places: the
 * recorder's argument file when an entry matches the target, or the default opener's list when
 * none does. Environment and opener belong to the whole process, so set-up saves or replaces them
 * and tear-down must undo both.
 */
#include "OutputFixture.h"

#include "output/LocalApplication.h"
#include "output/PostScriptToPDF.h"
#include "output/SendTo.h"
#include "platform/DesktopApplications.h"
#include "platform/Errors.h"
#include "platform/MessageText.h"
#include "platform/Picture.h"
#include "platform/PollingTimeoutShell.h"
#include "support/CommandSearchKept.h"
#include "support/Oracles.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QThread>

using BarcodeOutput::LocalApplication;
using Types = BarcodeOutput::LocalApplication::ApplicationTypes;
using Platform::DesktopApplications;

namespace {

// Applications folders, a home folder and a default opener of the test's own,
// and a program that writes its arguments to "args".
class SendToTest : public OutputTest {
protected:
    void SetUp() override
    {
        OutputTest::SetUp();
        // Saved before the lines below overwrite them. An unset variable comes back from qgetenv
        // as a null array, which TearDown tells apart from one set to an empty value.
        for (const char* name : {"XDG_DATA_HOME", "XDG_DATA_DIRS", "HOME"}) mSaved.push_back({name, qgetenv(name)});
        QDir(mDir.path()).mkpath(QStringLiteral("data/applications"));
        QDir(mDir.path()).mkpath(QStringLiteral("home"));
        qputenv("XDG_DATA_HOME", QFile::encodeName(Path(QStringLiteral("data"))));
        // Set to a folder not made here rather than unset: without a value the desktop standard
        // falls back to the system's shared folders, and programs installed on the machine would
        // be found.
        qputenv("XDG_DATA_DIRS", QFile::encodeName(Path(QStringLiteral("none"))));
        qputenv("HOME", QFile::encodeName(Path(QStringLiteral("home"))));
        // The arguments go one per line to a temporary name that is then renamed, so a reader
        // waiting for "recorder.args" to exist never sees it half written. "$0" is the script's
        // own path, which puts the result beside it.
        Write(Path(QStringLiteral("recorder")),
              "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$0.tmp\" && mv \"$0.tmp\" \"$0.args\"\n");
        QFile(Path(QStringLiteral("recorder")))
            .setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        // The function holds this fixture, so TearDown has to take it out again. It reads
        // mDefaultOpens at each call, so a test may change the answer midway.
        DesktopApplications::SetDefaultOpener([this](const QString& file) {
            mDefaultOpened << file;
            return mDefaultOpens;
        });
    }
    void TearDown() override
    {
        DesktopApplications::SetDefaultOpener(nullptr);
        for (const auto& [name, value] : mSaved) {
            // Writing a null value with qputenv would leave the variable set but empty, which is
            // not how it was found.
            if (value.isNull()) {
                qunsetenv(name);
            } else {
                qputenv(name, value);
            }
        }
        OutputTest::TearDown();
    }
    // An installed application whose program is the recorder.
    void Install(const QString& id, const QString& name)
    {
        // The launcher puts the file in place of %F, so the recorder gets two arguments: "--place"
        // and the file's path. The icon's path is named whether or not a test has saved a picture
        // there.
        Write(Path(QStringLiteral("data/applications/") + id),
              "[Desktop Entry]\nType=Application\nName=" + name.toUtf8() + "\nExec=" +
                  TestSupport::InEntryFile(TestSupport::ExecArgument(Path(QStringLiteral("recorder")))).toUtf8() +
                  " --place %F\nIcon=" + QFile::encodeName(Path(QStringLiteral("icon.png"))) + "\n");
    }
    // The program may still be running when the send returns, so this looks for its file every 20
    // ms for up to 10 seconds. If nothing is read, the split gives one empty string, which is
    // dropped, and the caller's count of arguments fails.
    QStringList RecordedArguments()
    {
        const QString args = Path(QStringLiteral("recorder.args"));
        QElapsedTimer clock;
        clock.start();
        while (!QFileInfo::exists(args) && clock.elapsed() < 10000) QThread::msleep(20);
        QStringList lines = QString::fromUtf8(Read(args)).split(QLatin1Char('\n'));
        // Each argument ends with a newline, so the split leaves an empty last part:
        // "--place\n/x/barcode.eps\n" gives three parts, of which two are arguments.
        lines.removeLast();
        // Removed so that the next call waits for the next run instead of reading this one's
        // arguments.
        QFile::remove(args);
        return lines;
    }

    std::vector<std::pair<const char*, QByteArray>> mSaved;
    QStringList mDefaultOpened;
    bool mDefaultOpens = true;
};

// No converter can be found while it lives.
class NoConverter {
public:
    // Both the command search's own list and PATH are narrowed to the one folder, as a converter
    // could be found through either. mSearch is built before this body changes the list and
    // destroyed after the destructor's body, so it spans the whole change.
    explicit NoConverter(const QString& emptyFolder) : mEnvironmentPath(qgetenv("PATH"))
    {
        Platform::MacCommandPathSearch::Path() = {emptyFolder};
        qputenv("PATH", QFile::encodeName(emptyFolder));
    }
    ~NoConverter() { qputenv("PATH", mEnvironmentPath); }

private:
    TestSupport::CommandSearchKept mSearch;
    QByteArray mEnvironmentPath;
};

// The folder a sent file is expected in. The table test turns these into paths: Temporary into
// PrivateTemporaryFolder, WorkingFolder into GetApplicationSupportTemporaryFolder.
enum class Where { Temporary, Home, Desktop, WorkingFolder };

} // namespace

TEST(LocalApplicationCatalogue, ElevenTargetsInOrderFoundByTypeOrName)
{
    // A name's position is also the number of its type, so order matters: Preview, at index 9,
    // must have type 9 and be what Application(9) returns.
    const QStringList names = {"Acrobat",  "Distiller", "Illustrator", "InDesign", "Photoshop", "Affinity",
                               "Designer", "Figma",     "Paint",       "Preview",  "Sketch"};
    const auto all = LocalApplication::AllApplications();
    ASSERT_EQ(all.size(), size_t(names.size()));
    const auto again = LocalApplication::AllApplications();
    for (qsizetype i = 0; i < names.size(); ++i) {
        EXPECT_EQ(all[size_t(i)]->DisplayName(), names[i]);
        EXPECT_EQ(std::int64_t(all[size_t(i)]->ApplicationType()), i);
        // Compares the handles themselves: a second call must give the same objects, not equal
        // copies.
        EXPECT_EQ(all[size_t(i)], again[size_t(i)]);
        EXPECT_EQ(LocalApplication::Application(i), all[size_t(i)]);
        EXPECT_EQ(LocalApplication::Application(all[size_t(i)]->ToString()), all[size_t(i)]);
        EXPECT_EQ(QString(*all[size_t(i)]), names[i]);
    }
    // The lookup by name ignores case.
    EXPECT_EQ(LocalApplication::Application(QStringLiteral("pReViEw")), LocalApplication::Application(Types::Preview));
    // The numbers just outside the valid range of 0 to 10.
    for (const std::int64_t bad : {std::int64_t(-1), std::int64_t(11)}) {
        try {
            LocalApplication::Application(bad);
            ADD_FAILURE() << bad;
        } catch (const Platform::InvalidArgumentException& e) {
            EXPECT_TRUE(e.Message().isEmpty());
        }
    }
    // Only a target's own name is looked up: a bundle's file name, a bundle identifier and a null
    // string all throw.
    for (const QString& bad :
         {QStringLiteral("Adobe Photoshop.app"), QStringLiteral("com.adobe.Photoshop"), QString()}) {
        EXPECT_THROW(LocalApplication::Application(bad), Platform::InvalidArgumentException) << bad.toStdString();
    }
    // List equality counts order too, so version 2 has to come first.
    EXPECT_EQ(LocalApplication::Application(Types::Designer)->MacBundleIdentifiers(),
              (QStringList{"com.seriflabs.affinitydesigner2", "com.seriflabs.affinitydesigner",
                           "com.seriflabs.affinitydesigner3"}));
    // A target without a Mac version answers with empty values and does not throw.
    const auto paint = LocalApplication::Application(Types::Paint);
    EXPECT_TRUE(paint->MacBundleIdentifiers().isEmpty());
    EXPECT_TRUE(paint->MacCreatorCode().isEmpty());
    EXPECT_TRUE(paint->ExecutableNameMac().isEmpty());
    EXPECT_EQ(LocalApplication::Application(Types::Acrobat)->MacCreatorCode(), QStringLiteral("CARO"));
}

TEST_F(SendToTest, TargetsAreFoundByEntryIdOrBundleNameWithTheirIcon)
{
    QImage picture(64, 64, QImage::Format_ARGB32);
    picture.fill(Qt::blue);
    ASSERT_TRUE(picture.save(Path(QStringLiteral("icon.png"))));
    const auto illustrator = LocalApplication::Application(Types::Illustrator);
    const auto designer = LocalApplication::Application(Types::Designer);
    const auto sketch = LocalApplication::Application(Types::Sketch);
    // The same three objects are asked before and after the entries are written, so the search has
    // to happen at the call and not when the object is made.
    EXPECT_FALSE(illustrator->Exists());
    EXPECT_EQ(illustrator->IconSmall(), nullptr);

    Install(QStringLiteral("com.adobe.illustrator.desktop"), QStringLiteral("Illustrator for Linux"));
    // This id is none of Designer's bundle identifiers, so the entry has to be recognised by other
    // means than those, while Illustrator's entry has a name that is not simply the target's.
    Install(QStringLiteral("designer.desktop"), QStringLiteral("Affinity Designer 2"));
    Install(QStringLiteral("com.bohemiancoding.sketch3.appstore.desktop"), QStringLiteral("Sketch"));
    for (const auto& application : {illustrator, designer, sketch}) {
        EXPECT_TRUE(application->Exists()) << application->ToString().toStdString();
    }
    // The executable is the desktop entry itself, not the program its Exec line starts.
    EXPECT_EQ(sketch->ExecutableFile(),
              Path(QStringLiteral("data/applications/com.bohemiancoding.sketch3.appstore.desktop")));
    const auto icon = illustrator->IconSmall();
    ASSERT_NE(icon, nullptr);
    // The 64 pixel picture is scaled to 32 pixels at 144 per inch, which is 16 points (32 / 144 *
    // 72). Pixel (16, 16) lies at its middle, away from any blending at the edges.
    EXPECT_EQ(icon->Width(), 32);
    EXPECT_EQ(icon->HorizontalResolution(), 144);
    EXPECT_EQ(QColor(icon->Image().pixel(16, 16)), QColor(Qt::blue));
    EXPECT_EQ(illustrator->IconSmall(), icon);

    // Removed again: not installed, no icon, though one is cached.
    QFile::remove(Path(QStringLiteral("data/applications/com.adobe.illustrator.desktop")));
    EXPECT_FALSE(illustrator->Exists());
    EXPECT_EQ(illustrator->IconSmall(), nullptr);
    // The file exists here, so the refusal comes from the missing application. Designer is still
    // installed below, so there it comes from the path: a folder, a missing file, an empty name.
    EXPECT_FALSE(illustrator->OpenDocument(Path(QStringLiteral("icon.png"))));
    EXPECT_FALSE(designer->OpenDocument(mDir.path()));
    EXPECT_FALSE(designer->OpenDocument(Path(QStringLiteral("missing.eps"))));
    EXPECT_FALSE(designer->OpenDocument(QString()));
}

TEST_F(SendToTest, EachTargetGetsItsFileKindInItsFolder)
{
    // Without a converter Acrobat, Figma and Preview get another kind of file, so the rows that
    // expect a PDF hold only where one is installed.
    TESSALY_SKIP_WITHOUT_PROGRAM("gs");
    // Distiller's file goes to the Desktop only if that folder exists; otherwise it lands in the
    // home folder.
    QDir(Path(QStringLiteral("home"))).mkpath(QStringLiteral("Desktop"));
    Install(QStringLiteral("com.adobe.illustrator.desktop"), QStringLiteral("Adobe Illustrator"));
    // This entry has to match Designer but not the separate Affinity target, whose row below
    // expects the default opener.
    Install(QStringLiteral("affinity.desktop"), QStringLiteral("Affinity Designer 2"));
    Install(QStringLiteral("com.adobe.InDesign.desktop"), QStringLiteral("InDesign"));
    const struct {
        Types type;
        bool converter;
        const char* extension;
        Where where;
        bool installed;
    } cases[] = {
        {Types::Acrobat, true, "pdf", Where::Temporary, false},
        {Types::Acrobat, false, "eps", Where::Temporary, false},
        {Types::Distiller, true, "eps", Where::Desktop, false},
        {Types::Illustrator, true, "eps", Where::Temporary, true},
        {Types::InDesign, true, "eps", Where::WorkingFolder, true},
        {Types::Photoshop, true, "eps", Where::Temporary, false},
        {Types::Affinity, true, "eps", Where::Temporary, false},
        {Types::Designer, true, "eps", Where::Temporary, true},
        {Types::Figma, true, "pdf", Where::Temporary, false},
        {Types::Figma, false, "png", Where::Temporary, false},
        {Types::Paint, true, "eps", Where::Temporary, false},
        {Types::Preview, true, "pdf", Where::Temporary, false},
        {Types::Preview, false, "png", Where::Temporary, false},
        {Types::Sketch, false, "png", Where::Temporary, false},
    };
    for (const auto& c : cases) {
        const auto application = LocalApplication::Application(c.type);
        SCOPED_TRACE(application->ToString().toStdString() + (c.converter ? "" : " without converter"));
        ScriptedDialogsInUse scripted;
        // The list grows over the rows, and the check for exactly one file needs it empty.
        mDefaultOpened.clear();
        // Each target gets a text of its own, "SEND-0" for Acrobat, so a decoded file is known to
        // come from this row's layer.
        auto layer = Layer(QStringLiteral("SEND-%1").arg(std::int64_t(c.type)));
        bool sent = false;
        if (c.converter) {
            sent = BarcodeOutput::SendTo(layer, application);
        } else {
            // Lives only for the send, so the environment is back before the file is checked.
            NoConverter none(Path(QStringLiteral("home")));
            sent = BarcodeOutput::SendTo(layer, application);
        }
        ASSERT_TRUE(sent);
        EXPECT_TRUE(scripted.dialogs->Messages().empty());
        QString file;
        if (c.installed) {
            const QStringList args = RecordedArguments();
            ASSERT_EQ(args.size(), 2);
            EXPECT_EQ(args[0], QStringLiteral("--place"));
            file = args[1];
            EXPECT_TRUE(mDefaultOpened.isEmpty());
        } else {
            ASSERT_EQ(mDefaultOpened.size(), 1);
            file = mDefaultOpened[0];
        }
        const QFileInfo info(file);
        EXPECT_EQ(info.suffix(), QLatin1String(c.extension));
        // Only the start is compared, since a name already taken gets a number, as in "barcode
        // 2.eps".
        EXPECT_TRUE(info.fileName().startsWith(QLatin1String("barcode")));
        const QString folder = c.where == Where::Desktop         ? Path(QStringLiteral("home/Desktop"))
                               : c.where == Where::WorkingFolder ? BarcodeOutput::GetApplicationSupportTemporaryFolder()
                                                                 : BarcodeOutput::PrivateTemporaryFolder();
        EXPECT_EQ(info.absolutePath(), QDir(folder).absolutePath());
        const QByteArray bytes = Read(file);
        if (QLatin1String(c.extension) == QLatin1String("eps")) {
            EXPECT_TRUE(bytes.startsWith("%!PS-Adobe"));
            EXPECT_FALSE(bytes.contains("SETTINGS"));
            EXPECT_EQ(RenderAndDecode(file).text, QStringLiteral("SEND-%1").arg(std::int64_t(c.type)));
        } else if (QLatin1String(c.extension) == QLatin1String("pdf")) {
            EXPECT_TRUE(bytes.startsWith("%PDF-"));
        } else {
            const QImage image(file);
            // 300 dots per inch is 300 / 0.0254 = 11811.02 per metre. The picture holds a whole
            // number, hence the tolerance of 1.
            EXPECT_NEAR(image.dotsPerMeterX(), 300 / 0.0254, 1);
            EXPECT_EQ(image.width(), layer->PixelWidth());
            EXPECT_EQ(TestSupport::DecodeOne(image).text, QStringLiteral("SEND-%1").arg(std::int64_t(c.type)));
        }
        QFile::remove(file);
    }
}

// With no application of its own, the file goes to the desktop's xdg-open; one
// that ends without having opened it (no application for the type) is told of
// then, with where the file was saved. The fake xdg-open writes its process
// id: its end has been handled once that process is gone.
TEST_F(SendToTest, TheUserIsToldWhenTheDesktopOpensNothing)
{
    auto layer = Layer(QStringLiteral("DESKTOP"));
    // Takes out the fixture's function, which would otherwise catch the file before the desktop's
    // opener is tried.
    DesktopApplications::SetDefaultOpener(nullptr);
    const QByteArray path = qgetenv("PATH");
    const QString pidFile = Path(QStringLiteral("pid"));
    for (const int status : {0, 3}) {
        SCOPED_TRACE(status);
        // The first pass's process id must not remain, or the wait below could take that ended
        // process for the second one.
        QFile::remove(pidFile);
        QDir(mDir.path()).mkpath(QStringLiteral("bin"));
        Write(Path(QStringLiteral("bin/xdg-open")),
              "#!/bin/sh\n" + TestSupport::RecordProcessIdLine(pidFile) + "exit " + QByteArray::number(status) + "\n");
        QFile(Path(QStringLiteral("bin/xdg-open")))
            .setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        // The fake's folder comes first, so it is found before a real xdg-open, while other
        // programs stay reachable.
        qputenv("PATH", QFile::encodeName(Path(QStringLiteral("bin"))) + ':' + path);
        ScriptedDialogsInUse scripted;
        const bool sent = BarcodeOutput::SendTo(layer, LocalApplication::Application(Types::Illustrator));
        // Put back before the first assertion that can leave the test.
        qputenv("PATH", path);
        // True for both exit statuses: the send reports only that the opener was started, and a
        // later failure reaches the user through the message alone.
        EXPECT_TRUE(sent);
        // Needed for both outcomes: before the process has ended, having no message would prove
        // nothing.
        ASSERT_TRUE(TestSupport::WaitForRecordedProcessEnd(pidFile));
        if (status == 0) {
            EXPECT_TRUE(scripted.dialogs->Messages().empty());
        } else {
            ASSERT_EQ(scripted.dialogs->Messages().size(), 1u);
            const QString message = scripted.dialogs->Messages()[0].Message;
            EXPECT_TRUE(message.startsWith(QStringLiteral("Unable to open the file.\n\nNo application could be found "
                                                          "to open \"barcode")))
                << message.toStdString();
            EXPECT_TRUE(
                message.contains(Platform::PathInMessage(QFile::encodeName(BarcodeOutput::PrivateTemporaryFolder()))))
                << message.toStdString();
        }
    }
}

TEST_F(SendToTest, MissingTargetsAndFailuresTellTheUser)
{
    auto layer = Layer(QStringLiteral("MISSING"));
    {
        // InDesign not installed: the message, and nothing written.
        ScriptedDialogsInUse scripted;
        // InDesign has no fallback to the default opener, unlike the targets below, and is looked
        // for before any file is written.
        EXPECT_FALSE(BarcodeOutput::SendTo(layer, LocalApplication::Application(Types::InDesign)));
        ASSERT_EQ(scripted.dialogs->Messages().size(), 1u);
        EXPECT_EQ(scripted.dialogs->Messages()[0].Message,
                  QStringLiteral("Error Sending to InDesign\n\nThe InDesign application could not be found. Please "
                                 "make sure it is installed."));
        EXPECT_TRUE(QDir(BarcodeOutput::GetApplicationSupportTemporaryFolder()).isEmpty());
    }
    {
        // Not installed: the default application opens it; twice gives two files.
        ScriptedDialogsInUse scripted;
        mDefaultOpened.clear();
        EXPECT_TRUE(BarcodeOutput::SendTo(layer, LocalApplication::Application(Types::Photoshop)));
        EXPECT_TRUE(BarcodeOutput::SendTo(layer, LocalApplication::Application(Types::Photoshop)));
        ASSERT_EQ(mDefaultOpened.size(), 2);
        EXPECT_EQ(QFileInfo(mDefaultOpened[0]).fileName(), QStringLiteral("barcode.eps"));
        // The second send keeps the first file and counts on from 2, as another program may still
        // have the first one open.
        EXPECT_EQ(QFileInfo(mDefaultOpened[1]).fileName(), QStringLiteral("barcode 2.eps"));
        EXPECT_TRUE(scripted.dialogs->Messages().empty());
    }
    {
        // Nothing could open it: failure, and the user is told where the file is.
        ScriptedDialogsInUse scripted;
        mDefaultOpens = false;
        EXPECT_FALSE(BarcodeOutput::SendTo(layer, LocalApplication::Application(Types::Illustrator)));
        ASSERT_EQ(scripted.dialogs->Messages().size(), 1u);
        EXPECT_TRUE(scripted.dialogs->Messages()[0].Message.startsWith(QStringLiteral("Unable to open the file.\n\n")));
        EXPECT_TRUE(scripted.dialogs->Messages()[0].Message.contains(
            Platform::PathInMessage(QFile::encodeName(BarcodeOutput::PrivateTemporaryFolder()))));
        // Set back for the Distiller block, whose send must succeed.
        mDefaultOpens = true;
    }
    {
        // Distiller without a Desktop folder: the home folder, not a temporary one.
        ScriptedDialogsInUse scripted;
        mDefaultOpened.clear();
        // This test makes no Desktop folder in its home folder.
        EXPECT_TRUE(BarcodeOutput::SendTo(layer, LocalApplication::Application(Types::Distiller)));
        ASSERT_EQ(mDefaultOpened.size(), 1);
        EXPECT_EQ(QFileInfo(mDefaultOpened[0]).absolutePath(), Path(QStringLiteral("home")));
    }
    {
        // No file: the target's message.
        const struct {
            Types type;
            bool converter;
            QString message;
        } cases[] = {
            {Types::Illustrator, true,
             "Unable to create temporary output file.\n\nPlease try saving an EPS file and opening it in the desired "
             "program."},
            {Types::Acrobat, false,
             "Unable to create temporary output file.\n\nPlease try saving an EPS file and opening it in the desired "
             "program."},
            {Types::Figma, false,
             "Unable to create temporary output file.\n\nPlease try saving a PNG file and then opening it in the "
             "desired program."},
            {Types::Preview, false,
             "Unable to create temporary output file.\n\nPlease try saving to a file and then opening it in the "
             "desired program."},
        };
        for (const auto& c : cases) {
            ScriptedDialogsInUse scripted;
            if (c.converter) {
                EXPECT_FALSE(BarcodeOutput::SendTo(nullptr, LocalApplication::Application(c.type)));
            } else {
                NoConverter none(Path(QStringLiteral("home")));
                EXPECT_FALSE(BarcodeOutput::SendTo(nullptr, LocalApplication::Application(c.type)));
            }
            ASSERT_EQ(scripted.dialogs->Messages().size(), 1u);
            EXPECT_EQ(scripted.dialogs->Messages()[0].Message, c.message);
        }
    }
    // A null application is the caller's error and throws, whereas a null layer above gives false
    // and a message.
    EXPECT_THROW(BarcodeOutput::SendTo(layer, nullptr), Platform::NilObjectException);
}
