/*
 * Exercises the two What's New windows: which of them opens for a recorded version, their layout
 * and texts once shown, and their colours under light and dark palettes. Most tests fetch a window
 * through Instance(), show it, read its controls or grabbed pixels, then close it so that a later
 * Instance() gives a fresh one. The open windows, the application palette and the macOS version
 * provider are shared by the whole process, so a test that changes one of them has to put it back,
 * or the tests after it start from the wrong state.
 */
#include "../AppTestSupport.h"

#include "app/windows/WhatsNewMajorWindow.h"
#include "app/windows/WhatsNewMinorWindow.h"
#include "platform/SystemVersion.h"
#include "platform/forms/DesktopButton.h"
#include "platform/forms/DesktopCanvas.h"
#include "platform/forms/DesktopLabel.h"
#include "platform/forms/DesktopOval.h"
#include "platform/forms/DesktopSeparator.h"
#include "platform/forms/SystemColors.h"

#include "app/ProjectResources.h"
#include "support/DarkAppearance.h"

#include <QApplication>
#include <QPainter>
#include <QPointer>
#include <QTest>

namespace {

using Platform::DesktopWindow;

// Closes windows of every class, not just the What's New ones. The version test relies on it
// between cases, as it expects exactly one window in the list.
void CloseAll()
{
    for (DesktopWindow* window : DesktopWindow::Windows()) {
        window->Close();
    }
}

// None also covers the case where only windows of other classes are open.
enum class Shown { None, Major, Minor };

// Walks the window list from its front and answers with the first What's New window it meets.
// qobject_cast gives null for any other class, so such windows are passed over, and with both
// kinds open the one nearer the front decides.
Shown FrontWhatsNew()
{
    for (DesktopWindow* window : DesktopWindow::Windows()) {
        if (qobject_cast<WhatsNewMajorWindow*>(window)) {
            return Shown::Major;
        }
        if (qobject_cast<WhatsNewMinorWindow*>(window)) {
            return Shown::Minor;
        }
    }
    return Shown::None;
}

// Sets the application palette to a light or dark one for the life of the object.
class PaletteScope {
public:
    // The palette in use is saved before the new one is set, so scopes can nest: the inner one
    // restores the outer one's palette, not the desktop's.
    explicit PaletteScope(bool dark) : mOriginal(QApplication::palette())
    {
        // Starting from a copy keeps the roles not named below as they were. setColor without a
        // group sets the active, inactive and disabled colours alike.
        QPalette palette = mOriginal;
        if (dark) {
            palette.setColor(QPalette::Window, QColor(40, 40, 40));
            palette.setColor(QPalette::WindowText, QColor(230, 230, 230));
            palette.setColor(QPalette::PlaceholderText, QColor(150, 150, 150));
            palette.setColor(QPalette::Mid, QColor(90, 90, 90));
        } else {
            // The four colours differ from each other and from the dark set, so a pixel or label
            // colour read later tells which role and which palette it came from.
            palette.setColor(QPalette::Window, QColor(236, 236, 236));
            palette.setColor(QPalette::WindowText, QColor(0, 0, 0));
            palette.setColor(QPalette::PlaceholderText, QColor(120, 120, 120));
            palette.setColor(QPalette::Mid, QColor(180, 180, 180));
        }
        QApplication::setPalette(palette);
    }
    ~PaletteScope() { QApplication::setPalette(mOriginal); }

private:
    QPalette mOriginal;
};

// An empty or unreadable version, or one from 26.2 on, shows nothing unless forced, and then the
// minor window. Versions below 26.1 get the major window and 26.1 the minor one, forced or not.
TEST(WhatsNew, ShowWhatsNewFollowsTheHighestRecordedVersion)
{
    struct Case {
        const char* max;
        bool force;
        Shown shown;
    };
    // "6" guards against comparing versions as text: there "6" sorts after "26.2" and would show
    // nothing, while as a number it is older and gets the major window.
    const Case cases[] = {
        {"", false, Shown::None},
        {"", true, Shown::Minor},
        {"6", false, Shown::Major},
        {"6", true, Shown::Major},
        {"25.3.0.400", false, Shown::Major},
        {"26.0.9", true, Shown::Major},
        {"26.1", false, Shown::Minor},
        {"26.1.0.480", true, Shown::Minor},
        {"26.2", false, Shown::None},
        {"26.2.0.527", true, Shown::Minor},
        {"27.0", false, Shown::None},
        {"27.0", true, Shown::Minor},
        {"junk", false, Shown::None},
        {"junk", true, Shown::Minor},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << '"' << c.max << "\" force " << c.force);
        // Each case has its own profile and App, so a version recorded by one case cannot decide
        // the next.
        AppTest::TemporaryProfile profile;
        App app;
        Preferences::Load(Preferences::UserDefaultsStore());
        // Set after the load, so that the case's value is the one in place when ShowWhatsNew
        // decides.
        Preferences::SetVersionHistoryMax(QString::fromLatin1(c.max));
        app.ShowWhatsNew(c.force);
        EXPECT_EQ(FrontWhatsNew(), c.shown);
        // A second request brings the same window forward.
        if (c.shown != Shown::None) {
            // Cases that show nothing are left out because front() needs a list that is not empty.
            // The same pointer proves the window was not replaced, and the size of 1 that no
            // second one was opened behind it.
            DesktopWindow* first = DesktopWindow::Windows().front();
            app.ShowWhatsNew(c.force);
            EXPECT_EQ(DesktopWindow::Windows().front(), first);
            EXPECT_EQ(DesktopWindow::Windows().size(), 1U);
        }
        CloseAll();
    }
}

