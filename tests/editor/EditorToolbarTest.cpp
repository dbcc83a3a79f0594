/*
 * Drives an editor's toolbar from outside and checks what comes of it: the items and menus, the
 * files written by export, print and drag, and the pixels on screen. The fixture points the data
 * folders at a temporary directory and replaces the dialogs with scripted ones, so a test queues
 * its answers first, acts on the toolbar, then reads the recorded dialogs or the folder. The drag
 * clock, the picture sources and the environment are state of the whole process, so whatever a
 * test or SetUp changes there has to be put back. The drag file name and the sized pictures are
 * checked without an editor window.
 */
#include "EditorTestSupport.h"

#include "editor/EditorToolbar.h"
#include "editor/EditorToolbarDragPipView.h"
#include "editor/menus/MainMenuBar.h"
#include "output/forms/Printing.h"
#include "platform/Timer.h"
#include "platform/forms/Dialogs.h"

#include "app/ProjectResources.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace EditorTests;
using Platform::ManualTimerClock;

namespace {

// Editors with their own data folder (for "Dragged Items") and applications
// folder (for the Send To targets), and scripted dialogs.
class EditorToolbarTest : public ::testing::Test {
protected:
    // The menu bar, the option key probe and the data folders are set here because Open runs
    // later, from the test bodies, and editors must find them in place.
    void SetUp() override
    {
        Platform::DesktopMenuBar::SetApplicationMenuBar(MainMenu::MainMenuBar::Instance());
        // A fixed answer keeps a key held on the real keyboard from changing the outcome.
        BarcodeOutput::SetOptionKeyProbe([] { return false; });
        // The old values are read before the qputenv calls below overwrite them. qgetenv gives a
        // null array for a variable that is not set, and TearDown relies on that to tell unset
        // from empty.
        for (const char* name : {"XDG_DATA_HOME", "XDG_DATA_DIRS"}) saved.push_back({name, qgetenv(name)});
        QDir(dir.path()).mkpath(QStringLiteral("data/applications"));
        qputenv("XDG_DATA_HOME", QFile::encodeName(dir.filePath("data")));
        // The directory "none" is not created, so the applications installed on the machine
        // running the tests stay out of the Send To menus.
        qputenv("XDG_DATA_DIRS", QFile::encodeName(dir.filePath("none")));
    }
    // Order matters here: windows are closed and their deletion is carried out while the fixture's
    // dialogs and folders still exist, and the process-wide state is restored after that.
    void TearDown() override
    {
        // A test may have closed its editor already. The QPointer turns null once the window is
        // deleted, so the check keeps close() from reaching a dead object.
        for (auto& window : windows) {
            if (window) window->close();
        }
        // No event loop runs between tests, so deletions posted with deleteLater would otherwise
        // stay pending. This call carries them out at once.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The clock is shared by all drag views, and tests install lambdas that capture their own
        // local variables by reference. Left in place, such a lambda would refer to variables that
        // ended with the test body.
        EditorToolbarDragPipView::SetClock(nullptr, nullptr);
        for (const auto& [name, value] : saved) {
            // A null value means the variable did not exist before, so it is removed. Writing it
            // back would leave an empty variable behind, which is a different state.
            if (value.isNull()) {
                qunsetenv(name);
            } else {
                qputenv(name, value);
            }
        }
    }
    // Creates and shows an editor and remembers it for TearDown. The window is tracked by a
    // QPointer and not owned, so a test may close it early. The default of 3 sets both bits that
    // add an optional button, see the table in EachFlagValueGivesItsItemsInOrder.
    Code39Editor* Open(std::uint64_t flags = 3)
    {
        auto* editor = Platform::DesktopWindow::Create<Code39Editor>(flags);
        windows.emplace_back(editor);
        editor->Show();
        return editor;
    }
    // Writes a minimal desktop entry, which is how an application counts as installed here. The
    // folder must exist already, since QFile::open does not create it. ASSERT_TRUE leaves this
    // helper only; the calling test is marked as failed but runs on.
    void Install(const QString& id, const QString& name)
    {
        QFile file(dir.filePath("data/applications/" + id));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[Desktop Entry]\nType=Application\nName=" + name.toUtf8() + "\nExec=/bin/true %F\n");
    }
    // Flattens a menu into a list that one comparison can check for texts, order and separators. A
    // separator becomes "-", so a missing or misplaced one shows up as well.
    static QStringList Captions(QMenu* menu)
    {
        QStringList captions;
        for (QAction* entry : menu->actions()) captions << (entry->isSeparator() ? QStringLiteral("-") : entry->text());
        return captions;
    }
    QString DraggedItems() const { return dir.filePath("data/Tessaly/Dragged Items"); }
    QStringList DraggedFiles() const { return QDir(DraggedItems()).entryList(QDir::Files, QDir::Name); }
    // Delivers one mouse event straight to the view, before the call returns. Qt's convention is
    // kept: a move names no button of its own and carries the pressed ones in held, while a
    // release names the left button and is passed held without it.
    static void Mouse(QWidget* view, QEvent::Type type, QPoint at, Qt::MouseButtons held)
    {
        QMouseEvent event(type, at, view->mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                          held, Qt::NoModifier);
        QApplication::sendEvent(view, &event);
    }

