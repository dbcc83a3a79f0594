/*
 * Edits the human-readable text of a barcode encoder (shown or not, font, size, kerning) and the
 * free text objects of its artwork layer. Opening the sheet loads encoder and layer into the
 * controls, with each list row carrying a clone of its text object. It then overlays entries of
 * the settings document that were refused, shown as written and marked. UpdateObject carries the
 * controls back, leaving alone those controls that still show a written entry. KeepValues and
 * RestoreValues bracket a temporary write by saving and putting back the same set of values. Row
 * positions tie the parts together: the font menu's last row is the custom one, and list rows are
 * matched to document entries by counting text entries.
 */
#include "editor/sheets/BarcodeTextWin.h"

#include "catalogue/DocumentVerdict.h"
#include "editor/SheetKeys.h"
#include "editor/SymbologyEditorWindow.h"
#include "editor/color/ZephralColorPicker.h"
#include "editor/fonts/FontSelectorWindow.h"
#include "editor/panel/EditorDocument.h"
#include "editor/sheets/NamedFonts.h"
#include "editor/sheets/TextSheetTags.h"
#include "engine/ArtisticTextObject.h"
#include "engine/BarcodeBase.h"
#include "engine/BarcodeSettings.h"
#include "engine/SettingsText.h"
#include "engine/ZephralFont.h"
#include "platform/Errors.h"
#include "platform/Timer.h"
#include "platform/forms/DesktopButton.h"
#include "platform/forms/DesktopCheckBox.h"
#include "platform/forms/DesktopListBox.h"
#include "platform/forms/DesktopPopupMenu.h"
#include "platform/forms/DesktopSeparator.h"
#include "platform/forms/DesktopTextField.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QStyle>

#include <algorithm>

using namespace Platform;
using namespace NamedFonts;

namespace {
const QString kTextSizeKey = QStringLiteral("Text Size");
const QString kObjectTextKey = QStringLiteral("Text Object Text");
const QString kSideKey = QStringLiteral("Text Object Side");
const QString kJustificationKey = QStringLiteral("Text Object Justification");
} // namespace

BarcodeTextWin::BarcodeTextWin(std::shared_ptr<ArtisticLayer> finishing) : EncoderSheet(std::move(finishing)) {}

BarcodeTextWin::~BarcodeTextWin() = default;

// Does nothing without a layer. The sheet deletes itself when closed, so no caller has to keep or
// free it.
void BarcodeTextWin::ShowModal(const std::shared_ptr<ArtisticLayer>& layer, DesktopWindow* parent)
{
    if (!layer) {
        return;
    }
    auto* sheet = DesktopWindow::Create<BarcodeTextWin>(layer);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    // Under any other kind of parent, or none, the sheet still opens, just without the editor's
    // connections.
    if (auto* editor = dynamic_cast<SymbologyEditorWindow*>(parent)) editor->ConnectSheet(*sheet);
    // The base is named because this class's own ShowModal, which takes a layer, hides the
    // inherited one.
    sheet->DesktopWindow::ShowModal(parent);
}

