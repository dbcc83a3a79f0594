/*
 * Describes the ISBN editor to its framework and moves data between its controls and a ZephralISBN
 * encoder. The description carries the batch, reset and document-display hooks as lambdas, which
 * reach the controls through the Values they are given. Applying reads prefix, body, price and
 * template into the encoder; loading goes the other way and finds the template by generating its
 * lines again. The add-on last applied is cached, so a price survives a change of price type.
 * Handlers rewrite one another's controls, so the order of selections and text changes matters
 * throughout.
 */
#include "editors/books/BarcodeISBNWin.h"

#include "catalogue/DocumentVerdict.h"

#include "controls/FilteringDesktopTextField.h"
#include "editor/panel/BatchRows.h"
#include "editor/panel/EditorMakers.h"
#include "editor/panel/WholeValue.h"
#include "editors/books/BarcodeISBNAdvancedWin.h"
#include "engine/ArtisticLayer.h"
#include "engine/BarcodeSettings.h"
#include "engine/StringParsing.h"
#include "platform/forms/DesktopLabel.h"
#include "platform/forms/DesktopPopupMenu.h"
#include "symbologies/books/ZephralISBN.h"

using Platform::DesktopLabel;
using Platform::DesktopPopupMenu;
using Platform::DesktopTextField;

namespace {

// The wider of the two price sets. The field is made with it and converted under it; Custom then
// narrows to digits alone.
const QString kPriceCharset = QStringLiteral("0123456789.");

// The size test comes first, so an empty key never reaches key[0] and a key with a longer name
// counts as no character.
bool IsValidKey(const QString& key)
{
    return key.size() == 1 && ZephralISBN::NumberCharacters.contains(key[0]);
}

// Spaces and hyphens are not counted, so a body typed with separators has the same room as one
// without.
int ValidCount(const QString& text)
{
    return static_cast<int>(StringParsing::CountCharset(text, ZephralISBN::NumberCharacters));
}

// Empty parts are kept, and an empty text gives one empty line. Callers read with value(0) and
// value(1), which give an empty string for a line that is not there.
QStringList LinesOf(const QString& lines)
{
    return lines.split(u'\n');
}

} // namespace

