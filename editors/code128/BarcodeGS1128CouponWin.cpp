#include "editors/code128/BarcodeGS1128CouponWin.h"

#include "editor/panel/EditorMakers.h"
#include "editor/panel/WholeValue.h"
#include "editors/code128/BarcodeGS1128CouponAdvancedWin.h"
#include "editors/code128/Code128FamilyPanel.h"
#include "engine/StringParsing.h"
#include "engine/ValueCalculations.h"
#include "platform/forms/DesktopLabel.h"
#include "platform/forms/DesktopPopupMenu.h"
#include "platform/forms/DesktopTextField.h"
#include "symbologies/code128/ZephralUPCAPlusGS1128.h"
#include "symbologies/common/ElementStringSettings.h"
#include "symbologies/eanupc/ZephralUPCA.h"

#include <QAbstractItemView>

#include <algorithm>
#include <initializer_list>
#include <optional>

namespace {

const QString kFormatMenu = QStringLiteral("FormatMenu");
const QString kUPCAField = QStringLiteral("UPCAField");
const QString kField1 = QStringLiteral("GS1128Field1");
const QString kField2 = QStringLiteral("GS1128Field2");
const QString kLabel1 = QStringLiteral("GS1128Label1");
const QString kLabel2 = QStringLiteral("GS1128Label2");
// The elements the format menu's own row holds, on the menu, while that row is chosen.
const char* const kHeldProperty = "couponHeldElements";
// The elements of the document that gave the menu its own row, and the data
// fields' texts as it opened, on the menu while the row is in it: chosen
// again after a format row, the row holds them again.
const char* const kDocumentProperty = "couponDocumentElements";
const char* const kDocumentFieldsProperty = "couponDocumentFields";
// The row the data fields were last laid out for, on the menu.
const char* const kLaidOutRowProperty = "couponLaidOutRow";
constexpr int kFormat5 = 4;

// A format row's offer code and whether the serial number (21) follows it.
struct Format {
    const char* ai;
    bool serial;
};
constexpr Format kFormats[] = {{"8100", false}, {"8101", false}, {"8100", true}, {"8101", true}, {"8102", false}};
constexpr int kSerialLength = 8;

// The digits of the format's offer code, as the coupon takes them.
int OfferLength(const Format& format)
{
    return static_cast<int>(GS1128CouponBase::OfferCodeDigits(QLatin1String(format.ai)));
}

bool IsFormat(int row)
{
    return row >= 0 && row < static_cast<int>(std::size(kFormats));
}

// The row and the fields' texts for the element strings a coupon holds: the
// last data of each of 21, 8100, 8101 and 8102 decide; field 2 only for the
// formats with a serial number.
struct Loaded {
    int row = 0;
    QString field1;
    QVariant field2;
};
Loaded LoadedFrom(const GS1128CouponBase::Elements& elements)
{
    const QString ais[] = {QStringLiteral("21"), QStringLiteral("8100"), QStringLiteral("8101"),
                           QStringLiteral("8102")};
    bool seen[4] = {};
    QString data[4];
    for (const auto& element : elements) {
        if (!element) continue;
        for (int i = 0; i < 4; ++i) {
            if (element->ApplicationIdentifier().compare(ais[i], Qt::CaseInsensitive) == 0) {
                seen[i] = true;
                data[i] = element->DataField();
                break;
            }
        }
    }
    if (seen[3]) return {4, data[3], {}};
    if (seen[0] && seen[2]) return {3, data[2], data[0]};
    if (seen[0] && seen[1]) return {2, data[1], data[0]};
    if (seen[2]) return {1, data[2], {}};
    return {0, data[1], {}};
}

// The labels, the first field's limit and the second pair's visibility of a format row.
void ShowFormat(const EditorPanel::Values& values);
// The same of the row given, its data fields and labels enabled or not.
void LayOutFormat(const EditorPanel::Values& values, int row, bool enabled);

// The text of the format menu's own row for a set of elements no format row
// makes: their identifiers in order, "8100+8101", short enough for the menu.
QString ElementsRowText(const GS1128CouponBase::Elements& elements)
{
    QStringList identifiers;
    for (const auto& element : elements) {
        if (element) identifiers << element->ApplicationIdentifier();
    }
    return identifiers.join(QLatin1Char('+'));
}

// The own row chosen: the menu's tip names the held element strings whole,
// and the fields show the format the loading would choose, disabled.
void ShowHeldElements(const EditorPanel::Values& values, const GS1128CouponBase::Elements& elements)
{
    QStringList strings;
    for (const auto& element : elements) {
        if (element)
            strings << QLatin1Char('(') + element->ApplicationIdentifier() + QLatin1Char(')') + element->DataField();
    }
    if (auto* menu = dynamic_cast<Platform::DesktopPopupMenu*>(values.Widget(kFormatMenu))) {
        menu->SetTooltip(strings.join(QString()));
    }
    LayOutFormat(values, LoadedFrom(elements).row, false);
}

// A document's element strings as written, where the coupon did not take
// them (a data field of another length than its AI's, which it leaves out):
// the format's row and the data fields show them, refused as the document is
// until the user changes them.
void ShowWrittenElements(const BarcodeSettings& settings, const EditorPanel::Values& values)
{
    const GS1128CouponBase::Elements elements = SettingsText::ReadElementStrings(settings);
    const Loaded written = LoadedFrom(elements);
    auto* menu = dynamic_cast<Platform::DesktopPopupMenu*>(values.Widget(kFormatMenu));
    auto* field1 = dynamic_cast<Platform::DesktopTextField*>(values.Widget(kField1));
    auto* field2 = dynamic_cast<Platform::DesktopTextField*>(values.Widget(kField2));
    if (!menu || !field1 || !field2) return;
    // Held whole in the menu's row of their own: the fields show the format
    // the loading would choose, to be edited once a format row is chosen.
    const bool ownRow = !IsFormat(menu->SelectedRowIndex()) && menu->SelectedRowIndex() >= 0 &&
                        menu->SelectedRowText() == ElementsRowText(elements);
    const QVariant held = ownRow ? QVariant::fromValue(EditorPanel::ElementList(elements)) : QVariant();
    menu->setProperty(kHeldProperty, held);
    menu->setProperty(kDocumentProperty, held);
    menu->setProperty(kDocumentFieldsProperty,
                      ownRow ? QVariant(QStringList{field1->Text(), field2->Text()}) : QVariant());
    // The own row's text may not fit the closed menu: the list opens wide
    // enough for it while it is in the menu.
    menu->view()->setMinimumWidth(ownRow ? menu->view()->sizeHintForColumn(0) + menu->view()->frameWidth() * 2 : 0);
    if (ownRow) {
        ShowHeldElements(values, elements);
        return;
    }
    // The serial number's field only for the formats that have one.
    const bool serial = written.field2.isValid();
    if (menu->SelectedRowIndex() == written.row && field1->Text() == written.field1 &&
        (!serial || field2->Text() == written.field2.toString())) {
        return;
    }
    menu->SetSelectedRowIndex(written.row);
    ShowFormat(values);
    field1->ShowText(written.field1);
    if (serial) field2->ShowText(written.field2.toString());
}

void ShowFormat(const EditorPanel::Values& values)
{
    const int row = values.Row(kFormatMenu);
    auto* menu = dynamic_cast<Platform::DesktopPopupMenu*>(values.Widget(kFormatMenu));
    // Newly chosen, not laid out again after a load.
    const bool chosen = menu && menu->property(kLaidOutRowProperty) != QVariant(row);
    if (menu) menu->setProperty(kLaidOutRowProperty, row);
    if (row < 0) return;
    // A row of the document's own holds its elements as written: no field
    // writes them until a format row is chosen.
    if (!IsFormat(row)) {
        for (const QString& name : {kLabel1, kField1, kLabel2, kField2}) {
            if (auto* control = values.Widget(name)) control->SetEnabled(false);
        }
        return;
    }
    // Leaving the row of a document's own elements: each field shows the
    // data of the last element of its identifier held, where there is one.
    const Format& format = kFormats[row];
    bool heldData = false;
    if (menu && menu->property(kHeldProperty).isValid()) {
        const auto held = menu->property(kHeldProperty).value<EditorPanel::ElementList>();
        const auto show = [&held, &values](const QString& field, const QString& ai) {
            auto* shown = dynamic_cast<Platform::DesktopTextField*>(values.Widget(field));
            for (auto it = held.rbegin(); shown && it != held.rend(); ++it) {
                if (!*it || (*it)->ApplicationIdentifier().compare(ai, Qt::CaseInsensitive) != 0) continue;
                shown->ShowText((*it)->DataField());
                return true;
            }
            return false;
        };
        heldData = show(kField1, QLatin1String(format.ai));
        if (format.serial) show(kField2, QStringLiteral("21"));
    }
    // Format 5 chosen presets its data where none is held, before its limit
    // is set: the preset replaces the text, which the limit then does not judge.
    if (chosen && row == kFormat5 && !heldData) {
        if (auto* field1 = dynamic_cast<Platform::DesktopTextField*>(values.Widget(kField1))) {
            field1->SetText(QStringLiteral("00"));
        }
    }
    LayOutFormat(values, row, true);
}

void LayOutFormat(const EditorPanel::Values& values, int row, bool enabled)
{
    if (!IsFormat(row)) return;
    const Format& format = kFormats[row];
    auto* label1 = dynamic_cast<Platform::DesktopLabel*>(values.Widget(kLabel1));
    auto* label2 = dynamic_cast<Platform::DesktopLabel*>(values.Widget(kLabel2));
    auto* field1 = dynamic_cast<Platform::DesktopTextField*>(values.Widget(kField1));
    auto* field2 = dynamic_cast<Platform::DesktopTextField*>(values.Widget(kField2));
    if (!label1 || !label2 || !field1 || !field2) return;
    for (Platform::DesktopControl* control :
         std::initializer_list<Platform::DesktopControl*>{label1, field1, label2, field2}) {
        control->SetEnabled(enabled);
    }
    label1->SetText(QLatin1Char('(') + QLatin1String(format.ai) + QStringLiteral(") Data Field"));
    field1->SetMaximumCharactersAllowed(OfferLength(format));
    if (format.serial) {
        label2->SetText(QStringLiteral("(21) Data Field"));
        field2->SetMaximumCharactersAllowed(kSerialLength);
    }
    label2->SetVisible(format.serial);
    field2->SetVisible(format.serial);
}

// A data field longer than the format fills (a text kept through a change of
// format, or a document's), refused where the coupon's element is, by the
// rule the tool judges the element by.
QString DataFieldFault(const EditorPanel::Values& values)
{
    const int row = values.Row(kFormatMenu);
    if (!IsFormat(row)) return {};
    const Format& format = kFormats[row];
    const auto fault = [](const QString& ai, const QString& data) -> QString {
        if (const auto refused = GS1128CouponBase::CouponElementFault(ai, data))
            return QLatin1Char('(') + ai + QStringLiteral(") ") + refused->reason;
        return {};
    };
    const QString offer = values.Text(kField1);
    if (offer.size() > OfferLength(format)) {
        if (const QString refused = fault(QLatin1String(format.ai), offer); !refused.isEmpty()) return refused;
    }
    const QString serial = values.Text(kField2);
    if (format.serial && serial.size() > kSerialLength) return fault(QStringLiteral("21"), serial);
    return {};
}

} // namespace

