// The editor is refused exactly when the render tool refuses what its
// writers would write now (the saved settings, the keys the panel wrote
// included), in the tool's words; generated over the editor table. A text a
// value field takes is drawn by the tool from the saved settings; a document
// whose value is refused, with a derived entry of the value written before
// it or another entry refused beside it, is refused in the tool's words
// until the tool draws what the editor writes, once the valid value is typed;
// a text typed into it instead, one the field refuses too, is judged alike.
#include "editors/support/EditorHarness.h"

#include "catalogue/DocumentVerdict.h"
#include "editor/panel/EditorDocument.h"
#include "editors/RegisterEditors.h"
#include "editors/code128/BarcodeCode128Win.h"
#include "engine/ArtisticLayer.h"
#include "engine/BarcodeSettings.h"
#include "engine/SettingsText.h"
#include "platform/forms/DesktopPopupMenu.h"
#include "platform/forms/DesktopTextField.h"

#include <QCoreApplication>

#include <cstdlib>
#include <iostream>

namespace {

class OneVerdictTest : public EditorHarness::Harness {
protected:
    // The tool's verdict of the settings the editor's writers write now,
    // beside the editor's: refused alike, in the same words.
    void ExpectOneVerdict(StandardEditorWindow* editor)
    {
        const std::shared_ptr<BarcodeSettings> saved = editor->GetFinishing()->SavedSettings();
        const ToolVerdict tool = Tool(saved->ToString());
        const QString shown = editor->ErrorMessage();
        if (tool.exitCode == 0) {
            EXPECT_EQ(shown.toStdString(), "") << "the tool draws " << saved->ToString().toStdString();
            return;
        }
        unshown += shown.isEmpty();
        ASSERT_FALSE(shown.isEmpty()) << "the editor shows nothing while the tool refuses: "
                                      << tool.message.toStdString() << "\n"
                                      << saved->ToString().toStdString();
        const auto judged = DocumentVerdict::Judged(saved);
        ASSERT_TRUE(judged);
        EXPECT_TRUE(shown.startsWith(EditorPanel::EditorDocument::AsShown(judged->message)))
            << shown.toStdString() << "\nthe tool: " << judged->message.toStdString();
    }

    int unshown = 0;