    // The declaration order of these members counts. dialogsInUse is built from dialogs, and prefs
    // from a path in prefsDir, so each source has to stand before its user; destruction then runs
    // the other way round.
    std::shared_ptr<Platform::ScriptedDialogs> dialogs = std::make_shared<Platform::ScriptedDialogs>();
    Platform::DialogsOverride dialogsInUse{dialogs};
    QTemporaryDir prefsDir;
    TestPreferences prefs{prefsDir.filePath("prefs.json")};
    QTemporaryDir dir;
    std::vector<std::pair<const char*, QByteArray>> saved;
    std::vector<QPointer<Code39Editor>> windows;
};

TEST_F(EditorToolbarTest, EachFlagValueGivesItsItemsInOrder)
{
    const QStringList common{"ColorButton", "TextButton", "FinishingButton"};
    const QStringList right{"FlexibleSpace1", "FlexibleSpace2", "ExportButton", "PrintButton", "MacDragButton"};
    struct Case {
        std::uint64_t flags;
        QStringList names;
    };
    // Bit 1 puts AdvancedButton in front and bit 2 puts VantrelButton after the common items. Bit
    // 4 changes nothing: 4 gives the same list as 0, and 6, being 4 + 2, the same as 2.
    const Case cases[] = {
        {0, common + right},
        {1, QStringList{"AdvancedButton"} + common + right},
        {2, common + QStringList{"VantrelButton"} + right},
        {3, QStringList{"AdvancedButton"} + common + QStringList{"VantrelButton"} + right},
        {4, common + right},
        {6, common + QStringList{"VantrelButton"} + right},
    };
    const QMap<QString, QString> captions{{"AdvancedButton", "Advanced"}, {"ColorButton", "Color"},
                                          {"TextButton", "Text"},         {"FinishingButton", "Finishing"},
                                          {"VantrelButton", "Vantrel"},   {"FlexibleSpace1", "Untitled"},
                                          {"FlexibleSpace2", "Untitled"}, {"ExportButton", "Export"},
                                          {"PrintButton", "Print"},       {"MacDragButton", "EPS"}};
    for (const Case& c : cases) {
        ManualTimerClock clock;
        Code39Editor* editor = Open(c.flags);
        EditorToolbar* toolbar = editor->Toolbar();
        ASSERT_NE(toolbar, nullptr);
        EXPECT_EQ(toolbar->ItemNames(), c.names) << c.flags;
        for (const QString& name : c.names) {
            QAction* item = toolbar->Item(name);
            ASSERT_NE(item, nullptr) << name.toStdString();
            EXPECT_EQ(item->text(), captions.value(name)) << name.toStdString();
            EXPECT_TRUE(item->isEnabled()) << name.toStdString();
            // QAction::toolTip falls back to the action's text when none was set, so both an empty
            // tip and one equal to the text mean that the item has no tip of its own.
            EXPECT_TRUE(item->toolTip().isEmpty() || item->toolTip() == item->text()) << name.toStdString();
            // The expectation works both ways: these two items must have a menu, and every other
            // item must have none.
            const bool dropDown = name == "ExportButton" || name == "PrintButton";
            EXPECT_EQ(item->menu() != nullptr, dropDown) << name.toStdString();
        }
        ASSERT_NE(toolbar->MacDragView(), nullptr) << c.flags;
        EXPECT_EQ(toolbar->MacDragView()->Format(), EditorToolbarDragPipView::Formats::EPS);
        EXPECT_EQ(Captions(toolbar->Item("PrintButton")->menu()),
                  (QStringList{QString::fromUtf8("Print\u2026"), QString::fromUtf8("Print Barcode Report\u2026")}));
        // Closing inside the loop keeps the editors of earlier cases from staying open beside the
        // next one.
        editor->close();
    }
}

TEST_F(EditorToolbarTest, ExportMenuShowsOnlyInstalledTargetsPreviewLast)
{
    const QStringList saves{QString::fromUtf8("Save EPS\u2026"), QString::fromUtf8("Save PNG\u2026"),
                            QString::fromUtf8("Save TIFF\u2026"), QString::fromUtf8("Save PDF\u2026")};
    const QString ellipsis = QString::fromUtf8("\u2026");
    struct Case {
        QStringList install; // desktop entry ids
        QStringList sendTo;
    };
    // The last case lists its entries in the opposite order to the expected menu, so the menu
    // order cannot come from the order of installation. The fourth installs two entries that are
    // not offered as targets, which must leave the menu without any Send To part.
    const Case cases[] = {
        {{}, {}},
        {{"com.apple.Preview.desktop"}, {"Preview"}},
        {{"com.apple.Preview.desktop", "com.bohemiancoding.sketch3.desktop"}, {"Sketch", "Preview"}},
        {{"com.adobe.Acrobat.Pro.desktop", "com.adobe.distiller.desktop"}, {}},
        {{"com.figma.Desktop.desktop", "com.adobe.illustrator.desktop"}, {"Illustrator", "Figma"}},
    };
    for (const Case& c : cases) {
        // The folder is emptied and made again for each case; otherwise entries of the case before
        // would still count as installed. This has to happen before Open, whose toolbar menu is
        // then read.
        QDir(dir.filePath("data/applications")).removeRecursively();
        QDir(dir.path()).mkpath(QStringLiteral("data/applications"));
        // The id doubles as the display name in the entry. The menu is expected to show short
        // names such as "Sketch", so a caption copied from the entry's Name line would fail.
        for (const QString& id : c.install) Install(id, id);
        ManualTimerClock clock;
        Code39Editor* editor = Open(3);
        QStringList expected = saves;
        // The separator belongs to the Send To group: with no target installed, the menu must end
        // with the last save entry and no trailing line.
        if (!c.sendTo.isEmpty()) expected << QStringLiteral("-");
        for (const QString& name : c.sendTo) expected << QStringLiteral("Send to ") + name + ellipsis;
        QMenu* menu = editor->Toolbar()->Item("ExportButton")->menu();
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(Captions(menu), expected) << c.install.join(' ').toStdString();
        editor->close();
    }
}

TEST_F(EditorToolbarTest, ExportAndPrintEntriesReachTheWriters)
{
    ManualTimerClock clock;
    Code39Editor* editor = Open(0);
    const QString eps = dir.filePath("out.eps");
    // The answer is queued before the entry is chosen, because the scripted dialog needs it at the
    // moment the export asks for a file name.
    dialogs->AnswerFile(eps);
    ASSERT_TRUE(editor->Toolbar()->ChooseMenuItem("ExportButton", "EPS"));
    ASSERT_EQ(dialogs->FileDialogs().size(), 1u);
    // Only the first nine characters, the length of the value, are compared, which leaves the rest
    // of the suggested name open.
    EXPECT_EQ(dialogs->FileDialogs()[0].SuggestedFileName.left(9), QStringLiteral("TESSALY39"));
    QFile file(eps);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().startsWith("%!PS-Adobe"));

