#include "support/TableTurn.h"

#include "TableTurnCommit.h"

#include <QByteArray>

namespace TestSupport {

std::size_t TableTurn()
{
    static const std::size_t turn = [] {
        bool given = false;
        const qulonglong set = qgetenv("TESSALY_TABLE_TURN").trimmed().toULongLong(&given);
        if (given) return std::size_t(set % 720720);
        // The commit's first eight hexadecimal digits, as a number.
        bool read = false;
        const qulonglong commit = QByteArray(TESSALY_TABLE_COMMIT).left(8).toULongLong(&read, 16);
        return read ? std::size_t(commit % 720720) : std::size_t(0);
    }();
    return turn;
}

std::string TableTurnTrace()
{
    const std::string turn = std::to_string(TableTurn());
    return "table turn " + turn + " (TESSALY_TABLE_TURN=" + turn + " takes this sample again)";
}

} // namespace TestSupport
