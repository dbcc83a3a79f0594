#pragma once
// A small picture showing whether a setting passes a check: fail, warning or
// pass. Outside the pass state the message is its tooltip and a click shows
// the message and the explanation. It takes its size from the pass picture
// when it opens; its owner decides when to hide it.

#include "platform/forms/DesktopCanvas.h"

#include <cstdint>

namespace Controls {

class WarningIndicator : public Platform::DesktopCanvas {
    Q_OBJECT
public:
    enum VisualStates : std::int64_t { Fail = 0, Warning = 1, Pass = 2 };

    explicit WarningIndicator(QWidget* parent = nullptr);

    std::int64_t VisualState() const { return mVisualState; }
    void SetVisualState(std::int64_t state);
    bool IsPass() const { return mVisualState == Pass; }
    void SetPass(bool pass) { SetVisualState(pass ? Pass : Fail); }
    QString Message() const { return mMessage; }
    void SetMessage(const QString& message);
    QString Explanation() const { return mExplanation; }
    void SetExplanation(const QString& explanation) { mExplanation = explanation; }
    bool HasWarningMessage() const { return !mMessage.isEmpty() || !mExplanation.isEmpty(); }
    QString WarningMessage() const;

protected:
    void RaiseOpening() override;
    void Paint(Platform::Graphics& g, const QRect& area) override;
    bool MouseDown(double x, double y) override;
    void MouseMove(double x, double y) override;

private:
    void UpdateTooltip();
    std::int64_t mVisualState = Fail;
    QString mMessage;
    QString mExplanation;
};

} // namespace Controls