TEST(WhatsNew, HelpWhatsNewIsDisabledWithAWhatsNewWindowInFront)
{
    AppTest::TemporaryProfile profile;
    App app;
    app.RegisterMenuHandlers();
    Preferences::Load(Preferences::UserDefaultsStore());
    Platform::MenuItem* item = MainMenu::HelpWhatsNew();
    ASSERT_TRUE(item);
    // A plain window gives the enabled state something to be measured against: the item must go
    // grey because of the kind of window in front, not because a window is open at all.
    auto* other = DesktopWindow::Create<DesktopWindow>();
    other->Show();
    // Called by hand after each change of window, so the item's state does not depend on when the
    // desktop delivers its activation events.
    Platform::DesktopMenuBar::FrontmostWindowChanged();
    EXPECT_TRUE(item->Enabled());
    // The casts give both elements one type, which the braced list needs. Both windows are made
    // before the first pass, but each is shown only in its own.
    for (DesktopWindow* window : {static_cast<DesktopWindow*>(WhatsNewMinorWindow::Instance()),
                                  static_cast<DesktopWindow*>(WhatsNewMajorWindow::Instance())}) {
        window->Show();
        Platform::DesktopMenuBar::FrontmostWindowChanged();
        EXPECT_FALSE(item->Enabled()) << window->metaObject()->className();
        // File > Close closes it and counts as handled.
        EXPECT_TRUE(window->RunMenuHandler(QStringLiteral("FileClose")));
        EXPECT_TRUE(window->IsClosed());
        // Delivers what the close has queued before the plain window comes forward again. The item
        // must then be enabled, so the second pass starts from the same state as the first.
        QCoreApplication::processEvents();
        other->Show();
        Platform::DesktopMenuBar::FrontmostWindowChanged();
        EXPECT_TRUE(item->Enabled());
    }
    CloseAll();
}

