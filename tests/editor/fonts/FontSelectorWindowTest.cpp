/*
 * Drives the modal font dialog the way a user would, from opening to OK or Cancel. A test first
 * queues an action with WhenOpen and then calls Prompt, which blocks; the queued action runs
 * inside Prompt's event loop, works the controls, checks them and closes the dialog. What Prompt
 * returns, and what it leaves in the font and size passed by reference, is checked afterwards. The
 * fixture puts a small fake catalogue under the engine and records messages instead of showing
 * them; the last test reads the installed fonts and so stands outside the fixture.
 */
#include "editor/fonts/FontSelectorWindow.h"
#include "engine/FakeFontSource.h"
#include "engine/NimbiFont.h"
#include "engine/SystemFonts.h"
#include "engine/ZephralFont.h"
#include "platform/forms/DesktopButton.h"
#include "platform/forms/DesktopLabel.h"
#include "platform/forms/DesktopListBox.h"
#include "platform/forms/DesktopTextField.h"
#include "platform/forms/Dialogs.h"

#include <QApplication>
#include <QImage>
#include <QPalette>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

using Platform::DesktopListBox;
using Platform::DesktopWindow;
using Platform::DialogsOverride;
using Platform::ScriptedDialogs;
using Window = FontSelectorWindow;

// The label shows this text, trailing space included, even when no face is resolved, so tests
// compare with the bare prefix as well as with a name after it.
const QString kPrefix = QStringLiteral("PostScript Name: ");

// Weights on the 0 to 15 scale: 5 regular, 6 and 7 medium, 9 bold. "Beta
// Serif" has two faces named "Medium"; the "Oblique" face of "Gamma Mono" has
// no PostScript name, so the system lists it and the engine does not.
QList<FakeFace> Catalogue()
{
    // The faces are deliberately out of order, so the sorted rows the tests expect cannot come
    // from listing order: Alpha Sans is given as Italic, Regular, Bold and must show as Regular,
    // Italic, Bold. Many tables below spell out these rows, so a face added here changes them too.
    return {
        {"Beta Serif", "BetaSerif-Bold", "Bold", 9},
        {"Beta Serif", "BetaSerif-Regular", "Regular", 5},
        {"Beta Serif", "BetaSerif-Medium", "Medium", 6},
        {"Beta Serif", "BetaSerif-MediumHeavy", "Medium", 7},
        {"Alpha Sans", "AlphaSans-Italic", "Italic", 5, Platform::FontTraitItalic},
        {"Alpha Sans", "AlphaSans-Regular", "Regular", 5},
        {"Alpha Sans", "AlphaSans-Bold", "Bold", 9},
        {"Gamma Mono", "GammaMono-Regular", "Regular", 5},
        {"Gamma Mono", "", "Oblique", 5, Platform::FontTraitItalic},
        {"Gamma Mono", "GammaMono-Medium", "Medium", 6},
    };
}

// Gives the rows in display order and keeps duplicates, so the two "Medium" faces of Beta Serif
// appear as two entries.
QStringList Rows(const DesktopListBox* list)
{
    QStringList rows;
    for (std::int64_t row = 0; row < list->RowCount(); ++row) {
        rows << list->CellTextAt(row);
    }
    return rows;
}

// An empty result means that no single row is selected. The count is tested first because the
// selected index is -1 when nothing is selected, and that is no row to read.
QString Selected(const DesktopListBox* list)
{
    return list->SelectedRowCount() == 1 ? list->CellTextAt(list->SelectedRowIndex()) : QString();
}

// Matches the text exactly, capitals included, and takes the first row that holds it, so a second
// "Medium" can only be reached by index. A failed assertion returns from this helper alone; the
// calling test goes on.
void Select(DesktopListBox* list, const QString& text)
{
    const qsizetype row = Rows(list).indexOf(text);
    ASSERT_GE(row, 0) << text.toStdString();
    list->SetSelectedRowIndex(row);
}

// Looks the font up afresh at each call. Tests compare the pointers it returns, which relies on
// the engine handing out the same object until the next Reload.
ZephralFont::Ptr EngineFont(const char* family, const char* style)
{
    return ZephralFont::FontWithFamilyAndStyle(QString::fromLatin1(family), QString::fromLatin1(style));
}

// Runs action on the dialog once it is shown and active, then makes sure it
// closes so that the test never hangs.
void WhenOpen(std::function<void(Window&)> action, bool* opened = nullptr)
{
    // Must be called before Prompt, since a zero timer fires only when an event loop runs. The
    // action and the pointer are copied because this function has returned by then; whatever the
    // action itself captures by reference has to live until Prompt returns.
    QTimer::singleShot(0, [action, opened] {
        Window* dialog = nullptr;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            // Other top-level widgets can exist, and a dialog that was closed may still await
            // deletion, so type, visibility and the closed state are all checked.
            if (auto* w = qobject_cast<Window*>(widget); w && w->isVisible() && !w->IsClosed()) {
                dialog = w;
            }
        }
        // Written on both paths, before the early return, so that a test can tell a dialog that
        // never appeared from one whose action ran.
        if (opened) {
            *opened = dialog != nullptr;
        }
        if (!dialog) {
            return;
        }
        // Focus and Tab checks need an active window. This is an expectation and not an assertion
        // because returning here would leave the dialog open and Prompt blocked.
        EXPECT_TRUE(QTest::qWaitForWindowActive(dialog));
        action(*dialog);
        // Also reached when an assertion inside the action fails, as that only leaves the action.
        // Closing this way counts as a refusal: Prompt returns false, which the digit test relies
        // on.
        if (!dialog->IsClosed()) {
            dialog->Close();
        }
    });
}

