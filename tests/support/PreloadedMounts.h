#pragma once
// What the tests of the writers on other file systems share: the mounts that
// the library tests/shims/NoRename.cpp stands in for, preloaded into a child
// (a program built with it knows it as TESSALY_NO_RENAME_SHIM), and what
// such a test reads of a folder. Header-only, so that every test program can
// use it.

#include "support/TestSupport.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTemporaryDir>

#include <cstring>
#include <memory>
#include <mutex>

namespace TestSupport {

// What a mount lacks, as the preloaded library takes it (TESSALY_TEST_REFUSED).
inline const char* const kMounts[] = {"rename", "link", "chmod", "rename,chmod", "mode-change", "rename,mode-change"};

// Whether the mount renames files.
inline bool Renames(const char* mount)
{
    return std::strstr(mount, "rename") == nullptr;
}

// Whether the path holds only letters, digits and "/._-": LD_PRELOAD names
// it whole, the loader splitting that list at spaces and colons and reading
// "$ORIGIN" and its kin there.
inline bool PreloadablePath(const QString& path)
{
    for (const QChar c : path) {
        const char16_t u = c.unicode();
        const bool plain = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '/' ||
                           u == '.' || u == '_' || u == '-';
        if (!plain) return false;
    }
    return !path.isEmpty();
}

// The path LD_PRELOAD takes the library by, whatever its own path holds: a
// link to it in a folder of this program's own, private and of a random
// name, made once under the first of the temporary folder, /tmp, /var/tmp
// and /dev/shm whose path PreloadablePath allows, and removed as the program
// ends. The library's own path where no such link can be made.
inline QString PreloadedPath(const QString& library)
{
    static std::mutex mutex;
    static QHash<QString, QString> links;
    static const std::unique_ptr<QTemporaryDir> folder = [] {
        for (const QString& base :
             {QDir::tempPath(), QStringLiteral("/tmp"), QStringLiteral("/var/tmp"), QStringLiteral("/dev/shm")}) {
            if (!PreloadablePath(base)) continue;
            auto made = std::make_unique<QTemporaryDir>(base + QStringLiteral("/tessaly-preload-XXXXXX"));
            if (made->isValid() && PreloadablePath(made->path())) return made;
        }
        return std::unique_ptr<QTemporaryDir>();
    }();
    const std::lock_guard<std::mutex> lock(mutex);
    if (const auto made = links.constFind(library); made != links.cend()) return *made;
    if (!folder) return library;
    // Numbered, for libraries of one name in different folders.
    const QString link = folder->filePath(QString::number(links.size()) + QStringLiteral(".so"));
    if (!QFile::link(QFileInfo(library).absoluteFilePath(), link)) return library;
    links.insert(library, link);
    return link;
}

#ifdef TESSALY_NO_RENAME_SHIM
// This process's environment for a child on the mount: the library
// preloaded, to lack what mount names.
inline QProcessEnvironment MountEnvironment(const char* mount)
{
    QProcessEnvironment environment = ChildTestEnvironment();
    environment.insert(QStringLiteral("LD_PRELOAD"), PreloadedPath(QStringLiteral(TESSALY_NO_RENAME_SHIM)));
    // A sanitized program takes its runtime after the preloaded library.
    const QString asan = environment.value(QStringLiteral("ASAN_OPTIONS"));
    environment.insert(QStringLiteral("ASAN_OPTIONS"),
                       (asan.isEmpty() ? QString() : asan + ':') + QStringLiteral("verify_asan_link_order=0"));
    environment.insert(QStringLiteral("TESSALY_TEST_REFUSED"), QString::fromLatin1(mount));
    return environment;
}
#endif

// The names in folder, hidden ones too, in order.
inline QStringList Entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// The mode a plain new file takes in folder.
inline QFile::Permissions FreshMode(const QString& folder)
{
    const QString plain = QDir(folder).filePath(QStringLiteral("fresh"));
    QFile(plain).open(QIODevice::WriteOnly);
    const QFile::Permissions mode = QFileInfo(plain).permissions();
    QFile::remove(plain);
    return mode;
}

// The bytes of the file at path; none where it cannot be read.
inline QByteArray Read(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace TestSupport