TEST(WhatsNew, TheMinorWindowAfterOpening)
{
    // A QPointer turns null when its window is destroyed, where a plain pointer would dangle.
    QPointer<WhatsNewMinorWindow> window = WhatsNewMinorWindow::Instance();
    EXPECT_EQ(WhatsNewMinorWindow::Instance(), window.data());
    window->Show();
    EXPECT_EQ(window->Title(), QStringLiteral("What\u2019s New in Tessaly"));
    EXPECT_EQ(window->Width(), 800);
    EXPECT_EQ(window->Height(), 528);
    EXPECT_FALSE(window->Resizeable());
    EXPECT_FALSE(window->HasMaximizeButton());
    EXPECT_TRUE(window->HasMinimizeButton());
    // An ASSERT, because the loop below reads the controls at 0 to 11 and must not run with fewer.
    ASSERT_EQ(window->ControlCount(), 12);
    const char* order[] = {"TitleLabel",
                           "Separator1",
                           "FeatureDescription1",
                           "AppIcon",
                           "Oval1",
                           "FeatureDescription2",
                           "Oval2",
                           "FeatureDescription3",
                           "Oval3",
                           "FeatureDescription4",
                           "Oval4",
                           "ContinueButton"};
    for (std::int64_t i = 0; i < 12; ++i) {
        EXPECT_EQ(Platform::AsControl(window->ControlAt(i))->Name(), QString::fromLatin1(order[i]));
    }
    // The icon and the title moved 10 and 5 down as the window opened.
    EXPECT_EQ(window->AppIcon()->Top(), 30);
    // With the shifts taken off, the form's own places are 20 for the icon and 160 for the title.
    EXPECT_EQ(window->TitleLabel()->Top(), 165);
    EXPECT_EQ(window->TitleLabel()->Text(), QStringLiteral("What\u2019s New in Tessaly"));
    const char* features[] = {"New \u201CBarcode Camera\u201D tool to scan and recreate barcodes",
                              "Improved Data Matrix GS1 element string validation", "Broad performance improvements",
                              "Improved barcode reports"};
    for (int k = 1; k <= 4; ++k) {
        SCOPED_TRACE(k);
        Platform::DesktopLabel* line = window->FeatureDescription(k);
        Platform::DesktopOval* dot = window->Oval(k);
        // The first text holds curly quotes, which take several bytes in UTF-8, so fromLatin1
        // would garble it.
        EXPECT_EQ(line->Text(), QString::fromUtf8(features[k - 1]));
        // The tops are 272, 324, 376 and 428. Each dot sits 5 lower and 20 to the left, so the
        // first is at 277.
        EXPECT_EQ(line->Top(), 272 + 52 * (k - 1));
        EXPECT_EQ(dot->Top(), line->Top() + 5);
        EXPECT_EQ(dot->Left(), line->Left() - 20);
        // The desktop's secondary label colour, shared by the dot and its line.
        EXPECT_EQ(line->TextColor().PaletteRole(), QPalette::PlaceholderText);
        EXPECT_EQ(dot->FillColor(), line->TextColor());
        EXPECT_EQ(dot->BorderColor().Value(), QColor(0, 0, 0));
    }
    EXPECT_EQ(window->TitleLabel()->TextColor().Value(), QColor(0, 0, 0));
    EXPECT_EQ(window->ContinueButton()->Caption(), QStringLiteral("Continue"));
    EXPECT_EQ(window->ContinueButton()->Left(), 300);
    EXPECT_EQ(window->ContinueButton()->Top(), 490);
    EXPECT_TRUE(window->ContinueButton()->Default());
    // Without a macOS version the icon keeps the picture it was made with.
    EXPECT_EQ(window->AppIcon()->Backdrop(), ProjectResources::AppIcon128());
    // Return presses Continue, which closes the window; the next one is new.
    QTest::keyClick(window, Qt::Key_Return);
    EXPECT_TRUE(window->IsClosed());
    WhatsNewMinorWindow* next = WhatsNewMinorWindow::Instance();
    next->Show();
    // A window that kept its shifted icon and was opened again would have it at 40.
    EXPECT_EQ(next->AppIcon()->Top(), 30) << "moved once from the form's place, not twice";
    next->Close();
}

// The feature lines stand evenly: the space from one line's text to the next
// line is the same for every item, whether a line wraps or not.
TEST(WhatsNew, TheMinorWindowsLinesAreEvenlySpaced)
{
    QPointer<WhatsNewMinorWindow> window = WhatsNewMinorWindow::Instance();
    window->Show();
    std::vector<int> gaps;
    for (int k = 1; k < 4; ++k) {
        Platform::DesktopLabel* line = window->FeatureDescription(k);
        // Measures the text at the label's width rather than taking the label's height, which may
        // leave room below the text. With tops 52 apart, a text 20 high leaves a gap of 32.
        const int textBottom = static_cast<int>(line->Top()) + line->heightForWidth(static_cast<int>(line->Width()));
        gaps.push_back(static_cast<int>(window->FeatureDescription(k + 1)->Top()) - textBottom);
        EXPECT_LE(line->heightForWidth(static_cast<int>(line->Width())), line->Height()) << k << " is cut";
    }
    for (int gap : gaps) {
        // One pixel of tolerance, as the tops and text heights are whole numbers.
        EXPECT_NEAR(gap, gaps.front(), 1);
        EXPECT_GT(gap, 10);
    }
    window->Close();
}

