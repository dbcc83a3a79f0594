#pragma once
// The "New Barcode" chooser: every symbology of the catalogue by its display
// name and by each of its alternate names, in one sorted list. OK, Return or a
// double-click opens the chosen symbology's editor and closes the chooser;
// Cancel or Escape closes it.

#include "platform/forms/DesktopWindow.h"

namespace Platform {
class DesktopButton;
class DesktopLabel;
class DesktopListBox;
class Graphics;
} // namespace Platform

class NewBarcodeWindow : public Platform::DesktopWindow {
    Q_OBJECT
public:
    NewBarcodeWindow();

    // The chooser while one exists and is not closed, else a new one.
    static NewBarcodeWindow* Instance();

    Platform::DesktopButton* OKButton() const;
    Platform::DesktopButton* CancelButton() const;
    Platform::DesktopListBox* SymbologyList() const;
    Platform::DesktopLabel* FooterLabel() const;
    Platform::DesktopLabel* PromptLabel() const;

    virtual void OKButton_Pressed();
    virtual void CancelButton_Pressed();
    virtual void SymbologyList_Opening();
    virtual void SymbologyList_DoublePressed();
    virtual void SymbologyList_SelectionChanged();
    virtual bool SymbologyList_PaintCellText(Platform::Graphics& g, std::int64_t row, std::int64_t column, double x,
                                             double y);
    virtual void Event_Closing();
    virtual void Event_Opening();

protected:
    void CreateControls() override;

private:
    void Load();
    void OpenSelection();
    void UpdateButtons();
};