// Goes through a real mouse click, so that whatever the click does to a size still being typed is
// part of the test.
void PressOK(Window& w)
{
    QTest::mouseClick(w.OKButton(), Qt::LeftButton);
}

void PressCancel(Window& w)
{
    QTest::mouseClick(w.CancelButton(), Qt::LeftButton);
}

// Types text over whatever the size field holds.
void TypeSize(Window& w, const QString& text)
{
    Platform::DesktopTextField* field = w.SizeField();
    // The field needs the focus before typing, because the commit tests depend on Tab or a click
    // taking it away again.
    field->SetFocus();
    field->selectAll();
    // Clearing is a step of its own because an empty text types no keys at all; without it the
    // case of an empty field would keep the preset size.
    QTest::keyClick(field, Qt::Key_Backspace);
    // Sends the characters one by one, so the field accepts or refuses each on its own.
    QTest::keyClicks(field, text);
}

class FontSelectorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The source goes in before the reload, so that the engine's catalogue is built from the
        // fake faces and EngineFont finds them.
        NimbiFont::SetFontSource(std::make_shared<FakeFontSource>(Catalogue()));
        ZephralFont::Reload();
    }
    void TearDown() override
    {
        // Deletions queued with deleteLater wait for an event loop, and none runs here, so they
        // are carried out by hand before the font source under those widgets is taken away.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        NimbiFont::SetFontSource(nullptr);
        ZephralFont::Reload();
    }

    // Has to be declared before mOverride: members are initialised in declaration order and the
    // override takes this pointer. The fixture is built anew for each test, so the message list
    // starts empty.
    std::shared_ptr<ScriptedDialogs> mDialogs = std::make_shared<ScriptedDialogs>();
    DialogsOverride mOverride{mDialogs};
};

TEST_F(FontSelectorTest, TheFormAsItOpensWithNothingPreset)
{
    struct Place {
        const char* name;
        QRect rect;
        QString text;
    };
    // The order of the rows is part of the test, since row i is compared with ControlAt(i).
    // Neighbouring frames overlap by one pixel: the typeface list spans -1 + 202 = 201 while the
    // style list starts at 200, and that one ends at 382 while the size field starts at 381. The
    // lists share a bottom edge, 22 + 272 = 43 + 251 = 294.
    const Place places[] = {
        {"TypefaceList", QRect(-1, 22, 202, 272), {}},
        {"TypefaceLabel", QRect(9, 0, 183, 22), "Typeface"},
        {"StyleLabel", QRect(209, 0, 153, 22), "Style"},
        {"StyleList", QRect(200, 22, 182, 272), {}},
        {"PostScriptLabel", QRect(8, 294, 426, 30), kPrefix},
        {"OKButton", QRect(350, 336, 72, 20), "OK"},
        {"CancelButton", QRect(266, 336, 72, 20), "Cancel"},
        {"SizeLabel", QRect(390, 0, 48, 22), "Size"},
        {"SizeField", QRect(381, 22, 61, 22), {}},
        {"SizeList", QRect(381, 43, 64, 251), {}},
    };
    bool opened = false;
    WhenOpen(
        [&](Window& w) {
            EXPECT_EQ(w.Title(), "Font");
            EXPECT_EQ(w.Width(), 442);
            EXPECT_EQ(w.Height(), 376);
            EXPECT_EQ(w.Type(), DesktopWindow::Types::MovableModal);
            EXPECT_FALSE(w.Resizeable());
            EXPECT_FALSE(w.HasCloseButton());
            EXPECT_FALSE(w.windowFlags().testFlag(Qt::WindowCloseButtonHint));
            EXPECT_EQ(w.DefaultButton(), w.OKButton());
            // The qualified call reaches the base window's own notion of its cancel button, which
            // must be the very button the dialog exposes.
            EXPECT_EQ(w.CancelButton(), w.DesktopWindow::CancelButton());
            // An assertion, because the loop below indexes the ten table rows by control number
            // and would run past them if there were more controls.
            ASSERT_EQ(w.ControlCount(), 10);
            for (std::int64_t i = 0; i < w.ControlCount(); ++i) {
                const Place& place = places[i];
                auto* control = Platform::AsControl(w.ControlAt(i));
                ASSERT_NE(control, nullptr) << place.name;
                EXPECT_EQ(control->Name(), place.name) << "creation order";
                EXPECT_EQ(control->Widget()->geometry(), place.rect) << place.name;
                if (auto* label = dynamic_cast<Platform::DesktopLabel*>(control)) {
                    EXPECT_EQ(label->Text(), place.text) << place.name;
                    EXPECT_EQ(label->focusPolicy() & Qt::TabFocus, 0) << place.name << " takes no Tab focus";
                }
            }
            EXPECT_EQ(w.OKButton()->Caption(), "OK");
            EXPECT_EQ(w.CancelButton()->Caption(), "Cancel");
            EXPECT_EQ(Rows(w.TypefaceList()), QStringList({"Alpha Sans", "Beta Serif", "Gamma Mono"}));
            EXPECT_EQ(Selected(w.TypefaceList()), "");
            EXPECT_EQ(w.StyleList()->RowCount(), 0);
            EXPECT_EQ(Rows(w.SizeList()),
                      QStringList({"6", "7", "8", "9", "10", "11", "12", "13", "14", "15", "16", "17", "18"}));
            EXPECT_EQ(w.SizeList()->SelectedRowIndex(), -1);
            EXPECT_EQ(w.SizeField()->Text(), "");
            EXPECT_EQ(w.FontSize(), 0);
            EXPECT_EQ(w.Font(), nullptr);

            // The Tab key goes round in the order of the tab indexes.
            w.TypefaceList()->SetFocus();
            // Differs from the creation order: the buttons come before the size field and size
            // list. Ending on the typeface list, where the walk began, shows that the sixth Tab
            // wraps round.
            const QWidget* expected[] = {w.StyleList(), w.OKButton(), w.CancelButton(),
                                         w.SizeField(), w.SizeList(), w.TypefaceList()};
            for (const QWidget* next : expected) {
                // The key goes to whichever widget has the focus now, so each step continues from
                // where the last one landed.
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                EXPECT_EQ(QApplication::focusWidget(), next) << next->objectName().toStdString();
            }
            PressCancel(w);
        },
        &opened);
    ZephralFont::Ptr font;
    double size = 0;
    // Cancelling must return false and leave both arguments as they were passed, here null and 0.
    EXPECT_FALSE(Window::Prompt(font, size));
    EXPECT_TRUE(opened);
    EXPECT_EQ(font, nullptr);
    EXPECT_EQ(size, 0);
}

