#pragma once
// Check box with two or three visual states. ValueChanged is raised for
// changes by code as for the user's.

#include "platform/forms/DesktopControl.h"

#include <QCheckBox>

namespace Platform {

class DesktopCheckBox : public QCheckBox, public DesktopControl {
    Q_OBJECT
public:
    enum class VisualStates : std::int64_t { Unchecked = 0, Checked = 1, Indeterminate = 2 };

    explicit DesktopCheckBox(QWidget* parent = nullptr);

    QString Caption() const { return text(); }
    void SetCaption(const QString& caption)
    {
        setText(caption);
        FitText();
    }
    bool Value() const { return checkState() == Qt::Checked; }
    void SetValue(bool v) { SetVisualState(v ? VisualStates::Checked : VisualStates::Unchecked); }
    VisualStates VisualState() const;
    void SetVisualState(VisualStates state);
    // The caption's colour; unset, the desktop's window text colour.
    ColorGroup TextColor() const { return ColorRole(QPalette::WindowText); }
    void SetTextColor(const ColorGroup& color) { SetColorRole(QPalette::WindowText, color); }

signals:
    void Opening();
    void ValueChanged();

protected:
    void RaiseOpening() override { emit Opening(); }
    int TextOverflow(const QFont& font) const override;
};

} // namespace Platform
