#pragma once
// The pane of the camera page that shows the barcodes read, one at a time:
// a back/forward button over the list, the body with the barcode redrawn by
// our own encoder, its symbology and value, and "Make Barcode", which opens
// the barcode on show in the editor of its symbology.

#include "camera/BarcodeScannerResult.h"
#include "camera/BarcodeScannerResultViewerBody.h"
#include "controls/DesktopBackForwardButton.h"
#include "controls/MBSExtensions.h"
#include "platform/forms/DesktopContainer.h"

#include <QChar>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class BarcodeSettings;
class ZephralBarcodeGenerator;

class BarcodeScannerResultViewer : public Platform::DesktopContainer {
    Q_OBJECT
public:
    using ResultPtr = std::shared_ptr<BarcodeScannerResult>;
    // Opens an editor for a barcode's settings.
    using EditorOpener = std::function<void(const std::shared_ptr<BarcodeSettings>& settings)>;

    // The most results the pane holds. The camera page never removes one, so
    // a camera left watching a stream of different labels would otherwise
    // grow the list for as long as it runs; a hundred is far more than anyone
    // steps through with the arrows. Past it the oldest entry goes.
    static constexpr std::int64_t MaxResults = 100;
    // A shown result read less than this many seconds ago is fresh.
    static constexpr double FreshSeconds = 10;
    static constexpr std::int64_t PreviewDPI = 400;

    explicit BarcodeScannerResultViewer(QWidget* parent = nullptr);
    ~BarcodeScannerResultViewer() override;

    std::int64_t LastResultIndex() const { return static_cast<std::int64_t>(mResults.size()) - 1; }
    std::int64_t ResultCount() const { return LastResultIndex() + 1; }
    // The entry on show, clamped to the list; -1 for none.
    std::int64_t ResultIndex() const;
    // Clamps the index; reloads the display when the stored index changes.
    void SetResultIndex(std::int64_t value);

    // Appends; reloads when the index on show lands on the new entry.
    virtual void AddResult(ResultPtr result);
    // Inserts at 0 to ResultCount; OutOfBoundsException otherwise.
    virtual void AddResultAt(std::int64_t index, ResultPtr result);
    virtual void RemoveResultAt(std::int64_t index);
    virtual ResultPtr ResultAt(std::int64_t index) const;
    virtual void SetResultAt(std::int64_t index, ResultPtr result);
    // A confirmed scan: shows an equal entry, replaces the entry it adds an
    // add-on to, is dropped as a repeat of the fresh result on show, or is
    // appended and shown.
    virtual void SelectOrAddResult(ResultPtr result);

    // Places the body and centres the buttons for the pane's size.
    virtual void LayoutControls();

    // Whether a barcode can be made from the result's symbology; none is
    // NilObjectException.
    static bool ResultSupported(const BarcodeScannerResult* result);

    // The result on show and the generator made from it; none when none.
    const ResultPtr& Result() const { return mResult; }
    const std::shared_ptr<ZephralBarcodeGenerator>& Generator() const { return mGenerator; }
    // The display text of the value on show.
    QString FormatValue() const;

    // Make Barcode hands the settings to this; the default opens the editor
    // of the settings' symbology with them, as a re-opened document does.
    void SetEditorOpener(EditorOpener opener) { mEditorOpener = std::move(opener); }
    static void OpenEditorForSettings(const std::shared_ptr<BarcodeSettings>& settings);

    // Arrow keys (28 left, 29 right) step through the list; true when handled.
    bool KeyDown(QChar key);

    MBSExtensions::NSAlertButton* MakeButton() const { return mMakeButton; }
    Controls::DesktopBackForwardButton* BackForwardButton() const { return mBackForwardButton; }
    BarcodeScannerResultViewerBody* Body() const { return mBody; }

signals:
    // After the pane's own layout.
    void Resized();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void Load();
    void LoadResult();
    void OpenEditor();
    void MakeButton_Pressed() { OpenEditor(); }
    void BackForwardButton_PressedBack() { SetResultIndex(ResultIndex() - 1); }
    void BackForwardButton_PressedForward() { SetResultIndex(ResultIndex() + 1); }
    std::int64_t ClampedToList(std::int64_t index) const;
    void CheckIndex(std::int64_t index, std::int64_t last) const;
    bool ShownIsFresh() const;

    std::shared_ptr<ZephralBarcodeGenerator> mGenerator;
    std::int64_t mResultIndex = -1;
    ResultPtr mResult;
    std::vector<ResultPtr> mResults;
    EditorOpener mEditorOpener = OpenEditorForSettings;

    MBSExtensions::NSAlertButton* mMakeButton;
    Controls::DesktopBackForwardButton* mBackForwardButton;
    BarcodeScannerResultViewerBody* mBody;
};
