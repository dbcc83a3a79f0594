#pragma once
// Shared pieces of the EAN/UPC encoder tests: the OCR faces loaded once, and the
// bars of a PostScript body read back as rectangles and module rows.

#include "engine/BarcodeBase.h"

#include <QByteArray>
#include <QImage>
#include <QRectF>
#include <QString>
#include <gtest/gtest.h>
#include <vector>

namespace EANUPCTest {

class Fixture : public ::testing::Test {
protected:
    static void SetUpTestSuite();
};

// Every filled rectangle of a PostScript body, in drawing order, in mm
// (x, y = lower-left corner).
std::vector<QRectF> Rectangles(const QByteArray& body);

// Rectangles whose lower edge is near y (within 1e-6 mm) or all of them.
std::vector<QRectF> BarsFrom(const std::vector<QRectF>& bars, double y);

// The bars as a module row from the first bar's left edge to the last bar's
// right edge, every edge rounded to the nearest module of x mm.
QString ModuleRow(const std::vector<QRectF>& bars, double x);

// The PostScript body of an encoder's render, or empty when it draws nothing.
QByteArray Body(BarcodeBase& encoder);

// The encoder's picture at a DPI as an image (null when none).
QImage PictureAt(BarcodeBase& encoder, std::int64_t dpi);

// Settings as "key: value" lines.
QStringList Lines(const BarcodeSettings& settings);

// Lines as one text for readable comparisons.
std::string Joined(const QStringList& lines);

} // namespace EANUPCTest
