// A keystroke in the content of a 2-D editor with a long value, its debounces
// run on the clock and its preview painted, encodes the value exactly once.
#include "editors/support/EditorHarness.h"

#include "editor/EditorPreview.h"
#include "editors/twod/BarcodeDataMatrixWin.h"
#include "editors/twod/BarcodePDF417Win.h"
#include "editors/twod/BarcodeQRCodeWin.h"
#include "gs1/forms/GS1ElementStringTextAreaDesktopControl.h"
#include "platform/forms/DesktopTextArea.h"
#include "symbologies/common/SymbolEncodings.h"

#include <QTest>
#include <QTextCursor>
#include <QWidget>
#include <functional>

namespace {

// Counts symbol encodings around single keystrokes in three editors filled with long text.
// SymbolEncodings::Total() is a running total, so only the difference between two readings counts.
// The content must be set, the clock advanced and the preview painted before the first reading, or
// the encoding of the initial text would be counted with the keystroke.
class TwoDKeystrokeEncodingsTest : public EditorHarness::Harness {};

// Repeats a 70-character ASCII sentence until it is long enough, then cuts it: 1500 characters
// take 22 copies, 1540 characters cut to 1500.
QString LongContent(int characters)
{
    const QString sentence = QStringLiteral("Lot 4711 of the quick brown fox, packed 2026-12-27; best before 2027. ");
    QString text;
    while (text.size() < characters) text += sentence;
    return text.left(characters);
}

} // namespace

TEST_F(TwoDKeystrokeEncodingsTest, OneKeystrokeEncodesTheValueOnce)
{
    struct Case {
        const char* editor;
        EditorPanel::EditorRecord record;
        std::function<Platform::DesktopTextArea*(StandardEditorWindow&)> area;
        int characters;
    };
    const Case cases[] = {
        {"Data Matrix", EditorPanel::RecordOf<BarcodeDataMatrixWin>(),
         [](StandardEditorWindow& e) { return dynamic_cast<BarcodeDataMatrixWin&>(e).ContentField()->ContentField(); },
         1500},
        {"PDF417", EditorPanel::RecordOf<BarcodePDF417Win>(),
         [](StandardEditorWindow& e) { return dynamic_cast<BarcodePDF417Win&>(e).ContentField(); }, 1000},
        {"QR Code", EditorPanel::RecordOf<BarcodeQRCodeWin>(),
         [](StandardEditorWindow& e) { return dynamic_cast<BarcodeQRCodeWin&>(e).ContentField(); }, 2000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.editor);
        StandardEditorWindow* editor = Open(c.record);
        ASSERT_NE(editor, nullptr);
        Platform::DesktopTextArea* area = c.area(*editor);
        auto* preview = dynamic_cast<QWidget*>(editor->GetZephralPreview());
        ASSERT_NE(area, nullptr);
        ASSERT_NE(preview, nullptr);
        area->setFocus();
        area->SetText(LongContent(c.characters));
        area->moveCursor(QTextCursor::End);
        clock.Advance(1000);
        preview->grab();

        // The order matters: x is appended at the end of the text and the backspace then removes
        // it, which is why the area must hold its first content again after the loop.
        for (const QString& key : {QStringLiteral("x"), QStringLiteral("\b")}) {
            const std::int64_t before = SymbolEncodings::Total();
            if (key == QLatin1String("\b")) {
                QTest::keyClick(area, Qt::Key_Backspace);
            } else {
                Type(area, key);
            }
            clock.Advance(1000);
            // Painting belongs inside the measured span, so a preview that encoded again while
            // drawing would make the difference 2.
            preview->grab();
            EXPECT_EQ(SymbolEncodings::Total() - before, 1) << (key == QLatin1String("x") ? "typed" : "erased");
        }
        EXPECT_EQ(area->Text(), LongContent(c.characters));
        editor->close();
    }
}
