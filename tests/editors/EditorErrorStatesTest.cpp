// Every editor that can refuse what it is given, in its error state: the
// preview shows the error in place of a symbol, its size line gives no size
// and its scale line no scene's note; the neighbouring value it accepts shows
// its symbol's size, before the error and again after it. Every editor whose
// empty value draws no symbol without an error: the size line gives no size
// either, in the flat view and in a scene.
#include "editors/support/EditorHarness.h"
#include "gs1/GS1ElementString.h"
#include "gs1/forms/GS1ElementStringListControl.h"
#include "gs1/forms/GS1ElementStringTextAreaDesktopControl.h"

#include "editor/panel/EditorDocument.h"
#include "editor/preview/ZephralPreview.h"
#include "editors/RegisterEditors.h"
#include "engine/ArtisticLayer.h"
#include "engine/BarcodeBase.h"
#include "engine/RenderSurface.h"
#include "platform/forms/DesktopPopupMenu.h"
#include "platform/forms/DesktopTextArea.h"
#include "platform/forms/DesktopTextField.h"
#include "preview3d/Scene.h"

#include <QRegularExpression>
#include <QSet>
#include <functional>
#include <set>
#include <string>

namespace {

class EditorErrorStatesTest : public EditorHarness::Harness {};

// An open editor's panel, acted on through its real controls.
struct Panel {
    StandardEditorWindow& editor;
    const EditorPanel::Description& description;

