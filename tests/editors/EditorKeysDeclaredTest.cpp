// Every key an editor's encoder reads (the render tool's reader, walked from
// the encoder's own tables) in every editor of the editor table is shown by
// a control that declares it, a control of the panel or of a toolbar sheet,
// or is one the encoder's table names as carried as written. The keys whose
// controls do not declare them yet stand in a table of their own, which may
// only shrink: a key leaves it once a control declares it.
#include "editors/support/EditorHarness.h"

#include "editor/EditorToolbar.h"
#include "editor/SheetKeys.h"
#include "editors/RegisterEditors.h"
#include "engine/BarcodeBase.h"

#include <cstdlib>
#include <iostream>
#include <map>

namespace {

using EditorHarness::Harness;

// The keys, by editor, that the panel's and sheets' controls showing them do
// not declare yet.
const std::map<QString, QStringList>& NotYetDeclared()
{
    static const std::map<QString, QStringList> keys = {
        {"BarcodeEAN13Win", {"Add-On Spacing", "Light Margin Indicator"}},
        {"BarcodeEAN8Win", {"Light Margin Indicators"}},
        {"BarcodeUPCAWin",
         {"Value", "Display Value", "Add-On Spacing", "Light Margin Indicator", "BIPAD", "NDC", "Text Under Guard Bars",
          "Strippable Indicator", "Strippable", "Strippable Indicator Literal"}},
        {"BarcodeUPCANDCWin",
         {"Value", "Display Value", "Add-On Spacing", "Light Margin Indicator", "BIPAD", "NDC", "Text Under Guard Bars",
          "Strippable Indicator", "Strippable", "Strippable Indicator Literal"}},
        {"BarcodeBIPADWin",
         {"Value", "Display Value", "Add-On", "Add-On Spacing", "Light Margin Indicator", "BIPAD", "NDC",
          "Text Under Guard Bars", "Strippable Indicator", "Strippable", "Strippable Indicator Literal"}},
        {"BarcodeCode128Win", {"Light Margins", "Light Margin Indicators"}},
        {"BarcodeSSCC18Win",
         {"SSCC-18", "Element Application Identifier", "Element Data Field", "Element Display Text", "Light Margins",
          "Light Margin Indicators"}},
        {"BarcodeISBNWin",
         {"Value", "ISBN 13", "Add-On", "Add-On Spacing", "ISBN Line 1", "ISBN Line 2", "ISBN Text Font",
          "ISBN Text Font Automatic Option", "ISBN Text Auto Width", "ISBN Text Size", "ISBN Text Size Automatic",
          "Light Margin Indicator", "Strippable Indicator", "Strippable", "Strippable Indicator Literal"}},
        {"BarcodeGS1128Win", {"SSCC-18", "Light Margins", "Light Margin Indicators"}},
        {"BarcodeGS1128CouponWin",
         {"Value", "Element Application Identifier", "Element Data Field", "Element Display Text", "Add-On Spacing",
          "Light Margin Indicator"}},
        {"BarcodeDataMatrixWin",
         {"Symbology", "Symbology ID", "Value", "Light Margins", "Module Shape", "Element Application Identifier",
          "Element Data Field", "Element Display Text"}},
        {"BarcodeISMNWin",
         {"Value", "Value Input", "ISMN Value", "ISMN Text Font", "ISMN Text Font Automatic Option", "ISMN Text Size",
          "ISMN Text Size Automatic", "Light Margin Indicator"}},
        {"BarcodeISSNWin",
         {"Value", "Variant", "Issue", "Add-On Spacing", "Show ISSN", "ISSN Text Font",
          "ISSN Text Font Automatic Option", "ISSN Text Size", "ISSN Text Size Automatic", "Light Margin Indicator"}},
        {"BarcodeCode93Win", {"Value", "Light Margins", "Light Margin Indicators"}},
        {"BarcodeCode39Win",
         {"Value", "Symbol Check Character", "W/N Ratio", "Light Margins", "Light Margin Indicators",
          "Show Start Stop Characters"}},
        {"BarcodeCodabarWin", {"W/N Ratio", "Light Margins", "Light Margin Indicators", "Show Start Stop"}},
        {"BarcodeInterleaved2of5Win", {"W/N Ratio", "Light Margins", "Light Margin Indicators"}},
        {"BarcodeITF14Win", {"Display Value", "Value Input", "W/N Ratio"}},
        {"BarcodePDF417Win", {"Symbology", "Symbology ID", "Value", "Light Margins", "Option 1"}},
        {"BarcodeDataBarStackedWin", {"Symbol Height"}},
        {"BarcodeDataBarExpandedStackedWin", {"Segments Per Row"}},
        {"BarcodeQRCodeWin", {"Light Margins", "Error Correction"}},
    };
    return keys;
}

class EditorKeysDeclaredTest : public Harness {};

TEST_F(EditorKeysDeclaredTest, EveryKeyAnEditorsEncoderReadsIsDeclaredByAControlOrCarriedAsWritten)
{
    const bool table = std::getenv("TESSALY_KEYS_TABLE") != nullptr;
    int keys = 0;
    for (const EditorPanel::EditorRecord& record : Editors::EditorRecords()) {
        const EditorPanel::Description& d = record.description;
        SCOPED_TRACE(d.windowClass.toStdString());
        const std::shared_ptr<BarcodeBase> encoder = d.newEncoder();
        ASSERT_TRUE(encoder);
        // Where each key is declared.
        std::map<QString, QString> declared;
        const auto declare = [&](const QStringList& shown, const QString& where) {
            for (const QString& key : shown) declared.emplace(key.toLower(), where);
        };
        for (const EditorPanel::Control& control : d.controls) declare(control.keys, control.name);
        if (d.resolution.present) declare(d.resolution.keys, QStringLiteral("ResolutionMenu"));
        if (d.factor.present) declare(d.factor.keys, QStringLiteral("FactorMenu"));
        if (d.barHeight.present) declare(d.barHeight.keys, QStringLiteral("BarHeightMenu"));
        StandardEditorWindow* editor = Open(record);
        for (const SheetKeys::Control& control : SheetKeys::ToolbarSheetControls()) {
            if (editor->Toolbar()->Item(control.sheet)) declare(control.keys, control.sheet + "/" + control.control);
        }
        editor->close();
        const QStringList kept = encoder->KeptKeys();
        const auto gap = NotYetDeclared().find(d.windowClass);
        const QStringList notYet = gap == NotYetDeclared().end() ? QStringList() : gap->second;
        QStringList undeclared, read;
        for (const QString& key : encoder->ReadKeys()) {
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
            EXPECT_TRUE(notYet.contains(key)) << key.toStdString() << " is read, and no control declares it";
        }
        for (const QString& key : notYet) {
            EXPECT_TRUE(undeclared.contains(key)) << key.toStdString() << " is declared or no longer read: "
                                                  << "it leaves the table of keys not yet declared";
        }
        for (const QString& key : kept) {
            EXPECT_TRUE(read.contains(key, Qt::CaseInsensitive)) << key.toStdString() << " is kept, but not read";
        }
    }
    EXPECT_GT(keys, 0);
}

} // namespace