// The order matters: the plain values go in first, then the limits of a two-dimensional symbol,
// then the refused entries, which may select another font row and enable the menu again. The two
// refused-object steps look up list rows, so the list has to be filled before them.
void BarcodeTextWin::SheetOpening()
{
    if (const std::shared_ptr<BarcodeBase> encoder = Encoder()) {
        ShowHumanReadableTextBox()->SetValue(encoder->HumanReadable());
        LoadHumanReadable();
        AutomaticPostScriptKerningBox()->SetValue(encoder->TextMetricKerning());
        DesktopListBox* list = CustomList();
        for (const std::shared_ptr<ArtisticTextObject>& object : Finishing()->TextObjects()) {
            if (!object) {
                continue;
            }
            list->AddRow(QStringList{PlacementText(object->Side(), object->Justification()), object->Text()});
            // The row holds a clone, so edits made in the sheet don't reach the layer's own object
            // before UpdateObject puts the list's lines into the layer.
            list->SetRowTagAt(list->LastAddedRowIndex(), TextSheetTags::LineTag(object->Clone()));
        }
        if (encoder->Is2D()) {
            ShowHumanReadableTextBox()->SetValue(false);
            ShowHumanReadableTextBox()->SetEnabled(false);
            HumanReadableFontMenu()->SetSelectedRowIndex(kAutomaticRow);
            HumanReadableFontMenu()->SetEnabled(false);
        }
        ShowWrittenFont(*encoder);
        SelectRefusedTextObject();
        ShowWrittenEntries();
        ShowWrittenPlacements();
    }
    // Cleared after all controls are loaded, so the preview drawn next shows the complete state
    // and not a half-filled sheet.
    mDoNotUpdatePreview = false;
    UpdatePreview();
}

// Appends the named fonts that can be found, then the custom row. The custom row must stay last:
// LoadHumanReadable, UpdateObject's fallback and the font button's enabling all depend on that
// position.
void BarcodeTextWin::HumanReadableFontMenu_Opening()
{
    DesktopPopupMenu* menu = HumanReadableFontMenu();
    menu->AddSeparator();
    bool named = false;
    for (const NamedFont& entry : kNamedFonts) {
        try {
            const ZephralFont::Ptr font =
                ZephralFont::FontWithPostScriptName(QString::fromLatin1(entry.PostScriptName));
            menu->AddRow(QString::fromLatin1(entry.Row), TextSheetTags::FontTag(font));
            named = true;
        } catch (const InvalidArgumentException&) {
            // Not installed here: left out.
        }
    }
    // With none of the named fonts the two separators would stand together.
    if (named) {
        menu->AddSeparator();
    }
    menu->AddRow(QStringLiteral("Custom\u2026"));
    SheetKeys::DeclareCustomRow(menu);
}

// Chooses the menu row for the encoder's font, the reverse of the mapping in UpdateObject: option
// 1 is automatic, 2 is OCR-A, 3 is OCR-B, and any other value means an explicit font. The numbers
// in both methods have to change together.
void BarcodeTextWin::LoadHumanReadable()
{
    const std::shared_ptr<BarcodeBase> encoder = Encoder();
    if (!encoder) {
        return;
    }
    DesktopPopupMenu* menu = HumanReadableFontMenu();
    switch (encoder->TextFontAutomaticOption()) {
    case 1: menu->SetSelectedRowIndex(kAutomaticRow); return;
    case 3: menu->SetSelectedRowIndex(kOCRBRow); return;
    case 2: menu->SetSelectedRowIndex(kOCRARow); return;
    default: break;
    }
    const ZephralFont::Ptr font = encoder->TextFont();
    if (!font) {
        menu->SetSelectedRowIndex(kAutomaticRow);
        return;
    }
    // A named row stands for a face with automatic size, so a face with a fixed size goes to the
    // custom row even when the menu lists that face. The search begins after the three fixed rows
    // and stops before the custom one; rows without a font tag are passed over.
    if (encoder->TextSizeAutomatic()) {
        for (std::int64_t row = 3; row < menu->LastRowIndex(); ++row) {
            const ZephralFont::Ptr rowFont = TextSheetTags::FontOf(menu->RowTagAt(row));
            if (rowFont &&
                QString::compare(rowFont->PostScriptName(), font->PostScriptName(), Qt::CaseInsensitive) == 0) {
                menu->SetSelectedRowIndex(row);
                return;
            }
        }
    }
    menu->SetSelectedRowIndex(menu->LastRowIndex());
    // Kept for the font dialog and for UpdateObject, which uses them while the custom row is
    // selected.
    mHumanFont = font;
    mHumanFontSize = encoder->TextSize();
}

