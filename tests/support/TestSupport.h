#pragma once
// Shared helpers for the test programs.

#include <QImage>
#include <QString>

namespace TestSupport {

// Root of the source tree (for fixtures and resources).
QString SourceDir();

// The picture flattened onto white with a light margin of that many pixels around it.
QImage OnWhite(const QImage& picture, int margin);

} // namespace TestSupport
