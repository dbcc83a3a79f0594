#pragma once
// What the two What's New windows share: an 800-point document window that
// cannot be resized, white above a 46-point bottom band in the light
// appearance with a one-pixel line along the band's top, a default Continue
// button that closes it, File > Close, and Help > What's New disabled while
// it is in front. The content extends under the title bar when it opens; the
// window then moves its top controls down and applies its colours.

#include "platform/forms/Appearance.h"
#include "platform/forms/DesktopWindow.h"
#include "platform/forms/SystemColors.h"

#include <QColor>
#include <QSizeF>

class QPainter;

namespace Platform {
class DesktopButton;
class DesktopLabel;
} // namespace Platform

class WhatsNewWindow : public Platform::DesktopWindow, public Platform::AppearanceChangedHandler {
    Q_OBJECT
public:
    static constexpr double BandHeight = 46;

    // The least contrast of a legible text on the window.
    static constexpr double kLegibleContrast = Platform::SystemColors::kLegibleContrast;

    // Black in the light appearance, the palette's text colour in the dark one.
    static Platform::ColorGroup labelColor();
    // The desktop's "secondaryLabelColor", else (128, 128, 128) light and (160, 160, 160) dark;
    // in the dark appearance the opaque colour it is drawn as on the background (the
    // palette's window colour when none is given), moved towards the text colour
    // until it is legible there.
    static Platform::ColorGroup secondaryLabelColor(const QColor& background = QColor());
    // The desktop's "separatorColor", else the frame colour at this moment.
    static Platform::ColorGroup separatorColor();

    // Paints the background of a drawing area of that size: white down to the
    // band in the light appearance, then the line, one device pixel high, from
    // x 0 to the width minus 1, in the separator colour.
    static void PaintBackground(QPainter& painter, const QSizeF& size, double devicePixelRatio);

    Platform::DesktopLabel* TitleLabel() const;
    // Feature line 1 and on.
    Platform::DesktopLabel* FeatureDescription(int number) const;
    Platform::DesktopButton* ContinueButton() const;

protected:
    WhatsNewWindow();

    // The frame: title "What’s New in Tessaly", 800 by the height, close and
    // minimise buttons only, centred on the main screen.
    void ApplyFrame(int height);
    // The default button "Continue" at its place; pressing it closes the window.
    Platform::DesktopButton* AddContinueButton(int left, int top, std::int64_t tabIndex);
    // The moves of the top controls once the content runs under the title bar.
    virtual void MoveTopControls() = 0;
    // The colour drawn behind the texts above the band: white in the light
    // appearance, else the background of the content area or the window under it.
    QColor DrawnBackground() const;

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Event_Opening();
    void Event_MenuBarSelected();
};

// Whether the window is one of the two What's New windows.
bool IsWhatsNewWindow(const Platform::DesktopWindow* window);