QString BarcodeGS1128CouponWin::UPCValueOf(const QString& text)
{
    const QString digits = StringParsing::ZeroPadRight(text, 11);
    return digits + QString::number(ValueCalculations::GS1CheckDigit(digits));
}

namespace {

// The offer code element of the field's text, fixed to its length with zeros,
// its human-readable text grouped.
std::shared_ptr<GS1ElementString> OfferElement(const Format& format, const QString& field1)
{
    const int length = OfferLength(format);
    auto first = std::make_shared<GS1ElementString>(QLatin1String(format.ai),
                                                    StringParsing::ZeroPadRight(field1, length), QString());
    // The human-readable groups: 8100 as 1 + 5 digits, 8101 as 1 + 5 + 4.
    const QString data = first->DataField();
    const QString head = QLatin1Char('(') + QLatin1String(format.ai) + QLatin1Char(')');
    if (length == 6) {
        first->SetDisplayText(head + data.left(1) + QLatin1Char(' ') + data.mid(1));
    } else if (length == 10) {
        first->SetDisplayText(head + data.left(1) + QLatin1Char(' ') + data.mid(1, 5) + QLatin1Char(' ') + data.mid(6));
    }
    return first;
}

} // namespace

std::vector<std::shared_ptr<GS1ElementString>> BarcodeGS1128CouponWin::CouponElements(
    int row, const QString& field1, const QString& field2, const std::vector<std::shared_ptr<GS1ElementString>>& held)
{
    if (!IsFormat(row)) return {};
    const Format& format = kFormats[row];
    // The last held element of the identifier, where the field shows its data.
    const auto kept = [&held](const QString& ai, const QString& text) -> std::shared_ptr<GS1ElementString> {
        for (auto it = held.rbegin(); it != held.rend(); ++it) {
            if (!*it || (*it)->ApplicationIdentifier().compare(ai, Qt::CaseInsensitive) != 0) continue;
            if ((*it)->DataField() != text) return nullptr;
            return std::make_shared<GS1ElementString>(**it);
        }
        return nullptr;
    };
    std::vector<std::shared_ptr<GS1ElementString>> elements;
    std::size_t keptCount = 0;
    if (auto first = kept(QLatin1String(format.ai), field1)) {
        elements.push_back(first);
        ++keptCount;
    } else {
        elements.push_back(OfferElement(format, field1));
    }
    if (format.serial) {
        const QString serial = QStringLiteral("21");
        if (auto second = kept(serial, field2)) {
            elements.push_back(second);
            ++keptCount;
        } else {
            elements.push_back(std::make_shared<GS1ElementString>(
                serial, StringParsing::ZeroPadRight(field2, kSerialLength), QString()));
        }
    }
    // Every element held as the fields show it: held whole, in its order.
    if (keptCount == elements.size() && held.size() == elements.size()) {
        elements.clear();
        for (const auto& element : held) elements.push_back(std::make_shared<GS1ElementString>(*element));
    }
    return elements;
}

