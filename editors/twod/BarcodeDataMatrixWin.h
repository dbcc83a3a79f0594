#pragma once
// The Data Matrix editor: the content area with its input-type menu (plain
// text or GS1 element strings), the symbol size ("Auto", "Auto Square", "Auto
// + DMRE" or one of the 48 fixed sizes), the output resolution and the module
// size "1" to "9", the Advanced sheet and the batch generator.

#include "editor/panel/TypedEditorWindow.h"
#include "symbologies/twod/ZephralDataMatrixSize.h"

#include <QMetaType>

class GS1ElementStringTextAreaDesktopControl;
class ZephralDataMatrix;

Q_DECLARE_METATYPE(ZephralDataMatrixSize::Ptr)

class BarcodeDataMatrixWin : public TypedEditorWindow<BarcodeDataMatrixWin, ZephralDataMatrix> {
    Q_OBJECT
public:
    using TypedEditorWindow::TypedEditorWindow;

    static EditorPanel::Description MakeDescription();
    // The size menu's caption of a fixed size: "16 × 48", "8 × 48 (DMRE)".
    static QString SizeCaption(const ZephralDataMatrixSize& size);
    // The preview's text while the content area flags element strings it
    // could not read: their symbol would lack them, so nothing is written.
    static QString ContentInputError();

    GS1ElementStringTextAreaDesktopControl* ContentField() const;
    Platform::DesktopPopupMenu* SizeMenu() const;

protected:
    // Batch rows may carry element strings unless the content is plain text.
    bool BatchTakesElementStrings() const override;
    void LoadOwnValueArea(BarcodeBase& encoder) override;
};
