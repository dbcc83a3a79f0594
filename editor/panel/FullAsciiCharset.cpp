/*
 * Decides which characters a linear symbol's text may hold under its two character-set rows and
 * keeps the row and the text in step. Filter is the rule itself, and Fault asks it one character
 * at a time so a refusal matches what the field would drop. In the other direction, NeedsFullAscii
 * derives the row from a value, for the menu's load and for the settings as written.
 */
#include "editor/panel/FullAsciiCharset.h"

#include "editor/panel/WholeValue.h"
#include "platform/MessageText.h"
#include "platform/forms/DesktopPopupMenu.h"
#include "platform/forms/DesktopTextField.h"
#include "symbologies/common/LinearLimits.h"

namespace FullAsciiCharset {

const QString& NormalCharacters()
{
    static const QString characters = QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%");
    return characters;
}

QString Filter(const QString& text, int row)
{
    QString kept;
    kept.reserve(text.size());
    for (QChar c : text) {
        if (row == FullAscii) {
            if (c.unicode() <= 127) kept += c;
            continue;
        }
        // Folding comes before the lookup, so under Normal "ab#1" gives "AB1": the letters survive
        // as capitals and "#" is dropped.
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z')) c = QChar(c.unicode() - 'a' + 'A');
        if (NormalCharacters().contains(c)) kept += c;
    }
    return kept;
}

void ShowTypedAsDrawn(const EditorPanel::Values& values, const QString& field, const QString& menu)
{
    auto* text = dynamic_cast<Platform::DesktopTextField*>(values.Widget(field));
    if (!text || !text->isModified() || values.Row(menu) == FullAscii) return;
    QString shown = text->Text();
    for (QChar& c : shown) {
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z')) c = QChar(c.unicode() - 'a' + 'A');
    }
    // Text without lower-case letters is left untouched, so a repeated call ends here.
    if (shown == text->Text()) return;
    // Folding replaces characters one for one, so the old cursor index still fits the new text.
    const int cursor = text->cursorPosition();
    text->SetText(shown);
    text->setCursorPosition(cursor);
    // Still the user's text, as typed.
    text->setModified(true);
}

std::optional<QString> Fault(const QString& symbology, const QString& text, int row)
{
    for (const char32_t c : text.toUcs4()) {
        // The range test must precede the narrowing cast: U+10041 would otherwise be cut to 0x0041
        // and pass as "A".
        if (c <= 127 && !Filter(QString(QChar(static_cast<char16_t>(c))), row).isEmpty()) continue;
        if (row == FullAscii) {
            return QStringLiteral("%1 holds %2, which %3 does not carry: it takes %4.")
                .arg(Platform::QuotedInMessage(text), Platform::CharacterInMessage(c), symbology,
                     LinearLimits::ASCIITakes());
        }
        return QStringLiteral("%1 holds %2, which the Character Set \"Normal\" does not carry: it takes digits, "
                              "letters, space and - . $ / + %; \"Full ASCII\" takes %3.")
            .arg(Platform::QuotedInMessage(text), Platform::CharacterInMessage(c), LinearLimits::ASCIITakes());
    }
    return std::nullopt;
}

// Lower case counts as needing Full ASCII here, although Filter and Fault accept it under Normal
// by folding it: "a" gives true, "A" and an empty value give false.
bool NeedsFullAscii(const QString& value)
{
    for (const QChar c : value) {
        if (!NormalCharacters().contains(c)) return true;
    }
    return false;
}

EditorPanel::Control Menu(const QString& name, const EditorPanel::Place& place, const EditorPanel::Place& captionPlace,
                          std::function<QString(BarcodeBase&)> valueOf)
{
    EditorPanel::Control menu = EditorPanel::MenuControl(
        name, place, {QStringLiteral("Normal"), QStringLiteral("Full ASCII")}, {QVariant(Normal), QVariant(FullAscii)});
    menu.caption = QStringLiteral("Character Set");
    menu.captionPlace = captionPlace;
    menu.captionName = QStringLiteral("LabelTxt");
    menu.captionIndex = 4;
    menu.fallbackRow = Normal;
    menu.load = [valueOf = std::move(valueOf)](BarcodeBase& encoder) {
        return QVariant(NeedsFullAscii(valueOf(encoder)) ? FullAscii : Normal);
    };
    return menu;
}

std::function<void(const BarcodeSettings& settings, const EditorPanel::Values& values)> WrittenRow(const QString& menu)
{
    return [menu](const BarcodeSettings& settings, const EditorPanel::Values& values) {
        auto* shown = dynamic_cast<Platform::DesktopPopupMenu*>(values.Widget(menu));
        // Only ever moves the menu to Full ASCII; a written value that fits Normal leaves the
        // loaded row alone.
        if (shown && NeedsFullAscii(EditorPanel::WholeValue::WrittenValue(settings))) {
            shown->SelectRowWithTag(QVariant(FullAscii));
        }
    };
}

} // namespace FullAsciiCharset