// Gathers the font menu's document entries that the encoder does not hold and shows them as one
// extra, selected row. With nothing refused the menu stays as LoadHumanReadable left it. A refused
// size of "abc" reads "abc pt"; other keys read "key: value", and several are joined by commas
// before the mark.
void BarcodeTextWin::ShowWrittenFont(const BarcodeBase& encoder)
{
    const BarcodeSettings* document = Document();
    if (!document) return;
    QStringList refused;
    DesktopPopupMenu* menu = HumanReadableFontMenu();
    for (const QString& key : SheetKeys::KeysOf(menu)) {
        if (!document->HasKey(key)) continue;
        const QString written = DocumentVerdict::LastValue(*document, key);
        if (!encoder.EntryNotHeld(key, written)) continue;
        // Among the font rows a size says what it is by its unit.
        refused << (SettingsText::SameKey(key, kTextSizeKey) ? written + QStringLiteral(" pt")
                                                             : key + QStringLiteral(": ") + written);
    }
    if (refused.isEmpty()) return;
    // The new row takes the custom row's index and pushes that one down: with the last index at 9,
    // the written row becomes 9 and the custom row 10, so the custom row is still last.
    const std::int64_t row = menu->LastRowIndex();
    menu->AddRowAt(row, refused.join(QStringLiteral(", ")) + EditorPanel::EditorDocument::RefusedMark());
    MarkWrittenRow(menu, row);
    menu->SetSelectedRowIndex(row);
    // A two-dimensional symbol draws no text, but its refused entries end here.
    menu->SetEnabled(true);
    FitFontMenu(menu->RowTextAt(row));
}

// For example, with the menu at 100 and 120 wide, the button at 228 and 60 wide, and the column
// ending at 380, the gap is 8 and the room 380 - 60 - 8 - 100 = 212. A row needing 250 gets 212,
// and the button moves to 320, ending exactly at 380. The menu is never made narrower.
void BarcodeTextWin::FitFontMenu(const QString& row)
{
    // The menu widens to show the row whole, as far as the font button can
    // move right beside it within the column the separator spans.
    DesktopPopupMenu* menu = HumanReadableFontMenu();
    DesktopButton* button = FontBtn();
    const std::int64_t gap = button->Left() - (menu->Left() + menu->Width());
    const DesktopSeparator* column = Separator1();
    const std::int64_t room = column->Left() + column->Width() - button->Width() - gap - menu->Left();
    const std::int64_t width = std::min<std::int64_t>(menu->WidthShowing(row), room);
    if (width <= menu->Width()) return;
    // The button moves first because its shift is computed from the menu's old width.
    button->SetLeft(button->Left() + width - menu->Width());
    menu->SetWidth(width);
}

// Selects the list row of the first refused object entry that leads to an existing row, and
// remembers that line, a clone of it as read, and its row. Keys from the refusals come first, then
// all keys of the object controls; repeated keys do no harm, since the search ends at the first
// match.
void BarcodeTextWin::SelectRefusedTextObject()
{
    const BarcodeSettings* document = Document();
    if (!document) return;
    const QWidget* controls[] = {CustomTextField(), CustomFontBtn(), CustomSideMenu(), CustomJustificationMenu(),
                                 CustomFlipBox(),   OffsetField(),   PositionField(),  CustomColor()};
    QStringList keys;
    for (const QWidget* control : controls) keys << SheetKeys::KeysOf(control);
    // The first refused among the objects' keys, in the order the refusal names them.
    QStringList ordered;
    for (const DocumentVerdict::Judgement& refusal : Refusals()) {
        if (keys.contains(refusal.key, Qt::CaseInsensitive)) ordered << refusal.key;
    }
    ordered << keys;
    for (const QString& key : ordered) {
        if (!WrittenRefused(key)) continue;
        // The object of the refused entry, else of the key's last entry: each
        // object's entries end with its text.
        const std::int64_t refused = RefusedPlace(key);
        std::int64_t place = refused;
        // Runs when the refusal has no place of its own. The condition tests refused, not place,
        // so the scan goes on past the first match and ends with the last entry of that key.
        for (std::int64_t i = 0; refused < 0 && i < document->Count(); ++i) {
            if (SettingsText::SameKey(document->Key(i), key)) place = i;
        }
        const std::int64_t object = place >= 0 ? ObjectAt(place) : -1;
        if (object >= 0 && object < CustomList()->RowCount()) {
            mRefusedObject = TextSheetTags::LineOf(CustomList()->RowTagAt(object));
            if (mRefusedObject) mRefusedObjectAsRead = mRefusedObject->Clone();
            // Set before the selection changes, so whatever the selection triggers already finds
            // the refused row.
            mRefusedObjectRow = object;
            CustomList()->SetSelectedRowIndex(object);
            return;
        }
    }
}

