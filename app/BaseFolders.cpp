/*
 * Edits the process's own environment in two passes, one for variables holding a single folder and
 * one for colon-separated lists.
 */
#include "app/BaseFolders.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QDir>
#include <QFile>
#include <QtGlobal>

void BaseFolders::IgnoreRelative()
{
    for (const char* variable :
         {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME", "XDG_RUNTIME_DIR"}) {
        // An empty value is not absolute either, so it is unset too.
        if (qEnvironmentVariableIsSet(variable) && !QDir::isAbsolutePath(QFile::decodeName(qgetenv(variable)))) {
            qunsetenv(variable);
        }
    }
    for (const char* variable : {"XDG_CONFIG_DIRS", "XDG_DATA_DIRS"}) {
        if (!qEnvironmentVariableIsSet(variable)) continue;
        const QByteArray value = qgetenv(variable);
        // Absolute entries keep their order: "/a:b:/c" becomes "/a:/c". A list left with none is
        // unset.
        QByteArrayList kept;
        for (const QByteArray& folder : value.split(':')) {
            if (QDir::isAbsolutePath(QFile::decodeName(folder))) kept << folder;
        }
        if (kept.isEmpty()) {
            qunsetenv(variable);
        } else if (kept.join(':') != value) {
            qputenv(variable, kept.join(':'));
        }
    }
}
