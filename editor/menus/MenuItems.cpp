/*
 * Finds items of the application's menu bar by name and hands them out under the class that
 * callers expect. The accessors share one template, which checks the application object, the
 * thread and the bar before it searches, then checks the class of what it found. Nothing is
 * cached, so a call searches the bar that is current at that moment. The names are plain strings
 * that must equal the Name given when the item was set up; a mismatch shows up at run time as
 * null, not as a compile error.
 */
#include "editor/menus/MenuItems.h"

#include "platform/Errors.h"

#include <QCoreApplication>
#include <QThread>

namespace MainMenu {

namespace {

// T is the class the caller is promised. The template keeps two outcomes apart: an absent item is
// an ordinary null result, while a wrong class or an unusable environment is thrown.
template <class T>
T* ItemNamed(const char* name)
{
    // This check has to come first, because the thread test below reads the application object.
    if (!qApp) {
        throw Platform::NilObjectException(QStringLiteral("No application object."));
    }
    // A call from another thread is refused, not forwarded, so a worker must move to the main
    // thread before asking for an item.
    if (QThread::currentThread() != qApp->thread()) {
        throw Platform::ThreadAccessingUIException(QStringLiteral("Menus are used on the main thread only."));
    }
    Platform::DesktopMenuBar* bar = Platform::DesktopMenuBar::ApplicationMenuBar();
    // A missing bar throws, unlike a missing item, so a null result tells the caller that a bar
    // was there and was searched.
    if (!bar) {
        throw Platform::NilObjectException(QStringLiteral("The application has no menu bar."));
    }
    Platform::MenuItem* item = bar->Lookup(QString::fromLatin1(name));
    // Returning here keeps absence apart from a wrong class: dynamic_cast of null also gives null
    // and would end in the exception below.
    if (!item) {
        return nullptr;
    }
    // The cast also accepts classes derived from T, so accessors that ask for the base MenuItem
    // get a specialised item as well.
    T* typed = dynamic_cast<T*>(item);
    if (!typed) {
        throw Platform::IllegalCastException(
            QStringLiteral("The menu item \"%1\" is of another class.").arg(QString::fromLatin1(name)));
    }
    return typed;
}

} // namespace

// Callers must test the result for null before using it, here and in the accessors below.
Platform::MenuItem* FileNewBarcode()
{
    return ItemNamed<Platform::MenuItem>("FileNewBarcode");
}

Platform::MenuItem* FileOpenEPSBarcode()
{
    return ItemNamed<Platform::MenuItem>("FileOpenEPSBarcode");
}

Platform::MenuItem* FileSaveAsEPS()
{
    return ItemNamed<Platform::MenuItem>("FileSaveAsEPS");
}

Platform::MenuItem* FileSaveAsPNG()
{
    return ItemNamed<Platform::MenuItem>("FileSaveAsPNG");
}

Platform::MenuItem* FileSaveAsTIFF()
{
    return ItemNamed<Platform::MenuItem>("FileSaveAsTIFF");
}

Platform::MenuItem* FileSaveAsPDF()
{
    return ItemNamed<Platform::MenuItem>("FileSaveAsPDF");
}

Platform::MenuItem* FileSaveAsBMP()
{
    return ItemNamed<Platform::MenuItem>("FileSaveAsBMP");
}

Platform::MenuItem* FileSendTo()
{
    return ItemNamed<Platform::MenuItem>("FileSendTo");
}

// The lookup takes the item's own name alone, without the parent path that Append needs.
Platform::MenuItem* FileSendToIllustrator()
{
    return ItemNamed<Platform::MenuItem>("FileSendToIllustrator");
}

Platform::MenuItem* FileSendToPhotoshop()
{
    return ItemNamed<Platform::MenuItem>("FileSendToPhotoshop");
}

Platform::MenuItem* FileSendToInDesign()
{
    return ItemNamed<Platform::MenuItem>("FileSendToInDesign");
}

Platform::MenuItem* FileSendToPreviewPaint()
{
    return ItemNamed<Platform::MenuItem>("FileSendToPreviewPaint");
}

Platform::MenuItem* FileSendToAcrobat()
{
    return ItemNamed<Platform::MenuItem>("FileSendToAcrobat");
}

Platform::MenuItem* FileSendToDistiller()
{
    return ItemNamed<Platform::MenuItem>("FileSendToDistiller");
}

Platform::MenuItem* FilePageSetup()
{
    return ItemNamed<Platform::MenuItem>("FilePageSetup");
}

Platform::MenuItem* FilePrint()
{
    return ItemNamed<Platform::MenuItem>("FilePrint");
}

Platform::MenuItem* FilePrintBarcodeReport()
{
    return ItemNamed<Platform::MenuItem>("FilePrintBarcodeReport");
}

Platform::MenuItem* FileClose()
{
    return ItemNamed<Platform::MenuItem>("FileClose");
}

Platform::MenuItem* EditUndo()
{
    return ItemNamed<Platform::MenuItem>("EditUndo");
}

Platform::MenuItem* EditCut()
{
    return ItemNamed<Platform::MenuItem>("EditCut");
}

Platform::MenuItem* EditCopy()
{
    return ItemNamed<Platform::MenuItem>("EditCopy");
}

Platform::MenuItem* EditCopyPicture()
{
    return ItemNamed<Platform::MenuItem>("EditCopyPicture");
}

Platform::MenuItem* EditCopyVectorGraphics()
{
    return ItemNamed<Platform::MenuItem>("EditCopyVectorGraphics");
}

Platform::MenuItem* EditPaste()
{
    return ItemNamed<Platform::MenuItem>("EditPaste");
}

Platform::MenuItem* EditClear()
{
    return ItemNamed<Platform::MenuItem>("EditClear");
}

Platform::MenuItem* EditSelectAll()
{
    return ItemNamed<Platform::MenuItem>("EditSelectAll");
}

Platform::MenuItem* EditFind()
{
    return ItemNamed<Platform::MenuItem>("EditFind");
}

Platform::MenuItem* EditResetSettings()
{
    return ItemNamed<Platform::MenuItem>("EditResetSettings");
}

Platform::MenuItem* EditDropRefusedEntry()
{
    return ItemNamed<Platform::MenuItem>("EditDropRefusedEntry");
}

Platform::MenuItem* AdvancedBarcodeCamera()
{
    return ItemNamed<Platform::MenuItem>("AdvancedBarcodeCamera");
}

Platform::MenuItem* AdvancedEANPrefixes()
{
    return ItemNamed<Platform::MenuItem>("AdvancedEANPrefixes");
}

// The web link table in MenuCommands.cpp uses this same name for its handler, so renaming the item
// means changing both places.
Platform::MenuItem* AdvancedGTINImplementationGuide()
{
    return ItemNamed<Platform::MenuItem>("AdvancedGTINImplementationGuide");
}

Platform::MenuItem* AdvancedPostScriptNameList()
{
    return ItemNamed<Platform::MenuItem>("AdvancedPostScriptNameList");
}

// This name and the converter's below are also keys of the web link table.
Platform::MenuItem* AdvancedDigitISBNInformation()
{
    return ItemNamed<Platform::MenuItem>("AdvancedDigitISBNInformation");
}

Platform::MenuItem* AdvancedDigitISBNConverter()
{
    return ItemNamed<Platform::MenuItem>("AdvancedDigitISBNConverter");
}

Platform::MenuItem* AdvancedISBNCheckDigitCalculator()
{
    return ItemNamed<Platform::MenuItem>("AdvancedISBNCheckDigitCalculator");
}

Platform::MenuItem* WindowSymbologyGuide()
{
    return ItemNamed<Platform::MenuItem>("WindowSymbologyGuide");
}

// Also a key of the web link table, as is "HelpHelp" further down.
Platform::MenuItem* HelpVideoTutorial()
{
    return ItemNamed<Platform::MenuItem>("HelpVideoTutorial");
}

Platform::MenuItem* HelpSubscribeToEmailNewsletter()
{
    return ItemNamed<Platform::MenuItem>("HelpSubscribeToEmailNewsletter");
}

Platform::MenuItem* HelpWhatsNew()
{
    return ItemNamed<Platform::MenuItem>("HelpWhatsNew");
}

Platform::MenuItem* HelpHelp()
{
    return ItemNamed<Platform::MenuItem>("HelpHelp");
}

// Asks for a narrower class than the accessors above: an item of this name built as a plain
// MenuItem raises IllegalCastException here and does not come back as null.
Platform::DesktopPreferencesMenuItem* EditSettings()
{
    return ItemNamed<Platform::DesktopPreferencesMenuItem>("EditSettings");
}

// Shares its class with HelpCheckForUpdates, so the cast cannot tell the two apart; only the name
// does.
Platform::DesktopApplicationMenuItem* AppleAbout()
{
    return ItemNamed<Platform::DesktopApplicationMenuItem>("AppleAbout");
}

Platform::DesktopApplicationMenuItem* HelpCheckForUpdates()
{
    return ItemNamed<Platform::DesktopApplicationMenuItem>("HelpCheckForUpdates");
}

} // namespace MainMenu
