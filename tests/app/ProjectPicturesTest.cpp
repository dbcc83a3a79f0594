// The application's pictures: every accessor gives a picture, kept for the
// run; the icon pictures are the application icon's own files, and the
// application icon is every window's icon.

#include "app/ProjectResources.h"
#include "platform/ResourceLocator.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QIcon>
#include <QScopeGuard>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The name and the function come from one token of the macro below, so they cannot disagree. The
// tests call the function directly, and use the name for the lookup through Picture and for the
// comparison with PictureNames.
struct Accessor {
    const char* name;
    QImage (*get)();
};

// ACCESSOR(DragArrows) becomes {"DragArrows", &ProjectResources::DragArrows}, so an accessor that
// is renamed or removed stops the build here instead of failing a lookup at run time.
#define ACCESSOR(name) \
    { \
#name, &ProjectResources::name \
    }

// Every picture the windows name, as their tables list them.
const Accessor kAccessors[] = {
    ACCESSOR(AppIcon128),
    ACCESSOR(AppIcon512),
    ACCESSOR(AppIconLiquidGlass128),
    ACCESSOR(WelcomeMacLight),
    ACCESSOR(WelcomeMacDark),
    ACCESSOR(logohorizontalblue),
    ACCESSOR(Whats_New_Major_WindowIcons01),
    ACCESSOR(Whats_New_Major_WindowIcons03),
    ACCESSOR(Whats_New_Major_WindowIcons05),
    ACCESSOR(Whats_New_Major_WindowIcons06),
    ACCESSOR(Whats_New_Major_WindowIcons07),
    ACCESSOR(Whats_New_Major_WindowIcons08),
    ACCESSOR(Symbology_Guide_IconsFavorites),
    ACCESSOR(Symbology_Guide_IconsAll_Symbologies),
    ACCESSOR(Symbology_Guide_IconsRetail),
    ACCESSOR(Symbology_Guide_IconsBooks_and_Periodicals),
    ACCESSOR(Symbology_Guide_IconsSelling_Online),
    ACCESSOR(Symbology_Guide_IconsInventory),
    ACCESSOR(Symbology_Guide_IconsShipping_and_Logistics),
    ACCESSOR(Symbology_Guide_IconsQR_Codes),
    ACCESSOR(Symbology_Guide_IconsCoupons_and_DataBar),
    ACCESSOR(Symbology_Guide_IconsSpecialty),
    ACCESSOR(fathinvideo24),
    ACCESSOR(Symbology_Guide_IconsHelp),
    ACCESSOR(ToolbarControlRegularAdvanced_1D),
    ACCESSOR(ToolbarControlRegularColor),
    ACCESSOR(ToolbarControlRegularText),
    ACCESSOR(ToolbarControlRegularFinishing),
    ACCESSOR(ToolbarControlRegularVantrel),
    ACCESSOR(ToolbarControlRegularExport),
    ACCESSOR(ToolbarControlRegularPrint),
    ACCESSOR(ToolbarControlRegularDrag_and_Drop_Pip_Template),
    ACCESSOR(printer_16pt_small),
    ACCESSOR(DocumentPreviewSmall),
    ACCESSOR(AppIllustratorSmall),
    ACCESSOR(AppInDesignSmall),
    ACCESSOR(AppPhotoshopSmall),
    ACCESSOR(AppPreviewSmall),
    ACCESSOR(Symbology_SettingsMargins),
    ACCESSOR(Symbology_SettingsBorder),
    ACCESSOR(Symbology_SettingsTrim_Marks),
    ACCESSOR(Symbology_SettingsCMYK_Color_Bars),
    ACCESSOR(Symbology_SettingsBar_Widths),
    ACCESSOR(Symbology_SettingsBarcode_Color_Options),
    ACCESSOR(Symbology_SettingsHuman_Readable_Text),
    ACCESSOR(Symbology_SettingsHuman_Readable_Above_Barcode),
    ACCESSOR(Symbology_SettingsLight_Margins),
    ACCESSOR(Symbology_SettingsAdd_On_Barcode),
    ACCESSOR(Symbology_SettingsStrippable_Indicator),
    ACCESSOR(Symbology_SettingsValue),
    ACCESSOR(Symbology_SettingsBarcode_Shape),
    ACCESSOR(Symbology_SettingsError_CorrectionColor),
    ACCESSOR(Symbology_SettingsVantrel),
    ACCESSOR(Symbology_SettingsContrast_Indicator_Fail),
    ACCESSOR(Symbology_SettingsContrast_Indicator_Warning),
    ACCESSOR(Symbology_SettingsContrast_Indicator_Pass),
    ACCESSOR(DragArrows),
    ACCESSOR(rectangle_16pt_small),
    ACCESSOR(rectanglepatterncheckered_16pt_small),
    ACCESSOR(cube_16pt_small),
    ACCESSOR(gearshape),
    ACCESSOR(gearshapearrowtriangle2circlepath),
};

#undef ACCESSOR

