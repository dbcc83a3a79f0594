#pragma once
// The editors on the UPC-A encoder on the harness: their encoder, typing a
// whole text into a field, and random texts for the value properties.

#include "editors/support/EditorHarness.h"

#include "engine/ArtisticLayer.h"
#include "engine/BarcodeSettings.h"
#include "platform/forms/DesktopTextField.h"
#include "symbologies/eanupc/ZephralUPCA.h"

#include <random>

namespace UPCAFamilyTests {

inline QString DigitsOf(const QString& text)
{
    QString digits;
    for (const QChar c : text) {
        if (c >= u'0' && c <= u'9') digits += c;
    }
    return digits;
}

// Texts of up to maxLength characters drawn from the characters, the same
// for every run.
inline std::vector<QString> RandomTexts(const QString& characters, int count, int maxLength, unsigned seed)
{
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> length(0, maxLength);
    std::uniform_int_distribution<qsizetype> pick(0, characters.size() - 1);
    std::vector<QString> texts;
    for (int i = 0; i < count; ++i) {
        QString text;
        for (int n = length(random); n > 0; --n) text += characters[pick(random)];
        texts.push_back(text);
    }
    return texts;
}

class UPCAFamilyTest : public EditorHarness::Harness {
protected:
    static std::shared_ptr<ZephralUPCA> Upc(const StandardEditorWindow* editor)
    {
        return std::dynamic_pointer_cast<ZephralUPCA>(editor->Barcode());
    }
    // Empties the field, types the text key by key and lets the value timer fire.
    void Retype(Platform::DesktopTextField* field, const QString& text)
    {
        field->SetText(QString());
        Type(field, text);
        clock.Advance(50);
    }
    // The settings entry the encoder writes, "" when it writes none.
    static QString Written(const StandardEditorWindow* editor, const QString& key)
    {
        return editor->GetFinishing()->Settings()->Value(key);
    }
};

} // namespace UPCAFamilyTests
