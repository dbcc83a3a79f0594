// A preferences file, a legacy file to import or the settings folder that
// cannot be opened or read, by a seeded generator over the kinds of file and
// of failure: each start on it is told which file and the system's reason,
// runs on the defaults, leaves every name, link and target as it was, and
// the next start, the cause gone, reads the values back.
#include "SettingsTestSupport.h"
#include "support/TestSupport.h"

#include "platform/RegularFile.h"
#include "platform/Timer.h"
#include "settings/Preferences.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <map>
#include <random>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

namespace P = Preferences;

namespace {

enum class Place { Store, Legacy, Folder };
enum class Failure { NoMode, LinkToUnreadable, DanglingLink, InputOutput, NoDescriptors, OthersOwn };

const char* NameOf(Place place)
{
    switch (place) {
    case Place::Store: return "the store";
    case Place::Legacy: return "the legacy file beside no store";
    case Place::Folder: return "the settings folder";
    }
    return "";
}

const char* NameOf(Failure failure)
{
    switch (failure) {
    case Failure::NoMode: return "mode 000";
    case Failure::LinkToUnreadable: return "a link to a file of mode 000";
    case Failure::DanglingLink: return "a link (to the file or a folder on the way) whose target is gone for a while";
    case Failure::InputOutput: return "EIO";
    case Failure::NoDescriptors: return "EMFILE";
    case Failure::OthersOwn: return "another user's, mode 0600";
    }
    return "";
}

// What the starts made of a file they could not read.
struct Seen {
    bool told = false;        // the notice names the file and the system's reason, and no damage
    bool moved = false;       // a name in the folders went, came or changed
    bool writtenOver = false; // a file, link or target holds other bytes or is another file
    bool licenceAsked = false;
    bool valuesBack = false; // the next start, the cause gone, has the values
    bool operator==(const Seen&) const = default;
};

void PrintTo(const Seen& seen, std::ostream* os)
{
    *os << "{told " << seen.told << ", moved " << seen.moved << ", written over " << seen.writtenOver
        << ", licence asked " << seen.licenceAsked << ", values back " << seen.valuesBack << "}";
}

constexpr Seen kLeftAsItIs{true, false, false, true, true};

// Each name under the folder, links not followed, with what tells a file
// written over or replaced.
struct Entry {
    ino_t inode = 0;
    qint64 size = 0;
    qint64 modified = 0; // nanoseconds; 0 for a folder, whose entries are compared instead
    QString link;
    QByteArray bytes;
    bool operator==(const Entry&) const = default;
};

std::map<QString, Entry> Tree(const QString& root)
{
    std::map<QString, Entry> tree;
    for (QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                         QDirIterator::Subdirectories);
         it.hasNext();) {
        const QString path = it.next();
        struct stat info {};
        if (::lstat(QFile::encodeName(path).constData(), &info) != 0) {
            ADD_FAILURE() << "cannot look at " << path.toStdString() << ": " << std::strerror(errno);
            continue;
        }
        Entry entry;
        entry.inode = info.st_ino;
        if (!S_ISDIR(info.st_mode)) {
            entry.size = info.st_size;
            entry.modified = qint64(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
        }
        if (S_ISLNK(info.st_mode)) {
            entry.link = QFile::symLinkTarget(path);
        } else if (S_ISREG(info.st_mode)) {
            QFile file(path);
            if (file.open(QIODevice::ReadOnly)) {
                entry.bytes = file.readAll();
            }
        }
        tree.emplace(QDir(root).relativeFilePath(path), entry);
    }
    return tree;
}

void WriteFile(const QString& path, const QByteArray& content)
{
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(content), content.size());
}

// The values a readable file gives, drawn from the seed.
struct Values {
    QString prefix;
    bool subscribe = false;
};

Values DrawValues(std::mt19937& random)
{
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-_";
    Values values;
    const int length = 1 + int(random() % 24);
    for (int i = 0; i < length; ++i) {
        values.prefix += QLatin1Char(letters[random() % (sizeof letters - 1)]);
    }
    values.subscribe = random() % 2 == 0;
    return values;
}

// The store as an earlier run saved it: the licence accepted, the import done.
void WriteStore(const QString& path, const Values& values)
{
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
    Defaults::NSUserDefaults store(
        std::make_shared<Platform::UserDefaultsStore>(std::make_shared<Platform::UserDefaultsFile>(path)));
    store.SetBooleanValue(QStringLiteral("License Agreement 2023"), true);
    store.SetBooleanValue(QStringLiteral("XMLMigration"), true);
    store.SetBooleanValue(QStringLiteral("Subscribe"), values.subscribe);
    store.SetStringValue(QStringLiteral("Barcode Vantrel Prefix"), values.prefix);
    store.Save();
}

