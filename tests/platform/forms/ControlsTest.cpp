#include "platform/Errors.h"
#include "platform/Timer.h"
#include "platform/forms/DesktopCheckBox.h"
#include "platform/forms/DesktopLabel.h"
#include "platform/forms/DesktopPopupMenu.h"
#include "platform/forms/DesktopProgressBar.h"
#include "platform/forms/DesktopRadioGroup.h"
#include "platform/forms/DesktopTextArea.h"
#include "platform/forms/DesktopTextField.h"
#include "platform/forms/DesktopWindow.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/SystemColors.h"
#include "support/DarkAppearance.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QMenu>
#include <QMimeData>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QTest>
#include <QTextCursor>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace Platform;

namespace {

// Every SelectionChanged of a popup menu, as the selected row's text ("" for none).
struct MenuEvents {
    QStringList seen;
    explicit MenuEvents(DesktopPopupMenu& menu)
    {
        QObject::connect(&menu, &DesktopPopupMenu::SelectionChanged,
                         [this](const DesktopMenuItem& item) { seen << item.Text(); });
    }
};

TEST(DesktopPopupMenu, AddingRowsSelectsNothing)
{
    DesktopPopupMenu menu;
    MenuEvents events(menu);
    menu.AddRow(QStringLiteral("300 dpi"), 300);
    menu.AddRows({QStringLiteral("600 dpi"), QStringLiteral("1200 dpi")});
    menu.AddSeparator();
    menu.AddRow(QStringLiteral("Custom"), QStringLiteral("custom"));
    EXPECT_EQ(menu.SelectedRowIndex(), -1);
    EXPECT_EQ(menu.SelectedRowText(), "");
    EXPECT_TRUE(menu.SelectedRow().IsNull());
    EXPECT_TRUE(events.seen.isEmpty());
    EXPECT_EQ(menu.RowCount(), 5) << "the separator is a row";
    EXPECT_TRUE(menu.RowIsSeparator(3));
    EXPECT_EQ(menu.RowTagAt(4), QVariant(QStringLiteral("custom")));

    menu.SetSelectedRowIndex(1);
    menu.AddRow(QStringLiteral("2400 dpi"));
    menu.AddRowAt(0, QStringLiteral("72 dpi"));
    EXPECT_EQ(menu.SelectedRowText(), "600 dpi") << "adding rows keeps the selected row";
    EXPECT_EQ(events.seen, QStringList{"600 dpi"});
}

TEST(DesktopPopupMenu, SelectionByCodeRaisesOneEventBeforeReturning)
{
    DesktopPopupMenu menu;
    menu.AddRow(QStringLiteral("Auto"), 0);
    menu.AddRow(QStringLiteral("Custom"), 1);
    MenuEvents events(menu);

    menu.SetSelectedRowIndex(1);
    EXPECT_EQ(events.seen, QStringList{"Custom"}) << "raised once, before the call returns";
    menu.SetSelectedRowIndex(1);
    menu.SelectRowWithTag(1);
    EXPECT_EQ(events.seen.size(), 1) << "the same row again raises nothing";

    menu.SelectRowWithTag(0);
    EXPECT_EQ(events.seen, (QStringList{"Custom", "Auto"}));
    EXPECT_THROW(menu.SelectRowWithTag(7), InvalidArgumentException);
    EXPECT_THROW(menu.SelectRowWithText(QStringLiteral("Manual")), InvalidArgumentException);
    EXPECT_THROW(menu.SetSelectedRowIndex(2), OutOfBoundsException);
    EXPECT_EQ(menu.SelectedRowIndex(), 0) << "failed selections change nothing";
    EXPECT_EQ(events.seen.size(), 2);

    menu.SelectRowWithText(QStringLiteral("custom"));
    EXPECT_EQ(menu.SelectedRow().Tag(), QVariant(1));
    EXPECT_EQ(menu.SelectedRow().Index(), 1);
}

TEST(DesktopPopupMenu, RemovingTheSelectedRowLeavesNoSelectionWithOneEvent)
{
    DesktopPopupMenu menu;
    menu.AddRows({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    menu.SetSelectedRowIndex(1);
    MenuEvents events(menu);
    menu.RemoveRowAt(0);
    EXPECT_EQ(menu.SelectedRowText(), "b");
    EXPECT_TRUE(events.seen.isEmpty());
    menu.RemoveRowAt(0);
    EXPECT_EQ(menu.SelectedRowIndex(), -1);
    EXPECT_EQ(events.seen, QStringList{""});
    menu.SetSelectedRowIndex(0);
    menu.RemoveAllRows();
    EXPECT_EQ(events.seen, (QStringList{"", "c", ""}));
    menu.RemoveAllRows();
    EXPECT_EQ(events.seen.size(), 3) << "nothing was selected";
}

TEST(DesktopPopupMenu, UserChoiceRaisesTheSameEvent)
{
    DesktopPopupMenu menu;
    menu.AddRows({QStringLiteral("Auto"), QStringLiteral("Custom")});
    MenuEvents events(menu);
    menu.show();
    menu.setFocus();
    QTest::keyClick(&menu, Qt::Key_Down);
    EXPECT_EQ(menu.SelectedRowIndex(), 0);
    EXPECT_EQ(events.seen, QStringList{"Auto"});
}

struct MaskCase {
    const char* mask;
    const char* typed;
    const char* shown;
};

// A plain menu holding a text, marked whole: drawn as the text is, in the
// colour of a marked row.
void MarkedWhole(DesktopPopupMenu& menu)
{
    menu.SetKeptEnding(menu.RowTextAt(0));
}

const MaskCase kMaskCases[] = {
    {"#####", "12a34", "1234"},       {"#####", "1234567", "12345"},   {"#####", "abc", ""},
    {"9.9999", ".3300", ".3300"},     {"9.9999", "0.2540", "0.2540"},  {"9.9999", "12", "1"},
    {"9.9999", "3.141592", "3.1415"}, {"99.999", "12.3456", "12.345"}, {"99.999", "1x2", "12"},
    {"####", "600", "600"},           {"", "any text", "any text"},
};

// A row ending in the menu's kept ending (a mark) keeps it whole where the
// menu is too narrow for the row: the text before it is cut, and the menu
// draws just what a menu holding that cut text draws. Wide enough, the row
// stands whole; another row is cut at its end as before.
TEST(DesktopPopupMenu, ANarrowMenuCutsTheTextBeforeItsKeptEnding)
{
    const QString mark = QStringLiteral(" (refused)");
    const QString row = QStringLiteral("Option 2: 5, Option 3: 10") + mark;
    const auto made = [](const QString& text, int width) {
        auto menu = std::make_unique<DesktopPopupMenu>();
        menu->AddRow(text);
        menu->SetSelectedRowIndex(0);
        menu->resize(width, 22);
        return menu;
    };
    struct Case {
        int width;
        bool whole;
    };
    // Widths for the whole row, and for the mark with a little or more before it.
    const auto probe = made(row, 100);
    const int fits = probe->fontMetrics().horizontalAdvance(row) + 80;
    const int marked = probe->fontMetrics().horizontalAdvance(mark) + 60;
    for (const Case& c : {Case{fits, true}, Case{marked + 40, false}, Case{marked, false}}) {
        SCOPED_TRACE(c.width);
        const auto menu = made(row, c.width);
        menu->SetKeptEnding(mark);
        const QString shown = menu->DisplayedText();
        if (c.whole) {
            EXPECT_EQ(shown, row);
            continue;
        }
        EXPECT_TRUE(shown.endsWith(mark)) << shown.toStdString();
        EXPECT_TRUE(shown.startsWith(QLatin1Char('O'))) << shown.toStdString();
        EXPECT_NE(shown, row);
        EXPECT_LT(menu->fontMetrics().horizontalAdvance(shown), c.width);
        // Drawn as a menu of the cut text is drawn, in the rejected colour.
        const auto plain = made(shown, c.width);
        MarkedWhole(*plain);
        EXPECT_EQ(menu->grab().toImage(), plain->grab().toImage());
        // Without the ending the row is cut at its end, the mark with it.
        const auto unmarked = made(row, c.width);
        EXPECT_FALSE(unmarked->DisplayedText().endsWith(mark)) << unmarked->DisplayedText().toStdString();
        EXPECT_NE(unmarked->grab().toImage(), menu->grab().toImage());
    }
}

// The width a menu gives for a text shows it whole, in each style this Qt
// has: the field its style gives the label at that width holds the text as
// the menu's font lays it, and a pixel less cuts it; the kept ending stays.
TEST(DesktopPopupMenu, TheWidthShowingATextHoldsItWhole)
{
    const QString mark = QStringLiteral(" (refused)");
    const auto field = [](const DesktopPopupMenu& menu) {
        QStyleOptionComboBox option;
        option.initFrom(&menu);
        option.editable = false;
        option.frame = true;
        return menu.style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, &menu);
    };
    for (const QString& styleName : QStyleFactory::keys()) {
        const std::unique_ptr<QStyle> style(QStyleFactory::create(styleName));
        for (const QString& row : {QStringLiteral("8.13 pt") + mark, QStringLiteral("12.34567891 pt") + mark,
                                   QStringLiteral("Automatic"), QStringLiteral("OCR-B")}) {
            SCOPED_TRACE(styleName.toStdString() + ": " + row.toStdString());
            DesktopPopupMenu menu;
            menu.setStyle(style.get());
            menu.AddRow(row);
            menu.SetSelectedRowIndex(0);
            menu.SetKeptEnding(mark);
            menu.resize(60, 22);
            const int width = menu.WidthShowing(row);
            for (const int w : {width, width - 1}) {
                menu.resize(w, 22);
                const QString laid = QFontMetrics(menu.font())
                                         .elidedText(row, Qt::ElideRight, field(menu).adjusted(1, 0, -1, 0).width());
                EXPECT_EQ(laid == row, w == width) << w << ": " << laid.toStdString();
                if (w == width) {
                    EXPECT_EQ(menu.DisplayedText().toStdString(), row.toStdString());
                }
                if (row.endsWith(mark)) {
                    EXPECT_TRUE(menu.DisplayedText().endsWith(mark)) << menu.DisplayedText().toStdString();
                }
            }
        }
    }
}

// A marked row selected in a closed menu shows its mark whole at every
// width: the menu widens into free room to show the row whole; beside a
// control it keeps its width and the gap its owner left while it shows the
// text's first character before the mark, else widens up to a small gap
// before the control, and past it only as far as the mark alone needs; the
// text before the mark is cut, or left out where not even an ellipsis fits.
// Another row selected, the menu takes its own width again. Drawn as a menu
// of the text shown is.
TEST(DesktopPopupMenu, AMarkedRowKeepsItsMarkWholeAtEveryWidth)
{
    const QString mark = QStringLiteral(" (refused)");
    const QStringList rows{QStringLiteral("Q") + mark, QStringLiteral("Complete (as written)") + mark,
                           QStringLiteral("123456789012 Columns, 10 Rows") + mark};
    // The room after the menu's own width up to the next control: none, some, no control.
    const std::vector<int> rooms{4, 40, -1};
    const auto label = [](const DesktopPopupMenu& menu) {
        QStyleOptionComboBox option;
        option.initFrom(&menu);
        option.editable = false;
        option.frame = true;
        return menu.style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, &menu).width() -
               2;
    };
    for (const int own : {60, 80, 100, 140}) {
        for (const QString& row : rows) {
            for (const int room : rooms) {
                SCOPED_TRACE(std::to_string(own) + " + " + std::to_string(room) + ": " + row.toStdString());
                QWidget parent;
                parent.resize(600, 60);
                auto* menu = new DesktopPopupMenu(&parent);
                menu->setGeometry(20, 10, own, 22);
                std::unique_ptr<QWidget> next;
                if (room >= 0) {
                    next = std::make_unique<QWidget>(&parent);
                    next->setGeometry(20 + own + room, 8, 100, 26);
                }
                menu->AddRows({QStringLiteral("Auto"), QStringLiteral("A")});
                menu->SetKeptEnding(mark);
                menu->AddRow(row);
                parent.show();
                menu->SetSelectedRowIndex(2);
                const QString shown = menu->DisplayedText();
                const QFontMetrics metrics(menu->font());
                EXPECT_TRUE(shown.endsWith(mark) || shown == mark.trimmed()) << shown.toStdString();
                EXPECT_LE(metrics.horizontalAdvance(shown), label(*menu)) << shown.toStdString();
                EXPECT_GE(menu->width(), own);
                // At the menu's own width: whether a text fits its label whole.
                const int frame = menu->width() - label(*menu);
                const auto fits = [&](const QString& text, int width) {
                    return metrics.elidedText(text, Qt::ElideRight, width - frame) == text;
                };
                const QString begun = row.left(1) + QChar(0x2026) + mark;
                if (!next) {
                    EXPECT_EQ(shown.toStdString(), row.toStdString()) << "room enough for the row whole";
                } else if (fits(begun, own)) {
                    EXPECT_EQ(menu->width(), own) << "the gap beside it kept";
                } else if (fits(mark.trimmed(), own + room - 4)) {
                    EXPECT_LT(menu->geometry().right(), next->geometry().left() - 3) << "over the gap beside it";
                } else {
                    EXPECT_EQ(shown.toStdString(), mark.trimmed().toStdString()) << "the mark alone, whole";
                    EXPECT_FALSE(fits(mark.trimmed(), menu->width() - 1)) << "wider than the mark needs";
                }
                if (shown != row && shown != mark.trimmed()) {
                    EXPECT_TRUE(shown.startsWith(row.at(0)) || shown.startsWith(QChar(0x2026))) << shown.toStdString();
                }
                // Drawn as a menu holding the text shown, in the rejected colour.
                QWidget plainParent;
                plainParent.resize(parent.size());
                auto* plain = new DesktopPopupMenu(&plainParent);
                plain->AddRow(shown);
                plain->SetSelectedRowIndex(0);
                plain->setGeometry(menu->geometry());
                MarkedWhole(*plain);
                plainParent.show();
                EXPECT_EQ(menu->grab().toImage(), plain->grab().toImage());
                menu->SetSelectedRowIndex(0);
                EXPECT_EQ(menu->width(), own) << "its own width again";
                // Placed anew while widened, the new width is its own.
                menu->SetSelectedRowIndex(2);
                menu->resize(own + 1, 22);
                menu->SetSelectedRowIndex(1);
                EXPECT_EQ(menu->width(), own + 1);
            }
        }
    }
}

// A refused entry looks refused in every control: a menu's marked row, in
// the closed menu and in its list, and a check box's refused caption are
// drawn in the rejected text colour of each desktop's appearance, as a
// field's refused text is, legibly; the menu's other rows and the box once
// it has a value keep their own colour.
TEST(DesktopPopupMenu, AMarkedRowIsDrawnInTheRejectedColourInEveryAppearance)
{
    const QString mark = QStringLiteral(" (refused)");
    for (const auto& [name, palette] : DarkAppearance::DesktopPalettes()) {
        SCOPED_TRACE(name);
        const DarkAppearance::PaletteRestore restore;
        QApplication::setPalette(palette);
        const QColor rejected = SystemColors::RejectedTextColor().Value();
        EXPECT_EQ(rejected, QColor(Appearance::IsDarkMode() ? SystemColors::kRejectedTextDark
                                                            : SystemColors::kRejectedTextLight));
        // The pixels of a grab in (about) the rejected colour.
        const auto reddish = [&](const QImage& image) {
            int count = 0;
            for (int y = 0; y < image.height(); ++y) {
                for (int x = 0; x < image.width(); ++x) {
                    const QColor c = image.pixelColor(x, y);
                    if (c.red() > c.green() + 60 && c.red() > c.blue() + 60) ++count;
                }
            }
            return count;
        };
        DesktopPopupMenu menu;
        menu.AddRows({QStringLiteral("300 dpi"), QStringLiteral("3OO") + mark});
        menu.SetKeptEnding(mark);
        menu.resize(160, 22);
        menu.SetSelectedRowIndex(0);
        const QImage plain = menu.grab().toImage();
        EXPECT_EQ(reddish(plain), 0) << "a row without the mark in the menu's own colour";
        menu.SetSelectedRowIndex(1);
        const QImage marked = menu.grab().toImage();
        EXPECT_GT(reddish(marked), 20);
        // Its most inked pixel, the colour it draws in, reads on the menu.
        QColor ink = menu.palette().color(QPalette::Button);
        for (int y = 0; y < marked.height(); ++y) {
            for (int x = 0; x < marked.width(); ++x) {
                const QColor c = marked.pixelColor(x, y);
                if (c.red() - c.green() > ink.red() - ink.green()) ink = c;
            }
        }
        EXPECT_GE(DarkAppearance::ContrastRatio(ink, menu.palette().color(QPalette::Button)),
                  SystemColors::kLegibleContrast)
            << ink.name().toStdString();

        // Its list: the marked row in the rejected colour, the other as the list draws it.
        menu.showPopup();
        const QColor listed = menu.itemData(1, Qt::ForegroundRole).value<QBrush>().color();
        EXPECT_GT(listed.red(), listed.green() + 60) << listed.name().toStdString();
        EXPECT_GE(DarkAppearance::ContrastRatio(listed, menu.palette().color(QPalette::Base)),
                  SystemColors::kLegibleContrast);
        EXPECT_FALSE(menu.itemData(0, Qt::ForegroundRole).isValid());
        menu.hidePopup();
    }
}

TEST(DesktopCheckBox, ARefusedCaptionIsDrawnInTheRejectedColourUntilTheBoxHasAValue)
{
    for (const auto& [name, palette] : DarkAppearance::DesktopPalettes()) {
        SCOPED_TRACE(name);
        const DarkAppearance::PaletteRestore restore;
        QApplication::setPalette(palette);
        for (const ColorGroup& own : {ColorGroup(), ColorGroup(QColor(Qt::blue))}) {
            DesktopCheckBox box;
            box.SetCaption(QStringLiteral("Trim Marks"));
            box.SetTextColor(own);
            box.resize(200, 20);
            const QColor before = box.palette().color(QPalette::WindowText);
            box.ShowRefused(QStringLiteral(" (refused)"), QStringLiteral("tip"), 300);
            EXPECT_EQ(box.palette().color(QPalette::WindowText), SystemColors::RejectedTextColor().Value());
            EXPECT_EQ(box.text(), QStringLiteral("Trim Marks (refused)"));
            QTest::mouseClick(&box, Qt::LeftButton);
            EXPECT_FALSE(box.ShowsRefused());
            EXPECT_EQ(box.palette().color(QPalette::WindowText), before);
            EXPECT_EQ(box.TextColor(), own);
        }
    }
}

TEST(DesktopTextField, MasksLimitWhatIsTyped)
{
    const DialogsOverride inUse(std::make_shared<ScriptedDialogs>());
    for (const MaskCase& c : kMaskCases) {
        DesktopTextField field;
        field.SetValidationMask(QString::fromUtf8(c.mask));
        QTest::keyClicks(&field, QString::fromUtf8(c.typed));
        EXPECT_EQ(field.Text(), QString::fromUtf8(c.shown)) << c.mask << " typed " << c.typed;
    }
}

TEST(DesktopTextField, CodeSetsAnyTextAndRaisesTextChanged)
{
    DesktopTextField field;
    field.SetValidationMask(QStringLiteral("#####"));
    int changes = 0;
    QObject::connect(&field, &DesktopTextField::TextChanged, [&] { ++changes; });
    field.SetText(QStringLiteral("abc"));
    EXPECT_EQ(field.Text(), "abc");
    EXPECT_EQ(changes, 1);
    field.SetText(QStringLiteral("abc"));
    EXPECT_EQ(changes, 1) << "an unchanged text raises nothing";
    field.selectAll();
    QTest::keyClicks(&field, QStringLiteral("1"));
    EXPECT_EQ(changes, 2) << "typing raises it as well";
}

// A paste into a masked field is taken whole or refused whole, by every way
// a paste arrives: the paste shortcut, the Edit menu's command, the field's
// own context menu, a drop. Only the blanks and line ends around it go.
TEST(DesktopTextField, APasteIsTakenWholeOrRefusedWhole)
{
    const TestSupport::ClipboardKept clipboardKept;
    const char* const notDigit = "The field does not take %1: it takes digits. The field is unchanged.";
    const struct {
        const char* mask;
        const char* before;
        const char* pasted;
        const char* after;
        const char* refused = nullptr; // the character named, or "long" for a text the mask cannot hold
    } cases[] = {
        {"#############", "", "5901234123457\n", "5901234123457"},
        {"#############", "", "5901234123457\r\n", "5901234123457"},
        {"#############", "", " 5901234123457", "5901234123457"},
        {"#############", "", "590-1234-12345", "", "\"-\""},
        {"#############", "", "\t590 1234 12345 7 ", "", "\" \""},
        {"#####", "12", "3-4", "12", "\"-\""},
        {"#####", "12", "345678", "12", "long"},
        {"#####", "12", "345", "12345"},
        {"99.999", "", "1,2.5 mm", "", "\",\""},
        {"99.999", "", "12.5", "12.5"},
        {"#####", "", "abc", "", "\"a\""},
        {"", "", " a-b", " a-b"}, // no mask: the paste as it is
    };
    QClipboard* clipboard = QApplication::clipboard();
    const auto viaShortcut = [](DesktopTextField& field) {
        QTest::keyClick(&field, Qt::Key_V, Qt::ControlModifier);
        TestSupport::LetGoOfKeys();
    };
    const auto viaCommand = [](DesktopTextField& field) { field.Paste(); };
    // Right-click, then the menu's Paste, found as the user finds it: by its text.
    const auto viaContextMenu = [](DesktopTextField& field) {
        QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(5, 5), field.mapToGlobal(QPoint(5, 5)));
        QCoreApplication::sendEvent(&field, &click);
        QMenu* menu = field.findChild<QMenu*>();
        ASSERT_NE(menu, nullptr);
        QAction* paste = nullptr;
        for (QAction* action : menu->actions()) {
            if (action->text().section(QLatin1Char('\t'), 0, 0).remove(QLatin1Char('&')) == QLatin1String("Paste")) {
                paste = action;
            }
        }
        ASSERT_NE(paste, nullptr);
        paste->trigger();
        menu->close();
        delete menu;
    };
    for (const auto& paste :
         {std::function<void(DesktopTextField&)>(viaShortcut), std::function<void(DesktopTextField&)>(viaCommand),
          std::function<void(DesktopTextField&)>(viaContextMenu)}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.mask) + " pasted " + c.pasted);
            auto dialogs = std::make_shared<ScriptedDialogs>();
            const DialogsOverride inUse(dialogs);
            DesktopTextField field;
            field.SetValidationMask(QString::fromUtf8(c.mask));
            field.SetText(QString::fromUtf8(c.before));
            field.setCursorPosition(int(field.Text().size()));
            clipboard->setText(QString::fromUtf8(c.pasted));
            paste(field);
            EXPECT_EQ(field.Text().toStdString(), c.after);
            if (!c.refused) {
                EXPECT_TRUE(dialogs->Messages().empty());
                continue;
            }
            ASSERT_EQ(dialogs->Messages().size(), 1u);
            EXPECT_EQ(dialogs->Messages()[0].Message, "The pasted text was not taken.");
            EXPECT_FALSE(dialogs->Messages()[0].Modeless);
            const QString expected = std::string(c.refused) == "long"
                                         ? QStringLiteral("With it the field would hold 8 digits, and it holds at "
                                                          "most 5. The field is unchanged.")
                                         : QString::fromLatin1(notDigit).arg(QString::fromUtf8(c.refused));
            if (std::string(c.mask) == "99.999") {
                EXPECT_EQ(dialogs->Messages()[0].Explanation.toStdString(),
                          "The field does not take \",\": it takes digits and \".\". The field is unchanged.");
            } else {
                EXPECT_EQ(dialogs->Messages()[0].Explanation.toStdString(), expected.toStdString());
            }
        }
    }

    // A drop, handed to the field as the drag ends over it: told once it has ended.
    struct DropTarget : DesktopTextField {
        using DesktopTextField::dropEvent;
    };
    for (const char* dropped : {"590-1234-12345\n", "5901234123457\n"}) {
        SCOPED_TRACE(dropped);
        auto dialogs = std::make_shared<ScriptedDialogs>();
        const DialogsOverride inUse(dialogs);
        DropTarget field;
        field.SetValidationMask(QStringLiteral("#############"));
        field.resize(200, 24);
        QMimeData data;
        data.setText(QString::fromLatin1(dropped));
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        field.dropEvent(&drop);
        QCoreApplication::processEvents();
        const bool whole = std::string(dropped) == "5901234123457\n";
        EXPECT_EQ(field.Text().toStdString(), whole ? "5901234123457" : "");
        ASSERT_EQ(dialogs->Messages().size(), whole ? 0u : 1u);
        if (!whole) {
            EXPECT_EQ(dialogs->Messages()[0].Message, "The dropped text was not taken.");
        }
    }
}

