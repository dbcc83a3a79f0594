// The least a Qt drawing process does: load Qt Core and Gui and make the
// offscreen GUI application that fonts need, then exit. The comparison script
// times it beside the render tool to show the share that is Qt's own start-up.
#include <QGuiApplication>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    return 0;
}