void WriteLegacy(const QString& path, const Values& values)
{
    WriteFile(path, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<xmldict version=\"1.1\">\n"
                    "\t<key>License Agreement 2023</key>\n\t<true/>\n\t<key>Subscribe</key>\n\t" +
                        QByteArray(values.subscribe ? "<true/>" : "<false/>") +
                        "\n\t<key>Barcode Vantrel Prefix</key>\n\t<string>" + values.prefix.toLatin1() +
                        "</string>\n</xmldict>\n");
}

// The file layer's failure for the file, while a start reads it.
QByteArray& FailingPath()
{
    static QByteArray path;
    return path;
}
Platform::RegularFile::Step& FailingStep()
{
    static Platform::RegularFile::Step step = Platform::RegularFile::Step::Open;
    return step;
}
int& FailingNumber()
{
    static int number = EIO;
    return number;
}
int FileLayerFailure(const QByteArray& path, Platform::RegularFile::Step step)
{
    return path == FailingPath() && step == FailingStep() ? FailingNumber() : 0;
}

// While it lives, no descriptor is left to open: the soft limit lowered
// and every descriptor under it taken.
class NoDescriptorsLeft {
public:
    NoDescriptorsLeft()
    {
        if (::getrlimit(RLIMIT_NOFILE, &mOld) != 0) {
            return;
        }
        rlimit low = mOld;
        low.rlim_cur = std::min<rlim_t>(mOld.rlim_cur, 256);
        if (::setrlimit(RLIMIT_NOFILE, &low) != 0) {
            return;
        }
        mLowered = true;
        const int base = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
        if (base < 0) {
            mFull = errno == EMFILE;
            return;
        }
        mTaken.push_back(base);
        for (;;) {
            const int fd = ::fcntl(base, F_DUPFD_CLOEXEC, 0);
            if (fd < 0) {
                mFull = errno == EMFILE;
                break;
            }
            mTaken.push_back(fd);
        }
    }
    ~NoDescriptorsLeft()
    {
        for (const int fd : mTaken) {
            ::close(fd);
        }
        if (mLowered) {
            ::setrlimit(RLIMIT_NOFILE, &mOld);
        }
    }
    NoDescriptorsLeft(const NoDescriptorsLeft&) = delete;
    NoDescriptorsLeft& operator=(const NoDescriptorsLeft&) = delete;
    bool Full() const { return mFull; }

private:
    rlimit mOld{};
    bool mLowered = false;
    bool mFull = false;
    std::vector<int> mTaken;
};

// One start as the application makes it: nothing saved until the licence is
// accepted, the notice taken, the licence accepted where it is asked, the
// save made. `around` holds a failure over the loading alone.
struct Started {
    std::optional<P::LoadNotice> notice;
    bool licenceAsked = false;
    Values values;
};

Started Start(const std::function<std::shared_ptr<void>()>& around = {})
{
    Started started;
    P::Release();
    P::SetSavingHeld(true);
    {
        const auto held = around ? around() : nullptr;
        P::Load(P::UserDefaultsStore());
        started.notice = P::TakeLoadNotice();
    }
    started.licenceAsked = !P::LicenseAgreement2023();
    started.values = {P::BarcodeVantrelPrefix(), P::Subscribe()};
    if (started.licenceAsked) {
        P::SetLicenseAgreement2023(true);
    }
    P::SetSavingHeld(false);
    P::Save();
    P::Release();
    return started;
}

QString Reason(int number)
{
    return QString::fromLocal8Bit(std::strerror(number));
}

