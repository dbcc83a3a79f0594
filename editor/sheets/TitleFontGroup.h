#pragma once
// The font of the title lines above the bars of the book, music and serial
// symbols, as their sheets show it: the caption "Human Readable Font", a menu
// of "Automatic", "OCR-B", "OCR-A", the installed named fonts (Arial,
// Courier, Helvetica, Times, each found by its exact PostScript name and
// left out when it is not installed) between two separators, and "Custom…",
// and the "Select Font…" button, enabled only with "Custom…", which asks the
// font chooser for the custom font and size.
//
// A named row stands for that font at the automatic size; "Custom…" for the
// custom font at its fixed size (none chosen: the encoder's fallback face at
// 7 points). An encoder's font shows as its named row only when it has the
// automatic size; any other font comes back as "Custom…" with the font and
// size the encoder reports.
//
// The group reaches an encoder's title font through TitleFontAccess<Encoder>,
// which each encoder's sheet specialises.

#include "editor/SheetKeys.h"
#include "editor/sheets/SheetBindings.h"
#include "editor/sheets/SheetGroup.h"
#include "engine/ZephralFont.h"

#include <QObject>
#include <QString>
#include <cstdint>

namespace Platform {
class DesktopButton;
class DesktopLabel;
class DesktopPopupMenu;
class DesktopWindow;
} // namespace Platform

// The encoder's font choice (1 automatic, 2 OCR-A, 3 OCR-B, 0 its chosen
// font), its font and size as drawn, and whether the size is automatic:
//   static std::int64_t Option(const Encoder&);  static void SetOption(Encoder&, std::int64_t);
//   static ZephralFont::Ptr Font(const Encoder&); static void SetFont(Encoder&, ZephralFont::Ptr);
//   static double Size(const Encoder&);           static void SetSize(Encoder&, double);
//   static bool SizeAutomatic(const Encoder&);    static void SetSizeAutomatic(Encoder&, bool);
template <class Encoder>
struct TitleFontAccess;

// An access made of the encoder's members: its option and automatic-size
// fields, and its font and size getters and setters.
template <class Encoder, auto option, auto sizeAutomatic, auto font, auto setFont, auto size, auto setSize>
struct TitleFontMembers {
    static std::int64_t Option(const Encoder& encoder) { return encoder.*option; }
    static void SetOption(Encoder& encoder, std::int64_t value) { encoder.*option = value; }
    static ZephralFont::Ptr Font(const Encoder& encoder) { return (encoder.*font)(); }
    static void SetFont(Encoder& encoder, ZephralFont::Ptr value) { (encoder.*setFont)(std::move(value)); }
    static double Size(const Encoder& encoder) { return (encoder.*size)(); }
    static void SetSize(Encoder& encoder, double value) { (encoder.*setSize)(value); }
    static bool SizeAutomatic(const Encoder& encoder) { return encoder.*sizeAutomatic; }
    static void SetSizeAutomatic(Encoder& encoder, bool value) { encoder.*sizeAutomatic = value; }
};

template <class Encoder, class Access = TitleFontAccess<Encoder>>
class TitleFontBinding;

struct TitleFontPlace {
    int left, top, width, height, tab;
};

// The places and tab indexes; the defaults are the ISBN sheet's.
struct TitleFontDesign {
    TitleFontPlace caption{339, 60, 150, 16, 3};
    TitleFontPlace menu{339, 79, 170, 20, 7};
    TitleFontPlace button{521, 79, 115, 20, 8};
};

class TitleFontGroup : public QObject, public SheetGroup<TitleFontDesign, TitleFontBinding> {
    Q_OBJECT
public:
    // What the controls write: the font choice, the font (when set), the
    // automatic size and the fixed size (when set).
    struct Choice {
        std::int64_t option = 1;
        bool setsFont = false;
        ZephralFont::Ptr font;
        bool sizeAutomatic = true;
        bool setsSize = false;
        double size = 0;
    };

    // Creates the caption, the menu and the button on the sheet, in that
    // order, and connects them; the menu fills itself when it opens.
    // The menu shows and writes the title's entries, keyPrefix + " Text Font"
    // and the like.
    TitleFontGroup(Platform::DesktopWindow* sheet, const QString& keyPrefix, Design design = {});
    // What the menu declares for the entries of that prefix (SheetKeys).
    static SheetKeys::Declared Declared(const QString& keyPrefix);

    Platform::DesktopLabel* Caption() const { return mCaption; }
    Platform::DesktopPopupMenu* Menu() const { return mMenu; }
    Platform::DesktopButton* Button() const { return mButton; }
    const ZephralFont::Ptr& CustomFont() const { return mCustomFont; }
    double CustomSize() const { return mCustomSize; }

    // Selects the row that shows an encoder's font choice, font and size.
    void Show(std::int64_t option, const ZephralFont::Ptr& font, bool sizeAutomatic, double size);
    // The selected row's choice: no row is "Automatic".
    Choice Chosen() const;
    // Asks the font chooser, in front of the sheet, for the custom font and size.
    void ChooseFont();

signals:
    // The menu's selection changed, or a custom font was chosen.
    void Changed();

private:
    void FillMenu();
    void SelectionChanged();

    Platform::DesktopWindow* mSheet;
    Platform::DesktopLabel* mCaption = nullptr;
    Platform::DesktopPopupMenu* mMenu = nullptr;
    Platform::DesktopButton* mButton = nullptr;
    ZephralFont::Ptr mCustomFont;
    double mCustomSize = 0;
};

template <class Encoder, class Access>
class TitleFontBinding : public SheetBindings::Binding<Encoder> {
public:
    explicit TitleFontBinding(TitleFontGroup* group) : mGroup(group) {}

    void Load(const Encoder& encoder) override
    {
        mGroup->Show(Access::Option(encoder), Access::Font(encoder), Access::SizeAutomatic(encoder),
                     Access::Size(encoder));
    }
    void Apply(Encoder& encoder) const override
    {
        // The row showing the entries as written writes nothing.
        if (SymbologySettingsWindow::ShowsWritten(mGroup->Menu())) return;
        const TitleFontGroup::Choice choice = mGroup->Chosen();
        Access::SetOption(encoder, choice.option);
        if (choice.setsFont) Access::SetFont(encoder, choice.font);
        Access::SetSizeAutomatic(encoder, choice.sizeAutomatic);
        if (choice.setsSize) Access::SetSize(encoder, choice.size);
    }
    // The font and size as drawn, put back through the setters before the
    // option and the automatic size, so every getter reads as before.
    void Keep(const Encoder& encoder) override
    {
        mKept = {Access::Font(encoder), Access::Option(encoder), Access::Size(encoder), Access::SizeAutomatic(encoder)};
    }
    void Restore(Encoder& encoder) const override
    {
        Access::SetFont(encoder, mKept.font);
        Access::SetOption(encoder, mKept.option);
        Access::SetSize(encoder, mKept.size);
        Access::SetSizeAutomatic(encoder, mKept.sizeAutomatic);
    }

private:
    struct Kept {
        ZephralFont::Ptr font;
        std::int64_t option = 1;
        double size = 0;
        bool sizeAutomatic = true;
    };
    TitleFontGroup* mGroup;
    Kept mKept;
};
