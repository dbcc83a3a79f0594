// The title-line font group on the ISBN sheet, over fixture font catalogues
// holding none, two and all four of the named fonts: the menu's rows (named
// fonts found by their exact PostScript names only), the row an encoder's
// font loads as, and what OK writes back.
#include "editor/EditorTestSupport.h"
#include "editor/menus/MainMenuBar.h"
#include "editor/sheets/TitleFontGroup.h"
#include "editors/books/BarcodeISBNAdvancedWin.h"
#include "engine/ArtisticLayer.h"
#include "engine/FakeFontSource.h"
#include "engine/SystemFonts.h"
#include "platform/forms/DesktopButton.h"
#include "platform/forms/DesktopMenuBar.h"
#include "platform/forms/DesktopPopupMenu.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// LastRowIndex is the index of the last row and not a count, so the loop includes it. Separators
// become "-" so that a whole menu compares as one list.
QStringList RowsOf(const Platform::DesktopPopupMenu* menu)
{
    QStringList rows;
    for (std::int64_t i = 0; i <= menu->LastRowIndex(); ++i) {
        rows << (menu->RowIsSeparator(i) ? QStringLiteral("-") : menu->RowTextAt(i));
    }
    return rows;
}

// The row ends in the single ellipsis character, not in three full stops, and the comparison is
// exact.
const QString kCustom = QStringLiteral("Custom\u2026");

// Each test installs a font catalogue first, then looks up fonts and opens the sheet, since both
// depend on the catalogue in force. The windows opened are remembered so that TearDown can close
// those a test left open.
class TitleFontGroupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        prefs = std::make_unique<EditorTests::TestPreferences>(dir.filePath(QStringLiteral("prefs.json")));
        Platform::DesktopMenuBar::SetApplicationMenuBar(MainMenu::MainMenuBar::Instance());
    }
    // Windows go first, then the preferences they may use, and the system fonts come back last
    // because the font source is shared by the whole process.
    void TearDown() override
    {
        for (auto& window : windows) {
            if (window) window->close();
        }
        // No event loop runs here, so deletions that closing has put off are carried out by hand
        // before the preferences go.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        prefs.reset();
        UseSystemFonts();
    }
    // The OCR faces, the named fonts given, and faces that only resemble named ones.
    static void Catalogue(const QList<FakeFace>& named)
    {
        // Arial-Regular, LiberationSans and Helvetica-Bold are present in every catalogue, so a
        // menu that matched by family or by a similar name would show a row too many.
        QList<FakeFace> faces = {
            {"Tessaly OCR-A", "TessalyOCRA", "Regular"}, {"Tessaly OCR-B", "TessalyOCRB", "Regular"},
            {"Arial", "Arial-Regular", "Regular"},       {"Liberation Sans", "LiberationSans", "Regular"},
            {"Helvetica", "Helvetica-Bold", "Bold", 9},
        };
        faces.append(named);
        NimbiFont::SetFontSource(std::make_shared<FakeFontSource>(faces));
        // The reload has to follow the change of source, or the font list would still be that of
        // the previous catalogue.
        ZephralFont::Reload();
    }
    // Arial and Times have PostScript names that differ from their family names, ArialMT and
    // Times-Roman, while Courier and Helvetica have the same name for both.
    static QList<FakeFace> AllFour()
    {
        return {{"Arial", "ArialMT", "Regular"},
                {"Courier", "Courier", "Regular"},
                {"Helvetica", "Helvetica", "Regular"},
                {"Times", "Times-Roman", "Roman"}};
    }
    // The layer shares the encoder with the caller, so a test can read from its own pointer what
    // OK wrote.
    BarcodeISBNAdvancedWin* OpenOn(const std::shared_ptr<ZephralISBN>& isbn)
    {
        auto* sheet = Platform::DesktopWindow::Create<BarcodeISBNAdvancedWin>(std::make_shared<ArtisticLayer>(isbn));
        windows.emplace_back(sheet);
        sheet->Show();
        return sheet;
    }

    // Declared before the preferences, so the directory outlives the file object kept in it.
    QTemporaryDir dir;
    std::unique_ptr<EditorTests::TestPreferences> prefs;
    // A QPointer turns null when its window is destroyed, which lets TearDown pass over windows
    // already gone.
    std::vector<QPointer<Platform::DesktopWindow>> windows;
};

