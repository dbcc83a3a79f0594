#pragma once
// A framed box, with an optional caption, that other controls stand in.

#include "platform/forms/DesktopControl.h"

#include <QGroupBox>

namespace Platform {

class DesktopGroupBox : public QGroupBox, public DesktopControl {
    Q_OBJECT
public:
    explicit DesktopGroupBox(QWidget* parent = nullptr);

    QString Caption() const { return title(); }
    void SetCaption(const QString& caption) { setTitle(caption); }

signals:
    void Opening();

protected:
    void RaiseOpening() override { emit Opening(); }
};

} // namespace Platform