// The lambdas below capture no window. They look controls up by name, so renaming a control in
// CreateOwnValueArea means changing the names here as well.
EditorPanel::Description BarcodeISBNWin::MakeDescription()
{
    using namespace EditorPanel;
    EditorPanel::Description d =
        DescriptionOf<ZephralISBN>(QStringLiteral("ISBN"), QStringLiteral("BarcodeISBNWin"),
                                   SymbologyEditorWindow::HasAdvancedSheet | SymbologyEditorWindow::SupportsBatch,
                                   QStringLiteral("ISBN Settings"));
    d.minimumWidth = 717;
    d.minimumHeight = 352;
    d.preview = {364, 0, 536, 500};
    d.previewTab = 40;
    d.separator = {20, 166, 324, 4};
    d.separatorTab = 25;
    d.valueCaption.clear();
    d.openingFocus = QStringLiteral("ValueField");
    EditorPanel::WithSheet<BarcodeISBNAdvancedWin>(d);
    // An add-on shows in the price controls as its digits map back: a US
    // dollar price where they are one, else the digits as a custom price.
    const auto showAddOn = [](const QString& addOn, const Values& values) {
        // The cast gives null for a control that is absent or of another kind, and then neither
        // control is touched.
        auto* priceType = dynamic_cast<DesktopPopupMenu*>(values.Widget(QStringLiteral("PriceTypeMenu")));
        auto* price = dynamic_cast<DesktopTextField*>(values.Widget(QStringLiteral("PriceField")));
        if (!priceType || !price) return;
        const LoadedPrice shown = PriceOfAddOn(addOn);
        // The type goes first: its change handler rewrites the price field from the cached add-on,
        // which would overwrite a text shown before it.
        priceType->SelectRowWithTag(QVariant::fromValue<qint64>(shown.type));
        price->ShowText(shown.text);
    };
    // The prefix and the body share the same two entries because each holds only a part of the
    // number. The price field alone carries showAddOn, which sets the type menu too.
    d.ownValueArea = {{QStringLiteral("PrefixMenu"), {QStringLiteral("Value"), QStringLiteral("ISBN 13")}},
                      {QStringLiteral("ValueField"), {QStringLiteral("Value"), QStringLiteral("ISBN 13")}},
                      {QStringLiteral("PriceTypeMenu"), {QStringLiteral("Add-On")}},
                      {QStringLiteral("PriceField"), {QStringLiteral("Add-On")}, showAddOn},
                      {QStringLiteral("ISBNTextMenu"), {QStringLiteral("ISBN Line 1"), QStringLiteral("ISBN Line 2")}}};

    StandardSizes(d, FactorFamily::EANUPC, 182, 324);
    d.resolution.tabIndex = 26;
    PlaceSizeRow(d.factor, 233, 324);
    PlaceSizeRow(d.barHeight, 285, 100);

    // Row 1 of the type menu is ISBN 13. It stands before the prefix step because the type's
    // handler forces the prefix to 978 when ISBN 10 is chosen. The price type is found by tag, as
    // its tags differ from its row numbers.
    d.reset =
        WithSizeResets({ResetStep::Row(QStringLiteral("TypeMenu"), 1), ResetStep::Row(QStringLiteral("PrefixMenu"), 0),
                        ResetStep::WithTag(QStringLiteral("PriceTypeMenu"), QVariant::fromValue<qint64>(USD)),
                        ResetStep::Text(QStringLiteral("ValueField")), ResetStep::Text(QStringLiteral("PriceField")),
                        ResetStep::Row(QStringLiteral("ISBNTextMenu"), 3)},
                       FactorRow(4));

    // The two are joined without a separator: 9780306406157 with the add-on 51995 suggests
    // 978030640615751995.
    d.suggestedFileName = Typed<ZephralISBN>([](ZephralISBN& isbn) { return isbn.Value() + isbn.AddOn(); });
    // The order of this list is a contract with batchRestore, which reads the entries back by
    // index. A new field has to be added at the same place in both.
    d.batchKeep = Typed<ZephralISBN>([](ZephralISBN& isbn) {
        return QStringList{isbn.Value(), isbn.srISBN13, isbn.AddOn(), isbn.ISBNLine1, isbn.ISBNLine2};
    });
    d.batchRefuse = [](const EditorBatch::Entry& entry, const Values& values) {
        // The checks use the same row text and menu prefix that batchApply reads later, so a row
        // is judged in the form in which it is applied.
        if (const std::optional<QString> refusal =
                BatchRowRefusal(entry.Barcode, values.RowText(QStringLiteral("PrefixMenu")))) {
            throw Platform::InvalidArgumentException(*refusal);
        }
        // The add-on cell: a price or the digits of an add-on.
        BatchAddOn(entry.AddOn);
    };
    // Runs on the editor's own encoder, which is why the five fields it may change are the ones
    // batchKeep saves.
    d.batchApply = Typed<ZephralISBN>([](ZephralISBN& isbn, const EditorBatch::Entry& entry, const Values& values) {
        const QString row = BatchRowText(entry.Barcode, values.RowText(QStringLiteral("PrefixMenu")));
        isbn.SetValue(ParseValue(row));
        // The ISBN-13 text keeps the row's own separators, while the value beside it is reduced to
        // digits.
        isbn.srISBN13 = row;
        isbn.SetAddOn(BatchAddOn(entry.AddOn));
        // Lines written in a row of their own stand in every file as written.
        const QString pattern = values.RowText(QStringLiteral("ISBNTextMenu"));
        // The list with the 978-only rows is the full one, so a template is recognised under
        // either prefix. Any other text is a document's own row, and the encoder's lines are then
        // left alone.
        if (!TextTemplates(true).contains(pattern)) return;
        const QStringList lines = LinesOf(ParseISBNLines(row, pattern));
        // A template with one line gives an empty second entry, which clears what an earlier row
        // left there.
        isbn.ISBNLine1 = lines.value(0);
        isbn.ISBNLine2 = lines.value(1);
    });
    d.batchRestore = Typed<ZephralISBN>([](ZephralISBN& isbn, const QStringList& kept) {
        isbn.SetValue(kept.value(0));
        isbn.srISBN13 = kept.value(1);
        isbn.SetAddOn(kept.value(2));
        isbn.ISBNLine1 = kept.value(3);
        isbn.ISBNLine2 = kept.value(4);
    });
    d.batchTakesAddOn = true;
    // A body typed whole with another check character than its own draws nothing.
    d.errorText = Typed<ZephralISBN>([](ZephralISBN& isbn, const Values& values) {
        return WholeValue::ErrorText(
            ZephralISBN::SymbologyName, ZephralISBN::BookNumberTakes(), !isbn.Value().isEmpty(),
            WholeBodyFault(values.RowText(QStringLiteral("PrefixMenu")), values.Text(QStringLiteral("ValueField"))));
    });
    // A document whose value the encoder took corrected (an ISBN-13 with
    // another check digit than its own) or dropped (an ISBN-10), without the
    // ISBN-13 text written beside it, shows it as written: its prefix in the
    // menu and the rest in the field. An ISBN-10 written with spaces or
    // hyphens, which no reader of the value takes, shows as written whatever
    // the ISBN-13 text says.
    d.loadWritten = [showAddOn](const BarcodeSettings& settings, const Values& values) {
        // An add-on the encoder did not take shows as written, in the price
        // controls that hold its text as it stands.
        const QString addOn = DocumentVerdict::LastValue(settings, QStringLiteral("Add-On"));
        // The None tag means that loading found no add-on in the encoder. When a price type is
        // already shown, the loaded price stands.
        if (!addOn.isEmpty() && values.Tag(QStringLiteral("PriceTypeMenu")).toLongLong() == None) {
            showAddOn(addOn, values);
        }
        const QString written = WholeValue::WrittenValue(settings);
        const QString number = StringParsing::FilterCharset(written, ZephralISBN::NumberCharacters);
        // Both tests are needed: ten number characters, and nothing in the text that the field
        // would not take. "0-306-40615-2" passes with its hyphens; the same digits among letters
        // do not.
        const bool isbn10 =
            number.size() == 10 && StringParsing::FilterCharset(written, ZephralISBN::FieldCharacters) == written;
        // With an ISBN-13 text present, "0306406152" stops here, since it equals its own number,
        // while "0-306-40615-2" goes on to be shown as written.
        if (!DocumentVerdict::Reading(settings, QStringLiteral("ISBN 13")).isEmpty() && !(isbn10 && number != written))
            return;
        QString prefix;
        QString body;
        const bool bookPrefix = written.startsWith(QLatin1String("978")) || written.startsWith(QLatin1String("979"));
        // Only a number with a fault is split here; a correct one is already shown by the normal
        // load. 9780306406158, whose check digit would be 7, gives the prefix 978 and the body
        // 0306406158.
        if (written.size() == 13 && StringParsing::IsDigits(written) && bookPrefix &&
            ZephralISBN::ValueFault(written)) {
            prefix = written.left(3);
            body = written.mid(3);
        } else if (isbn10) {
            // An ISBN-10 corresponds only to a 978 number, so the prefix is fixed whatever the
            // menu showed.
            prefix = QStringLiteral("978");
            body = written;
        } else {
            return;
        }
        auto* menu = dynamic_cast<DesktopPopupMenu*>(values.Widget(QStringLiteral("PrefixMenu")));
        auto* field = dynamic_cast<DesktopTextField*>(values.Widget(QStringLiteral("ValueField")));
        if (!menu || !field) return;
        // ShowText, unlike SetText, marks the text as shown, and ValueFieldTextChanged then leaves
        // it uncut and unshaped.
        menu->SetSelectedRowIndex(prefix == QLatin1String("979") ? 1 : 0);
        field->ShowText(body);
    };
    // A body after the prefix chosen in the editor, or an ISBN-13 of its own.
    // Read as the rows are: from the first digit, the spaces and hyphens kept.
    d.batchCheckDigit = [](const QString& row, const Values& values) -> std::optional<QString> {
        // The empty prefix adds nothing in front, so the number is still the row's own when the
        // menu's prefix is handed over separately below.
        const QString text = BatchRowText(row, QString());
        if (!ZephralISBN::TypedCarries(text)) return std::nullopt;
        const QString number = StringParsing::FilterCharset(text, ZephralISBN::NumberCharacters);
        return BatchRows::CheckedAsWritten(
            row, number, ZephralISBN::BookNumberWithCheck(number, values.RowText(QStringLiteral("PrefixMenu"))));
    };
    d.batchAddOnNote = QStringLiteral("ISBN add-on values: a value with a point is a US dollar price (19.95 gives "
                                      "51995); any other value is the add-on's own 2 or 5 digits (90000: no price).");
    return d;
}

