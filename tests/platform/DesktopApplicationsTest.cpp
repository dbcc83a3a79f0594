/*
 * Checks how desktop entries are found, turned into argument vectors and started, using temporary
 * applications folders and shell scripts in place of real programs. The fixture points the XDG
 * data variables at its own folder, so lookups see the entries a test writes there. A started
 * script reports through files, its arguments or its process id, and the tests wait for those
 * files because a launch returns before the program is done. The environment belongs to the whole
 * process, so the fixture and the tests that change PATH put the old values back for whatever runs
 * next.
 */
#include "platform/DesktopApplications.h"
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QUrl>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <map>
#include <sys/stat.h>
#include <unistd.h>

using Platform::DesktopApplications;
using Platform::DesktopEntry;

namespace {

// Applications folders of a test's own, and a program that writes its
// arguments, one a line, to "args" beside it.
class FakeDesktop {
public:
    // The old values are read in the initialiser list, before the body overwrites them; the
    // destructor needs them.
    FakeDesktop() : mHome(qgetenv("XDG_DATA_HOME")), mDirs(qgetenv("XDG_DATA_DIRS"))
    {
        QDir(mDir.path()).mkpath(QStringLiteral("home/applications"));
        QDir(mDir.path()).mkpath(QStringLiteral("system/applications/vendor"));
        qputenv("XDG_DATA_HOME", QFile::encodeName(Path(QStringLiteral("home"))));
        // The first folder of the list is never created, so each lookup also has to pass over one
        // that does not exist.
        qputenv("XDG_DATA_DIRS",
                QFile::encodeName(Path(QStringLiteral("nowhere")) + QLatin1Char(':') + Path(QStringLiteral("system"))));
        // The script writes to a temporary name and then renames within the same folder, so "args"
        // appears complete or not at all. RecordedArguments relies on this: it reads as soon as
        // the file exists.
        Write(QStringLiteral("recorder"), "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$0.tmp\" && mv \"$0.tmp\" " +
                                              TestSupport::ShellWord(Path(QStringLiteral("args"))) + "\n");
        // A newly written file is not executable, and the recorder has to be started as a program
        // of its own.
        QFile(Path(QStringLiteral("recorder")))
            .setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    // The body runs before the members are destroyed, so the variables stop naming the temporary
    // folder before it is removed.
    ~FakeDesktop()
    {
        Restore("XDG_DATA_HOME", mHome);
        Restore("XDG_DATA_DIRS", mDirs);
    }
    QString Path(const QString& name) const { return QDir(mDir.path()).filePath(name); }
    QString Recorder() const { return Path(QStringLiteral("recorder")); }
    // A program's path as an Exec line of an entry file names it, so that a
    // temporary folder with blanks or quotes in its name is still one argument.
    static QString Program(const QString& path) { return TestSupport::InEntryFile(TestSupport::ExecArgument(path)); }
    // A failed open ends only this method, not the calling test, because ASSERT_TRUE just returns.
    // The file is closed on return, so a script is complete before it can be started. The folder
    // in the name has to exist already.
    void Write(const QString& name, const QByteArray& text) const
    {
        QFile file(Path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    // The text in "more" lands in the main group, ahead of an action group with its own Name and
    // Exec. Every entry written here therefore also checks that keys of a later group do not
    // replace those of the main one.
    void Entry(const QString& relative, const QString& name, const QString& exec, const QByteArray& more = {}) const
    {
        Write(relative, "[Desktop Entry]\nType=Application\nName=" + name.toUtf8() + "\nExec=" + exec.toUtf8() + "\n" +
                            more + "[Desktop Action other]\nName=Not this one\nExec=false\n");
    }
    // The recorder's arguments once it has run; empty after 10 s.
    QStringList RecordedArguments() const
    {
        QElapsedTimer clock;
        clock.start();
        // This wait handles no events, so a caller that depends on a call back has to wait for it
        // in another way.
        QFile file(Path(QStringLiteral("args")));
        while (!file.exists() && clock.elapsed() < 10000) QThread::msleep(20);
        if (!file.open(QIODevice::ReadOnly)) return {};
        QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
        // The text ends with a newline, so the split leaves an empty last item: "--open\nx\n"
        // gives three parts, of which two are arguments. A run without arguments prints one empty
        // line and gives one empty string, which differs from the empty list of a timeout.
        lines.removeLast();
        return lines;
    }

private:
    static void Restore(const char* name, const QByteArray& value)
    {
        // qgetenv gives a null array for an unset variable and an empty one for a variable set to
        // nothing, so the two states are restored differently.
        if (value.isNull()) {
            qunsetenv(name);
        } else {
            qputenv(name, value);
        }
    }
    QTemporaryDir mDir;
    QByteArray mHome, mDirs;
};

} // namespace

// Each row gives an Exec line and the exact arguments expected for one file. A code inside a word
// is replaced in place, "--file=%f" staying one argument, while %i becomes two, "--icon" and the
// icon's name. Codes such as %d and %m vanish without leaving an empty argument.
TEST(DesktopApplications, ExecLineBecomesAnArgumentVectorWithoutAShell)
{
    DesktopEntry entry;
    entry.Name = QStringLiteral("Viewer");
    entry.File = QStringLiteral("/apps/viewer.desktop");
    entry.Icon = QStringLiteral("viewer");
    // The name is full of characters a shell would act on. It has to arrive unchanged and as a
    // single argument in every row that yields a command.
    const QString file = QStringLiteral("/tmp/a b; rm -rf ~ $(id) `x`.eps");
    const struct {
        QString exec;
        // An empty list stands for a line that gives no command, such as one with an unclosed
        // quote.
        QStringList expected;
    } cases[] = {
        {"viewer --open %F", {"viewer", "--open", file}},
        {"viewer %u", {"viewer", file}},
        {"viewer %U --new-window", {"viewer", file, "--new-window"}},
        {"viewer --file=%f --title=%c --entry=%k",
         {"viewer", "--file=" + file, "--title=Viewer", "--entry=/apps/viewer.desktop"}},
        {"viewer", {"viewer", file}}, // no field code: the file goes last
        {"\"/opt/my viewer/bin/viewer\" %F", {"/opt/my viewer/bin/viewer", file}},
        {"viewer \"say \\\"hi\\\" to \\$HOME\" %f", {"viewer", "say \"hi\" to $HOME", file}},
        {"viewer %i %f", {"viewer", "--icon", "viewer", file}},
        {"viewer %d %D %n %N %v %m %f", {"viewer", file}},
        {"viewer 100%% %f", {"viewer", "100%", file}},
        // Quoting is undone before the codes: a quoted %% is one %.
        {"\"/opt/100%% viewer/bin/viewer\" \"%%%%\" %f", {"/opt/100% viewer/bin/viewer", "%%", file}},
        {"viewer  \t %f  ", {"viewer", file}},
        {"viewer \"unfinished %f", {}},
        {"", {}},
    };
    for (const auto& c : cases) {
        entry.Exec = c.exec;
        EXPECT_EQ(DesktopApplications::CommandLine(entry, file), c.expected) << c.exec.toStdString();
    }
}

// Writes entries that are valid, shadowed, hidden or impossible to start into two folders, then
// looks each up by id or by name. The home folder comes before the system one, and the first file
// with a given id decides for that id, even when it only hides the entry.
TEST(DesktopApplications, EntriesAreFoundByIdOrNameInFolderOrder)
{
    FakeDesktop desktop;
    const QString recorder = FakeDesktop::Program(desktop.Recorder());
    desktop.Entry(QStringLiteral("home/applications/org.example.Viewer.desktop"), QStringLiteral("Example Viewer"),
                  recorder + QStringLiteral(" %f"));
    desktop.Entry(QStringLiteral("system/applications/org.example.Viewer.desktop"), QStringLiteral("Shadowed"),
                  recorder + QStringLiteral(" --shadowed %f"));
    desktop.Entry(QStringLiteral("system/applications/vendor/tool.desktop"), QStringLiteral("Vendor Tool"),
                  recorder + QStringLiteral(" %F"));
    desktop.Entry(QStringLiteral("system/applications/org.example.Gone.desktop"), QStringLiteral("Gone"),
                  recorder + QStringLiteral(" %F"));
    // The system copy of this id could be started, so finding nothing shows that the hidden copy
    // at home was the one that counted.
    desktop.Write(QStringLiteral("home/applications/org.example.Gone.desktop"),
                  "[Desktop Entry]\nType=Application\nName=Gone\nExec=true\nHidden=true\n");
    desktop.Entry(QStringLiteral("system/applications/org.example.Missing.desktop"), QStringLiteral("Missing"),
                  FakeDesktop::Program(desktop.Path(QStringLiteral("no-such-program"))) + QStringLiteral(" %F"));
    // Exec names the recorder, which exists; TryExec alone has to rule the entry out.
    desktop.Entry(QStringLiteral("system/applications/org.example.Tried.desktop"), QStringLiteral("Tried"),
                  recorder + QStringLiteral(" %F"), "TryExec=no-such-program-anywhere\n");
    desktop.Write(QStringLiteral("system/applications/org.example.Link.desktop"),
                  "[Desktop Entry]\nType=Link\nName=Link\nURL=https://example.org\n");

    // A row with an id is looked up by id, the others by name. The id of an entry in a subfolder
    // joins the parts with a hyphen, so vendor/tool.desktop is "vendor-tool.desktop". Names match
    // whatever their case, and an empty expectedFile means nothing may be found.
    const struct {
        QString id, name, expectedFile;
    } cases[] = {
        {"org.example.Viewer", {}, "home/applications/org.example.Viewer.desktop"},
        {"org.example.Viewer.desktop", {}, "home/applications/org.example.Viewer.desktop"},
        {"vendor-tool.desktop", {}, "system/applications/vendor/tool.desktop"},
        {{}, "example viewer", "home/applications/org.example.Viewer.desktop"},
        {{}, "VENDOR TOOL", "system/applications/vendor/tool.desktop"},
        {{}, "Shadowed", {}},            // masked by the entry of the same id at home
        {"org.example.Gone", {}, {}},    // hidden at home hides it everywhere
        {"org.example.Missing", {}, {}}, // its program cannot be found
        {{}, "Tried", {}},
        {"org.example.Link", {}, {}},
        {{}, "Not this one", {}},
        {{}, {}, {}},
    };
    for (const auto& c : cases) {
        const DesktopEntry entry =
            c.id.isEmpty() ? DesktopApplications::FindByName(c.name) : DesktopApplications::FindById(c.id);
        // An entry that was not found has an empty File, so the empty expectation must not be made
        // into a path of the temporary folder.
        const QString expected = c.expectedFile.isEmpty() ? QString() : desktop.Path(c.expectedFile);
        EXPECT_EQ(entry.File, expected) << c.id.toStdString() << c.name.toStdString();
    }
}

// Follows an entry from its file through FindById and Open to the arguments the started program
// really received.
TEST(DesktopApplications, OpenStartsTheProgramWithTheFile)
{
    FakeDesktop desktop;
    desktop.Entry(QStringLiteral("home/applications/org.example.Viewer.desktop"), QStringLiteral("Viewer"),
                  FakeDesktop::Program(desktop.Recorder()) + QStringLiteral(" --open %F --title=%c"));
    // Quotes, a blank and "$(name)" in the file name would change or split the argument if a shell
    // read it on the way.
    const QString file = desktop.Path(QStringLiteral("a \"quoted\" $(name).eps"));
    desktop.Write(QStringLiteral("a \"quoted\" $(name).eps"), "%!PS");
    const DesktopEntry entry = DesktopApplications::FindById(QStringLiteral("org.example.Viewer"));
    // Stops here on failure, since RecordedArguments would otherwise wait its full ten seconds for
    // a program that never ran.
    ASSERT_TRUE(DesktopApplications::Open(entry, file));
    EXPECT_EQ(desktop.RecordedArguments(),
              (QStringList{QStringLiteral("--open"), file, QStringLiteral("--title=Viewer")}));
    // An entry without an Exec line has nothing to start, and Open reports that by its result.
    EXPECT_FALSE(DesktopApplications::Open(DesktopEntry(), file));
}

TEST(DesktopApplications, DefaultOpenerCanBeReplaced)
{
    QString opened;
    DesktopApplications::SetDefaultOpener([&opened](const QString& file) {
        opened = file;
        // False is the telling answer: it has to come back out of OpenWithDefault, which shows
        // that the replacement's result is passed on.
        return false;
    });
    EXPECT_FALSE(DesktopApplications::OpenWithDefault(QStringLiteral("/tmp/x.pdf")));
    EXPECT_EQ(opened, QStringLiteral("/tmp/x.pdf"));
    // The replacement refers to a local variable of this test, so it has to be removed before the
    // test returns. The xdg-open tests also need it gone.
    DesktopApplications::SetDefaultOpener(nullptr);
}

// Without a replacement the file goes to the desktop's xdg-open, on any
// platform: here a recorder found first on the path. The wait ends once its
// process is gone and the watch on it has gone with it.
TEST(DesktopApplications, WithoutAReplacementXdgOpenGetsTheFile)
{
    FakeDesktop desktop;
    ASSERT_TRUE(QDir().mkpath(desktop.Path(QStringLiteral("bin"))));
    const QString pidFile = desktop.Path(QStringLiteral("pid"));
    // The arguments are written straight to "args", without a rename. They are complete only once
    // the script has ended, so the test waits for that before it reads them.
    desktop.Write(QStringLiteral("bin/xdg-open"), "#!/bin/sh\nprintf '%s\\n' \"$@\" > " +
                                                      TestSupport::ShellWord(desktop.Path(QStringLiteral("args"))) +
                                                      "\n" + TestSupport::RecordProcessIdLine(pidFile) + "exit 0\n");
    QFile(desktop.Path(QStringLiteral("bin/xdg-open")))
        .setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QByteArray path = qgetenv("PATH");
    // The old path stays behind the new folder, so that other programs can still be found.
    qputenv("PATH", QFile::encodeName(desktop.Path(QStringLiteral("bin"))) + ':' + path);
    const QString file = desktop.Path(QStringLiteral("a \"quoted\" $(name).pdf"));
    desktop.Write(QStringLiteral("a \"quoted\" $(name).pdf"), "%PDF-1.4\n");
    const bool handed = DesktopApplications::OpenWithDefault(file);
    // Restored before the first check, because a failed ASSERT leaves the test at once.
    qputenv("PATH", path);
    EXPECT_TRUE(handed);
    ASSERT_TRUE(TestSupport::WaitForRecordedProcessEnd(pidFile));
    // Objects released with deleteLater wait for an event loop, and the test body is not running
    // inside one. Sending the deferred deletions for all receivers removes them now.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const QStringList arguments = desktop.RecordedArguments();
    ASSERT_EQ(arguments.size(), 1) << arguments.join(QLatin1Char(' ')).toStdString();
    // The argument is a file URL, in which blanks and quotes may be encoded, so it is compared
    // only after being turned back into a path. A plain path would give an empty string here.
    EXPECT_EQ(QUrl(arguments[0]).toLocalFile(), file) << arguments[0].toStdString();
}

// xdg-open answers by its exit status: one that found no application (3),
// failed (4) or was killed says so later through the call back; one that
// opened the file does not. Each script writes its process id, and the wait
// ends once that process is gone (reaped: its end has been handled).
TEST(DesktopApplications, AnXdgOpenThatOpenedNothingIsToldOfWhenItEnds)
{
    // "end" is the last line of the script. With "kill -9 $$" the shell kills itself, so there is
    // no exit status to go by and the opener has to be told all the same.
    const struct {
        const char* end;
        bool told;
    } cases[] = {{"exit 0", false}, {"exit 3", true}, {"exit 4", true}, {"kill -9 $$", true}};
    const QByteArray path = qgetenv("PATH");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.end);
        // A new folder for each case, so that the process id and arguments of the case before
        // cannot be mistaken for this one's.
        FakeDesktop desktop;
        ASSERT_TRUE(QDir().mkpath(desktop.Path(QStringLiteral("bin"))));
        const QString pidFile = desktop.Path(QStringLiteral("pid"));
        desktop.Write(QStringLiteral("bin/xdg-open"), "#!/bin/sh\nprintf '%s\\n' \"$@\" > " +
                                                          TestSupport::ShellWord(desktop.Path(QStringLiteral("args"))) +
                                                          "\n" + TestSupport::RecordProcessIdLine(pidFile) + c.end +
                                                          "\n");
        QFile(desktop.Path(QStringLiteral("bin/xdg-open")))
            .setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        qputenv("PATH", QFile::encodeName(desktop.Path(QStringLiteral("bin"))) + ':' + path);
        const QString file = desktop.Path(QStringLiteral("a b.pdf"));
        desktop.Write(QStringLiteral("a b.pdf"), "%PDF-1.4\n");
        // A count rather than a flag, so that being told twice fails as well. The call back refers
        // to it, so the process has to be waited for before this case ends.
        int told = 0;
        const bool handed = DesktopApplications::OpenWithDefault(file, [&told] { ++told; });
        qputenv("PATH", path);
        EXPECT_TRUE(handed);
        ASSERT_TRUE(TestSupport::WaitForRecordedProcessEnd(pidFile));
        EXPECT_EQ(told, c.told ? 1 : 0);
        const QStringList arguments = desktop.RecordedArguments();
        ASSERT_EQ(arguments.size(), 1);
        EXPECT_EQ(QUrl(arguments[0]).toLocalFile(), file);
    }
}

// However many openers run at once, each whose xdg-open took no application
// for its address is told, once, and none that opened its address: four
// viewers held open first (as a help video or a folder the batch opened),
// then twenty more, some of which open their address and the others fail.
// The descriptors held while all run are as many as before any did.
TEST(DesktopApplications, EveryOpenerThatOpenedNothingIsToldHoweverManyRun)
{
    if (!QFileInfo(QStringLiteral("/bin/sh")).isExecutable()) GTEST_SKIP() << "no /bin/sh to stand in for xdg-open";
    FakeDesktop desktop;
    ASSERT_TRUE(QDir().mkpath(desktop.Path(QStringLiteral("bin"))));
    // The viewers wait on one pipe, the later openers on another; each reads
    // one line of it. Read and written by this process, so that a line written
    // is there for an opener whether it opens the pipe before or after.
    int releases[2] = {-1, -1};
    const char* const pipes[] = {"viewers", "later"};
    for (int i = 0; i < 2; ++i) {
        const QByteArray name = QFile::encodeName(desktop.Path(QString::fromLatin1(pipes[i])));
        if (::mkfifo(name.constData(), 0600) != 0) GTEST_SKIP() << "no FIFO in the temporary folder";
        // Opening a FIFO for both reading and writing does not wait for another end on Linux.
        // O_CLOEXEC keeps the started scripts from inheriting the descriptor.
        releases[i] = ::open(name.constData(), O_RDWR | O_CLOEXEC);
        ASSERT_GE(releases[i], 0);
    }
    // Also covers the early returns of the ASSERTs below.
    const auto closeReleases = qScopeGuard([&releases] {
        for (const int end : releases) ::close(end);
    });
    const QByteArray records = QFile::encodeName(desktop.Path(QStringLiteral("ran-")));
    // The script takes the part of its address after the last slash as its name, so ".../fails0"
    // records its process id in "ran-fails0". It records before it reads from its pipe, so an
    // existing record means a script that is still held. After its line, a viewer or an "opens"
    // name exits with 0 and the others with 4.
    desktop.Write(QStringLiteral("bin/xdg-open"),
                  "#!/bin/sh\nname=\"${1##*/}\"\n" +
                      TestSupport::RecordProcessIdLine(TestSupport::ShellWord(desktop.Path(QStringLiteral("ran-"))) +
                                                       "\"$name\"") +
                      "case \"$name\" in viewer*) read line < " +
                      TestSupport::ShellWord(desktop.Path(QStringLiteral("viewers"))) +
                      "; exit 0;; esac\nread line < " + TestSupport::ShellWord(desktop.Path(QStringLiteral("later"))) +
                      "\ncase \"$name\" in opens*) exit 0;; esac\nexit 4\n");
    QFile(desktop.Path(QStringLiteral("bin/xdg-open")))
        .setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(desktop.Path(QStringLiteral("bin"))) + ':' + path);
    // A guard rather than a plain call, since PATH has to stay changed over many launches with
    // checks that may return early.
    const auto restorePath = qScopeGuard([&path] { qputenv("PATH", path); });

