#pragma once
// An editor window with the standard panel: the value row, the output
// resolution, the size factor and the bar height at the left, the preview at
// the right. The panel is built from a Description; the window loads it from
// given settings or the stored defaults, applies it to the encoder, stores the
// settings as the new defaults when it closes, resets it, opens its Advanced
// sheet, refuses output while the encoder cannot draw, and answers batch
// rows. An editor subclass gives its description and, where it has one, its
// own value area through the hooks below.

#include "catalogue/DocumentVerdict.h"
#include "editor/SheetKeys.h"
#include "editor/SymbologyEditorWindow.h"
#include "editor/panel/EditorDocument.h"
#include "editor/panel/EditorPanelDescription.h"
#include "platform/forms/Appearance.h"
#include "platform/forms/SystemColors.h"

#include <QPointer>

#include <optional>

namespace ZephralPreview {
class ZephralPreview;
}

class BarcodeBase;
class BarcodeSettings;

namespace Platform {
class DesktopLabel;
class DesktopPopupMenu;
class DesktopTextField;
} // namespace Platform

class StandardEditorWindow : public SymbologyEditorWindow {
    Q_OBJECT
public:
    // Dark red: a custom size the encoder did not take.
    static constexpr unsigned RejectedTextColor = Platform::SystemColors::kRejectedTextLight;
    // The rejected text colour, lightened in the dark appearance to stay
    // readable on a dark field: the colour every control shows a refused entry in.
    static Platform::ColorGroup RejectedTextColors();

    StandardEditorWindow(EditorPanel::Description description, std::shared_ptr<BarcodeSettings> settings,
                         bool loadFromPrefs, std::int64_t contentKind = -1);
    ~StandardEditorWindow() override;

    const EditorPanel::Description& PanelDescription() const { return mDescription; }
    std::shared_ptr<BarcodeBase> Barcode() const { return mBarcode; }
    bool DoNotUpdateSettings() const { return mDoNotUpdateSettings; }
    // The panel's controls as a value rule reads them.
    const EditorPanel::Values& PanelValues() const;

    // Fills the panel from a fresh encoder and layer with the settings applied;
    // nothing for none. The loading guard is cleared on every path. The
    // entries of the editor's own keys (editorKeys) are never read from the
    // settings, a document's; those of own (the stored defaults, or what the
    // panel would store) are read by the description's hooks beside them.
    void LoadSettings(const std::shared_ptr<BarcodeSettings>& settings, const BarcodeSettings* own = nullptr);
    // Stores the layer's settings as the defaults and writes the store now;
    // failures are dropped.
    void SaveSettings();
    // The settings SaveSettings stores: the layer's, then the description's extras.
    std::shared_ptr<BarcodeSettings> StoredSettings() const;
    // Writes every control into the encoder; true then asks for a preview.
    void UpdateSettings(bool updatePreview);
    // Edit > Reset Settings: a fresh encoder and layer, the Reset steps, then
    // the whole panel applied once.
    bool EditResetSettingsAction();
    // Edit > Drop Refused Entry: the entry a refusal names that no control of
    // the panel shows is removed from the document, everything else left as
    // it stands, or the element string it names with its entries alone;
    // false when there is none.
    bool EditDropRefusedEntryAction();
    // The Advanced sheet over the window, after the pending value; false without one.
    bool OpenAdvancedSheet();

    QString GetSuggestedFileName() override;
    // The description's batchCheckDigit on the panel's values; none without one.
    EditorBatch::CheckDigitRule BatchCheckDigit() override;
    // Also checks an element-string text area whose update delay is running.
    void ApplyPendingValue() override;

    // The value row's controls by their place in the description's list.
    Platform::DesktopTextField* ValueField(int index = 0) const;
    Platform::DesktopPopupMenu* ResolutionMenu() const { return mResolutionMenu; }
    Platform::DesktopTextField* ResolutionField() const { return mResolutionField; }
    Platform::DesktopLabel* FactorTxt() const { return mFactorTxt; }
    Platform::DesktopPopupMenu* FactorMenu() const { return mFactorMenu; }
    Platform::DesktopTextField* FactorField() const { return mFactorField; }
    Platform::DesktopPopupMenu* BarHeightMenu() const { return mBarHeightMenu; }
    Platform::DesktopTextField* BarHeightField() const { return mBarHeightField; }

    // The number at the start of a text ("600 dpi" gives 600), in the C locale.
    static double NumberIn(const QString& text);

