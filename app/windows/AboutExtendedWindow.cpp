/*
 * Creates the controls from constant rows, then finishes them in two stages: each label fetches
 * its text when it opens, and the window's own opening arranges the buttons and sets the label
 * colours. AppearanceChanged is the one place that colours the labels, both at opening and on
 * later changes of appearance. The background above the bottom band is painted from an event
 * filter on the content area, beneath the labels and the icon.
 */
#include "app/windows/AboutExtendedWindow.h"

#include "app/AboutWindow.h"
#include "app/windows/AboutLayout.h"
#include "app/windows/FormRows.h"
#include "platform/forms/DesktopButton.h"
#include "platform/forms/DesktopCanvas.h"
#include "platform/forms/DesktopLabel.h"
#include "platform/forms/SingleWindow.h"
#include "platform/forms/SystemColors.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPainter>

using Platform::ColorGroup;
using Platform::DesktopButton;
using Platform::DesktopCanvas;
using Platform::DesktopLabel;
using StartupWindows::ButtonRow;
using StartupWindows::LabelRow;
using StartupWindows::Required;
using Align = Platform::DesktopLabel::TextAlignments;
namespace SystemColors = Platform::SystemColors;

namespace {

constexpr LabelRow kName{"ApplicationLabel", "", 276, 63, 284, 35, 28, false, Align::Default, true, false, 1};
constexpr LabelRow kVersion{"VersionLabel", "", 276, 102, 284, 20, 0, true, Align::Default, true, false, 2};
constexpr LabelRow kCopyright{"CopyrightLabel", "", 276, 197, 284, 56, 9, false, Align::Default, true, true, 3};
constexpr StartupWindows::CanvasRow kIcon{"IconCanvas", 25, 28, 220, 220, 6};

// The buttons keep to the bottom right corner.
constexpr ButtonRow kAcknowledgments{
    "AcknowledgmentsButton", "Acknowledgments", 251, 285, 150, 20, false, false, true, true, 4};
constexpr ButtonRow kLicenseAgreement{
    "LicenseAgreementButton", "License Agreement", 411, 285, 150, 20, false, false, true, true, 5};

} // namespace

AboutExtendedWindow* AboutExtendedWindow::Instance()
{
    return Platform::SingleWindow<AboutExtendedWindow>();
}

ColorGroup AboutExtendedWindow::labelColor()
{
    return SystemColors::NamedOr(QStringLiteral("labelColor"), [] { return ColorGroup(SystemColors::TextColor()); });
}

ColorGroup AboutExtendedWindow::secondaryLabelColor()
{
    return SystemColors::NamedOr(QStringLiteral("secondaryLabelColor"),
                                 [] { return ColorGroup(SystemColors::TextColor()); });
}

ColorGroup AboutExtendedWindow::textBackgroundColor()
{
    return SystemColors::NamedOr(QStringLiteral("textBackgroundColor"),
                                 [] { return ColorGroup(QGuiApplication::palette().color(QPalette::Window)); });
}

void AboutExtendedWindow::CreateControls()
{
    StartupWindows::ApplyFrame(*this, {Types::Document, "", 64, 64, 580, 320, false});
    // The filter is what lets this class paint on the content area, which is a separate widget
    // with its own paint events.
    ContentArea()->installEventFilter(this);

    // Only a starting colour: AppearanceChanged replaces it on all three labels when the window
    // opens.
    const ColorGroup black(QColor(0, 0, 0));
    DesktopLabel* name = StartupWindows::AddLabel(*this, kName, black);
    connect(name, &DesktopLabel::Opening, this, [name] { name->SetText(AboutWindow::AppName()); });

    // The document is captured by value because the connection outlives this call and its
    // parameters.
    auto addButton = [this](const ButtonRow& row, AboutWindow::Document document) {
        connect(StartupWindows::AddButton(*this, row), &DesktopButton::Pressed, this,
                [document] { AboutWindow::ShowDocument(document); });
    };
    addButton(kAcknowledgments, AboutWindow::Document::Acknowledgments);
    addButton(kLicenseAgreement, AboutWindow::Document::LicenseAgreement);

    DesktopLabel* version = StartupWindows::AddLabel(*this, kVersion, black);
    version->SetFontName(QStringLiteral("SmallSystem"));
    version->SetSelectable(true);
    connect(version, &DesktopLabel::Opening, this,
            [version] { version->SetText(QStringLiteral("version ") + AboutWindow::DisplayVersion()); });

    DesktopLabel* copyright = StartupWindows::AddLabel(*this, kCopyright, black);
    copyright->SetFontName(QStringLiteral("SmallSystem"));
    // Locked to all four edges, so the notice takes up any change in the window's size.
    copyright->SetLocks(true, true, true, true);
    connect(copyright, &DesktopLabel::Opening, this, [copyright] { copyright->SetText(AboutWindow::Copyright()); });

    AddIconCanvas(kIcon);

    connect(this, &DesktopWindow::Opening, this, &AboutExtendedWindow::Event_Opening);
}