TEST(DesktopTextField, LimitHintAndSelection)
{
    const DialogsOverride inUse(std::make_shared<ScriptedDialogs>());
    DesktopTextField field;
    field.SetMaximumCharactersAllowed(5);
    field.SetHint(QStringLiteral("Value"));
    QTest::keyClicks(&field, QStringLiteral("1234567"));
    EXPECT_EQ(field.Text(), "12345");
    EXPECT_EQ(field.Hint(), "Value");
    field.SetSelectionStart(1);
    field.SetSelectionLength(3);
    EXPECT_EQ(field.SelectedText(), "234");
    EXPECT_EQ(field.SelectionStart(), 1);
    EXPECT_EQ(field.SelectionLength(), 3);
    field.SetMaximumCharactersAllowed(0);
    QTest::keyClick(&field, Qt::Key_End);
    QTest::keyClicks(&field, QStringLiteral("6789"));
    EXPECT_EQ(field.Text(), "123456789") << "0 is no limit";
}

// A paste the field cannot hold is refused with the length the limit counts,
// UTF-16 code units: said as characters only where each character is one.
TEST(DesktopTextField, APasteOverTheLimitIsRefusedInTheUnitsTheLimitCounts)
{
    const TestSupport::ClipboardKept clipboardKept;
    auto scripted = std::make_shared<ScriptedDialogs>();
    DialogsOverride use(scripted);
    const QString smile = QStringLiteral("\U0001F600");
    const QString accented = QStringLiteral("e\u0301");
    const struct {
        const char* what;
        QString pasted;
        QString refusal; // empty where the paste is taken
    } cases[] = {
        {"6 letters, the limit", QStringLiteral("abcdef"), {}},
        {"7 letters", QStringLiteral("abcdefg"), QStringLiteral("7 characters")},
        {"3 emoji, 6 code units", smile.repeated(3), {}},
        {"4 emoji, 8 code units", smile.repeated(4), QStringLiteral("8 UTF-16 code units")},
        {"4 letters with a combining accent, 8 code units", accented.repeated(4),
         QStringLiteral("8 UTF-16 code units")},
    };
    QClipboard* clipboard = QApplication::clipboard();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DesktopTextField field;
        field.SetMaximumCharactersAllowed(6);
        QStringList refused;
        QObject::connect(&field, &DesktopTextField::InsertionRefused, [&](const QString& text) { refused << text; });
        clipboard->setText(c.pasted);
        field.Paste();
        if (c.refusal.isEmpty()) {
            EXPECT_EQ(field.Text(), c.pasted);
            EXPECT_TRUE(refused.isEmpty());
            continue;
        }
        EXPECT_EQ(field.Text(), QString());
        EXPECT_EQ(refused,
                  QStringList{QStringLiteral("The pasted text was not taken.\n\nWith it the field would hold ") +
                              c.refusal + QStringLiteral(", and it holds at most 6. The field is unchanged.")});
    }
}