// The part of the picture's pixels that are not transparent.
double Covered(const QImage& picture)
{
    // One known format for the reads below: a picture stored without an alpha channel converts to
    // opaque pixels, and so counts as wholly covered.
    const QImage argb = picture.convertToFormat(QImage::Format_ARGB32);
    qint64 covered = 0;
    for (int y = 0; y < argb.height(); ++y) {
        for (int x = 0; x < argb.width(); ++x) {
            // The comparison adds 0 or 1, so a faint edge pixel of alpha 1 counts as much as an
            // opaque one.
            covered += qAlpha(argb.pixel(x, y)) > 0;
        }
    }
    // The cast keeps the fraction: 64 drawn pixels of a 16 by 16 picture give 64 / 256 = 0.25,
    // where whole numbers would give 0. An empty picture would divide by zero, so callers rule out
    // a null one first.
    return double(covered) / (argb.width() * argb.height());
}

TEST(ProjectPictures, EveryAccessorGivesAPictureKeptForTheRun)
{
    // A picture added to or taken from the table needs this number changed with it.
    EXPECT_EQ(std::size(kAccessors), 62u);
    QStringList names;
    for (const Accessor& accessor : kAccessors) {
        SCOPED_TRACE(accessor.name);
        names << QString::fromLatin1(accessor.name);
        const QImage picture = accessor.get();
        // Ends the test at the first null picture, since the size and coverage checks below need
        // real pixels.
        ASSERT_FALSE(picture.isNull());
        EXPECT_GE(std::min(picture.width(), picture.height()), 16);
        const double covered = Covered(picture);
        // For the smallest side allowed, 16 by 16, the bound is 5.12 pixels, so at least 6 must be
        // drawn.
        EXPECT_GT(covered, 0.02) << "something is drawn";
        // Copies of a QImage share their cache key, while an image drawn anew gets another one
        // even with equal pixels. Equal keys therefore show that the accessor kept its picture and
        // did not make it again.
        EXPECT_EQ(accessor.get().cacheKey(), picture.cacheKey()) << "the same picture again";
        EXPECT_EQ(ProjectResources::Picture(QString::fromLatin1(accessor.name)).cacheKey(), picture.cacheKey());
    }
    // Lists compare in order, so PictureNames must give the names in the order of the table above,
    // not merely the same set.
    EXPECT_EQ(ProjectResources::PictureNames(), names);
    EXPECT_TRUE(ProjectResources::Picture("NoSuchPicture").isNull());
}

TEST(ProjectPictures, GreyPicturesAreGreyAndSizedForTheirPlace)
{
    struct Case {
        QImage (*get)();
        int side;
        // True demands that the picture be grey; false demands nothing about its colours, only its
        // size.
        bool grey;
    };
    const Case cases[] = {
        {&ProjectResources::Symbology_Guide_IconsFavorites, 24, true},
        {&ProjectResources::Symbology_Guide_IconsRetail, 24, true},
        {&ProjectResources::fathinvideo24, 24, true},
        {&ProjectResources::ToolbarControlRegularPrint, 32, false},
        {&ProjectResources::printer_16pt_small, 16, false},
        {&ProjectResources::Symbology_SettingsContrast_Indicator_Pass, 16, false},
        {&ProjectResources::AppIcon512, 512, false},
    };
    for (const Case& c : cases) {
        const QImage picture = c.get().convertToFormat(QImage::Format_ARGB32);
        EXPECT_EQ(picture.size(), QSize(c.side, c.side));
        bool allGrey = true;
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x) {
                const QRgb p = picture.pixel(x, y);
                // Transparent pixels are passed over, because their colour values are never seen.
                // One visible pixel with unequal channels, such as (90, 90, 91), makes the result
                // false for good.
                allGrey = allGrey && (qAlpha(p) == 0 || (qRed(p) == qGreen(p) && qGreen(p) == qBlue(p)));
            }
        }
        if (c.grey) {
            EXPECT_TRUE(allGrey) << c.side;
        }
    }
    // The pass indicator is green, the icon's square blue.
    const QImage pass = ProjectResources::Symbology_SettingsContrast_Indicator_Pass();
    // Column 8 of 16, near the top. Only the order of the two channels is checked, so the shade of
    // green may change without failing here.
    EXPECT_GT(qGreen(pass.pixel(8, 3)), qRed(pass.pixel(8, 3)));
    const QImage icon = ProjectResources::AppIcon512();
    // A point at half height near the left edge of the 512 pixel icon. The colour must match
    // exactly; QColor built from a pixel value ignores its alpha.
    EXPECT_EQ(QColor(icon.pixel(40, 256)), QColor(0x1F, 0x5F, 0xA8));
}

