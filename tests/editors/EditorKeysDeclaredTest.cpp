// Every key an editor's encoder reads (the render tool's reader, walked from
// the encoder's own tables) in every editor of the editor table is shown by
// a control that declares it, a control of the panel (its own value area
// too), or of a sheet the window's toolbar opens (its Advanced sheet among
// them), each control taken from the sheet's own widgets, or is one the
// editor writes itself (whose document it is), or one the encoder's table
// names as carried as written.
#include "editors/support/EditorHarness.h"

#include "editor/EditorToolbar.h"
#include "editor/SheetKeys.h"
#include "editor/SymbologySettingsWindow.h"
#include "editor/sheets/RegisterSheets.h"
#include "editors/RegisterEditors.h"
#include "engine/ArtisticLayer.h"
#include "engine/BarcodeBase.h"
#include "engine/BarcodeSettings.h"

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <map>

namespace {

using EditorHarness::Harness;

class EditorKeysDeclaredTest : public Harness {};

TEST_F(EditorKeysDeclaredTest, EveryKeyAnEditorsEncoderReadsIsDeclaredByAControlOrCarriedAsWritten)
{
    const bool table = std::getenv("TESSALY_KEYS_TABLE") != nullptr;
    EditorSheets::RegisterSettingsSheets();
    int keys = 0;
    for (const EditorPanel::EditorRecord& record : Editors::EditorRecords()) {
        const EditorPanel::Description& d = record.description;
        SCOPED_TRACE(d.windowClass.toStdString());
        const std::shared_ptr<BarcodeBase> encoder = d.newEncoder();
        ASSERT_TRUE(encoder);
        const QStringList readKeys = encoder->ReadKeys();
        // Where each key is declared.
        std::map<QString, QString> declared;
        const auto declare = [&](const QStringList& shown, const QString& where) {
            for (const QString& key : shown) declared.emplace(key.toLower(), where);
        };
        for (const EditorPanel::Control& control : d.controls) {
            declare(control.keys, control.name);
            EXPECT_TRUE(control.textKeys.isEmpty() || control.kind == EditorPanel::Control::Kinds::ElementStringText)
                << control.name.toStdString() << " declares the keys of a text area's text, and is none";
            declare(control.textKeys, control.name);
        }
        if (d.resolution.present) declare(d.resolution.keys, QStringLiteral("ResolutionMenu"));
        if (d.factor.present) declare(d.factor.keys, QStringLiteral("FactorMenu"));
        if (d.barHeight.present) declare(d.barHeight.keys, QStringLiteral("BarHeightMenu"));
        // A control's declared keys, each one the encoder or the artwork layer reads.
        const auto expectRead = [&](const QString& control, const QStringList& keys) {
            for (const QString& key : keys) {
                const auto& layerKeys = ArtisticLayer::Keys();
                const bool layer = std::any_of(layerKeys.begin(), layerKeys.end(), [&](const ArtisticLayer::Key& k) {
                    return k.key.compare(key, Qt::CaseInsensitive) == 0;
                });
                EXPECT_TRUE(layer || readKeys.contains(key, Qt::CaseInsensitive))
                    << control.toStdString() << " declares " << key.toStdString()
                    << ", which the encoder does not read";
            }
        };
        StandardEditorWindow* editor = Open(record);
        // The own value area's controls, each a control of the window.
        for (const EditorPanel::Description::OwnControl& control : d.ownValueArea) {
            EXPECT_TRUE(editor->ControlObject(control.control))
                << control.control.toStdString() << " is not a control of the window";
            expectRead(control.control, control.keys);
            declare(control.keys, control.control);
        }
        // The sheets the window's toolbar opens, each control of each that
        // declares keys: each one the encoder reads, with the words its
        // refusal names it by.
        const QStringList items = SheetItems(editor);
        EXPECT_EQ(items.contains(QStringLiteral("AdvancedButton")), d.sheet != nullptr);
        for (const QString& item : items) {
            const bool shown = ActOnSheet(editor, item, [&](SymbologySettingsWindow& sheet) {
                for (const SheetKeys::Declared& control : SheetKeys::DeclaredOn(sheet)) {
                    expectRead(control.control, control.keys);
                    EXPECT_FALSE(control.words.isEmpty())
                        << control.control.toStdString() << " names itself in no words";
                    declare(control.keys, item + "/" + control.control);
                }
                sheet.Cancel();
            });
            EXPECT_TRUE(shown) << item.toStdString() << " shows no sheet";
        }
        // The artwork layer's keys, each shown by a control of a sheet the
        // toolbar opens, where the toolbar opens the sheets of the layer.
        if (items.contains(QStringLiteral("FinishingButton")) && items.contains(QStringLiteral("TextButton"))) {
            for (const ArtisticLayer::Key& key : ArtisticLayer::Keys()) {
                const auto where = declared.find(key.key.toLower());
                EXPECT_TRUE(where != declared.end() && where->second.contains(u'/'))
                    << key.key.toStdString() << " is a key of the artwork layer, and no sheet control declares it";
            }
        }
        // The entries the editor writes itself: its document holds each as
        // declared, a new encoder reading it with the entry put in writing
        // the same document.
        const std::shared_ptr<BarcodeSettings> document = editor->Barcode()->SymbSettings();
        ASSERT_TRUE(document);
        for (const EditorPanel::Description::EditorEntry& entry : d.editorEntries) {
            EXPECT_TRUE(readKeys.contains(entry.key, Qt::CaseInsensitive))
                << "the editor writes " << entry.key.toStdString() << ", which the encoder does not read";
            auto with = std::make_shared<BarcodeSettings>(*document);
            with->SetValue(entry.key, entry.value);
            const std::shared_ptr<BarcodeBase> reread = d.newEncoder();
            reread->SetSymbSettings(with);
            EXPECT_EQ(reread->SymbSettings()->ToString().toStdString(), document->ToString().toStdString())
                << entry.key.toStdString() << ": " << entry.value.toStdString()
                << " is not what the editor's document holds";
            if (declared.contains(entry.key.toLower())) {
                ADD_FAILURE() << entry.key.toStdString() << " is written by the editor, yet "
                              << declared[entry.key.toLower()].toStdString() << " declares it";
            }
            declared.emplace(entry.key.toLower(), QStringLiteral("written by the editor"));
        }
        editor->close();
        const QStringList kept = encoder->KeptKeys();
        QStringList undeclared, read;
        for (const QString& key : readKeys) {
            if (read.contains(key, Qt::CaseInsensitive)) continue;
            read << key;
            ++keys;
            const bool isKept = kept.contains(key, Qt::CaseInsensitive);
            const auto where = declared.find(key.toLower());
            const bool isDeclared = where != declared.end();
            EXPECT_FALSE(isKept && isDeclared)
                << key.toStdString() << " is carried as written, yet " << where->second.toStdString() << " declares it";
            if (!isKept && !isDeclared) undeclared << key;
            if (table) {
                std::cout << d.windowClass.toStdString() << '\t' << key.toStdString() << '\t'
                          << (isDeclared ? where->second.toStdString()
                              : isKept   ? "kept as written"
                                         : "undeclared")
                          << '\n';
            }
        }
        for (const QString& key : undeclared) {
            ADD_FAILURE() << key.toStdString() << " is read, and no control declares it";
        }
        for (const QString& key : kept) {
            EXPECT_TRUE(read.contains(key, Qt::CaseInsensitive)) << key.toStdString() << " is kept, but not read";
        }
    }
    EXPECT_GT(keys, 0);
    EditorToolbar::InstallSheets({});
}

} // namespace
