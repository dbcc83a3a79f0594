#include "editor/menus/MenuCommands.h"

#include "catalogue/OpenEditor.h"
#include "platform/forms/DesktopMenuBar.h"

#include <QDesktopServices>
#include <array>

namespace MainMenu {

namespace {

struct SymbologyItem {
    const char* itemName;
    const char* windowClass;
};

constexpr std::array<SymbologyItem, 25> kSymbologyItems = {{
    {"SymbologiesEAN8", "BarcodeEAN8Win"},
    {"SymbologiesEAN13", "BarcodeEAN13Win"},
    {"SymbologiesISBN", "BarcodeISBNWin"},
    {"SymbologiesISMN", "BarcodeISMNWin"},
    {"SymbologiesISSN", "BarcodeISSNWin"},
    {"SymbologiesUPCA", "BarcodeUPCAWin"},
    {"SymbologiesUPCANDC", "BarcodeUPCANDCWin"},
    {"SymbologiesUPCE", "BarcodeUPCEWin"},
    {"SymbologiesBIPAD", "BarcodeBIPADWin"},
    {"SymbologiesI2of5", "BarcodeInterleaved2of5Win"},
    {"SymbologiesITF14", "BarcodeITF14Win"},
    {"SymbologiesCode39", "BarcodeCode39Win"},
    {"SymbologiesCode93", "BarcodeCode93Win"},
    {"SymbologiesCode128", "BarcodeCode128Win"},
    {"SymbologiesGS1128", "BarcodeGS1128Win"},
    {"SymbologiesSSCC18", "BarcodeSSCC18Win"},
    {"SymbologiesCodabar", "BarcodeCodabarWin"},
    {"SymbologiesDataBarOmnidirectional", "BarcodeDataBarOmnidirectionalWin"},
    {"SymbologiesDataBarTruncated", "BarcodeDataBarTruncatedWin"},
    {"SymbologiesDataBarStacked", "BarcodeDataBarStackedWin"},
    {"SymbologiesDataBarStackedOmnidirectional", "BarcodeDataBarStackedOmnidirectionalWin"},
    {"SymbologiesDataBarLimited", "BarcodeDataBarLimitedWin"},
    {"SymbologiesDataBarExpanded", "BarcodeDataBarExpandedWin"},
    {"SymbologiesDataBarExpandedStacked", "BarcodeDataBarExpandedStackedWin"},
    {"SymbologiesQRCode", "BarcodeQRCodeWin"},
}};

struct WebLinkItem {
    const char* itemName;
    const char* path;
};

constexpr std::array<WebLinkItem, 5> kWebLinkItems = {{
    {"AdvancedGTINImplementationGuide", "menu/advanced/gtin/guide"},
    {"AdvancedDigitISBNInformation", "menu/advanced/isbn/information"},
    {"AdvancedDigitISBNConverter", "menu/advanced/isbn/converter"},
    {"HelpVideoTutorial", "menu/help/tutorial"},
    {"HelpHelp", "menu/help/7"},
}};

std::function<QString()>& BaseSource()
{
    static std::function<QString()> source;
    return source;
}

std::function<void(const QUrl&)>& Opener()
{
    static std::function<void(const QUrl&)> opener;
    return opener;
}

} // namespace

QString EditorClassForItem(const QString& itemName)
{
    for (const SymbologyItem& item : kSymbologyItems) {
        if (itemName.compare(QLatin1String(item.itemName), Qt::CaseInsensitive) == 0) {
            return QString::fromLatin1(item.windowClass);
        }
    }
    return {};
}

void AddSymbologyMenuHandlers()
{
    for (const SymbologyItem& item : kSymbologyItems) {
        const QString windowClass = QString::fromLatin1(item.windowClass);
        // No preset: the QR Code editor keeps the content kind of its stored defaults.
        Platform::AddApplicationMenuHandler(QString::fromLatin1(item.itemName), [windowClass] {
            return Zephral::OpenEditorWindowOfClass(windowClass, -1) != nullptr;
        });
    }
}

QStringList SymbologyMenuItemNames()
{
    QStringList names;
    for (const SymbologyItem& item : kSymbologyItems) {
        names << QString::fromLatin1(item.itemName);
    }
    return names;
}

QString WebLinkBase()
{
    if (BaseSource()) {
        return BaseSource()();
    }
    return DefaultWebSiteAddress + QStringLiteral("/app/links/desktop/");
}

void SetWebLinkBaseSource(std::function<QString()> source)
{
    BaseSource() = std::move(source);
}

QString GetTessalyURL(const QString& path)
{
    return WebLinkBase() + path;
}

void GotoTessalyURL(const QString& path)
{
    const QUrl url(GetTessalyURL(path));
    if (Opener()) {
        Opener()(url);
    } else {
        QDesktopServices::openUrl(url);
    }
}

void SetUrlOpener(std::function<void(const QUrl&)> opener)
{
    Opener() = std::move(opener);
}

void AddWebLinkMenuHandlers()
{
    for (const WebLinkItem& item : kWebLinkItems) {
        const QString path = QString::fromLatin1(item.path);
        Platform::AddApplicationMenuHandler(QString::fromLatin1(item.itemName), [path] {
            GotoTessalyURL(path);
            return true;
        });
    }
}

QStringList WebLinkMenuItemNames()
{
    QStringList names;
    for (const WebLinkItem& item : kWebLinkItems) {
        names << QString::fromLatin1(item.itemName);
    }
    return names;
}

} // namespace MainMenu
