/*
 * Describes the PDF417 editor as data and keeps the size warning beside its menu up to date.
 * MakeDescription builds the layout together with the closures that move values between the
 * controls and the encoder, for editing, reset and batch runs. A size travels as a QPoint tag on
 * its menu row, which ApplySize turns into the encoder's column and row options. On a preview
 * request, UpdateSizeWarning reads those options and the encoded counts, and SizeWarning words the
 * difference. Controls are found by the name constants below, so the description and the accessors
 * have to share them.
 */
#include "editors/twod/BarcodePDF417Win.h"

#include "controls/WarningIndicator.h"
#include "editor/panel/EditorMakers.h"
#include "editors/twod/BarcodePDF417AdvancedWin.h"
#include "engine/ArtisticLayer.h"
#include "platform/forms/DesktopPopupMenu.h"
#include "platform/forms/DesktopTextArea.h"
#include "symbologies/twod/ZephralPDF417.h"

#include <QPoint>
#include <algorithm>

namespace {

// The first two name controls of the description; the third names one that CreateOwnValueArea adds
// itself.
const QString kContent = QStringLiteral("ValueField");
const QString kSize = QStringLiteral("SizeMenu");
const QString kIndicator = QStringLiteral("SizeWarningIndicator");

// A size row's tag: x the requested data columns, y the requested rows, 0 automatic.
void ApplySize(ZephralPDF417& pdf, const QVariant& tag)
{
    // A tag that is no point, such as an invalid one, leaves both options untouched.
    if (!tag.canConvert<QPoint>()) return;
    const QPoint size = tag.toPoint();
    // Both options are set together, so "5 Columns" (5, 0) chosen after "10 Rows" (0, 10) also
    // turns the rows back to automatic.
    pdf.SetOptionColumns(size.x());
    pdf.SetOptionRows(size.y());
}

} // namespace

QString BarcodePDF417Win::FixedSizeExplanation()
{
    return QStringLiteral(
        "Choosing the \"Auto\" size will use just enough rows and columns to fit the barcode content. Choosing a fixed "
        "number of columns/rows can force the barcode to be larger than necessary. Fixed numbers of columns/rows will "
        "be increased automatically if required to fit the content. Auto size is recommended unless specifically "
        "prohibited by the requirements of your application.");
}

QString BarcodePDF417Win::ChangedSizeExplanation()
{
    return QStringLiteral(
        "A fixed number of columns/rows was specified, but it was necessary to use a different value to fit the "
        "content. Auto size is recommended unless specifically prohibited by the requirements of your application.");
}

// Judges each dimension on its own. A request for 5 columns that encodes with 7 gives "Increased
// to 7 Columns to Fit Content".
QString BarcodePDF417Win::SizeWarning(std::int64_t requestedColumns, std::int64_t requestedRows,
                                      std::int64_t actualColumns, std::int64_t actualRows)
{
    // An actual count below 1 (a width that fits no column count) is no change.
    const bool columnsChanged = requestedColumns >= 1 && actualColumns >= 1 && actualColumns != requestedColumns;
    const bool rowsChanged = requestedRows >= 1 && actualRows >= 1 && actualRows != requestedRows;
    if (columnsChanged || rowsChanged) {
        // An unchanged dimension counts as 0, so it cannot sway the choice of word.
        const std::int64_t dc = columnsChanged ? actualColumns - requestedColumns : 0;
        const std::int64_t dr = rowsChanged ? actualRows - requestedRows : 0;
        // At least one difference is not 0 here. Differences of 2 and 0 give "Increased", 2 and -3
        // give "Changed", -2 and 0 give "Decreased".
        const QString word = dc >= 0 && dr >= 0 ? QStringLiteral("Increased")
                             : dc > 0 || dr > 0 ? QStringLiteral("Changed")
                                                : QStringLiteral("Decreased");
        QString size;
        if (columnsChanged && rowsChanged) {
            // With both changed the size is columns first, then rows, without unit words, as in
            // 7×12.
            size = QString::number(actualColumns) + QStringLiteral("\u00D7") + QString::number(actualRows);
        } else if (columnsChanged) {
            size = QString::number(actualColumns) + QStringLiteral(" Columns");
        } else {
            size = QString::number(actualRows) + QStringLiteral(" Rows");
        }
        return word + QStringLiteral(" to ") + size + QStringLiteral(" to Fit Content");
    }
    // The encoder kept the fixed size, which still earns the advice; only two automatic dimensions
    // reach the empty message.
    if (requestedColumns >= 1 || requestedRows >= 1) return QStringLiteral("Automatic Size Recommended");
    return {};
}