    auto print = std::make_shared<BarcodeOutput::ScriptedPrintDialogs>();
    // The override is a scoped object and has to be alive when the Print entry is chosen below.
    BarcodeOutput::PrintDialogsOverride printInUse(print);
    const QString pdf = dir.filePath("printed.pdf");
    print->AnswerPrintToPDF(pdf);
    ASSERT_TRUE(editor->Toolbar()->ChooseMenuItem("PrintButton", "Print"));
    EXPECT_TRUE(QFile::exists(pdf));
    // "Print" was found in the PrintButton menu just above, so this shows that entries are looked
    // up per button and that an unknown one is reported as false.
    EXPECT_FALSE(editor->Toolbar()->ChooseMenuItem("ExportButton", "Print")) << "no such entry in Export";
}

TEST(EditorToolbarDragName, StampMillisecondsAndExtension)
{
    const QDateTime when(QDate(2025, 3, 7), QTime(14, 5, 9, 482));
    const QDateTime early(QDate(2025, 12, 31), QTime(3, 4, 5, 7));
    struct Case {
        QDateTime when;
        int attempt;
        const char* extension;
        const char* name;
    };
    // Attempt 0 uses the time to the second; any later attempt adds the milliseconds, padded to
    // three digits, so 7 becomes .007. Attempts 1 and 9 give the same name for the same time, so a
    // retry gets a new name only from a later clock reading. Leading dots of the extension are
    // dropped, and an empty extension leaves no dot at the end.
    for (const Case& c :
         {Case{when, 0, "eps", "2025_03_07_14_05_09.eps"}, Case{when, 1, "eps", "2025_03_07_14_05_09.482.eps"},
          Case{when, 9, ".eps", "2025_03_07_14_05_09.482.eps"}, Case{when, 0, "..eps", "2025_03_07_14_05_09.eps"},
          Case{when, 0, "", "2025_03_07_14_05_09"}, Case{early, 2, "eps", "2025_12_31_03_04_05.007.eps"},
          Case{early, 3, "", "2025_12_31_03_04_05.007"}}) {
        EXPECT_EQ(EditorToolbarDragPipView::DragFileName(c.when, c.attempt, c.extension), QString(c.name)) << c.name;
    }
}