TEST_F(FontSelectorTest, TheSizeFieldTakesOnlyTwoDigitsAndThreeDecimals)
{
    struct Typed {
        const char* keys;
        const char* shown;
    };
    // A refused key is dropped and the following ones still count. In "100" the third digit is
    // refused, leaving "10"; in "12.3456" the fourth decimal is; in "7,5" only the comma is, so
    // the 5 joins the 7 as "75".
    const Typed cases[] = {
        {"99.999", "99.999"}, {"100", "10"}, {"12.3456", "12.345"}, {"1a2", "12"}, {"7,5", "75"},
    };
    // Nothing presses OK or Cancel here; WhenOpen closes the dialog after the last case.
    WhenOpen([&](Window& w) {
        for (const Typed& c : cases) {
            TypeSize(w, QString::fromLatin1(c.keys));
            EXPECT_EQ(w.SizeField()->Text(), c.shown) << c.keys;
        }
    });
    ZephralFont::Ptr font;
    double size = 0;
    EXPECT_FALSE(Window::Prompt(font, size));
}

// The last four strings and the number describe the dialog just after opening, with an empty
// string for no selection or an empty field. The committed size is what FontSize reports, 0
// standing for none.
struct PresetCase {
    const char* name;
    const char* family; // null: no font
    const char* style;
    double size;
    QString typeface, styleShown, field, sizeRow;
    double committed;
};

