#pragma once
// The wide-to-narrow bar ratio of the two-width sheets: the caption "Wide/
// Narrow Bar Ratio" over a menu of the ratios "2.00" to "3.00" in steps of
// 0.05. The menu fills itself when it opens and selects its last row.
//
// A ratio is shown as the row that reads exactly as it; a ratio between the
// rows (a settings file's 2.52) is shown as the last row, "3.00", never as
// the nearest one, and where the editor's document writes it, in a row of
// its own (SymbologySettingsWindow::ShowWrittenEntries). The controls' ratio is the selected row's number; with no
// row selected the binding writes nothing.

#include "editor/SheetKeys.h"
#include "editor/sheets/SheetBindings.h"
#include "editor/sheets/SheetControls.h"
#include "editor/sheets/SheetGroup.h"

#include <QObject>
#include <QStringList>

#include <optional>

namespace Platform {
class DesktopLabel;
class DesktopPopupMenu;
class DesktopWindow;
} // namespace Platform

// The group bound to the encoder's WNRatio() and SetWNRatio() (SheetBindings).
template <class Encoder>
class RatioMenuBinding;

// The places and tab indexes of the caption and the menu; the defaults are
// the Code 39 sheet's. An encoder with a narrower range (ITF-14 from 2.25)
// gives its first row, and the row the menu selects when it fills.
struct RatioMenuDesign {
    SheetControls::Place caption{52, 208, 150, 16, 6};
    SheetControls::Place menu{52, 226, 80, 20, 7};
    double first = 2.0;
    double opening = 3.0;
};

class RatioMenu : public QObject, public SheetGroup<RatioMenuDesign, RatioMenuBinding> {
    Q_OBJECT
public:
    // Creates the caption ("StaticText2") and the menu ("WNRatioMenu") on the
    // sheet, in that order, and connects the menu.
    explicit RatioMenu(Platform::DesktopWindow* sheet, Design design = {});
    // What the menu declares (SheetKeys).
    static SheetKeys::Declared Declared();

    // The rows' texts, first to last: from first to "3.00".
    static QStringList Rows(double first = 2.0);

    Platform::DesktopLabel* Caption() const { return mCaption; }
    Platform::DesktopPopupMenu* Menu() const { return mMenu; }

    // Selects the row that reads exactly as ratio, else the last row.
    void ShowRatio(double ratio);
    // The selected row's number; none without a selection, or with the row
    // that shows the entry as written.
    std::optional<double> Ratio() const;

signals:
    // The menu's selection changed.
    void Changed();

private:
    void FillMenu();

    double mFirst = 2.0;
    double mOpening = 3.0;
    Platform::DesktopLabel* mCaption = nullptr;
    Platform::DesktopPopupMenu* mMenu = nullptr;
};

template <class Encoder>
class RatioMenuBinding : public SheetBindings::Binding<Encoder> {
public:
    explicit RatioMenuBinding(RatioMenu* group) : mGroup(group) {}

    void Load(const Encoder& encoder) override { mGroup->ShowRatio(encoder.WNRatio()); }
    void Apply(Encoder& encoder) const override
    {
        if (const std::optional<double> ratio = mGroup->Ratio()) encoder.SetWNRatio(*ratio);
    }
    void Keep(const Encoder& encoder) override { mKept = encoder.WNRatio(); }
    void Restore(Encoder& encoder) const override { encoder.SetWNRatio(mKept); }

private:
    RatioMenu* mGroup;
    double mKept = 0;
};
