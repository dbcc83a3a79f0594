// The least a Qt drawing process does: load Qt Core and Gui and make the
// offscreen GUI application that fonts need, then end as the render tool
// does, without tearing it down (the font database's teardown would read
// fontconfig's configuration). The comparison script times it beside the
// render tool to show the share that is Qt's own start-up.
#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    std::fflush(nullptr);
    std::_Exit(0);
}
