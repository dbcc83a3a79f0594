// The number fields of every editor, enabled or not, show a text that fits
// them from its first character: read from the field's pixels, the text's
// ink spans as wide as the same text drawn alone in the field's font, and it
// starts inside the field's frame. A text too long for its field shows its
// first characters.
#include "editors/support/EditorHarness.h"

#include "editors/RegisterEditors.h"
#include "platform/forms/DesktopPopupMenu.h"
#include "platform/forms/DesktopTextField.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>
#include <map>
#include <optional>

namespace {

class NumberFieldsShownTest : public EditorHarness::Harness {};

// The columns of an image's row band that hold ink: a pixel standing clearly
// apart from the background colour; nothing when there is none.
std::optional<std::pair<int, int>> InkColumns(const QImage& image, const QRect& band, const QColor& background)
{
    std::optional<std::pair<int, int>> columns;
    for (int x = band.left(); x <= band.right(); ++x) {
        for (int y = band.top(); y <= band.bottom(); ++y) {
            const QColor c = image.pixelColor(x, y);
            const int difference =
                std::max({std::abs(c.red() - background.red()), std::abs(c.green() - background.green()),
                          std::abs(c.blue() - background.blue())});
            if (difference > 24) {
                columns = columns ? std::make_pair(columns->first, x) : std::make_pair(x, x);
                break;
            }
        }
    }
    return columns;
}

// The most frequent colour of the band.
QColor Background(const QImage& image, const QRect& band)
{
    std::map<QRgb, int> counts;
    for (int y = band.top(); y <= band.bottom(); ++y) {
        for (int x = band.left(); x <= band.right(); ++x) {
            ++counts[image.pixel(x, y)];
        }
    }
    return QColor::fromRgb(
        std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) { return a.second < b.second; })->first);
}

// Checks one field as it is drawn now; false when its text does not fit it.
bool ExpectShownFromItsStart(Platform::DesktopTextField* field)
{
    QStyleOptionFrame option;
    option.initFrom(field);
    option.lineWidth = field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, field);
    const QRect contents = field->style()->subElementRect(QStyle::SE_LineEditContents, &option, field);
    const QFontMetrics metrics(field->font());
    const bool fits = metrics.horizontalAdvance(field->displayText()) + 1 <= contents.width() - 4;
    const QImage shown = field->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRect band = contents.adjusted(1, 1, -1, -1);
    const QColor background = Background(shown, band);
    const auto ink = InkColumns(shown, band, background);

    // The same text drawn alone, in the field's font and colours.
    QImage alone(metrics.horizontalAdvance(field->displayText()) + 40, shown.height(), QImage::Format_RGB32);
    alone.fill(background);
    {
        QPainter painter(&alone);
        painter.setFont(field->font());
        painter.setPen(
            field->palette().color(field->isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Text));
        painter.drawText(QRect(20, 0, alone.width() - 40, alone.height()), Qt::AlignLeft | Qt::AlignVCenter,
                         field->displayText());
    }
    const auto whole = InkColumns(alone, QRect(0, band.top(), alone.width(), band.height()), background);
    EXPECT_TRUE(ink.has_value());
    EXPECT_TRUE(whole.has_value());
    if (!ink || !whole) {
        return true;
    }
    EXPECT_LE(ink->first - band.left(), 4) << "the text starts at the field's left";
    if (fits) {
        EXPECT_EQ(ink->second - ink->first, whole->second - whole->first) << "the whole text's ink is shown";
        return true;
    }
    // Too long for the field: its first characters are shown, column for
    // column as the text drawn alone begins.
    const int columns = std::min(band.right() - ink->first, 16);
    QString shownColumns, aloneColumns;
    for (int x = 0; x < columns; ++x) {
        const auto inkAt = [&](const QImage& image, int column) {
            return InkColumns(image, QRect(column, band.top(), 1, band.height()), background).has_value();
        };
        shownColumns += inkAt(shown, ink->first + x) ? '#' : '.';
        aloneColumns += inkAt(alone, whole->first + x) ? '#' : '.';
    }
    EXPECT_EQ(shownColumns.toStdString(), aloneColumns.toStdString()) << "the text's start is shown";
    return false;
}

