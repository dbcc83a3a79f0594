#pragma once
// What the two-width editors' tests share over the harness: the editor of a
// window class opened from its record, the panel as one text without the
// preview's own scene menu, the captions of the size column, and a table of
// custom sizes typed into a field with what the encoder keeps and the
// field's colour.
#include "editors/support/EditorHarness.h"

#include "editor/EditorToolbar.h"
#include "engine/BarcodeSettings.h"
#include "platform/forms/DesktopCheckBox.h"
#include "platform/forms/DesktopLabel.h"
#include "platform/forms/DesktopTextField.h"

#include <functional>
#include <initializer_list>

namespace TwoWidthTests {

inline const QColor kBlack(Qt::black);
inline const QColor kDarkRed(0xAA, 0x00, 0x00);

// A custom size typed, what the encoder keeps of it and the field's colour.
struct SizeCase {
    const char* text;
    double kept;
    QColor colour;
};

// The editor window class and its encoder's.
template <class Window, class Encoder>
class EditorTest : public EditorHarness::Harness {
protected:
    Window* OpenEditor(std::shared_ptr<BarcodeSettings> settings = nullptr)
    {
        return dynamic_cast<Window*>(Open(EditorPanel::RecordOf<Window>(), std::move(settings)));
    }
    static Platform::DesktopCheckBox* Box(StandardEditorWindow* editor, const char* name)
    {
        return editor->Control<Platform::DesktopCheckBox>(QString::fromLatin1(name));
    }
    static QColor ColorOf(const Platform::DesktopTextField* field) { return field->TextColor().Light(); }
    static std::string Panel(const StandardEditorWindow& editor)
    {
        QStringList lines = EditorHarness::PanelState(editor).split(QLatin1Char('\n'));
        lines.removeIf([](const QString& line) { return line.startsWith(QLatin1Char('=')); });
        return lines.join(QLatin1Char('\n')).toStdString();
    }
    // The window's title, its 900 x 500 points, its minimum 690 wide and the
    // toolbar with the Advanced and batch buttons.
    static void ExpectWindow(StandardEditorWindow* editor, const char* title, int minimumHeight)
    {
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->Title(), title);
        EXPECT_EQ(editor->Width(), 900);
        EXPECT_EQ(editor->Height(), 500);
        EXPECT_EQ(editor->MinimumWidth(), 690);
        EXPECT_EQ(editor->MinimumHeight(), minimumHeight);
        EXPECT_EQ(editor->Toolbar()->ClassName(), "EditorToolbarMacAdvancedVantrel");
    }
    // A batch row for the box of that name set to boxValue: what the file's
    // settings hold, and the encoder's value, printed and typed texts back
    // after it. With fail the writer fails and the row reports it. A row
    // without a value fails before it is written, for the reason in shown.
    struct BatchCase {
        const char* row;
        bool boxValue;
        const char* value;
        const char* shown;
        const char* input;
    };
    void ExpectBatchRows(StandardEditorWindow* editor, const char* box, std::initializer_list<BatchCase> cases,
                         bool fail = false)
    {
        Writer(editor)->fail = fail;
        for (const BatchCase& c : cases) {
            SCOPED_TRACE(std::string(c.row) + (c.boxValue ? " ticked" : ""));
            Box(editor, box)->SetValue(c.boxValue);
            const QString field = editor->ValueField()->Text();
            const auto texts = [editor] {
                const auto& code = EditorPanel::EncoderAs<Encoder>(*editor->Barcode());
                return QStringList{code.Value(), code.DisplayValue(), code.srValueInput};
            };
            const QStringList own = texts();
            const std::size_t files = Writer(editor)->written.size();
            EditorBatch::Entry entry;
            entry.Barcode = QString::fromLatin1(c.row);
            if (!c.value) {
                ExpectRowRefused(editor, entry, QString::fromLatin1(c.shown));
                EXPECT_EQ(texts(), own) << "the texts are back";
                EXPECT_EQ(editor->ValueField()->Text(), field);
                continue;
            }
            EXPECT_EQ(BatchRow(editor, entry), !fail);
            EXPECT_EQ(texts(), own) << "the texts are back";
            EXPECT_EQ(editor->ValueField()->Text(), field);
            if (fail) continue;
            ASSERT_EQ(Writer(editor)->written.size(), files + 1);
            const auto& written = Writer(editor)->written.back();
            EXPECT_EQ(written->Value("Value").toStdString(), c.value);
            EXPECT_EQ(written->Value("Display Value").toStdString(), c.shown);
            EXPECT_EQ(written->Value("Value Input").toStdString(), c.input);
        }
    }
    // "Content", "Output Device Resolution" and "Bar Height" are LabelTxt 0, 1 and 3; there is no 2.
    static void ExpectCaptions(StandardEditorWindow* editor)
    {
        const std::pair<int, const char*> captions[] = {
            {0, "Content"}, {1, "Output Device Resolution"}, {3, "Bar Height"}};
        for (const auto& [index, text] : captions) {
            auto* label = editor->Control<Platform::DesktopLabel>(QStringLiteral("LabelTxt"), index);
            ASSERT_NE(label, nullptr) << index;
            EXPECT_EQ(label->Text(), text);
        }
        EXPECT_EQ(editor->Control<Platform::DesktopLabel>(QStringLiteral("LabelTxt"), 2), nullptr);
    }
    // Each text set in the field: the encoder keeps kept (read back) and the field shows colour.
    static void ExpectSizes(Platform::DesktopTextField* field, std::initializer_list<SizeCase> cases,
                            const std::function<double()>& kept)
    {
        for (const SizeCase& c : cases) {
            field->SetText(c.text);
            EXPECT_DOUBLE_EQ(kept(), c.kept) << c.text;
            EXPECT_EQ(ColorOf(field), c.colour) << c.text;
        }
    }
};

} // namespace TwoWidthTests
