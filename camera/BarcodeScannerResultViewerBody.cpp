/*
 * Builds the pane's canvas and three labels and keeps them in step with the setters. A new picture
 * is only stored and a refresh asked for; the paint handler then works out its place from the
 * canvas size of that moment. The value is kept in full in a member while its label may hold a
 * shortened form. The error label and the canvas take turns in the same area, and that label gets
 * its place there only when its Opening signal arrives.
 */
#include "camera/BarcodeScannerResultViewerBody.h"

#include "platform/Graphics.h"
#include "platform/Picture.h"

#include <QFontMetricsF>
#include <algorithm>
#include <cmath>

using namespace Platform;

namespace {

const QColor kBlack(Qt::black);

DesktopLabel* NewLabel(BarcodeScannerResultViewerBody* body, const char* name, int top, int width, int height,
                       bool top_lock)
{
    auto* label = new DesktopLabel(body);
    label->SetName(QString::fromLatin1(name));
    label->SetTextColor(ColorGroup(kBlack));
    label->SetBounds(0, top, width, height);
    label->SetLocks(true, top_lock, true, true);
    label->SetTextAlignment(DesktopLabel::TextAlignments::Center);
    label->SetSelectable(true);
    return label;
}

} // namespace

BarcodeScannerResultViewerBody::BarcodeScannerResultViewerBody(QWidget* parent)
    : DesktopContainer(parent), mPreviewCanvas(new DesktopCanvas(this))
{
    // The controls fill the height of 144: canvas 0 to 90, symbology 102 to 124, value 126 to 144.
    SetBounds(0, 0, 300, 144);
    SetAllowFocus(false);

    mPreviewCanvas->SetName(QStringLiteral("PreviewCanvas"));
    mPreviewCanvas->SetBounds(0, 0, 300, 90);
    mPreviewCanvas->SetLocks(true, true, true, true);
    mPreviewCanvas->SetAllowFocus(false);
    mPreviewCanvas->SetTabIndex(0);
    mPreviewCanvas->PaintHandler = [this](Graphics& g, const QRect&) { PreviewCanvas_Paint(g); };
    AddControl(mPreviewCanvas);

    mSymbologyLabel = NewLabel(this, "SymbologyLabel", 102, 296, 22, false);
    mSymbologyLabel->SetFontSize(16);
    mSymbologyLabel->SetBold(true);
    mSymbologyLabel->SetMultiline(true);
    mSymbologyLabel->SetTabIndex(2);
    AddControl(mSymbologyLabel);

    mValueLabel = NewLabel(this, "ValueLabel", 126, 296, 18, false);
    mValueLabel->SetFontName(QStringLiteral("SmallSystem"));
    mValueLabel->SetMultiline(true);
    mValueLabel->SetTabIndex(3);
    connect(mValueLabel, &DesktopLabel::Opening, this, &BarcodeScannerResultViewerBody::ValueLabel_Opening);
    AddControl(mValueLabel);

    // Starts just above the pane, at -90 with a height of 90, until ErrorLabel_Opening moves it
    // over the canvas.
    mErrorLabel = NewLabel(this, "ErrorLabel", -90, 300, 90, true);
    mErrorLabel->SetFontSize(18);
    mErrorLabel->SetBold(true);
    mErrorLabel->SetText(QStringLiteral("NOT SUPPORTED"));
    mErrorLabel->SetTabIndex(1);
    mErrorLabel->SetVisible(false);
    connect(mErrorLabel, &DesktopLabel::Opening, this, &BarcodeScannerResultViewerBody::ErrorLabel_Opening);
    AddControl(mErrorLabel);
}

void BarcodeScannerResultViewerBody::SetError(bool v)
{
    mErrorLabel->SetVisible(v);
    mPreviewCanvas->SetVisible(!v);
}

void BarcodeScannerResultViewerBody::SetPreview(std::shared_ptr<Picture> picture)
{
    // This compares the pointers, not the images, so drawing into the held picture and setting it
    // again asks for no refresh.
    if (picture == mPreview) {
        return;
    }
    mPreview = std::move(picture);
    mPreviewCanvas->Refresh(false);
}

void BarcodeScannerResultViewerBody::SetValue(const QString& text)
{
    if (text == mValue) {
        return;
    }
    mValue = text;
    // The full text goes in first because CompactLabel measures and cuts what the label holds.
    mValueLabel->SetText(text);
    CompactLabel(*mValueLabel);
}

// Cuts from the end and drops spaces left before the ellipsis: with room for "ABC…" but not for
// "ABC D…", "ABC DE" ends as "ABC…". The last try is the ellipsis alone; if that is too wide as
// well, SetText is never reached.
void BarcodeScannerResultViewerBody::CompactLabel(DesktopLabel& label)
{
    const QFontMetricsF metrics(label.DesignedFont());
    const double room = static_cast<double>(label.Width());
    QString text = label.Text();
    if (metrics.horizontalAdvance(text) <= room) {
        return;
    }
    const QString ellipsis(QChar(0x2026));
    while (!text.isEmpty()) {
        text.chop(1);
        while (!text.isEmpty() && text.back().isSpace()) {
            text.chop(1);
        }
        if (metrics.horizontalAdvance(text + ellipsis) <= room) {
            label.SetText(text + ellipsis);
            return;
        }
    }
}

QRect BarcodeScannerResultViewerBody::PreviewPlace(double canvasWidth, double canvasHeight, int pictureWidth,
                                                   int pictureHeight)
{
    if (canvasWidth <= 0 || canvasHeight <= 0) {
        return {};
    }
    // The larger shrink factor wins, and the 1.0 prevents enlarging. A 600 by 120 picture in a 300
    // by 90 canvas gives 2 and 1.33, so it is drawn 300 by 60 at x 0, y 15.
    const double s = std::max({1.0, pictureWidth / canvasWidth, pictureHeight / canvasHeight});
    const auto w = static_cast<int>(std::lround(pictureWidth / s));
    const auto h = static_cast<int>(std::lround(pictureHeight / s));
    if (w <= 1 || h <= 1) {
        return {};
    }
    const int x = static_cast<int>(std::trunc(canvasWidth - w)) / 2;
    const int y = static_cast<int>(std::trunc(canvasHeight - h)) / 2;
    return QRect(x, y, w, h);
}

void BarcodeScannerResultViewerBody::PreviewCanvas_Paint(Graphics& g)
{
    if (!mPreview) {
        return;
    }
    const QRect place = PreviewPlace(g.Width(), g.Height(), mPreview->Width(), mPreview->Height());
    if (place.isEmpty()) {
        return;
    }
    g.DrawPicture(*mPreview, place.x(), place.y(), place.width(), place.height(), 0, 0, mPreview->Width(),
                  mPreview->Height());
}

// Alpha 153 of 255 makes the text 60 percent opaque, replacing the solid black from NewLabel.
void BarcodeScannerResultViewerBody::ValueLabel_Opening()
{
    QColor light(Qt::black);
    QColor dark(Qt::white);
    light.setAlpha(255 - 102);
    dark.setAlpha(255 - 102);
    mValueLabel->SetTextColor(ColorGroup(light, dark));
}

void BarcodeScannerResultViewerBody::ErrorLabel_Opening()
{
    mErrorLabel->SetBounds(mPreviewCanvas->Left(), mPreviewCanvas->Top(), mPreviewCanvas->Width(),
                           mPreviewCanvas->Height());
    mErrorLabel->AnchorIn(size());
}
