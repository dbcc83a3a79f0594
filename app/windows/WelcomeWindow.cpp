/*
 * Shows the welcome window modally and reports whether the user agreed. Prompt creates it and
 * waits; Continue sets mUserAgreed and closes, while a close without that flag makes CancelClosing
 * ask first, unless the application is quitting. CreateControls builds the form, and Event_Opening
 * adapts it to the platform and applies the colours through AppearanceChanged. Two canvases paint
 * through callbacks, and painting the agreement line stores mLinkRect, which the mouse handlers
 * need to find the link.
 */
#include "app/windows/WelcomeWindow.h"

#include "app/App.h"
#include "app/ProjectResources.h"
#include "app/windows/FormRows.h"
#include "app/windows/WelcomeLayout.h"
#include "controls/MBSExtensions.h"
#include "editor/menus/MenuWelcome.h"
#include "platform/Errors.h"
#include "platform/EventGuard.h"
#include "platform/Sparkle.h"
#include "platform/forms/DesktopButton.h"
#include "platform/forms/DesktopCanvas.h"
#include "platform/forms/DesktopControl.h"
#include "platform/forms/DesktopLabel.h"
#include "platform/forms/DesktopMenuBar.h"
#include "platform/forms/DesktopSeparator.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/SystemColors.h"

#include <QAction>
#include <QFontMetricsF>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>

#include <vector>

using Platform::ColorGroup;
using Platform::DesktopButton;
using Platform::DesktopCanvas;
using Platform::DesktopLabel;
using Platform::DesktopSeparator;
using StartupWindows::LabelRow;
using StartupWindows::Required;
using Align = Platform::DesktopLabel::TextAlignments;
namespace SystemColors = Platform::SystemColors;