    // The value field's text, or the content area's.
    void Content(const QString& text) const
    {
        if (Platform::DesktopTextField* field = editor.ValueField()) {
            field->SetText(text);
        }
        for (const EditorPanel::Control& control : description.controls) {
            if (auto* area = editor.Control<GS1ElementStringTextAreaDesktopControl>(control.name)) {
                area->SetText(text);
            } else if (auto* plain = editor.Control<Platform::DesktopTextArea>(control.name)) {
                plain->SetText(text);
            }
        }
        editor.ApplyPendingValue();
    }
    // The element list's rows, replaced.
    void Elements(const std::vector<std::pair<QString, QString>>& elements) const
    {
        for (const EditorPanel::Control& control : description.controls) {
            if (auto* list = editor.Control<GS1ElementStringListControl>(control.name)) {
                list->RemoveAllElements();
                EditorPanel::ElementList rows;
                for (const auto& [ai, data] : elements) {
                    rows.push_back(std::make_shared<GS1ElementString>(ai, data));
                }
                if (!rows.empty()) {
                    list->AddAllElements(rows);
                }
            }
        }
    }
    // Every value field, the content area and the element list emptied.
    void Empty() const
    {
        for (int i = 0; Platform::DesktopTextField* field = editor.ValueField(i); ++i) {
            field->SetText(QString());
        }
        Content(QString());
        Elements({});
    }
    void CodeSet(int row) const
    {
        editor.Control<Platform::DesktopPopupMenu>(QStringLiteral("CodeSetMenu"))->SetSelectedRowIndex(row);
    }
};

struct Case {
    const char* windowClass;
    const char* what;
    std::function<void(const Panel&)> refused;
    std::function<void(const Panel&)> accepted;
};

// The record of that window class; null for none.
const EditorPanel::EditorRecord* RecordOf(const QString& windowClass)
{
    for (const EditorPanel::EditorRecord& r : Editors::EditorRecords()) {
        if (r.description.windowClass == windowClass) {
            return &r;
        }
    }
    return nullptr;
}

// Whether the shown layer's symbol is drawn: the engine draws one and the
// preview has its picture (none for a symbol that is not written, such as
// start and stop characters around an empty value).
bool SymbolDrawn(const ZephralPreview::ZephralPreview& preview)
{
    const std::shared_ptr<ArtisticLayer> layer = preview.PreviewFinishing();
    return layer && layer->GetBase() && layer->GetBase()->Render(RenderSurface::PostScriptText) != nullptr &&
           preview.PreviewPicture() != nullptr;
}

// The size line of a layer of that size in millimetres.
std::string SizeLine(const QSizeF& millimeters)
{
    return (QString::number(millimeters.width(), 'f', 3) + QStringLiteral(" \u00D7 ") +
            QString::number(millimeters.height(), 'f', 3) + QStringLiteral(" mm"))
        .toStdString();
}

const QString kTwenty = QStringLiteral("ABCDEFGHIJKLMNOPQRST");

const Case kCases[] = {
    {"BarcodeCode128Win", "letters in Code Set C",
     [](const Panel& p) {
         p.CodeSet(3);
         p.Content(QStringLiteral("ABC12"));
     },
     [](const Panel& p) {
         p.CodeSet(3);
         p.Content(QStringLiteral("1234"));
     }},
    {"BarcodeCode128Win", "small letters in Code Set A",
     [](const Panel& p) {
         p.CodeSet(1);
         p.Content(QStringLiteral("Code128"));
     },
     [](const Panel& p) {
         p.CodeSet(1);
         p.Content(QStringLiteral("CODE128"));
     }},
    {"BarcodeGS1128Win", "elements beyond the symbol's capacity",
     [](const Panel& p) {
         p.Elements({{"10", kTwenty}, {"21", kTwenty}, {"90", "CC"}, {"91", "D"}});
     },
     [](const Panel& p) {
         p.Elements({{"10", kTwenty}, {"21", kTwenty}, {"90", "CC"}});
     }},
    {"BarcodeDataBarExpandedWin", "no elements", [](const Panel& p) { p.Elements({}); },
     [](const Panel& p) {
         p.Elements({{"10", "A"}});
     }},
    {"BarcodeDataBarExpandedStackedWin", "no elements", [](const Panel& p) { p.Elements({}); },
     [](const Panel& p) {
         p.Elements({{"10", "A"}});
     }},
    {"BarcodeDataBarExpandedWin", "elements beyond the symbol's capacity",
     [](const Panel& p) {
         p.Elements({{"10", kTwenty}, {"21", kTwenty}, {"240", kTwenty}});
     },
     [](const Panel& p) {
         p.Elements({{"10", kTwenty}});
     }},
    {"BarcodeUPCEWin", "a value of number system 2", [](const Panel& p) { p.Content(QStringLiteral("2123456")); },
     [](const Panel& p) { p.Content(QStringLiteral("0123456")); }},
    // A value typed whole whose check digit is not its own.
    {"BarcodeUPCEWin", "another check digit", [](const Panel& p) { p.Content(QStringLiteral("01234560")); },
     [](const Panel& p) { p.Content(QStringLiteral("01234565")); }},
    {"BarcodeEAN13Win", "another check digit", [](const Panel& p) { p.Content(QStringLiteral("5901234123458")); },
     [](const Panel& p) { p.Content(QStringLiteral("5901234123457")); }},
    {"BarcodeEAN8Win", "another check digit", [](const Panel& p) { p.Content(QStringLiteral("96385070")); },
     [](const Panel& p) { p.Content(QStringLiteral("96385074")); }},
    {"BarcodeUPCAWin", "another check digit", [](const Panel& p) { p.Content(QStringLiteral("036000291450")); },
     [](const Panel& p) { p.Content(QStringLiteral("036000291452")); }},
    {"BarcodeUPCANDCWin", "another check digit", [](const Panel& p) { p.Content(QStringLiteral("301234567890")); },
     [](const Panel& p) { p.Content(QStringLiteral("301234567896")); }},
    {"BarcodeITF14Win", "another check digit", [](const Panel& p) { p.Content(QStringLiteral("15400141288760")); },
     [](const Panel& p) { p.Content(QStringLiteral("15400141288763")); }},
    {"BarcodeDataBarOmnidirectionalWin", "another check digit",
     [](const Panel& p) { p.Content(QStringLiteral("09501101530001")); },
     [](const Panel& p) { p.Content(QStringLiteral("09501101530003")); }},
    {"BarcodeDataBarTruncatedWin", "another check digit",
     [](const Panel& p) { p.Content(QStringLiteral("09501101530001")); },
     [](const Panel& p) { p.Content(QStringLiteral("09501101530003")); }},
    {"BarcodeDataBarStackedWin", "another check digit",
     [](const Panel& p) { p.Content(QStringLiteral("09501101530001")); },
     [](const Panel& p) { p.Content(QStringLiteral("09501101530003")); }},
    {"BarcodeDataBarStackedOmnidirectionalWin", "another check digit",
     [](const Panel& p) { p.Content(QStringLiteral("09501101530001")); },
     [](const Panel& p) { p.Content(QStringLiteral("09501101530003")); }},
    // The GTIN-13 after the indicator 0: 4006381333931 is its own.
    {"BarcodeDataBarLimitedWin", "another check digit in its GTIN-13",
     [](const Panel& p) { p.Content(QStringLiteral("4006381333939")); },
     [](const Panel& p) { p.Content(QStringLiteral("4006381333931")); }},
    // A loaded five-digit issue cut to four: no add-on of its length.
    {"BarcodeBIPADWin", "an issue of four digits",
     [](const Panel& p) {
         auto* issue = p.editor.Control<Platform::DesktopTextField>(QStringLiteral("IssueField"));
         issue->SetMaximumCharactersAllowed(5);
         issue->SetText(QStringLiteral("1234"));
     },
     [](const Panel& p) {
         p.editor.Control<Platform::DesktopTextField>(QStringLiteral("IssueField"))->SetText(QStringLiteral("12"));
     }},
    {"BarcodeISSNWin", "another check digit", [](const Panel& p) { p.Content(QStringLiteral("0317-8472")); },
     [](const Panel& p) { p.Content(QStringLiteral("0317-8471")); }},
    {"BarcodeISBNWin", "another check character",
     [](const Panel& p) {
         p.editor.Control<Platform::DesktopTextField>(QStringLiteral("ValueField"))
             ->SetText(QStringLiteral("0-306-40615-3"));
     },
     [](const Panel& p) {
         p.editor.Control<Platform::DesktopTextField>(QStringLiteral("ValueField"))
             ->SetText(QStringLiteral("0-306-40615-2"));
     }},
    {"BarcodeISMNWin", "another check digit",
     [](const Panel& p) {
         p.editor.Control<Platform::DesktopTextField>(QStringLiteral("ValueField"))
             ->SetText(QStringLiteral("M-2306-7223-4"));
     },
     [](const Panel& p) {
         p.editor.Control<Platform::DesktopTextField>(QStringLiteral("ValueField"))
             ->SetText(QStringLiteral("M-2306-7223-8"));
     }},
    {"BarcodeSSCC18Win", "another check digit", [](const Panel& p) { p.Content(QStringLiteral("006141411234567891")); },
     [](const Panel& p) { p.Content(QStringLiteral("006141411234567890")); }},
    {"BarcodeGS1128CouponWin", "another check digit in its UPC-A",
     [](const Panel& p) {
         p.editor.Control<Platform::DesktopTextField>(QStringLiteral("UPCAField"))
             ->SetText(QStringLiteral("036000291450"));
     },
     [](const Panel& p) {
         p.editor.Control<Platform::DesktopTextField>(QStringLiteral("UPCAField"))
             ->SetText(QStringLiteral("036000291452"));
     }},
    {"BarcodeQRCodeWin", "no content", [](const Panel& p) { p.Content(QString()); },
     [](const Panel& p) { p.Content(QStringLiteral("Tessaly")); }},
    {"BarcodePDF417Win", "no content", [](const Panel& p) { p.Content(QString()); },
     [](const Panel& p) { p.Content(QStringLiteral("Tessaly")); }},
    {"BarcodeDataMatrixWin", "no content", [](const Panel& p) { p.Content(QString()); },
     [](const Panel& p) { p.Content(QStringLiteral("Tessaly")); }},
};

TEST_F(EditorErrorStatesTest, TheSizeLineGivesNoSizeWhileTheErrorIsShownAndTheAcceptedValueShowsItsSize)
{
    // A width and a height to three places, in millimetres (a scene's note may follow).
    const QRegularExpression size(QStringLiteral("^\\d*\\.\\d{3} \u00D7 \\d*\\.\\d{3} mm"));
    QSet<QString> covered;
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::string(c.windowClass) + ", " + c.what);
        const EditorPanel::EditorRecord* record = RecordOf(QLatin1String(c.windowClass));
        ASSERT_NE(record, nullptr);
        covered << record->description.windowClass;
        StandardEditorWindow* editor = Open(*record);
        ASSERT_NE(editor, nullptr);
        ZephralPreview::ZephralPreview* preview = editor->GetZephralPreview();
        ASSERT_NE(preview, nullptr);
        ASSERT_TRUE(preview->ShowDimensions());
        const Panel panel{*editor, record->description};
        // The value applies 50 ms after the change, the preview 100 ms later.
        const auto shown = [&](const std::function<void(const Panel&)>& act) {
            act(panel);
            clock.Advance(200);
            return std::pair(preview->ErrorMessage(), preview->DimensionsDisplayValue());
        };