namespace {

// The format row that makes the held elements as they stand, from the
// fields the loading fills (no element: the first); none for a set of
// elements no row makes.
std::optional<int> RowMaking(const GS1128CouponBase::Elements& held)
{
    std::vector<std::shared_ptr<GS1ElementString>> present;
    for (const auto& element : held) {
        if (element) present.push_back(element);
    }
    const Loaded loaded = LoadedFrom(present);
    if (present.empty()) return loaded.row;
    const auto made =
        BarcodeGS1128CouponWin::CouponElements(loaded.row, loaded.field1, loaded.field2.toString(), present);
    const bool same =
        std::equal(made.begin(), made.end(), present.begin(), present.end(), [](const auto& a, const auto& b) {
            return a && b && a->ApplicationIdentifier() == b->ApplicationIdentifier() &&
                   a->DataField() == b->DataField();
        });
    if (!same) return std::nullopt;
    return loaded.row;
}

} // namespace

EditorPanel::Description BarcodeGS1128CouponWin::MakeDescription()
{
    using namespace EditorPanel;
    EditorPanel::Description d = DescriptionOf<ZephralUPCAPlusGS1128>(
        QStringLiteral("GS1-128 Coupon"), QStringLiteral("BarcodeGS1128CouponWin"),
        SymbologyEditorWindow::HasAdvancedSheet, QStringLiteral("GS1-128 Coupon Settings"));
    d.title = QStringLiteral("GS1-128 Coupon (Obsolete)");
    d.minimumWidth = 690;
    d.minimumHeight = 352;
    Code128FamilyPanel::Column<BarcodeGS1128CouponAdvancedWin>(d, 232, 272);
    Code128FamilyPanel::SizesBelow(d, EditorPanel::FactorFamily::EANUPC, 169, 232);
    // The size controls come first in the keyboard order, though they stand below.
    d.resolution.tabIndex = 12;
    d.separatorTab = 16;
    d.previewTab = 27;
    d.valueCaption.clear();

    EditorPanel::Control upc =
        FieldControl(kUPCAField, {20, 83, 110, 22}, QStringLiteral("UPC-A Value"), QStringLiteral("999999999999"));
    Captioned(upc, QStringLiteral("UPC-A Value"), {20, 65, 100, 16}, -1, 29, 28, QStringLiteral("StaticText1"));
    upc.keys = {QStringLiteral("Value")};
    // Twelve digits ending in another check digit than their own are no value.
    const auto wholeFault = [](const Values& values) {
        return WholeValue::FaultOf(values.Text(kUPCAField), ZephralUPCA::ValueDigits, &ZephralUPCA::ValueFault);
    };
    upc.apply = Typed<ZephralUPCAPlusGS1128>([wholeFault](ZephralUPCAPlusGS1128& coupon, const Values& values) {
        coupon.SetUPCValue(wholeFault(values) ? QString() : UPCValueOf(values.Text(kUPCAField)));
    });
    d.errorText = Typed<ZephralUPCAPlusGS1128>([wholeFault](ZephralUPCAPlusGS1128& coupon, const Values& values) {
        const QString upc = WholeValue::ErrorText(ZephralUPCA::SymbologyName, ZephralUPCA::Takes(),
                                                  !coupon.UPCValue().isEmpty(), wholeFault(values));
        if (!upc.isEmpty()) return upc;
        return DataFieldFault(values);
    });
    upc.load = Typed<ZephralUPCAPlusGS1128>([](ZephralUPCAPlusGS1128& coupon) { return QVariant(coupon.UPCValue()); });

    EditorPanel::Control format =
        MenuControl(kFormatMenu, {20, 33, 110, 20},
                    {QStringLiteral("Format 1"), QStringLiteral("Format 2"), QStringLiteral("Format 3"),
                     QStringLiteral("Format 4"), QStringLiteral("Format 5")},
                    {QVariant(0), QVariant(1), QVariant(2), QVariant(3), QVariant(4)});
    Captioned(format, QStringLiteral("Coupon Format"), {20, 14, 100, 16}, -1, 31, 30, QStringLiteral("StaticText2"));
    format.changed = ShowFormat;
    // The element strings' identifiers, which the format's row shows, and
    // their display texts, which it writes from the data fields' texts.
    format.keys = {QStringLiteral("Element Application Identifier"), QStringLiteral("Element Display Text")};
    format.apply = Typed<ZephralUPCAPlusGS1128>([](ZephralUPCAPlusGS1128& coupon, const Values& values) {
        coupon.SetGS1128Value(
            CouponElements(values.Row(kFormatMenu), values.Text(kField1), values.Text(kField2), coupon.ElementStrings));
    });
    // A document's elements that no format row makes are held as the tool
    // reads them, in a row of their own, until a format row is chosen.
    format.load = Typed<ZephralUPCAPlusGS1128>([](ZephralUPCAPlusGS1128& coupon) {
        const std::optional<int> row = RowMaking(coupon.ElementStrings);
        return row ? QVariant(*row) : QVariant();
    });
    format.loadedRow = Typed<ZephralUPCAPlusGS1128>(
        [](ZephralUPCAPlusGS1128& coupon) { return ElementsRowText(coupon.ElementStrings); });

    // The data fields: digits only; their limits follow the format.
    EditorPanel::Control field1 = DigitFieldControl(kField1, {20, 135, 110, 22}, QString(), 6);
    field1.caption = QStringLiteral("Data Field");
    field1.captionPlace = {20, 117, 110, 16};
    field1.captionName = kLabel1;
    field1.captionTabIndex = 33;
    field1.tabIndex = 32;
    // Each shows an element's data field, which the format menu writes, and
    // writes the display text the data gives with it.
    field1.keys = {QStringLiteral("Element Data Field"), QStringLiteral("Element Display Text")};
    field1.load = Typed<ZephralUPCAPlusGS1128>(
        [](ZephralUPCAPlusGS1128& coupon) { return QVariant(LoadedFrom(coupon.ElementStrings).field1); });
    EditorPanel::Control field2 = DigitFieldControl(kField2, {142, 135, 110, 22}, QString(), kSerialLength);
    field2.caption = QStringLiteral("Data Field");
    field2.captionPlace = {142, 117, 110, 16};
    field2.captionName = kLabel2;
    field2.captionTabIndex = 35;
    field2.tabIndex = 34;
    field2.keys = field1.keys;
    field2.load = Typed<ZephralUPCAPlusGS1128>(
        [](ZephralUPCAPlusGS1128& coupon) { return LoadedFrom(coupon.ElementStrings).field2; });
    // Loaded in this order: the format's row before the fields it shows.
    d.controls = {upc, format, field1, field2};
    d.loadWritten = ShowWrittenElements;

    d.reset = WithSizeResets({ResetStep::Row(kFormatMenu, 0), ResetStep::Text(kUPCAField), ResetStep::Text(kField1),
                              ResetStep::Text(kField2)},
                             FactorRow(4));
    d.openingFocus = kUPCAField;

    // The element strings as "(AI)data", without the UPC-A value.
    d.suggestedFileName = Typed<ZephralUPCAPlusGS1128>(
        [](ZephralUPCAPlusGS1128& coupon) { return Code128FamilyPanel::ElementsName(coupon.ElementStrings); });
    return d;
}

