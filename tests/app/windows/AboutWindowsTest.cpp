#include "../AppTestSupport.h"

#include "app/AboutWindow.h"
#include "app/AppVersion.h"
#include "app/WebSite.h"
#include "app/windows/AboutBasicWindow.h"
#include "app/windows/AboutExtendedWindow.h"
#include "app/windows/AboutLayout.h"
#include "platform/forms/DesktopButton.h"
#include "platform/forms/DesktopCanvas.h"
#include "platform/forms/DesktopLabel.h"
#include "support/TestSupport.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QMenu>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>

namespace {

using Platform::DesktopWindow;

// Sets the About box's documents for the life of the object, then clears them.
class Documents {
public:
    // Both documents are set in full, so an empty argument also clears what an earlier test left
    // behind. The choice of window is made when the box is shown, so the object must exist before
    // that.
    Documents(const QString& acknowledgmentsURL, const QString& acknowledgmentsFile, const QString& licenseURL,
              const QString& licenseFile)
    {
        AboutWindow::SetDocumentURL(AboutWindow::Document::Acknowledgments, acknowledgmentsURL);
        AboutWindow::SetDocumentFile(AboutWindow::Document::Acknowledgments, acknowledgmentsFile);
        AboutWindow::SetDocumentURL(AboutWindow::Document::LicenseAgreement, licenseURL);
        AboutWindow::SetDocumentFile(AboutWindow::Document::LicenseAgreement, licenseFile);
    }
    // Clears the settings and does not put earlier ones back, so two of these objects should not
    // be nested.
    ~Documents()
    {
        AboutWindow::SetDocumentURL(AboutWindow::Document::Acknowledgments, {});
        AboutWindow::SetDocumentFile(AboutWindow::Document::Acknowledgments, {});
        AboutWindow::SetDocumentURL(AboutWindow::Document::LicenseAgreement, {});
        AboutWindow::SetDocumentFile(AboutWindow::Document::LicenseAgreement, {});
    }
};

// Closes all windows in the list and not just the About box, so a test's own document windows go
// too.
void CloseAll()
{
    for (DesktopWindow* window : DesktopWindow::Windows()) {
        window->Close();
    }
}

TEST(AboutBox, TheDisplayedVersion)
{
    struct Case {
        AboutWindow::VersionValues values;
        const char* shown;
    };
    // A text in the first value is shown as it stands, and the numbers after it are then ignored:
    // "1.0b" wins over 9, 9, 9. With an empty text the numbers are joined, the third only when it
    // is above 0. The last value follows in brackets, again only when above 0, so -2 and -1 leave
    // plain "3.1".
    const Case cases[] = {
        {{"26.2", 26, 2, 0, 527}, "26.2 (527)"},
        {{"", 26, 2, 0, 527}, "26.2 (527)"},
        {{"", 3, 1, 4, 0}, "3.1.4"},
        {{"", 3, 1, 0, 0}, "3.1"},
        {{"", 3, 1, -2, -1}, "3.1"},
        {{"1.0b", 9, 9, 9, 0}, "1.0b"},
        {{"1.0b", 9, 9, 9, 12}, "1.0b (12)"},
        {{"26.2", 26, 2, 5, 527}, "26.2 (527)"},
        {{"", 1000, 20000, 3, 1234567}, "1000.20000.3 (1234567)"}, // no grouping separators
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        EXPECT_EQ(AboutWindow::DisplayVersion(c.values), QString::fromLatin1(c.shown));
    }
    // Without an argument the application's own version is used, so this text has to change along
    // with it.
    EXPECT_EQ(AboutWindow::DisplayVersion(), QStringLiteral("26.2 (527)"));
}

TEST(AboutBox, TheWindowChoiceAndTheButtonArrangement)
{
    // The right-hand place, at 411, belongs to the licence button. The acknowledgments button
    // stands to its left at 251, and moves to 411 when the licence button is hidden. In the first
    // case no such button exists and ackLeft is not read.
    struct Case {
        const char* ackURL;
        const char* ackFile;
        const char* licURL;
        bool extended;
        bool ackVisible, licVisible;
        std::int64_t ackLeft;
    };
    // A file that is set counts, whether or not it exists.
    const Case cases[] = {
        {"", "", "", false, false, false, 251},
        {"", "", "https://tessaly.invalid/app/links/desktop/about/license", true, false, true, 251},
        {"https://tessaly.invalid/thanks", "", "", true, true, false, 411},
        {"", "/no/such/file.pdf", "", true, true, false, 411},
        {"https://tessaly.invalid/thanks", "", "https://tessaly.invalid/license", true, true, true, 251},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.ackURL << "|" << c.ackFile << "|" << c.licURL);
        // Made anew in each round, so the documents of one case are cleared before the next is
        // set.
        Documents documents(QString::fromLatin1(c.ackURL), QString::fromLatin1(c.ackFile),
                            QString::fromLatin1(c.licURL), {});
        AboutWindow::Show(nullptr);
        ASSERT_FALSE(DesktopWindow::Windows().empty());
        DesktopWindow* front = DesktopWindow::Windows().front();
        // With no document set there is nothing for a button to open, and the basic window is
        // shown.
        if (!c.extended) {
            EXPECT_TRUE(qobject_cast<AboutBasicWindow*>(front));
            CloseAll();
            continue;
        }
        auto* window = qobject_cast<AboutExtendedWindow*>(front);
        ASSERT_TRUE(window);
        AboutWindow::Show(nullptr);
        EXPECT_EQ(DesktopWindow::Windows().size(), 1U) << "an open About box is shown again, never a second";
        EXPECT_EQ(window->AcknowledgmentsButton()->Visible(), c.ackVisible);
        EXPECT_EQ(window->LicenseAgreementButton()->Visible(), c.licVisible);
        EXPECT_EQ(window->AcknowledgmentsButton()->Left(), c.ackLeft);
        EXPECT_EQ(window->LicenseAgreementButton()->Left(), 411);
        CloseAll();
    }
    // Neither, asked for the extended window directly: no button at all.
    Documents none({}, {}, {}, {});
    AboutWindow::ShowExtended(nullptr);
    auto* bare = qobject_cast<AboutExtendedWindow*>(DesktopWindow::Windows().front());
    ASSERT_TRUE(bare);
    EXPECT_FALSE(bare->AcknowledgmentsButton()->Visible());
    EXPECT_FALSE(bare->LicenseAgreementButton()->Visible());
    CloseAll();
}

