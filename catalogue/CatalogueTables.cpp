#include "catalogue/CatalogueTables.h"

#include "platform/DataTable.h"
#include "platform/Errors.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>

namespace Zephral::CatalogueTables {

Source BuiltIn(const char* table)
{
    return {QByteArray(table), Platform::DataTable::BuiltInKey()};
}

bool Load(const QString& name, const Source& source, std::int64_t minimum, const std::function<void()>& clear,
          const std::function<void(const QJsonObject&)>& read)
{
    const QString label = QLatin1Char('"') + name + QLatin1Char('"');
    const auto limit = Platform::DataTable::OutputLimit::AtLeast(minimum);
    QByteArray json;
    try {
        json = Platform::DataTable::Unpack(label, source.stored, limit, source.key);
    } catch (const std::exception&) {
        return false; // the unpacker wrote the fault to the log
    }
    try {
        clear();
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(json, &error);
        if (error.error != QJsonParseError::NoError) {
            throw Platform::UnsupportedFormatException(
                QStringLiteral("the text is not JSON: %1.").arg(error.errorString()));
        }
        if (!document.isArray()) {
            throw Platform::UnsupportedFormatException(QStringLiteral("the document is not an array."));
        }
        for (const QJsonValue& element : document.array()) {
            if (element.isObject()) {
                read(element.toObject());
            }
        }
        return true;
    } catch (const Platform::RuntimeException& e) {
        qCWarning(lcDataTable).noquote() << "Data table" << label << "not loaded:" << e.Message();
    } catch (const std::exception& e) {
        qCWarning(lcDataTable).noquote() << "Data table" << label << "not loaded:" << e.what();
    }
    return false;
}

} // namespace Zephral::CatalogueTables