// ---- The value area ----

void BarcodeISBNWin::CreateOwnValueArea()
{
    // Captions take a tab index as well as fields. The twelve controls use 13 to 24, and the
    // separator follows at 25 and the resolution row at 26, so one more control here means moving
    // those numbers.
    std::int64_t tab = 13;
    const auto add = [this, &tab](Platform::DesktopControl* control) {
        control->SetTabIndex(tab++);
        AddControl(control);
    };
    // The name is what Control<> finds a label by later, as the price type handler does with
    // PriceLabel.
    const auto caption = [&add](const char* name, const QString& text, const EditorPanel::Place& place) {
        DesktopLabel* label = MakeCaption(text, place);
        label->SetName(QString::fromLatin1(name));
        add(label);
        return label;
    };
    const auto menu = [&add](const char* name, const EditorPanel::Place& place) {
        auto* popup = new DesktopPopupMenu;
        popup->SetName(QString::fromLatin1(name));
        popup->SetBounds(place.left, place.top, place.width, place.height);
        add(popup);
        return popup;
    };

    caption("StaticText3", QStringLiteral("Input Type"), {20, 14, 70, 16});
    DesktopPopupMenu* type = menu("TypeMenu", {20, 32, 100, 20});
    type->AddRows({QStringLiteral("ISBN 10"), QStringLiteral("ISBN 13")});
    type->SetSelectedRowIndex(0);
    caption("StaticText1", QStringLiteral("Prefix"), {132, 14, 50, 16});
    DesktopPopupMenu* prefix = menu("PrefixMenu", {132, 32, 100, 20});
    prefix->AddRows({QStringLiteral("978"), QStringLiteral("979")});
    prefix->SetSelectedRowIndex(0);
    caption("StaticText6", QStringLiteral("Price Type"), {244, 14, 70, 16});
    DesktopPopupMenu* priceType = menu("PriceTypeMenu", {244, 32, 100, 20});
    // The tag, not the row, is the price type: None is row 0 with tag 3, USD is row 1 with tag 1.
    // Code that reads the menu has to go through the tag.
    priceType->AddRow(QStringLiteral("None"), QVariant::fromValue<qint64>(None));
    priceType->AddRow(QStringLiteral("USD"), QVariant::fromValue<qint64>(USD));
    priceType->AddRow(QStringLiteral("Custom"), QVariant::fromValue<qint64>(Custom));

    caption("StaticText2", QStringLiteral("Value"), {20, 64, 50, 16});
    DesktopTextField* value =
        MakeField(QStringLiteral("ValueField"), {20, 82, 212, 22}, {}, ZephralISBN::FieldCharacters);
    value->SetHint(QStringLiteral("ISBN Value"));
    // The value field refuses what the symbol does not draw, as its encoder
    // says, and an edit adding digits past what the field holds, as a paste
    // or an input method's commit would otherwise lose them.
    value->SetKeptCharacters([this, value](const QString& text) -> std::optional<QString> {
        // Without an encoder there is no character check and only the count is judged. When both
        // fail, the character message is the one given.
        if (auto fault = Barcode() ? Barcode()->ValueCharacterFault(text) : std::nullopt) return fault;
        return ValueCountFault(value->Text(), text);
    });
    add(value);
    caption("PriceLabel", QStringLiteral("Price"), {244, 64, 100, 16});
    DesktopTextField* price = MakeField(QStringLiteral("PriceField"), {244, 82, 100, 22}, {}, kPriceCharset);
    // Six characters hold "499.99", the highest price that has an add-on of its own (49999).
    price->SetMaximumCharactersAllowed(6);
    price->SetHint(QStringLiteral("Price Value"));
    add(price);

    caption("StaticText5", QStringLiteral("ISBN Text"), {20, 116, 100, 16});
    DesktopPopupMenu* text = menu("ISBNTextMenu", {20, 134, 324, 20});
    // Needs the prefix menu to exist with a row selected, as the templates depend on it. Nothing
    // is chosen yet, so this lands on row 0 and the next line moves to the default.
    LoadISBNTextMenu();
    text->SetSelectedRowIndex(3);

    // The price panel starts as USD shows it; nothing is applied while the window is made.
    priceType->SetSelectedRowIndex(1);
    // Called by hand because the menu's signal is not connected yet; it sets the label, the
    // character set and the limit for USD.
    PriceTypeMenuSelectionChanged();

    // Connected only now, so that the selections made above run none of these handlers on a
    // half-built area.
    connect(type, &DesktopPopupMenu::SelectionChanged, this, [this] { TypeMenuSelectionChanged(); });
    // The templates are reloaded before applying, so that the lines are made from a template that
    // exists under the new prefix.
    connect(prefix, &DesktopPopupMenu::SelectionChanged, this, [this] {
        LoadISBNTextMenu();
        UpdateSettings(true);
    });
    connect(priceType, &DesktopPopupMenu::SelectionChanged, this, [this] { PriceTypeMenuSelectionChanged(); });
    connect(value, &DesktopTextField::TextChanged, this, [this] { ValueFieldTextChanged(); });
    // The cast is unchecked and relies on MakeField making a field of this class.
    static_cast<Controls::FilteringDesktopTextField*>(value)->KeyDownHandler = [this](const QString& key) {
        return ValueFieldKeyDown(key);
    };
    connect(price, &DesktopTextField::TextChanged, this, [this] { ValueEdited(); });
    connect(text, &DesktopPopupMenu::SelectionChanged, this, [this] { UpdateSettings(true); });
}

