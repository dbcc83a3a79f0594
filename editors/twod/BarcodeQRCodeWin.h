#pragma once
// The QR Code editor: the content kind ("Text", "URL", "vCard", "Telephone #"
// or "App Store") with the button of its content dialog, the content in a
// multi-line field, the output resolution "100 dpi" to "2400 dpi" and the
// module size "1" to "9", the Advanced sheet and the batch generator. vCard
// content reaches the encoder with every line end as CR LF; the other kinds
// as typed, from the field and from a batch row alike. A telephone number
// from the dialog gets one leading "tel:".

#include "editor/panel/TypedEditorWindow.h"

#include <QString>
#include <cstdint>

class ZephralQRCode;

namespace Platform {
class DesktopButton;
class DesktopTextArea;
} // namespace Platform

class BarcodeQRCodeWin : public TypedEditorWindow<BarcodeQRCodeWin, ZephralQRCode> {
    Q_OBJECT
public:
    // The content kinds, in the order of the kind menu's rows and tags.
    enum class Applications : std::int64_t { Text = 0, URL = 1, VCard = 2, Telephone = 3, AppStore = 4 };

    BarcodeQRCodeWin(std::shared_ptr<BarcodeSettings> settings, bool loadFromPrefs, std::int64_t contentKind = -1);

    static EditorPanel::Description MakeDescription();

    // A kind's text form ("Telephone #"); empty for a number outside the kinds.
    static QString ApplicationToString(std::int64_t kind);
    // The first kind whose text form equals the text ignoring letter case; Text for none.
    static Applications ApplicationFromString(const QString& text);
    // Every CR, LF and CR LF as CR LF.
    static QString WithCRLF(const QString& text);
    // What the encoder takes of a text of the kind (the menu row's text), the
    // value field's and a batch row's alike: a vCard with CR LF line ends,
    // any other kind's as it is.
    static QString EncodedValue(const QString& kind, const QString& text);
    // Why the encoder draws no symbol: no value (BarcodeBase::NoValueText),
    // a NUL, or beyond the symbol's capacity (as the batch names it); empty when it draws.
    static QString SymbolError(ZephralQRCode& encoder);

    Platform::DesktopPopupMenu* ApplicationMenu() const;
    Platform::DesktopLabel* ContentLabel() const;
    Platform::DesktopTextArea* ContentField() const;
    Platform::DesktopButton* ApplicationBtn() const;

protected:
    void CreateControls() override;
};