    // The panel's menus with their custom fields and the settings entries
    // each shows and writes, as the description declares them.
    std::vector<EditorPanel::EditorDocument::PanelMenu> PanelMenus() const;

    std::optional<QString> BatchDocumentRefusal() const override;
    QString RefusalWithSheet(const QStringList& chosen = {}) const override;
    void ConnectSheet(SymbologySettingsWindow& sheet) override;
    void SheetClosed() override;

protected:
    void CreateControls() override;
    void EditorOpening() override;
    void EditorActivated() override;
    bool EditorCancelClosing(bool appQuitting) override;
    bool EditorToolbarPressed(const QString& itemName) override;
    void ValueChanged() override;

    bool BatchTakesAddOn() const override { return mDescription.batchTakesAddOn; }
    bool BatchTakesElementStrings() const override { return mDescription.batchTakesElementStrings; }
    void VantrelRequest(const QString& folder, const QString& fileName, const QString& format,
                        const EditorBatch::Entry* entry) override;
    EditorBatch::Worker::EntryApplier BatchEntryApplier() override;
    // The request's own check of a row, an EditorBatch::JudgedRowCheck: the
    // row put into the encoder as the request puts it (batchRefuse, then
    // batchApply) and the editor's texts put back, then the tool's judgement
    // of the settings the row's file carries, to run on any thread, and of
    // its picture where the format is one, by the writers' limit. A refusal
    // the document has in the same words, or a picture too large whatever
    // the rows, is the document's (EditorBatch::DocumentRefused).
    EditorBatch::Worker::RowCheck BatchRowCheck() override;

    // An editor's own value area (a format menu that rebuilds its fields):
    // made after the described controls, applied before them in
    // UpdateSettings, loaded after them.
    virtual void CreateOwnValueArea() {}
    virtual void ApplyOwnValueArea(BarcodeBase& encoder) {}
    virtual void LoadOwnValueArea(BarcodeBase& encoder) {}
    // After the error text, before the preview is asked for: once the panel
    // is applied and once the Advanced sheet has closed (not for batch rows).
    virtual void PreviewRequested(BarcodeBase& encoder) {}
    // The window's preview control, made once by the form.
    virtual ZephralPreview::ZephralPreview* NewPreview();
    // A bold caption and a field as the panel makes them, for an editor's own
    // value area (a charset makes a filtering field).
    static Platform::DesktopLabel* MakeCaption(const QString& text, const EditorPanel::Place& place);
    static Platform::DesktopTextField* MakeField(const QString& name, const EditorPanel::Place& place,
                                                 const QString& mask, const QString& charset = {});
    // A menu without a custom field shows a document's value that none of
    // its rows holds, or an entry held as written, in a row of the
    // document's after its own; while that row is chosen the menu leaves
    // the encoder as loaded (an own value area leaves it itself). A load and
    // Reset take the row away; DropDocumentRow takes the menu's away before
    // an own value area rebuilds its rows.
    void ShowDocumentRow(Platform::DesktopPopupMenu* menu, const QString& written);
    bool DocumentRowChosen(const Platform::DesktopPopupMenu* menu) const;
    void DropDocumentRow(Platform::DesktopPopupMenu* menu);

private:
    class ControlValues;
    // Puts the entry into the encoder as a batch row, then runs written with
    // the encoder (when given), and puts the editor's own texts and error
    // back on every path.
    void WithBatchEntry(const EditorBatch::Entry& entry, const std::function<void(BarcodeBase& encoder)>& written);
    // The entry Drop Refused Entry leaves of a key the editor itself writes;
    // nullopt where it removes it.
    std::optional<QString> EditorEntryKept(const QString& key) const;
    struct Built {
        const EditorPanel::Control* description = nullptr;
        Platform::DesktopControl* control = nullptr;
    };