TEST(DesktopTextField, AMaskWithShownLiteralsLaysEachEditOutInIt)
{
    struct Case {
        const char* mask;
        const char* text;
        int caret;
        const char* laid;
        int caretAfter;
    };
    for (const Case& c : {Case{"####-####", "03178471", 8, "0317-8471", 9}, Case{"####-####", "0317", 4, "0317", 4},
                          Case{"####-####", "03178", 5, "0317-8", 6}, Case{"####-####", "0317-", 5, "0317", 4},
                          Case{"####-####", "0317-98471", 6, "0317-98471", 6}, Case{"####-####", "03-17", 1, "0317", 1},
                          Case{"##/##", "1234", 0, "12/34", 0}, Case{"####-####", "031784712", 9, "0317-84712", 10}}) {
        SCOPED_TRACE(std::string(c.mask) + " " + c.text);
        int caret = c.caret;
        EXPECT_EQ(Platform::MaskLaidOut(QString::fromLatin1(c.mask), QString::fromLatin1(c.text), &caret), c.laid);
        EXPECT_EQ(caret, c.caretAfter);
    }

    const DialogsOverride inUse(std::make_shared<ScriptedDialogs>());
    DesktopTextField field;
    field.SetValidationMask(QStringLiteral("####-####"));
    field.SetMaskLiteralsShown(true);
    QTest::keyClicks(&field, QStringLiteral("031784719"));
    EXPECT_EQ(field.Text(), "0317-8471") << "a ninth digit is refused";
    QTest::keyClick(&field, Qt::Key_Backspace);
    QTest::keyClick(&field, Qt::Key_Backspace);
    QTest::keyClick(&field, Qt::Key_Backspace);
    QTest::keyClick(&field, Qt::Key_Backspace);
    EXPECT_EQ(field.Text(), "0317") << "the hyphen goes with the last digit after it";
    field.SetText(QStringLiteral("12345678"));
    EXPECT_EQ(field.Text(), "1234-5678") << "valid text from code is laid out";
    field.SetText(QStringLiteral("2434561X"));
    EXPECT_EQ(field.Text(), "2434561X") << "code may set any text";
    field.SetMaskLiteralsShown(false);
    field.SetText(QString());
    QTest::keyClicks(&field, QStringLiteral("03178471"));
    EXPECT_EQ(field.Text(), "0317") << "without shown literals the hyphen must be typed";
}