// Beside a desktop theme of full-colour icons, the toolbar's and the
// sidebar's pictures are all of the application's own monochrome family.
TEST(ProjectPictures, TheToolbarAndSidebarKeepToTheApplicationsOwnSymbols)
{
    QTemporaryDir themes;
    ASSERT_TRUE(QDir(themes.path()).mkpath(QStringLiteral("vivid/32x32/apps")));
    QFile index(themes.filePath(QStringLiteral("vivid/index.theme")));
    // Qt takes a folder as an icon theme by its index.theme, which also names the subfolders to
    // search; the one listed must match the folder made above.
    ASSERT_TRUE(index.open(QIODevice::WriteOnly));
    index.write("[Icon Theme]\nName=vivid\nDirectories=32x32/apps\n\n[32x32/apps]\nSize=32\nType=Fixed\n");
    index.close();
    QImage red(32, 32, QImage::Format_ARGB32);
    // A strong red with unequal channels, so a picture taken from this theme is counted as
    // coloured below.
    red.fill(QColor(230, 20, 20));
    for (const char* name : {"document-print", "printer", "applications-graphics", "document-send", "emblem-shared",
                             "help-contents", "help-browser", "internet-web-browser", "package-x-generic",
                             "camera-video", "camera-web", "starred", "view-grid", "help-faq"}) {
        ASSERT_TRUE(red.save(themes.filePath(QStringLiteral("vivid/32x32/apps/%1.png").arg(QLatin1String(name)))));
    }
    // The icon theme belongs to the whole process, so its settings are read before the switch to
    // be put back after the loop.
    const QStringList searchPaths = QIcon::themeSearchPaths();
    const QString themeName = QIcon::themeName();
    QIcon::setThemeSearchPaths({themes.path()});
    QIcon::setThemeName(QStringLiteral("vivid"));
    // Without the theme in force, the colour check below would pass without proving anything.
    ASSERT_FALSE(QIcon::fromTheme(QStringLiteral("document-print")).isNull()) << "the vivid theme is in use";
    for (const char* name :
         {"ToolbarControlRegularAdvanced_1D", "ToolbarControlRegularColor", "ToolbarControlRegularText",
          "ToolbarControlRegularFinishing", "ToolbarControlRegularVantrel", "ToolbarControlRegularExport",
          "ToolbarControlRegularPrint", "ToolbarControlRegularDrag_and_Drop_Pip_Template",
          "Symbology_Guide_IconsFavorites", "Symbology_Guide_IconsAll_Symbologies",
          "Symbology_Guide_IconsBooks_and_Periodicals", "Symbology_Guide_IconsSelling_Online",
          "Symbology_Guide_IconsShipping_and_Logistics", "fathinvideo24", "Symbology_Guide_IconsHelp"}) {
        SCOPED_TRACE(name);
        const QImage picture =
            ProjectResources::Picture(QString::fromLatin1(name)).convertToFormat(QImage::Format_ARGB32);
        ASSERT_FALSE(picture.isNull());
        int coloured = 0;
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x) {
                const QRgb p = picture.pixel(x, y);
                // Counts visible pixels that are not grey: (230, 20, 20) adds 1, (90, 90, 90) adds
                // 0.
                coloured += qAlpha(p) > 0 && (qRed(p) != qGreen(p) || qGreen(p) != qBlue(p));
            }
        }
        EXPECT_EQ(coloured, 0);
        // A blank picture has no coloured pixels either, so it must also show that something is
        // drawn.
        EXPECT_GT(Covered(picture), 0.02);
    }
    QIcon::setThemeSearchPaths(searchPaths);
    QIcon::setThemeName(themeName);
}

TEST(ProjectPictures, TheApplicationIconIsEveryWindowsIcon)
{
    const QImage file(Platform::ResourceLocator::Item("icons/hicolor/128x128/apps/tessaly.png"));
    ASSERT_FALSE(file.isNull()) << "the build puts the icon beside the resources";
    // QImage compares format as well as pixels, so both sides are converted alike first.
    EXPECT_EQ(ProjectResources::AppIcon128().convertToFormat(QImage::Format_ARGB32),
              file.convertToFormat(QImage::Format_ARGB32));

    const QIcon earlierIcon = QApplication::windowIcon();
    const QString earlierName = QGuiApplication::desktopFileName();
    // The window icon and desktop file name are shared by the whole application; the guard
    // restores them even when an ASSERT leaves the test early.
    const auto putBack = qScopeGuard([&] {
        QApplication::setWindowIcon(earlierIcon);
        QGuiApplication::setDesktopFileName(earlierName);
    });
    ProjectResources::ApplyApplicationIcon();
    const QIcon icon = QApplication::windowIcon();
    ASSERT_FALSE(icon.isNull());
    const QList<QSize> sizes = icon.availableSizes();
    for (const int side : {16, 24, 32, 48, 64, 128, 256, 512}) {
        // The icon may hold further sizes; these eight must be among them.
        EXPECT_TRUE(sizes.contains(QSize(side, side))) << side;
    }
    // Both sides go to the premultiplied format, as a pixmap may store its pixels that way and the
    // conversion rounds the colours of half-transparent ones.
    EXPECT_EQ(icon.pixmap(128, 128).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied),
              file.convertToFormat(QImage::Format_ARGB32_Premultiplied));
    EXPECT_EQ(QGuiApplication::desktopFileName(), "tessaly") << "windows belong to tessaly.desktop";
}

} // namespace
