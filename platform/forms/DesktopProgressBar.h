#pragma once
// Progress bar with a maximum and a value of its own (a value above the
// maximum is kept and shown full) and an indeterminate look.

#include "platform/forms/DesktopControl.h"

#include <QProgressBar>

namespace Platform {

class DesktopProgressBar : public QProgressBar, public DesktopControl {
    Q_OBJECT
public:
    explicit DesktopProgressBar(QWidget* parent = nullptr);

    double MaximumValue() const { return mMaximum; }
    void SetMaximumValue(double v);
    double Value() const { return mValue; }
    void SetValue(double v);
    bool Indeterminate() const { return mIndeterminate; }
    void SetIndeterminate(bool v);

signals:
    void Opening();

protected:
    void RaiseOpening() override { emit Opening(); }

private:
    void Apply();
    double mMaximum = 100;
    double mValue = 0;
    bool mIndeterminate = false;
};

} // namespace Platform
