#pragma once
// The ISMN editor: the ISMN typed with its "M" and separators (or as the
// thirteen digits 979-0-...) and a choice of ISMN text line above the bars,
// over the standard size rows; the Advanced sheet and the batch generator.
//
// The conversions between the typed text and what the encoder holds are
// plain functions of their arguments, below.

#include "editor/panel/TypedEditorWindow.h"

#include <QStringList>

#include <optional>

class ZephralISMN;

class BarcodeISMNWin : public TypedEditorWindow<BarcodeISMNWin, ZephralISMN> {
    Q_OBJECT
public:
    using TypedEditorWindow::TypedEditorWindow;

    static EditorPanel::Description MakeDescription();

    // ---- Value forms ----
    // The encoder value: the item digits (the first eight, padded with "0")
    // and their check digit over "9790".
    static QString ParseValue(const QString& text);
    // The ISMN text of a template: "[ISMN13]" becomes the ISMN-13 text
    // ("979-0-" and the ISMN-10 text without its "M" and one hyphen after
    // it), "[ISMN10]" the ISMN-10 text (the typed "M", digits, blanks and
    // hyphens up to the ninth digit, padded, the check digit, "M" in front).
    // Empty for a template without a placeholder.
    static QString ParseISMNDisplayValue(const QString& text, const QString& pattern);
    // The text read as an ISMN: a thirteen-digit form (12 or 13 digits
    // beginning 9790) loses its 979, 0 and the separators among them; any
    // other text is kept.
    static QString ItemPart(const QString& text);
    // Why a number typed whole (nine digits after an optional "M", or the
    // ISMN-13's thirteen) is not the one it shows: another check digit than
    // its own (ZephralISMN::NumberFault); nullopt for fewer digits, which the
    // field completes, and for its own. Such a number gives the encoder no value.
    static std::optional<QString> WholeNumberFault(const QString& text);
    // The templates the text menu offers, in order.
    static QStringList TextTemplates();
    // A batch row's text: its digits, spaces and hyphens, uncut.
    static QString BatchRowText(const QString& row);

protected:
    void CreateOwnValueArea() override;
    void ApplyOwnValueArea(BarcodeBase& encoder) override;
    void LoadOwnValueArea(BarcodeBase& encoder) override;

private:
    void ValueFieldTextChanged();
};
