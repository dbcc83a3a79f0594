// A document's sizes that no row holds stand in their custom fields with
// every digit it wrote, and Save As writes the same numbers: the document's
// own number is the oracle, as the render tool keeps it.
#include "editors/support/EditorHarness.h"

#include "editors/RegisterEditors.h"
#include "editors/code128/BarcodeCode128Win.h"
#include "editors/databar/BarcodeDataBarStackedOmnidirectionalWin.h"
#include "editors/eanupc/BarcodeEAN13Win.h"
#include "engine/BarcodeSettings.h"
#include "engine/SettingsText.h"
#include "platform/forms/DesktopPopupMenu.h"
#include "platform/forms/DesktopTextField.h"
#include "support/ReferenceValues.h"

#include <QFile>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>
#include <vector>

namespace {

class DocumentNumbersTest : public EditorHarness::Harness {};

TEST_F(DocumentNumbersTest, CustomFieldsKeepEveryDigitOfTheDocumentsNumbers)
{
    const struct {
        EditorPanel::EditorRecord record;
        QByteArray lines;
        const char* key;
        const char* field;
        const char* written; // the number as the document writes it
    } cases[] = {
        {EditorPanel::RecordOf<BarcodeEAN13Win>(), "% Value: 5901234123457\n% X-Dimension: 0.31234567 mm\n",
         "X-Dimension", "FactorField", "0.31234567"},
        {EditorPanel::RecordOf<BarcodeCode128Win>(), "% Value: ABC\n% Bar Height: 20.12345678 mm\n", "Bar Height",
         "BarHeightField", "20.12345678"},
        {EditorPanel::RecordOf<BarcodeDataBarStackedOmnidirectionalWin>(),
         "% Value: " + TestSupport::WithCheck("0950110153000").toLatin1() + "\n% Symbol Height: 70.12345678X\n",
         "Symbol Height", "BarHeightField", "70.12345678"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lines.toStdString());
        const QByteArray lines = SymbologyLine(c.record) + c.lines;
        ASSERT_EQ(Tool("%SETTINGS\n" + lines).exitCode, 0);
        StandardEditorWindow* editor = Open(c.record, Settings(lines));
        clock.Advance(1000);
        EXPECT_EQ(editor->ErrorMessage().toStdString(), "");
        auto* field = editor->Control<Platform::DesktopTextField>(QString::fromLatin1(c.field));
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(field->Text().toStdString(), c.written) << "shown with every digit";
        const QString eps = Save(editor, QStringLiteral("FileSaveAsEPS"), QStringLiteral("numbers.eps"));
        ASSERT_FALSE(eps.isEmpty());
        const auto saved = BarcodeSettings::FromString(SettingsBlock(eps));
        QFile::remove(eps);
        ASSERT_TRUE(saved);
        const QString entry = saved->Value(QString::fromLatin1(c.key));
        EXPECT_EQ(SettingsText::LeadingNumber(entry), std::stod(c.written)) << "saved as " << entry.toStdString();
        editor->close();
    }
}

// The left and right edges of the bars an EPS draws (its dark rectangles of
// the height most of them have, to its four decimals; the background,
// bearers and longer guards left out), from the first bar's left edge, in
// millimetres.
std::vector<double> BarEdges(const QString& path)
{
    static const QRegularExpression rectangle(
        QStringLiteral("^n (\\S+) (\\S+) m \\S+ (\\S+) l (\\S+) \\S+ l \\S+ \\S+ l c f$"));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    struct Bar {
        double left, right, height;
    };
    std::vector<Bar> bars;
    std::map<QString, int> heights;
    bool background = true;
    for (const QByteArray& line : file.readAll().split('\n')) {
        const QRegularExpressionMatch m = rectangle.match(QString::fromLatin1(line.trimmed()));
        if (!m.hasMatch() || std::exchange(background, false)) continue;
        const double height = m.captured(3).toDouble() - m.captured(2).toDouble();
        bars.push_back({m.captured(1).toDouble(), m.captured(4).toDouble(), height});
        ++heights[QString::number(height, 'f', 3)];
    }
    if (bars.empty()) return {};
    const double most = std::max_element(heights.begin(), heights.end(), [](const auto& a, const auto& b) {
                            return a.second < b.second;
                        })->first.toDouble();
    std::vector<double> edges;
    for (const Bar& bar : bars) {
        if (std::abs(bar.height - most) > 0.0012) continue;
        edges.push_back(bar.left);
        edges.push_back(bar.right);
    }
    const double first = *std::min_element(edges.begin(), edges.end());
    for (double& edge : edges) edge -= first;
    return edges;
}

// A document's X-dimension is drawn as its saved file writes it, in every
// editor of the table with a size menu, at each of its resolutions: the
// rows' own widths open on their rows, drawn as before, and one between two
// rows, or finer than the menu's four decimals, is drawn and saved as
// written, and reopens so. The oracle is the EPS saved: its bars' edges are
// those of the same document saved at the first row's width, scaled by the
// written X-dimensions, to the EPS's four decimals.
TEST_F(DocumentNumbersTest, AnXDimensionIsDrawnAsItsSavedFileWritesIt)
{
    int measured = 0;
    for (const EditorPanel::EditorRecord& record : Editors::EditorRecords()) {
        const EditorPanel::Description& d = record.description;
        if (d.factor.keys.isEmpty()) continue;
        const QString key = d.factor.keys.front();
        const std::string name = d.catalogueName.toStdString();
        BarcodeSettings document = DrawnFreshDocument(record);
        StandardEditorWindow* fresh = Open(record, std::make_shared<BarcodeSettings>(document));
        clock.Advance(1000);
        Platform::DesktopPopupMenu* factor = fresh->FactorMenu();
        if (!factor) {
            fresh->close();
            continue;
        }
        // The rows' widths as each draws.
        std::vector<double> widths;
        std::vector<std::int64_t> rows;
        for (std::int64_t row = 0; row < factor->RowCount(); ++row) {
            if (SettingsText::LeadingNumber(factor->RowTextAt(row)) <= 0) continue;
            factor->SetSelectedRowIndex(row);
            widths.push_back(fresh->Barcode()->XDimension());
            rows.push_back(row);
        }
        QStringList resolutions;
        if (Platform::DesktopPopupMenu* menu = fresh->ResolutionMenu()) {
            for (std::int64_t row = 0; row < menu->RowCount(); ++row) {
                if (SettingsText::LeadingNumber(menu->RowTextAt(row)) > 0) resolutions << menu->RowTextAt(row);
            }
        }
        fresh->close();
        ASSERT_GE(widths.size(), 2u) << name;
        if (resolutions.isEmpty()) resolutions << QString();

        const auto opened = [&](double x, const QString& dpi) {
            // Without a factor beside it, which would draw its own.
            BarcodeSettings lines = document;
            lines.Remove(QStringLiteral("Factor"));
            lines.SetValue(key, SettingsText::Millimetres(x));
            if (!dpi.isEmpty())
                lines.SetValue(QStringLiteral("Output DPI"), QString::number(StandardEditorWindow::NumberIn(dpi)));
            StandardEditorWindow* editor = Open(record, std::make_shared<BarcodeSettings>(lines));
            clock.Advance(1000);
            return editor;
        };
        // Every row's own width opens on it, drawn at the row's width.
        for (std::size_t i = 0; i < widths.size(); ++i) {
            StandardEditorWindow* editor = opened(widths[i], resolutions.front());
            EXPECT_EQ(editor->Barcode()->XDimension(), widths[i]) << name << " row " << i;
            EXPECT_EQ(editor->FactorMenu()->SelectedRowIndex(), rows[i]) << name << " row " << i;
            editor->close();
        }
        // Between rows, at each resolution in turn: past a row by less than
        // its fourth decimal, and half way to the next.
        const double between[] = {widths[0] + 0.00004, (widths[0] + widths[1]) / 2,
                                  widths[widths.size() / 2] + 0.0000437};
        for (qsizetype r = 0; r < resolutions.size(); ++r) {
            const QString& dpi = resolutions[r];
            StandardEditorWindow* reference = opened(widths[0], dpi);
            const QString referencePath = Save(reference, QStringLiteral("FileSaveAsEPS"), QStringLiteral("row.eps"));
            reference->close();
            ASSERT_FALSE(referencePath.isEmpty()) << name;
            const std::vector<double> rowEdges = BarEdges(referencePath);
            QFile::remove(referencePath);
            for (const double x : between) {
                const std::string cell =
                    name + " " + dpi.toStdString() + " " + SettingsText::Millimetres(x).toStdString();
                StandardEditorWindow* editor = opened(x, dpi);
                EXPECT_EQ(editor->ErrorMessage().toStdString(), "") << cell;
                EXPECT_EQ(SettingsText::Millimetres(editor->Barcode()->XDimension()), SettingsText::Millimetres(x))
                    << cell << ": drawn as written";
                const QString eps = Save(editor, QStringLiteral("FileSaveAsEPS"), QStringLiteral("between.eps"));
                editor->close();
                ASSERT_FALSE(eps.isEmpty()) << cell;
                const auto saved = BarcodeSettings::FromString(SettingsBlock(eps));
                ASSERT_TRUE(saved) << cell;
                const double written = SettingsText::LeadingNumber(saved->Value(key));
                EXPECT_EQ(SettingsText::Millimetres(written), SettingsText::Millimetres(x)) << cell;
                const std::vector<double> edges = BarEdges(eps);
                ASSERT_EQ(edges.size(), rowEdges.size()) << cell;
                double off = 0;
                for (std::size_t i = 0; i < edges.size(); ++i) {
                    off = std::max(off, std::abs(edges[i] - rowEdges[i] * written / widths[0]));
                }
                EXPECT_LE(off, 0.00015) << cell << ": the picture's module is the written line's";
                ++measured;
                StandardEditorWindow* reopened = Reopen(eps);
                clock.Advance(1000);
                ASSERT_NE(reopened, nullptr) << cell;
                EXPECT_EQ(SettingsText::Millimetres(reopened->Barcode()->XDimension()), SettingsText::Millimetres(x))
                    << cell << ": reopened as written";
                reopened->close();
                QFile::remove(eps);
            }
        }
    }
    EXPECT_GT(measured, 20);
}

} // namespace