        const auto [acceptedError, acceptedLine] = shown(c.accepted);
        EXPECT_EQ(acceptedError.toStdString(), "");
        EXPECT_TRUE(size.match(acceptedLine).hasMatch()) << acceptedLine.toStdString();

        const auto [refusedError, refusedLine] = shown(c.refused);
        EXPECT_FALSE(refusedError.isEmpty()) << "the preview shows the error";
        EXPECT_EQ(refusedError.toStdString(), editor->ErrorMessage().toStdString());
        EXPECT_EQ(refusedLine.toStdString(), "");
        EXPECT_EQ(preview->ScaleDisplayValue().toStdString(), "") << "nor a scene's note";

        const auto [againError, againLine] = shown(c.accepted);
        EXPECT_EQ(againError.toStdString(), "");
        EXPECT_EQ(againLine.toStdString(), acceptedLine.toStdString());
        editor->Close();
    }
    // Every editor that has an error state is in the table.
    for (const EditorPanel::EditorRecord& record : Editors::EditorRecords()) {
        if (record.description.errorText) {
            EXPECT_TRUE(covered.contains(record.description.windowClass))
                << record.description.windowClass.toStdString();
        }
    }
}

// The editors whose empty value is accepted and draws no symbol, next to a
// value that draws one.
struct EmptyCase {
    const char* windowClass;
    std::function<void(const Panel&)> empty;
    std::function<void(const Panel&)> valid;
};

