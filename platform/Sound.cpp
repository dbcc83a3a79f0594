/*
 * Parses a small PCM wave file into a format and its samples once, then plays them from memory
 * through an audio sink made at the first playback. Whatever cannot be read or played leaves the
 * sound silent, with no error raised.
 */
#include "platform/Sound.h"

#include <QAudioDevice>
#include <QAudioSink>
#include <QBuffer>
#include <QFile>
#include <QMediaDevices>
#include <QtEndian>

namespace Platform {

namespace {

quint32 U32(const char* p)
{
    return qFromLittleEndian<quint32>(p);
}

quint16 U16(const char* p)
{
    return qFromLittleEndian<quint16>(p);
}

} // namespace

WaveSamples ReadWave(const QByteArray& file)
{
    if (file.size() < 12 || !file.startsWith("RIFF") || file.mid(8, 4) != "WAVE") return {};
    QAudioFormat format;
    bool haveFormat = false;
    qsizetype at = 12;
    while (at + 8 <= file.size()) {
        const char* chunk = file.constData() + at;
        const quint32 size = U32(chunk + 4);
        const qsizetype body = at + 8;
        // From here on the chunk's whole body is known to lie within the file, which the reads
        // below depend on.
        if (size > quint32(file.size() - body)) return {};
        if (file.mid(at, 4) == "fmt ") {
            // The 16 bytes asked for cover the last field read, the sample size at chunk + 22.
            if (size < 16 || U16(chunk + 8) != 1) return {}; // PCM only
            const int channels = U16(chunk + 10);
            const int rate = int(U32(chunk + 12));
            const int bits = U16(chunk + 22);
            const QAudioFormat::SampleFormat sample = bits == 8    ? QAudioFormat::UInt8
                                                      : bits == 16 ? QAudioFormat::Int16
                                                      : bits == 32 ? QAudioFormat::Int32
                                                                   : QAudioFormat::Unknown;
            if (channels < 1 || rate < 1 || sample == QAudioFormat::Unknown) return {};
            format.setChannelCount(channels);
            format.setSampleRate(rate);
            format.setSampleFormat(sample);
            haveFormat = true;
        } else if (file.mid(at, 4) == "data") {
            if (!haveFormat) return {};
            const qsizetype frame = format.bytesPerFrame();
            // Cuts off a partial last frame: 16-bit stereo has 4-byte frames, so 1003 bytes give
            // 1000.
            return {format, file.mid(body, qsizetype(size) / frame * frame)};
        }
        // Chunks are padded to an even size.
        at = body + qsizetype(size) + (size & 1);
    }
    return {};
}

SoundFile::SoundFile(const QString& path)
{
    QFile file(path);
    // Only the first 1 MiB is read; a data chunk reaching beyond it fails the size check and gives
    // no samples.
    if (file.open(QIODevice::ReadOnly)) mWave = ReadWave(file.read(1 << 20));
}

SoundFile::~SoundFile()
{
    if (mSink) mSink->stop();
}

void SoundFile::Play()
{
    if (mWave.samples.isEmpty()) return;
    // The sink is kept for later calls. While no device suits it stays unset, so the next call
    // looks again.
    if (!mSink) {
        const QAudioDevice device = QMediaDevices::defaultAudioOutput();
        if (device.isNull() || !device.isFormatSupported(mWave.format)) return;
        mSink = std::make_unique<QAudioSink>(device, mWave.format);
        mBuffer = std::make_unique<QBuffer>();
        mBuffer->setData(mWave.samples);
    }
    // The sink lets go of the buffer before it is closed; reopening puts it back at the start, so
    // a sound still playing begins anew.
    mSink->stop();
    mBuffer->close();
    mBuffer->open(QIODevice::ReadOnly);
    mSink->start(mBuffer.get());
}

} // namespace Platform
