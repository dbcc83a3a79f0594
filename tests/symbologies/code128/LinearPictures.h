#pragma once
// Turning widths strings into module rows and pictures that the reader can scan.

#include <QImage>
#include <QString>
#include <cstdint>
#include <vector>

namespace LinearPictures {

// '1' for every dark and '0' for every light module of a widths string.
QString ModulesOf(const QString& widths);

// The module row drawn with the given pixels per module, a light margin of ten modules
// on each side and bars of the given height.
QImage PictureOf(const QString& modules, int pixelsPerModule = 3, int height = 120);

// Text of a list of character codes.
QString TextOf(const std::vector<int>& codes);

} // namespace LinearPictures

namespace LinearPictures {

struct Reading {
    bool valid = false;
    QString text;
    QString symbologyIdentifier; // "]C1" for GS1-128
};

// Reads one linear symbol and keeps its symbology identifier.
Reading ReadWithIdentifier(const QImage& picture);

} // namespace LinearPictures