// Runs after CreateControls, as both steps look up controls by name. Which documents exist is
// asked here, not when the buttons are made.
void AboutExtendedWindow::Event_Opening()
{
    HideUnusedButtons();
    AppearanceChanged();
}

// Only gathers the facts and applies the result; the choice itself is made in ArrangeButtons. With
// acknowledgments alone, its button moves from 251 to 411 + 150 - 150 = 411, the place of the
// hidden licence button. In the other cases it gets its own left back.
void AboutExtendedWindow::HideUnusedButtons()
{
    DesktopButton* acknowledgments = AcknowledgmentsButton();
    DesktopButton* license = LicenseAgreementButton();
    // ArrangeButtons works on plain int rectangles, so the controls' wider coordinates are
    // narrowed here.
    const auto bounds = [](const DesktopButton* b) {
        return QRect(static_cast<int>(b->Left()), static_cast<int>(b->Top()), static_cast<int>(b->Width()),
                     static_cast<int>(b->Height()));
    };
    const AboutLayout::ButtonArrangement arrangement = AboutLayout::ArrangeButtons(
        AboutWindow::HasDocument(AboutWindow::Document::Acknowledgments),
        AboutWindow::HasDocument(AboutWindow::Document::LicenseAgreement), bounds(acknowledgments), bounds(license));
    acknowledgments->SetVisible(arrangement.AcknowledgmentsVisible);
    license->SetVisible(arrangement.LicenseAgreementVisible);
    acknowledgments->SetLeft(arrangement.AcknowledgmentsLeft);
}

// The colours are looked up anew on each call and not stored, so the labels take the values in
// force at that moment.
void AboutExtendedWindow::AppearanceChanged()
{
    ApplicationLabel()->SetTextColor(labelColor());
    CopyrightLabel()->SetTextColor(secondaryLabelColor());
    VersionLabel()->SetTextColor(secondaryLabelColor());
}

bool AboutExtendedWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ContentArea() && event->type() == QEvent::Paint) {
        // The painter lives only inside this block, so it has ended before the base class receives
        // the event; Qt allows one active painter on a widget at a time.
        QPainter painter(ContentArea());
        const QSizeF size = ContentArea()->size();
        // At the design height of 320 the fill ends at 320 - 48 = 272. The notice, which ends at
        // 253, lies on it, and the buttons, which start at 285, stand in the band below.
        painter.fillRect(QRectF(0, 0, size.width(), size.height() - BandHeight), textBackgroundColor().Value());
    }
    return AboutWindowBase::eventFilter(watched, event);
}

DesktopLabel* AboutExtendedWindow::ApplicationLabel() const
{
    return Required<DesktopLabel>(*this, QStringLiteral("ApplicationLabel"));
}

DesktopButton* AboutExtendedWindow::AcknowledgmentsButton() const
{
    return Required<DesktopButton>(*this, QStringLiteral("AcknowledgmentsButton"));
}

DesktopButton* AboutExtendedWindow::LicenseAgreementButton() const
{
    return Required<DesktopButton>(*this, QStringLiteral("LicenseAgreementButton"));
}

DesktopLabel* AboutExtendedWindow::VersionLabel() const
{
    return Required<DesktopLabel>(*this, QStringLiteral("VersionLabel"));
}

DesktopLabel* AboutExtendedWindow::CopyrightLabel() const
{
    return Required<DesktopLabel>(*this, QStringLiteral("CopyrightLabel"));
}

DesktopCanvas* AboutExtendedWindow::IconCanvas() const
{
    return Required<DesktopCanvas>(*this, QStringLiteral("IconCanvas"));
}