TEST(DesktopTextArea, FormattingAloneRaisesNoTextChanged)
{
    DesktopTextArea area;
    int changes = 0;
    QObject::connect(&area, &DesktopTextArea::TextChanged, [&] { ++changes; });
    area.SetText(QStringLiteral("(01)123"));
    EXPECT_EQ(changes, 1);
    QTextCursor cursor(area.document());
    cursor.setPosition(0);
    cursor.setPosition(4, QTextCursor::KeepAnchor);
    QTextCharFormat marked;
    marked.setUnderlineStyle(QTextCharFormat::WaveUnderline);
    cursor.mergeCharFormat(marked);
    EXPECT_EQ(changes, 1);
    area.SetSelection(1, 2);
    EXPECT_EQ(area.SelectedText(), "01");
}

TEST(DesktopTextArea, TheLimitBoundsEditsAndKeepsTextSetByCode)
{
    DesktopTextArea area;
    area.SetMaximumCharactersAllowed(5);
    int changes = 0;
    QObject::connect(&area, &DesktopTextArea::TextChanged, [&] { ++changes; });
    struct Case {
        const char* before;
        int caret;
        const char* typed;
        const char* after;
    };
    // A key past the limit is refused wherever the caret stands; a longer
    // text from code stays whole and can shrink but not grow.
    for (const Case& c : {Case{"abcd", 4, "xyz", "abcdx"}, Case{"abcde", 2, "x", "abcde"},
                          Case{"abc", 1, "xyz", "axybc"}, Case{"abcdefgh", 8, "x", "abcdefgh"}}) {
        SCOPED_TRACE(c.before);
        area.SetText(QString::fromLatin1(c.before));
        EXPECT_EQ(area.Text(), c.before) << "code's text is not cut";
        QTextCursor cursor = area.textCursor();
        cursor.setPosition(c.caret);
        area.setTextCursor(cursor);
        QTest::keyClicks(&area, QString::fromLatin1(c.typed));
        EXPECT_EQ(area.Text(), c.after);
    }
    QTest::keyClick(&area, Qt::Key_Backspace);
    EXPECT_EQ(area.Text(), "abcdefg");

    // A paste keeps its beginning.
    area.SetText(QString());
    changes = 0;
    area.insertPlainText(QStringLiteral("1234567"));
    EXPECT_EQ(area.Text(), "12345");
    EXPECT_EQ(changes, 1) << "one change for the cut paste";
}