const EmptyCase kEmptyCases[] = {
    {"BarcodeGS1128Win", [](const Panel& p) { p.Elements({}); },
     [](const Panel& p) {
         p.Elements({{"10", "ABC123"}});
     }},
    {"BarcodeInterleaved2of5Win", [](const Panel& p) { p.Content(QString()); },
     [](const Panel& p) { p.Content(QStringLiteral("123456")); }},
    // Its start and stop characters alone are no value: nothing is written.
    {"BarcodeCodabarWin", [](const Panel& p) { p.Content(QString()); },
     [](const Panel& p) { p.Content(QStringLiteral("40156")); }},
    // Their encoders draw start and stop characters alone, which are not written.
    {"BarcodeCode39Win", [](const Panel& p) { p.Content(QString()); },
     [](const Panel& p) { p.Content(QStringLiteral("CODE39")); }},
    {"BarcodeCode93Win", [](const Panel& p) { p.Content(QString()); },
     [](const Panel& p) { p.Content(QStringLiteral("CODE93")); }},
    {"BarcodeCode128Win", [](const Panel& p) { p.Content(QString()); },
     [](const Panel& p) { p.Content(QStringLiteral("Code128")); }},
};

TEST_F(EditorErrorStatesTest, AnEmptyValueThatDrawsNoSymbolShowsNoSizeInTheFlatViewAndInAScene)
{
    const QString sceneName = QStringLiteral("Shipping Carton");
    for (const EmptyCase& c : kEmptyCases) {
        for (const bool inScene : {false, true}) {
            SCOPED_TRACE(std::string(c.windowClass) + (inScene ? ", in a scene" : ", flat"));
            const EditorPanel::EditorRecord* record = RecordOf(QLatin1String(c.windowClass));
            ASSERT_NE(record, nullptr);
            StandardEditorWindow* editor = Open(*record);
            ASSERT_NE(editor, nullptr);
            ZephralPreview::ZephralPreview* preview = editor->GetZephralPreview();
            ASSERT_NE(preview, nullptr);
            ASSERT_TRUE(preview->ShowDimensions());
            if (inScene) {
                std::int64_t index = -1;
                for (std::int64_t i = 0; i < preview->SceneCount(); ++i) {
                    index = preview->SceneAt(i)->Name() == sceneName ? i : index;
                }
                ASSERT_GE(index, 0) << "the editor offers the " << sceneName.toStdString() << " scene";
                preview->SetViewMode(ZephralPreview::ViewModes::Scene);
                preview->SetSceneIndex(index);
                ASSERT_TRUE(preview->SceneIsActive());
                ASSERT_TRUE(preview->SceneIsToScale());
            }
            const Panel panel{*editor, record->description};
            const auto shown = [&](const std::function<void(const Panel&)>& act) {
                act(panel);
                clock.Advance(200);
                EXPECT_EQ(preview->ErrorMessage().toStdString(), "");
                return preview->DimensionsDisplayValue().toStdString();
            };

            const std::string valid = shown(c.valid);
            ASSERT_TRUE(SymbolDrawn(*preview));
            EXPECT_EQ(valid, SizeLine(preview->PreviewFinishing()->MillimeterSize()));

            const std::string empty = shown(c.empty);
            ASSERT_FALSE(SymbolDrawn(*preview)) << "the empty value draws no symbol";
            const QSizeF reported = preview->PreviewFinishing()->MillimeterSize();
            EXPECT_GT(reported.width() * reported.height(), 0) << "though the layer reports a size";
            EXPECT_EQ(empty, "");

            EXPECT_EQ(shown(c.valid), valid) << "the size is back with the symbol";
            editor->Close();
        }
    }
}

