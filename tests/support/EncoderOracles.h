#pragma once
// The Ghostscript oracle applied to an encoder: its PostScript program framed as
// EPS of the encoder's size, rendered and read. Header-only, so that test
// programs without the engine need not link it.

#include "engine/BarcodeBase.h"
#include "engine/BarcodeSettings.h"
#include "platform/Errors.h"
#include "support/Oracles.h"

#include <memory>

#include <gtest/gtest.h>

namespace TestSupport {

// The encoder's PostScript rendered by Ghostscript at dpi; a null picture, and a
// test failure, when the encoder draws nothing.
inline QImage GhostscriptPicture(BarcodeBase& encoder, int dpi, const EpsFrame& frame = {})
{
    const QByteArray program = encoder.GeneratePostScript();
    if (program.isEmpty()) {
        ADD_FAILURE() << "the encoder wrote no PostScript";
        return {};
    }
    return GhostscriptPicture(program, encoder.MillimeterWidth(), encoder.MillimeterHeight(), dpi, frame);
}

// That rendering read by zxing-cpp.
inline Decoded DecodeThroughGhostscript(BarcodeBase& encoder, int dpi, const DecodeOptions& options = {},
                                        const EpsFrame& frame = {})
{
    return DecodeOneWith(GhostscriptPicture(encoder, dpi, frame), options);
}

// Whether a new encoder given the settings draws them, by the encoder's own
// word alone: it takes every entry (none raises), finds no fault in the
// entries written, the value held or its size, and writes a drawing. No
// verdict of the tool is asked, so that a test can judge the verdict by it.
inline bool EncoderDraws(const std::shared_ptr<BarcodeBase>& encoder, const std::shared_ptr<BarcodeSettings>& settings)
{
    if (!encoder || !settings) return false;
    try {
        encoder->SetSymbSettings(settings);
        // A value written is held to the encoder's own rule of it (its check
        // digit), which the encoder may read past.
        QString written;
        bool valueWritten = false;
        for (std::int64_t i = 0; i < settings->Count(); ++i) {
            if (settings->Key(i).compare(QLatin1String("Value"), Qt::CaseInsensitive) == 0) {
                written = settings->Value(i);
                valueWritten = true;
            }
        }
        if (const auto rule = encoder->WrittenValueRule(); rule && valueWritten && rule->fault(written)) return false;
        if (encoder->WrittenEntriesFault(*settings) || encoder->ValueEntriesFault() || encoder->ValueSizeFault() ||
            encoder->DrawingFault())
            return false;
        // Marks beyond the background's one filled path.
        return encoder->GeneratePostScript().count(" c f") > 1;
    } catch (const Platform::RuntimeException&) {
        return false;
    }
}

} // namespace TestSupport