TEST(DesktopTextArea, TextSetByCodeKeepsItsLineEndsUntilEdited)
{
    struct Case {
        const char* set;
        const char* shown;  // the area's own text: a line break per line end
        const char* edited; // after a typed "!" at the end
    };
    for (const Case& c : {Case{"a\r\nb", "a\nb", "a\nb!"}, Case{"a\rb\r", "a\nb\n", "a\nb\n!"},
                          Case{"a\r\n\r\nb\nc", "a\n\nb\nc", "a\n\nb\nc!"}, Case{"ab", "ab", "ab!"}}) {
        SCOPED_TRACE(c.set);
        DesktopTextArea area;
        int changes = 0;
        QObject::connect(&area, &DesktopTextArea::TextChanged, [&] { ++changes; });
        area.SetText(QString::fromLatin1(c.set));
        EXPECT_EQ(area.Text(), c.set) << "byte for byte";
        EXPECT_EQ(area.toPlainText(), c.shown);
        EXPECT_EQ(changes, 1);
        // Formatting is no edit.
        QTextCursor marking(area.document());
        marking.setPosition(0);
        marking.setPosition(1, QTextCursor::KeepAnchor);
        QTextCharFormat marked;
        marked.setUnderlineStyle(QTextCharFormat::WaveUnderline);
        marking.mergeCharFormat(marked);
        EXPECT_EQ(area.Text(), c.set);
        area.moveCursor(QTextCursor::End);
        QTest::keyClicks(&area, QStringLiteral("!"));
        EXPECT_EQ(area.Text(), c.edited);
        EXPECT_EQ(changes, 2);
    }
    // The same lines with other line ends are another text.
    DesktopTextArea area;
    int changes = 0;
    QObject::connect(&area, &DesktopTextArea::TextChanged, [&] { ++changes; });
    area.SetText(QStringLiteral("a\nb"));
    area.SetText(QStringLiteral("a\r\nb"));
    EXPECT_EQ(area.Text(), "a\r\nb");
    EXPECT_EQ(changes, 2);
    // A typed Return gives LF.
    area.moveCursor(QTextCursor::End);
    QTest::keyClick(&area, Qt::Key_Return);
    QTest::keyClicks(&area, QStringLiteral("c"));
    EXPECT_EQ(area.Text(), "a\nb\nc");
}