namespace {

constexpr StartupWindows::FrameRow kFrame{
    Platform::DesktopWindow::Types::MovableModal, "Welcome to Tessaly", 64, 64, 800, 600, false};
constexpr LabelRow kTitle{"TitleLabel", "Welcome to Tessaly", 20, 20, 760, 60, 40, true, Align::Center, false, true, 0};
constexpr LabelRow kDescription{"DescriptionLabel",
                                "The award-winning standard in advanced barcode design software for over 20 years.",
                                20,
                                124,
                                760,
                                24,
                                16,
                                false,
                                Align::Center,
                                false,
                                false,
                                2};
constexpr StartupWindows::CanvasRow kSeparator{"Separator1", 100, 92, 600, 20, 1};
// Centred across the window, 360 + 80 / 2 = 400 of 800, and 20 above the bottom edge, since 560 +
// 20 = 580 of 600.
constexpr StartupWindows::ButtonRow kContinue{
    "ContinueButton", "Continue", 360, 560, 80, 20, true, false, false, true, 5};
// This canvas ends at 160 + 350 = 510, the agreement line takes 528 to 548 and Continue starts at
// 560. Making one taller means moving what stands below it.
constexpr StartupWindows::CanvasRow kScreenshot{"ScreenshotCanvas", 20, 160, 760, 350, 3};
constexpr StartupWindows::CanvasRow kCopyright{"Copyright", 20, 528, 760, 20, 6};

// The screenshot's shadow: 5 down, black at opacity 128 of 255, blurred by 10.
constexpr double kShadowDown = 5;
// Tied to WelcomeLayout::PictureMargin: raising this or the offset without raising the margin lets
// the canvas edge cut the shadow off.
constexpr double kShadowBlur = 10;
// The agreement line's font: the small system face at 13 points.
constexpr double kLineFontSize = 13;

// One box pass of the radius along the rows (or columns) of an alpha picture.
void BoxPass(QImage& alpha, int radius, bool alongRows)
{
    const int w = alpha.width();
    const int h = alpha.height();
    const int lines = alongRows ? h : w;
    const int length = alongRows ? w : h;
    // Holds the line as it was before the pass. The loop below overwrites the picture while the
    // running sum still needs the old values.
    std::vector<int> source(static_cast<std::size_t>(length));
    for (int line = 0; line < lines; ++line) {
        // Hides the direction from the loops: along rows i is the x position and line the y
        // position, along columns the other way round.
        auto at = [&](int i) -> uchar& { return alongRows ? alpha.scanLine(line)[i] : alpha.scanLine(i)[line]; };
        for (int i = 0; i < length; ++i) {
            source[static_cast<std::size_t>(i)] = at(i);
        }
        int sum = 0;
        // The sum for position 0. Positions outside the line count as zero, so the shadow fades
        // towards the picture's edge.
        for (int i = -radius; i <= radius; ++i) {
            sum += (i >= 0 && i < length) ? source[static_cast<std::size_t>(i)] : 0;
        }
        const int span = 2 * radius + 1;
        for (int i = 0; i < length; ++i) {
            // With radius 1 the values 0, 0, 128, 128 become 0, 42, 85, 85; the last is lowered by
            // the zero beyond the end. An average of bytes cannot exceed 255, so the cast loses
            // nothing but the fraction.
            at(i) = static_cast<uchar>(sum / span);
            const int out = i - radius;
            const int in = i + radius + 1;
            // Moves the window one step by dropping its first value and taking in the next, so the
            // cost for a pixel does not grow with the radius.
            sum -= (out >= 0) ? source[static_cast<std::size_t>(out)] : 0;
            sum += (in < length) ? source[static_cast<std::size_t>(in)] : 0;
        }
    }
}

// The shadow of a rectangle of that size, blurred, in a picture padded by the
// blur on every side (its top left stands at minus the blur).
QImage ShadowPicture(const QSizeF& size, double devicePixelRatio)
{
    const double pad = kShadowBlur;
    // A rectangle of 500 by 320 on a screen of ratio 2 gives (520, 340) * 2, a picture of 1040 by
    // 680 pixels.
    const QSize pixels = (QSizeF(size.width() + 2 * pad, size.height() + 2 * pad) * devicePixelRatio).toSize();
    QImage alpha(pixels.expandedTo(QSize(1, 1)), QImage::Format_Alpha8);
    // A new QImage holds undefined pixels, which would show up as noise around the shadow.
    alpha.fill(0);
    {
        // The inner block ends the painter before the passes write to the pixels directly.
        QPainter painter(&alpha);
        // Scaled by hand, because the picture gets its own ratio only at the end; setting that
        // ratio already would scale the drawing twice.
        painter.scale(devicePixelRatio, devicePixelRatio);
        painter.fillRect(QRectF(pad, pad, size.width(), size.height()), QColor(0, 0, 0, 128));
    }
    // Three box passes come close to a Gaussian blur.
    const int radius = std::max(1, static_cast<int>(kShadowBlur * devicePixelRatio / 3));
    // At ratio 1 the radius is 10 / 3 cut to 3, and three passes spread the edge by 9 pixels,
    // inside the pad of 10. At ratio 2 it is 6, spreading by 18 inside a pad of 20.
    for (int pass = 0; pass < 3; ++pass) {
        BoxPass(alpha, radius, true);
        BoxPass(alpha, radius, false);
    }
    // With the ratio set, drawing the picture at a point shows it at its size in points, pad
    // included.
    alpha.setDevicePixelRatio(devicePixelRatio);
    return alpha;
}

QFont LineFont()
{
    return Platform::ControlFont(QStringLiteral("SmallSystem"), kLineFontSize);
}

WelcomeLayout::TextMeasurer Measurer(const QFont& font)
{
    QFont underlined = font;
    underlined.setUnderline(true);
    const QFontMetricsF plain(font);
    const QFontMetricsF link(underlined);
    // Both metrics are captured by value, so the measurer stays valid after this function's fonts
    // are gone.
    return {[plain, link](const QString& text, bool underline) {
                return underline ? link.horizontalAdvance(text) : plain.horizontalAdvance(text);
            },
            plain.height()};
}

} // namespace

