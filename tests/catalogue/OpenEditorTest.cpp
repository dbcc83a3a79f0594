#include "catalogue/OpenEditor.h"
#include "catalogue/Symbology.h"
#include "platform/Errors.h"
#include "platform/forms/DesktopWindow.h"

#include <QPointer>
#include <gtest/gtest.h>

using namespace Zephral;

namespace {

// Seven entries, of which four are kept, at indexes 0 to 3: EAN-13, QR Code: Telephone, Code 11
// and UPC-A. "ean-13" repeats the first name in another letter case, "Nothing" has a generator
// name that is not recognised, and the last entry is null. The alternate names come as an array
// and as a bare string, the applications as an array and as null, so that both forms are read.
const char* kTable = R"json([
  {"name": "EAN-13", "displayName": "EAN-13", "alternateNames": ["JAN", "EAN"],
   "shortDescription": "", "description": "", "applications": ["Retail"],
   "previewValue": "", "previewSettings": "", "generatorName": "ean-13"},
  {"name": "QR Code: Telephone", "displayName": "QR Code (Telephone)", "alternateNames": "Phone",
   "shortDescription": "", "description": "", "applications": null,
   "previewValue": "", "previewSettings": "", "generatorName": "QR Code"},
  {"name": "Code 11", "displayName": "Code 11", "alternateNames": [],
   "shortDescription": "", "description": "", "applications": [],
   "previewValue": "", "previewSettings": "", "generatorName": "Barcode Generator"},
  {"name": "UPC-A", "displayName": "UPC-A", "alternateNames": [],
   "shortDescription": "", "description": "", "applications": [],
   "previewValue": "", "previewSettings": "", "generatorName": "UPC-A"},
  {"name": "ean-13", "displayName": "Duplicate", "alternateNames": [],
   "shortDescription": "", "description": "", "applications": [],
   "previewValue": "", "previewSettings": "", "generatorName": "EAN-13"},
  {"name": "Nothing", "displayName": "Nothing", "alternateNames": [],
   "shortDescription": "", "description": "", "applications": [],
   "previewValue": "", "previewSettings": "", "generatorName": "QRCode"},
  null
])json";

TEST(Symbology, TableRecordsAndLookup)
{
    Symbology::LoadSymbologiesFrom(kTable);
    ASSERT_EQ(Symbology::Count(), 4) << "the duplicate and the unknown generator are passed over";
    EXPECT_EQ(Symbology::LastIndex(), 3);
    EXPECT_EQ(Symbology::SymbologyAt(0)->DisplayName(), "EAN-13");
    EXPECT_EQ(Symbology::SymbologyAt(0)->Generator(), Generators::EAN13);
    EXPECT_EQ(Symbology::SymbologyAt(0)->AlternateNames(), (QStringList{"JAN", "EAN"}));
    EXPECT_EQ(Symbology::SymbologyAt(1)->AlternateNames(), QStringList{"Phone"});
    EXPECT_TRUE(Symbology::SymbologyAt(1)->Applications().isEmpty());
    // An alternate name finds its record as the name itself does, in any letter case.
    EXPECT_EQ(Symbology::Lookup("jan")->Name(), "EAN-13");
    EXPECT_EQ(Symbology::Lookup("qr code: telephone")->ToString(), "QR Code: Telephone");
    EXPECT_THROW(Symbology::Lookup("Code 39"), Platform::InvalidArgumentException);
    EXPECT_THROW(Symbology::SymbologyAt(4), Platform::OutOfBoundsException);

    // Clearing the returned list must leave the table's count as it was.
    auto list = Symbology::Symbologies();
    list.clear();
    EXPECT_EQ(Symbology::Count(), 4) << "the caller's list is its own";
    EXPECT_EQ(Symbology::Lookup("EAN-13")->Compare(Symbology::Lookup("JAN").get()), 0);
    EXPECT_EQ(Symbology::Lookup("EAN-13")->Compare(nullptr), 1);

    // Caught by hand rather than with EXPECT_THROW because the message is compared too.
    try {
        Symbology::Create("X", "X", {}, "", "", {}, "", "", "");
        ADD_FAILURE() << "an empty generator name is refused";
    } catch (const Platform::InvalidArgumentException& e) {
        EXPECT_EQ(e.Message(), "Invalid generator name.");
    }
    // A record without its other keys raises an error instead of being filled with defaults.
    EXPECT_THROW(Symbology::FromDictionary(QJsonObject{{"name", "X"}}),
                 Platform::KeyNotFoundException);
}

