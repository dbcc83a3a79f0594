#pragma once
// What the encoder tests ask of every linear encoder: its own settings entries, settings
// made from pairs, its picture read back by zxing-cpp, and its PostScript fills.

#include "support/EncoderOracles.h"

#include <QList>
#include <QPair>
#include <QString>
#include <memory>

class BarcodeBase;
class BarcodeSettings;

namespace EncoderChecks {

using Pairs = QList<QPair<QString, QString>>;

// The entries that the encoder writes after the common ones.
Pairs OwnSettings(BarcodeBase& encoder);

std::shared_ptr<BarcodeSettings> SettingsOf(const Pairs& pairs);

// The raster picture at dpi, read by zxing-cpp.
TestSupport::Decoded ReadPicture(BarcodeBase& encoder, std::int64_t dpi);

// Body lines of the PostScript that fill a path ("... c f").
QStringList FillLines(BarcodeBase& encoder);

} // namespace EncoderChecks