TEST(AboutBox, TheIconFit)
{
    struct Case {
        double gw, gh, pw, ph;
        QRectF drawn;
    };
    // The picture is scaled by one factor to fit the area, up as well as down, and centred: 256 by
    // 128 in 64 by 64 is scaled by 1/4 to 64 by 32, which leaves 16 above. No side falls below 1:
    // 1024 by 2 would be 0.125 high, is raised to 1 and sits at 31.5. An area of 0 by 0 still
    // gives a rectangle of 1 by 1, centred on the origin.
    const Case cases[] = {
        {64, 64, 512, 512, {0, 0, 64, 64}},   {64, 64, 128, 128, {0, 0, 64, 64}},
        {64, 64, 32, 32, {0, 0, 64, 64}},     {64, 64, 256, 128, {0, 16, 64, 32}},
        {64, 64, 128, 256, {16, 0, 32, 64}},  {64, 64, 1024, 2, {0, 31.5, 64, 1}},
        {65, 64, 128, 128, {0.5, 0, 64, 64}}, {220, 220, 512, 384, {0, 27.5, 220, 165}},
        {0, 0, 512, 512, {-0.5, -0.5, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.gw << "x" << c.gh << " " << c.pw << "x" << c.ph);
        EXPECT_EQ(AboutLayout::FitIcon(c.gw, c.gh, c.pw, c.ph), c.drawn);
    }
    // A picture without a size has no scale to work out, and the result is empty.
    EXPECT_TRUE(AboutLayout::FitIcon(64, 64, 0, 0).isEmpty());
}

TEST(AboutBox, TheCentringOfTheBasicIcon)
{
    struct Case {
        std::int64_t window, canvas, left;
    };
    // Half the difference, cut towards zero: 285 - 64 is 221 and gives 110, while 61 - 64 is -3
    // and gives -1. Rounding down would give -2 there.
    const Case cases[] = {{284, 64, 110}, {285, 64, 110}, {61, 64, -1}, {64, 64, 0}, {1000, 64, 468}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window);
        EXPECT_EQ(AboutLayout::CentredLeft(c.window, c.canvas), c.left);
    }
}

