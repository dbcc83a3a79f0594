#pragma once
// A small sheet showing a long job's progress as a bar, optionally with a
// Cancel button, its title's words inside it too. It keeps no state of its
// own: maximum and value live in the bar, and it reads cancelled once it
// holds no controls, which is so from the moment it closes, whoever closed
// it. It is not deleted on close, so its owner can still poll it; reads then
// give 0 and writes do nothing.

#include "platform/forms/DesktopButton.h"
#include "platform/forms/DesktopLabel.h"
#include "platform/forms/DesktopProgressBar.h"
#include "platform/forms/DesktopWindow.h"

namespace ProgressWindow {

class ProgressWindow : public Platform::DesktopWindow {
    Q_OBJECT
public:
    ProgressWindow(std::int64_t maximum, bool cancelable, const QString& title);

    std::int64_t MaximumValue() const;
    void SetMaximumValue(std::int64_t v);
    std::int64_t Value() const;
    void SetValue(std::int64_t v);
    bool Canceled() const;

    Platform::DesktopProgressBar* Bar() const;
    Platform::DesktopButton* CancelButton() const;
    // The title's words inside the window; none for a window without a title.
    Platform::DesktopLabel* Words() const;

protected:
    void CreateControls() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void WindowClosing();
    bool mCancelable;
    std::int64_t mMaximum;
    QString mTitle;
};

} // namespace ProgressWindow