TEST(DesktopCheckBoxAndRadioGroup, ChangesByCodeRaiseOneEvent)
{
    DesktopCheckBox box;
    int boxChanges = 0;
    QObject::connect(&box, &DesktopCheckBox::ValueChanged, [&] { ++boxChanges; });
    box.SetValue(true);
    box.SetValue(true);
    EXPECT_EQ(boxChanges, 1);
    box.SetVisualState(DesktopCheckBox::VisualStates::Indeterminate);
    EXPECT_FALSE(box.Value());
    EXPECT_EQ(boxChanges, 2);

    DesktopRadioGroup group;
    group.AddItems({QStringLiteral("Text"), QStringLiteral("URL")});
    std::vector<std::int64_t> picks;
    QObject::connect(&group, &DesktopRadioGroup::SelectionChanged, [&](std::int64_t index) { picks.push_back(index); });
    EXPECT_EQ(group.SelectedIndex(), -1);
    group.SetSelectedIndex(1);
    group.SetSelectedIndex(1);
    group.SetSelectedIndex(0);
    group.SetSelectedIndex(-1);
    EXPECT_EQ(picks, (std::vector<std::int64_t>{1, 0, -1}));
}

// A box showing a refused value: mixed, its caption marked and widened no
// further than it is given, the reason its tooltip. A click ticks it, a
// second unticks it, never back to mixed, each raising one change, and the
// caption, width and tooltip are its own again; code giving a value ends
// the state alike.
TEST(DesktopCheckBox, ARefusedValueIsMixedUntilAClickOrCodeGivesOne)
{
    for (const bool byClick : {true, false}) {
        SCOPED_TRACE(byClick ? "click" : "code");
        DesktopCheckBox box;
        box.SetCaption(QStringLiteral("Transparent"));
        box.SetBounds(10, 10, 100, 20);
        box.setToolTip(QStringLiteral("own tip"));
        box.SetValue(true);
        box.ShowRefused(QStringLiteral(" (refused)"), QStringLiteral("Refused as written: Maybe"), 400);
        int changes = 0;
        QObject::connect(&box, &DesktopCheckBox::ValueChanged, [&] {
            ++changes;
            EXPECT_FALSE(box.ShowsRefused()) << "the change comes once the state has ended";
        });
        EXPECT_TRUE(box.ShowsRefused());
        EXPECT_EQ(box.VisualState(), DesktopCheckBox::VisualStates::Indeterminate);
        EXPECT_FALSE(box.Value());
        EXPECT_EQ(box.text(), "Transparent (refused)");
        EXPECT_EQ(box.Caption(), "Transparent");
        EXPECT_EQ(box.toolTip(), "Refused as written: Maybe");
        EXPECT_GT(box.Width(), 100);
        EXPECT_LE(box.Width(), 400);
        EXPECT_GE(box.Width(), box.sizeHint().width());
        if (byClick) {
            box.click();
            EXPECT_TRUE(box.Value());
            box.click();
            EXPECT_FALSE(box.Value());
            EXPECT_EQ(box.VisualState(), DesktopCheckBox::VisualStates::Unchecked);
            EXPECT_EQ(changes, 2);
        } else {
            box.SetValue(false);
            EXPECT_EQ(changes, 1);
        }
        EXPECT_FALSE(box.ShowsRefused());
        EXPECT_EQ(box.text(), "Transparent");
        EXPECT_EQ(box.Width(), 100);
        EXPECT_EQ(box.toolTip(), "own tip");
    }
    // Given no room, the box keeps its width and fits the caption's font to it.
    DesktopCheckBox narrow;
    narrow.SetCaption(QStringLiteral("Transparent"));
    narrow.SetBounds(0, 0, 100, 20);
    narrow.ShowRefused(QStringLiteral(" (refused)"), QString(), 0);
    EXPECT_EQ(narrow.Width(), 100);
    EXPECT_LE(QFontMetrics(narrow.font()).horizontalAdvance(narrow.text()), 100);
}

