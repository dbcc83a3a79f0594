#include "platform/Errors.h"
#include "platform/Graphics.h"
#include "platform/forms/DesktopCanvas.h"
#include "platform/forms/DesktopListBox.h"
#include "platform/forms/DesktopWindow.h"

#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>

using namespace Platform;

namespace {

TEST(DesktopListBox, SelectionEventsRowsAndSorting)
{
    DesktopListBox list;
    int changes = 0;
    QObject::connect(&list, &DesktopListBox::SelectionChanged, [&] { ++changes; });
    for (const char* text : {"code 39", "UPC-A", "Codabar", "EAN-13"}) {
        list.AddRow(QString::fromLatin1(text));
        list.SetRowTagAt(list.LastAddedRowIndex(), QString::fromLatin1(text).toUpper());
    }
    EXPECT_EQ(list.SelectedRowIndex(), -1);
    EXPECT_EQ(changes, 0);

    list.SetSelectedRowIndex(1);
    EXPECT_EQ(changes, 1);
    list.SetSelectedRowIndex(1);
    EXPECT_EQ(changes, 1) << "the same row again raises nothing";

    list.SetSortingColumn(0);
    list.Sort();
    QStringList rows;
    for (std::int64_t row = 0; row <= list.LastRowIndex(); ++row) {
        rows << list.CellTextAt(row);
        EXPECT_EQ(list.RowTagAt(row).toString(), list.CellTextAt(row).toUpper()) << "tags travel";
    }
    EXPECT_EQ(rows, (QStringList{"Codabar", "code 39", "EAN-13", "UPC-A"})) << "letter case ignored";
    EXPECT_EQ(list.CellTextAt(list.SelectedRowIndex()), "UPC-A") << "the selection travels";

    list.RemoveRowAt(list.SelectedRowIndex());
    EXPECT_EQ(list.SelectedRowCount(), 0) << "no neighbour takes the selection";
    EXPECT_EQ(changes, 2);
    list.SetSelectedRowIndex(0);
    list.RemoveAllRows();
    EXPECT_EQ(changes, 4);
    EXPECT_EQ(list.RowCount(), 0);
    EXPECT_THROW(list.CellTextAt(0), OutOfBoundsException);
    EXPECT_THROW(list.SetSelectedRowIndex(0), OutOfBoundsException);
}

TEST(DesktopListBox, RowHeightAndDoublePressOnEmptySpace)
{
    DesktopListBox list;
    list.resize(200, 200);
    list.SetDefaultRowHeight(20);
    list.AddRow(QStringLiteral("only"));
    int doubles = 0;
    QObject::connect(&list, &DesktopListBox::DoublePressed, [&] { ++doubles; });
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    EXPECT_EQ(list.visualItemRect(list.topLevelItem(0)).height(), 20);
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, QPoint(20, 150));
    EXPECT_EQ(doubles, 1);
    EXPECT_EQ(list.SelectedRowCount(), 0);
}

// A canvas that paints a red square and counts its paints and mouse events.
class Pad : public DesktopCanvas {
public:
    int paints = 0;
    bool take = false;
    QStringList mouse;

protected:
    void Paint(Graphics& g, const QRect&) override
    {
        ++paints;
        g.SetDrawingColor(MakeColorValue(255, 0, 0));
        g.FillRectangle(10, 10, 20, 20);
    }
    bool MouseDown(double x, double y) override
    {
        mouse << QStringLiteral("down %1,%2").arg(x).arg(y);
        return take;
    }
    void MouseDrag(double x, double y) override { mouse << QStringLiteral("drag %1,%2").arg(x).arg(y); }
    void MouseUp(double x, double y) override { mouse << QStringLiteral("up %1,%2").arg(x).arg(y); }
};

// The leftmost column of the first row that holds text ink, or -1.
int FirstInkColumn(DesktopListBox& list)
{
    const QImage image = list.viewport()->grab().toImage();
    const QColor base = list.palette().color(QPalette::Base);
    for (int x = 0; x < image.width(); ++x) {
        for (int y = 0; y < 18; ++y) {
            if (QColor(image.pixel(x, y)) != base) {
                return x;
            }
        }
    }
    return -1;
}

TEST(DesktopListBox, AColumnAlignmentOffsetMovesTheTextsRight)
{
    struct Case {
        double offset;
        bool selected;
    };
    const Case cases[] = {{4, false}, {11, false}, {4, true}};
    for (const Case& c : cases) {
        DesktopListBox plain;
        DesktopListBox moved;
        for (DesktopListBox* list : {&plain, &moved}) {
            list->resize(160, 60);
            list->SetDefaultRowHeight(18);
            list->AddRow(QStringLiteral("Wide Text"));
            list->setFrameShape(QFrame::NoFrame);
        }
        EXPECT_EQ(moved.ColumnAlignmentOffsetAt(0), 0);
        moved.SetColumnAlignmentOffsetAt(0, c.offset);
        EXPECT_EQ(moved.ColumnAlignmentOffsetAt(0), c.offset);
        const int before = FirstInkColumn(plain);
        ASSERT_GE(before, 0);
        EXPECT_EQ(FirstInkColumn(moved), before + static_cast<int>(c.offset)) << c.offset;
        if (c.selected) {
            moved.SetSelectedRowIndex(0);
            const QImage image = moved.viewport()->grab().toImage();
            EXPECT_NE(QColor(image.pixel(1, 9)), moved.palette().color(QPalette::Base))
                << "a selected row still shows its highlight under the moved text";
        }
    }
    DesktopListBox list;
    EXPECT_THROW(list.SetColumnAlignmentOffsetAt(1, 4), OutOfBoundsException);
}

TEST(DesktopCanvas, PaintsWithGraphicsAndRefreshesNowOrLater)
{
    QPointer<DesktopWindow> window = DesktopWindow::Create<DesktopWindow>();
    window->SetContentSize(100, 100);
    auto* pad = new Pad;
    pad->SetBounds(0, 0, 100, 100);
    window->AddControl(pad);
    window->Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.data()));
    QTest::qWait(20);

    const QImage picture = pad->grab().toImage();
    EXPECT_EQ(picture.pixelColor(15, 15), QColor(255, 0, 0));
    EXPECT_NE(picture.pixelColor(5, 5), QColor(255, 0, 0));

    const int before = pad->paints;
    pad->Refresh(true);
    EXPECT_EQ(pad->paints, before + 1) << "painted before Refresh returns";
    pad->Refresh();
    pad->Refresh();
    EXPECT_EQ(pad->paints, before + 1) << "a later refresh waits for the event loop";
    EXPECT_TRUE(QTest::qWaitFor([&] { return pad->paints > before + 1; }, 1000));
    QTest::qWait(20);
    EXPECT_EQ(pad->paints, before + 2) << "several requests, one paint";
    delete window.data();
}

TEST(DesktopCanvas, DragAndUpFollowOnlyATakenPress)
{
    for (const bool take : {false, true}) {
        Pad pad;
        pad.resize(100, 100);
        pad.take = take;
        pad.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&pad));
        QTest::mousePress(&pad, Qt::LeftButton, {}, QPoint(10, 10));
        QMouseEvent move(QEvent::MouseMove, QPointF(20, 30), pad.mapToGlobal(QPointF(20, 30)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&pad, &move);
        QTest::mouseRelease(&pad, Qt::LeftButton, {}, QPoint(20, 30));
        const QStringList expected =
            take ? QStringList{"down 10,10", "drag 20,30", "up 20,30"} : QStringList{"down 10,10"};
        EXPECT_EQ(pad.mouse, expected) << (take ? "taken" : "not taken");
    }
}

} // namespace
