#pragma once
// What a window that takes fonts from the font chooser answers: told when the
// chosen font or its attributes change, and asked for the font to show and
// for the chooser's parts it offers.

#include "engine/ZephralFont.h"

#include <cstdint>

class FontPanelResponder {
public:
    // Parts of the chooser, as bits of the mode mask.
    enum Modes : std::int64_t {
        ModeFace = 1,
        ModeSize = 2,
        ModeCollection = 4,
        ModeUnderline = 8,
        ModeStrikeout = 16,
        ModeTextColor = 32,
        ModeStandard = ModeFace | ModeSize | ModeCollection,
    };

    virtual ~FontPanelResponder() = default;

    // The font chosen in the chooser changed.
    virtual void ChangeFont() = 0;
    // The chosen attributes (underline, colour, ...) changed.
    virtual void ChangeAttributes() = 0;
    // The font the chooser shows when it opens for this responder; none for none.
    virtual ZephralFont::Ptr FontPanelFont() const = 0;
    // The Modes bits the chooser offers.
    virtual std::int64_t ValidModesForFontPanel() const = 0;
};