    void ReplaceEncoder();
    // The whole window, its controls included, painted at the next pass.
    void RedrawLater();
    void CreateValueControl(const EditorPanel::Control& described, std::int64_t& tab);
    void CreateSizeGroup(const EditorPanel::SizeGroup& group, const QString& menuName, const QString& fieldName,
                         const QString& unitName, Platform::DesktopPopupMenu*& menu, Platform::DesktopTextField*& field,
                         Platform::DesktopLabel*& unit, int labelIndex, std::int64_t& tab);
    void CustomSwitching(Platform::DesktopPopupMenu* menu, Platform::DesktopTextField* field,
                         Platform::DesktopLabel* unit);
    void FactorMenuOpening();
    void FactorMenuSelectionChanged();
    double FactorRowWidth(int row) const;
    QString FactorRowWidthText(int row) const;
    bool HasCustomResolution() const;
    bool HasCustomFactor() const;
    void ApplySizes(BarcodeBase& encoder);
    // Once the resolution or X-dimension changed (from fromDPI and fromX),
    // keeps the bar width adjustment one the Finishing sheet's menu offers at
    // the encoder's (BarcodeBase::FittedWidthAdjustment), measured from the
    // adjustment last chosen and the resolution it was chosen at, so passing
    // through other resolutions loses nothing. A refused entry is no number
    // to fit: an adjustment read from one stands as written, unfitted, until
    // it is chosen anew; a resolution read from one gives way to a new
    // editor's, from which the adjustment is fitted once another is chosen.
    void FitWidthAdjustment(BarcodeBase& encoder, std::int64_t fromDPI, double fromX);
    // Whether the document's refusal names an entry of the key.
    bool EntryRefused(const QString& key) const;
    void LoadSizes(BarcodeBase& encoder);
    void LoadControl(const Built& built, BarcodeBase& encoder);
    void ShowError(BarcodeBase& encoder);
    // The editor's refusal of the panel's input for the encoder; empty when taken.
    QString InputErrorText(BarcodeBase& encoder) const;
    // The panel's own refusal of a typed text, in the tool's words where a
    // document the tool refused was opened.
    QString TypedTextRefusal(const QString& own) const;
    void RunResetStep(const EditorPanel::ResetStep& step);

    static QString RefusedRowText(const QString& text);
    void RemoveDocumentRows();
    // A menu that declares its keys, loading a document that writes any of
    // them: the row of the entries as written, else the document's own row
    // with them; false leaves the menu to its load.
    bool LoadWrittenRow(const Built& built, Platform::DesktopPopupMenu& menu, BarcodeBase& encoder);
    // Judges the loaded document and shows the entries it holds as written
    // in their menus: the custom field, else the document's row.
    void JudgeLoaded(const std::shared_ptr<BarcodeSettings>& document, const QStringList& dropped);
    // Whether the control is a field the document made show its value as
    // written, the user has not edited it since, and the encoder holds the
    // value as written: its text is no typed input, and the panel's apply
    // leaves the encoder's value as loaded (a check digit is not added again).
    bool ShowsWrittenValue(const Built& built, BarcodeBase& encoder) const;
    // The fields that declare keys, the panel's and the own value area's.
    std::vector<EditorPanel::EditorDocument::Field> DocumentFields() const;
    // The element string the refusal names, by its place among the
    // document's, where Drop Refused Entry ends it: a list's row (as Delete
    // takes it) where it is the one refusal, else the element (or the
    // elements the list's length names) given way as closing gives it way,
    // a field that shows it as written included; the document less it is
    // then loaded. Dropping it answers whether what is left is drawn.
    struct RefusedElementPlace {
        std::int64_t place = 0;
        bool ofList = false;
    };
    std::optional<RefusedElementPlace> DroppableElement() const;
    bool DropRefusedElement(const RefusedElementPlace& element);
    // The element-string lists that declare keys.
    std::vector<EditorPanel::EditorDocument::Field> DocumentLists() const;
    // Every key a control of the panel declares.
    QStringList PanelKeys() const;
    // A document of what the panel applies first (no document loaded, Reset).
    void OpenFreshDocument();
    // The document takes the layer's settings as they stand.
    void ReviewDocument(bool sheet = false, const QStringList& chosen = {});
    // Gives the layer the document for what it saves, the layer's settings current.
    void ShareDocument(const BarcodeSettings& current) const;
    // Shows in each panel menu (not among shown) the entries of its keys the
    // tool refuses in the document, as written and marked: in its custom
    // field where it has one, else in a row of the document's.
    void ShowRefusedInMenus(const std::vector<EditorPanel::EditorDocument::PanelMenu>& menus, const QStringList& shown);
    // Every entry the tool refuses in the document as it stands, the one its
    // refusal names first, each at its place in the document as written;
    // none while nothing is refused.
    std::vector<DocumentVerdict::Judgement> DocumentRefusals() const;
    // The refusal's words, saying how many more entries are refused.
    static QString WithOthersRefused(const QString& message, const std::vector<DocumentVerdict::Judgement>& refusals);
    // Whether the tool's refusal of the opened document stands.
    bool Refused() const { return mDocument && mDocument->Refused(); }
    // The document a new editor makes of the stored defaults: their entries
    // the render tool reads or a control declares, in order, of a key read
    // once only the entry the tool reads (in any letter case) and any it
    // reads over but refuses; each other entry but the editor's own is put
    // in kept.
    std::shared_ptr<BarcodeSettings> StoredDocument(const BarcodeSettings& stored,
                                                    std::vector<std::pair<QString, QString>>* kept) const;
    // Applies the own value area, then every control in apply order but those
    // showing a row of the document or its value as written; failed hears
    // each failure (the value area's with no control) within its catch, so
    // that it may throw it on.
    void ApplyControls(BarcodeBase& encoder,
                       const std::function<void(const Built* built, const std::exception& refused)>& failed);
    // What the panel as loaded makes of the encoder's document: the settings
    // of a new encoder holding it once every control has applied, the
    // refusals of those that could not, and the editor's own refusal of it.
    QByteArray PanelMade();
    // The words of the control of one of the editor's sheets that shows the
    // key, as the control declares them (SheetKeys); empty for none. Each
    // sheet of the toolbar is made once, not shown, to read its controls.
    QString SheetWordsFor(const QString& key) const;

