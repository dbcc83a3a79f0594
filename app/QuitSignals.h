#pragma once
// SIGTERM, SIGINT and SIGHUP become a quit request on the main thread; from
// the signal on, no later launch is answered until the request is handled.

#include <QObject>

class QSocketNotifier;

class QuitSignals : public QObject {
    Q_OBJECT
public:
    explicit QuitSignals(QObject* parent = nullptr);
    ~QuitSignals() override;

signals:
    void QuitRequested();

private:
    QSocketNotifier* mNotifier = nullptr;
};