// The closures set here capture nothing: they work on the encoder and the control values passed to
// them.
EditorPanel::Description BarcodePDF417Win::MakeDescription()
{
    using namespace EditorPanel;
    EditorPanel::Description d =
        DescriptionOf<ZephralPDF417>(QStringLiteral("PDF417"), QStringLiteral("BarcodePDF417Win"),
                                     SymbologyEditorWindow::HasAdvancedSheet | SymbologyEditorWindow::SupportsBatch,
                                     QStringLiteral("PDF417 Settings"));
    d.width = 900;
    d.height = 500;
    d.minimumWidth = 690;
    d.minimumHeight = 313;
    d.preview = {305, 0, 595, 500};
    d.previewTab = 0;
    d.separator = {20, 186, 265, 4};
    d.separatorTab = 6;
    d.valueCaption.clear();
    d.editorEntries = {{QStringLiteral("Symbology"), ZephralPDF417::SymbologyName}};
    EditorPanel::WithSheet<BarcodePDF417AdvancedWin>(d);

    // Texts and tags are parallel lists, so each text needs its tag at the same index: "Auto" is
    // row 0, "5 Columns" row 5, "3 Rows" row 31 and "90 Rows" row 118.
    QStringList rows = {QStringLiteral("Auto (Recommended)")};
    QList<QVariant> tags = {QPoint(0, 0)};
    for (int n = 1; n <= 30; ++n) {
        rows << QString::number(n) + QStringLiteral(" Columns");
        tags << QPoint(n, 0);
    }
    // A PDF417 symbol has at least 3 rows, so the row choices start there.
    for (int n = 3; n <= 90; ++n) {
        rows << QString::number(n) + QStringLiteral(" Rows");
        tags << QPoint(0, n);
    }
    EditorPanel::Control size = MenuControl(kSize, {20, 33, 174, 20}, rows, tags, -1);
    Captioned(size, QStringLiteral("Size"), {20, 14, 100, 16}, 0, 1, 2);
    // A load asking for no row's size (columns and rows at once) shows "Auto (Recommended)".
    size.fallbackRow = 0;
    // Columns and rows at once, as the document writes them, in the rows' own words.
    size.keys = {QStringLiteral("Option 2"), QStringLiteral("Option 3")};
    // The two texts come in the order of the keys above. "5" and "20" give "5 Columns, 20 Rows";
    // "5" alone gives "5 Columns", the text of a menu row; two empty ones give an empty text.
    size.writtenRow = [](const QStringList& written) {
        QStringList parts;
        if (!written[0].isEmpty()) parts << written[0] + QStringLiteral(" Columns");
        if (!written[1].isEmpty()) parts << written[1] + QStringLiteral(" Rows");
        return parts.join(QStringLiteral(", "));
    };
    size.apply = Typed<ZephralPDF417>([](ZephralPDF417& pdf, const Values& values) {
        // No row selected leaves the size options as they are.
        if (values.Row(kSize) >= 0) ApplySize(pdf, values.Tag(kSize));
    });
    // Negative options become 0, so -1 and -1 load as the tag (0, 0) of the "Auto" row.
    size.load = Typed<ZephralPDF417>([](ZephralPDF417& pdf) {
        return QVariant(QPoint(static_cast<int>(std::max<std::int64_t>(0, pdf.OptionColumns())),
                               static_cast<int>(std::max<std::int64_t>(0, pdf.OptionRows()))));
    });

    EditorPanel::Control content = TextAreaControl(kContent, {20, 83, 265, 91});
    content.keys = {QStringLiteral("Value")};
    Captioned(content, QStringLiteral("Content"), {20, 65, 100, 16}, 1, 4, 5);
    content.maxLength = ContentLimit;
    // Written exactly as typed: no filter, no trimming, no line-end change.
    content.apply =
        Typed<ZephralPDF417>([](ZephralPDF417& pdf, const Values& values) { pdf.SetValue(values.Text(kContent)); });
    content.load = Typed<ZephralPDF417>([](ZephralPDF417& pdf) { return QVariant(pdf.Value()); });
    d.controls = {size, content};
    d.openingFocus = kContent;

    ModuleSizes(d, 202, 7, 11);

    d.reset = WithSizeResets({ResetStep::Row(kSize, 0), ResetStep::Text(kContent)}, FactorRow(2), false);

    // An empty text stands for no error.
    d.errorText = Typed<ZephralPDF417>(
        [](ZephralPDF417& pdf, const Values&) { return pdf.HasError() ? pdf.ErrorText() : QString(); });
    d.suggestedFileName = Typed<ZephralPDF417>([](ZephralPDF417& pdf) { return pdf.Value(); });

    // Only the value is kept, as the single entry that batchRestore reads back.
    d.batchKeep = Typed<ZephralPDF417>([](ZephralPDF417& pdf) { return QStringList{pdf.Value()}; });
    d.batchApply = Typed<ZephralPDF417>([](ZephralPDF417& pdf, const EditorBatch::Entry& entry, const Values& values) {
        // Every row asks for the size menu's choice; without one the encoder's stays.
        try {
            // A standard exception raised while the size is set is dropped, so the row still gets
            // its value below.
            if (values.Row(kSize) >= 0) ApplySize(pdf, values.Tag(kSize));
        } catch (const std::exception&) {
        }
        pdf.SetValue(entry.Barcode);
    });
    // For an empty list, value(0) gives an empty string where an index would be out of range.
    d.batchRestore =
        Typed<ZephralPDF417>([](ZephralPDF417& pdf, const QStringList& kept) { pdf.SetValue(kept.value(0)); });
    return d;
}

