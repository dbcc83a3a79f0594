#pragma once
// The strippable/non-strippable indicator section of the UPC-A sheet: its
// header, "Show Indicator", and the indicator's two options, "Strippable" and
// "UPC Literal". The options are enabled exactly while "Show Indicator" is
// checked, and the sheet's light margin indicator box, which the encoder
// does not draw beside the indicator, exactly while it is not. The rule
// follows every change of "Show Indicator", by the user or by a load, and no
// rule touches a box's value. Bound to the encoder's StrippableIndicator,
// Strippable and StrippableIndicatorLiteral (SheetBindings).

#include "editor/SheetKeys.h"
#include "editor/sheets/SheetBindings.h"
#include "editor/sheets/SheetControls.h"
#include "editor/sheets/SheetGroup.h"

#include <QObject>

#include <array>
#include <concepts>

namespace DesktopIconLabel {
class DesktopIconLabel;
}
namespace Platform {
class DesktopCheckBox;
class DesktopControl;
class DesktopWindow;
} // namespace Platform

template <class Encoder>
concept WithStrippableIndicator = requires(Encoder& encoder)
{
    {
        encoder.StrippableIndicator
        } -> std::convertible_to<bool>;
    {
        encoder.Strippable
        } -> std::convertible_to<bool>;
    {
        encoder.StrippableIndicatorLiteral
        } -> std::convertible_to<bool>;
};

template <class Encoder>
class StrippableIndicatorBinding;

// The places and tab indexes of the section; the defaults are the UPC-A sheet's.
struct StrippableIndicatorDesign {
    SheetControls::Place header{347, 170, 329, 28, 8};
    SheetControls::Place show{379, 210, 115, 16, 10};
    SheetControls::Place strippable{494, 210, 88, 16, 11};
    SheetControls::Place literal{582, 210, 94, 16, 12};
    QString literalCaption = QStringLiteral("UPC Literal");
};

class StrippableIndicatorGroup : public QObject,
                                 public SheetGroup<StrippableIndicatorDesign, StrippableIndicatorBinding> {
    Q_OBJECT
public:
    // Creates the header and the three boxes on the sheet, in that order,
    // with the rule applied. lightMarginIndicator may be null.
    StrippableIndicatorGroup(Platform::DesktopWindow* sheet, Platform::DesktopControl* lightMarginIndicator,
                             Design design = {});
    // What the boxes declare (SheetKeys), in creation order.
    static std::vector<SheetKeys::Declared> Declarations(const Design& design);

    DesktopIconLabel::DesktopIconLabel* Header() const { return mHeader; }
    Platform::DesktopCheckBox* ShowBox() const { return mShow; }
    Platform::DesktopCheckBox* StrippableBox() const { return mStrippable; }
    Platform::DesktopCheckBox* LiteralBox() const { return mLiteral; }

    // Sets the enabled states from "Show Indicator".
    void ApplyRule();

signals:
    // A box's value changed.
    void Changed();

private:
    DesktopIconLabel::DesktopIconLabel* mHeader = nullptr;
    Platform::DesktopControl* mLightMarginIndicator = nullptr;
    Platform::DesktopCheckBox* mShow = nullptr;
    Platform::DesktopCheckBox* mStrippable = nullptr;
    Platform::DesktopCheckBox* mLiteral = nullptr;
};

template <class Encoder>
class StrippableIndicatorBinding : public SheetBindings::Binding<Encoder> {
    static_assert(WithStrippableIndicator<Encoder>, "the encoder has no strippable indicator");

public:
    explicit StrippableIndicatorBinding(StrippableIndicatorGroup* group)
        : mGroup(group), mBoxes{{{group->ShowBox(), &Encoder::StrippableIndicator},
                                 {group->StrippableBox(), &Encoder::Strippable},
                                 {group->LiteralBox(), &Encoder::StrippableIndicatorLiteral}}}
    {
    }

    // The boxes, then the rule.
    void Load(const Encoder& encoder) override
    {
        for (auto& box : mBoxes) box.Load(encoder);
        mGroup->ApplyRule();
    }
    void Apply(Encoder& encoder) const override
    {
        for (const auto& box : mBoxes) box.Apply(encoder);
    }
    void Keep(const Encoder& encoder) override
    {
        for (auto& box : mBoxes) box.Keep(encoder);
    }
    void Restore(Encoder& encoder) const override
    {
        for (const auto& box : mBoxes) box.Restore(encoder);
    }

private:
    StrippableIndicatorGroup* mGroup;
    // Show Indicator, Strippable and UPC Literal.
    std::array<SheetBindings::CheckBoxBinding<Encoder>, 3> mBoxes;
};