TEST_F(FontSelectorTest, PresetsSelectTheFontAndRoundTheSize)
{
    // A preset is rounded to tenths before the list is searched: 12.04 becomes 12 and selects row
    // "12", while 10.26 becomes 10.3 and selects nothing. 24 is kept although the rows end at 18.
    // Zero and negative sizes both open as no size.
    const PresetCase cases[] = {
        {"no font, no size", nullptr, nullptr, 0, "", "", "", "", 0},
        {"a font and a listed size", "Alpha Sans", "Bold", 12, "Alpha Sans", "Bold", "12", "12", 12},
        {"a size past the list", "Beta Serif", "Regular", 24, "Beta Serif", "Regular", "24", "", 24},
        {"tenths round up", "Alpha Sans", "Italic", 10.26, "Alpha Sans", "Italic", "10.3", "", 10.3},
        {"tenths round down", "Alpha Sans", "Italic", 10.24, "Alpha Sans", "Italic", "10.2", "", 10.2},
        {"a whole size after rounding", "Gamma Mono", "Regular", 12.04, "Gamma Mono", "Regular", "12", "12", 12},
        {"size 0 presets no size", "Beta Serif", "Bold", 0, "Beta Serif", "Bold", "", "", 0},
        {"a negative size presets no size", "Beta Serif", "Bold", -3, "Beta Serif", "Bold", "", "", 0},
        {"smallest row", nullptr, nullptr, 6, "", "", "6", "6", 6},
    };
    for (const PresetCase& c : cases) {
        ZephralFont::Ptr font = c.family ? EngineFont(c.family, c.style) : nullptr;
        // Prompt takes the font by reference, so a copy is kept to compare with, both inside the
        // dialog and after it.
        const ZephralFont::Ptr original = font;
        double size = c.size;
        WhenOpen([&](Window& w) {
            EXPECT_EQ(Selected(w.TypefaceList()), c.typeface) << c.name;
            EXPECT_EQ(Selected(w.StyleList()), c.styleShown) << c.name;
            EXPECT_EQ(w.SizeField()->Text(), c.field) << c.name;
            EXPECT_EQ(Selected(w.SizeList()), c.sizeRow) << c.name;
            EXPECT_DOUBLE_EQ(w.FontSize(), c.committed) << c.name;
            EXPECT_EQ(w.Font(), original) << c.name << ": the catalogue's own object";
            // Cancel after changing everything leaves the caller's values alone.
            Select(w.TypefaceList(), "Gamma Mono");
            Select(w.SizeList(), "16");
            PressCancel(w);
        });
        EXPECT_FALSE(Window::Prompt(font, size)) << c.name;
        EXPECT_EQ(font, original) << c.name;
        // Compared with the unrounded preset: after Cancel a size of 10.26 is still 10.26, though
        // the dialog showed 10.3.
        EXPECT_EQ(size, c.size) << c.name;
    }
}

TEST_F(FontSelectorTest, AFontOfAFamilyTheSystemDoesNotListSelectsNothing)
{
    // Built by hand and not looked up, as the fake catalogue has no such family.
    auto face = std::make_shared<NimbiFont>(QStringLiteral("Delta Script"), QStringLiteral("Regular"),
                                            QStringLiteral("Delta Script Regular"));
    ZephralFont::Ptr font = std::make_shared<ZephralFont>(face);
    double size = 12;
    WhenOpen([&](Window& w) {
        // The unknown family leaves typeface and style unselected, but the size preset is applied
        // all the same, so OK has only the typeface to complain about first.
        EXPECT_EQ(Selected(w.TypefaceList()), "");
        EXPECT_EQ(w.StyleList()->RowCount(), 0);
        EXPECT_EQ(w.SizeField()->Text(), "12");
        PressOK(w);
        ASSERT_EQ(mDialogs->Messages().size(), 1u);
        EXPECT_EQ(mDialogs->Messages()[0].Message,
                  "A font typeface has not been selected.\n\nPlease select a font typeface.");
        PressCancel(w);
    });
    EXPECT_FALSE(Window::Prompt(font, size));
}

struct OkCase {
    const char* name;
    std::function<void(Window&)> choose;
    QString message; // empty: OK closes the dialog
};

TEST_F(FontSelectorTest, OKRefusesAnIncompleteChoiceOneMessageAtATime)
{
    // The cases follow the order of the checks: typeface, style, size, and last the engine's
    // lookup. Where several things are missing, only the first is reported.
    const OkCase cases[] = {
        {"nothing chosen", [](Window&) {}, "A font typeface has not been selected.\n\nPlease select a font typeface."},
        {"no style, and no size either: the style comes first",
         [](Window& w) {
             Select(w.TypefaceList(), "Alpha Sans");
             // Choosing a typeface also selects its first style, so the style has to be cleared
             // explicitly to get this state.
             w.SetStyle(QString());
         },
         "A font style has not been selected.\n\nPlease select a font style."},
        {"no size", [](Window& w) { Select(w.TypefaceList(), "Alpha Sans"); },
         "A font size has not been entered.\n\nPlease enter a font size."},
        {"a typed size not yet committed is no size",
         [](Window& w) {
             Select(w.TypefaceList(), "Alpha Sans");
             // Sets the text without giving the field the focus, unlike TypeSize. The click on OK
             // therefore takes no focus away from it, nothing commits the 12, and the size stays
             // 0.
             w.SizeField()->SetText(QStringLiteral("12"));
         },
         "A font size has not been entered.\n\nPlease enter a font size."},
        {"a size rounding to 0",
         [](Window& w) {
             Select(w.TypefaceList(), "Alpha Sans");
             // In tenths 0.04 rounds to 0, which is the value for no size.
             w.SetFontSize(0.04);
         },
         "A font size has not been entered.\n\nPlease enter a font size."},
        {"a face the engine does not know",
         [](Window& w) {
             // The system lists this style, so it can be selected, but the engine has no font for
             // it. The size is set as well, so that only the final lookup can fail.
             Select(w.TypefaceList(), "Gamma Mono");
             Select(w.StyleList(), "Oblique");
             Select(w.SizeList(), "12");
         },
         "The selected font could not be found."},
    };
    for (const OkCase& c : cases) {
        // A recorder for each case keeps the count of one message meaningful; the override stands
        // in for the fixture's until the end of the loop body.
        auto dialogs = std::make_shared<ScriptedDialogs>();
        DialogsOverride use(dialogs);
        ZephralFont::Ptr font;
        double size = 0;
        WhenOpen([&](Window& w) {
            c.choose(w);
            // The state is noted before OK is pressed and compared afterwards, since a refusal
            // must change none of it.
            const QString typeface = Selected(w.TypefaceList());
            const QString style = Selected(w.StyleList());
            const QString field = w.SizeField()->Text();
            const double committed = w.FontSize();
            PressOK(w);
            EXPECT_FALSE(w.IsClosed()) << c.name;
            ASSERT_EQ(dialogs->Messages().size(), 1u) << c.name;
            EXPECT_EQ(dialogs->Messages()[0].Message, c.message) << c.name;
            EXPECT_EQ(dialogs->Messages()[0].Explanation, "") << c.name;
            EXPECT_EQ(Selected(w.TypefaceList()), typeface) << c.name << ": the dialog keeps its state";
            EXPECT_EQ(Selected(w.StyleList()), style) << c.name;
            EXPECT_EQ(w.SizeField()->Text(), field) << c.name;
            EXPECT_EQ(w.FontSize(), committed) << c.name;
            // A refused OK must not leave a font behind as the result either.
            EXPECT_EQ(w.ResultFont(), nullptr) << c.name;
            PressCancel(w);
        });
        EXPECT_FALSE(Window::Prompt(font, size)) << c.name;
        EXPECT_EQ(font, nullptr) << c.name;
    }
}