TEST_F(EditorToolbarTest, TakenNamesAreTriedTenTimes)
{
    ManualTimerClock clock;
    Code39Editor* editor = Open(3);
    EditorToolbarDragPipView* view = editor->Toolbar()->MacDragView();
    ASSERT_NE(view, nullptr);
    // Each attempt reads the clock anew: one millisecond later each time.
    QDateTime now(QDate(2025, 3, 7), QTime(14, 5, 9, 100));
    int pauses = 0;
    // The first function is the clock and the second stands in for the wait between attempts.
    // Counting the waits shows the number of retries without spending real time.
    EditorToolbarDragPipView::SetClock(
        [&] {
            now = now.addMSecs(1);
            return now;
        },
        [&] { ++pauses; });
    const QString folder = BarcodeOutput::GetApplicationSupportDraggedItemsFolder();
    ASSERT_EQ(folder, DraggedItems());
    // Opening for writing creates an empty file, which is enough to make a name count as taken.
    auto take = [&](const QString& name) { QFile(QDir(folder).filePath(name)).open(QIODevice::WriteOnly); };

    // The clock reads .101 here, and the stamp to the second is free, so the first attempt
    // succeeds without a pause.
    EXPECT_EQ(view->TemporaryDragFile("eps"), QDir(folder).filePath("2025_03_07_14_05_09.eps"));
    EXPECT_EQ(pauses, 0);

    take("2025_03_07_14_05_09.eps");
    for (int ms = 103; ms <= 110; ++ms) take(QStringLiteral("2025_03_07_14_05_09.%1.eps").arg(ms));
    // Attempt 0 at .102 finds the stamp taken, attempts 1 to 8 (.103 to .110)
    // find theirs taken, attempt 9 (.111) is free.
    EXPECT_EQ(view->TemporaryDragFile(".eps"), QDir(folder).filePath("2025_03_07_14_05_09.111.eps"));
    EXPECT_EQ(pauses, 9);

    pauses = 0;
    // Set back to .101, the clock gives .102 to .111 for the ten attempts again, the same names as
    // before. The one that was free then has just been taken, so no name is left and the result is
    // an empty string.
    now = QDateTime(QDate(2025, 3, 7), QTime(14, 5, 9, 101));
    take("2025_03_07_14_05_09.111.eps");
    EXPECT_EQ(view->TemporaryDragFile("eps"), QString()) << "all ten names taken";
    EXPECT_EQ(pauses, 9) << "no pause after the last attempt";
}

