// The search field as the user types in it: the typing delay on a manual
// clock, the list under the field, the keys while it is open, choosing a row
// and the ways the list closes.

#include "SearchTestSupport.h"

#include "guide/NimbiSearchControl.h"
#include "platform/Timer.h"
#include "platform/forms/DesktopWindow.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

using namespace SearchTests;

namespace {

class SearchFieldTest : public ::testing::Test {
protected:
    InjectedDisplays displays{{{0, 0, 4000, 3000, 0, 0, 3000}}};
    Platform::ManualTimerClock clock;
    Platform::DesktopWindow* window = nullptr;
    NimbiSearchControl* field = nullptr;
    Platform::DesktopTextField* other = nullptr;
    QStringList searched;
    QStringList results = {"EAN-13", "EAN-8", "UPC-A"};
    bool accept = true;
    std::vector<Platform::DesktopMenuItem> pressed;

    void SetUp() override
    {
        window = Platform::DesktopWindow::Create<Platform::DesktopWindow>();
        window->SetContentSize(600, 400);
        field = new NimbiSearchControl;
        window->AddControl(field);
        field->SetBounds(20, 40, 210, 30);
        other = new Platform::DesktopTextField;
        window->AddControl(other);
        other->SetBounds(20, 200, 100, 24);
        field->Search = [this](SearchResultMenu& menu) {
            searched << field->Text();
            for (int i = 0; i < results.size(); ++i) {
                menu.AddMenu(Platform::DesktopMenuItem(results[i], QVariant(i * 10), i));
            }
            return accept;
        };
        QObject::connect(field, &NimbiSearchControl::ResultPressed,
                         [this](const Platform::DesktopMenuItem& item) { pressed.push_back(item); });
        window->Show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        field->SetFocus();
    }
    void TearDown() override
    {
        window->Close();
        delete window;
    }
    void Type(const QString& text) { QTest::keyClicks(field, text); }
};

TEST_F(SearchFieldTest, OneSearch500MillisecondsAfterTheLastKeystroke)
{
    Type(QStringLiteral("e"));
    clock.Advance(300);
    Type(QStringLiteral("a"));
    clock.Advance(300);
    Type(QStringLiteral("n"));
    clock.Advance(499);
    EXPECT_TRUE(searched.isEmpty());
    EXPECT_FALSE(field->ResultsOpen());
    clock.Advance(1);
    EXPECT_EQ(searched, QStringList{"ean"});
    ASSERT_TRUE(field->ResultsOpen());
    clock.Advance(5000);
    EXPECT_EQ(searched, QStringList{"ean"}) << "one search per pause";

    // The list hangs from the field's bottom-left corner, one point up, as wide as the field.
    const QPoint corner = field->mapToGlobal(QPoint(0, field->height() - 1));
    EXPECT_EQ(field->Overlay()->Left(), corner.x());
    EXPECT_EQ(field->Overlay()->Top(), corner.y());
    EXPECT_EQ(field->Overlay()->Width(), field->width());
    ASSERT_EQ(field->Overlay()->Rows().size(), 3u);
    EXPECT_EQ(field->Overlay()->Rows()[0]->Row()->Name(), QStringLiteral("EAN-13"));
    EXPECT_EQ(field->Overlay()->Rows()[0]->Row()->Width(), 210 - 12);
    EXPECT_EQ(QApplication::focusWidget(), field) << "the focus stays in the field";
}

TEST_F(SearchFieldTest, TheKeysWorkTheOpenList)
{
    // With the list closed, Down and Return are the field's: Return searches at once.
    QTest::keyClick(field, Qt::Key_Down);
    EXPECT_TRUE(searched.isEmpty());
    Type(QStringLiteral("upc"));
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(searched, QStringList{"upc"});
    ASSERT_TRUE(field->ResultsOpen());
    // Open: Return with nothing highlighted chooses nothing; Down, Down, Up, Enter chooses row 1.
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_TRUE(pressed.empty());
    EXPECT_TRUE(field->ResultsOpen());
    QTest::keyClick(field, Qt::Key_Down);
    QTest::keyClick(field, Qt::Key_Down);
    QTest::keyClick(field, Qt::Key_Up);
    EXPECT_EQ(field->Overlay()->HoverRow(), 0);
    QTest::keyClick(field, Qt::Key_Down);
    QTest::keyClick(field, Qt::Key_Enter, Qt::KeypadModifier);
    ASSERT_EQ(pressed.size(), 1u);
    EXPECT_EQ(pressed[0].Text(), QStringLiteral("EAN-8"));
    EXPECT_EQ(pressed[0].Tag(), QVariant(10)) << "the very item the holder added";
    EXPECT_FALSE(field->ResultsOpen());
    EXPECT_EQ(field->Text(), QStringLiteral("upc"));
    EXPECT_EQ(QApplication::focusWidget(), field);

    // A click on a row chooses it.
    QTest::keyClick(field, Qt::Key_Return);
    ASSERT_TRUE(field->ResultsOpen());
    NimbiOverlayMenu* list = field->Overlay();
    QTest::mouseMove(list, QPoint(40, 6 + list->Rows()[2]->Row()->Height() * 2 + 5));
    QTest::mouseClick(list, Qt::LeftButton, {}, QPoint(40, 6 + list->Rows()[2]->Row()->Height() * 2 + 5));
    ASSERT_EQ(pressed.size(), 2u);
    EXPECT_EQ(pressed[1].Text(), QStringLiteral("UPC-A"));

    // A holder's KeyDown that takes Down keeps it from the list.
    QTest::keyClick(field, Qt::Key_Return);
    field->KeyDown = [](const QString& key) { return key == QString(QChar(31)); };
    QTest::keyClick(field, Qt::Key_Down);
    EXPECT_EQ(field->Overlay()->HoverRow(), -1);
}

TEST_F(SearchFieldTest, WaysTheListCloses)
{
    const struct {
        const char* what;
        std::function<void()> act;
        QString textAfter;
    } cases[] = {
        {"the text cleared", [&] { field->SetText(QString()); }, QString()},
        {"Escape empties the field", [&] { QTest::keyClick(field, Qt::Key_Escape); }, QString()},
        {"the focus lost", [&] { other->SetFocus(); }, QStringLiteral("ean")},
        {"CloseResults", [&] { field->CloseResults(); }, QStringLiteral("ean")},
    };
    for (const auto& c : cases) {
        field->SetFocus();
        field->SetText(QStringLiteral("ean"));
        clock.Advance(500);
        ASSERT_TRUE(field->ResultsOpen()) << c.what;
        c.act();
        EXPECT_FALSE(field->ResultsOpen()) << c.what;
        EXPECT_EQ(field->Text(), c.textAfter) << c.what;
        const int searches = searched.size();
        clock.Advance(1000);
        EXPECT_EQ(searched.size(), searches) << c.what << ": no search follows";
    }

    // Back in a field with text, the list comes back 500 ms later.
    other->SetFocus();
    field->SetFocus();
    clock.Advance(499);
    EXPECT_FALSE(field->ResultsOpen());
    clock.Advance(1);
    EXPECT_TRUE(field->ResultsOpen());

    // A refused search, or one that finds nothing, closes the list.
    accept = false;
    field->SetText(QStringLiteral("eans"));
    clock.Advance(500);
    EXPECT_FALSE(field->ResultsOpen());
    EXPECT_EQ(field->BaseMenu().Count(), 3) << "a refused search keeps the last menu";
    accept = true;
    field->SetText(QStringLiteral("ean"));
    clock.Advance(500);
    ASSERT_TRUE(field->ResultsOpen());
    results.clear();
    field->SetText(QStringLiteral("zzz"));
    clock.Advance(500);
    EXPECT_FALSE(field->ResultsOpen());
    field->Search = {};
    field->SetText(QStringLiteral("x"));
    clock.Advance(500);
    EXPECT_FALSE(field->ResultsOpen()) << "no handler, no list";
}

} // namespace

