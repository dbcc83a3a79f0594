#include "camera/ScanSound.h"

#include "platform/ResourceLocator.h"

namespace ScanSound {

std::shared_ptr<Platform::Sound> Beep1()
{
    // Kept to the end of the process: its audio objects must not be torn
    // down at static destruction, after the application object is gone.
    static const auto* beep = new std::shared_ptr<Platform::Sound>(
        std::make_shared<Platform::SoundFile>(Platform::ResourceLocator::Item(QStringLiteral("Sounds/Beep1.wav"))));
    return *beep;
}

} // namespace ScanSound