// Opens the sheet on a fresh encoder for each catalogue. The selected row is Automatic in all
// three, and the font button is off until Custom… is chosen.
TEST_F(TitleFontGroupTest, TheMenuHoldsTheInstalledNamedFontsByTheirExactNames)
{
    struct Case {
        const char* name;
        QList<FakeFace> named;
        QStringList rows;
    };
    // With no named font the two separators stand next to each other; the group between them is
    // empty, but neither is dropped.
    const Case cases[] = {
        {"none", {}, {"Automatic", "OCR-B", "OCR-A", "-", "-", kCustom}},
        {"two",
         {{"Courier", "Courier", "Regular"}, {"Times", "Times-Roman", "Roman"}},
         {"Automatic", "OCR-B", "OCR-A", "-", "Courier", "Times", "-", kCustom}},
        {"all four",
         AllFour(),
         {"Automatic", "OCR-B", "OCR-A", "-", "Arial", "Courier", "Helvetica", "Times", "-", kCustom}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Catalogue(c.named);
        BarcodeISBNAdvancedWin* sheet = OpenOn(std::make_shared<ZephralISBN>());
        EXPECT_EQ(RowsOf(sheet->TitleFont()->Menu()), c.rows);
        EXPECT_EQ(sheet->TitleFont()->Menu()->SelectedRowText(), "Automatic");
        EXPECT_FALSE(sheet->TitleFont()->Button()->Enabled());
        // The index of Custom… moves with the catalogue: 5 with no named fonts, 7 with two and 9
        // with four. Taking the last row works for all three.
        sheet->TitleFont()->Menu()->SetSelectedRowIndex(sheet->TitleFont()->Menu()->LastRowIndex());
        EXPECT_TRUE(sheet->TitleFont()->Button()->Enabled()) << "Custom… is still the last row";
        sheet->Cancel();
    }
}

// Loads a stored font, option and size into the sheet, checks the row they select, then presses OK
// with nothing changed. A named row stands for the automatic size only, so the same font at a
// fixed size has to load as Custom….
TEST_F(TitleFontGroupTest, AnEncodersFontLoadsAsItsRowAndOKWritesItBack)
{
    struct Case {
        const char* name;
        bool allFour;
        // With 0 the stored font decides the row; with 2 the row is OCR-A whatever font is stored.
        std::int64_t option;
        const char* font; // "" for none stored
        bool sizeAutomatic;
        double size;
        QString row;
        const char* customFont; // "" for none
        double customSize;
        // What OK without a change leaves.
        bool writtenAutomatic;
        double writtenSize;
    };
    // Helvetica at the automatic size selects its own row and is written back as automatic, 7.
    // Helvetica fixed at 9 selects Custom… and stays fixed at 9. Helvetica-Bold at the automatic
    // size has no row, so it loads as Custom… at 7 and OK makes that a fixed 7. With OCR-A the
    // stored 9 is dropped for the automatic 7.
    const Case cases[] = {
        {"a named font at the automatic size", true, 0, "Helvetica", true, 0, "Helvetica", "", 0, true, 7},
        {"Times by its PostScript name", true, 0, "Times-Roman", true, 0, "Times", "", 0, true, 7},
        {"a named font at a fixed size", true, 0, "Helvetica", false, 9, kCustom, "Helvetica", 9, false, 9},
        {"a face of a named family that is no row", true, 0, "Helvetica-Bold", true, 0, kCustom, "Helvetica-Bold", 7,
         false, 7},
        {"a face that only resembles Arial", true, 0, "Arial-Regular", true, 0, kCustom, "Arial-Regular", 7, false, 7},
        {"a named font not in the menu", false, 0, "LiberationSans", true, 0, kCustom, "LiberationSans", 7, false, 7},
        {"no stored font: the fallback face", true, 0, "", true, 0, kCustom, "TessalyOCRA", 7, false, 7},
        {"OCR-A", true, 2, "Helvetica", false, 9, "OCR-A", "", 0, true, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Catalogue(c.allFour ? AllFour() : QList<FakeFace>{});
        auto isbn = std::make_shared<ZephralISBN>();
        isbn->ISBNTextAutoWidth = 0;
        isbn->ISBNTextFontAutomaticOption = c.option;
        // An empty name sets no font at all, so the encoder reaches the sheet without one.
        if (*c.font) isbn->SetISBNTextFont(ZephralFont::FontWithPostScriptName(QString::fromLatin1(c.font)));
        isbn->ISBNTextSizeAutomatic = c.sizeAutomatic;
        isbn->SetISBNTextSize(c.size);
        BarcodeISBNAdvancedWin* sheet = OpenOn(isbn);
        TitleFontGroup* group = sheet->TitleFont();
        EXPECT_EQ(group->Menu()->SelectedRowText(), c.row);
        // The button is for choosing a custom font, so it is on for the Custom… row and off for
        // the others.
        EXPECT_EQ(group->Button()->Enabled(), c.row == kCustom);
        // A group without a custom font gives a null pointer, which is compared as the empty name.
        EXPECT_EQ(group->CustomFont() ? group->CustomFont()->PostScriptName().toStdString() : "", c.customFont);
        EXPECT_DOUBLE_EQ(group->CustomSize(), c.customSize);
        sheet->OKBtnPressed();
        EXPECT_EQ(isbn->ISBNTextSizeAutomatic, c.writtenAutomatic);
        EXPECT_DOUBLE_EQ(isbn->ISBNTextSize(), c.writtenSize);
        // A custom row comes back as option 0 with its font stored. In the fallback case this
        // means OK stores TessalyOCRA where there was no font before.
        if (c.row == kCustom) {
            EXPECT_EQ(isbn->ISBNTextFontAutomaticOption, 0);
            EXPECT_EQ(isbn->ISBNTextFont()->PostScriptName().toStdString(), c.customFont);
        }
    }
}

// The sheet starts on Custom… with Helvetica-Bold at 11. Moving to Arial and back must bring both
// the face and the size back, so the group has to hold them apart from the row selected.
TEST_F(TitleFontGroupTest, ANamedRowChosenAfterACustomFontKeepsTheCustomFontForLater)
{
    Catalogue(AllFour());
    auto isbn = std::make_shared<ZephralISBN>();
    isbn->ISBNTextFontAutomaticOption = 0;
    isbn->SetISBNTextFont(ZephralFont::FontWithPostScriptName(QStringLiteral("Helvetica-Bold")));
    isbn->ISBNTextSizeAutomatic = false;
    isbn->SetISBNTextSize(11);
    isbn->ISBNTextAutoWidth = 0;
    BarcodeISBNAdvancedWin* sheet = OpenOn(isbn);
    TitleFontGroup* group = sheet->TitleFont();
    group->Menu()->SelectRowWithText(QStringLiteral("Arial"));
    EXPECT_FALSE(group->Button()->Enabled());
    EXPECT_EQ(group->Chosen().font->PostScriptName(), "ArialMT");
    // The fixed 11 belongs to the custom font and must not carry over to a named row.
    EXPECT_TRUE(group->Chosen().sizeAutomatic);
    group->Menu()->SetSelectedRowIndex(group->Menu()->LastRowIndex());
    EXPECT_EQ(group->Chosen().font->PostScriptName(), "Helvetica-Bold");
    EXPECT_DOUBLE_EQ(group->Chosen().size, 11);
    group->Menu()->SelectRowWithText(QStringLiteral("Courier"));
    sheet->OKBtnPressed();
    // A second sheet on the same encoder sees only what the first one wrote. Courier comes back as
    // its own row only if the automatic size was written with it, since a named font at a fixed
    // size loads as Custom….
    BarcodeISBNAdvancedWin* again = OpenOn(isbn);
    EXPECT_EQ(again->TitleFont()->Menu()->SelectedRowText(), "Courier") << "a confirmed named row comes back";
    again->Cancel();
}

} // namespace