// A check box's indicator stands out 3:1 or more from the window it stands
// on under each dark desktop palette, read from the window's pixels at the
// middle of each edge of the indicator against the window just outside it,
// checked or not, and with the keyboard focus; in the light palette it is
// drawn as the style draws it.
TEST(DesktopCheckBox, TheIndicatorStandsOutFromItsWindow)
{
    DarkAppearance::PaletteRestore restore;
    const auto themes = DarkAppearance::DesktopPalettes();
    for (const auto& [name, palette] : themes) {
        SCOPED_TRACE(name);
        QApplication::setPalette(palette);
        auto* window = DesktopWindow::Create<DesktopWindow>();
        window->SetContentSize(300, 120);
        window->SetBackgroundColor(ColorGroup::LightOr(QColor(Qt::white), QPalette::Window));
        // Ours, unchecked and checked, and beside each a plain one in the same state.
        std::vector<QAbstractButton*> boxes, plain;
        for (const bool checked : {false, true}) {
            auto* box = new DesktopCheckBox;
            box->SetCaption(QStringLiteral("Transparent"));
            box->SetValue(checked);
            window->AddControl(box);
            box->SetBounds(20, checked ? 60 : 20, 120, 20);
            boxes.push_back(box);
            auto* styled = new QCheckBox(QStringLiteral("Transparent"), window->ContentArea());
            styled->setChecked(checked);
            styled->setGeometry(160, checked ? 60 : 20, 120, 20);
            plain.push_back(styled);
        }
        // The keyboard focus, reached with Tab.
        auto* focusFrom = new DesktopCheckBox;
        window->AddControl(focusFrom);
        focusFrom->SetBounds(20, 90, 20, 20);
        auto* focused = new DesktopCheckBox;
        focused->SetCaption(QStringLiteral("Check Digit"));
        window->AddControl(focused);
        focused->SetBounds(60, 90, 120, 20);
        QWidget::setTabOrder(focusFrom, focused);
        window->Show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        focusFrom->setFocus();
        QTest::keyClick(focusFrom, Qt::Key_Tab);
        ASSERT_TRUE(focused->hasFocus());
        if (QString(name) != QLatin1String("light")) {
            boxes.push_back(focused);
        }
        const QImage image = window->grab().toImage();
        const auto placeOf = [window](QAbstractButton* box) {
            QStyleOptionButton option;
            option.initFrom(box);
            option.text = box->text();
            const QRect indicator = box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box);
            return indicator.translated(box->mapTo(window, QPoint(0, 0)));
        };
        const bool light = QString(name) == QLatin1String("light");
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            const QRect place = placeOf(boxes[i]);
            if (light) {
                EXPECT_EQ(image.copy(place), image.copy(placeOf(plain[i]))) << "as the style draws it";
                continue;
            }
            const QPoint middle = place.center();
            const std::pair<QPoint, QPoint> edges[] = {
                {{place.left(), middle.y()}, {place.left() - 2, middle.y()}},
                {{place.right(), middle.y()}, {place.right() + 2, middle.y()}},
                {{middle.x(), place.top()}, {middle.x(), place.top() - 2}},
                {{middle.x(), place.bottom()}, {middle.x(), place.bottom() + 2}},
            };
            for (const auto& [edge, outside] : edges) {
                EXPECT_GE(DarkAppearance::ContrastRatio(image.pixelColor(edge), image.pixelColor(outside)), 3.0)
                    << boxes[i]->text().toStdString() << (i == 1 ? " checked " : " ") << edge.x() << "," << edge.y();
            }
        }
        window->Close();
        delete window;
    }
}