// A case laid out under its own folder: config/ is the user's configuration
// folder, elsewhere/ holds a link's target, holding/ a target while it is gone.
class Layout {
public:
    Layout(Place place, Failure failure, std::mt19937& random) : mPlace(place), mFailure(failure)
    {
        mConfig = mRoot.filePath(QStringLiteral("config"));
        QDir().mkpath(mRoot.filePath(QStringLiteral("elsewhere")));
        QDir().mkpath(mRoot.filePath(QStringLiteral("holding")));
        mValues = DrawValues(random);
        mFile = place == Place::Legacy ? mConfig + (random() % 2 ? QStringLiteral("/Wendrith, Inc./Tessaly.xml")
                                                                 : QStringLiteral("/Wendrith, Inc/Tessaly.xml"))
                                       : mConfig + QStringLiteral("/Tessaly/UserDefaults.json");
        // The link: the file itself, or for the folder its own or the
        // configuration folder.
        const bool linked = failure == Failure::LinkToUnreadable || failure == Failure::DanglingLink;
        const QString link = !linked                  ? QString()
                             : place != Place::Folder ? mFile
                             : random() % 2           ? QFileInfo(mFile).absolutePath()
                                                      : mConfig;
        mTarget = linked ? mRoot.filePath(QStringLiteral("elsewhere/") + QFileInfo(link).fileName()) : mFile;
        const QString written = mTarget + mFile.mid(linked ? link.size() : mFile.size());
        if (link != mConfig) {
            QDir().mkpath(mConfig);
        }
        if (place == Place::Legacy) {
            WriteLegacy(written, mValues);
        } else {
            WriteStore(written, mValues);
        }
        if (linked) {
            QDir().mkpath(QFileInfo(link).absolutePath());
            // The link's text as a user writes it: absolute, or from its folder.
            const QString text =
                random() % 2 ? mTarget : QDir(QFileInfo(link).absolutePath()).relativeFilePath(mTarget);
            EXPECT_EQ(::symlink(QFile::encodeName(text).constData(), QFile::encodeName(link).constData()), 0);
        }
        mStep = random() % 2 ? Platform::RegularFile::Step::Open : Platform::RegularFile::Step::Read;
    }

    const QString& Config() const { return mConfig; }
    const QString& File() const { return mFile; }
    const Values& Written() const { return mValues; }
    QString Root() const { return mRoot.path(); }

    // The system's words for the failure.
    QString Reason() const
    {
        switch (mFailure) {
        case Failure::DanglingLink: return ::Reason(ENOENT);
        case Failure::InputOutput: return ::Reason(EIO);
        case Failure::NoDescriptors: return ::Reason(EMFILE);
        default: return ::Reason(EACCES);
        }
    }

    void Break()
    {
        switch (mFailure) {
        case Failure::NoMode:
            ASSERT_TRUE(QFile::setPermissions(mPlace == Place::Folder ? QFileInfo(mFile).absolutePath() : mFile, {}));
            break;
        case Failure::LinkToUnreadable: ASSERT_TRUE(QFile::setPermissions(mTarget, {})); break;
        case Failure::DanglingLink: ASSERT_TRUE(QDir().rename(mTarget, Held())); break;
        default: break;
        }
    }
    void Mend()
    {
        const auto readable = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
        switch (mFailure) {
        case Failure::NoMode:
            ASSERT_TRUE(mPlace == Place::Folder
                            ? QFile::setPermissions(QFileInfo(mFile).absolutePath(), readable | QFileDevice::ExeOwner)
                            : QFile::setPermissions(mFile, readable));
            break;
        case Failure::LinkToUnreadable: ASSERT_TRUE(QFile::setPermissions(mTarget, readable)); break;
        case Failure::DanglingLink: ASSERT_TRUE(QDir().rename(Held(), mTarget)); break;
        default: break;
        }
    }
    // The failure held over a start's loading, for those of the file layer.
    std::function<std::shared_ptr<void>()> During() const
    {
        // The sanitizers' own checks need descriptors (a pipe to test memory
        // with): under them the file layer meets EMFILE as it opens the file.
#if defined(__SANITIZE_ADDRESS__)
        constexpr bool realDescriptors = false;
#else
        constexpr bool realDescriptors = true;
#endif
        if (mFailure == Failure::InputOutput || (mFailure == Failure::NoDescriptors && !realDescriptors)) {
            const int number = mFailure == Failure::InputOutput ? EIO : EMFILE;
            const auto step = mFailure == Failure::InputOutput ? mStep : Platform::RegularFile::Step::Open;
            return [this, number, step]() -> std::shared_ptr<void> {
                FailingPath() = QFile::encodeName(mFile);
                FailingStep() = step;
                FailingNumber() = number;
                Platform::RegularFile::SetFailureForTests(&FileLayerFailure);
                return std::shared_ptr<void>(nullptr,
                                             [](void*) { Platform::RegularFile::SetFailureForTests(nullptr); });
            };
        }
        if (mFailure == Failure::NoDescriptors) {
            return []() -> std::shared_ptr<void> {
                auto full = std::make_shared<NoDescriptorsLeft>();
                EXPECT_TRUE(full->Full()) << "no descriptor could be made the last";
                return full;
            };
        }
        return {};
    }

private:
    QString Held() const
    {
        return mRoot.filePath(QStringLiteral("holding/") + QFileInfo(mTarget).fileName());
    }

    Place mPlace;
    Failure mFailure;
    TestSupport::ShortTemporaryDir mRoot;
    QString mConfig;
    QString mFile;
    QString mTarget;
    Values mValues;
    Platform::RegularFile::Step mStep = Platform::RegularFile::Step::Open;
};