// Puts refused side and justification values into the first column of their rows. Refusals whose
// index does not point at an entry of the same key are passed over, as the value read there would
// belong to something else.
void BarcodeTextWin::ShowWrittenPlacements()
{
    const BarcodeSettings* document = Document();
    if (!document) return;
    DesktopListBox* list = CustomList();
    for (const DocumentVerdict::Judgement& refusal : Refusals()) {
        const bool side = SettingsText::SameKey(refusal.key, kSideKey);
        if (!side && !SettingsText::SameKey(refusal.key, kJustificationKey)) continue;
        const std::int64_t place = refusal.index;
        if (place < 0 || place >= document->Count() || !SettingsText::SameKey(document->Key(place), refusal.key)) {
            continue;
        }
        const std::int64_t row = ObjectAt(place);
        if (row < 0 || row >= list->RowCount()) continue;
        const std::shared_ptr<ArtisticTextObject> object = TextSheetTags::LineOf(list->RowTagAt(row));
        if (!object) continue;
        // Keyed by the object's address and not by row number, so the written text belongs to the
        // line itself. Side and justification are stored separately, because one may be refused
        // while the other is held.
        std::pair<QString, QString>& written = mWrittenPlacements[object.get()];
        (side ? written.first : written.second) = document->Value(place) + EditorPanel::EditorDocument::RefusedMark();
        list->SetCellTextAt(row, 0, ShownPlacement(*object));
    }
    if (mWrittenPlacements.empty()) return;
    // The column wide enough for a marked placement whole, the text column keeping a third of the list.
    const QFontMetrics metrics(list->font());
    const int margin = list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1;
    std::int64_t widest = list->ColumnWidthAt(0);
    for (std::int64_t row = 0; row < list->RowCount(); ++row) {
        widest = std::max<std::int64_t>(widest, metrics.horizontalAdvance(list->CellTextAt(row, 0)) + 2 * margin + 4);
    }
    // As the form sizes it, the text column stretching to the list's edge.
    list->header()->resizeSection(0, int(std::min<std::int64_t>(widest, list->width() * 2 / 3)));
}

// Builds the placement from two halves, each either the written, marked value or the object's own.
// With only the side refused, the result is the written side, a space and the object's
// justification; trimming removes the space when a half is empty.
QString BarcodeTextWin::ShownPlacement(const ArtisticTextObject& object) const
{
    const auto written = mWrittenPlacements.find(&object);
    if (written == mWrittenPlacements.end()) return PlacementText(object.Side(), object.Justification());
    const QString side = written->second.first.isEmpty() ? PlacementText(object.Side(), 0) : written->second.first;
    const QString justification =
        written->second.second.isEmpty() ? PlacementText(0, object.Justification()) : written->second.second;
    return (side + QLatin1Char(' ') + justification).trimmed();
}

