// The details page and the search field in the guide: Return and Enter on the
// page make one editor a press, the star writes the favourite of the shown
// symbology and Back rebuilds Favorites, and a result chosen by a click
// shows its details.

#include "GuideWindowTestSupport.h"

#include "catalogue/EditorTable.h"
#include "editors/RegisterEditors.h"
#include "guide/grid/FavoriteStar.h"
#include "platform/forms/DesktopLabel.h"
#include "settings/Preferences.h"
#include "support/TestSupport.h"

#include <QApplication>

using namespace GuideTests;
using States = SymbologyGuideWindow::States;

namespace {

int OpenEditors()
{
    int count = 0;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible() && QLatin1String(widget->metaObject()->className()) == "BarcodeEAN13Win") {
            ++count;
        }
    }
    return count;
}

TEST_F(GuideWindowTest, ReturnAndEnterOnThePageMakeOneEditorAPress)
{
    const TestSupport::KeysLetGo keys;
    Editors::RegisterBuiltInEditorWindows();
    QStringList accessed;
    Zephral::SetLastAccessRecorder([&](const QString& name, const QDateTime&) { accessed << name; });
    SymbologyGuideWindow* guide = OpenGuide();
    guide->LoadDetails(Zephral::Symbology::Lookup(QStringLiteral("EAN-13")));
    ASSERT_EQ(guide->focusWidget(), guide->Details());
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    } presses[] = {{Qt::Key_Return, {}}, {Qt::Key_Enter, Qt::KeypadModifier}};
    int expected = 0;
    for (const auto& p : presses) {
        guide->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(guide));
        guide->Details()->SetFocus();
        QTest::keyClick(guide->Details(), p.key, p.modifiers);
        ++expected;
        EXPECT_EQ(OpenEditors(), expected) << QTest::toString(p.key);
        EXPECT_EQ(accessed.size(), expected) << QTest::toString(p.key);
    }
    Zephral::SetLastAccessRecorder({});
}

TEST_F(GuideWindowTest, TheStarWritesTheFavouriteAndBackRebuildsFavorites)
{
    // The favourites in the preferences, as the application keeps them.
    Zephral::SetSymbologyPreferenceStore({
        [](const QString& name) { return Preferences::Favorite(name); },
        [](const QString& name, bool value) { Preferences::SetFavorite(name, value); },
        [](const QString&) { return std::optional<QDateTime>(); },
        [](const QString&, const std::optional<QDateTime>&) {},
    });
    SymbologyGuideWindow* guide = OpenGuide();
    // Fresh preferences mark UPC-A.
    guide->SelectSectionWithText(QStringLiteral("Favorites"));
    ASSERT_EQ(VisibleTiles(guide), QStringList{"UPC-A"});
    guide->LoadDetails(Zephral::Symbology::Lookup(QStringLiteral("UPC-A")));
    FavoriteStar* star = guide->Details()->FavoriteStar1();
    EXPECT_TRUE(star->Value()) << "loaded from the flag";
    guide->LoadDetails(Zephral::Symbology::Lookup(QStringLiteral("EAN-8")));
    EXPECT_FALSE(star->Value());
    EXPECT_FALSE(Preferences::Favorite(QStringLiteral("EAN-8")));

    // Toggled on EAN-8, then on and off again on UPC-A: "Favorite_" + the name.
    QTest::mouseClick(star, Qt::LeftButton, {}, QPoint(16, 16));
    EXPECT_TRUE(Preferences::Favorite(QStringLiteral("EAN-8")));
    guide->LoadDetails(Zephral::Symbology::Lookup(QStringLiteral("UPC-A")));
    QTest::mouseClick(star, Qt::LeftButton, {}, QPoint(16, 16));
    EXPECT_FALSE(Preferences::Favorite(QStringLiteral("UPC-A")));
    QTest::keyClick(guide->Details(), Qt::Key_Escape);
    EXPECT_EQ(guide->State(), States::GridPage);
    EXPECT_EQ(VisibleTiles(guide), QStringList{"EAN-8"}) << "Favorites built anew";
    Zephral::SetSymbologyPreferenceStore({});
}

TEST_F(GuideWindowTest, AClickedResultShowsItsDetails)
{
    SymbologyGuideWindow* guide = OpenGuide();
    Guide::SearchField* field = guide->SymbologySearchField();
    field->SetFocus();
    QTest::keyClicks(field, QStringLiteral("code"));
    clock->Advance(500);
    ASSERT_TRUE(field->ResultsOpen());
    NimbiOverlayMenu* list = field->Overlay();
    // Code 128, Code 39 and Code 93 first (name begins), then QR Code (name contains).
    ASSERT_GE(list->Rows().size(), 4u);
    EXPECT_EQ(list->Rows()[3]->Row()->Name(), QStringLiteral("QR Code"));
    const QRectF fourth = list->Rows()[3]->ContentRectForRow;
    const QPoint at(int(fourth.center().x()), int(fourth.center().y()));
    QTest::mouseMove(list, at);
    QTest::mouseClick(list, Qt::LeftButton, {}, at);
    EXPECT_FALSE(field->ResultsOpen());
    EXPECT_EQ(guide->State(), States::DetailsPage);
    EXPECT_EQ(guide->Details()->Value(), Zephral::Symbology::Lookup(QStringLiteral("QR Code")));
    EXPECT_EQ(guide->Details()->TitleLabel()->Text(), QStringLiteral("QR Code"));
}

} // namespace