    static QString ValueKey(const EditorPanel::EditorRecord& record)
    {
        const EditorPanel::Control* value = record.description.Find(QStringLiteral("ValueField"));
        return value && !value->keys.isEmpty() ? value->keys.front() : QStringLiteral("Value");
    }
};

// Texts typed into every editor's value field: what each field takes is
// drawn by the tool from what the editor writes, what it refuses is refused.
TEST_F(OneVerdictTest, WhatAValueFieldTakesTheToolDraws)
{
    const QStringList texts = {QStringLiteral("1234-M5"),      QStringLiteral("MM1234"),
                               QStringLiteral(" M1234"),       QStringLiteral("12345"),
                               QStringLiteral("036000291452"), QStringLiteral("15400141288763"),
                               QStringLiteral("ABC-12"),       QStringLiteral("9790230672238")};
    int fields = 0;
    for (const EditorPanel::EditorRecord& record : Editors::EditorRecords()) {
        SCOPED_TRACE(record.description.catalogueName.toStdString());
        for (const QString& text : texts) {
            SCOPED_TRACE("typed \"" + text.toStdString() + "\"");
            StandardEditorWindow* editor = Open(record);
            ASSERT_NE(editor, nullptr);
            clock.Advance(1000);
            auto* field = editor->Control<Platform::DesktopTextField>(QStringLiteral("ValueField"));
            if (!field || !field->isEnabled()) {
                editor->close();
                break;
            }
            field->SetText(QString());
            Type(field, text);
            clock.Advance(1000);
            if (editor->ErrorMessage().isEmpty()) {
                const ToolVerdict tool = Tool(editor->GetFinishing()->SavedSettings()->ToString());
                EXPECT_EQ(tool.exitCode, 0) << "the field shows \"" << field->Text().toStdString()
                                            << "\" but the tool refuses: " << tool.message.toStdString();
            } else {
                // Refused: nothing is written.
                const QString png = Save(editor, QStringLiteral("FileSaveAsPNG"), QStringLiteral("refused.png"));
                EXPECT_TRUE(png.isEmpty()) << "a refused value was written";
            }
            ++fields;
            editor->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
    EXPECT_GT(fields, 0);
}

// Every editor's valid document with its value refused and, beside it, an
// entry derived from the value written before it (ITF-14's and UPC-A's
// "Display Value", a "Value Input"), a colour or a resolution the tool
// refuses: once the valid value is typed, the editor is refused exactly as
// the tool refuses what it would write, and what is refused can be ended.
TEST_F(OneVerdictTest, ARefusedDocumentIsRefusedAsTheToolRefusesWhatTheEditorWrites)
{
    const bool table = std::getenv("TESSALY_VERDICT_TABLE") != nullptr;
    int documents = 0;
    for (const EditorPanel::EditorRecord& record : Editors::EditorRecords()) {
        const std::string name = record.description.catalogueName.toStdString();
        SCOPED_TRACE(name);
        const BarcodeSettings neighbour = DrawnFreshDocument(record);
        const QString valueKey = ValueKey(record);
        const int unshownBefore = unshown, documentsBefore = documents;
        const EditorPanel::Control* value = record.description.Find(QStringLiteral("ValueField"));
        if (!value || !neighbour.HasKey(valueKey)) continue;
        // The valid value as the field shows it in an editor of the neighbour.
        QString valid;
        {
            StandardEditorWindow* editor = Open(record, std::make_shared<BarcodeSettings>(neighbour));
            clock.Advance(1000);
            auto* field = editor->Control<Platform::DesktopTextField>(QStringLiteral("ValueField"));
            valid = field ? field->Text() : QString();
            editor->close();
        }
        if (valid.isEmpty()) continue;
        // The places: each derived key the field declares before the value,
        // with what the neighbour holds of it; a colour; a resolution.
        std::vector<std::pair<QString, QString>> places;
        for (const QString& key : value->keys) {
            if (!SettingsText::SameKey(key, valueKey) && neighbour.HasKey(key))
                places.emplace_back(key, QStringLiteral("0") + neighbour.Value(key));
        }
        places.emplace_back(QStringLiteral("Foreground"), QStringLiteral("red"));
        places.emplace_back(QStringLiteral("Output DPI"), QStringLiteral("3OO"));
        for (const auto& [key, text] : places) {
            SCOPED_TRACE(key.toStdString() + ": " + text.toStdString() + " before " + valueKey.toStdString() + ": ABC");
            // The entry first, then the refused value, then the rest.
            auto document = std::make_shared<BarcodeSettings>();
            for (std::int64_t i = 0; i < neighbour.Count(); ++i) {
                if (SettingsText::SameKey(neighbour.Key(i), valueKey)) {
                    document->Add(key, text);
                    document->Add(valueKey, QStringLiteral("ABC"));
                } else if (!SettingsText::SameKey(neighbour.Key(i), key)) {
                    document->Add(neighbour.Key(i), neighbour.Value(i));
                }
            }
            ASSERT_NE(Tool(document->ToString()).exitCode, 0) << "the tool refuses the document";
            StandardEditorWindow* editor = Open(record, document);
            ASSERT_NE(editor, nullptr);
            clock.Advance(1000);
            EXPECT_FALSE(editor->ErrorMessage().isEmpty()) << "opened refused";
            auto* field = editor->Control<Platform::DesktopTextField>(QStringLiteral("ValueField"));
            ASSERT_NE(field, nullptr);
            field->SetText(QString());
            Type(field, valid);
            clock.Advance(1000);
            ExpectOneVerdict(editor);
            // What is still refused ends by Drop Refused Entry where no
            // control ends it, until the tool draws what the editor writes.
            if (SettingsText::SameKey(key, QStringLiteral("Output DPI")) &&
                EditorHarness::ChooseAnotherResolution(*editor)) {
                clock.Advance(1000);
                ExpectOneVerdict(editor);
            }
            for (int drops = 0; !editor->ErrorMessage().isEmpty() && drops < 4; ++drops) {
                if (!editor->RunMenuHandler(QStringLiteral("EditDropRefusedEntry"))) break;
                clock.Advance(1000);
                ExpectOneVerdict(editor);
            }
            EXPECT_EQ(editor->ErrorMessage().toStdString(), "") << "every refusal ended";
            EXPECT_EQ(Tool(editor->GetFinishing()->SavedSettings()->ToString()).exitCode, 0);
            ++documents;
            editor->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        if (table) {
            std::cout << name << "\tdocuments " << documents - documentsBefore << "\tunrefused while the tool refused "
                      << unshown - unshownBefore << '\n';
        }
    }
    EXPECT_GT(documents, 0);
}

// Every editor's valid document with its value refused, opened refused,
// and then each text typed into the value field, one the field refuses as
// well: the editor is refused exactly as the tool refuses what it would
// write, whoever wrote the key the tool names and whatever changed.
TEST_F(OneVerdictTest, ATypedValueBesideARefusedDocumentIsJudgedAsTheToolJudgesWhatTheEditorWrites)
{
    const QStringList texts = {QStringLiteral("1"), QStringLiteral("a!"), QStringLiteral("12345"),
                               QStringLiteral("123456789012345678901234567890123")};
    int typed = 0;
    for (const EditorPanel::EditorRecord& record : Editors::EditorRecords()) {
        SCOPED_TRACE(record.description.catalogueName.toStdString());
        const BarcodeSettings neighbour = DrawnFreshDocument(record);
        const QString valueKey = ValueKey(record);
        if (!record.description.Find(QStringLiteral("ValueField")) || !neighbour.HasKey(valueKey)) continue;
        auto document = std::make_shared<BarcodeSettings>(neighbour);
        document->SetValue(valueKey, QStringLiteral("ABC"));
        if (Tool(document->ToString()).exitCode == 0) continue;
        for (const QString& text : texts) {
            SCOPED_TRACE("typed \"" + text.toStdString() + "\"");
            StandardEditorWindow* editor = Open(record, document);
            ASSERT_NE(editor, nullptr);
            clock.Advance(1000);
            ASSERT_FALSE(editor->ErrorMessage().isEmpty()) << "opened refused";
            auto* field = editor->Control<Platform::DesktopTextField>(QStringLiteral("ValueField"));
            if (!field || !field->isEnabled()) {
                editor->close();
                break;
            }
            field->SetText(QString());
            Type(field, text);
            clock.Advance(1000);
            ExpectOneVerdict(editor);
            ++typed;
            editor->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
    EXPECT_GT(typed, 0);
}

// A document refused for its code set and its value: once a row of the code
// set is chosen, the value as written is judged as the tool judges it under
// that row, in its words, even where the layer reads only a part of the
// text (the letters a code set holds).
TEST_F(OneVerdictTest, AValueARowReadsInPartIsJudgedAsTheToolJudgesItAsWritten)
{
    const EditorPanel::EditorRecord record = EditorPanel::RecordOf<BarcodeCode128Win>();
    const BarcodeSettings neighbour = DrawnFreshDocument(record);
    int refused = 0, drawn = 0;
    for (const QString& text : {QStringLiteral("ABC\u00e9\u20ac"), QStringLiteral("Tessaly-17")}) {
        auto document = std::make_shared<BarcodeSettings>(neighbour);
        document->SetValue(QStringLiteral("Code Set"), QStringLiteral("Q"));
        document->SetValue(QStringLiteral("Value"), text);
        ASSERT_NE(Tool(document->ToString()).exitCode, 0);
        for (std::int64_t row = 0;; ++row) {
            SCOPED_TRACE(text.toStdString() + ", row " + std::to_string(row));
            StandardEditorWindow* editor = Open(record, document);
            ASSERT_NE(editor, nullptr);
            clock.Advance(1000);
            auto* menu = editor->Control<Platform::DesktopPopupMenu>(QStringLiteral("CodeSetMenu"));
            ASSERT_NE(menu, nullptr);
            if (row >= menu->RowCount()) {
                editor->close();
                break;
            }
            if (menu->RowIsSeparator(row) || menu->RowTextAt(row).endsWith(QStringLiteral(" (refused)"))) {
                editor->close();
                continue;
            }
            menu->SetSelectedRowIndex(row);
            clock.Advance(1000);
            // The tool's verdict on the document with the row's code set and
            // the value as written.
            auto judged = std::make_shared<BarcodeSettings>(*document);
            judged->SetValue(QStringLiteral("Code Set"),
                             editor->Barcode()->SymbSettings()->Value(QStringLiteral("Code Set")));
            const auto tool = DocumentVerdict::Judged(judged);
            if (tool) {
                EXPECT_TRUE(editor->ErrorMessage().startsWith(EditorPanel::EditorDocument::AsShown(tool->message)))
                    << editor->ErrorMessage().toStdString() << "\nthe tool: " << tool->message.toStdString();
                ++refused;
            } else {
                EXPECT_EQ(editor->ErrorMessage().toStdString(), "");
                ++drawn;
            }
            editor->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
    // "Tessaly-17" is drawn in the rows whose code set holds it whole and
    // refused in the others; "ABCé€" is refused in every row.
    EXPECT_GT(refused, 0);
    EXPECT_GT(drawn, 0);
}

} // namespace
