#pragma once
// Stand-in for the guide's details page, with the surface the guide window
// uses of it: the symbology shown (its display name and description), Back
// and Make Barcode buttons, Escape and Ctrl+[ to go back, Return and Enter to
// make the barcode, every key offered to the holder first. The real details
// page replaces it.

#include "catalogue/Symbology.h"
#include "platform/forms/Appearance.h"
#include "platform/forms/DesktopContainer.h"

#include <functional>
#include <memory>

namespace Platform {
class DesktopButton;
class DesktopLabel;
} // namespace Platform

namespace GuideStandIns {

class SymbologyDetails : public Platform::DesktopContainer, public Platform::AppearanceChangedHandler {
    Q_OBJECT
public:
    explicit SymbologyDetails(QWidget* parent = nullptr);

    std::shared_ptr<Zephral::Symbology> Value() const { return mValue; }
    void SetValue(const std::shared_ptr<Zephral::Symbology>& symbology);

    void AppearanceChanged() override;

    // Offered every key first (the key as text); true ends the page's handling.
    std::function<bool(const QString& key)> KeyDown;

    Platform::DesktopButton* BackButton() const { return mBack; }
    Platform::DesktopButton* MakeButton() const { return mMake; }

signals:
    // Raised at the end of the page's own opening.
    void PageOpening();
    void GoBack();
    void MakeBarcode();

protected:
    void RaiseOpening() override;
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    std::shared_ptr<Zephral::Symbology> mValue;
    Platform::DesktopLabel* mTitle;
    Platform::DesktopLabel* mDescription;
    Platform::DesktopButton* mBack;
    Platform::DesktopButton* mMake;
};

} // namespace GuideStandIns
