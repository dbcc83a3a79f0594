#pragma once
// Installed applications as freedesktop desktop entries: found by their
// desktop-entry id or by their name in the applications folders of
// $XDG_DATA_HOME and $XDG_DATA_DIRS (searched afresh on every call), and a
// file opened with one by its Exec line turned into an argument vector, never
// through a shell; or with the file's default application.

#include <QImage>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>

namespace Platform {

struct DesktopEntry {
    QString Id;   // "org.example.App.desktop"
    QString File; // the entry's path; empty when there is no entry
    QString Name;
    QString Exec;
    QString TryExec;
    QString Icon;
    bool IsValid() const { return !File.isEmpty(); }
};

class DesktopApplications {
public:
    // The applications folders, the one that takes precedence first.
    static QStringList ApplicationFolders();
    // The application entry of the file; invalid when it is not one, or is
    // hidden.
    static DesktopEntry Read(const QString& file, const QString& id);
    // The installed entry with that id (".desktop" may be left off), or with
    // that Name ignoring letter case; invalid when there is none. Entries
    // whose program cannot be found are passed over.
    static DesktopEntry FindById(const QString& id);
    static DesktopEntry FindByName(const QString& name);
    // Whether its TryExec and its program are found.
    static bool CanRun(const DesktopEntry& entry);
    // The argument vector of the Exec line for the file: %f %F %u %U become
    // the file (appended when the line has none), %c the name, %k the entry,
    // %i the icon option, %% a percent sign; the deprecated codes are dropped.
    // Empty when the line holds no program or an unfinished quote.
    static QStringList CommandLine(const DesktopEntry& entry, const QString& file);
    // Starts the entry's program on the file, detached; true when it started.
    static bool Open(const DesktopEntry& entry, const QString& file);
    // The entry's icon drawn at size pixels; null when there is none.
    static QImage IconImage(const DesktopEntry& entry, int size);

    // Opens the file in its default application through the desktop's
    // xdg-open, started with what the user's other programs get (the soft
    // limit of open files from before the raise); false where none is on the
    // path or it could not start. It answers only when it ends: true is given
    // once it runs, and notOpened (when given) is called on this thread later
    // if it ends without having opened it. Each is watched by its process
    // id, which holds no descriptor, however many run at once.
    static bool OpenWithDefault(const QString& file, std::function<void()> notOpened = {});
    // The same for a page or file address; the replacement opener of tests
    // is asked only for files.
    static bool OpenUrlWithDefault(const QUrl& address, std::function<void()> notOpened = {});
    // What a window tells when no application took a file or page: a headline
    // and an explanation naming it as messages quote input.
    struct NotOpenedText {
        QString headline;
        QString explanation;
    };
    static NotOpenedText NotOpened(const QUrl& address);
    // Replaces the default opening (for tests); nullptr puts it back.
    static void SetDefaultOpener(std::function<bool(const QString&)> opener);
};

} // namespace Platform