// An ISBN-10 exists only under 978, so choosing it sets that prefix and locks the menu. The type
// has no other effect on the encoder: ApplyOwnValueArea reads the prefix and never this menu.
void BarcodeISBNWin::TypeMenuSelectionChanged()
{
    const std::int64_t row = Control<DesktopPopupMenu>(QStringLiteral("TypeMenu"))->SelectedRowIndex();
    DesktopPopupMenu* prefix = Control<DesktopPopupMenu>(QStringLiteral("PrefixMenu"));
    prefix->SetEnabled(row == 1);
    if (row == 0) {
        prefix->SetSelectedRowIndex(0);
    }
    UpdateSettings(true);
}

// Converts the price by way of the add-on last applied, not the text in the field: 19.95 under USD
// was applied as 51995, which Custom shows as digits and USD turns back into 19.95. Under None the
// field is only disabled and the cache is kept, so going back to a price brings it back.
void BarcodeISBNWin::PriceTypeMenuSelectionChanged()
{
    DesktopPopupMenu* menu = Control<DesktopPopupMenu>(QStringLiteral("PriceTypeMenu"));
    auto* label = Control<DesktopLabel>(QStringLiteral("PriceLabel"));
    auto* field = Control<Controls::FilteringDesktopTextField>(QStringLiteral("PriceField"));
    const std::int64_t row = menu->SelectedRowIndex();
    // With no row selected there is no tag to read, and the price controls stay as they are.
    if (row >= 0) {
        const std::int64_t type = menu->RowTagAt(row).toLongLong();
        if (type == None) {
            label->SetText(QStringLiteral("Price"));
            label->SetEnabled(false);
            field->SetEnabled(false);
        } else {
            const bool usd = type == USD;
            label->SetText(usd ? QStringLiteral("Price ($USD)") : QStringLiteral("Price"));
            label->SetEnabled(true);
            field->SetEnabled(true);
            // The price in its new form under the wider USD set and limit,
            // which take either form; then the type's own judge it.
            field->SetCharset(kPriceCharset);
            field->SetMaximumCharactersAllowed(6);
            field->SetText(AddOnToPriceField(mAddOnCache, usd ? USD : Custom));
            // Narrowed only after the text is in. Custom takes five digits at most, the length of
            // the longer add-on, and no point.
            field->SetCharset(usd ? kPriceCharset : QStringLiteral("0123456789"));
            field->SetMaximumCharactersAllowed(usd ? 6 : 5);
        }
        // Focus moves only for a change that updates the settings, so that loading does not pull
        // it into the price field.
        if (!DoNotUpdateSettings() && field->Enabled()) {
            field->SetFocus();
            field->SelectAll();
        } else if (!field->Enabled()) {
            // Clears the highlight that an earlier SelectAll may have left on a field that is now
            // disabled.
            field->SetSelectionStart(field->Text().size());
            field->SetSelectionLength(0);
        }
    }
    // Comes last, so that the new type is applied together with the text converted for it.
    UpdateSettings(true);
}

