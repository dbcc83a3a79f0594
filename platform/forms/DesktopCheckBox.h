#pragma once
// Check box with two or three visual states. ValueChanged is raised for
// changes by code as for the user's. In the dark appearance the indicator's
// frame is drawn in the frame colour (with the keyboard focus, the highlight)
// moved towards the text colour until it stands out from what the check box
// stands on.

#include "platform/forms/DesktopControl.h"

#include <QCheckBox>

namespace Platform {

class DesktopCheckBox : public QCheckBox, public DesktopControl {
    Q_OBJECT
public:
    enum class VisualStates : std::int64_t { Unchecked = 0, Checked = 1, Indeterminate = 2 };

    explicit DesktopCheckBox(QWidget* parent = nullptr);

    QString Caption() const { return mRefused ? mCaption : text(); }
    void SetCaption(const QString& caption);
    bool Value() const { return checkState() == Qt::Checked; }
    void SetValue(bool v) { SetVisualState(v ? VisualStates::Checked : VisualStates::Unchecked); }
    VisualStates VisualState() const;
    void SetVisualState(VisualStates state);
    // The caption's colour; unset, the desktop's window text colour.
    ColorGroup TextColor() const { return ColorRole(QPalette::WindowText); }
    void SetTextColor(const ColorGroup& color) { SetColorRole(QPalette::WindowText, color); }
    // The colour the indicator's frame is drawn in now; invalid where the
    // style's own frame is kept (the light appearance).
    QColor IndicatorFrameColor() const;

    // A value shown as written and refused: the mixed state, the caption
    // followed by mark in the rejected text colour and the box widened to show it whole, up to maxWidth
    // (the caption's font fitted to what is left), tip as its tooltip, until
    // a click or code gives the box a value. A click from the mixed state
    // ticks the box; no click comes back to it.
    void ShowRefused(const QString& mark, const QString& tip, std::int64_t maxWidth);
    bool ShowsRefused() const { return mRefused; }

signals:
    void Opening();
    void ValueChanged();

protected:
    void RaiseOpening() override { emit Opening(); }
    int TextOverflow(const QFont& font) const override;
    void paintEvent(QPaintEvent* event) override;
    void nextCheckState() override;

private:
    void EndRefused();

    QString mCaption;
    QString mMark;
    bool mRefused = false;
    std::int64_t mWidthShown = 0;
    QString mTipShown;
    ColorGroup mColorShown;
};

} // namespace Platform