// Points the configuration folder at the case's for the life of the object.
class ConfigAt {
public:
    explicit ConfigAt(const QString& path) : mOld(qgetenv("XDG_CONFIG_HOME"))
    {
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(path));
    }
    ~ConfigAt() { qputenv("XDG_CONFIG_HOME", mOld); }
    ConfigAt(const ConfigAt&) = delete;
    ConfigAt& operator=(const ConfigAt&) = delete;

private:
    QByteArray mOld;
};

// The names the first start may add: the store written once the licence is
// accepted, beside a legacy file that could not be read.
bool MadeByTheStart(Place place, const QString& name)
{
    return place == Place::Legacy &&
           (name == QLatin1String("config/Tessaly") || name.startsWith(QLatin1String("config/Tessaly/")));
}

Seen Observe(Place place, Layout& layout)
{
    Seen seen;
    const auto before = Tree(layout.Root());
    layout.Break();
    const Started first = Start(layout.During());
    layout.Mend();
    if (first.notice) {
        const QString words = first.notice->message + QLatin1Char(' ') + first.notice->explanation;
        seen.told = words.contains(SettingsTest::InMessage(layout.File())) && words.contains(layout.Reason()) &&
                    !words.contains(QStringLiteral("damaged"), Qt::CaseInsensitive);
        EXPECT_TRUE(seen.told) << words.toStdString();
    }
    seen.licenceAsked = first.licenceAsked;
    EXPECT_EQ(first.values.prefix, QString()) << "the first start runs on the defaults";
    auto after = Tree(layout.Root());
    for (auto it = after.begin(); it != after.end();) {
        it = MadeByTheStart(place, it->first) ? after.erase(it) : std::next(it);
    }
    std::vector<QString> names, namesAfter;
    for (const auto& [name, entry] : before) names.push_back(name);
    for (const auto& [name, entry] : after) namesAfter.push_back(name);
    seen.moved = names != namesAfter;
    for (const auto& [name, entry] : before) {
        const auto it = after.find(name);
        if (it != after.end() && !(it->second == entry)) {
            seen.writtenOver = true;
        }
    }
    const Started next = Start();
    seen.valuesBack = !next.notice && next.values.prefix == layout.Written().prefix &&
                      next.values.subscribe == layout.Written().subscribe && !next.licenceAsked;
    return seen;
}

struct Case {
    Place place;
    Failure failure;
};

// The timers' manual clock for a run of starts, and the preferences let go
// with saving no longer held once it ends.
struct PreferencesRun {
    Platform::ManualTimerClock clock;
    ~PreferencesRun()
    {
        P::SetSavingHeld(false);
        P::Release();
    }
};

// Every case a user may meet, in an order the seed draws.
void RunCases(std::vector<Case> cases, std::uint32_t seed)
{
    std::mt19937 random(seed);
    std::shuffle(cases.begin(), cases.end(), random);
    const PreferencesRun run;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(NameOf(c.place)) + ", " + NameOf(c.failure) + ", seed " + std::to_string(seed));
        Layout layout(c.place, c.failure, random);
        ConfigAt config(layout.Config());
        EXPECT_EQ(Observe(c.place, layout), kLeftAsItIs);
    }
}

} // namespace

TEST(UnreadableFiles, AFileOrFolderThatCannotBeReadIsLeftAsItIsToldAndReadAgainAtTheNextStart)
{
    // The superuser opens every file: as root, the cases run as a user.
    if (TestSupport::RunAsUnprivilegedChild()) return;
    std::vector<Case> cases;
    for (const Place place : {Place::Store, Place::Legacy}) {
        for (const Failure failure : {Failure::NoMode, Failure::LinkToUnreadable, Failure::DanglingLink,
                                      Failure::InputOutput, Failure::NoDescriptors}) {
            cases.push_back({place, failure});
        }
    }
    cases.push_back({Place::Folder, Failure::NoMode});
    cases.push_back({Place::Folder, Failure::DanglingLink});
    for (std::uint32_t seed = 1; seed <= 4; ++seed) {
        RunCases(cases, seed);
    }
}