TEST(DesktopLabel, DoubleAmpersandShowsOne)
{
    DesktopLabel label;
    label.SetText(QStringLiteral("Print && Export"));
    EXPECT_EQ(label.text(), "Print & Export");
    EXPECT_EQ(label.Text(), "Print && Export");
}

TEST(Dialogs, ScriptedDialogsAnswerInOrderAndRecord)
{
    auto scripted = std::make_shared<ScriptedDialogs>();
    {
        DialogsOverride use(scripted);
        scripted->AnswerMessage(MessageDialogButton::Alternate);
        scripted->AnswerFile(QStringLiteral("/tmp/out.eps"));
        MessageDialogRequest ask;
        ask.Message = QStringLiteral("Cannot save file");
        ask.CancelVisible = true;
        EXPECT_EQ(Dialogs::Current().ShowMessage(ask, nullptr), MessageDialogButton::Alternate);
        EXPECT_EQ(Dialogs::Current().ShowMessage(ask, nullptr), MessageDialogButton::Cancel);
        FileDialogRequest save;
        save.SuggestedFileName = QStringLiteral("barcode.eps");
        EXPECT_EQ(Dialogs::Current().ShowFileDialog(save, nullptr), "/tmp/out.eps");
        EXPECT_EQ(Dialogs::Current().ShowFileDialog(save, nullptr), "") << "cancelled";
        ASSERT_EQ(scripted->Messages().size(), 2u);
        EXPECT_EQ(scripted->Messages()[0].Message, "Cannot save file");
        EXPECT_EQ(scripted->FileDialogs()[1].SuggestedFileName, "barcode.eps");
    }
    EXPECT_EQ(dynamic_cast<ScriptedDialogs*>(&Dialogs::Current()), nullptr) << "restored";
}

} // namespace

#include "platform/forms/Keyboard.h"

namespace {

TEST(Keyboard, ModifiersCanBePutInForce)
{
    Platform::Keyboard::SetModifiersOverride(Qt::AltModifier | Qt::ShiftModifier);
    EXPECT_TRUE(Platform::Keyboard::AsyncOptionKey());
    EXPECT_TRUE(Platform::Keyboard::AsyncShiftKey());
    EXPECT_FALSE(Platform::Keyboard::AsyncCommandKey());
    Platform::Keyboard::SetModifiersOverride(Qt::ControlModifier);
    EXPECT_TRUE(Platform::Keyboard::AsyncCommandKey());
    EXPECT_FALSE(Platform::Keyboard::AsyncOptionKey());
    Platform::Keyboard::SetModifiersOverride(std::nullopt);
    EXPECT_FALSE(Platform::Keyboard::AsyncOptionKey()) << "offscreen reports no keys";
}

} // namespace

// A bar moved after every entry of a long run: each value reads at once, the
// first change is drawn at once and later ones at most once a period, the
// latest when the period ends.
TEST(DesktopProgressBar, ValuesReadAtOnceAndAreDrawnOncePerPeriod)
{
    ManualTimerClock clock;
    DesktopProgressBar bar;
    bar.resize(300, 20);
    bar.SetMaximumValue(1000);
    bar.show();
    const auto drawn = [&] { return double(bar.value()) / bar.maximum() * 1000; };
    bar.SetValue(1);
    EXPECT_EQ(bar.Value(), 1);
    EXPECT_DOUBLE_EQ(drawn(), 1);
    for (int v = 2; v <= 400; ++v) {
        bar.SetValue(v);
        ASSERT_EQ(bar.Value(), v);
    }
    EXPECT_DOUBLE_EQ(drawn(), 1) << "drawn again before the period ends";
    clock.Advance(DesktopProgressBar::RedrawPeriod - 1);
    EXPECT_DOUBLE_EQ(drawn(), 1);
    clock.Advance(1);
    EXPECT_DOUBLE_EQ(drawn(), 400);
    // Values that keep coming wait for the next period.
    bar.SetValue(401);
    EXPECT_DOUBLE_EQ(drawn(), 400);
    clock.Advance(DesktopProgressBar::RedrawPeriod);
    EXPECT_DOUBLE_EQ(drawn(), 401);
    // A period without values ends the waiting: the next value is drawn at once.
    clock.Advance(DesktopProgressBar::RedrawPeriod);
    bar.SetValue(1000);
    EXPECT_DOUBLE_EQ(drawn(), 1000);
    EXPECT_EQ(bar.Value(), 1000);
}