// Looks the field up by name and type; CreateOwnValueArea tests the result for null before using
// it.
Platform::DesktopTextArea* BarcodePDF417Win::ContentField() const
{
    return Control<Platform::DesktopTextArea>(kContent);
}

Platform::DesktopPopupMenu* BarcodePDF417Win::SizeMenu() const
{
    return Control<Platform::DesktopPopupMenu>(kSize);
}

// There is an indicator to find only after CreateOwnValueArea has added it under this name.
Controls::WarningIndicator* BarcodePDF417Win::SizeWarningIndicator() const
{
    return Control<Controls::WarningIndicator>(kIndicator);
}

// Completes the described controls with what the description does not hold: the tab behaviour of
// the content field and the warning indicator.
void BarcodePDF417Win::CreateOwnValueArea()
{
    // The Tab key moves the focus on; it types no tab.
    if (Platform::DesktopTextArea* content = ContentField()) content->setTabChangesFocus(true);

    auto* indicator = new Controls::WarningIndicator;
    indicator->SetName(kIndicator);
    // The size menu ends at 20 + 174 = 194, so the indicator stands 8 to its right, with the same
    // top of 33.
    indicator->SetBounds(202, 33, 19, 19);
    indicator->SetTabIndex(3);
    // No size has been compared yet, so the indicator starts out as passed.
    indicator->SetVisualState(Controls::WarningIndicator::Pass);
    AddControl(indicator);
}

// An encoder of another type is ignored and the indicator keeps its state.
void BarcodePDF417Win::PreviewRequested(BarcodeBase& encoder)
{
    if (auto* pdf = dynamic_cast<ZephralPDF417*>(&encoder)) UpdateSizeWarning(*pdf);
}

void BarcodePDF417Win::UpdateSizeWarning(ZephralPDF417& pdf)
{
    Controls::WarningIndicator* indicator = SizeWarningIndicator();
    // Leaving here also spares the encoding that reading the actual counts would cause.
    if (!indicator) return;
    const std::int64_t columns = pdf.OptionColumns();
    const std::int64_t rows = pdf.OptionRows();
    // The actual counts encode; they are read only for a count requested.
    const std::int64_t actualColumns = columns >= 1 ? pdf.ActualColumns() : 0;
    const std::int64_t actualRows = rows >= 1 ? pdf.ActualRows() : 0;
    const QString message = SizeWarning(columns, rows, actualColumns, actualRows);
    if (message.isEmpty()) {
        // Automatic: the pass picture, the texts kept but not shown.
        indicator->SetVisualState(Controls::WarningIndicator::Pass);
        return;
    }
    // The message text itself tells a kept size from a changed one, so this literal must stay
    // equal, letter for letter, to the one SizeWarning returns.
    const bool changed = message != QLatin1String("Automatic Size Recommended");
    indicator->SetMessage(message);
    indicator->SetExplanation(changed ? ChangedSizeExplanation() : FixedSizeExplanation());
    // A changed size shows as a failure, a fixed size that was kept only as a warning.
    indicator->SetVisualState(changed ? Controls::WarningIndicator::Fail : Controls::WarningIndicator::Warning);
}