TEST_F(FontSelectorTest, OKHandsBackTheCataloguesFontAndTheSize)
{
    // The presets differ from what is chosen below, so values handed back unchanged could not pass
    // for the chosen ones.
    ZephralFont::Ptr font = EngineFont("Alpha Sans", "Regular");
    double size = 9;
    WhenOpen([&](Window& w) {
        Select(w.TypefaceList(), "Beta Serif");
        Select(w.StyleList(), "Bold");
        Select(w.SizeList(), "16");
        PressOK(w);
    });
    EXPECT_TRUE(Window::Prompt(font, size));
    // Compares pointers: the caller gets the engine's own object, not a copy with equal names.
    EXPECT_EQ(font, EngineFont("Beta Serif", "Bold"));
    EXPECT_EQ(font->PostScriptName(), "BetaSerif-Bold");
    EXPECT_EQ(size, 16);
    EXPECT_TRUE(mDialogs->Messages().empty());
}

// For cases that close the dialog, the committed size, field and row are not compared, because the
// action returns early; only the returned size is.
struct TypedSizeCase {
    const char* name;
    const char* typed;
    std::function<void(Window&)> commit;
    bool closes;      // the commit also pressed OK
    double committed; // the size after the commit
    QString field, sizeRow;
    double returned; // what OK hands back: clicking it commits the field once more
};

TEST_F(FontSelectorTest, ATypedSizeIsCommittedByReturnEnterAndFocusLoss)
{
    // A committed size is rounded and written back, so "14.26" becomes "14.3" and matches no row.
    // When the value is unchanged the text is left alone: "12.0" equals the preset 12 and stays
    // "12.0". "0", "." and an empty field are no sizes, so 12 remains while the field keeps what
    // was typed.
    const TypedSizeCase cases[] = {
        {"Return commits, then presses OK", "14", [](Window& w) { QTest::keyClick(w.SizeField(), Qt::Key_Return); },
         true, 14, "14", "14", 14},
        {"Enter commits, then presses OK", "15",
         [](Window& w) { QTest::keyClick(w.SizeField(), Qt::Key_Enter, Qt::KeypadModifier); }, true, 15, "15", "15",
         15},
        {"clicking OK right after typing takes the typed size", "14", PressOK, true, 14, "14", "14", 14},
        {"Tab commits", "14", [](Window& w) { QTest::keyClick(w.SizeField(), Qt::Key_Tab); }, false, 14, "14", "14",
         14},
        {"clicking a list commits", "17.5",
         [](Window& w) { QTest::mouseClick(w.StyleList()->viewport(), Qt::LeftButton, {}, QPoint(20, 9)); }, false,
         17.5, "17.5", "", 17.5},
        {"tenths are kept, rounded", "14.26", [](Window& w) { QTest::keyClick(w.SizeField(), Qt::Key_Tab); }, false,
         14.3, "14.3", "", 14.3},
        {"0 changes nothing", "0", [](Window& w) { QTest::keyClick(w.SizeField(), Qt::Key_Tab); }, false, 12, "0", "12",
         12},
        {"an empty field changes nothing", "", [](Window& w) { QTest::keyClick(w.SizeField(), Qt::Key_Tab); }, false,
         12, "", "12", 12},
        {"a lone decimal point changes nothing", ".", [](Window& w) { QTest::keyClick(w.SizeField(), Qt::Key_Tab); },
         false, 12, ".", "12", 12},
        {"the size already set keeps the typed text", "12.0",
         [](Window& w) { QTest::keyClick(w.SizeField(), Qt::Key_Tab); }, false, 12, "12.0", "12", 12},
        {"other keys commit nothing", "16",
         [](Window& w) {
             // Left and Home only move the cursor and the focus stays in the field, so the size is
             // still 12. The later click on OK commits the text, which is why this case returns
             // 16.
             QTest::keyClick(w.SizeField(), Qt::Key_Left);
             QTest::keyClick(w.SizeField(), Qt::Key_Home);
         },
         false, 12, "16", "12", 16},
    };
    for (const TypedSizeCase& c : cases) {
        ZephralFont::Ptr font = EngineFont("Alpha Sans", "Regular");
        // Preset to 12 and not 0, so that a case that changes nothing can be told from one that
        // clears the size.
        double size = 12;
        WhenOpen([&](Window& w) {
            TypeSize(w, QString::fromLatin1(c.typed));
            ASSERT_EQ(w.SizeField()->Text(), c.typed) << c.name;
            EXPECT_EQ(w.FontSize(), 12) << c.name << ": typing alone commits nothing";
            c.commit(w);
            if (c.closes) {
                EXPECT_TRUE(w.IsClosed()) << c.name;
                // The key has already accepted the dialog, so there is no open window left for the
                // checks and the click on OK below.
                return;
            }
            EXPECT_FALSE(w.IsClosed()) << c.name;
            EXPECT_DOUBLE_EQ(w.FontSize(), c.committed) << c.name;
            EXPECT_EQ(w.SizeField()->Text(), c.field) << c.name;
            EXPECT_EQ(Selected(w.SizeList()), c.sizeRow) << c.name;
            PressOK(w);
        });
        EXPECT_TRUE(Window::Prompt(font, size)) << c.name;
        EXPECT_DOUBLE_EQ(size, c.returned) << c.name;
        EXPECT_TRUE(mDialogs->Messages().empty()) << c.name;
    }
}