namespace {

constexpr char kForeignConfig[] = "TESSALY_TEST_FOREIGN_CONFIG";
constexpr char kForeignFile[] = "TESSALY_TEST_FOREIGN_FILE";
constexpr char kForeignStart[] = "TESSALY_TEST_FOREIGN_START";
constexpr char kForeignPrefix[] = "TESSALY_TEST_FOREIGN_PREFIX";
constexpr char kForeignSubscribe[] = "TESSALY_TEST_FOREIGN_SUBSCRIBE";
constexpr uid_t kOtherUser = 65534;

// In the unprivileged child: one start over the configuration folder the
// superuser laid out, checked as its number asks.
void ForeignStart()
{
    const PreferencesRun run;
    ConfigAt config(qEnvironmentVariable(kForeignConfig));
    const Started started = Start();
    if (qEnvironmentVariable(kForeignStart) == QLatin1String("first")) {
        ASSERT_TRUE(started.notice.has_value());
        const QString words = started.notice->message + QLatin1Char(' ') + started.notice->explanation;
        EXPECT_TRUE(words.contains(SettingsTest::InMessage(qEnvironmentVariable(kForeignFile))) &&
                    words.contains(Reason(EACCES)) && !words.contains(QStringLiteral("damaged"), Qt::CaseInsensitive))
            << words.toStdString();
        EXPECT_TRUE(started.licenceAsked);
        EXPECT_EQ(started.values.prefix, QString());
    } else {
        EXPECT_FALSE(started.notice.has_value()) << started.notice->explanation.toStdString();
        EXPECT_FALSE(started.licenceAsked);
        EXPECT_EQ(started.values.prefix, qEnvironmentVariable(kForeignPrefix));
        EXPECT_EQ(started.values.subscribe, qEnvironmentVariable(kForeignSubscribe) == QLatin1String("1"));
    }
}

// The path and everything under it made the user's.
void Give(const QString& path, uid_t user)
{
    ASSERT_EQ(::lchown(QFile::encodeName(path).constData(), user, user), 0) << std::strerror(errno);
    if (QFileInfo(path).isDir() && !QFileInfo(path).isSymLink()) {
        for (QDirIterator it(path, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                             QDirIterator::Subdirectories);
             it.hasNext();) {
            ASSERT_EQ(::lchown(QFile::encodeName(it.next()).constData(), user, user), 0) << std::strerror(errno);
        }
    }
}

} // namespace

