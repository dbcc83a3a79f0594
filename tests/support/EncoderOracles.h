#pragma once
// The Ghostscript oracle applied to an encoder: its PostScript program framed as
// EPS of the encoder's size, rendered and read. Header-only, so that test
// programs without the engine need not link it.

#include "engine/BarcodeBase.h"
#include "support/Oracles.h"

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

} // namespace TestSupport