// Counts the text entries before the given place, since a text entry closes its object. For the
// entries side, text, side, text, places 0 and 1 give object 0, and places 2 and 3 give object 1.
// A place after the last text gives the number of objects, one past the last row, so callers check
// the result against the row count.
std::int64_t BarcodeTextWin::ObjectAt(std::int64_t place) const
{
    const BarcodeSettings* document = Document();
    std::int64_t object = 0;
    for (std::int64_t i = 0; document && i < place && i < document->Count(); ++i) {
        if (SettingsText::SameKey(document->Key(i), kObjectTextKey)) ++object;
    }
    return object;
}

// False just for an entry of an object control that belongs to a different object than the one
// selected for its refusal. Without such a selection, or with a place outside the document, the
// answer is true.
bool BarcodeTextWin::ShowsEntryAt(std::int64_t place) const
{
    // The object controls show the entries of the object selected for its refusal.
    const BarcodeSettings* document = Document();
    if (mRefusedObjectRow < 0 || !document || place < 0 || place >= document->Count()) return true;
    const QWidget* controls[] = {CustomTextField(), CustomFontBtn(), CustomSideMenu(), CustomJustificationMenu(),
                                 CustomFlipBox(),   OffsetField(),   PositionField(),  CustomColor()};
    const QString key = document->Key(place);
    const bool ofObject = std::any_of(std::begin(controls), std::end(controls), [&](const QWidget* control) {
        return SheetKeys::KeysOf(control).contains(key, Qt::CaseInsensitive);
    });
    return !ofObject || ObjectAt(place) == mRefusedObjectRow;
}

bool BarcodeTextWin::WrittenFontShown() const
{
    return ShowsWritten(HumanReadableFontMenu());
}

void BarcodeTextWin::UpdateObject()
{
    const std::shared_ptr<BarcodeBase> encoder = Encoder();
    if (!encoder) {
        return;
    }
    if (!ShowsWritten(ShowHumanReadableTextBox())) encoder->SetHumanReadable(ShowHumanReadableTextBox()->Value());
    DesktopPopupMenu* menu = HumanReadableFontMenu();
    const std::int64_t row = menu->SelectedRowIndex();
    if (WrittenFontShown()) {
        // The entries stay as written.
    } else if (row < 1) {
        encoder->SetTextFontAutomaticOption(1);
        encoder->SetTextSizeAutomatic(true);
    } else if (row == kOCRBRow) {
        encoder->SetTextFontAutomaticOption(3);
        encoder->SetTextSizeAutomatic(true);
    } else if (row == kOCRARow) {
        encoder->SetTextFontAutomaticOption(2);
        encoder->SetTextSizeAutomatic(true);
    } else if (const ZephralFont::Ptr font = TextSheetTags::FontOf(menu->RowTagAt(row))) {
        encoder->SetTextFontAutomaticOption(0);
        encoder->SetTextFont(font);
        encoder->SetTextSizeAutomatic(true);
    } else {
        // Before a face is chosen, the face and size the encoder draws.
        const ZephralFont::Ptr face = mHumanFont ? mHumanFont : encoder->TextFont();
        const double size = mHumanFontSize > 0 ? mHumanFontSize : encoder->TextSize();
        encoder->SetTextFontAutomaticOption(0);
        encoder->SetTextFont(face);
        encoder->SetTextSizeAutomatic(false);
        encoder->SetTextSize(size);
    }
    if (!ShowsWritten(AutomaticPostScriptKerningBox())) {
        encoder->SetTextMetricKerning(AutomaticPostScriptKerningBox()->Value());
    }
    ArtisticLayer::TextObjectList& objects = Finishing()->TextObjects();
    // The list is rebuilt from the rows, so removed rows disappear and the row order becomes the
    // object order. Without the clear, each call would append the lines again.
    objects.clear();
    DesktopListBox* list = CustomList();
    for (std::int64_t r = 0; r < list->RowCount(); ++r) {
        if (std::shared_ptr<ArtisticTextObject> object = TextSheetTags::LineOf(list->RowTagAt(r))) {
            objects.push_back(std::move(object));
        }
    }
}