// A store or legacy file the superuser owns at mode 0600 (as a run through
// su without a dash leaves it), or a settings folder it owns at 0700, in the
// user's own folder: as the user, the start is told, renames and writes
// nothing; once the file is the user's again, the next start reads it.
TEST(UnreadableFiles, AFileOrFolderOfAnotherUserIsLeftAsItIsAndReadOnceItIsTheUsersAgain)
{
    if (qEnvironmentVariableIsSet(kForeignConfig)) {
        ForeignStart();
        return;
    }
    if (::geteuid() != 0) {
        GTEST_SKIP() << "only the superuser gives a file to another user";
    }
    const QString base = TestSupport::UnprivilegedFolderBase();
    ASSERT_FALSE(base.isEmpty()) << "no folder the unprivileged user can enter";
    const auto unset = qScopeGuard([] {
        for (const char* name : {kForeignConfig, kForeignFile, kForeignStart, kForeignPrefix, kForeignSubscribe}) {
            qunsetenv(name);
        }
    });
    std::mt19937 random(7);
    std::vector<Place> places = {Place::Store, Place::Legacy, Place::Folder};
    std::shuffle(places.begin(), places.end(), random);
    for (const Place place : places) {
        SCOPED_TRACE(std::string(NameOf(place)) + ", " + NameOf(Failure::OthersOwn));
        QTemporaryDir root(base + QStringLiteral("/o-XXXXXX"));
        ASSERT_TRUE(root.isValid());
        const QString config = root.filePath(QStringLiteral("config"));
        const Values values = DrawValues(random);
        const QString file = place == Place::Legacy ? config + QStringLiteral("/Wendrith, Inc/Tessaly.xml")
                                                    : config + QStringLiteral("/Tessaly/UserDefaults.json");
        if (place == Place::Legacy) {
            WriteLegacy(file, values);
        } else {
            WriteStore(file, values);
        }
        Give(root.path(), kOtherUser);
        const QString foreign = place == Place::Folder ? QFileInfo(file).absolutePath() : file;
        Give(foreign, 0);
        ASSERT_TRUE(QFile::setPermissions(
            foreign, place == Place::Folder ? QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                            : QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        const auto before = Tree(root.path());
        qputenv(kForeignConfig, QFile::encodeName(config));
        qputenv(kForeignFile, QFile::encodeName(file));
        qputenv(kForeignPrefix, values.prefix.toUtf8());
        qputenv(kForeignSubscribe, values.subscribe ? "1" : "0");
        qputenv(kForeignStart, "first");
        ASSERT_TRUE(TestSupport::RunAsUnprivilegedChild());
        auto after = Tree(root.path());
        for (auto it = after.begin(); it != after.end();) {
            it = MadeByTheStart(place, it->first) ? after.erase(it) : std::next(it);
        }
        EXPECT_TRUE(after == before) << "a name moved, went or came, or a file was written over";
        // The cause gone: the file is the user's again.
        Give(foreign, kOtherUser);
        qputenv(kForeignStart, "next");
        ASSERT_TRUE(TestSupport::RunAsUnprivilegedChild());
    }
}

namespace {

// The legacy file's opens, counted while a start reads it: only the one of
// that number fails, with EIO.
int& FailingOpen()
{
    static int number = 0;
    return number;
}
int& OpensSeen()
{
    static int seen = 0;
    return seen;
}
int NumberedOpenFailure(const QByteArray& path, Platform::RegularFile::Step step)
{
    if (path != FailingPath() || step != Platform::RegularFile::Step::Open) {
        return 0;
    }
    return ++OpensSeen() == FailingOpen() ? EIO : 0;
}

// Fails the open of that number of the file, for the life of the result.
std::function<std::shared_ptr<void>()> FailingOpenOf(const QString& file, int number)
{
    return [file, number]() -> std::shared_ptr<void> {
        FailingPath() = QFile::encodeName(file);
        FailingOpen() = number;
        OpensSeen() = 0;
        Platform::RegularFile::SetFailureForTests(&NumberedOpenFailure);
        return std::shared_ptr<void>(nullptr, [](void*) { Platform::RegularFile::SetFailureForTests(nullptr); });
    };
}

// A configuration folder of the test's own with a legacy file beside no store.
struct LegacyOnly {
    TestSupport::ShortTemporaryDir root;
    QString config = root.filePath(QStringLiteral("config"));
    QString file = config + QStringLiteral("/Wendrith, Inc/Tessaly.xml");
};

QString Words(const P::LoadNotice& notice)
{
    return notice.message + QLatin1Char(' ') + notice.explanation;
}

} // namespace

// A legacy file that cannot be read at one start, while the user sets values
// that are saved, is imported at a later start without the values the store
// holds since: the user's win, the others come from the file.
TEST(UnreadableFiles, AnImportPutOffNeverSetsAValueTheUserSetSince)
{
    const PreferencesRun run;
    std::mt19937 random(11);
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        LegacyOnly layout;
        ConfigAt config(layout.config);
        Values legacy = DrawValues(random);
        legacy.subscribe = true; // not the default, so that its import shows
        WriteLegacy(layout.file, legacy);
        const QString mine = legacy.prefix + QStringLiteral("-mine");

        P::Release();
        P::SetSavingHeld(true);
        {
            const auto held = FailingOpenOf(layout.file, 1)();
            P::Load(P::UserDefaultsStore());
            const auto notice = P::TakeLoadNotice();
            ASSERT_TRUE(notice.has_value());
            EXPECT_TRUE(Words(*notice).contains(SettingsTest::InMessage(layout.file)));
        }
        P::SetLicenseAgreement2023(true);
        P::SetBarcodeVantrelPrefix(mine);
        P::SetSavingHeld(false);
        P::Save();
        P::Release();

        const Started next = Start();
        EXPECT_FALSE(next.notice.has_value());
        EXPECT_FALSE(next.licenceAsked);
        EXPECT_EQ(next.values.prefix, mine);
        EXPECT_TRUE(next.values.subscribe);
    }
}

// A legacy file that reads well when looked at and then fails as the import
// reads it (a failure that has passed when asked again) is neither imported
// nor marked as imported: the user is told, and a later start imports it.
TEST(UnreadableFiles, AnImportWhoseReadFailsOnceIsToldAndMadeAtTheNextStart)
{
    const PreferencesRun run;
    LegacyOnly layout;
    ConfigAt config(layout.config);
    std::mt19937 random(5);
    const Values legacy = DrawValues(random);
    WriteLegacy(layout.file, legacy);

    // The second open is the import's own, after the look that read it well.
    const Started first = Start(FailingOpenOf(layout.file, 2));
    ASSERT_TRUE(first.notice.has_value());
    EXPECT_TRUE(Words(*first.notice).contains(SettingsTest::InMessage(layout.file)) &&
                Words(*first.notice).contains(Reason(EIO)))
        << Words(*first.notice).toStdString();
    EXPECT_EQ(first.values.prefix, QString());

    const Started next = Start();
    EXPECT_FALSE(next.notice.has_value());
    EXPECT_EQ(next.values.prefix, legacy.prefix);
    EXPECT_EQ(next.values.subscribe, legacy.subscribe);
}

// A damaged store moved aside and a legacy file that cannot be read, at one
// start: the one notice tells both, the store's first.
TEST(UnreadableFiles, ADamagedStoreIsToldBesideALegacyFileThatCannotBeRead)
{
    const PreferencesRun run;
    LegacyOnly layout;
    ConfigAt config(layout.config);
    std::mt19937 random(3);
    WriteLegacy(layout.file, DrawValues(random));
    const QString store = layout.config + QStringLiteral("/Tessaly/UserDefaults.json");
    WriteFile(store, "{\"format\": \"Tess");

    const Started first = Start(FailingOpenOf(layout.file, 1));
    const QStringList kept =
        QDir(QFileInfo(store).absolutePath()).entryList({QStringLiteral("UserDefaults.json.damaged-*")}, QDir::Files);
    ASSERT_EQ(kept.size(), 1);
    ASSERT_TRUE(first.notice.has_value());
    const QString words = Words(*first.notice);
    const qsizetype storeAt = words.indexOf(SettingsTest::InMessage(QFileInfo(store).absolutePath() + u'/' + kept[0]));
    const qsizetype legacyAt = words.indexOf(SettingsTest::InMessage(layout.file));
    EXPECT_TRUE(storeAt >= 0 && legacyAt > storeAt && words.contains(Reason(EIO))) << words.toStdString();
}

namespace {

// What stands at the file's name, or where a link there leads, in place of
// a regular file.
enum class Special { Fifo, Folder, Socket, Device };

const char* NameOf(Special special)
{
    switch (special) {
    case Special::Fifo: return "a FIFO";
    case Special::Folder: return "a folder";
    case Special::Socket: return "a socket";
    case Special::Device: return "the zero device";
    }
    return "";
}

// What the start says it is.
QString WordsFor(Special special)
{
    switch (special) {
    case Special::Fifo: return QStringLiteral("it is a FIFO, not a regular file");
    case Special::Folder: return QStringLiteral("it is a folder");
    case Special::Socket: return QStringLiteral("it is a socket, not a regular file");
    case Special::Device: return QStringLiteral("it is a device, not a regular file");
    }
    return {};
}

// Makes it at the path; the system's reason when it cannot (a device node
// made by a user).
QString MakeSpecial(Special special, const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    switch (special) {
    case Special::Fifo: return ::mkfifo(name.constData(), 0600) == 0 ? QString() : Reason(errno);
    case Special::Folder:
        // With an entry, so that a folder moved or emptied shows.
        return QDir().mkpath(path + QStringLiteral("/inside")) ? QString() : QStringLiteral("no folder");
    case Special::Socket: {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        if (name.size() >= qsizetype(sizeof address.sun_path)) return QStringLiteral("a path too long for a socket");
        std::memcpy(address.sun_path, name.constData(), std::size_t(name.size()));
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0) return Reason(errno);
        const int bound = ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
        const int number = errno;
        ::close(fd);
        return bound == 0 ? QString() : Reason(number);
    }
    case Special::Device: {
        // The system's zero device: a read of it never ends.
        if (::mknod(name.constData(), S_IFCHR | 0600, makedev(1, 5)) != 0) return Reason(errno);
        // A file system mounted without devices opens none.
        const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) return QStringLiteral("the node made cannot be opened: ") + Reason(errno);
        ::close(fd);
        return {};
    }
    }
    return {};
}

