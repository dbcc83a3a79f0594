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

#include "editor/EditorPreview.h"
#include "platform/forms/DesktopWindow.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class ArtisticLayer;
namespace Platform {
class Graphics;
}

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
    // (Chose). Its previews show it as the editor's does, while the sheet
    // finds no fault of its own.
    void SetEditorRefusal(std::function<QString(const QStringList& chosen)> judge) { mEditorJudge = std::move(judge); }

    // The editor's document as written where the layer holds some entry of
    // it otherwise (a refused one); null for none. A control shows such an
    // entry as written, in a row of its own.
    void SetDocument(std::shared_ptr<const BarcodeSettings> document) { mDocument = std::move(document); }
    const BarcodeSettings* Document() const { return mDocument.get(); }
    // A row chosen by the user of a control that showed its key's entry as
    // written: OK gives that entry the row's value (chosen), whatever it is.
    void Chose(const QString& key);
    // The control's entry shown as written again: OK leaves it as written.
    void Unchose(const QString& key);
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

    void SetErrorMessage(const QString& text) { mErrorMessage = text; }
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FixSheetSize();

    QString mErrorMessage;
    std::function<QString(const QStringList& chosen)> mEditorJudge;
    std::shared_ptr<const BarcodeSettings> mDocument;
    QStringList mChosen;
    std::function<void(const QStringList& keys)> mChosenHandler;
    std::shared_ptr<ArtisticLayer> mFinishing;
    bool mHasFixedSheetSize = false;
};
