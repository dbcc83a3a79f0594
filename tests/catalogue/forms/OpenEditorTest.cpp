/*
 * Checks that opening an editor from a symbology record records the use, then opens the window
 * registered for that name. The first test registers factories for two window classes and swaps in
 * a recorder, so each table row can be compared with what was opened and recorded. The second
 * clears the recorder and watches the preference store instead. Registrations, recorder and store
 * are process-wide and hold lambdas over test locals, so each test removes its own before
 * returning.
 */
#include "catalogue/Symbology.h"
#include "catalogue/forms/OpenEditor.h"
#include "platform/Errors.h"
#include "platform/forms/DesktopWindow.h"

#include <QPointer>
#include <gtest/gtest.h>
#include <map>
#include <optional>

using namespace Zephral;

namespace {

struct OpenCase {
    const char* name;
    const char* openedClass; // null: nothing opens
    std::int64_t contentKind;
    bool invalid; // the window-returning form raises
};

const OpenCase kOpenCases[] = {
    {"EAN-13", "BarcodeEAN13Win", -1, false},
    {"QR Code: Telephone", "BarcodeQRCodeWin", 3, false},
    {"UPC-A", nullptr, -1, false},  // in the editor table, no editor registered
    {"Code 11", nullptr, -1, true}, // no editor for that name: a record outside the catalogue
};

// The catalogue's record of the name; a record of its own for a name outside it.
std::shared_ptr<Symbology> RecordOf(const char* name)
{
    // Lookup throws for a name outside the catalogue, so "Code 11" gets a record built here while
    // the other rows use the catalogue's own.
    try {
        return Symbology::Lookup(name);
    } catch (const Platform::InvalidArgumentException&) {
        return Symbology::Create(name, name, {}, "", "", {}, "", "", "Barcode Generator");
    }
}

TEST(OpenEditor, OpensTheRegisteredEditorOfTheName)
{
    EXPECT_THROW(Symbology::Lookup("Code 11"), Platform::InvalidArgumentException);
    QStringList opened;
    QStringList recorded;
    std::vector<QPointer<Platform::DesktopWindow>> windows;
    for (const char* windowClass : {"BarcodeEAN13Win", "BarcodeQRCodeWin"}) {
        // windowClass is captured by value because the loop variable changes before the factory
        // runs; the lists are captured by reference and must outlive the registration.
        RegisterEditor(windowClass, [&, windowClass](const EditorRequest& request) {
            EXPECT_FALSE(request.Settings);
            EXPECT_TRUE(request.LoadFromPrefs);
            // Class and content kind are joined into one string, so a single comparison covers
            // both: the telephone row gives "BarcodeQRCodeWin 3".
            opened << QStringLiteral("%1 %2").arg(QLatin1String(windowClass)).arg(request.ContentKind);
            windows.emplace_back(Platform::DesktopWindow::Create<Platform::DesktopWindow>());
            return windows.back().data();
        });
    }
    SetLastAccessRecorder([&](const QString& name, const QDateTime&) { recorded << name; });

    for (const OpenCase& c : kOpenCases) {
        opened.clear();
        recorded.clear();
        const auto symbology = RecordOf(c.name);
        if (c.invalid) {
            // The same record goes through both entry points: the window-returning one lets the
            // exception out, the other must not.
            EXPECT_THROW(OpenEditorWindow(symbology), Platform::InvalidArgumentException) << c.name;
            EXPECT_NO_THROW(OpenEditor(symbology)) << c.name;
        } else {
            Platform::DesktopWindow* window = OpenEditorWindow(symbology);
            EXPECT_EQ(window != nullptr, c.openedClass != nullptr) << c.name;
            if (window) {
                EXPECT_TRUE(window->isVisible()) << c.name;
            }
        }
        const QStringList expected =
            c.openedClass ? QStringList{QStringLiteral("%1 %2").arg(c.openedClass).arg(c.contentKind)} : QStringList{};
        EXPECT_EQ(opened, expected) << c.name;
        // value(0) yields an empty string when nothing was recorded, so a missing record fails the
        // comparison instead of indexing out of range.
        EXPECT_EQ(recorded.value(0), c.name) << "the last access is recorded first";
    }
    EXPECT_THROW(OpenEditor(nullptr), Platform::NilObjectException);
    EXPECT_STREQ(EditorTableRowFor("upc-a national drug code")->windowClass, "BarcodeUPCANDCWin");
    EXPECT_EQ(EditorTableRowFor("UPC-A National"), nullptr) << "whole names only";

    SetLastAccessRecorder({});
    UnregisterEditor("BarcodeEAN13Win");
    UnregisterEditor("BarcodeQRCodeWin");
    // QPointer turns null if a window has already been destroyed, and deleting null does nothing.
    for (auto& window : windows) {
        delete window.data();
    }
}

TEST(OpenEditor, RecordsTheUseInTheStoreFirst)
{
    std::map<QString, QDateTime> used;
    SetSymbologyPreferenceStore({
        [](const QString&) { return false; },
        [](const QString&, bool) {},
        [&](const QString& name) -> std::optional<QDateTime> {
            return used.count(name) ? std::optional<QDateTime>(used[name]) : std::nullopt;
        },
        [&](const QString& name, const std::optional<QDateTime>& when) { used[name] = when.value_or(QDateTime()); },
    });
    // With no recorder set, the use has to reach the store installed above.
    SetLastAccessRecorder({});
    const QDateTime before = QDateTime::currentDateTime();
    OpenEditor(Symbology::Create("QR Code: Telephone", "", {}, "", "", {}, "", "", "QR Code"));
    ASSERT_TRUE(used.count("QR Code: Telephone")) << "opening an editor records its use first";
    EXPECT_GE(used["QR Code: Telephone"], before);
    OpenEditor(Symbology::Create("Code 11", "", {}, "", "", {}, "", "", "Barcode Generator"));
    EXPECT_TRUE(used.count("Code 11")) << "also when the name opens no editor";
    // The store's lambdas refer to the local map, so they are dropped before it goes out of scope.
    SetSymbologyPreferenceStore({});
}

} // namespace
