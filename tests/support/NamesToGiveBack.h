#pragma once
// Names a line must give back byte for byte wherever it names them: each the
// part of a path below a test's own folder.

#include <QByteArray>

#include <vector>

namespace TestSupport {

struct NameToGiveBack {
    const char* what;
    QByteArray below; // below the test's folder, without a leading slash
    bool utf8 = true; // false: a name that is no UTF-8 text
};

inline std::vector<NameToGiveBack> NamesToGiveBack()
{
    return {
        {"two blanks in a row", "sp  sp"},
        {"a path of 500 bytes", QByteArray(240, 'l') + '/' + QByteArray(240, 'n')},
        {"a double quote before a digit", "say \"7\" twice"},
        {"backslashes before letters and digits", "back\\c\\0101\\x41\\"},
        {"a line break and a tab", "line\nbreak\ttab"},
        {"a right-to-left override", "R\xE2\x80\xAEgnp.exe"},
        {"a byte that is no UTF-8 before a digit",
         "bad\xFF"
         "7",
         false},
    };
}

} // namespace TestSupport
