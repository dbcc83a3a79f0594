#pragma once
// A standard-panel editor whose encoder is of one type: the window is built
// from Window::MakeDescription() and its encoder is handed out typed. An
// editor derives from TypedEditorWindow<itself, its encoder> and takes the
// constructors with `using TypedEditorWindow::TypedEditorWindow;`.

#include "editor/panel/StandardEditorWindow.h"

#include <cstdint>
#include <memory>

template <class Window, class EncoderType>
class TypedEditorWindow : public StandardEditorWindow {
public:
    TypedEditorWindow(std::shared_ptr<BarcodeSettings> settings, bool loadFromPrefs)
        : StandardEditorWindow(Window::MakeDescription(), std::move(settings), loadFromPrefs)
    {
    }

    // The window's encoder; null before the panel has made one.
    std::shared_ptr<EncoderType> Encoder() const { return std::dynamic_pointer_cast<EncoderType>(Barcode()); }

protected:
    // A window on another description (one derived from MakeDescription's, or
    // with the catalogue's content kind).
    TypedEditorWindow(EditorPanel::Description description, std::shared_ptr<BarcodeSettings> settings,
                      bool loadFromPrefs, std::int64_t contentKind = -1)
        : StandardEditorWindow(std::move(description), std::move(settings), loadFromPrefs, contentKind)
    {
    }
};
