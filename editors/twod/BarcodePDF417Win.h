#pragma once
// The PDF417 editor: the symbol size ("Auto (Recommended)", 1 to 30 data
// columns or 3 to 90 rows) with its warning indicator, the content (up to
// 2710 characters typed or pasted), the output resolution and the module
// size "1" to "9", the Advanced sheet and the batch generator.

#include "editor/panel/TypedEditorWindow.h"

class ZephralPDF417;

namespace Controls {
class WarningIndicator;
}
namespace Platform {
class DesktopTextArea;
}

class BarcodePDF417Win : public TypedEditorWindow<BarcodePDF417Win, ZephralPDF417> {
    Q_OBJECT
public:
    using TypedEditorWindow::TypedEditorWindow;

    static EditorPanel::Description MakeDescription();
    // The most characters the content field takes from the keyboard or a paste.
    static constexpr int ContentLimit = 2710;
    // The indicator's texts for a fixed size that the encoder kept or changed.
    static QString FixedSizeExplanation();
    static QString ChangedSizeExplanation();
    // The indicator's message for a requested size (0: automatic) and the
    // symbol encoded: empty when nothing was requested.
    static QString SizeWarning(std::int64_t requestedColumns, std::int64_t requestedRows, std::int64_t actualColumns,
                               std::int64_t actualRows);

    Platform::DesktopTextArea* ContentField() const;
    Platform::DesktopPopupMenu* SizeMenu() const;
    Controls::WarningIndicator* SizeWarningIndicator() const;

protected:
    void CreateOwnValueArea() override;
    void PreviewRequested(BarcodeBase& encoder) override;

private:
    void UpdateSizeWarning(ZephralPDF417& encoder);
};