TEST_F(FontSelectorTest, TheSizeListSetsTheSizeOnceAndAnEmptiedSelectionKeepsIt)
{
    WhenOpen([&](Window& w) {
        Select(w.SizeList(), "8");
        EXPECT_EQ(w.FontSize(), 8);
        EXPECT_EQ(w.SizeField()->Text(), "8");
        EXPECT_EQ(Selected(w.SizeList()), "8");
        // Emptying the selection reports a change with no row behind it; that must not be taken
        // for a size.
        w.SizeList()->SetSelectedRowIndex(-1);
        EXPECT_EQ(w.FontSize(), 8);
        EXPECT_EQ(w.SizeField()->Text(), "8");
        w.SetFontSize(13);
        EXPECT_EQ(Selected(w.SizeList()), "13");
        // Goes from a listed size to an unlisted one. The dialog clears the row itself, and the
        // selection change this causes must not feed back into the size just set.
        w.SetFontSize(13.5);
        EXPECT_EQ(w.SizeList()->SelectedRowIndex(), -1);
        // Qt keeps the current item apart from the selection, so clearing the selection alone
        // could leave row "13" marked as current.
        EXPECT_EQ(w.SizeList()->currentItem(), nullptr) << "no row looks current either";
        EXPECT_EQ(w.FontSize(), 13.5) << "the list's cleared selection sets nothing back";
        EXPECT_EQ(w.SizeField()->Text(), "13.5");
        PressCancel(w);
    });
    ZephralFont::Ptr font;
    double size = 0;
    EXPECT_FALSE(Window::Prompt(font, size));
}

