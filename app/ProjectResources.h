#pragma once
// Pictures and scripts that come with the application, reached by name.
// A picture is found on first use and kept for the rest of the run: an
// artwork file "Pictures/<name>.png" in the resources folder when there is
// one, else the application icon's files for the icon pictures, else the
// desktop theme's icon where one fits, else a drawing of ours.

#include <QIcon>
#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QVariantList>

namespace ProjectResources {

// The picture of that name; a null picture for a name that is none of the
// accessors' (asked for again next time).
QImage Picture(const QString& name);

// The picture of that name made for a place of that many pixels: a drawing
// is drawn anew at that size, any other picture is scaled smoothly to fit.
// A null picture for an unknown name or an empty size.
QImage PictureSized(const QString& name, const QSize& pixels);

// The names of every picture accessor below, in their order.
QStringList PictureNames();

inline QImage AppIcon128()
{
    return Picture(QStringLiteral("AppIcon128"));
}
inline QImage AppIcon512()
{
    return Picture(QStringLiteral("AppIcon512"));
}
inline QImage AppIconLiquidGlass128()
{
    return Picture(QStringLiteral("AppIconLiquidGlass128"));
}
inline QImage WelcomeMacLight()
{
    return Picture(QStringLiteral("WelcomeMacLight"));
}
inline QImage WelcomeMacDark()
{
    return Picture(QStringLiteral("WelcomeMacDark"));
}
inline QImage logohorizontalblue()
{
    return Picture(QStringLiteral("logohorizontalblue"));
}
inline QImage Whats_New_Major_WindowIcons01()
{
    return Picture(QStringLiteral("Whats_New_Major_WindowIcons01"));
}
inline QImage Whats_New_Major_WindowIcons03()
{
    return Picture(QStringLiteral("Whats_New_Major_WindowIcons03"));
}
inline QImage Whats_New_Major_WindowIcons05()
{
    return Picture(QStringLiteral("Whats_New_Major_WindowIcons05"));
}
inline QImage Whats_New_Major_WindowIcons06()
{
    return Picture(QStringLiteral("Whats_New_Major_WindowIcons06"));
}
inline QImage Whats_New_Major_WindowIcons07()
{
    return Picture(QStringLiteral("Whats_New_Major_WindowIcons07"));
}
inline QImage Whats_New_Major_WindowIcons08()
{
    return Picture(QStringLiteral("Whats_New_Major_WindowIcons08"));
}
inline QImage Symbology_Guide_IconsFavorites()
{
    return Picture(QStringLiteral("Symbology_Guide_IconsFavorites"));
}
inline QImage Symbology_Guide_IconsAll_Symbologies()
{
    return Picture(QStringLiteral("Symbology_Guide_IconsAll_Symbologies"));
}
inline QImage Symbology_Guide_IconsRetail()
{
    return Picture(QStringLiteral("Symbology_Guide_IconsRetail"));
}
inline QImage Symbology_Guide_IconsBooks_and_Periodicals()
{
    return Picture(QStringLiteral("Symbology_Guide_IconsBooks_and_Periodicals"));
}
inline QImage Symbology_Guide_IconsSelling_Online()
{
    return Picture(QStringLiteral("Symbology_Guide_IconsSelling_Online"));
}
inline QImage Symbology_Guide_IconsInventory()
{
    return Picture(QStringLiteral("Symbology_Guide_IconsInventory"));
}
inline QImage Symbology_Guide_IconsShipping_and_Logistics()
{
    return Picture(QStringLiteral("Symbology_Guide_IconsShipping_and_Logistics"));
}
inline QImage Symbology_Guide_IconsQR_Codes()
{
    return Picture(QStringLiteral("Symbology_Guide_IconsQR_Codes"));
}
inline QImage Symbology_Guide_IconsCoupons_and_DataBar()
{
    return Picture(QStringLiteral("Symbology_Guide_IconsCoupons_and_DataBar"));
}
inline QImage Symbology_Guide_IconsSpecialty()
{
    return Picture(QStringLiteral("Symbology_Guide_IconsSpecialty"));
}
inline QImage fathinvideo24()
{
    return Picture(QStringLiteral("fathinvideo24"));
}
inline QImage Symbology_Guide_IconsHelp()
{
    return Picture(QStringLiteral("Symbology_Guide_IconsHelp"));
}
inline QImage ToolbarControlRegularAdvanced_1D()
{
    return Picture(QStringLiteral("ToolbarControlRegularAdvanced_1D"));
}
inline QImage ToolbarControlRegularColor()
{
    return Picture(QStringLiteral("ToolbarControlRegularColor"));
}
inline QImage ToolbarControlRegularText()
{
    return Picture(QStringLiteral("ToolbarControlRegularText"));
}
inline QImage ToolbarControlRegularFinishing()
{
    return Picture(QStringLiteral("ToolbarControlRegularFinishing"));
}
inline QImage ToolbarControlRegularVantrel()
{
    return Picture(QStringLiteral("ToolbarControlRegularVantrel"));
}
inline QImage ToolbarControlRegularExport()
{
    return Picture(QStringLiteral("ToolbarControlRegularExport"));
}
inline QImage ToolbarControlRegularPrint()
{
    return Picture(QStringLiteral("ToolbarControlRegularPrint"));
}
inline QImage ToolbarControlRegularDrag_and_Drop_Pip_Template()
{
    return Picture(QStringLiteral("ToolbarControlRegularDrag_and_Drop_Pip_Template"));
}
inline QImage printer_16pt_small()
{
    return Picture(QStringLiteral("printer_16pt_small"));
}
inline QImage DocumentPreviewSmall()
{
    return Picture(QStringLiteral("DocumentPreviewSmall"));
}
inline QImage AppIllustratorSmall()
{
    return Picture(QStringLiteral("AppIllustratorSmall"));
}
inline QImage AppInDesignSmall()
{
    return Picture(QStringLiteral("AppInDesignSmall"));
}
inline QImage AppPhotoshopSmall()
{
    return Picture(QStringLiteral("AppPhotoshopSmall"));
}
inline QImage AppPreviewSmall()
{
    return Picture(QStringLiteral("AppPreviewSmall"));
}
inline QImage Symbology_SettingsMargins()
{
    return Picture(QStringLiteral("Symbology_SettingsMargins"));
}
inline QImage Symbology_SettingsBorder()
{
    return Picture(QStringLiteral("Symbology_SettingsBorder"));
}
inline QImage Symbology_SettingsTrim_Marks()
{
    return Picture(QStringLiteral("Symbology_SettingsTrim_Marks"));
}
inline QImage Symbology_SettingsCMYK_Color_Bars()
{
    return Picture(QStringLiteral("Symbology_SettingsCMYK_Color_Bars"));
}
inline QImage Symbology_SettingsBar_Widths()
{
    return Picture(QStringLiteral("Symbology_SettingsBar_Widths"));
}
inline QImage Symbology_SettingsBarcode_Color_Options()
{
    return Picture(QStringLiteral("Symbology_SettingsBarcode_Color_Options"));
}
inline QImage Symbology_SettingsHuman_Readable_Text()
{
    return Picture(QStringLiteral("Symbology_SettingsHuman_Readable_Text"));
}
inline QImage Symbology_SettingsHuman_Readable_Above_Barcode()
{
    return Picture(QStringLiteral("Symbology_SettingsHuman_Readable_Above_Barcode"));
}
inline QImage Symbology_SettingsLight_Margins()
{
    return Picture(QStringLiteral("Symbology_SettingsLight_Margins"));
}
inline QImage Symbology_SettingsAdd_On_Barcode()
{
    return Picture(QStringLiteral("Symbology_SettingsAdd_On_Barcode"));
}
inline QImage Symbology_SettingsStrippable_Indicator()
{
    return Picture(QStringLiteral("Symbology_SettingsStrippable_Indicator"));
}
inline QImage Symbology_SettingsValue()
{
    return Picture(QStringLiteral("Symbology_SettingsValue"));
}
inline QImage Symbology_SettingsBarcode_Shape()
{
    return Picture(QStringLiteral("Symbology_SettingsBarcode_Shape"));
}
inline QImage Symbology_SettingsError_CorrectionColor()
{
    return Picture(QStringLiteral("Symbology_SettingsError_CorrectionColor"));
}
inline QImage Symbology_SettingsVantrel()
{
    return Picture(QStringLiteral("Symbology_SettingsVantrel"));
}
inline QImage Symbology_SettingsContrast_Indicator_Fail()
{
    return Picture(QStringLiteral("Symbology_SettingsContrast_Indicator_Fail"));
}
inline QImage Symbology_SettingsContrast_Indicator_Warning()
{
    return Picture(QStringLiteral("Symbology_SettingsContrast_Indicator_Warning"));
}
inline QImage Symbology_SettingsContrast_Indicator_Pass()
{
    return Picture(QStringLiteral("Symbology_SettingsContrast_Indicator_Pass"));
}
inline QImage DragArrows()
{
    return Picture(QStringLiteral("DragArrows"));
}
inline QImage rectangle_16pt_small()
{
    return Picture(QStringLiteral("rectangle_16pt_small"));
}
inline QImage rectanglepatterncheckered_16pt_small()
{
    return Picture(QStringLiteral("rectanglepatterncheckered_16pt_small"));
}
inline QImage cube_16pt_small()
{
    return Picture(QStringLiteral("cube_16pt_small"));
}
inline QImage gearshape()
{
    return Picture(QStringLiteral("gearshape"));
}
inline QImage gearshapearrowtriangle2circlepath()
{
    return Picture(QStringLiteral("gearshapearrowtriangle2circlepath"));
}

// The application icon in every size it comes in (resources
// "icons/hicolor/<n>x<n>/apps/tessaly.png"), else the theme's "tessaly".
QIcon ApplicationIcon();
// Makes it every window's icon and names the desktop entry the windows belong to.
void ApplyApplicationIcon();

// Moving the application's own folder to the Trash has no meaning here: nothing happens.
void TrashFile(const QVariantList& arguments);
// Placing a file into InDesign is not available here: a ShellNotAvailableException.
void InDesignInsert(const QVariantList& arguments);

} // namespace ProjectResources
