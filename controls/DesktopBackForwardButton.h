#pragma once
// Two segments for stepping back and forward, shown as left and right
// chevrons ("<" and ">" where symbol images are not used). Each direction
// keeps its enabled state; presses raise PressedBack or PressedForward.

#include "platform/forms/DesktopSegmentedButton.h"

namespace Controls {

class DesktopBackForwardButton : public Platform::DesktopSegmentedButton {
    Q_OBJECT
public:
    explicit DesktopBackForwardButton(QWidget* parent = nullptr);

    bool BackEnabled() const { return mBackEnabled; }
    void SetBackEnabled(bool v);
    bool ForwardEnabled() const { return mForwardEnabled; }
    void SetForwardEnabled(bool v);

signals:
    void PressedBack();
    void PressedForward();

protected:
    void RaiseOpening() override;

private:
    void AddSymbolSegment(const QString& caption, const QString& symbol, const QString& description, bool enabled);
    void SegmentPressed(std::int64_t index);
    // Keeps a direction's state and, once both segments exist, its segment's.
    void SetDirectionEnabled(bool& flag, std::int64_t segment, bool v);
    bool mBackEnabled = false;
    bool mForwardEnabled = false;
};

} // namespace Controls
