// The element-string controls hosted as an editor's own value area on the
// standard panel: their changes reach the encoder, and settings read back
// into a new editor fill them again.
#include "editor/EditorTestSupport.h"
#include "editor/menus/MainMenuBar.h"
#include "editor/panel/StandardEditorWindow.h"
#include "gs1/GS1ElementString.h"
#include "gs1/forms/GS1ElementStringListControl.h"
#include "gs1/forms/GS1ElementStringTextAreaDesktopControl.h"
#include "platform/Timer.h"
#include "platform/forms/DesktopTextArea.h"
#include "symbologies/code128/ZephralGS1128.h"
#include "symbologies/twod/ZephralDataMatrix.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using Platform::ManualTimerClock;

namespace {

using Elements = std::vector<std::shared_ptr<GS1ElementString>>;

// The size groups of the panel at the places the EAN-13 editor gives them,
// with one element-string control as the value row.
EditorPanel::Description Panel(const QString& name, std::function<std::shared_ptr<BarcodeBase>()> encoder,
                               EditorPanel::Control value)
{
    using namespace EditorPanel;
    // Builds the smallest panel that can host a value control. The encoder comes as a factory, so
    // the panel makes its own instance and the caller picks the symbology.
    Description d;
    d.catalogueName = name;
    d.windowClass = QStringLiteral("ElementStringPanelTestWin");
    d.preview = {352, 0, 548, 500};
    d.newEncoder = std::move(encoder);
    d.valueCaptionPlace = {20, 14, 100, 16};
    d.controls = {std::move(value)};
    StandardSizes(d, FactorFamily::EANUPC, 332);
    // The resolution rows and the bar height are set after the shared StandardSizes call, so these
    // values stand whatever that call has put there.
    d.resolution.rows = {QStringLiteral("300 dpi"), QStringLiteral("600 dpi")};
    d.barHeight.present = false;
    return d;
}

// Describes the list with its two directions: apply carries the elements from the control to the
// encoder, load brings them back. The name is the key for both the Values lookup in apply and
// ListEditor::List, so all three must be changed together.
EditorPanel::Control ListControl()
{
    using namespace EditorPanel;
    Control list;
    list.kind = Control::Kinds::ElementStringList;
    list.name = QStringLiteral("ElementList");
    list.place = {20, 32, 312, 90};
    list.apply = Typed<ZephralGS1128>([](ZephralGS1128& encoder, const Values& values) {
        encoder.SetValue(values.Elements(QStringLiteral("ElementList")));
    });
    // The elements travel as a whole vector inside the QVariant, so their order and the split into
    // identifier and data survive without being parsed again.
    list.load = Typed<ZephralGS1128>([](ZephralGS1128& encoder) { return QVariant::fromValue(encoder.Value()); });
    return list;
}

// One control serves two kinds of content, so apply and load each have to choose between element
// strings and plain text, and both must choose alike for settings to come back as they were.
EditorPanel::Control TextAreaControl()
{
    using namespace EditorPanel;
    Control area;
    area.kind = Control::Kinds::ElementStringText;
    area.name = QStringLiteral("ContentField");
    area.place = {20, 65, 265, 236};
    area.anchors.bottom = true;
    area.apply = Typed<ZephralDataMatrix>([](ZephralDataMatrix& matrix, const Values& values) {
        // The intent decides, not the look of the text: the same characters go to the encoder as
        // elements or as a literal value, depending on the type set in the area.
        if (values.ElementIntent(QStringLiteral("ContentField"))) {
            matrix.SetElements(values.Elements(QStringLiteral("ContentField")));
        } else {
            matrix.SetValue(values.Text(QStringLiteral("ContentField")));
        }
    });
    area.load = Typed<ZephralDataMatrix>([](ZephralDataMatrix& matrix) {
        // An encoder without elements holds plain text, so its value is loaded as a string;
        // otherwise the elements are loaded. The type inside the QVariant tells the two apart.
        return matrix.Elements().empty() ? QVariant(matrix.Value()) : QVariant::fromValue(matrix.Elements());
    });
    return area;
}

class ListEditor : public StandardEditorWindow {
public:
    // Null settings give a new, empty editor; the settings of another editor's barcode fill the
    // list from them.
    explicit ListEditor(std::shared_ptr<BarcodeSettings> settings)
        : StandardEditorWindow(
              Panel(
                  QStringLiteral("GS1-128"), [] { return std::make_shared<ZephralGS1128>(); }, ListControl()),
              std::move(settings), false)
    {
    }
    GS1ElementStringListControl* List() const
    {
        return Control<GS1ElementStringListControl>(QStringLiteral("ElementList"));
    }
    // The cast gives null if the panel's barcode is of another type.
    std::shared_ptr<ZephralGS1128> Encoder() const { return std::dynamic_pointer_cast<ZephralGS1128>(Barcode()); }
};

class TextAreaEditor : public StandardEditorWindow {
public:
    explicit TextAreaEditor(std::shared_ptr<BarcodeSettings> settings = nullptr)
        : StandardEditorWindow(Panel(
                                   QStringLiteral("Data Matrix"), [] { return std::make_shared<ZephralDataMatrix>(); },
                                   TextAreaControl()),
                               std::move(settings), false)
    {
    }
    GS1ElementStringTextAreaDesktopControl* Area() const
    {
        return Control<GS1ElementStringTextAreaDesktopControl>(QStringLiteral("ContentField"));
    }
    std::shared_ptr<ZephralDataMatrix> Encoder() const
    {
        return std::dynamic_pointer_cast<ZephralDataMatrix>(Barcode());
    }
};

// Turns elements into comparable text such as "10|LOT42". The vectors hold shared pointers, and
// comparing those directly would compare addresses instead of contents.
QStringList Texts(const Elements& elements)
{
    QStringList texts;
    for (const auto& e : elements) {
        texts << e->ApplicationIdentifier() + QLatin1Char('|') + e->DataField();
    }
    return texts;
}

// The directory is declared first because the preferences take their path from it when they are
// constructed.
class ElementStringPanelTest : public EditorTests::WindowsFixture {
protected:
    QTemporaryDir dir;
    EditorTests::TestPreferences preferences{dir.filePath(QStringLiteral("prefs.json"))};
};

} // namespace