void BarcodeGS1128CouponWin::CreateControls()
{
    StandardEditorWindow::CreateControls();
    auto* menu = Control<Platform::DesktopPopupMenu>(kFormatMenu);
    auto* field1 = Control<Platform::DesktopTextField>(kField1);
    auto* field2 = Control<Platform::DesktopTextField>(kField2);
    // The document's own row and the elements it holds follow the choice.
    connect(menu, &Platform::DesktopPopupMenu::SelectionChanged, this, [this, menu, field1, field2] {
        const QVariant document = menu->property(kDocumentProperty);
        const auto documentElements = document.value<EditorPanel::ElementList>();
        // A load or Reset took the own row away.
        if (document.isValid() && menu->RowCount() <= static_cast<std::int64_t>(std::size(kFormats))) {
            menu->setProperty(kDocumentProperty, QVariant());
            menu->setProperty(kDocumentFieldsProperty, QVariant());
            menu->view()->setMinimumWidth(0);
        } else if (document.isValid() && !DoNotUpdateSettings() && !IsFormat(menu->SelectedRowIndex()) &&
                   !menu->property(kHeldProperty).isValid() &&
                   menu->SelectedRowText() == ElementsRowText(documentElements)) {
            // The own row chosen again: the coupon holds the document's
            // elements again, and the fields show them as it opened.
            menu->setProperty(kHeldProperty, document);
            Encoder()->SetGS1128Value(documentElements);
            const QStringList texts = menu->property(kDocumentFieldsProperty).toStringList();
            if (texts.size() == 2) {
                field1->ShowText(texts[0]);
                field2->ShowText(texts[1]);
            }
            ShowHeldElements(PanelValues(), documentElements);
            UpdateSettings(true);
            return;
        }
        // A format row chosen after a document's own row: the fields now
        // show its held data (ShowFormat), and the row holds no more.
        if (menu->property(kHeldProperty).isValid() && IsFormat(menu->SelectedRowIndex())) {
            menu->setProperty(kHeldProperty, QVariant());
            menu->SetTooltip(QString());
        }
    });
    ShowFormat(PanelValues());
}