struct SpecialCase {
    Place place;
    Special special;
    bool linked; // a link at the name leads to it (the system's /dev/zero for the device)
};

// One case: a start over what stands there is told what it is, moves and
// writes nothing, and does not import or mark imported; once a real file
// stands at the name, the next start reads its values. Skipped (false, with
// the reason) where the machine cannot make it.
QString ObserveSpecial(const SpecialCase& c, std::mt19937& random)
{
    TestSupport::ShortTemporaryDir root;
    const QString config = root.filePath(QStringLiteral("config"));
    const QString file = c.place == Place::Legacy
                             ? config + (random() % 2 ? QStringLiteral("/Wendrith, Inc./Tessaly.xml")
                                                      : QStringLiteral("/Wendrith, Inc/Tessaly.xml"))
                             : config + QStringLiteral("/Tessaly/UserDefaults.json");
    const QString held = root.filePath(QStringLiteral("holding/") + QFileInfo(file).fileName());
    EXPECT_TRUE(QDir().mkpath(QFileInfo(file).absolutePath()));
    EXPECT_TRUE(QDir().mkpath(QFileInfo(held).absolutePath()));
    EXPECT_TRUE(QDir().mkpath(root.filePath(QStringLiteral("elsewhere"))));
    const Values values = DrawValues(random);
    if (c.place == Place::Legacy) {
        WriteLegacy(held, values);
    } else {
        WriteStore(held, values);
    }
    const bool system = c.linked && c.special == Special::Device;
    const QString target = system     ? QStringLiteral("/dev/zero")
                           : c.linked ? root.filePath(QStringLiteral("elsewhere/") + QFileInfo(file).fileName())
                                      : file;
    if (!system) {
        if (QString refused = MakeSpecial(c.special, target); !refused.isEmpty()) return refused;
    }
    if (c.linked) {
        const QString text = random() % 2 ? target : QDir(QFileInfo(file).absolutePath()).relativeFilePath(target);
        EXPECT_EQ(::symlink(QFile::encodeName(text).constData(), QFile::encodeName(file).constData()), 0);
    }
    const ConfigAt at(config);

    const auto before = Tree(root.path());
    const Started first = Start();
    auto after = Tree(root.path());
    for (auto it = after.begin(); it != after.end();) {
        it = MadeByTheStart(c.place, it->first) ? after.erase(it) : std::next(it);
    }
    std::string names;
    for (const auto& [name, entry] : after) names += " " + name.toStdString();
    EXPECT_TRUE(after == before) << "a name moved, went or came, or a file was written over; now:" << names;
    struct stat atName {};
    EXPECT_EQ(::lstat(QFile::encodeName(file).constData(), &atName), 0);
    EXPECT_EQ(S_ISLNK(atName.st_mode), c.linked);
    if (first.notice) {
        const QString words = Words(*first.notice);
        EXPECT_TRUE(words.contains(QStringLiteral("%1: %2").arg(SettingsTest::InMessage(file), WordsFor(c.special))) &&
                    words.contains(QStringLiteral("the link leads to")) == c.linked &&
                    !words.contains(QStringLiteral("damaged"), Qt::CaseInsensitive))
            << words.toStdString();
        EXPECT_TRUE(words.startsWith(c.place == Place::Legacy ? QStringLiteral("Your earlier preferences")
                                                              : QStringLiteral("Your preferences file")))
            << words.toStdString();
    } else {
        ADD_FAILURE() << "not told";
    }
    EXPECT_TRUE(first.licenceAsked);
    EXPECT_EQ(first.values.prefix, QString()) << "the first start runs on the defaults";

    // A real file at the name again.
    EXPECT_EQ(::unlink(QFile::encodeName(file).constData()) == 0 || QDir(file).removeRecursively(), true);
    if (c.linked && !system) {
        EXPECT_TRUE(c.special == Special::Folder ? QDir(target).removeRecursively() : QFile::remove(target));
    }
    EXPECT_TRUE(QDir().rename(held, file));
    const Started next = Start();
    EXPECT_FALSE(next.notice.has_value()) << Words(*next.notice).toStdString();
    EXPECT_FALSE(next.licenceAsked);
    EXPECT_EQ(next.values.prefix, values.prefix);
    EXPECT_EQ(next.values.subscribe, values.subscribe);
    return {};
}