TEST(WhatsNew, TheMinorIconTakesTheNewPictureFromMacOS26On)
{
    struct Case {
        const char* version; // empty: no macOS version
        bool glass;
    };
    // 26 and 26.0 stand on the boundary and already take the new picture; 15.7 is the nearest case
    // below it.
    const Case cases[] = {{"", false},    {"10.15.7", false}, {"15.7", false}, {"26", true},
                          {"26.0", true}, {"26.0.1", true},   {"26.1", true},  {"27", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        // An empty string becomes no version at all rather than an empty QVersionNumber, so the
        // case covers a system that is not macOS.
        const std::optional<QVersionNumber> version =
            *c.version ? std::optional(QVersionNumber::fromString(QString::fromLatin1(c.version))) : std::nullopt;
        // Set before the window is made and shown, so that it opens under this version. The lambda
        // holds a copy because the provider stays in place after this pass's variable is gone.
        Platform::SystemVersion::SetMacOSProvider([version] { return version; });
        WhatsNewMinorWindow* window = WhatsNewMinorWindow::Instance();
        window->Show();
        EXPECT_EQ(window->AppIcon()->Backdrop(),
                  c.glass ? ProjectResources::AppIconLiquidGlass128() : ProjectResources::AppIcon128());
        window->Close();
    }
    // Without this the last case's 27 would stay in force, and later tests that expect the
    // ordinary icon would get the new one.
    Platform::SystemVersion::SetMacOSProvider({});
}

TEST(WhatsNew, TheMajorWindowAfterOpening)
{
    QPointer<WhatsNewMajorWindow> window = WhatsNewMajorWindow::Instance();
    window->Show();
    EXPECT_EQ(window->Title(), QStringLiteral("What\u2019s New in Tessaly"));
    EXPECT_EQ(window->Width(), 800);
    EXPECT_EQ(window->Height(), 611);
    ASSERT_EQ(window->ControlCount(), 21);
    EXPECT_EQ(window->TitleLabel()->Top(), 30);
    struct Row {
        const char* picture;
        const char* title;
        const char* description;
    };
    // The picture numbers skip 02 and 04, so each name is written out instead of being worked out
    // from the row.
    const Row rows[] = {
        {"Whats_New_Major_WindowIcons01", "New UI, Symbology Guide, and Architecture",
         "Complete redesign, Dark Mode support, built for Apple Silicon"},
        {"Whats_New_Major_WindowIcons03", "Text and Finishing",
         "Automatic metric kerning, additional text options, border colors"},
        {"Whats_New_Major_WindowIcons05", "Physical Preview",
         "Preview barcodes on object mockups in real-world scenes"},
        {"Whats_New_Major_WindowIcons06", "Merge Fields", "Customize text objects in Vantrel output via merge fields"},
        {"Whats_New_Major_WindowIcons07", "New Symbologies", "Data Matrix, PDF417, and the DataBar family"},
        {"Whats_New_Major_WindowIcons08", "Hundreds of Enhancements",
         "PNG output, data field format validation, PDF support, and more"},
    };
    for (int k = 1; k <= 6; ++k) {
        SCOPED_TRACE(k);
        const Row& row = rows[k - 1];
        // Rows are 72 apart: 124, 196, 268, 340, 412 and 484. The first description is at 150.
        const int top = 124 + 72 * (k - 1);
        EXPECT_EQ(window->Icon(k)->Top(), top);
        EXPECT_EQ(window->Icon(k)->Backdrop(), ProjectResources::Picture(QString::fromLatin1(row.picture)));
        EXPECT_EQ(window->FeatureTitle(k)->Top(), top);
        EXPECT_EQ(window->FeatureTitle(k)->Text(), QString::fromLatin1(row.title));
        EXPECT_EQ(window->FeatureTitle(k)->FontSize(), 20);
        EXPECT_TRUE(window->FeatureTitle(k)->Bold());
        EXPECT_EQ(window->FeatureTitle(k)->TextColor().Value(), QColor(0, 0, 0));
        EXPECT_EQ(window->FeatureDescription(k)->Top(), top + 26);
        EXPECT_EQ(window->FeatureDescription(k)->Text(), QString::fromLatin1(row.description));
        EXPECT_EQ(window->FeatureDescription(k)->TextColor().PaletteRole(), QPalette::PlaceholderText);
        // Tab order is creation order: icon, title, description per row.
        EXPECT_EQ(window->Icon(k)->TabIndex(), 3 * k - 1);
    }
    EXPECT_EQ(window->ContinueButton()->Top(), 573);
    EXPECT_EQ(window->ContinueButton()->TabIndex(), 20);
    window->ContinueButton()->Press();
    EXPECT_TRUE(window->IsClosed());
}

// The window's drawing area as a picture: white above the band in the light
// appearance, the band's line in the separator colour, the band itself not painted.
TEST(WhatsNew, EachWindowPaintsItsBandInLightAndDarkAppearance)
{
    struct Case {
        bool dark;
        QColor above;
        QColor line;
    };
    // Above the band the light case expects pure white, not the palette's window colour of 236. In
    // the dark case it is the window colour itself, so there only the line sets the band apart.
    const Case cases[] = {{false, QColor(255, 255, 255), QColor(180, 180, 180)},
                          {true, QColor(40, 40, 40), QColor(90, 90, 90)}};
    for (const Case& c : cases) {
        PaletteScope palette(c.dark);
        const QColor background = QApplication::palette().color(QPalette::Window);
        for (DesktopWindow* window : {static_cast<DesktopWindow*>(WhatsNewMinorWindow::Instance()),
                                      static_cast<DesktopWindow*>(WhatsNewMajorWindow::Instance())}) {
            SCOPED_TRACE(testing::Message() << window->metaObject()->className() << (c.dark ? " dark" : " light"));
            window->Show();
            // grab() renders the widget into a picture of its own, so other windows on the screen
            // cannot cover the pixels read below.
            const QImage picture = window->ContentArea()->grab().toImage();
            const int h = static_cast<int>(window->Height());
            // The line is at 482 in the minor window, 528 high, and at 565 in the major one, 611
            // high. Both put it 8 above the Continue button.
            const int y = h - 46;
            EXPECT_EQ(picture.pixelColor(QPoint(5, 5)), c.above);
            EXPECT_EQ(picture.pixelColor(QPoint(5, y - 1)), c.above);
            EXPECT_EQ(picture.pixelColor(QPoint(0, y)), c.line);
            EXPECT_EQ(picture.pixelColor(QPoint(798, y)), c.line);
            EXPECT_EQ(picture.pixelColor(QPoint(799, y)), background) << "the line ends at the width minus 1";
            EXPECT_EQ(picture.pixelColor(QPoint(5, y + 1)), background);
            EXPECT_EQ(picture.pixelColor(QPoint(5, h - 2)), background);
            window->Close();
        }
    }
}

TEST(WhatsNew, TheDescriptionsFollowAnAppearanceChange)
{
    // Fixes the starting colours whatever the desktop's palette is, and comes back when the inner
    // dark scope ends.
    PaletteScope light(false);
    WhatsNewMajorWindow* window = WhatsNewMajorWindow::Instance();
    window->Show();
    EXPECT_EQ(window->FeatureDescription(1)->palette().color(QPalette::WindowText), QColor(120, 120, 120));
    {
        PaletteScope dark(true);
        // The palette change alone recolours them, before any paint.
        // A grey already legible on this window stays as the desktop gives it.
        EXPECT_EQ(window->FeatureDescription(1)->palette().color(QPalette::WindowText), QColor(150, 150, 150));
        EXPECT_EQ(window->FeatureTitle(1)->palette().color(QPalette::WindowText), QColor(230, 230, 230));
    }
    window->Close();
}

TEST(WhatsNew, TheColourAccessorsFallBackForAnUnknownName)
{
    EXPECT_EQ(Platform::SystemColors::NamedOr(
                  QStringLiteral("noSuchColor"),
                  [] { return Platform::ColorGroup(QColor(128, 128, 128), QColor(160, 160, 160)); }),
              Platform::ColorGroup(QColor(128, 128, 128), QColor(160, 160, 160)));
    // The accessors give palette roles rather than fixed colours, which is what lets the labels
    // and the band's line follow a change of palette.
    EXPECT_EQ(WhatsNewWindow::secondaryLabelColor().PaletteRole(), QPalette::PlaceholderText);
    EXPECT_EQ(WhatsNewWindow::separatorColor().PaletteRole(), QPalette::Mid);
}

} // namespace

