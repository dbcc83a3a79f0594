/*
 * Checks the table of EAN country prefixes twice, first as fixed text and rows, then as shown in
 * its window's list. The window is a single shared instance that lasts until it is closed, so each
 * window test closes it and flushes its deletion; otherwise the next test would get a window with
 * the size left behind.
 */
#include "app/reference/EANPrefixTable.h"
#include "app/reference/EANPrefixes.h"
#include "platform/forms/DesktopListBox.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

using Platform::DesktopListBox;

struct ExpectedRow {
    int Row; // counted from 1
    const char* Prefix;
    const char* Country;
};

// Rows as the table gives them, spellings and the blank in "30 -37" included.
const ExpectedRow kPinnedRows[] = {
    {1, "00-13", "USA & Canada"}, {3, "30 -37", "France"},
    {30, "57", "Danmark"},        {47, "740-745", "Guatemala, El Salvador, Honduras, Nicaragua, Costa Rica & Panama"},
    {54, "775", "Peru"},          {59, "785", "Peru"},
    {67, "860", "Yugoslavia"},    {84, "99", "Coupons"},
};

// Close() leaves the deletion to a posted event, and no event loop is running here. Sending those
// events by hand deletes the window now, along with anything else waiting to be deleted.
void CloseForGood(EANPrefixes* window)
{
    window->Close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST(EANPrefixTable, HeldFormIsTheFixedTable)
{
    const QString held = EANPrefixTable::HeldForm();
    // The length fixes the whole text, separators included: a tab between the columns, a carriage
    // return between the rows and none after the last.
    EXPECT_EQ(held.size(), 1264);
    EXPECT_TRUE(held.startsWith(QLatin1String("Prefix\tCountry\r00-13\tUSA & Canada\r")));
    EXPECT_TRUE(held.endsWith(QLatin1String("\r99\tCoupons")));
    const QStringList lines = held.split(QLatin1Char('\r'));
    // The heading line and 84 rows.
    ASSERT_EQ(lines.size(), 85);
    for (const QString& line : lines) {
        EXPECT_EQ(line.count(QLatin1Char('\t')), 1) << line.toStdString();
        EXPECT_FALSE(line.contains(QLatin1Char('\n')));
    }

    // 15 two-digit prefixes, 60 three-digit ones, 9 ranges.
    int two = 0, three = 0, ranges = 0;
    // Accepts two-digit halves with an optional blank before the dash, which "30 -37" needs, or
    // three-digit halves.
    const QRegularExpression range(QStringLiteral("^(\\d{2} ?-\\d{2}|\\d{3}-\\d{3})$"));
    for (const EANPrefixTable::Row& row : EANPrefixTable::Rows()) {
        const QString prefix = QString::fromLatin1(row.Prefix);
        const QString country = QString::fromLatin1(row.Country);
        EXPECT_GE(country.size(), 2);
        EXPECT_LE(country.size(), 64);
        EXPECT_EQ(country, country.trimmed());
        if (range.match(prefix).hasMatch()) {
            ++ranges;
        } else if (prefix.size() == 2) {
            ++two;
        } else if (prefix.size() == 3) {
            ++three;
        } else {
            // A prefix of any other shape fails here, so the three counts must add up to all 84
            // rows.
            ADD_FAILURE() << prefix.toStdString();
        }
    }
    EXPECT_EQ(two, 15);
    EXPECT_EQ(three, 60);
    EXPECT_EQ(ranges, 9);
}

TEST(EANPrefixes, ListShowsTheTableUnderItsHeadingsInAscendingTextOrder)
{
    EANPrefixes* window = EANPrefixes::Instance();
    window->Show();
    DesktopListBox* list = window->ListBox1();
    EXPECT_TRUE(list->HasHeader());
    ASSERT_EQ(list->ColumnCount(), 2);
    EXPECT_EQ(list->headerItem()->text(0), "Prefix");
    EXPECT_EQ(list->headerItem()->text(1), "Country");
    ASSERT_EQ(list->RowCount(), 84);
    for (const ExpectedRow& row : kPinnedRows) {
        // The pinned rows count from 1, the list from 0.
        EXPECT_EQ(list->CellTextAt(row.Row - 1, 0), QLatin1String(row.Prefix)) << row.Row;
        EXPECT_EQ(list->CellTextAt(row.Row - 1, 1), QLatin1String(row.Country)) << row.Row;
    }
    // Character code by character code: "400-440" before "45", "489" before "49".
    for (int row = 1; row < list->RowCount(); ++row) {
        // Strictly less, so two equal neighbours fail as well as two in the wrong order.
        EXPECT_LT(QString::compare(list->CellTextAt(row - 1), list->CellTextAt(row), Qt::CaseSensitive), 0) << row;
    }
    // The list opens with nothing selected, though a single row can be.
    EXPECT_EQ(list->SelectedRowCount(), 0);
    EXPECT_EQ(list->RowSelectionType(), DesktopListBox::RowSelectionTypes::Single);
    EXPECT_EQ(list->columnWidth(0), 80);
    EXPECT_EQ(list->header()->sectionResizeMode(0), QHeaderView::Fixed);
    EXPECT_EQ(list->DefaultRowHeight(), 16);
    CloseForGood(window);
}

TEST(EANPrefixes, ListFillsTheWindowAtEverySize)
{
    EANPrefixes* window = EANPrefixes::Instance();
    window->Show();
    EXPECT_EQ(window->Title(), "EAN Country Prefixes");
    EXPECT_TRUE(window->Resizeable());
    EXPECT_TRUE(window->HasMinimizeButton());
    EXPECT_TRUE(window->HasMaximizeButton());
    EXPECT_EQ(window->Type(), Platform::DesktopWindow::Types::Document);
    struct Case {
        int AskedWidth, AskedHeight, Width, Height;
    };
    const Case cases[] = {
        {470, 400, 470, 400}, // as built
        {300, 200, 300, 200}, // the smallest
        {100, 50, 300, 200},  // held at the smallest
        {900, 700, 900, 700},
    };
    for (const Case& c : cases) {
        // A size below the smallest is raised to it, so the geometry is checked against the size
        // obtained, not the one asked for.
        window->SetContentSize(c.AskedWidth, c.AskedHeight);
        ASSERT_EQ(window->Width(), c.Width);
        ASSERT_EQ(window->Height(), c.Height);
        const QRect list = window->ListBox1()->geometry();
        // Its right edge on the window's, its other edges one beyond.
        EXPECT_EQ(list, QRect(-1, -1, c.Width + 1, c.Height + 2)) << c.AskedWidth;
    }
    CloseForGood(window);
}

TEST(EANPrefixes, OneWindowUntilFileCloseClosesIt)
{
    EANPrefixes* first = EANPrefixes::Instance();
    first->Show();
    EXPECT_EQ(EANPrefixes::Instance(), first);
    ASSERT_TRUE(first->HasMenuHandler(QStringLiteral("FileClose")));
    EXPECT_TRUE(first->RunMenuHandler(QStringLiteral("FileClose")));
    // The closed window can still be asked, because its deletion is only posted and no events have
    // been processed since.
    EXPECT_TRUE(first->IsClosed());

    // Made while the first window still exists in memory, so the two addresses cannot be the same
    // by chance. It must come up full and in its original size.
    EANPrefixes* second = EANPrefixes::Instance();
    EXPECT_NE(second, first);
    EXPECT_EQ(second->ListBox1()->RowCount(), 84);
    EXPECT_EQ(second->Width(), 470);
    EXPECT_EQ(second->Height(), 400);
    CloseForGood(second);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace
