#include "platform/NameBytes.h"

#include <QStringDecoder>

namespace Platform {

namespace {

QString Decoded(QByteArrayView bytes, bool* failed)
{
    QStringDecoder decoder(QStringConverter::Utf8,
                           QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
    QString text = decoder.decode(bytes);
    *failed = decoder.hasError();
    return text;
}

} // namespace

std::optional<QString> ExactName(QByteArrayView bytes)
{
    bool failed = false;
    QString text = Decoded(bytes, &failed);
    if (failed) return std::nullopt;
    return text;
}

QString NameText(QByteArrayView bytes)
{
    bool failed = false;
    return Decoded(bytes, &failed);
}

} // namespace Platform