TEST(AboutBox, TheBasicWindowGrowsForItsNotice)
{
    struct Case {
        const char* notice;
        double line, wrapped;
        std::int64_t growth;
    };
    // The design has room for two lines. The growth is the wrapped height less two line heights,
    // each cut to a whole number, and never below 0: 95.9 and 10.0 give 95 - 20 = 75. In the first
    // row 37.2 gives 37 and twice 12.4 gives 24.
    const Case cases[] = {
        {"a\nb", 12.4, 37.2, 13}, // 37 - 24, not trunc(12.4)
        {"a\nb", 12.5, 25.0, 0},  // exactly two lines
        {"a", 12.5, 12.5, 0},     // one line: never smaller
        {"", 12.5, 80.0, 0},      // nothing to measure
        {"long", 10.0, 95.9, 75},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.line << " " << c.wrapped);
        // Starts at a width no caller would ask for, so a measurer that was never called shows up
        // below.
        double widthSeen = -1;
        // The measurer answers with the case's numbers, the height of a line and that of the
        // wrapped text, so the result does not depend on the fonts installed.
        const AboutLayout::TextMeasurer measurer{[&c] { return c.line; },
                                                 [&c, &widthSeen](const QString&, double width) {
                                                     widthSeen = width;
                                                     return c.wrapped;
                                                 }};
        EXPECT_EQ(AboutLayout::CopyrightGrowth(QString::fromLatin1(c.notice), 244, measurer), c.growth);
        // An empty notice needs no measuring, so the width is checked only when there is text.
        if (*c.notice) {
            EXPECT_EQ(widthSeen, 244) << "wrapped at the label's whole width";
        }
    }
}