TEST_F(EditorToolbarTest, OneFilePerPressAndAClickExplains)
{
    ManualTimerClock clock;
    Code39Editor* editor = Open(3);
    EditorToolbarDragPipView* view = editor->Toolbar()->MacDragView();
    ASSERT_NE(view, nullptr);
    QDateTime now(QDate(2025, 3, 7), QTime(14, 5, 9, 482));
    // The clock stands still at .482, so both presses ask for the same stamp. The second press
    // finds it taken and can only get a file of its own through the name with milliseconds.
    EditorToolbarDragPipView::SetClock([&] { return now; }, [] {});
    const QPoint start(10, 10);
    // Two pixels beyond the drag distance, so the first move already starts a drag. With a
    // distance of 10, far is 12 and the five moves end at x = 22, 34, 46, 58 and 70.
    const int far = QApplication::startDragDistance() + 2;

    for (int press = 0; press < 2; ++press) {
        Mouse(view, QEvent::MouseButtonPress, start, Qt::LeftButton);
        for (int step = 1; step <= 5; ++step) {
            Mouse(view, QEvent::MouseMove, start + QPoint(far * step, 0), Qt::LeftButton);
        }
        Mouse(view, QEvent::MouseButtonRelease, start + QPoint(far * 5, 0), Qt::NoButton);
        // Checked after the first press only, as the second adds its own file.
        if (press == 0) {
            EXPECT_EQ(DraggedFiles(), QStringList{"2025_03_07_14_05_09.eps"}) << "five moves, one file";
        }
    }
    // The listing is sorted by name, and "4" sorts before "e", so the later file comes first.
    EXPECT_EQ(DraggedFiles(), (QStringList{"2025_03_07_14_05_09.482.eps", "2025_03_07_14_05_09.eps"}))
        << "one file per press: the stamp, then the stamp with milliseconds";
    QFile file(QDir(DraggedItems()).filePath("2025_03_07_14_05_09.eps"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    EXPECT_TRUE(text.startsWith("%!PS-Adobe"));
    EXPECT_TRUE(text.contains("TESSALY39")) << "the settings block carries the value";
    EXPECT_FALSE(text.contains('\r'));
    EXPECT_TRUE(dialogs->Messages().empty()) << "a drag shows nothing";

    // A move shorter than the drag distance is still a click.
    Mouse(view, QEvent::MouseButtonPress, start, Qt::LeftButton);
    Mouse(view, QEvent::MouseMove, start + QPoint(1, 0), Qt::LeftButton);
    Mouse(view, QEvent::MouseButtonRelease, start + QPoint(1, 0), Qt::NoButton);
    // The count covers the whole test, so exactly one message also means that neither of the two
    // drags has shown one.
    ASSERT_EQ(dialogs->Messages().size(), 1u);
    EXPECT_EQ(dialogs->Messages()[0].Message, QStringLiteral("Drag this toolbar button."));
    EXPECT_EQ(dialogs->Messages()[0].Explanation,
              QStringLiteral("Instead of clicking this toolbar button, drag it as if it were a linked EPS file "
                             "representing the barcode."));
    EXPECT_EQ(DraggedFiles().size(), 2) << "a click writes nothing";
}

TEST_F(EditorToolbarTest, OutsideAnEditorNothingIsDraggedOrPressed)
{
    // This toolbar is opened by itself, with no editor around it, so there is no barcode to print,
    // export or drag.
    EditorToolbarMacAdvancedVantrel toolbar;
    toolbar.Open();
    EXPECT_EQ(toolbar.MacGetFinishingForDrag(), nullptr);
    // True here tells that the button or entry was found, not that something was written: the
    // checks below expect neither a file dialog nor a dragged file.
    EXPECT_TRUE(toolbar.Press("PrintButton"));
    EXPECT_TRUE(toolbar.ChooseMenuItem("ExportButton", "EPS"));
    EXPECT_TRUE(dialogs->FileDialogs().empty());
    EXPECT_TRUE(DraggedFiles().isEmpty());
}

} // namespace

namespace {
// The lowest row of dark pixels inside a rectangle of the picture; -1 for none.
int LowestInkRow(const QImage& image, const QRect& area)
{
    // Going upwards from the bottom, the first dark pixel met settles the row, and the rest need
    // not be read. QRect::bottom() and right() are the last row and column inside the rectangle,
    // hence the inclusive limits.
    for (int y = area.bottom(); y >= area.top(); --y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            // qGray runs from 0 for black to 255 for white. Below 110 counts as ink, which leaves
            // out the light background and the paler edge pixels of smoothed text.
            if (qGray(image.pixel(x, y)) < 110) {
                return y;
            }
        }
    }
    return -1;
}
} // namespace