// Under the dark palette every text of both windows is legible: the heading and
// the feature titles in the palette's text colour, the feature lines raised from
// the desktop's secondary grey where that stands too close to the window.
TEST(WhatsNew, EveryTextIsLegibleInTheDarkAppearance)
{
    DarkAppearance::Scope dark;
    for (DesktopWindow* window : {static_cast<DesktopWindow*>(WhatsNewMinorWindow::Instance()),
                                  static_cast<DesktopWindow*>(WhatsNewMajorWindow::Instance())}) {
        SCOPED_TRACE(window->metaObject()->className());
        window->Show();
        // Joined into one string so that a failure prints the offending texts, not just their
        // number.
        EXPECT_EQ(DarkAppearance::IllegibleTexts(window).join(QStringLiteral(", ")).toStdString(), "");
        auto* whatsNew = static_cast<WhatsNewWindow*>(window);
        const QColor background = QApplication::palette().color(QPalette::Window);
        EXPECT_GE(DarkAppearance::ContrastRatio(whatsNew->TitleLabel()->TextColor().Value(), background),
                  DarkAppearance::kLegible);
        EXPECT_GE(DarkAppearance::ContrastRatio(whatsNew->FeatureDescription(1)->TextColor().Value(), background),
                  DarkAppearance::kLegible);
        window->Close();
    }
}