// The notice the application shows names the licence the project ships in
// LICENSE (its title line, and its holder as the copyright line gives it),
// and reserves no rights that licence grants.
TEST(AboutBox, TheNoticeNamesTheLicenceInLICENSE)
{
    QFile file(TestSupport::SourceDir() + QStringLiteral("/LICENSE"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    const QString title = lines.value(0).trimmed();
    ASSERT_EQ(title, QStringLiteral("MIT License"));
    QString holder;
    for (const QString& line : lines) {
        if (line.startsWith(QStringLiteral("Copyright (c) "))) holder = line.mid(14).trimmed();
    }
    ASSERT_FALSE(holder.isEmpty());
    const QString notice = AppVersion::AboutCopyright;
    // The line break right after the holder makes sure that the notice's first line holds nothing
    // more than the file's line does.
    EXPECT_TRUE(notice.startsWith(QStringLiteral("\u00A9 ") + holder + QLatin1Char('\n'))) << notice.toStdString();
    EXPECT_TRUE(notice.contains(title)) << notice.toStdString();
    EXPECT_FALSE(notice.contains(QStringLiteral("rights reserved"), Qt::CaseInsensitive)) << notice.toStdString();
    AboutWindow::SetCopyright(notice);
    {
        // A licence address is enough to get the extended window, the one whose label is read
        // here.
        Documents license({}, {}, QStringLiteral("https://tessaly.invalid/license"), {});
        AboutWindow::Show(nullptr);
        auto* window = qobject_cast<AboutExtendedWindow*>(DesktopWindow::Windows().front());
        ASSERT_TRUE(window);
        EXPECT_EQ(window->CopyrightLabel()->Text(), notice);
        CloseAll();
    }
}

TEST(AboutBox, TheLabelsAfterOpening)
{
    AboutWindow::SetAppName(QStringLiteral("Tessaly"));
    // The notice is set with a Windows line ending; the label must show it with a single \n.
    AboutWindow::SetCopyright(QStringLiteral("\u00A9 2026 Someone\r\nAll rights reserved."));
    {
        Documents license({}, {}, QStringLiteral("https://tessaly.invalid/license"), {});
        AboutWindow::Show(nullptr);
        auto* window = qobject_cast<AboutExtendedWindow*>(DesktopWindow::Windows().front());
        ASSERT_TRUE(window);
        EXPECT_EQ(window->Width(), 580);
        EXPECT_EQ(window->Height(), 320);
        // The extended window has no title, so a test that looks for it by title has to set one.
        EXPECT_TRUE(window->Title().isEmpty());
        EXPECT_EQ(window->ApplicationLabel()->Text(), QStringLiteral("Tessaly"));
        // The extended window writes "version" with a small v, the basic one further down with a
        // capital.
        EXPECT_EQ(window->VersionLabel()->Text(), QStringLiteral("version 26.2 (527)"));
        EXPECT_EQ(window->CopyrightLabel()->Text(), QStringLiteral("\u00A9 2026 Someone\nAll rights reserved."));
        EXPECT_TRUE(window->VersionLabel()->Selectable());
        EXPECT_FALSE(window->ApplicationLabel()->Selectable());
        EXPECT_FALSE(window->LicenseAgreementButton()->Default());
        // No button answers Return or Escape by itself, so closing on Escape has to come from the
        // window.
        EXPECT_EQ(window->DefaultButton(), nullptr);
        EXPECT_EQ(window->CancelButton(), nullptr);
        CloseAll();
    }
    AboutWindow::ShowBasic(nullptr);
    auto* basic = qobject_cast<AboutBasicWindow*>(DesktopWindow::Windows().front());
    ASSERT_TRUE(basic);
    EXPECT_EQ(basic->Width(), 284);
    EXPECT_EQ(basic->VersionLabel()->Text(), QStringLiteral("Version 26.2 (527)"));
    EXPECT_EQ(basic->ApplicationLabel()->Text(), QStringLiteral("Tessaly"));
    // (284 - 64) / 2, the centred place of the 64-wide icon at the design width.
    EXPECT_EQ(basic->IconCanvas()->Left(), 110);
    // The window and its minimum grew alike by whatever the notice needs; never below the design.
    EXPECT_GE(basic->Height(), 172);
    EXPECT_EQ(basic->MinimumHeight(), basic->Height());
    // All the added height goes to the notice: its label is 44 high in a window of 172 and grows
    // by the same amount.
    EXPECT_EQ(basic->CopyrightLabel()->Height(), 44 + (basic->Height() - 172));
    EXPECT_TRUE(basic->RunMenuHandler(QStringLiteral("FileClose")));
    EXPECT_TRUE(basic->IsClosed());
    // Both settings are static and would show in the windows of later tests.
    AboutWindow::SetAppName({});
    AboutWindow::SetCopyright({});
}

// Escape closes either About window, whether the window or one of its
// buttons has the focus; Escape with a modifier does not.
TEST(AboutBox, EscapeClosesIt)
{
    // Both documents are set so that the extended window has its licence button, which the last
    // case needs for the focus.
    Documents both(QStringLiteral("https://tessaly.invalid/thanks"), {},
                   QStringLiteral("https://tessaly.invalid/license"), {});
    const struct {
        bool basic;
        bool onButton;
    } cases[] = {{true, false}, {false, false}, {false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.basic ? "basic" : "extended") << (c.onButton ? ", on a button" : ""));
        if (c.basic) {
            AboutWindow::ShowBasic(nullptr);
        } else {
            AboutWindow::ShowExtended(nullptr);
        }
        // A QPointer turns null if closing deletes the window, so it can still be tested after the
        // key has been sent.
        QPointer<DesktopWindow> about = DesktopWindow::Windows().front();
        ASSERT_TRUE(about);
        QWidget* target = about;
        if (c.onButton) {
            auto* extended = qobject_cast<AboutExtendedWindow*>(about.data());
            ASSERT_TRUE(extended);
            target = extended->LicenseAgreementButton();
            target->setFocus();
        }
        // Sent first, while the window is open: Shift with Escape must leave it so, or the plain
        // Escape below would prove nothing.
        QTest::keyClick(target, Qt::Key_Escape, Qt::ShiftModifier);
        ASSERT_TRUE(about);
        EXPECT_FALSE(about->IsClosed());
        QTest::keyClick(target, Qt::Key_Escape);
        // Closed or already deleted both count as success, and the null test has to come first.
        EXPECT_TRUE(!about || about->IsClosed());
        CloseAll();
    }
}

TEST(AboutBox, TheAboutWindowsStayOutOfTheWindowMenu)
{
    // Declared before the App, so the profile is there when the App is made and is removed only
    // after the App is gone.
    AppTest::TemporaryProfile profile;
    App app;
    app.RegisterMenuHandlers();
    // An ordinary window serves as the counter-check: its title must be in the menu, which shows
    // that the list was really built.
    auto* document = DesktopWindow::Create<DesktopWindow>();
    document->SetTitle(QStringLiteral("Untitled EAN-13"));
    document->Show();
    for (int basic = 0; basic < 2; ++basic) {
        SCOPED_TRACE(basic);
        if (basic) {
            AboutWindow::ShowBasic(nullptr);
        } else {
            AboutWindow::ShowExtended(nullptr);
        }
        DesktopWindow* about = DesktopWindow::Windows().front();
        // The extended window's own title is empty. Without a title to look for, its absence from
        // the menu could not be told.
        about->SetTitle(QStringLiteral("About"));
        // The Window menu is reached through one of its fixed items, by way of that item's parent.
        QMenu* menu = MainMenu::WindowSymbologyGuide()->Parent()->Menu();
        // The signal makes the menu bring its list up to date without being opened on the screen.
        emit menu->aboutToShow();
        QStringList listed;
        for (QAction* action : menu->actions()) {
            listed << action->text();
        }
        EXPECT_TRUE(listed.contains(QStringLiteral("Untitled EAN-13")));
        EXPECT_FALSE(listed.contains(QStringLiteral("About")));
        about->Close();
    }
    CloseAll();
}

TEST(AboutBox, LabelColoursFollowAPaletteChangeWithoutPainting)
{
    Documents license({}, {}, QStringLiteral("https://tessaly.invalid/license"), {});
    const QPalette original = QApplication::palette();
    AboutWindow::Show(nullptr);
    auto* window = qobject_cast<AboutExtendedWindow*>(DesktopWindow::Windows().front());
    ASSERT_TRUE(window);
    struct Case {
        QColor text, secondary;
    };
    const Case cases[] = {{QColor(20, 20, 20), QColor(110, 110, 110)}, {QColor(235, 235, 235), QColor(150, 150, 150)}};
    for (const Case& c : cases) {
        QPalette palette = original;
        palette.setColor(QPalette::WindowText, c.text);
        palette.setColor(QPalette::PlaceholderText, c.secondary);
        // The background is chosen opposite to the text, dark behind 235 and light behind 20, so
        // each round is a plausible dark or light appearance.
        palette.setColor(QPalette::Window, c.text.lightness() > 128 ? QColor(30, 30, 30) : QColor(240, 240, 240));
        QApplication::setPalette(palette);
        // Read from the labels' own palettes: nothing has been painted since the change.
        EXPECT_EQ(window->ApplicationLabel()->palette().color(QPalette::WindowText), c.text);
        EXPECT_EQ(window->VersionLabel()->palette().color(QPalette::WindowText), c.secondary);
        EXPECT_EQ(window->CopyrightLabel()->palette().color(QPalette::WindowText), c.secondary);
    }
    // Nothing between the change and this line can leave the test early, so the application's
    // palette is restored even when a check has failed.
    QApplication::setPalette(original);
    CloseAll();
}

// The application started with a web site address, its About box open, and
// what the box hands to the browser and to the file opener recorded.
struct ApplicationAboutBox {
    // The address is set before Event_Opening and the box is opened after it, so the box is built
    // with whatever documents that address leads to.
    explicit ApplicationAboutBox(const QString& base)
    {
        WebSite::SetBaseAddress(base);
        app.RegisterMenuHandlers();
        auto& w = app.WindowProviders();
        // The prompt answers true and no subscribe window is made, so neither gets in the way of
        // the About box.
        w.WelcomePrompt = [] { return true; };
        w.Subscribe = []() -> DesktopWindow* { return nullptr; };
        // Addresses are only noted down, so no browser starts during the tests. The function keeps
        // a pointer to this object.
        app.SetURLOpener([this](const QString& url) { opened << url; });
        AboutWindow::SetFileOpener([this](const QString& path) {
            files << path;
            return true;
        });
        app.Event_Opening();
        Platform::RunApplicationMenuHandler(QStringLiteral("AppleAbout"));
        // Null if the front window is not the extended one, so the tests check it before use.
        window = qobject_cast<AboutExtendedWindow*>(DesktopWindow::Windows().front());
    }
    ~ApplicationAboutBox()
    {
        // Comes first, because the opener is static and holds a pointer to this object, which is
        // about to go.
        AboutWindow::SetFileOpener({});
        app.Event_Closing();
        CloseAll();
        // What opening the application set for the documents would otherwise last beyond it and
        // change the choice of window in other tests.
        AboutWindow::SetDocumentURL(AboutWindow::Document::LicenseAgreement, {});
        AboutWindow::SetDocumentFile(AboutWindow::Document::LicenseAgreement, {});
        AboutWindow::SetDocumentFile(AboutWindow::Document::Acknowledgments, {});
        WebSite::SetBaseAddress({});
    }
    // A copy would share the window, and its openers would still write to the lists of the first
    // object.
    ApplicationAboutBox(const ApplicationAboutBox&) = delete;
    ApplicationAboutBox& operator=(const ApplicationAboutBox&) = delete;

    // The order of these members matters: the profile is made before the App and destroyed after
    // it.
    AppTest::TemporaryProfile profile;
    App app;
    QStringList opened;
    QStringList files;
    AboutExtendedWindow* window = nullptr;
};

// Without a configured site the licence button opens the licence shipped with
// the application; the notices of the libraries and fonts it ships are the
// acknowledgments, shipped alike.
TEST(AboutBox, WithoutAConfiguredSiteTheShippedLicenceOpens)
{
    // None of these counts as a configured site: no address, a name under .invalid, and an address
    // with http instead of https.
    for (const char* base : {"", "https://tessaly.invalid", "http://tessaly.example"}) {
        SCOPED_TRACE(base);
        ApplicationAboutBox about{QString::fromLatin1(base)};
        ASSERT_TRUE(about.window);
        about.window->LicenseAgreementButton()->Press();
        EXPECT_TRUE(about.opened.isEmpty());
        // Stops the test when no file was opened, as the next lines read the first entry.
        ASSERT_EQ(about.files.size(), 1);
        EXPECT_EQ(QFileInfo(about.files[0]).fileName(), "LICENSE.txt");
        QFile licence(about.files[0]);
        ASSERT_TRUE(licence.open(QIODevice::ReadOnly));
        EXPECT_TRUE(licence.readAll().startsWith("MIT License\n\nCopyright (c) 2026 The Tessaly developers\n"));
        // Emptied so that the path recorded by the next button is again the first and only entry.
        about.files.clear();
        ASSERT_TRUE(about.window->AcknowledgmentsButton()->Visible());
        about.window->AcknowledgmentsButton()->Press();
        ASSERT_EQ(about.files.size(), 1);
        EXPECT_EQ(QFileInfo(about.files[0]).fileName(), "THIRD-PARTY-NOTICES.txt");
        QFile notices(about.files[0]);
        ASSERT_TRUE(notices.open(QIODevice::ReadOnly));
        const QByteArray text = notices.readAll();
        // A component or licence that is added to the application needs its name in the notices
        // file, and in this list to be checked.
        for (const char* name : {"Qt 6", "libzint", "BSD-3-Clause", "libqrencode", "LGPL-2.1", "zxing-cpp",
                                 "Apache-2.0", "TessalyOCRA.ttf", "TessalyOCRB.ttf"}) {
            EXPECT_TRUE(text.contains(name)) << name;
        }
    }
}

TEST(AboutBox, TheLicenceButtonOpensTheLicencePageAndTheFiles)
{
    ApplicationAboutBox about{QStringLiteral("https://tessaly.example")};
    ASSERT_TRUE(about.window);
    auto* window = about.window;
    QStringList& opened = about.opened;
    QStringList& files = about.files;
    window->LicenseAgreementButton()->Press();
    // The address is the site's base with a fixed path added. With a site configured the shipped
    // licence file must stay closed.
    EXPECT_EQ(opened, QStringList{"https://tessaly.example/app/links/desktop/about/license"});
    EXPECT_TRUE(files.isEmpty());

    // A licence file opens after the address, only when it exists.
    QTemporaryDir dir;
    const QString existing = dir.filePath(QStringLiteral("license.txt"));
    QFile file(existing);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The file may be empty; only its existence counts for the button.
    file.close();
    AboutWindow::SetDocumentFile(AboutWindow::Document::LicenseAgreement, dir.filePath(QStringLiteral("missing.txt")));
    window->LicenseAgreementButton()->Press();
    EXPECT_TRUE(files.isEmpty());
    AboutWindow::SetDocumentFile(AboutWindow::Document::LicenseAgreement, existing);
    // The two presses above have been recorded too, so the list is emptied to count this one
    // alone.
    opened.clear();
    window->LicenseAgreementButton()->Press();
    EXPECT_EQ(opened.size(), 1);
    EXPECT_EQ(files, QStringList{existing});
    // Removed again, so that the last check depends on the address alone.
    AboutWindow::SetDocumentFile(AboutWindow::Document::LicenseAgreement, {});
    // An address that is not https is not opened.
    AboutWindow::SetDocumentURL(AboutWindow::Document::LicenseAgreement, QStringLiteral("file:///etc/passwd"));
    opened.clear();
    window->LicenseAgreementButton()->Press();
    EXPECT_TRUE(opened.isEmpty());
}

} // namespace
