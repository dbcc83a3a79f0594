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
#include <QProcessEnvironment>
#include <QStringList>

#include <cstring>

namespace TestSupport {

// What a mount lacks, as the preloaded library takes it (TESSALY_TEST_REFUSED).
inline const char* const kMounts[] = {"rename", "link", "chmod", "rename,chmod", "mode-change", "rename,mode-change"};

// Whether the mount renames files.
inline bool Renames(const char* mount)
{
    return std::strstr(mount, "rename") == nullptr;
}

#ifdef TESSALY_NO_RENAME_SHIM
// This process's environment for a child on the mount: the library
// preloaded, to lack what mount names.
inline QProcessEnvironment MountEnvironment(const char* mount)
{
    QProcessEnvironment environment = ChildTestEnvironment();
    environment.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(TESSALY_NO_RENAME_SHIM));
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
