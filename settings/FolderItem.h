#pragma once
// A file or folder reference as a settings value.

#include "settings/Object.h"

#include <QByteArray>
#include <QString>

#include <memory>

namespace Defaults {

class FolderItem;
using FolderItemRef = std::shared_ptr<FolderItem>;

// A file or folder reference by absolute path.
class FolderItem : public Object {
public:
    explicit FolderItem(const QString& path);
    // From a native path (relative paths are taken from the current folder);
    // the empty text is an InvalidArgumentException.
    static FolderItemRef FromPath(const QString& path);

    const QString& NativePath() const { return mPath; }
    QString Name() const;
    bool Exists() const;
    bool IsFolder() const;
    FolderItemRef Child(const QString& name) const;

    // Opaque saved information that FromSaveInfo resolves again.
    QByteArray SaveInfo() const;
    // Nil when the data is not saved information or no longer resolves (its
    // folder is gone).
    static FolderItemRef FromSaveInfo(const QByteArray& data);

    bool operator==(const FolderItem& other) const { return mPath == other.mPath; }

private:
    QString mPath;
};

} // namespace Defaults