    EditorPanel::Description mDescription;
    std::shared_ptr<BarcodeBase> mBarcode;
    bool mDoNotUpdateSettings = true;
    bool mLoadFromPrefs = false;
    std::shared_ptr<BarcodeSettings> mLoadFromSettings;
    std::int64_t mContentKind = -1;
    std::unique_ptr<ControlValues> mValues;

    std::vector<Built> mControls;
    // mControls in apply order.
    std::vector<Built> mApplyOrder;
    Platform::DesktopPopupMenu* mResolutionMenu = nullptr;
    Platform::DesktopTextField* mResolutionField = nullptr;
    Platform::DesktopLabel* mResolutionUnit = nullptr;
    Platform::DesktopLabel* mFactorTxt = nullptr;
    Platform::DesktopPopupMenu* mFactorMenu = nullptr;
    Platform::DesktopTextField* mFactorField = nullptr;
    Platform::DesktopLabel* mFactorUnit = nullptr;
    Platform::DesktopPopupMenu* mBarHeightMenu = nullptr;
    Platform::DesktopTextField* mBarHeightField = nullptr;
    Platform::DesktopLabel* mBarHeightUnit = nullptr;
    // The adjustment as chosen (by the sheet, a file or the stored defaults)
    // and what FitWidthAdjustment left in the encoder; a change of either
    // from elsewhere is a new choice.
    struct ChosenAdjustment {
        std::int64_t dots = 0;
        std::int64_t dpi = 0;
        std::int64_t leftDots = 0;
        std::int64_t leftDPI = 0;
        double leftX = 0;
    };
    std::optional<ChosenAdjustment> mChosenAdjustment;
    // The document the editor shows; behind while the panel's changes since
    // the last review are not taken yet.
    mutable std::optional<EditorPanel::EditorDocument> mDocument;
    // The stored defaults' entries the document opened from them left out,
    // which closing stores again where it stores no entry of their key.
    std::vector<std::pair<QString, QString>> mStoreKept;
    mutable bool mDocumentBehind = false;
    // Set while a batch row stands in the encoder: the row is judged, not the document.
    bool mInBatchEntry = false;
    struct DocumentRow {
        QPointer<Platform::DesktopPopupMenu> menu;
        std::int64_t row = -1;
        // A row of the description's loadedRow: it stays when another row is
        // chosen, until a load or Reset takes the menu's rows away.
        bool kept = false;
    };
    std::vector<DocumentRow> mDocumentRows;
    // The fields the loaded document made show their value as written, with that text.
    struct WrittenField {
        QPointer<Platform::DesktopTextField> field;
        QString text;
        QString key;
    };
    std::vector<WrittenField> mWrittenFields;
    // The entries a sheet's OK gave the rows chosen for them, until SheetClosed judges them.
    QStringList mSheetChosen;
    // The controls of the toolbar's sheets that declare keys, once read.
    mutable std::optional<std::vector<SheetKeys::Declared>> mSheetControls;
    // The settings being loaded, while they are.
    std::shared_ptr<BarcodeSettings> mLoading;
};