// The feature lines, read from the window's pixels, stand out from the colour
// drawn behind them in both dark palettes: the KDE-like opaque one, and the
// GTK one whose secondary text is its text colour half transparent.
TEST(WhatsNew, TheFeatureLinesAreLegibleOnTheBackgroundAsDrawn)
{
    QPalette gtk = QApplication::palette();
    for (const auto group : {QPalette::Active, QPalette::Inactive}) {
        gtk.setColor(group, QPalette::Window, QColor(0x32, 0x32, 0x32));
        gtk.setColor(group, QPalette::Button, QColor(0x32, 0x32, 0x32));
        gtk.setColor(group, QPalette::Base, QColor(0x24, 0x24, 0x24));
        gtk.setColor(group, QPalette::Mid, QColor(0x26, 0x26, 0x26));
        gtk.setColor(group, QPalette::WindowText, QColor(0xf0, 0xf0, 0xf0));
        gtk.setColor(group, QPalette::Text, QColor(0xf0, 0xf0, 0xf0));
        gtk.setColor(group, QPalette::ButtonText, QColor(0xf0, 0xf0, 0xf0));
        // Alpha 0x80 is about half: drawn unchanged over the window's 0x32, this text comes out
        // near 145, not 240. The colour alone would overstate the contrast, hence the reading of
        // pixels.
        gtk.setColor(group, QPalette::PlaceholderText, QColor(0xf0, 0xf0, 0xf0, 0x80));
    }
    const std::pair<const char*, QPalette> palettes[] = {{"KDE", DarkAppearance::DarkPalette()}, {"GTK", gtk}};
    // Takes its copy before the loop sets the first palette, and puts it back however the test
    // ends.
    struct Restore {
        QPalette original = QApplication::palette();
        ~Restore() { QApplication::setPalette(original); }
    } restore;
    for (const auto& [name, palette] : palettes) {
        QApplication::setPalette(palette);
        for (DesktopWindow* window : {static_cast<DesktopWindow*>(WhatsNewMinorWindow::Instance()),
                                      static_cast<DesktopWindow*>(WhatsNewMajorWindow::Instance())}) {
            SCOPED_TRACE(std::string(name) + " " + window->metaObject()->className());
            window->Show();
            const QImage picture = window->grab().toImage();
            const int lines = qobject_cast<WhatsNewMinorWindow*>(window) ? 4 : 6;
            for (int number = 1; number <= lines; ++number) {
                SCOPED_TRACE(number);
                const QWidget* line = static_cast<WhatsNewWindow*>(window)->FeatureDescription(number);
                // In the window's coordinates, to match a picture grabbed from the whole window.
                const QRect place(line->mapTo(window, QPoint(0, 0)), line->size());
                // The label draws no background: its corner shows what lies behind the text.
                const QColor behind = picture.pixelColor(place.topLeft());
                // 1 is the lowest contrast ratio, that of two equal colours. The highest over the
                // label is kept because smoothed glyph edges are blends, and only the core of a
                // stroke shows the full text colour.
                double best = 1;
                // QRect's bottom() and right() are the last row and column inside it, so the loops
                // include them.
                for (int y = place.top(); y <= place.bottom(); ++y) {
                    for (int x = place.left(); x <= place.right(); ++x) {
                        best = std::max(best, DarkAppearance::ContrastRatio(picture.pixelColor(x, y), behind));
                    }
                }
                EXPECT_GE(best, DarkAppearance::kLegible) << "on " << behind.name().toStdString();
            }
            window->Close();
        }
    }
}