// The SetText calls below can bring the handler round again. It settles because a second pass
// finds no "x" left and a shaped text equal to the field's.
void BarcodeISBNWin::ValueFieldTextChanged()
{
    ValueEdited();
    DesktopTextField* field = Control<DesktopTextField>(QStringLiteral("ValueField"));
    // A document's value shown as written stands whole.
    if (field->ShowingText()) return;
    // An ISBN-10's check character typed in lower case is shown as "X", the caret kept.
    if (field->Text().contains(u'x')) {
        // Read before SetText replaces the text. "x" and "X" have the same length, so the old
        // positions still fit.
        const std::int64_t start = field->SelectionStart();
        const std::int64_t length = field->SelectionLength();
        field->SetText(QString(field->Text()).replace(u'x', u'X'));
        field->SetSelectionStart(start);
        field->SetSelectionLength(length);
    }
    // A pasted "978-0306406157" comes back as the prefix 978 and the text "0306406157". The menu
    // takes the prefix first, so that the shortened body is not read under the old one.
    const ShapedValue shaped = ShapeValueText(field->Text());
    if (shaped.prefix) {
        Control<DesktopPopupMenu>(QStringLiteral("PrefixMenu"))
            ->SetSelectedRowIndex(*shaped.prefix == QLatin1String("979") ? 1 : 0);
    }
    // Set only when different; setting an equal text would needlessly disturb the caret and could
    // repeat the handler.
    if (shaped.text != field->Text()) {
        field->SetText(shaped.text);
    }
}

