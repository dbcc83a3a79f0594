#pragma once
// The "EAN Country Prefixes" reference window: one list of the EAN prefixes
// and the countries or uses they stand for, filling the window. At most one
// exists; File > Close and the close button close it.

#include "platform/forms/DesktopWindow.h"

namespace Platform {
class DesktopListBox;
}

class EANPrefixes : public Platform::DesktopWindow {
    Q_OBJECT
public:
    // The open window, else a new one (built, not yet shown).
    static EANPrefixes* Instance();

    Platform::DesktopListBox* ListBox1() const;

protected:
    void CreateControls() override;

private:
    EANPrefixes() = default;
    friend class Platform::DesktopWindow;
    bool FileClose();
};
