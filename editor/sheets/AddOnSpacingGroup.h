#pragma once
// The add-on's distance from the main symbol, as the EAN/UPC family's sheets
// show it: the caption "Distance From Main Symbol", a menu of the distances
// from the minimum to the maximum in steps of 0.5 X and "Custom", the custom
// field with its "X", and the notice that the distance has no effect without
// a 2- or 5-digit add-on.
//
// The menu fills itself when it opens and selects its first row. "Custom"
// enables the field and its unit. A distance is shown as its row when one
// reads exactly as it, else as "Custom" with the number in the field. The
// controls' distance is the row's number, or the field's clamped to the
// range; OK tells the user when it had to be clamped.

#include "editor/SheetKeys.h"
#include "editor/sheets/SheetBindings.h"
#include "editor/sheets/SheetGroup.h"

#include <QObject>
#include <QString>

#include <concepts>
#include <cstdint>

class BarcodeBase;

namespace Platform {
class DesktopLabel;
class DesktopPopupMenu;
class DesktopTextField;
class DesktopWindow;
} // namespace Platform

template <class Encoder>
concept WithAddOnSpacing = requires(Encoder& encoder, const Encoder& held)
{
    {
        held.AddOn()
        } -> std::convertible_to<QString>;
    {
        held.AddOnSpacing()
        } -> std::convertible_to<double>;
    encoder.SetAddOnSpacing(7.0);
};

// How the group reaches an encoder's add-on and its distance: by default its
// AddOn(), AddOnSpacing() and SetAddOnSpacing(). An encoder that names them
// otherwise specialises this.
template <class Encoder>
struct AddOnAccess {
    static_assert(WithAddOnSpacing<Encoder>,
                  "no AddOn(), AddOnSpacing() and SetAddOnSpacing(): specialise AddOnAccess for the encoder");

    static QString AddOn(const Encoder& encoder) { return encoder.AddOn(); }
    static double Spacing(const Encoder& encoder) { return encoder.AddOnSpacing(); }
    static void SetSpacing(Encoder& encoder, double spacing) { encoder.SetAddOnSpacing(spacing); }
};

// The group bound to the encoder's distance (SheetBindings).
template <class Encoder, class Access = AddOnAccess<Encoder>>
class AddOnSpacingBinding;

struct AddOnSpacingPlace {
    int left, top, width, height, tab;
};

// The group's range and its controls' places and tab indexes; the defaults
// are the EAN-13 sheet's.
struct AddOnSpacingDesign {
    double minimum = 7.0;
    double maximum = 12.0;
    AddOnSpacingPlace caption{52, 60, 200, 16, 2};
    AddOnSpacingPlace menu{52, 79, 100, 20, 4};
    AddOnSpacingPlace field{164, 78, 55, 22, 5};
    AddOnSpacingPlace unit{225, 79, 25, 20, 6};
    AddOnSpacingPlace warning{52, 112, 204, 45, 7};
    QString warningText = QStringLiteral("The distance option currently has no effect because the barcode does not "
                                         "include a 2 or 5 digit add-on value.");
};

class AddOnSpacingGroup : public QObject, public SheetGroup<AddOnSpacingDesign, AddOnSpacingBinding> {
    Q_OBJECT
public:
    using Place = AddOnSpacingPlace;

    // Creates the controls on the sheet, in the order caption, menu, field,
    // unit, notice, and connects them.
    explicit AddOnSpacingGroup(Platform::DesktopWindow* sheet, Design design = {});
    // What the menu declares (SheetKeys).
    static SheetKeys::Declared Declared();

    double Minimum() const { return mDesign.minimum; }
    double Maximum() const { return mDesign.maximum; }
    Platform::DesktopLabel* Caption() const { return mCaption; }
    Platform::DesktopPopupMenu* Menu() const { return mMenu; }
    Platform::DesktopTextField* Field() const { return mField; }
    Platform::DesktopLabel* Unit() const { return mUnit; }
    Platform::DesktopLabel* Warning() const { return mWarning; }

    // "Custom", the last row, is selected.
    bool CustomSelected() const;
    // Selects the row that reads exactly as spacing, leaving the field as it
    // is; else "Custom", with spacing in the field as "#.000".
    void ShowSpacing(double spacing);
    // The controls' distance: the selected row's number, or with "Custom"
    // the field's number clamped to the range.
    double Spacing() const;
    // Whether the menu shows the entry as written, in a row of its own
    // (SymbologySettingsWindow::ShowWrittenEntries): the group writes nothing.
    bool WrittenChosen() const;
    // "Custom" with a number outside the range.
    bool OutOfRange() const;
    // At OK: tells the user, over the sheet, that a custom distance outside
    // the range has been adjusted into it. True when it did.
    bool ConfirmRange() const;
    // The notice only matters without an add-on: when the encoder's has 2 or
    // 5 digits it is hidden and its band closed, the controls below standing
    // gap under where it began (SheetControls::CloseUp). True when it was
    // hidden.
    template <class Encoder, class Access = AddOnAccess<Encoder>>
    bool FitNoticeTo(const Encoder& encoder, std::int64_t gap = 0)
    {
        return FitNoticeToAddOn(Access::AddOn(encoder), gap);
    }

signals:
    // The menu's selection or the field's text changed.
    void Changed();

private:
    void FillMenu();
    void SelectionChanged();
    bool FitNoticeToAddOn(const QString& addOn, std::int64_t gap);

    Platform::DesktopWindow* mSheet;
    Design mDesign;
    Platform::DesktopLabel* mCaption = nullptr;
    Platform::DesktopPopupMenu* mMenu = nullptr;
    Platform::DesktopTextField* mField = nullptr;
    Platform::DesktopLabel* mUnit = nullptr;
    Platform::DesktopLabel* mWarning = nullptr;
};

template <class Encoder, class Access>
class AddOnSpacingBinding : public SheetBindings::Binding<Encoder> {
public:
    explicit AddOnSpacingBinding(AddOnSpacingGroup* group) : mGroup(group) {}

    void Load(const Encoder& encoder) override { mGroup->ShowSpacing(Access::Spacing(encoder)); }
    void Apply(Encoder& encoder) const override
    {
        if (!mGroup->WrittenChosen()) Access::SetSpacing(encoder, mGroup->Spacing());
    }
    void Keep(const Encoder& encoder) override { mKept = Access::Spacing(encoder); }
    void Restore(Encoder& encoder) const override { Access::SetSpacing(encoder, mKept); }

private:
    AddOnSpacingGroup* mGroup;
    double mKept = 0;
};