// True for a character that would go past the capacity, as an eleventh digit after ten does. With
// a selection the key replaces text instead of adding to it, so it is let through, as are
// separators and editing keys.
bool BarcodeISBNWin::ValueFieldKeyDown(const QString& key)
{
    const DesktopTextField* field = Control<DesktopTextField>(QStringLiteral("ValueField"));
    if (field->SelectionLength() != 0 || !IsValidKey(key)) {
        return false;
    }
    return ValidCount(field->Text()) >= ValueCapacity(field->Text());
}

// Rebuilds the templates for the current prefix and keeps the choice by its text, because a row
// number can mean another template once the 978-only rows come or go.
void BarcodeISBNWin::LoadISBNTextMenu()
{
    DesktopPopupMenu* menu = Control<DesktopPopupMenu>(QStringLiteral("ISBNTextMenu"));
    const QString chosen = menu->SelectedRowIndex() >= 0 ? menu->SelectedRowText() : QString();
    // Asked before the rows are removed, since afterwards nothing tells a document's row from a
    // template.
    const bool written = DocumentRowChosen(menu);
    const bool with978 = Control<DesktopPopupMenu>(QStringLiteral("PrefixMenu"))->SelectedRowIndex() == 0;
    {
        // Silent only while the list is rebuilt, so that no handler applies a menu that is empty
        // or half filled. The selections after this block signal as usual.
        const QSignalBlocker quiet(menu);
        DropDocumentRow(menu);
        menu->RemoveAllRows();
        menu->AddRows(TextTemplates(with978));
    }
    // Lines as written stay in their own row under either prefix.
    if (written) {
        ShowDocumentRow(menu, chosen);
        return;
    }
    for (std::int64_t row = 0; row < menu->RowCount(); ++row) {
        if (menu->RowTextAt(row).compare(chosen, Qt::CaseInsensitive) == 0) {
            menu->SetSelectedRowIndex(row);
            return;
        }
    }
    // Reached when nothing was chosen before, or when the chosen template is not offered under
    // this prefix.
    menu->SetSelectedRowIndex(0);
}