// Saves what UpdateObject may overwrite, and needs an encoder to be present. The object list is
// copied as shared pointers, not cloned; that is enough because the sheet's rows hold clones of
// their own.
void BarcodeTextWin::KeepValues()
{
    const std::shared_ptr<BarcodeBase> encoder = Encoder();
    mKept.humanReadable = encoder->HumanReadable();
    mKept.textFont = encoder->TextFont();
    mKept.textFontAutomaticOption = encoder->TextFontAutomaticOption();
    mKept.textSize = encoder->TextSize();
    mKept.textSizeAutomatic = encoder->TextSizeAutomatic();
    mKept.textMetricKerning = encoder->TextMetricKerning();
    mKept.textObjects = Finishing()->TextObjects();
}

// Good for one use per KeepValues: the font and the object list are moved out, so a second call
// would put back an empty list.
void BarcodeTextWin::RestoreValues()
{
    // The font and size go back as they read; with the option and the
    // automatic flag after them every getter reads as before.
    const std::shared_ptr<BarcodeBase> encoder = Encoder();
    encoder->SetHumanReadable(mKept.humanReadable);
    encoder->SetTextFont(std::move(mKept.textFont));
    encoder->SetTextFontAutomaticOption(mKept.textFontAutomaticOption);
    encoder->SetTextSize(mKept.textSize);
    encoder->SetTextSizeAutomatic(mKept.textSizeAutomatic);
    encoder->SetTextMetricKerning(mKept.textMetricKerning);
    Finishing()->TextObjects() = std::move(mKept.textObjects);
    // A moved-from list is valid but its content is unspecified; clearing it makes it definitely
    // empty.
    mKept.textObjects.clear();
}

void BarcodeTextWin::ShowHumanReadableTextBox_ValueChanged()
{
    UpdatePreview();
}

void BarcodeTextWin::AutomaticPostScriptKerningBox_ValueChanged()
{
    UpdatePreview();
}

void BarcodeTextWin::HumanReadableFontMenu_SelectionChanged()
{
    DesktopPopupMenu* menu = HumanReadableFontMenu();
    // The button serves the custom row alone. A row of written entries sits just before that one,
    // so it leaves the button disabled.
    FontBtn()->SetEnabled(menu->SelectedRowIndex() == menu->LastRowIndex());
    UpdatePreview();
}

void BarcodeTextWin::FontBtn_Pressed()
{
    // The chosen face and size are not written to the encoder here; UpdateObject takes them from
    // these two members when the custom row is selected.
    if (FontSelectorWindow::Prompt(mHumanFont, mHumanFontSize)) {
        UpdatePreview();
    }
}

// Takes the default switches from a freshly constructed encoder, selects the automatic font and
// empties the list of text objects.
void BarcodeTextWin::ResetBtn_Pressed()
{
    const BarcodeBase defaults;
    // Changing the controls can run their change handlers, which ask for a preview; the flag
    // covers these steps so that one redraw follows at the end.
    mDoNotUpdatePreview = true;
    ShowHumanReadableTextBox()->SetValue(defaults.HumanReadable());
    HumanReadableFontMenu()->SetSelectedRowIndex(kAutomaticRow);
    AutomaticPostScriptKerningBox()->SetValue(defaults.TextMetricKerning());
    CustomList()->RemoveAllRows();
    mDoNotUpdatePreview = false;
    UpdatePreview();
}

void BarcodeTextWin::OKBtn_Pressed()
{
    // A running timer means typed text is still waiting to be applied. It is stopped first, so the
    // update doesn't run a second time, and then applied by hand; otherwise the base handler would
    // go ahead without the last typing.
    if (CustomTextUpdateDelay()->RunMode() != Timer::RunModes::Off) {
        CustomTextUpdateDelay()->SetRunMode(Timer::RunModes::Off);
        CustomTextUpdate();
    }
    EncoderSheet::OKBtn_Pressed();
}
