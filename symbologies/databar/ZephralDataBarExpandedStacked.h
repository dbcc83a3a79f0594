#pragma once
// GS1 DataBar Expanded Stacked: the symbol characters and finder patterns of
// DataBar Expanded cut into rows of an even number of segments, stacked with
// three separator rows between every two rows.

#include "symbologies/common/TableSettings.h"
#include "symbologies/databar/ExpandedEncoder.h"

namespace DataBar {

class ZephralDataBarExpandedStacked
    : public SettingsText::TableSettings<ZephralDataBarExpandedStacked, ExpandedEncoder> {
public:
    // The value of the "Symbology" settings key.
    static const QString SymbologyName;

    // The widest row, or the display text when it is wider.
    double MillimeterWidth() override;
    // On a picture: as wide as its modules of whole pixels and the text.
    double PictureMillimeterWidth() override;
    // The rows, their separator bands and the text band.
    double MillimeterHeight() override;
    // The expanded encoder's, then a row height that makes the symbol taller
    // than the largest page of PDF 1.x: the one length read as written.
    std::optional<ValueRefusal> WrittenEntriesFault(const BarcodeSettings& given) override;
    // Background, rows, separators and display text on a new surface of type 1
    // (raster at DPI) or 2 (PostScript); none when nothing can be drawn.
    std::shared_ptr<RenderSurface> Render(std::int64_t type) override;

    // The linkage flag; setting it applies the segments per row again, so a
    // linked symbol keeps at least 4 segments in a row.
    virtual bool LinkageFlag() const { return pLinkageFlag; }
    virtual void SetLinkageFlag(bool on);
    // Row height in modules; 0 stands for the minimum of 34, and any value
    // below 34 stores 0.
    virtual double RowHeight() const { return pRowHeight; }
    virtual void SetRowHeight(double height);
    // Segments (symbol characters) per row: even, 2 to 20 (4 to 20 with the
    // linkage flag); other values are ignored.
    virtual std::int64_t SegmentsPerRow() const { return pSegmentsPerRow; }
    virtual void SetSegmentsPerRow(std::int64_t segments);

    // The rows of element widths, top row first, one after the other.
    std::optional<Widths> ElementWidths() const override;

    // The number of symbol characters, counted from the element widths.
    std::int64_t Segments() const;

    // The three separator rows between two adjacent rows; see ExpandedEncoding.
    static bool SeparatorWidths(const Widths& upper, bool upperReversed, bool upperBeginsWithBar, const Widths& lower,
                                bool lowerReversed, bool lowerBeginsWithBar, Widths& upperSeparator,
                                Widths& middleSeparator, Widths& lowerSeparator)
    {
        return ExpandedEncoding::SeparatorWidths(upper, upperReversed, upperBeginsWithBar, lower, lowerReversed,
                                                 lowerBeginsWithBar, upperSeparator, middleSeparator, lowerSeparator);
    }

private:
    friend SettingsText::TableSettings<ZephralDataBarExpandedStacked, ExpandedEncoder>;
    static const KeyTable& Keys();

    // Segments per row: even, from fewest to 20; 4 the fewest a linked symbol draws.
    static constexpr std::int64_t FewestSegments = 2, FewestLinkedSegments = 4, MostSegments = 20;
    static bool SegmentsFrom(std::int64_t fewest, std::int64_t segments)
    {
        return segments >= fewest && segments <= MostSegments && segments % 2 == 0;
    }

    // Width in modules of a full row.
    std::int64_t FullRowModules() const;
    // Width in modules of the widest row.
    double RowsModules() const;
    double RowModules() const { return pRowHeight > 34 ? pRowHeight : 34; }

    bool pLinkageFlag = false;
    double pRowHeight = 0;
    std::int64_t pSegmentsPerRow = 6;
};

} // namespace DataBar