// ---- Applying and loading ----

void BarcodeISBNWin::ApplyOwnValueArea(BarcodeBase& encoder)
{
    // Hands the whole area to the encoder on each call, not just the control that changed.
    ZephralISBN& isbn = EditorPanel::EncoderAs<ZephralISBN>(encoder);
    const QString prefix = Control<DesktopPopupMenu>(QStringLiteral("PrefixMenu"))->SelectedRowText();
    const DesktopTextField* price = Control<DesktopTextField>(QStringLiteral("PriceField"));
    const QString body = Control<DesktopTextField>(QStringLiteral("ValueField"))->Text();
    // A body beyond what the field takes (a document's value shown whole) is no book's.
    const bool beyond = ValidCount(body) > ValueCapacity(body);
    // A refused body empties the value, so an earlier number does not stay in the encoder.
    // Otherwise the check digit is made anew: 978 with the ISBN-10 body 0306406152 keeps the
    // twelve digits 978030640615 and gets 7 in place of the final 2.
    isbn.SetValue(beyond || WholeBodyFault(prefix, body) ? QString() : ParseValue(prefix + body));
    // Set from the controls even when the value above is refused.
    isbn.srISBN13 = ParseISBN13(prefix, body);
    const DesktopPopupMenu* priceType = Control<DesktopPopupMenu>(QStringLiteral("PriceTypeMenu"));
    const std::int64_t row = priceType->SelectedRowIndex();
    isbn.SetAddOn(row >= 0 ? ParsePrice(priceType->RowTagAt(row).toLongLong(), price->Text()) : QString());
    // Under None the field is disabled and the add-on empty; caching that would lose the price
    // that PriceTypeMenuSelectionChanged brings back.
    if (price->Enabled()) {
        mAddOnCache = isbn.AddOn();
    }
    // The lines as written while their own row is chosen.
    const DesktopPopupMenu* text = Control<DesktopPopupMenu>(QStringLiteral("ISBNTextMenu"));
    if (DocumentRowChosen(text)) return;
    const QStringList lines = LinesOf(ParseISBNLines(prefix, body, text->SelectedRowText()));
    isbn.ISBNLine1 = lines.value(0);
    isbn.ISBNLine2 = lines.value(1);
}

