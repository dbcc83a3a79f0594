// An editor's picture after its refusals are ended is the render tool's
// picture of the EPS it writes: a refused value beside another refused entry
// (a layer's key, a size the tool reads), each ended where the editor shows
// it (the value retyped, Drop Refused Entry), then Save As PNG and EPS, the
// EPS drawn by tessaly-render; a valid neighbour of each editor beside them.
#include "editors/support/EditorHarness.h"

#include "catalogue/DocumentVerdict.h"
#include "editors/RegisterEditors.h"
#include "engine/BarcodeSettings.h"
#include "engine/NimbiFont.h"
#include "engine/OCRFonts.h"
#include "engine/SettingsText.h"
#include "engine/ZephralFont.h"
#include "platform/ResourceLocator.h"
#include "platform/forms/DesktopPopupMenu.h"
#include "platform/forms/DesktopTextField.h"
#include "support/ApplicationFonts.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>

namespace {

struct Case {
    const char* editor;   // the editor's catalogue name
    const char* replaced; // a key of the fresh document the entries replace; null: none
    // Entries set on the drawn fresh document; none: the valid neighbour.
    std::vector<std::pair<const char*, const char*>> entries;
    bool valueDropped = false; // the value's refusal ended by Drop Refused Entry, else retyped
    int factorRow = -1;        // the X-dimension menu's row that ends its refusal; -1: the first other row
};

const Case kCases[] = {
    {"SSCC-18", "Element", {}},
    {"SSCC-18", "Element", {{"Value", "\u00e9\u20ac"}, {"Trim Marks", "Maybe"}}},
    {"SSCC-18", "Element", {{"Value", "\u00e9\u20ac"}, {"X-Dimension", "x"}}},
    {"SSCC-18", "Element", {{"Trim Marks", "Maybe"}, {"Value", "\u00e9\u20ac"}}},
    {"SSCC-18", "Element", {{"X-Dimension", "x"}, {"Value", "\u00e9\u20ac"}}},
    {"SSCC-18", "Element", {{"Value", "\u00e9\u20ac"}, {"Trim Marks", "Maybe"}}, true},
    {"SSCC-18", "Element", {{"Value", "\u00e9\u20ac"}, {"X-Dimension", "x"}}, true},
    {"SSCC-18", "Element", {{"Value", "\u00e9\u20ac"}, {"X-Dimension", "x"}}, false, 10},
    {"SSCC-18", "Element", {{"Value", "\u00e9\u20ac"}, {"X-Dimension", "x"}}, true, 10},
    {"Code 128", nullptr, {}},
    {"Code 128", nullptr, {{"Value", "\u00e9\u20ac"}, {"Trim Marks", "Maybe"}}},
    {"Code 128", nullptr, {{"Value", "\u00e9\u20ac"}, {"X-Dimension", "x"}}},
};

class EndedRefusalPictureTest : public EditorHarness::SheetsHarness {
protected:
    void SetUp() override
    {
        SheetsHarness::SetUp();
        TestSupport::ReloadApplicationFonts();
    }
};

TEST_F(EndedRefusalPictureTest, TheEditorsPictureAfterItsRefusalsAreEndedIsTheToolsPictureOfItsEPS)
{
    for (const Case& c : kCases) {
        const auto record = std::find_if(
            Editors::EditorRecords().begin(), Editors::EditorRecords().end(),
            [&](const EditorPanel::EditorRecord& r) { return r.description.catalogueName == QLatin1String(c.editor); });
        ASSERT_NE(record, Editors::EditorRecords().end()) << c.editor;
        std::string label = c.editor;
        for (const auto& [key, text] : c.entries) label += std::string(", ") + key + ": " + text;
        SCOPED_TRACE(label);
        const BarcodeSettings fresh = DrawnFreshDocument(*record);
        // The value field's text that draws.
        QString valueText;
        {
            StandardEditorWindow* shown = Open(*record, std::make_shared<BarcodeSettings>(fresh));
            ASSERT_NE(shown, nullptr);
            clock.Advance(1000);
            ASSERT_NE(shown->ValueField(), nullptr);
            valueText = shown->ValueField()->Text();
            shown->close();
        }
        // The entries in place of the value's own where they replace it.
        BarcodeSettings base = fresh;
        if (c.replaced && !c.entries.empty()) {
            for (std::int64_t i = 0; i < fresh.Count(); ++i) {
                if (fresh.Key(i).startsWith(QLatin1String(c.replaced))) base.Remove(fresh.Key(i));
            }
        }
        auto settings = std::make_shared<BarcodeSettings>(base);
        for (const auto& [key, text] : c.entries) {
            if (settings->HasKey(QString::fromUtf8(key)))
                settings->SetValue(QString::fromUtf8(key), QString::fromUtf8(text));
            else
                settings->Add(QString::fromUtf8(key), QString::fromUtf8(text));
        }
        StandardEditorWindow* editor = Open(*record, settings);
        ASSERT_NE(editor, nullptr);
        clock.Advance(1000);
        // Each refusal ended where it is shown, as the tool names it: the
        // value retyped, any other entry dropped.
        std::vector<std::pair<const char*, const char*>> left = c.entries;
        while (!left.empty() && !editor->ErrorMessage().isEmpty()) {
            auto remaining = std::make_shared<BarcodeSettings>(base);
            for (const auto& [key, text] : left) {
                if (remaining->HasKey(QString::fromUtf8(key)))
                    remaining->SetValue(QString::fromUtf8(key), QString::fromUtf8(text));
                else
                    remaining->Add(QString::fromUtf8(key), QString::fromUtf8(text));
            }
            const auto judged = DocumentVerdict::Judged(remaining);
            ASSERT_TRUE(judged) << "the tool refuses the entries left: " << remaining->ToString().toStdString();
            const auto named = std::find_if(left.begin(), left.end(), [&](const auto& entry) {
                return SettingsText::SameKey(judged->key, QString::fromUtf8(entry.first));
            });
            ASSERT_NE(named, left.end()) << judged->key.toStdString();
            if (SettingsText::SameKey(judged->key, QStringLiteral("Value")) && !c.valueDropped) {
                editor->ValueField()->SetText(QString());
                Type(editor->ValueField(), valueText);
            } else if (auto* menu = editor->findChild<Platform::DesktopPopupMenu*>(QStringLiteral("FactorMenu"));
                       menu && SettingsText::SameKey(judged->key, QStringLiteral("X-Dimension"))) {
                // Its menu: another row of it.
                std::int64_t row = 0;
                while (row < menu->RowCount() && (row == menu->SelectedRowIndex() || menu->RowIsSeparator(row) ||
                                                  menu->RowTextAt(row).startsWith(QLatin1String("Custom")))) {
                    ++row;
                }
                if (c.factorRow >= 0) row = c.factorRow;

                ASSERT_LT(row, menu->RowCount());
                menu->SetSelectedRowIndex(row);
            } else {
                ASSERT_TRUE(editor->RunMenuHandler(QStringLiteral("EditDropRefusedEntry")))
                    << judged->key.toStdString();
                if (SettingsText::SameKey(judged->key, QStringLiteral("Value"))) {
                    // The dropped value's field then takes one that draws.
                    clock.Advance(1000);
                    editor->ValueField()->SetText(QString());
                    Type(editor->ValueField(), valueText);
                }
            }
            clock.Advance(1000);
            left.erase(named);
        }
        ASSERT_EQ(editor->ErrorMessage().toStdString(), "");
        const QString png = Save(editor, QStringLiteral("FileSaveAsPNG"), QStringLiteral("ended.png"));
        const QString eps = Save(editor, QStringLiteral("FileSaveAsEPS"), QStringLiteral("ended.eps"));
        ASSERT_FALSE(png.isEmpty());
        ASSERT_FALSE(eps.isEmpty());
        const QImage saved(png);

        QFile written(eps);
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        const ToolVerdict tool = Tool(written.readAll());
        written.close();
        ASSERT_EQ(tool.exitCode, 0) << tool.message.toStdString();
        EXPECT_EQ(saved.size(), tool.picture.size()) << QString::fromUtf8(SettingsBlock(eps)).toStdString();
        EXPECT_EQ(saved.convertToFormat(QImage::Format_RGB32), tool.picture.convertToFormat(QImage::Format_RGB32))
            << "pixels of the saved PNG unlike the tool's";
        QFile::remove(png);
        QFile::remove(eps);
        editor->close();
    }
}

} // namespace
