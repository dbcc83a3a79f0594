#include "platform/Sound.h"

#include <QSoundEffect>
#include <QUrl>

namespace Platform {

SoundFile::SoundFile(const QString& path) : mEffect(std::make_unique<QSoundEffect>())
{
    mEffect->setSource(QUrl::fromLocalFile(path));
}

SoundFile::~SoundFile() = default;

void SoundFile::Play()
{
    mEffect->play();
}

} // namespace Platform