TEST_F(EditorToolbarTest, TheDragItemsCaptionStandsOnTheOtherCaptionsLine)
{
    // Set before the editor opens, so that the toolbar has pictures when it is laid out. The
    // source is static and is cleared at the end of the test for the sake of later ones.
    EditorToolbar::SetPictureSource(&ProjectResources::Picture);
    Code39Editor* editor = Open(3);
    EditorToolbar* toolbar = editor->Toolbar();
    ASSERT_NE(toolbar, nullptr);
    // Lets pending layout and show events run first; positions and the grabbed picture would
    // otherwise be those of an unfinished toolbar.
    QCoreApplication::processEvents();
    QWidget* drag = toolbar->widgetForAction(toolbar->Item(QStringLiteral("MacDragButton")));
    ASSERT_NE(drag, nullptr);
    auto* label = drag->findChild<QLabel*>();
    ASSERT_NE(label, nullptr);
    const QImage shown = toolbar->grab().toImage();
    // The label sits inside the drag item's widget, so its corner is mapped to the toolbar's
    // coordinates, the ones the grabbed picture uses.
    const QRect caption(label->mapTo(toolbar, QPoint(0, 0)), label->size());
    const int dragBase = LowestInkRow(shown, caption);
    ASSERT_GE(dragBase, 0);
    for (const char* name : {"PrintButton", "VantrelButton", "AdvancedButton"}) {
        QWidget* button = toolbar->widgetForAction(toolbar->Item(QString::fromLatin1(name)));
        ASSERT_NE(button, nullptr) << name;
        // The caption's lower half of the button, clear of its menu arrow at the right.
        const QRect area(button->mapTo(toolbar, QPoint(0, button->height() / 2)),
                         QSize(button->width() * 2 / 3, button->height() / 2));
        const int base = LowestInkRow(shown, area);
        ASSERT_GE(base, 0) << name;
        // One row of tolerance allows for rounding when the captions are placed.
        EXPECT_NEAR(dragBase, base, 1) << name;
    }
    EditorToolbar::SetPictureSource({});
}

