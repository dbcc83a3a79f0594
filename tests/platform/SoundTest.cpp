/*
 * Builds wave files in memory, byte by byte, and checks which of them ReadWave accepts and what
 * format and samples it gives. The number helpers feed Chunk, Fmt makes the format chunk with it,
 * and Riff wraps the joined chunks, so a case spoils a file by reordering, omitting or cutting
 * parts. A last test takes SoundFile through a path that cannot be read.
 */
#include "platform/Sound.h"

#include <QtEndian>
#include <gtest/gtest.h>

namespace {

QByteArray U32(quint32 v)
{
    QByteArray b(4, '\0');
    qToLittleEndian(v, b.data());
    return b;
}

QByteArray U16(quint16 v)
{
    QByteArray b(2, '\0');
    qToLittleEndian(v, b.data());
    return b;
}

// The size field counts the body without its pad byte: "abc" is stored as size 3 followed by four
// bytes. The id must have four characters.
QByteArray Chunk(const char* id, const QByteArray& body, bool pad = true)
{
    QByteArray c = QByteArray(id, 4) + U32(quint32(body.size())) + body;
    if (pad && (body.size() & 1)) c += '\0';
    return c;
}

// A frame holds one sample of each channel: two channels of 16 bits make 4 bytes, at 22050 a
// second 88200.
QByteArray Fmt(quint16 encoding, quint16 channels, quint32 rate, quint16 bits)
{
    const quint16 block = quint16(channels * bits / 8);
    return Chunk("fmt ", U16(encoding) + U16(channels) + U32(rate) + U32(rate * block) + U16(block) + U16(bits));
}

// The size counts "WAVE" and the chunks, not the eight bytes before them.
QByteArray Riff(const QByteArray& chunks)
{
    return "RIFF" + U32(quint32(4 + chunks.size())) + "WAVE" + chunks;
}

} // namespace

TEST(WaveFiles, PCMSamplesAndTheirFormatAreRead)
{
    // Little-endian 1, 32767, -32768 and 2; the length is given because the bytes include zeros.
    const QByteArray pcm16 = QByteArray("\x01\x00\xff\x7f\x00\x80\x02\x00", 8);
    // Three bytes, so Chunk adds a pad byte, which must not appear among the samples.
    const QByteArray pcm8 = QByteArray("\x80\x81\x7f", 3);
    const struct {
        const char* what;
        QByteArray file;
        bool valid;
        int channels, rate;
        QAudioFormat::SampleFormat sample;
        QByteArray samples;
    } cases[] = {
        {"mono 16-bit", Riff(Fmt(1, 1, 44100, 16) + Chunk("data", pcm16)), true, 1, 44100, QAudioFormat::Int16, pcm16},
        {"a list chunk of odd size before the data, padded",
         Riff(Fmt(1, 1, 8000, 16) + Chunk("LIST", "abc") + Chunk("data", pcm16)), true, 1, 8000, QAudioFormat::Int16,
         pcm16},
        {"stereo 16-bit keeps whole frames only", Riff(Fmt(1, 2, 22050, 16) + Chunk("data", pcm16.left(6))), true, 2,
         22050, QAudioFormat::Int16, pcm16.left(4)},
        {"8-bit", Riff(Fmt(1, 1, 11025, 8) + Chunk("data", pcm8)), true, 1, 11025, QAudioFormat::UInt8, pcm8},
        {"floating point samples", Riff(Fmt(3, 1, 44100, 32) + Chunk("data", pcm16)), false, 0, 0, {}, {}},
        {"24-bit samples", Riff(Fmt(1, 1, 44100, 24) + Chunk("data", pcm16.left(6))), false, 0, 0, {}, {}},
        {"data before its format", Riff(Chunk("data", pcm16) + Fmt(1, 1, 44100, 16)), false, 0, 0, {}, {}},
        {"no data chunk", Riff(Fmt(1, 1, 44100, 16)), false, 0, 0, {}, {}},
        {"data cut short", Riff(Fmt(1, 1, 44100, 16) + Chunk("data", pcm16)).chopped(3), false, 0, 0, {}, {}},
        {"not a wave file", QByteArray("RIFF\x04\x00\x00\x00AVI ", 12), false, 0, 0, {}, {}},
        {"empty", QByteArray(), false, 0, 0, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Platform::WaveSamples wave = Platform::ReadWave(c.file);
        EXPECT_EQ(wave.format.isValid(), c.valid);
        EXPECT_EQ(wave.samples, c.samples);
        // A refused file has no format to compare; its samples were checked to be empty above.
        if (!c.valid) continue;
        EXPECT_EQ(wave.format.channelCount(), c.channels);
        EXPECT_EQ(wave.format.sampleRate(), c.rate);
        EXPECT_EQ(wave.format.sampleFormat(), c.sample);
    }
}

TEST(WaveFiles, AFileThatCannotBeReadPlaysNothing)
{
    Platform::SoundFile sound(QStringLiteral("/nonexistent/Beep1.wav"));
    EXPECT_TRUE(sound.Samples().samples.isEmpty());
    sound.Play(); // nothing to play, no device opened
}
