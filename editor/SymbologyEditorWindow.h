#pragma once
// The base of every symbology editor window. It gives each editor the same
// frame: the toolbar its two capability flags select, the application's menu
// bar, a page setup, the 100 ms debounced preview, the shared View menu, the
// batch generator and its request hooks, and the File and Edit commands, all
// working on the editor's artwork layer. An editor adds only its own: its
// controls, its layer, its value, its file name, and the hooks below.
//
// Life cycle: the subclass's constructor makes its encoder and layer and
// passes the layer here; Show opens the window (toolbar, menu bar, View menu,
// preview controls, timers and batch generator, then the EditorOpening hook);
// each activation refreshes the View menu before EditorActivated; closing
// applies a pending value change, runs EditorClosing, then stops the batch and
// the timers.

#include "editor/EditorBatch.h"
#include "editor/EditorPreview.h"
#include "platform/forms/DesktopWindow.h"

#include <QPointer>
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>

class ArtisticLayer;
class EditorToolbar;
class SymbologySettingsWindow;
class SymbologyEditorViewMenu;
namespace PhysicalPreview {
class Scene;
}

namespace BarcodeOutput {
class PageSetup;
}
namespace Platform {
class Graphics;
class Timer;
} // namespace Platform
namespace Zephral {
class Symbology;
}

class SymbologyEditorWindow : public Platform::DesktopWindow {
    Q_OBJECT
public:
    // Capability flags: bit 0 an Advanced sheet, bit 1 the batch generator.
    static constexpr std::uint64_t HasAdvancedSheet = 1;
    static constexpr std::uint64_t SupportsBatch = 2;
    static constexpr std::int64_t PreviewDelay = 100;
    static constexpr std::int64_t ValueDelay = 50;

    SymbologyEditorWindow(std::shared_ptr<ArtisticLayer> finishing, std::shared_ptr<Zephral::Symbology> symbology,
                          std::uint64_t flags);
    ~SymbologyEditorWindow() override;

    std::shared_ptr<ArtisticLayer> GetFinishing() const { return mFinishing; }
    BarcodeOutput::PageSetup* GetPageSetup() const { return mPageSetup.get(); }
    std::shared_ptr<Zephral::Symbology> GetSymbology() const { return mSymbology; }
    bool HasAdvancedButton() const { return mHasAdvancedButton; }
    bool HasVantrelButton() const { return mHasVantrelButton; }
    EditorToolbar* Toolbar() const;
    EditorBatch::Worker* VantrelTask() const { return mVantrelTask.get(); }
    QString ErrorMessage() const { return mErrorMessage; }

    // The name the Save As commands suggest; empty unless the editor gives one.
    virtual QString GetSuggestedFileName() { return {}; }

    // False asks for a render 100 ms after the last request, true renders now;
    // the first request of the window's life renders at once. Failures are dropped.
    void UpdatePreview(bool immediately);
    // After a settings sheet over the artwork has closed, which may have
    // changed its settings.
    virtual void SheetClosed() {}
    // The refusal of the editor's document drawn with a sheet's choices as
    // they stand in the layer, while the sheet is open; its own refusal
    // where it has no document.
    virtual QString RefusalWithSheet(const QStringList& chosen = {}) const
    {
        (void)chosen;
        return ErrorMessage();
    }
    // Ties a sheet opened over the editor to it before it is shown: its
    // previews judged as RefusalWithSheet judges them, and where the editor
    // holds a refused document, the document and the rows chosen for its
    // entries, which SheetClosed then takes.
    virtual void ConnectSheet(SymbologySettingsWindow& sheet);
    // The window's preview control: the last one found while it is in this
    // window and visible, else the first in the control list; null for none.
    EditorFrame::PreviewControl* GetZephralPreview();
    // The backing scale of the window's screen.
    virtual double BackingScaleFactor() const;

    // A change of the value field: each call restarts the 50 ms timer, whose
    // action runs ValueChanged. ApplyPendingValue runs it now when it is due
    // (and an editor's own pending input with it).
    void ValueEdited();
    virtual void ApplyPendingValue();
    bool ValueChangePending() const;

    // The one gate every writer asks (Save As, Copy, Print, the report, Send
    // To, Export, the drag): the input error the editor shows, else the
    // render tool's refusal of the settings a file would carry; nullopt when
    // they are written.
    std::optional<QString> OutputRefusal();
    // That gate: true when refused, after showing its text; nothing is written then.
    bool RefuseOutput();
    // Whether nothing of the document is written: an empty value it is
    // refused for. The preview draws nothing then.
    bool WritesNothing();
    // The same for a batch row: an InvalidArgumentException with the text.
    void RefuseOutputWhileInError() const;

    // The File and Edit commands, bound by item name; each returns true.
    bool EditCopyPictureAction();
    bool EditCopyVectorGraphicsAction();
    bool FileCloseAction();
    bool FilePageSetupAction();
    bool FilePrintAction();
    bool FilePrintBarcodeReportAction();
    bool FileSaveAsBMPAction();
    bool FileSaveAsEPSAction();
    bool FileSaveAsPDFAction();
    bool FileSaveAsPNGAction();
    bool FileSaveAsTIFFAction();
    bool FileSendToAction(std::int64_t applicationType);

