#pragma once
// The "ISBN Check Digit Calculator" window: one field for an ISBN of 10 or 13
// characters and two labels that show, after every edit, its status and its
// check digit. At most one exists; File > Close and the close button close it.

#include "platform/forms/DesktopWindow.h"

namespace Platform {
class DesktopLabel;
}
namespace Controls {
class FilteringDesktopTextField;
}

class ISBNCheckDigitWin : public Platform::DesktopWindow {
    Q_OBJECT
public:
    // The open window, else a new one (built, not yet shown).
    static ISBNCheckDigitWin* Instance();

    Platform::DesktopLabel* StaticText1() const;
    Controls::FilteringDesktopTextField* Field() const;
    Platform::DesktopLabel* StatusField() const;
    Platform::DesktopLabel* StaticText2() const;
    Platform::DesktopLabel* CheckDigitField() const;

protected:
    void CreateControls() override;

private:
    ISBNCheckDigitWin() = default;
    friend class Platform::DesktopWindow;
    Platform::DesktopLabel* Label(const QString& name) const;
    void Update();
};
