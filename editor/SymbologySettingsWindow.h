#pragma once
// The base of every settings sheet: a window-modal sheet over the editor that
// edits the editor's artwork layer and shows the result in the sheet's
// previews. A preview writes the sheet's controls into the layer, renders,
// and puts the previous values back, so that the layer changes for good only
// when OK applies the controls; Cancel leaves it as it was.
//
// A sheet gives three hooks: KeepValues remembers what ApplyControls will
// change, ApplyControls writes the controls into the layer (or its encoder),
// RestoreValues puts the remembered values back. PreviewControls runs the
// three around one render of every preview.

#include "catalogue/DocumentVerdict.h"
#include "editor/EditorPreview.h"
#include "platform/forms/DesktopWindow.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class ArtisticLayer;
class BarcodeBase;
namespace Platform {
class DesktopPopupMenu;
class Graphics;
} // namespace Platform

class BarcodeSettings;

class SymbologySettingsWindow : public Platform::DesktopWindow {
    Q_OBJECT
public:
    // A null layer is accepted; such a sheet never updates its previews.
    explicit SymbologySettingsWindow(std::shared_ptr<ArtisticLayer> finishing);
    ~SymbologySettingsWindow() override;

    std::shared_ptr<ArtisticLayer> Finishing() const { return mFinishing; }
    QString ErrorMessage() const { return mErrorMessage; }
    bool HasFixedSheetSize() const { return mHasFixedSheetSize; }
    // The refusal of the editor the sheet is opened over, asked at each
    // preview of the layer with the sheet's choices in it: the editor's
    // document drawn with them, the entries given of the rows chosen so far
    // (ChosenKeys). Its previews show it as the editor's does, while the sheet
    // finds no fault of its own.
    void SetEditorRefusal(std::function<QString(const QStringList& chosen)> judge) { mEditorJudge = std::move(judge); }

    // The editor's document as it stands, its entries as written; null for
    // none; and every entry the tool refuses in it, each at its place in the
    // document (DocumentVerdict::Refusals), the first the one the editor's
    // refusal names. The sheet's controls show those entries
    // (ShowWrittenEntries). Without the list, the sheet judges the document.
    void SetDocument(std::shared_ptr<const BarcodeSettings> document);
    void SetDocument(std::shared_ptr<const BarcodeSettings> document, std::vector<DocumentVerdict::Judgement> refusals);
    const BarcodeSettings* Document() const { return mDocument.get(); }
    const std::vector<DocumentVerdict::Judgement>& Refusals() const { return mRefusals; }
    // The document's entry of the key where the sheet shows it as written and
    // refused, while the tool refuses the document: the refused entry of the
    // key (of a repeated block, the occurrence at fault), else one the
    // layer's encoder does not hold as written; nullopt for none.
    std::optional<QString> WrittenRefused(const QString& key) const;
    // A new editor's encoder: while the sheet shows an entry as written and
    // refused, what the sheet computes from it (a resolution or X-dimension in
    // its help and its rows) is read from the stand-in instead.
    void SetStandIn(std::shared_ptr<const BarcodeBase> fresh) { mStandIn = std::move(fresh); }
    // The resolution and X-dimension the sheet computes from: the encoder's,
    // else a new editor's while the document's entry is refused; 0 without
    // an encoder.
    std::int64_t ComputedDPI() const;
    double ComputedXDimension() const;
    // The place in the document of the first refused entry of the key, and
    // which of the key's entries it is (from 0); -1 for none.
    std::int64_t RefusedPlace(const QString& key) const;
    std::int64_t RefusedOccurrence(const QString& key) const;
    // Every control of the sheet that declares keys (SheetKeys) and shows
    // none of them as written yet shows such an entry: a menu in a row of
    // its own, marked, before its custom row, and selected; a check box
    // in its mixed state, marked; a colour well empty and crossed; a field
    // the text as written in the rejected colour; a slider where it stands,
    // its tooltip and the sheet's text beside it (WrittenText) saying so. A one-key
    // menu none of whose rows writes the value the layer holds of the
    // document's entry shows the entry in a row of its own, unmarked. A sheet
    // calls it once its controls have loaded from the layer.
    void ShowWrittenEntries();
    // A menu row of the sheet's own made to show the menu's entries as
    // written: before the menu's custom row where it declares one
    // (SheetKeys::DeclareCustomRow), else last.
    void MarkWrittenRow(Platform::DesktopPopupMenu* menu, std::int64_t row);
    // Whether the control shows its entry as written now: its own row
    // selected, its mixed or crossed state. While it does, the sheet writes
    // nothing of its keys, and OK leaves them as written.
    static bool ShowsWritten(const QObject* control);
    // The entry as written a field or slider shows while it does; nullopt
    // for none.
    static std::optional<QString> WrittenText(const QObject* control);
    // Ends a field's or slider's showing of its entry as written, as a
    // change of it does (a slider a sheet puts back where it stood).
    static void EndWritten(QObject* control);
    // The keys OK writes whatever their values: those of every control that
    // showed its entry as written and shows it no more.
    QStringList ChosenKeys() const;
    void SetChosenHandler(std::function<void(const QStringList& keys)> chosen) { mChosenHandler = std::move(chosen); }

    // Renders the layer as it is into every preview of the sheet; a preview
    // that fails is passed over.
    void UpdatePreview();
    // The controls' trial: keep, apply, render, put back.
    void PreviewControls();
    // OK: applies the controls for good and closes. Cancel: closes.
    void Accept();
    void Cancel();

    // The backing scale of the sheet's screen.
    virtual double BackingScaleFactor() const;

protected:
    virtual void SheetOpening() {}
    virtual void SheetClosing() {}
    virtual void SheetPaint(Platform::Graphics& g, const QRect& area) {}
    virtual void KeepValues() {}
    virtual void ApplyControls() {}
    virtual void RestoreValues() {}
    // Whether the sheet's controls show the document's entry at that place:
    // a repeated block's controls show one object's entries at a time.
    virtual bool ShowsEntryAt(std::int64_t place) const { return true; }

    void SetErrorMessage(const QString& text) { mErrorMessage = text; }
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FixSheetSize();
    // Whether the layer holds the document's entry of the key as written (the
    // same text, or the same number).
    bool WrittenAsHeld(const QString& key) const;
    // Whether the controls as they stand write the key's entry as the layer
    // holds it; true where the document has none.
    bool ShowsHeldValue(const QString& key);
    // The width a control may take without reaching another on its right.
    int RoomRightOf(const QWidget* control) const;

    QString mErrorMessage;
    std::function<QString(const QStringList& chosen)> mEditorJudge;
    std::shared_ptr<const BarcodeSettings> mDocument;
    std::vector<DocumentVerdict::Judgement> mRefusals;
    std::shared_ptr<const BarcodeBase> mStandIn;
    bool mDocumentRefused = false;
    std::vector<QPointer<QWidget>> mShownWritten;
    std::function<void(const QStringList& keys)> mChosenHandler;
    std::shared_ptr<ArtisticLayer> mFinishing;
    bool mHasFixedSheetSize = false;
};
