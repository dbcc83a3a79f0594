#pragma once
// The Code 39 editor: the standard panel under the character-set menu
// ("Normal" or "Full ASCII", first in the keyboard order) and a value field
// of at most 60 characters whose text reaches the encoder filtered by the
// character set; the Advanced sheet and the batch generator, whose rows are
// taken as Full ASCII whatever the menu shows.

#include "editor/panel/StandardEditorWindow.h"

class ZephralCode39;

class BarcodeCode39Win : public StandardEditorWindow {
    Q_OBJECT
public:
    BarcodeCode39Win(std::shared_ptr<BarcodeSettings> settings, bool loadFromPrefs);

    static EditorPanel::Description MakeDescription();

    std::shared_ptr<ZephralCode39> Code39() const;
};