void BarcodeISBNWin::LoadOwnValueArea(BarcodeBase& encoder)
{
    const ZephralISBN& isbn = EditorPanel::EncoderAs<ZephralISBN>(encoder);
    // ISBN 13 is chosen first because the loaded number is shown with its prefix; ISBN 10 would
    // lock the prefix at 978 and lose a 979.
    Control<DesktopPopupMenu>(QStringLiteral("TypeMenu"))->SetSelectedRowIndex(1);
    // A list without the ISBN-13 text (written by another program) keeps its
    // book number in the value.
    QString isbn13 = isbn.srISBN13;
    const QString value = isbn.Value();
    if (isbn13.isEmpty() && value.size() == 13 &&
        (value.startsWith(QLatin1String("978")) || value.startsWith(QLatin1String("979")))) {
        isbn13 = value;
    }
    DesktopPopupMenu* prefix = Control<DesktopPopupMenu>(QStringLiteral("PrefixMenu"));
    prefix->SetSelectedRowIndex(isbn13.startsWith(QLatin1String("979")) ? 1 : 0);
    // Drops the three prefix characters and a single hyphen after them: "978-0306406157" leaves
    // "0306406157". An empty ISBN-13 text leaves an empty field under 978.
    QString rest = isbn13.mid(3);
    if (rest.startsWith(u'-')) rest.remove(0, 1);
    DesktopTextField* field = Control<DesktopTextField>(QStringLiteral("ValueField"));
    // The prefix and body have to be in their controls before the template search below, which
    // builds its candidates from them.
    field->SetText(rest);

    // Lines written show whatever the value (one the encoder holds nothing of too).
    if (!value.isEmpty() || !isbn.ISBNLine1.isEmpty() || !isbn.ISBNLine2.isEmpty()) {
        // Trimming removes the line break left over when only one line is written, so that it can
        // equal the output of a one-line template.
        const QString target = (isbn.ISBNLine1 + QLatin1Char('\n') + isbn.ISBNLine2).trimmed();
        DesktopPopupMenu* text = Control<DesktopPopupMenu>(QStringLiteral("ISBNTextMenu"));
        bool matched = false;
        for (std::int64_t row = 0; row < text->RowCount() && !matched; ++row) {
            // The encoder stores the finished lines and not the template, so each template is
            // filled in and compared until one agrees. The first match wins, and letter case does
            // not count.
            const QString lines = ParseISBNLines(prefix->SelectedRowText(), field->Text(), text->RowTextAt(row));
            if (lines.compare(target, Qt::CaseInsensitive) == 0) {
                text->SetSelectedRowIndex(row);
                matched = true;
            }
        }
        // Lines no template gives show in a row of their own, as written.
        if (!matched) {
            QStringList written;
            // Each line is labelled, so that a lone second line can be told from a lone first one.
            if (!isbn.ISBNLine1.isEmpty()) written << QStringLiteral("ISBN Line 1: ") + isbn.ISBNLine1;
            if (!isbn.ISBNLine2.isEmpty()) written << QStringLiteral("ISBN Line 2: ") + isbn.ISBNLine2;
            ShowDocumentRow(text, written.join(QStringLiteral(", ")));
        }
    }

    // The type is selected before the text is set, because its handler fills the field from the
    // cache, which may still hold the add-on of an earlier state. An add-on of 51995 opens as USD
    // with 19.95.
    const LoadedPrice price = PriceOfAddOn(isbn.AddOn());
    Control<DesktopPopupMenu>(QStringLiteral("PriceTypeMenu"))
        ->SelectRowWithTag(QVariant::fromValue<qint64>(price.type));
    Control<DesktopTextField>(QStringLiteral("PriceField"))->SetText(price.text);
}
