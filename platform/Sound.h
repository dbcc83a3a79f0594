#pragma once
// A short sound played on demand (the scanner's beep), behind an interface so
// that tests can count what would be heard.

#include <QString>
#include <memory>

class QSoundEffect;

namespace Platform {

class Sound {
public:
    virtual ~Sound() = default;
    // Starts playing once; returns at once.
    virtual void Play() = 0;
};

// A WAV file played through Qt Multimedia.
class SoundFile : public Sound {
public:
    explicit SoundFile(const QString& path);
    ~SoundFile() override;
    void Play() override;

private:
    std::unique_ptr<QSoundEffect> mEffect;
};

} // namespace Platform
