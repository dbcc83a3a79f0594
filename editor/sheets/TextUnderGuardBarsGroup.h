#pragma once
// The "Human Readable Text" section of the UPC-A family's sheets: its header,
// the check box that sets the whole human-readable line, number system and
// check digit included, under the bars, and the note that explains it. Bound
// to the encoder's TextUnderGuardBars (SheetBindings).

#include "editor/SheetKeys.h"
#include "editor/sheets/SheetBindings.h"
#include "editor/sheets/SheetControls.h"
#include "editor/sheets/SheetGroup.h"

#include <QObject>
#include <QString>

#include <concepts>

namespace DesktopIconLabel {
class DesktopIconLabel;
}
namespace Platform {
class DesktopCheckBox;
class DesktopLabel;
class DesktopWindow;
} // namespace Platform

template <class Encoder>
concept WithTextUnderGuardBars = requires(Encoder& encoder)
{
    {
        encoder.TextUnderGuardBars
        } -> std::convertible_to<bool>;
};

template <class Encoder>
class TextUnderGuardBarsBinding;

// The places, tab indexes and note of the section; the defaults are the UPC-A sheet's.
struct TextUnderGuardBarsDesign {
    SheetControls::Place header{20, 170, 200, 28, 7};
    SheetControls::Place box{52, 210, 270, 20, 9};
    SheetControls::Place note{52, 242, 270, 46, 13};
    QString noteText = QStringLiteral("This option puts the human readable text completely underneath the barcode "
                                      "bars. It is commonly used for barcodes on CD packaging.");
};

class TextUnderGuardBarsGroup : public QObject, public SheetGroup<TextUnderGuardBarsDesign, TextUnderGuardBarsBinding> {
    Q_OBJECT
public:
    // Creates the header, the check box and the note on the sheet, in that order.
    explicit TextUnderGuardBarsGroup(Platform::DesktopWindow* sheet, Design design = {});
    // What the box declares (SheetKeys).
    static SheetKeys::Declared Declared();

    DesktopIconLabel::DesktopIconLabel* Header() const { return mHeader; }
    Platform::DesktopCheckBox* Box() const { return mBox; }
    Platform::DesktopLabel* Note() const { return mNote; }

signals:
    // The check box's value changed.
    void Changed();

private:
    DesktopIconLabel::DesktopIconLabel* mHeader = nullptr;
    Platform::DesktopCheckBox* mBox = nullptr;
    Platform::DesktopLabel* mNote = nullptr;
};

template <class Encoder>
class TextUnderGuardBarsBinding : public SheetBindings::CheckBoxBinding<Encoder> {
    static_assert(WithTextUnderGuardBars<Encoder>, "the encoder has no TextUnderGuardBars");

public:
    explicit TextUnderGuardBarsBinding(TextUnderGuardBarsGroup* group)
        : SheetBindings::CheckBoxBinding<Encoder>(group->Box(), &Encoder::TextUnderGuardBars)
    {
    }
};