bool WelcomeWindow::Prompt()
{
    QPointer<WelcomeWindow> window = DesktopWindow::Create<WelcomeWindow>();
    bool agreed = false;
    WelcomeWindow* raw = window;
    // A quit ends the modal loop at once and closes the window only after
    // this returns: the handler goes with this call, so it never writes to
    // the ended frame.
    const QObject thisCall;
    // The answer is copied out while the window is closing, because the window may no longer exist
    // when ShowModal returns.
    connect(raw, &DesktopWindow::Closing, &thisCall, [&agreed, raw] { agreed = raw->UserAgreed(); });
    raw->ShowModal();
    // Still false if the loop ended before Closing was emitted, so a quit counts as not agreed.
    return agreed;
}

ColorGroup WelcomeWindow::textColor()
{
    return SystemColors::NamedOr(QStringLiteral("textColor"), [] { return ColorGroup(SystemColors::TextColor()); });
}

ColorGroup WelcomeWindow::linkColor()
{
    return SystemColors::NamedOr(QStringLiteral("linkColor"), [] { return ColorGroup(QColor(0, 0, 255)); });
}

void WelcomeWindow::CreateControls()
{
    SetBackgroundColor(ColorGroup(QColor(255, 255, 255)));
    SetMenuBar(MainMenu::MenuWelcome::Instance());
    // Its background is the desktop's until the appearance chooses white.
    StartupWindows::ApplyFrame(*this, kFrame);

    StartupWindows::AddLabel(*this, kTitle, ColorGroup(QColor(0, 0, 0)));

    StartupWindows::AddSeparator(*this, kSeparator);

    StartupWindows::AddLabel(*this, kDescription, ColorGroup(QColor(0, 0, 0)));

    StartupWindows::PaintedCanvas* screenshot = StartupWindows::AddPaintedCanvas(*this, kScreenshot);
    screenshot->PaintWith = [this](QPainter& painter, const QSizeF& size) { ScreenshotCanvas_Paint(painter, size); };

    DesktopButton* button = StartupWindows::AddButton(*this, kContinue);
    button->SetDefault(true);
    connect(button, &DesktopButton::Pressed, this, [this] {
        // Must come before Close(): CancelClosing reads the flag and would otherwise ask whether
        // to leave after the user has agreed.
        mUserAgreed = true;
        Close();
    });

    StartupWindows::PaintedCanvas* line = StartupWindows::AddPaintedCanvas(*this, kCopyright);
    // Without tracking, Qt sends move events only while a button is held, and the cursor would not
    // change over the link.
    line->setMouseTracking(true);
    line->PaintWith = [this](QPainter& painter, const QSizeF& size) { Copyright_Paint(painter, size); };
    line->MouseDownHandler = [this](double x, double y) { return Copyright_MouseDown(x, y); };
    line->MouseMoveHandler = [this](double x, double y) { Copyright_MouseMove(x, y); };
    line->MouseExitHandler = [this] { Copyright_MouseExit(); };

    // The desktop's key for closing a window closes it as its close box does:
    // before the agreement it asks first.
    auto* close = new QAction(this);
    close->setShortcut(Platform::MenuShortcutKeys(QStringLiteral("Cmd+W")));
    close->setShortcutContext(Qt::WindowShortcut);
    connect(close, &QAction::triggered, this, [this] { Platform::RunGuarded([this] { Close(); }); });
    // A shortcut works only once its action belongs to a widget, here the window.
    addAction(close);

    connect(this, &DesktopWindow::Opening, this, &WelcomeWindow::Event_Opening);
    connect(this, &DesktopWindow::Closing, this, [] { Sparkle::ModalClosed(); });
}

