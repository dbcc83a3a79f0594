#pragma once
// Temporary folders removed by the bytes of their names: a test that makes a
// name Qt cannot decode (no UTF-8) leaves nothing behind.

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

namespace TestSupport {

// Removes what stands at the path's bytes, a folder with everything in it,
// whatever bytes its names hold: each name is removed by its bytes, a link
// as itself (never followed), a folder the owner may not enter or change
// opened to the owner first. True when nothing is left there.
bool RemoveTreeByBytes(const QByteArray& path);

// A temporary folder (a QTemporaryDir or one made like it) whose removal,
// when the object ends, goes by bytes.
template <class Folder = QTemporaryDir>
class RemovedByBytes : public Folder {
public:
    using Folder::Folder;
    RemovedByBytes(const RemovedByBytes&) = delete;
    RemovedByBytes& operator=(const RemovedByBytes&) = delete;
    ~RemovedByBytes()
    {
        if (this->isValid() && this->autoRemove()) RemoveTreeByBytes(QFile::encodeName(this->path()));
    }
};

} // namespace TestSupport
