/*
 * Drives the New Barcode chooser through its list, buttons and keys, with stub editors standing in
 * for real ones. The stub openers, the last-access recorder and the chooser's Closing signal
 * append to one shared log, so comparing that log checks which events happened and in what order.
 * SetUp registers the stubs and TearDown removes them, because they hold a pointer to the fixture.
 * The expected rows are read from the catalogue's JSON source rather than from the chooser or the
 * loaded catalogue.
 */
#include "editor/NewBarcodeWindow.h"

#include "catalogue/Symbology.h"
#include "catalogue/forms/OpenEditor.h"
#include "platform/Errors.h"
#include "platform/Graphics.h"
#include "platform/forms/DesktopButton.h"
#include "platform/forms/DesktopLabel.h"
#include "platform/forms/DesktopListBox.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <gtest/gtest.h>

using namespace Platform;

namespace {

// Every display name and alternate name of the catalogue's readable source,
// in order ignoring letter case.
QStringList SourceRows()
{
    QFile file(TestSupport::SourceDir() + QStringLiteral("/resources/data/catalogue/Symbologies.json"));
    if (!file.open(QIODevice::ReadOnly)) {
        // A source that can't be opened gives an empty list, which shows up as a mismatch against
        // the chooser's rows.
        return {};
    }
    QStringList rows;
    for (const QJsonValue& record : QJsonDocument::fromJson(file.readAll()).array()) {
        rows << record[QLatin1String("displayName")].toString();
        for (const QJsonValue& name : record[QLatin1String("alternateNames")].toArray()) {
            rows << name.toString();
        }
    }
    // Names that differ only in letter case compare as equal, and std::sort leaves the order of
    // equals open. The exact comparison with the chooser's rows therefore needs names that differ
    // by more than case.
    std::sort(rows.begin(), rows.end(),
              [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    return rows;
}

// The built-in catalogue with editors registered for some of its
// symbologies: EAN-13 and Code 39 open, Data Matrix fails while opening, and
// UPC-A has no editor registered.
class NewBarcodeWindowTest : public ::testing::Test {
protected:
    QStringList log;
    // Windows made by the stub openers, deleted in TearDown. A QPointer turns null when its window
    // is destroyed elsewhere, so deleting through it then does nothing.
    std::vector<QPointer<DesktopWindow>> editors;

    void SetUp() override
    {
        for (const char* windowClass : {"BarcodeEAN13Win", "BarcodeCode39Win"}) {
            // windowClass is captured by value: it points to a string literal, which outlives the
            // loop variable.
            Zephral::RegisterEditor(windowClass, [this, windowClass](const Zephral::EditorRequest&) {
                log << QStringLiteral("open %1").arg(QLatin1String(windowClass));
                editors.emplace_back(DesktopWindow::Create<DesktopWindow>());
                return editors.back().data();
            });
        }
        // The return type has to be spelled out, since a body that only throws would be deduced as
        // void.
        Zephral::RegisterEditor("BarcodeDataMatrixWin", [this](const Zephral::EditorRequest&) -> DesktopWindow* {
            log << QStringLiteral("fail");
            throw IOException(QStringLiteral("The editor could not be made."));
        });
        Zephral::SetLastAccessRecorder(
            [this](const QString& name, const QDateTime&) { log << QStringLiteral("used %1").arg(name); });
    }

    void TearDown() override
    {
        // The recorder and the openers are registered outside the fixture and capture its address,
        // so they must go before it does; a later test would otherwise write to a destroyed log.
        Zephral::SetLastAccessRecorder({});
        for (const char* windowClass : {"BarcodeEAN13Win", "BarcodeCode39Win", "BarcodeDataMatrixWin"}) {
            Zephral::UnregisterEditor(windowClass);
        }
        for (auto& editor : editors) {
            delete editor.data();
        }
    }

    // A chooser shown (not modally), logging its closing.
    NewBarcodeWindow* OpenChooser()
    {
        NewBarcodeWindow* chooser = NewBarcodeWindow::Instance();
        // Call this once per open chooser: Instance() hands back the same window while it is open,
        // and a second connection would log "closing" twice. The connection has no context object,
        // so the chooser must not emit Closing after the fixture is gone.
        QObject::connect(chooser, &DesktopWindow::Closing, [this] { log << "closing"; });
        chooser->Show();
        return chooser;
    }

    // Finds the first row whose text matches exactly, including letter case, or -1. Given to
    // SetSelectedRowIndex, -1 clears the selection, so a misspelt name selects nothing.
    static std::int64_t RowOf(NewBarcodeWindow* chooser, const QString& text)
    {
        DesktopListBox* list = chooser->SymbologyList();
        for (std::int64_t row = 0; row < list->RowCount(); ++row) {
            if (list->CellTextAt(row) == text) {
                return row;
            }
        }
        return -1;
    }
};

TEST_F(NewBarcodeWindowTest, ListsEveryNameOfEverySymbologySorted)
{
    QPointer<NewBarcodeWindow> chooser = OpenChooser();
    DesktopListBox* list = chooser->SymbologyList();
    QStringList rows;
    for (std::int64_t row = 0; row < list->RowCount(); ++row) {
        rows << list->CellTextAt(row);
        const auto symbology = list->RowTagAt(row).value<std::shared_ptr<Zephral::Symbology>>();
        ASSERT_TRUE(symbology);
        // This ties the text to the symbology in its own row; the comparison of the whole list
        // below would not notice a row with the wrong tag.
        EXPECT_TRUE(symbology->DisplayName() == rows.last() || symbology->AlternateNames().contains(rows.last()))
            << rows.last().toStdString();
    }
    EXPECT_EQ(rows, SourceRows());
    EXPECT_EQ(list->RowTagAt(RowOf(chooser, "JAN-13")).value<std::shared_ptr<Zephral::Symbology>>(),
              Zephral::Symbology::Lookup("EAN-13"))
        << "the row tag is the catalogue's own record";

    EXPECT_EQ(list->SelectedRowCount(), 0);
    EXPECT_FALSE(chooser->OKButton()->isEnabled());
    list->SetSelectedRowIndex(3);
    EXPECT_TRUE(chooser->OKButton()->isEnabled());
    list->SetSelectedRowIndex(-1);
    EXPECT_FALSE(chooser->OKButton()->isEnabled());
    chooser->Close();
}

TEST_F(NewBarcodeWindowTest, WindowAndControlsFollowTheirDesign)
{
    QPointer<NewBarcodeWindow> chooser = OpenChooser();
    EXPECT_EQ(chooser->Title(), "New Barcode");
    EXPECT_EQ(chooser->Width(), 360);
    EXPECT_EQ(chooser->Height(), 386);
    EXPECT_FALSE(chooser->Resizeable());
    EXPECT_EQ(chooser->Type(), DesktopWindow::Types::MovableModal);
    EXPECT_FALSE(chooser->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_EQ(chooser->DefaultButton(), chooser->OKButton());
    EXPECT_EQ(chooser->CancelButton(), chooser->Control<DesktopButton>("CancelButton"));

    struct Frame {
        const char* name;
        QRect frame;
        bool left, top, right, bottom;
    };
    // The loop below matches entries to controls by index, so their order matters. In the 360 by
    // 386 window OKButton ends at 270 + 70 = 340 and 346 + 20 = 366, leaving 20 pixels right and
    // below, and CancelButton ends 12 pixels before it. The list runs from -1 to 361, one pixel
    // past either side.
    const Frame frames[] = {
        {"OKButton", {270, 346, 70, 20}, false, false, true, true},
        {"CancelButton", {188, 346, 70, 20}, false, false, true, true},
        {"SymbologyList", {-1, 60, 362, 222}, true, true, true, true},
        {"FooterLabel", {20, 294, 320, 40}, true, false, true, true},
        {"PromptLabel", {20, 20, 320, 20}, true, true, true, false},
    };
    for (std::int64_t i = 0; i < 5; ++i) {
        const Frame& f = frames[i];
        auto* control = dynamic_cast<DesktopControl*>(chooser->ControlAt(i));
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->Name(), f.name) << "creation order is the tab order";
        EXPECT_EQ(control->Widget()->geometry(), f.frame) << f.name;
        EXPECT_EQ(std::make_tuple(control->LockLeft(), control->LockTop(), control->LockRight(), control->LockBottom()),
                  std::make_tuple(f.left, f.top, f.right, f.bottom))
            << f.name;
    }
    EXPECT_EQ(chooser->PromptLabel()->Text(), "Choose the barcode type you wish to create:");
    EXPECT_TRUE(chooser->PromptLabel()->Bold());
    EXPECT_TRUE(chooser->FooterLabel()->Multiline());
    EXPECT_EQ(chooser->OKButton()->nextInFocusChain(), chooser->CancelButton());
    chooser->Close();
}

struct ChooseCase {
    const char* name;
    const char* row;
    char how; // 'o' OK, 'r' Return, 'd' double-click
    QStringList log;
};

// A use is recorded before the editor opens, and the chooser closes last. The name recorded is
// that of the symbology, not the row chosen: "JAN-13" logs "used EAN-13". Without a registered
// editor the use is still recorded and the chooser still closes.
const ChooseCase kChooseCases[] = {
    {"OK on the display name", "EAN-13", 'o', {"used EAN-13", "open BarcodeEAN13Win", "closing"}},
    {"Return on an alternate name", "JAN-13", 'r', {"used EAN-13", "open BarcodeEAN13Win", "closing"}},
    {"double-click on another alternate", "GTIN-13", 'd', {"used EAN-13", "open BarcodeEAN13Win", "closing"}},
    {"an alternate of another symbology", "Code 3 of 9", 'o', {"used Code 39", "open BarcodeCode39Win", "closing"}},
    {"no editor registered", "UPC Version A", 'o', {"used UPC-A", "closing"}},
    {"no editor registered, by Return", "Universal Product Code", 'r', {"used UPC-A", "closing"}},
};

TEST_F(NewBarcodeWindowTest, ChoosingARowOpensItsEditorThenCloses)
{
    for (const ChooseCase& c : kChooseCases) {
        log.clear();
        QPointer<NewBarcodeWindow> chooser = OpenChooser();
        DesktopListBox* list = chooser->SymbologyList();
        const std::int64_t row = RowOf(chooser, c.row);
        ASSERT_GE(row, 0) << c.name;
        list->SetSelectedRowIndex(row);
        if (c.how == 'o') {
            QTest::mouseClick(chooser->OKButton(), Qt::LeftButton);
        } else if (c.how == 'r') {
            list->setFocus();
            QTest::keyClick(list, Qt::Key_Return);
        } else {
            // The item's rectangle is in viewport coordinates, so the double-click goes to the
            // viewport and not to the list itself.
            const QRect cell = list->visualItemRect(list->topLevelItem(static_cast<int>(row)));
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, cell.center());
        }
        EXPECT_EQ(log, c.log) << c.name;
        // The closed window must still exist at this point, since the next check asks it whether
        // it is closed.
        ASSERT_TRUE(chooser);
        EXPECT_TRUE(chooser->IsClosed()) << c.name;
        EXPECT_NE(NewBarcodeWindow::Instance(), chooser.data()) << "a closed chooser is gone";
        // The comparison above has itself made a new chooser, which is closed here so that the
        // next case starts with its own.
        NewBarcodeWindow::Instance()->Close();
    }
}

// The chooser opens with the keyboard in its list: typing a name selects its
// row, and Return opens its editor.
TEST_F(NewBarcodeWindowTest, TypingANameAtOnceSelectsItsRow)
{
    // Several rows can begin with the typed text, and the first in sorted order is expected. "JAN"
    // gives JAN-13 before JAN-8, and "Code 3" gives "Code 3 of 9" because a blank sorts before the
    // 9 of "Code 39". The hyphen in "gs1-" rules out "GS1 DataBar Expanded", and its small letters
    // show that case is ignored.
    const struct {
        const char* typed;
        const char* row;
    } cases[] = {{"JAN", "JAN-13"}, {"Code 3", "Code 3 of 9"}, {"gs1-", "GS1-128"}, {"jan-8", "JAN-8"}};
    for (const auto& c : cases) {
        QPointer<NewBarcodeWindow> chooser = OpenChooser();
        DesktopListBox* list = chooser->SymbologyList();
        EXPECT_EQ(chooser->focusWidget(), list) << c.typed;
        QTest::keyClicks(chooser->focusWidget(), QString::fromLatin1(c.typed));
        ASSERT_EQ(list->SelectedRowCount(), 1) << c.typed;
        EXPECT_EQ(list->CellTextAt(list->SelectedRowIndex()).toStdString(), c.row);
        EXPECT_TRUE(chooser->OKButton()->isEnabled());
        chooser->Close();
    }
}

TEST_F(NewBarcodeWindowTest, NothingOpensWithoutExactlyOneSelectedRow)
{
    QPointer<NewBarcodeWindow> chooser = OpenChooser();
    EXPECT_EQ(NewBarcodeWindow::Instance(), chooser.data()) << "one chooser at a time";
    DesktopListBox* list = chooser->SymbologyList();
    QTest::keyClick(list, Qt::Key_Return);
    const QRect last = list->visualItemRect(list->topLevelItem(static_cast<int>(list->LastRowIndex())));
    // Aims ten pixels under the last row, but no lower than two pixels above the viewport's
    // bottom. With the last row ending at 500 in a viewport 220 high, y becomes 218, which is not
    // below the row, so there is no empty space to click and the double-click is left out.
    const QPoint below(20, std::min(last.bottom() + 10, list->viewport()->height() - 2));
    if (below.y() > last.bottom()) {
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, below);
    }
    // The handler is called directly because a click on the disabled button would never reach it.
    chooser->OKButton_Pressed();
    EXPECT_TRUE(log.isEmpty());
    EXPECT_FALSE(chooser->IsClosed());

    // With a row selected, the empty selection can no longer be why Escape opens nothing.
    list->SetSelectedRowIndex(0);
    QTest::keyClick(list, Qt::Key_Escape);
    EXPECT_EQ(log, QStringList{"closing"}) << "Escape opens nothing and records no use";
    EXPECT_TRUE(chooser->IsClosed());
}

TEST_F(NewBarcodeWindowTest, AFailureWhileTheEditorOpensKeepsTheChooserOpen)
{
    QPointer<NewBarcodeWindow> chooser = OpenChooser();
    chooser->SymbologyList()->SetSelectedRowIndex(RowOf(chooser, "Data Matrix"));
    // A direct call lets the exception travel straight to the test; a simulated click would send
    // it through Qt's event delivery, which does not support exceptions. The use is already logged
    // when the opener fails, and "closing" is absent.
    EXPECT_THROW(chooser->OKButton_Pressed(), IOException);
    EXPECT_EQ(log, (QStringList{"used Data Matrix", "fail"}));
    EXPECT_FALSE(chooser->IsClosed());
    chooser->Close();
}

TEST_F(NewBarcodeWindowTest, CellTextStartsAtLeastSixteenPointsIn)
{
    QPointer<NewBarcodeWindow> chooser = OpenChooser();
    // A suggested 4 is raised to 16, while 20 is already far enough in and stays. The upper limits
    // allow three more pixels for the blank before the first dark part of the letter.
    for (const auto& [suggested, low, high] : {std::tuple{4.0, 16, 19}, std::tuple{20.0, 20, 23}}) {
        QImage image(200, 20, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            // The inner block ends the painting before the image's pixels are read.
            Graphics g(&image);
            g.SetFontSize(13);
            EXPECT_TRUE(chooser->SymbologyList_PaintCellText(g, RowOf(chooser, "EAN-13"), 0, suggested, 15));
        }
        // Starting from the image's width means that a cell with nothing drawn gives 200 and fails
        // the upper limit.
        int left = image.width();
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (qGray(image.pixel(x, y)) < 128) {
                    left = std::min(left, x);
                }
            }
        }
        EXPECT_GE(left, low) << "suggested " << suggested;
        EXPECT_LE(left, high) << "suggested " << suggested;
    }
    chooser->Close();
}

TEST_F(NewBarcodeWindowTest, ShownModallyItReturnsWhenClosed)
{
    NewBarcodeWindow* chooser = NewBarcodeWindow::Instance();
    QObject::connect(chooser, &DesktopWindow::Closing, [this] { log << "closing"; });
    // ShowModal does not return until the window closes, so the choice is queued beforehand and
    // runs in the modal event loop. The captures by reference hold because this function is still
    // waiting in ShowModal at that time.
    QTimer::singleShot(0, chooser, [&] {
        chooser->SymbologyList()->SetSelectedRowIndex(RowOf(chooser, "Code 39"));
        chooser->SymbologyList()->setFocus();
        QTest::keyClick(chooser->SymbologyList(), Qt::Key_Return);
    });
    chooser->ShowModal();
    EXPECT_EQ(log, (QStringList{"used Code 39", "open BarcodeCode39Win", "closing"}));
}

} // namespace
