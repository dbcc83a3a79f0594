#pragma once
// Items of the application's menu bar by name. Each accessor searches the
// whole tree of the application object's bar (never a window's own bar) and
// returns the item typed as its class, or null when the bar has none of that
// name. No application object or no application bar is NilObjectException,
// an item of another class IllegalCastException, a call off the main thread
// ThreadAccessingUIException.

#include "platform/forms/DesktopMenuBar.h"

namespace MainMenu {

Platform::MenuItem* FileNewBarcode();
Platform::MenuItem* FileOpenEPSBarcode();
Platform::MenuItem* FileSaveAsEPS();
Platform::MenuItem* FileSaveAsPNG();
Platform::MenuItem* FileSaveAsTIFF();
Platform::MenuItem* FileSaveAsPDF();
Platform::MenuItem* FileSaveAsBMP();
Platform::MenuItem* FileSendTo();
Platform::MenuItem* FileSendToIllustrator();
Platform::MenuItem* FileSendToPhotoshop();
Platform::MenuItem* FileSendToInDesign();
Platform::MenuItem* FileSendToPreviewPaint();
Platform::MenuItem* FileSendToAcrobat();
Platform::MenuItem* FileSendToDistiller();
Platform::MenuItem* FilePageSetup();
Platform::MenuItem* FilePrint();
Platform::MenuItem* FilePrintBarcodeReport();
Platform::MenuItem* FileClose();
Platform::MenuItem* EditUndo();
Platform::MenuItem* EditCut();
Platform::MenuItem* EditCopy();
Platform::MenuItem* EditCopyPicture();
Platform::MenuItem* EditCopyVectorGraphics();
Platform::MenuItem* EditPaste();
Platform::MenuItem* EditClear();
Platform::MenuItem* EditSelectAll();
Platform::MenuItem* EditFind();
Platform::MenuItem* EditResetSettings();
Platform::MenuItem* EditDropRefusedEntry();
Platform::MenuItem* AdvancedBarcodeCamera();
Platform::MenuItem* AdvancedEANPrefixes();
Platform::MenuItem* AdvancedGTINImplementationGuide();
Platform::MenuItem* AdvancedPostScriptNameList();
Platform::MenuItem* AdvancedDigitISBNInformation();
Platform::MenuItem* AdvancedDigitISBNConverter();
Platform::MenuItem* AdvancedISBNCheckDigitCalculator();
Platform::MenuItem* WindowSymbologyGuide();
Platform::MenuItem* HelpVideoTutorial();
Platform::MenuItem* HelpSubscribeToEmailNewsletter();
Platform::MenuItem* HelpWhatsNew();
Platform::MenuItem* HelpHelp();
Platform::DesktopPreferencesMenuItem* EditSettings();
Platform::DesktopApplicationMenuItem* AppleAbout();
Platform::DesktopApplicationMenuItem* HelpCheckForUpdates();

} // namespace MainMenu