struct OpenCase {
    const char* name;
    const char* openedClass; // null: nothing opens
    // The number the request must carry: 3 for the telephone form, -1 for plain EAN-13. Rows that
    // open nothing don't use it.
    std::int64_t contentKind;
    bool invalid; // the window-returning form raises
};

const OpenCase kOpenCases[] = {
    {"EAN-13", "BarcodeEAN13Win", -1, false},
    {"QR Code: Telephone", "BarcodeQRCodeWin", 3, false},
    {"UPC-A", nullptr, -1, false}, // in the editor table, no editor registered
    {"Code 11", nullptr, -1, true}, // no editor for that name
};

TEST(OpenEditor, OpensTheRegisteredEditorOfTheName)
{
    Symbology::LoadSymbologiesFrom(kTable);
    QStringList opened;
    QStringList recorded;
    std::vector<QPointer<Platform::DesktopWindow>> windows;
    for (const char* windowClass : {"BarcodeEAN13Win", "BarcodeQRCodeWin"}) {
        // The window class is captured by value, as the loop variable changes, while the lists are
        // captured by reference and must outlive the registration.
        RegisterEditor(windowClass, [&, windowClass](const EditorRequest& request) {
            EXPECT_FALSE(request.Settings);
            EXPECT_TRUE(request.LoadFromPrefs);
            opened << QStringLiteral("%1 %2").arg(QLatin1String(windowClass)).arg(request.ContentKind);
            windows.emplace_back(Platform::DesktopWindow::Create<Platform::DesktopWindow>());
            return windows.back().data();
        });
    }
    SetLastAccessRecorder([&](const QString& name, const QDateTime&) { recorded << name; });

    for (const OpenCase& c : kOpenCases) {
        opened.clear();
        recorded.clear();
        const auto symbology = Symbology::Lookup(c.name);
        if (c.invalid) {
            // The same failure has two outcomes: OpenEditorWindow raises it, OpenEditor lets
            // nothing out.
            EXPECT_THROW(OpenEditorWindow(symbology), Platform::InvalidArgumentException) << c.name;
            EXPECT_NO_THROW(OpenEditor(symbology)) << c.name;
        } else {
            // With UPC-A the result is null and nothing is raised.
            Platform::DesktopWindow* window = OpenEditorWindow(symbology);
            EXPECT_EQ(window != nullptr, c.openedClass != nullptr) << c.name;
            if (window) {
                EXPECT_TRUE(window->isVisible()) << c.name;
            }
        }
        const QStringList expected =
            c.openedClass ? QStringList{QStringLiteral("%1 %2").arg(c.openedClass).arg(c.contentKind)}
                          : QStringList{};
        EXPECT_EQ(opened, expected) << c.name;
        // This holds for the names that open nothing too, so the access is noted before an editor
        // is found. value(0) gives an empty string if nothing was recorded, which fails the
        // comparison without reading past the end.
        EXPECT_EQ(recorded.value(0), c.name) << "the last access is recorded first";
    }
    // Unlike a name with no editor, a null symbology raises from OpenEditor as well.
    EXPECT_THROW(OpenEditor(nullptr), Platform::NilObjectException);
    EXPECT_STREQ(EditorTableRowFor("upc-a national drug code")->windowClass, "BarcodeUPCANDCWin");
    EXPECT_EQ(EditorTableRowFor("UPC-A National"), nullptr) << "whole names only";

    // The recorder and both editors refer to this test's local lists, so they must go before those
    // lists do.
    SetLastAccessRecorder({});
    UnregisterEditor("BarcodeEAN13Win");
    UnregisterEditor("BarcodeQRCodeWin");
    for (auto& window : windows) {
        // A QPointer turns null once its window is destroyed, so a window already gone is not
        // deleted twice.
        delete window.data();
    }
}

} // namespace