TEST_F(FontSelectorTest, StylesFollowTheTypefaceAndThePostScriptNameFollowsTheFace)
{
    struct Step {
        const char* what;
        std::function<void(Window&)> act;
        QStringList styles;
        QString style;
        QString label;
    };
    // The steps run in this order on one dialog, and each starts from the state the one before
    // left, so none can be moved or removed alone. The second, for example, needs Beta Serif still
    // selected to pick its Bold.
    const Step steps[] = {
        {"a typeface lists its styles in face order and selects the first",
         [](Window& w) { Select(w.TypefaceList(), "Beta Serif"); },
         {"Regular", "Medium", "Medium", "Bold"},
         "Regular",
         kPrefix + "BetaSerif-Regular"},
        {"a style of the same name is kept",
         [](Window& w) {
             Select(w.StyleList(), "Bold");
             Select(w.TypefaceList(), "Alpha Sans");
         },
         {"Regular", "Italic", "Bold"},
         "Bold",
         kPrefix + "AlphaSans-Bold"},
        {"a style the new typeface lacks gives its first style",
         [](Window& w) {
             Select(w.StyleList(), "Italic");
             Select(w.TypefaceList(), "Beta Serif");
         },
         {"Regular", "Medium", "Medium", "Bold"},
         "Regular",
         kPrefix + "BetaSerif-Regular"},
        {"a style shared by two faces is reselected at its first row",
         [](Window& w) {
             // Row 2 is the second "Medium". Gamma Mono has a "Medium" too, so the style survives
             // the switch; on the way back it is found by name, which gives row 1 and not the row
             // first chosen.
             w.StyleList()->SetSelectedRowIndex(2);
             Select(w.TypefaceList(), "Gamma Mono");
             EXPECT_EQ(Selected(w.StyleList()), "Medium");
             w.SetTypeface(QStringLiteral("beta serif"));
             EXPECT_EQ(w.StyleList()->SelectedRowIndex(), 1);
         },
         {"Regular", "Medium", "Medium", "Bold"},
         "Medium",
         kPrefix + "BetaSerif-Medium"},
        {"the engine's first face of that family and style names the PostScript line",
         [](Window& w) { w.StyleList()->SetSelectedRowIndex(2); },
         {"Regular", "Medium", "Medium", "Bold"},
         "Medium",
         kPrefix + "BetaSerif-Medium"},
        {"a face without an engine font shows the bare label",
         [](Window& w) {
             Select(w.TypefaceList(), "Gamma Mono");
             Select(w.StyleList(), "Oblique");
         },
         {"Regular", "Oblique", "Medium"},
         "Oblique",
         kPrefix},
        {"an emptied typeface selection empties the styles",
         [](Window& w) { w.SetTypeface(QString()); },
         {},
         "",
         kPrefix},
        {"a name in other capitals selects its rows",
         [](Window& w) {
             // Follows the step that emptied the typeface, so both rows have to be found anew,
             // without regard to capitals.
             w.SetTypeface(QStringLiteral("ALPHA SANS"));
             w.SetStyle(QStringLiteral("bold"));
         },
         {"Regular", "Italic", "Bold"},
         "Bold",
         kPrefix + "AlphaSans-Bold"},
        {"a name no row holds keeps the selections",
         [](Window& w) {
             // An unknown name is ignored, unlike an empty one, which clears the selection.
             w.SetTypeface(QStringLiteral("Zeta"));
             w.SetStyle(QStringLiteral("Black"));
         },
         {"Regular", "Italic", "Bold"},
         "Bold",
         kPrefix + "AlphaSans-Bold"},
        {"an empty style clears the style alone",
         [](Window& w) { w.SetStyle(QString()); },
         {"Regular", "Italic", "Bold"},
         "",
         kPrefix},
        {"no font clears both",
         [](Window& w) {
             // A font is set first so that the null font has a typeface and a style to clear.
             w.SetFont(EngineFont("Gamma Mono", "Regular"));
             w.SetFont(nullptr);
         },
         {},
         "",
         kPrefix},
    };
    WhenOpen([&](Window& w) {
        for (const Step& step : steps) {
            step.act(w);
            EXPECT_EQ(Rows(w.StyleList()), step.styles) << step.what;
            EXPECT_EQ(Selected(w.StyleList()), step.style) << step.what;
            EXPECT_EQ(w.PostScriptLabel()->Text(), step.label) << step.what;
        }
        PressCancel(w);
    });
    ZephralFont::Ptr font;
    double size = 0;
    EXPECT_FALSE(Window::Prompt(font, size));
}

TEST_F(FontSelectorTest, AnEmptyCatalogueListsNothing)
{
    // Replaces the catalogue SetUp installed, and needs the same reload after it; TearDown undoes
    // both.
    NimbiFont::SetFontSource(std::make_shared<FakeFontSource>(QList<FakeFace>{}));
    ZephralFont::Reload();
    WhenOpen([&](Window& w) {
        EXPECT_EQ(w.TypefaceList()->RowCount(), 0);
        EXPECT_EQ(w.StyleList()->RowCount(), 0);
        EXPECT_EQ(w.PostScriptLabel()->Text(), kPrefix);
        // The size is preset to 10 but no typeface can be chosen, so OK is refused and Cancel has
        // to end the dialog. The message is read after Prompt, as the recorder belongs to the
        // fixture and outlives the window.
        PressOK(w);
        PressCancel(w);
    });
    ZephralFont::Ptr font;
    double size = 10;
    EXPECT_FALSE(Window::Prompt(font, size));
    ASSERT_EQ(mDialogs->Messages().size(), 1u);
    EXPECT_EQ(mDialogs->Messages()[0].Message,
              "A font typeface has not been selected.\n\nPlease select a font typeface.");
}

// The band is the desktop's list background and the rules its grid colour:
// here the palette's Base and Mid.
QPalette TestPalette(bool dark)
{
    // Starts from the current palette and sets only the four roles that matter, each to a
    // different colour, so a pixel painted with the wrong role shows up.
    QPalette palette = QApplication::palette();
    palette.setColor(QPalette::Window, dark ? QColor(40, 40, 40) : QColor(236, 236, 236));
    palette.setColor(QPalette::WindowText, dark ? QColor(230, 230, 230) : QColor(20, 20, 20));
    palette.setColor(QPalette::Base, dark ? QColor(30, 32, 34) : QColor(250, 251, 252));
    palette.setColor(QPalette::Mid, dark ? QColor(90, 100, 110) : QColor(170, 180, 190));
    return palette;
}