void RunSpecialCases(std::vector<SpecialCase> cases, std::uint32_t seed)
{
    std::mt19937 random(seed);
    std::shuffle(cases.begin(), cases.end(), random);
    const PreferencesRun run;
    for (const SpecialCase& c : cases) {
        SCOPED_TRACE(std::string(NameOf(c.place)) + ", " + NameOf(c.special) + (c.linked ? " through a link" : "") +
                     ", seed " + std::to_string(seed));
        if (const QString refused = ObserveSpecial(c, random); !refused.isEmpty()) {
            ADD_FAILURE() << "cannot be made: " << refused.toStdString();
        }
    }
}

} // namespace

// A FIFO, a folder, a socket or the zero device in place of the store or of
// the legacy file, at the name or through a link: nothing is read of it nor
// waited on, so it is told as what it is, never moved, written over or marked
// imported, and a real file at the name is read at the next start.
TEST(UnreadableFiles, WhatIsNoRegularFileIsToldAsItselfLeftInPlaceAndReadOnceAFileStandsThere)
{
    std::vector<SpecialCase> cases;
    for (const Place place : {Place::Store, Place::Legacy}) {
        for (const Special special : {Special::Fifo, Special::Folder, Special::Socket, Special::Device}) {
            for (const bool linked : {false, true}) {
                // A device node at the name is made by the superuser alone: its own test.
                if (special != Special::Device || linked) cases.push_back({place, special, linked});
            }
        }
    }
    for (std::uint32_t seed = 1; seed <= 3; ++seed) {
        RunSpecialCases(cases, seed);
    }
}

TEST(UnreadableFiles, TheZeroDeviceAtTheNameIsToldAsItselfAndNeverRead)
{
    const PreferencesRun run;
    std::mt19937 random(17);
    for (const Place place : {Place::Store, Place::Legacy}) {
        SCOPED_TRACE(NameOf(place));
        if (const QString refused = ObserveSpecial({place, Special::Device, false}, random); !refused.isEmpty()) {
            GTEST_SKIP() << "no device node can be made here: " << refused.toStdString();
        }
    }
}
