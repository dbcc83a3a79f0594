#pragma once
// The main of the benchmark programs that draw: an offscreen application of the
// given kind (QGuiApplication, or QApplication for widgets) with the shipped OCR
// faces loaded, then every benchmark of the program.

#include "engine/OCRFonts.h"
#include "engine/ZephralFont.h"

#include <QByteArray>
#include <benchmark/benchmark.h>

template <class Application>
int RunDrawingBenchmarks(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    Application app(argc, argv);
    OCRFonts::Load();
    ZephralFont::Reload();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