TEST_F(FontSelectorTest, TheBandAndItsRulesInTheColoursOfTheAppearance)
{
    // The palette belongs to the whole application, so it is put back at the end for the tests
    // that follow.
    const QPalette original = QApplication::palette();
    struct Probe {
        int x, y;
        bool rule;
    };
    // The band is x 0 to 442, y 0 to 22; the rules are 1 wide at x 200 and
    // 381, from y 4 to 18. The probes miss the heading labels' texts.
    const Probe probes[] = {
        {0, 0, false},   {3, 21, false},  {195, 10, false}, {199, 10, false}, {200, 3, false},  {200, 4, true},
        {200, 11, true}, {200, 17, true}, {200, 18, false}, {201, 10, false}, {208, 10, false}, {380, 10, false},
        {381, 4, true},  {381, 17, true}, {382, 10, false}, {386, 12, false}, {441, 21, false},
    };
    for (const bool dark : {false, true}) {
        // Set before Prompt, so that the dialog is created under this appearance.
        QApplication::setPalette(TestPalette(dark));
        const QColor band = TestPalette(dark).color(QPalette::Base);
        const QColor rule = TestPalette(dark).color(QPalette::Mid);
        WhenOpen([&](Window& w) {
            EXPECT_EQ(Platform::Appearance::IsDarkMode(), dark);
            // Renders the widget afresh into an image. The probes use widget coordinates as image
            // pixels, which holds at a device pixel ratio of 1.
            const QImage image = w.ContentArea()->grab().toImage();
            for (const Probe& p : probes) {
                EXPECT_EQ(QColor(image.pixel(p.x, p.y)), p.rule ? rule : band)
                    << (dark ? "dark " : "light ") << p.x << "," << p.y;
            }
            // A list that moves takes its rule along at the next paint.
            w.StyleList()->SetLeft(250);
            const QImage moved = w.ContentArea()->grab().toImage();
            EXPECT_EQ(QColor(moved.pixel(250, 10)), rule);
            // The old place must turn back into band, which shows that the rule follows the list's
            // left edge and is not drawn at a fixed x.
            EXPECT_EQ(QColor(moved.pixel(200, 10)), band);
            PressCancel(w);
        });
        ZephralFont::Ptr font;
        double size = 0;
        EXPECT_FALSE(Window::Prompt(font, size));
    }

    // A change of appearance while the dialog is open repaints in the new colours.
    QApplication::setPalette(TestPalette(false));
    WhenOpen([&](Window& w) {
        EXPECT_EQ(QColor(w.ContentArea()->grab().toImage().pixel(200, 10)), TestPalette(false).color(QPalette::Mid));
        QApplication::setPalette(TestPalette(true));
        const QImage image = w.ContentArea()->grab().toImage();
        EXPECT_EQ(QColor(image.pixel(200, 10)), TestPalette(true).color(QPalette::Mid));
        EXPECT_EQ(QColor(image.pixel(100, 2)), TestPalette(true).color(QPalette::Base));
        PressCancel(w);
    });
    ZephralFont::Ptr font;
    double size = 0;
    EXPECT_FALSE(Window::Prompt(font, size));
    QApplication::setPalette(original);
}

// The installed faces, as the application sees them after start-up.
TEST(FontSelectorSystemFonts, AnInstalledFontComesBackAsTheCataloguesObject)
{
    // Points the engine at the installed fonts; the expected values below come from the engine
    // itself, because the fonts differ between machines.
    UseSystemFonts();
    const QList<ZephralFont::Ptr> fonts = ZephralFont::Fonts();
    ASSERT_FALSE(fonts.isEmpty());
    const ZephralFont::Ptr chosen = fonts.first();
    // Looked up again by name, since two faces can share a family and style, as the "Medium" pair
    // does in the fake catalogue. The dialog resolves its font by those names, so it may return
    // another object than the one passed in.
    const ZephralFont::Ptr expected = ZephralFont::FontWithFamilyAndStyle(chosen->FamilyName(), chosen->StyleName());
    ZephralFont::Ptr font = chosen;
    double size = 11;
    // There is no fixture here, so the test brings its own recorder and override.
    auto dialogs = std::make_shared<ScriptedDialogs>();
    DialogsOverride use(dialogs);
    WhenOpen([&](Window& w) {
        EXPECT_EQ(Rows(w.TypefaceList()), NimbiFont::FamilyNames());
        // The selected row may spell the family in other capitals than the font does, so the
        // comparison ignores case.
        EXPECT_EQ(Selected(w.TypefaceList()).compare(chosen->FamilyName(), Qt::CaseInsensitive), 0);
        EXPECT_EQ(Rows(w.StyleList()), NimbiFont::StyleNames(chosen->FamilyName()));
        EXPECT_EQ(w.PostScriptLabel()->Text(), kPrefix + expected->PostScriptName());
        EXPECT_EQ(Selected(w.SizeList()), "11");
        PressOK(w);
    });
    EXPECT_TRUE(Window::Prompt(font, size));
    // Checked against the looked-up object and not the chosen one, for the case of faces that
    // share their names.
    EXPECT_EQ(font, expected);
    EXPECT_EQ(size, 11);
    EXPECT_TRUE(dialogs->Messages().empty());
}

} // namespace