TEST_F(NumberFieldsShownTest, EveryEditorsFieldsShowTheirTextFromItsStartEnabledOrNot)
{
    for (const EditorPanel::EditorRecord& record : Editors::EditorRecords()) {
        SCOPED_TRACE(record.description.windowClass.toStdString());
        StandardEditorWindow* editor = Open(record);
        ASSERT_NE(editor, nullptr);
        int disabled = 0;
        for (auto* field : editor->findChildren<Platform::DesktopTextField*>()) {
            if (!field->isVisible() || field->text().isEmpty()) {
                continue;
            }
            SCOPED_TRACE(field->objectName().toStdString() + " \"" + field->text().toStdString() + "\"" +
                         (field->isEnabled() ? " enabled" : " disabled"));
            if (ExpectShownFromItsStart(field)) {
                disabled += !field->isEnabled();
            }
        }
        if (editor->FactorField()) {
            EXPECT_GE(disabled, 1) << "the factor field is among the disabled fields checked";
        }
        editor->close();
    }
}

// A text longer than its field, as a document's value or a width the panel
// sets, shows its first characters in every editor's fields.
TEST_F(NumberFieldsShownTest, ATextLongerThanItsFieldShowsItsStart)
{
    const QString longText = QStringLiteral("1234567890").repeated(6);
    for (const EditorPanel::EditorRecord& record : Editors::EditorRecords()) {
        SCOPED_TRACE(record.description.windowClass.toStdString());
        StandardEditorWindow* editor = Open(record);
        ASSERT_NE(editor, nullptr);
        for (auto* field : editor->findChildren<Platform::DesktopTextField*>()) {
            if (!field->isVisible()) continue;
            for (const bool shown : {true, false}) {
                SCOPED_TRACE(field->objectName().toStdString() + (shown ? " shown as loaded" : " set"));
                if (shown) {
                    field->ShowText(longText);
                } else {
                    field->SetText(longText);
                }
                if (field->text() != longText) continue; // a field that keeps its own form
                EXPECT_FALSE(ExpectShownFromItsStart(field)) << "the text is longer than the field";
            }
        }
        editor->close();
    }
}

// The factor field of Interleaved 2 of 5 through its states: given "Custom"
// it takes the focus and is enabled; a percentage row disables it again with
// that row's width.
TEST_F(NumberFieldsShownTest, TheFactorFieldShowsItsWidthFromItsStartThroughItsStates)
{
    StandardEditorWindow* editor = nullptr;
    for (const EditorPanel::EditorRecord& record : Editors::EditorRecords()) {
        if (record.description.windowClass == QLatin1String("BarcodeInterleaved2of5Win")) editor = Open(record);
    }
    ASSERT_NE(editor, nullptr);
    Platform::DesktopPopupMenu* menu = editor->FactorMenu();
    Platform::DesktopTextField* field = editor->FactorField();
    ASSERT_NE(field, nullptr);
    struct Step {
        int row; // -1: the last row, "Custom"
        const char* text;
        bool enabled;
    };
    for (const Step& step : {Step{0, ".2540", false}, Step{-1, ".2540", true}, Step{0, ".2540", false},
                             Step{10, ".3810", false}, Step{-1, ".3810", true}, Step{60, "1.0160", false}}) {
        SCOPED_TRACE(step.text);
        menu->SetSelectedRowIndex(step.row < 0 ? menu->LastRowIndex() : step.row);
        if (step.enabled) {
            // Typing moves on from the selection the custom row gives.
            field->deselect();
        }
        EXPECT_EQ(field->text().toStdString(), step.text);
        EXPECT_EQ(field->isEnabled(), step.enabled);
        EXPECT_TRUE(ExpectShownFromItsStart(field));
    }
    editor->close();
}

} // namespace