// Every editor with an empty value: the size line gives a size exactly when
// the engine draws a symbol and no error is shown in its place.
TEST_F(EditorErrorStatesTest, AnEmptyValueShowsASizeOnlyWhenItDrawsASymbol)
{
    const QRegularExpression size(QStringLiteral("^\\d*\\.\\d{3} \u00D7 \\d*\\.\\d{3} mm$"));
    std::set<std::string> drawingNothing;
    for (const EditorPanel::EditorRecord& record : Editors::EditorRecords()) {
        SCOPED_TRACE(record.description.windowClass.toStdString());
        StandardEditorWindow* editor = Open(record);
        ASSERT_NE(editor, nullptr);
        ZephralPreview::ZephralPreview* preview = editor->GetZephralPreview();
        ASSERT_NE(preview, nullptr);
        const Panel panel{*editor, record.description};
        panel.Empty();
        clock.Advance(200);
        const QString line = preview->DimensionsDisplayValue();
        if (SymbolDrawn(*preview) && preview->ErrorMessage().isEmpty()) {
            EXPECT_TRUE(size.match(line).hasMatch()) << line.toStdString();
        } else {
            EXPECT_EQ(line.toStdString(), "");
        }
        if (!SymbolDrawn(*preview) && preview->ErrorMessage().isEmpty()) {
            drawingNothing.insert(record.description.windowClass.toStdString());
        }
        editor->Close();
    }
    // The editors whose empty value draws nothing without an error are those of the table above.
    std::set<std::string> inTable;
    for (const EmptyCase& c : kEmptyCases) {
        inTable.insert(c.windowClass);
    }
    EXPECT_EQ(drawingNothing, inTable);
}

// Every editor whose empty value is refused says so in its encoder's words:
// the render tool's verdict of what the editor writes, less the tool's frame
// ("the ... encoder refuses "Key": ") where it has one.
TEST_F(EditorErrorStatesTest, AnEmptyValueIsRefusedInTheEncodersWords)
{
    const QRegularExpression frame(QStringLiteral("^the .+ encoder refuses \"[^\"]+\": "));
    std::set<std::string> refusing;
    for (const EditorPanel::EditorRecord& record : Editors::EditorRecords()) {
        SCOPED_TRACE(record.description.windowClass.toStdString());
        StandardEditorWindow* editor = Open(record);
        ASSERT_NE(editor, nullptr);
        ZephralPreview::ZephralPreview* preview = editor->GetZephralPreview();
        ASSERT_NE(preview, nullptr);
        const Panel panel{*editor, record.description};
        panel.Empty();
        clock.Advance(200);
        const QString shown = preview->ErrorMessage();
        EXPECT_EQ(editor->ErrorMessage().toStdString(), shown.toStdString()) << "the preview shows the editor's";
        if (shown.isEmpty()) {
            editor->Close();
            continue;
        }
        refusing.insert(record.description.windowClass.toStdString());
        const ToolVerdict tool = Tool(editor->GetFinishing()->SavedSettings()->ToString());
        EXPECT_EQ(tool.exitCode, 2) << tool.message.toStdString();
        QString words = tool.message;
        words.remove(frame);
        if (words.endsWith(u'.') && !shown.endsWith(u'.')) words.chop(1);
        EXPECT_EQ(shown.toStdString(), EditorPanel::EditorDocument::AsShown(words).toStdString())
            << "the tool: " << tool.message.toStdString();
        editor->Close();
    }
    // The editors without a symbol for an empty value, among them.
    for (const char* windowClass : {"BarcodeDataBarExpandedWin", "BarcodeDataBarExpandedStackedWin", "BarcodeQRCodeWin",
                                    "BarcodeDataMatrixWin", "BarcodePDF417Win"}) {
        EXPECT_TRUE(refusing.count(windowClass)) << windowClass;
    }
}

} // namespace
