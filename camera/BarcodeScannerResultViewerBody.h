#pragma once
// The lower part of the scan result pane: the barcode redrawn from the result,
// scaled into its canvas, with the symbology's name in bold and the value,
// shortened to fit, below it; or an error text in the picture's place.

#include "platform/forms/DesktopCanvas.h"
#include "platform/forms/DesktopContainer.h"
#include "platform/forms/DesktopLabel.h"

#include <QRect>
#include <memory>

namespace Platform {
class Picture;
}

class BarcodeScannerResultViewerBody : public Platform::DesktopContainer {
    Q_OBJECT
public:
    explicit BarcodeScannerResultViewerBody(QWidget* parent = nullptr);

    // Whether the error text stands in the picture's place.
    bool Error() const { return mErrorLabel->Visible(); }
    void SetError(bool v);
    QString ErrorMessage() const { return mErrorLabel->Text(); }
    void SetErrorMessage(const QString& text) { mErrorLabel->SetText(text); }
    const std::shared_ptr<Platform::Picture>& Preview() const { return mPreview; }
    // The same picture object again asks for no redraw.
    void SetPreview(std::shared_ptr<Platform::Picture> picture);
    QString Symbology() const { return mSymbologyLabel->Text(); }
    void SetSymbology(const QString& text) { mSymbologyLabel->SetText(text); }
    // The full value, also while the label shows it shortened.
    const QString& Value() const { return mValue; }
    // A value equal to the one held changes nothing.
    void SetValue(const QString& text);

    // Shortens the label's text with a trailing "…" until it fits its width
    // on one line; a label too narrow even for that keeps its text.
    static void CompactLabel(Platform::DesktopLabel& label);

    // Where a picture of that size is drawn in a canvas of that size: shrunk
    // to fit with its proportions, never enlarged, centred; an empty rectangle
    // when it would be 1 point or less in either direction.
    static QRect PreviewPlace(double canvasWidth, double canvasHeight, int pictureWidth, int pictureHeight);

    Platform::DesktopCanvas* PreviewCanvas() const { return mPreviewCanvas; }
    Platform::DesktopLabel* SymbologyLabel() const { return mSymbologyLabel; }
    Platform::DesktopLabel* ValueLabel() const { return mValueLabel; }
    Platform::DesktopLabel* ErrorLabel() const { return mErrorLabel; }

private:
    void PreviewCanvas_Paint(Platform::Graphics& g);
    void ValueLabel_Opening();
    void ErrorLabel_Opening();

    std::shared_ptr<Platform::Picture> mPreview;
    QString mValue;
    Platform::DesktopCanvas* mPreviewCanvas;
    Platform::DesktopLabel* mSymbologyLabel;
    Platform::DesktopLabel* mValueLabel;
    Platform::DesktopLabel* mErrorLabel;
};
