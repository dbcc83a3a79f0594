#pragma once
// The welcome window: shown modally at start-up until the licence agreement
// is accepted. A title, a description, a screenshot that follows the
// appearance, a line saying that Continue means agreeing to the licence
// agreement (with a link to it), and Continue. Closing it otherwise asks
// whether to go back or quit.

#include "platform/forms/Appearance.h"
#include "platform/forms/DesktopWindow.h"

#include <QRectF>
#include <QSizeF>
#include <optional>

namespace Platform {
class DesktopButton;
class DesktopCanvas;
class DesktopLabel;
class DesktopSeparator;
} // namespace Platform

class QPainter;

class WelcomeWindow : public Platform::DesktopWindow, public Platform::AppearanceChangedHandler {
    Q_OBJECT
public:
    // Shows a new welcome window modally and returns, once it has closed,
    // whether the user pressed Continue.
    static bool Prompt();

    bool UserAgreed() const { return mUserAgreed; }
    // Where the link was last drawn in the agreement canvas; none before.
    std::optional<QRectF> LinkRect() const { return mLinkRect; }

    Platform::DesktopLabel* TitleLabel() const;
    Platform::DesktopSeparator* Separator1() const;
    Platform::DesktopLabel* DescriptionLabel() const;
    Platform::DesktopCanvas* ScreenshotCanvas() const;
    Platform::DesktopButton* ContinueButton() const;
    Platform::DesktopCanvas* Copyright() const;

    // The desktop's "textColor", else the text colour at this moment.
    static Platform::ColorGroup textColor();
    // The desktop's "linkColor", else opaque blue.
    static Platform::ColorGroup linkColor();

    void AppearanceChanged() override;

protected:
    void CreateControls() override;
    bool CancelClosing(bool appQuitting) override;

private:
    void Event_Opening();
    void ScreenshotCanvas_Paint(QPainter& painter, const QSizeF& size);
    void Copyright_Paint(QPainter& painter, const QSizeF& size);
    bool Copyright_MouseDown(double x, double y);
    void Copyright_MouseMove(double x, double y);
    void Copyright_MouseExit();
    void ShowLicenseAgreement();

    bool mUserAgreed = false;
    std::optional<QRectF> mLinkRect;
};
