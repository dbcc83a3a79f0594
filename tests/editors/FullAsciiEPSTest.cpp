// A Full ASCII value with the characters PostScript strings escape ("(",
// ")", "\", "%") and a tab, in the Code 93 and Code 39 editors: the saved EPS
// renders in Ghostscript to the symbol zxing-cpp reads as the value, and
// re-opens into the same editor with the same panel.
#include "editors/support/EditorHarness.h"

#include "editors/code128/BarcodeCode93Win.h"
#include "editors/twowidth/BarcodeCode39Win.h"
#include "platform/forms/DesktopPopupMenu.h"
#include "platform/forms/DesktopTextField.h"
#include "support/TestSupport.h"

#include <functional>

namespace {

// One row of the table the test walks. The record is held as a function, so each editor's record
// is made when its turn comes, and the decoder options travel with the symbology that needs them.
struct Kind {
    const char* windowClass;
    std::function<EditorPanel::EditorRecord()> record;
    TestSupport::DecodeOptions read;
    const char* format;
};

class FullAsciiEPSTest : public EditorHarness::Harness {};

TEST_F(FullAsciiEPSTest, EscapedCharactersAndATabRenderInGhostscriptAndReopenUnchanged)
{
    // Code 39 spells Full ASCII as pairs of its basic characters, "a" as "+A" for example. Without
    // this option the reader would return the pairs and the text comparison would fail. Code 93
    // reads with the default options.
    TestSupport::DecodeOptions code39;
    code39.code39Extended = true;
    const Kind kinds[] = {
        {"BarcodeCode93Win", [] { return EditorPanel::RecordOf<BarcodeCode93Win>(); }, {}, "Code93"},
        {"BarcodeCode39Win", [] { return EditorPanel::RecordOf<BarcodeCode39Win>(); }, code39, "Code39"},
    };
    const QString value = QStringLiteral("(a) \\b %c\td");
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.windowClass);
        StandardEditorWindow* editor = Open(kind.record());
        // Chosen before the paste, because the value holds small letters and a tab, which the
        // first row, Normal, does not carry.
        editor->Control<Platform::DesktopPopupMenu>(QStringLiteral("CharsetMenu"))->SetSelectedRowIndex(1);
        Paste(editor->ValueField(), value);
        // Stops here if the field changed the paste, so that a later mismatch points to the EPS
        // and not to the entry.
        ASSERT_EQ(editor->ValueField()->Text(), value);
        const QString eps = Save(editor, QStringLiteral("FileSaveAsEPS"), QStringLiteral("escaped.eps"));
        ASSERT_FALSE(eps.isEmpty());

        const QImage rendered = TestSupport::GhostscriptPicture(eps, 300);
        ASSERT_FALSE(rendered.isNull());
        const TestSupport::Decoded read = TestSupport::DecodeOneWith(TestSupport::OnWhite(rendered, 20), kind.read);
        EXPECT_EQ(read.format, kind.format);
        EXPECT_EQ(read.text.toStdString(), value.toStdString());

        StandardEditorWindow* reopened = Reopen(eps);
        ASSERT_NE(reopened, nullptr);
        EXPECT_EQ(reopened->PanelDescription().windowClass, kind.windowClass);
        EXPECT_EQ(reopened->ValueField()->Text().toStdString(), value.toStdString());
        // The first editor stays open until here because its live panel is the reference for the
        // reopened one.
        EXPECT_EQ(EditorHarness::PanelState(*reopened), EditorHarness::PanelState(*editor));
        reopened->close();
        editor->close();
    }
}

} // namespace