    // Whatever the listing itself adds is in both counts, so only the difference between two calls
    // matters. Without /proc/self/fd each count is 0.
    const auto held = [] {
        return QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size();
    };
    // Counted after the two pipes are open, so that they do not show up as a difference.
    const qsizetype before = held();
    std::map<std::string, int> told;
    QStringList viewers, later, failing;
    for (int i = 0; i < 4; ++i) viewers << QStringLiteral("viewer%1").arg(i);
    for (int i = 0; i < 20; ++i) {
        // Of 0 to 19, the numbers 2, 7, 12 and 17 open their address; the other sixteen fail.
        later << (i % 5 == 2 ? QStringLiteral("opens%1") : QStringLiteral("fails%1")).arg(i);
        if (later.back().startsWith(QLatin1String("fails"))) failing << later.back();
    }
    for (const QString& name : viewers + later) {
        // The name is captured by value because the call back runs long after this turn of the
        // loop, while the map it counts in outlives every opener waited for below.
        EXPECT_TRUE(DesktopApplications::OpenUrlWithDefault(QUrl(QStringLiteral("https://tessaly.example/") + name),
                                                            [&told, name] { ++told[name.toStdString()]; }))
            << name.toStdString();
    }
    // All run: each has recorded its id, and none can end before it is released.
    for (const QString& name : viewers + later) {
        // qWaitFor handles events while it waits, unlike a plain sleep, so the openers' own work
        // can go on.
        ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(QFile::decodeName(records) + name); }, 10000))
            << name.toStdString() << " never ran";
    }
    EXPECT_EQ(held() - before, 0) << "descriptors held while " << viewers.size() + later.size() << " openers run";

    // One newline for each later opener: twenty bytes let twenty scripts past their read. The
    // viewers read from the other pipe and stay held.
    const QByteArray lines(later.size(), '\n');
    ASSERT_EQ(::write(releases[1], lines.constData(), std::size_t(lines.size())), lines.size());
    for (const QString& name : later) {
        EXPECT_TRUE(TestSupport::WaitForRecordedProcessEnd(QFile::decodeName(records) + name)) << name.toStdString();
    }
    // Comparing whole maps catches an opener that was not told, one told twice and one told
    // although it opened its address. Names that were never told have no key, so only the failing
    // ones are entered.
    std::map<std::string, int> expected;
    for (const QString& name : failing) expected[name.toStdString()] = 1;
    // The viewers, started first, are still held, so this shows that the end of a later opener is
    // handled without waiting for earlier ones.
    EXPECT_EQ(told, expected) << "the viewers still open";

    const QByteArray viewerLines(viewers.size(), '\n');
    ASSERT_EQ(::write(releases[0], viewerLines.constData(), std::size_t(viewerLines.size())), viewerLines.size());
    for (const QString& name : viewers) {
        EXPECT_TRUE(TestSupport::WaitForRecordedProcessEnd(QFile::decodeName(records) + name)) << name.toStdString();
    }
    // The viewers end with status 0, so their closing must add nothing to the map.
    EXPECT_EQ(told, expected) << "the viewers closed";
    EXPECT_EQ(held(), before);
}

// The icon is a 64 pixel PNG asked for at 32, so the image has to be scaled to the size given. PNG
// loses no colour, which lets the middle pixel be compared exactly. An entry without an icon gives
// a null image.
TEST(DesktopApplications, IconIsReadFromAnAbsolutePath)
{
    FakeDesktop desktop;
    QImage icon(64, 64, QImage::Format_ARGB32);
    icon.fill(Qt::red);
    ASSERT_TRUE(icon.save(desktop.Path(QStringLiteral("icon.png"))));
    DesktopEntry entry;
    entry.Icon = desktop.Path(QStringLiteral("icon.png"));
    const QImage image = DesktopApplications::IconImage(entry, 32);
    EXPECT_EQ(image.size(), QSize(32, 32));
    EXPECT_EQ(QColor(image.pixel(16, 16)), QColor(Qt::red));
    entry.Icon.clear();
    EXPECT_TRUE(DesktopApplications::IconImage(entry, 32).isNull());
}