namespace {

TEST_F(SearchFieldTest, TheOpenListFollowsTheWindowAndTheAppearance)
{
    field->WindowDidMove(); // closed: nothing to move
    Type(QStringLiteral("ean"));
    clock.Advance(500);
    ASSERT_TRUE(field->ResultsOpen());
    NimbiOverlayMenu* list = field->Overlay();
    window->move(window->pos() + QPoint(30, 20));
    QTest::qWait(0);
    field->WindowDidMove();
    const QPoint corner = field->mapToGlobal(QPoint(0, field->height() - 1));
    EXPECT_EQ(QPoint(int(list->Left()), int(list->Top())), corner);
    EXPECT_EQ(list->Rows().size(), 3u) << "moved, not rebuilt";
    // An appearance switch draws every row anew.
    const int before = list->Rows()[0]->RowRenders();
    field->AppearanceChanged();
    EXPECT_EQ(list->Rows()[0]->RowRenders(), before + 1);
    EXPECT_TRUE(field->ResultsOpen());
}

// Run on an X server too: the list window is shown for real and must leave
// the field's window active and the focus in the field.
TEST_F(SearchFieldTest, TheListNeverActivatesOrTakesTheFocus)
{
    QTest::mouseMove(window, QPoint(500, 350)); // the pointer away from where the list opens
    Type(QStringLiteral("ean"));
    clock.Advance(500);
    ASSERT_TRUE(field->ResultsOpen());
    NimbiOverlayMenu* list = field->Overlay();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(list));
    QCoreApplication::processEvents();
    EXPECT_FALSE(list->isActiveWindow());
    EXPECT_EQ(QApplication::activeWindow(), window);
    EXPECT_EQ(QApplication::focusWidget(), field);
    EXPECT_TRUE(list->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus));
    QTest::keyClick(field, Qt::Key_Down);
    QTest::keyClick(field, Qt::Key_Return);
    ASSERT_EQ(pressed.size(), 1u);
    EXPECT_EQ(pressed[0].Text(), QStringLiteral("EAN-13"));
    EXPECT_EQ(QApplication::activeWindow(), window);
}

} // namespace
