#pragma once
// The machine's installed faces plus the application's OCR faces, as the
// application sees them after start-up.

#include "engine/OCRFonts.h"
#include "engine/ZephralFont.h"
#include "platform/ResourceLocator.h"
#include "support/TestSupport.h"

#include <QDir>

inline void UseSystemFonts()
{
    Platform::ResourceLocator::SetResourcesFolder(QDir(TestSupport::SourceDir()).filePath(QStringLiteral("resources")));
    OCRFonts::Load();
    NimbiFont::SetFontSource(nullptr);
    ZephralFont::Reload();
}