void WelcomeWindow::Event_Opening()
{
    Sparkle::ModalOpened();
    try {
        MBSExtensions::MakeFullSizeContentView(*this);
        // Moves the title from 20 to 30 to suit the full-size content view. If the call above
        // throws, this line is skipped with it, so the title moves only when the view has changed.
        TitleLabel()->SetTop(TitleLabel()->Top() + 10);
    } catch (const Platform::RuntimeException&) {
        // The title stays where the form put it.
    }
    SetHasCloseButton(true);
    SetMenuBar(MainMenu::MenuWelcome::Instance());
    // Its one menu, File with Quit, has nothing to offer before the agreement:
    // it is hidden, and so is the bar that would be left empty.
    if (Platform::MenuItem* file = MainMenu::MenuWelcome::Instance()->Child(QStringLiteral("FileMenu"))) {
        file->SetVisible(false);
    }
    if (QWidget* bar = menuWidget()) {
        // Read before the bar is hidden and set again afterwards, because hiding the bar changes
        // the room left for the content. The form's positions count on that size staying the same.
        const QSize content = ContentArea()->size();
        bar->hide();
        SetContentSize(content.width(), content.height());
    }
    // The hidden menu's Quit keeps its key in the window, where it quits as
    // the command does everywhere.
    if (Platform::MenuItem* quit = MainMenu::MenuWelcome::Instance()->Lookup(QStringLiteral("FileQuit"))) {
        // The action is shared with the menu, which is only hidden, and the window does not take
        // ownership of it.
        addAction(quit->Action());
    }
    // Run once by hand so that the colours fit the current appearance from the start, without
    // waiting for it to change.
    static_cast<Platform::AppearanceChangedHandler*>(this)->AppearanceChanged();
}

void WelcomeWindow::AppearanceChanged()
{
    if (Platform::Appearance::IsDarkMode()) {
        SetBackgroundColor(ColorGroup());
    } else if (WelcomeLayout::WantsWhiteBackground(SystemColors::TextColor())) {
        SetBackgroundColor(ColorGroup(QColor(255, 255, 255)));
    } else {
        SetBackgroundColor(ColorGroup());
    }
    // Replaces the black the form gave both labels. The agreement line needs no such step, as it
    // asks for its colours at every paint.
    TitleLabel()->SetTextColor(textColor());
    DescriptionLabel()->SetTextColor(textColor());
}

bool WelcomeWindow::CancelClosing(bool appQuitting)
{
    // False lets the window close. A quit must not be held up by the question, and Continue has
    // already answered it.
    if (appQuitting || mUserAgreed) {
        return false;
    }
    Platform::MessageDialogRequest request;
    request.Title = QStringLiteral("Tessaly");
    request.Message = QStringLiteral("Are you sure you want to close?");
    request.Explanation =
        QStringLiteral("You must go back and agree to terms of the license agreement to use the software.");
    request.ActionCaption = QStringLiteral("Go Back");
    request.AlternateCaption = QStringLiteral("&Quit");
    request.AlternateVisible = true;
    // With no cancel button two answers are offered, and the return below lets the window close on
    // whatever is not Action.
    request.CancelVisible = false;
    const Platform::MessageDialogButton pressed = Platform::Dialogs::Current().ShowMessage(request, this);
    // Go Back keeps the window; Quit lets it close without agreement, and the
    // one who asked (the start-up) quits.
    return pressed == Platform::MessageDialogButton::Action;
}

void WelcomeWindow::ScreenshotCanvas_Paint(QPainter& painter, const QSizeF& size)
{
    // Chosen at every paint, so a repaint after a change of appearance shows the matching picture.
    const QImage picture =
        Platform::Appearance::IsDarkMode() ? ProjectResources::WelcomeMacDark() : ProjectResources::WelcomeMacLight();
    if (picture.isNull()) {
        return;
    }
    const QSizeF own = picture.deviceIndependentSize();
    const QRectF place = WelcomeLayout::ScreenshotPlacement(size.width(), size.height(), own.width(), own.height());
    // The shadow is built in device pixels, so it needs the ratio of the device being painted on;
    // 1 stands in when the painter has none.
    const double ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::Antialiasing);
    // Drawn first so that the picture covers its middle. For a picture of 500 by 320 at (130, 15)
    // the shadow image goes to (120, 10); its rectangle begins 10 further in, at (130, 20), 5
    // below the picture. The image is 340 high and so ends at 350, exactly the canvas's lower
    // edge.
    painter.drawImage(place.topLeft() + QPointF(-kShadowBlur, kShadowDown - kShadowBlur),
                      ShadowPicture(place.size(), ratio));
    painter.drawImage(place, picture);
}

