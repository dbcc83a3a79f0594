#pragma once
// The application's own faces, the shipped OCR faces and the text faces, loaded from
// the source tree as at start-up. Header-only: it needs the engine.

#include "engine/NimbiFont.h"
#include "engine/OCRFonts.h"
#include "engine/ZephralFont.h"
#include "platform/ResourceLocator.h"
#include "support/TestSupport.h"

#include <QDir>
#include <gtest/gtest.h>

namespace TestSupport {

inline void LoadApplicationFonts()
{
    Platform::ResourceLocator::SetResourcesFolder(QDir(SourceDir()).filePath(QStringLiteral("resources")));
    OCRFonts::Load();
    // A list of faces an earlier test took before the OCR faces were
    // registered lacks them.
    NimbiFont::Reload();
    ZephralFont::Reload();
}

// The same in place of any faces registered before (an earlier test's, or
// none where one left the folder unusable), as the render tool has them.
inline void ReloadApplicationFonts()
{
    Platform::ResourceLocator::SetResourcesFolder(QDir(SourceDir()).filePath(QStringLiteral("resources")));
    OCRFonts::Unload();
    OCRFonts::LoadFonts();
    NimbiFont::Reload();
    ZephralFont::Reload();
}

// Loads them once before a program's tests run.
class ApplicationFontsEnvironment : public ::testing::Environment {
public:
    void SetUp() override { LoadApplicationFonts(); }
};

// Loads them before a suite's tests run.
class ApplicationFontsSuite : public ::testing::Test {
protected:
    static void SetUpTestSuite() { LoadApplicationFonts(); }
};

} // namespace TestSupport
