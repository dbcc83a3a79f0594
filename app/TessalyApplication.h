#pragma once
// The Qt application: every event handler runs inside a guard that hands an
// uncaught failure to the application object's report and goes on running.
// A request to end the application (App::Quit) passes quietly.

#include <QApplication>

class TessalyApplication : public QApplication {
    Q_OBJECT
public:
    TessalyApplication(int& argc, char** argv);
    ~TessalyApplication() override;
    bool notify(QObject* receiver, QEvent* event) override;

    // The guard on its own, for any call.
    static bool Guarded(const std::function<bool()>& call);
};