    // Batch: starts the generator, and answers one of its file requests with
    // the entry's value and merge fields, then the editor's own value again.
    virtual void VantrelStart();
    virtual void VantrelRequest(const QString& folder, const QString& fileName, const QString& format,
                                const EditorBatch::Entry* entry);
    bool VantrelBarcodeRequested(const QString& folder, const QString& fileName, const QString& format,
                                 const EditorBatch::Entry* entry);
    void VantrelSetMergeFields(std::shared_ptr<const ArtisticTextObject::MergeFieldList> fields);
    // The check character a batch row's symbol gives, by the editor's value
    // rule and its controls as they stand; none where it is the GS1
    // modulo-10 digit appended.
    virtual EditorBatch::CheckDigitRule BatchCheckDigit() { return nullptr; }

    // View menu: made once by the application's menu set-up, then serving the
    // editor opened or activated last.
    static void CreateViewMenu();
    static SymbologyEditorViewMenu* ViewMenu();
    ZephralPreview::ViewModes ViewMode();
    void ViewMenuHandler(const QString& caption, const std::shared_ptr<PhysicalPreview::Scene>& scene = nullptr);
    // The scene selected in the preview, or nothing.
    std::shared_ptr<PhysicalPreview::Scene> SelectedScene();
    // The mock-up scenes that suit the window's symbology, best first.
    std::vector<std::shared_ptr<PhysicalPreview::Scene>> GetScenesForSymbology() const;
    // One step forwards (1) or backwards (-1) through Blank, Checkerboard and the scenes.
    void StepView(std::int64_t step);

    // Why a batch of the document shown would be refused whatever its rows:
    // a loaded entry the tool refuses that no row replaces.
    virtual std::optional<QString> BatchDocumentRefusal() const { return std::nullopt; }

protected:
    // Hooks of the subclass. EditorOpening runs after the frame is set up,
    // EditorActivated after the View menu serves the window, EditorClosing
    // before the frame is torn down, EditorCancelClosing (true keeps the window
    // open) after a pending value change has been applied.
    virtual void EditorOpening() {}
    virtual void EditorActivated() {}
    virtual void EditorClosing() {}
    virtual bool EditorCancelClosing(bool appQuitting) { return false; }
    virtual void EditorPaint(Platform::Graphics& g, const QRect& area) {}
    // An item of the toolbar was pressed; true keeps the toolbar from acting on it.
    virtual bool EditorToolbarPressed(const QString& itemName) { return false; }
    // The value field's change, applied: write the controls into the encoder and
    // ask for a preview update.
    virtual void ValueChanged() {}

    // The batch request's frame: the encoder's value as the editor keeps it,
    // setting it back, and putting an entry's value (and add-on) in.
    virtual QString BatchValue() const { return {}; }
    virtual void SetBatchValue(const QString& value) {}
    virtual void ApplyBatchEntry(const EditorBatch::Entry& entry) { SetBatchValue(entry.Barcode); }
    // How a copy of the artwork takes an entry as ApplyBatchEntry's request
    // gives it; none where the request is the only way.
    virtual EditorBatch::Worker::EntryApplier BatchEntryApplier() { return nullptr; }
    // The check of a row the request makes before it encodes; none where the
    // request has none of its own.
    virtual EditorBatch::Worker::RowCheck BatchRowCheck() { return nullptr; }
    // What the batch generator's dialogs ask for.
    virtual bool BatchTakesAddOn() const { return false; }
    virtual bool BatchTakesElementStrings() const { return false; }

    void SetErrorMessage(const QString& text) { mErrorMessage = text; }
    // An editor that replaces its encoder replaces the layer with it.
    void ReplaceFinishing(std::shared_ptr<ArtisticLayer> finishing) { mFinishing = std::move(finishing); }

    bool CancelClosing(bool appQuitting) final;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Places the window down and right of the editor opened last that is still
    // open, within the screen.
    void CascadeFromLastEditor();
    void Event_Opening();
    void Event_Activated();
    void Event_Closing();
    void CreateToolbar();
    void BindMenuHandlers();
    void LoadPreviewScenes();
    void PopulateViewMenu();
    bool ToolbarPressedHandler(const QString& itemName);
    void UpdatePreviewTimerAction();
    void Render();

    std::unique_ptr<EditorBatch::Worker> mVantrelTask;
    QString mErrorMessage;
    std::shared_ptr<ArtisticLayer> mFinishing;
    bool mFirstPreviewUpdate = true;
    bool mHasAdvancedButton = false;
    bool mHasVantrelButton = false;
    std::shared_ptr<Zephral::Symbology> mSymbology;
    std::unique_ptr<BarcodeOutput::PageSetup> mPageSetup;
    QPointer<EditorToolbar> mToolbar;
    QPointer<Platform::Timer> mUpdatePreviewTimer;
    QPointer<Platform::Timer> mValueTimer;
};