TEST_F(ElementStringPanelTest, TheListWritesItsElementsIntoTheEncoderAndIsFilledFromSettings)
{
    ManualTimerClock clock;
    ListEditor* editor = Open<ListEditor>(nullptr);
    ASSERT_NE(editor->List(), nullptr);
    editor->List()->AddAllElements({std::make_shared<GS1ElementString>("01", "09501101530003"),
                                    std::make_shared<GS1ElementString>("10", "LOT42")});
    const QStringList expected{"01|09501101530003", "10|LOT42"};
    // The manual clock has not been advanced, so a change in the list reaches the encoder at once,
    // unlike typing in the text area below.
    EXPECT_EQ(Texts(editor->Encoder()->Value()), expected);

    editor->List()->RemoveElementAt(0);
    EXPECT_EQ(Texts(editor->Encoder()->Value()), QStringList{"10|LOT42"});
    // Put back at index 0 and not appended, so the comparison with expected after reopening also
    // checks that an insertion keeps its place.
    editor->List()->AddElementAt(0, std::make_shared<GS1ElementString>("01", "09501101530003"));

    ListEditor* reopened = Open<ListEditor>(editor->GetFinishing()->Settings());
    EXPECT_EQ(Texts(reopened->List()->Elements()), expected);
    // The reopened list and its encoder are checked separately: the control could be filled while
    // the encoder behind it was left empty, or the other way round.
    EXPECT_EQ(Texts(reopened->Encoder()->Value()), expected);
}

TEST_F(ElementStringPanelTest, TheTextAreaWritesElementStringsOrPlainTextAfterItsCheck)
{
    ManualTimerClock clock;
    TextAreaEditor* editor = Open<TextAreaEditor>();
    ASSERT_NE(editor->Area(), nullptr);
    QTest::keyClicks(editor->Area()->ContentField(), "(01)09501101530003(10)LOT42");
    EXPECT_TRUE(editor->Encoder()->Elements().empty()) << "nothing before the check";
    // Typing only starts a delay, and the text is split into elements once it has passed.
    // Advancing the manual clock by exactly that delay triggers the check without waiting.
    clock.Advance(GS1ElementStringTextAreaDesktopControl::UpdateDelay);
    EXPECT_EQ(Texts(editor->Encoder()->Elements()), QStringList({"01|09501101530003", "10|LOT42"}));
    // Reopened while the area still holds elements, so load takes its element branch. After the
    // switch to plain text below, the settings would carry a string instead.
    TextAreaEditor* reopened = Open<TextAreaEditor>(editor->GetFinishing()->Settings());
    EXPECT_EQ(Texts(reopened->Area()->Elements(false)), QStringList({"01|09501101530003", "10|LOT42"}))
        << "settings fill the area with the elements";

    // Changing the type takes effect without advancing the clock. The elements must go, because
    // load prefers them whenever there are any, and the typed text becomes the value as it stands,
    // parentheses included.
    editor->Area()->SetType(GS1ElementStringTextAreaDesktopControl::Types::PlainText);
    EXPECT_TRUE(editor->Encoder()->Elements().empty());
    EXPECT_EQ(editor->Encoder()->Value(), QStringLiteral("(01)09501101530003(10)LOT42"));
}
