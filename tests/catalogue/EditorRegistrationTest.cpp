/*
 * Checks that the registered editor classes, the table rows found by symbology name, the menu
 * lookup and the choice made from a document's settings agree on one window class. The first test
 * walks the registered classes and looks each one up again by its names and menu item. The second
 * goes from settings text to a window class, or to the exception for settings no editor takes.
 */
#include "catalogue/EditorTable.h"
#include "engine/BarcodeSettings.h"
#include "platform/Errors.h"

#include <QSet>
#include <gtest/gtest.h>

using namespace Zephral;

namespace {

TEST(EditorRegistrationTest, OneTableServesNamesMenuItemsAndSettings)
{
    // Registered twice on purpose: a second call that added the classes again would fail the
    // duplicate check below.
    RegisterBuiltInEditors();
    RegisterBuiltInEditors();
    QSet<QString> classes;
    for (const EditorClass& editor : EditorClasses()) {
        EXPECT_FALSE(classes.contains(editor.WindowClass)) << "each class once: " << editor.WindowClass.toStdString();
        classes << editor.WindowClass;
        for (const auto& [name, kind] : editor.SymbologyNames) {
            const EditorTableRow* row = EditorTableRowFor(name);
            ASSERT_NE(row, nullptr) << name.toStdString();
            EXPECT_EQ(QString::fromLatin1(row->windowClass), editor.WindowClass);
            EXPECT_EQ(row->contentKind, kind);
        }
        // Classes without a menu item are skipped; the lower-cased name shows that the lookup
        // ignores case.
        if (!editor.MenuItem.isEmpty()) {
            EXPECT_EQ(EditorClassForMenuItem(editor.MenuItem.toLower()), editor.WindowClass);
        }
    }
    // Adding or removing a built-in editor class means changing this count.
    EXPECT_EQ(classes.size(), 28);
    EXPECT_EQ(EditorClassForMenuItem("SymbologiesCode128"), "BarcodeCode128Win");
    // An unmatched or empty menu name gives an empty string, where unmatched settings throw.
    EXPECT_EQ(EditorClassForMenuItem("FileSaveAsEPS"), QString());
    EXPECT_EQ(EditorClassForMenuItem(QString()), QString());
}

TEST(EditorRegistrationTest, SettingsSelectTheirEditor)
{
    struct Case {
        const char* text;
        const char* expected;
    };
    // The order of precedence matters here: Library wins over Symbology, and NDC over BIPAD. With
    // NDC at No, BIPAD at Yes decides; with BIPAD at No, plain UPC-A is left.
    for (const Case& c :
         {Case{"% Symbology: EAN-13", "BarcodeEAN13Win"},
          Case{"% Library: Code 39\n% Symbology: EAN-13", "BarcodeCode39Win"},
          Case{"% symbology: upc-a\n% ndc: yes", "BarcodeUPCANDCWin"},
          Case{"% Symbology: UPC-A\n% NDC: Yes\n% BIPAD: Yes", "BarcodeUPCANDCWin"},
          Case{"% Symbology: UPC-A\n% NDC: No\n% BIPAD: Yes", "BarcodeBIPADWin"},
          Case{"% Symbology: UPC-A\n% BIPAD: No", "BarcodeUPCAWin"},
          Case{"% Symbology: GS1-128\n% SSCC-18: Yes", "BarcodeSSCC18Win"},
          Case{"% Symbology: GS1-128", "BarcodeGS1128Win"}, Case{"% Symbology: QR Code", "BarcodeQRCodeWin"}}) {
        const auto settings = BarcodeSettings::FromString(QByteArray("%SETTINGS\n") + c.text + "\n");
        EXPECT_EQ(EditorClassForSettings(*settings), c.expected) << c.text;
    }
    // Settings with no symbology at all are refused in the same words as a symbology without an
    // editor.
    for (const char* text :
         {"% Value: 1", "% Symbology: Code 11", "% Symbology: EAN-13 Plus GS1-128", "% Symbology: Barcode Generator"}) {
        const auto settings = BarcodeSettings::FromString(QByteArray("%SETTINGS\n") + text + "\n");
        try {
            EditorClassForSettings(*settings);
            ADD_FAILURE() << text;
        } catch (const Platform::InvalidArgumentException& e) {
            EXPECT_EQ(e.Message(), "Unsupported barcode type.") << text;
        }
    }
}

} // namespace