// The last item, the drag item, keeps clear of the toolbar's right edge as
// the first keeps clear of its left one.
TEST_F(EditorToolbarTest, TheLastItemKeepsClearOfTheRightEdge)
{
    EditorToolbar::SetPictureSource(&ProjectResources::Picture);
    Code39Editor* editor = Open(3);
    EditorToolbar* toolbar = editor->Toolbar();
    ASSERT_NE(toolbar, nullptr);
    QCoreApplication::processEvents();
    const QImage shown = toolbar->grab().toImage();
    int left = -1;
    int right = -1;
    // Goes column by column and stops at the first dark pixel of each. The first column with ink
    // sets left and keeps it, while right is overwritten each time and ends as the last such
    // column.
    for (int x = 0; x < shown.width(); ++x) {
        for (int y = 0; y < shown.height(); ++y) {
            if (qGray(shown.pixel(x, y)) < 110) {
                left = left < 0 ? x : left;
                right = x;
                break;
            }
        }
    }
    ASSERT_GE(left, 0);
    // The number of free columns after the last ink: in a picture 500 wide with ink up to column
    // 493, 500 - 1 - 493 = 6 just passes.
    EXPECT_GE(shown.width() - 1 - right, 6) << "the caption or picture of the last item touches the edge";
    // Ties the right margin to the left one, at no less than half of it, rounded down: ink
    // starting at column 15 asks for 7 free columns on the right.
    EXPECT_GE(shown.width() - 1 - right, left / 2);
    EditorToolbar::SetPictureSource({});
}

TEST(EditorToolbarPictures, SizedPicturesAreMadeForTheirPlace)
{
    const QString border = QStringLiteral("Symbology_SettingsBorder");
    const QString bars = QStringLiteral("Symbology_SettingsCMYK_Color_Bars");
    EditorToolbar::SetPictureSource(&ProjectResources::Picture);
    EXPECT_EQ(EditorToolbar::ProjectPicture(border, QSize(28, 28)), ProjectResources::Picture(border))
        << "without a sized source, the picture at its own size";

    EditorToolbar::SetSizedPictureSource(&ProjectResources::PictureSized);
    const QImage natural = ProjectResources::Picture(border);
    // The natural size has to differ from the 28 pixels asked for below, or drawing anew and
    // stretching could not be told apart.
    ASSERT_EQ(natural.size(), QSize(24, 24));
    const QImage drawn = EditorToolbar::ProjectPicture(border, QSize(28, 28));
    EXPECT_EQ(drawn.size(), QSize(28, 28));
    // Both sides are brought to one format, because QImage compares pictures of different formats
    // as unequal and the check would then pass whatever the pixels were.
    EXPECT_NE(
        drawn.convertToFormat(QImage::Format_ARGB32),
        natural.scaled(28, 28, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).convertToFormat(QImage::Format_ARGB32))
        << "drawn anew, not stretched";
    EXPECT_EQ(EditorToolbar::ProjectPicture(border, QSize(24, 24)), natural);

    // The colour bars at 56 pixels: four squares of 27 pixels, one pixel apart, from 0.5.
    const QImage colours = EditorToolbar::ProjectPicture(bars, QSize(56, 56)).convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(colours.size(), QSize(56, 56));
    // The squares cover 0.5 to 27.5 and 28.5 to 55.5 in both directions, so 13 and 41 lie well
    // inside them, away from blended edges.
    const struct {
        QPoint at;
        QColor colour;
    } squares[] = {
        {{13, 13}, QColor(0, 174, 239)},
        {{41, 13}, QColor(236, 0, 140)},
        {{13, 41}, QColor(255, 242, 0)},
        {{41, 41}, QColor(35, 31, 32)},
    };
    for (const auto& s : squares) {
        EXPECT_EQ(colours.pixelColor(s.at), s.colour) << s.at.x() << "," << s.at.y();
    }
    // The gap runs from 27.5 to 28.5, so pixel 28 is half covered by the second square. Its alpha
    // therefore comes out near the middle and not at 0, which is why the limit is 128.
    EXPECT_LT(colours.pixelColor(28, 13).alpha(), 128) << "the gap between the squares";

    // A picture that is no drawing is scaled to fit; unknown names and empty sizes give none.
    EXPECT_EQ(ProjectResources::PictureSized(QStringLiteral("WelcomeMacLight"), QSize(240, 150)).size(),
              QSize(240, 150));
    EXPECT_TRUE(ProjectResources::PictureSized(QStringLiteral("NoSuchPicture"), QSize(28, 28)).isNull());
    EXPECT_TRUE(ProjectResources::PictureSized(border, QSize()).isNull());
    // Both sources are static, so they are cleared for the tests that follow.
    EditorToolbar::SetSizedPictureSource({});
    EditorToolbar::SetPictureSource({});
}
