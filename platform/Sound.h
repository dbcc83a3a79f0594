#pragma once
// A short sound played on demand (the scanner's beep), behind an interface so
// that tests can count what would be heard.

#include <QAudioFormat>
#include <QByteArray>
#include <QString>
#include <memory>

class QAudioSink;
class QBuffer;

namespace Platform {

class Sound {
public:
    virtual ~Sound() = default;
    // Starts playing once; returns at once.
    virtual void Play() = 0;
};

// The samples of a PCM WAV file: 8-, 16- or 32-bit integer samples, any
// channel count and rate. Anything else (another encoding, a file cut short,
// no "fmt " or "data" chunk) gives an invalid format and no samples.
struct WaveSamples {
    QAudioFormat format;
    QByteArray samples;
};
WaveSamples ReadWave(const QByteArray& file);

// A PCM WAV file, read once, played through the default audio output. The
// samples go straight to an audio sink: Qt's sound-effect cache can deadlock at
// process exit while it is still decoding a file.
class SoundFile : public Sound {
public:
    explicit SoundFile(const QString& path);
    ~SoundFile() override;
    void Play() override;

    const WaveSamples& Samples() const { return mWave; }

private:
    WaveSamples mWave;
    std::unique_ptr<QBuffer> mBuffer;
    std::unique_ptr<QAudioSink> mSink;
};

} // namespace Platform