void WelcomeWindow::Copyright_Paint(QPainter& painter, const QSizeF& size)
{
    const QFont font = LineFont();
    // Laid out anew at every paint from the current width, so the line stays centred when the
    // canvas changes size.
    const WelcomeLayout::AgreementLine line = WelcomeLayout::LayOutAgreementLine(size.width(), Measurer(font));
    // drawText places text by its baseline. One ascent down puts the top of the text at 0, where
    // the link's rectangle begins.
    const double baseline = QFontMetricsF(font).ascent();
    for (std::size_t i = 0; i < WelcomeLayout::AgreementPieces.size(); ++i) {
        const bool link = i == WelcomeLayout::LinkPiece;
        QFont pieceFont = font;
        pieceFont.setUnderline(link);
        painter.setFont(pieceFont);
        painter.setPen(link ? linkColor().Value() : textColor().Value());
        if (link) {
            // The mouse handlers test against this copy, so clicks go by the line as it was last
            // drawn.
            mLinkRect = line.Link;
        }
        painter.drawText(QPointF(line.Left[i], baseline), WelcomeLayout::AgreementPieces[i]);
    }
}

bool WelcomeWindow::Copyright_MouseDown(double x, double y)
{
    // A press beside the link, or before the first paint, opens nothing and returns false.
    if (!WelcomeLayout::LinkHit(mLinkRect, x, y)) {
        return false;
    }
    ShowLicenseAgreement();
    return true;
}

void WelcomeWindow::Copyright_MouseMove(double x, double y)
{
    // Uses the same test as the press, so the hand shows exactly where a click opens the
    // agreement.
    Copyright()->setCursor(WelcomeLayout::LinkHit(mLinkRect, x, y) ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void WelcomeWindow::Copyright_MouseExit()
{
    // A widget keeps the cursor it was given, so without this the hand could show again when the
    // pointer comes back away from the link, until the next move.
    Copyright()->setCursor(Qt::ArrowCursor);
}

void WelcomeWindow::ShowLicenseAgreement()
{
    // Without an application object a click on the link has no effect.
    if (App* app = App::Instance()) {
        app->ShowLicenseAgreement(QStringLiteral("welcome/license"));
    }
}

DesktopLabel* WelcomeWindow::TitleLabel() const
{
    // The string must match the name in kTitle. Like the accessors below, this throws when the
    // control is missing or of another kind and does not return null.
    return Required<DesktopLabel>(*this, QStringLiteral("TitleLabel"));
}

DesktopSeparator* WelcomeWindow::Separator1() const
{
    return Required<DesktopSeparator>(*this, QStringLiteral("Separator1"));
}

DesktopLabel* WelcomeWindow::DescriptionLabel() const
{
    return Required<DesktopLabel>(*this, QStringLiteral("DescriptionLabel"));
}

DesktopCanvas* WelcomeWindow::ScreenshotCanvas() const
{
    return Required<DesktopCanvas>(*this, QStringLiteral("ScreenshotCanvas"));
}

DesktopButton* WelcomeWindow::ContinueButton() const
{
    return Required<DesktopButton>(*this, QStringLiteral("ContinueButton"));
}

DesktopCanvas* WelcomeWindow::Copyright() const
{
    // Made as a PaintedCanvas and returned as its base class, which is enough for setting the
    // cursor.
    return Required<DesktopCanvas>(*this, QStringLiteral("Copyright"));
}
