#pragma once
// GS1 DataBar Expanded: GS1 element strings in one row of symbol characters,
// finder patterns and guards.

#include "symbologies/common/TableSettings.h"
#include "symbologies/databar/ExpandedEncoder.h"

namespace DataBar {

class ZephralDataBarExpanded : public SettingsText::TableSettings<ZephralDataBarExpanded, ExpandedEncoder> {
public:
    // The value of the "Symbology" settings key.
    static const QString SymbologyName;

    // The bars and, with human-readable text, the display text one X below them.
    double MillimeterWidth() override;
    // On a picture: as wide as its modules of whole pixels and the text.
    double PictureMillimeterWidth() override;
    // 0 when X or the symbol height is out of range.
    double MillimeterHeight() override;
    // Background, bars and display text on a new surface of type 1 (raster at
    // DPI) or 2 (PostScript); none when nothing can be drawn.
    std::shared_ptr<RenderSurface> Render(std::int64_t type) override;

    // Height of the bars in modules; at least 34.
    virtual double SymbolHeight() const { return pSymbolHeight; }
    virtual void SetSymbolHeight(double height);

    // The linkage flag (a composite component goes with the symbol).
    bool LinkageFlag() const { return mLinkageFlag; }
    void SetLinkageFlag(bool on) { mLinkageFlag = on; }

    std::optional<Widths> ElementWidths() const override;

private:
    friend SettingsText::TableSettings<ZephralDataBarExpanded, ExpandedEncoder>;
    static const KeyTable& Keys();

    bool mLinkageFlag = false;
    double pSymbolHeight = 34;
};

} // namespace DataBar
