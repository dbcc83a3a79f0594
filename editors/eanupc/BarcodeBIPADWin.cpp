#include "editors/eanupc/BarcodeBIPADWin.h"

#include "catalogue/DocumentVerdict.h"
#include "editor/panel/BatchRows.h"
#include "editor/panel/EditorMakers.h"
#include "editors/eanupc/BarcodeBIPADAdvancedWin.h"
#include "editors/eanupc/EANUPCPanel.h"
#include "engine/ArtisticLayer.h"
#include "engine/BarcodeSettings.h"
#include "engine/StringParsing.h"
#include "engine/ValueCalculations.h"
#include "platform/forms/DesktopTextField.h"
#include "symbologies/eanupc/ZephralUPCA.h"

QString BarcodeBIPADWin::CompletedValue(const QString& vendor, const QString& bipad)
{
    const QString digits = StringParsing::ZeroPadRight(vendor, 6) + StringParsing::ZeroPadRight(bipad, 5);
    return digits + QString::number(ValueCalculations::GS1CheckDigit(digits));
}

QString BarcodeBIPADWin::CompletedIssue(const QString& issue)
{
    return IssueRefusal(issue) ? QString() : EditorPanel::CompletedAddOn(issue);
}

namespace {

const QString kIssueField = QStringLiteral("IssueField");
// The issue typed: two digits. A loaded five-digit add-on is shown whole, as
// a field shows any loaded text, until it is cut back to two.
constexpr int kIssueTyped = 2;

} // namespace

std::optional<QString> BarcodeBIPADWin::IssueRefusal(const QString& issue)
{
    if (issue.size() < 3) return std::nullopt;
    // The words name the form the field takes; a loaded five still draws as written.
    return EditorPanel::BatchRows::TakenRefusal(QStringLiteral("The issue"), DigitValues::AddOnFault(issue),
                                                [] { return QStringLiteral("%1 digits").arg(kIssueTyped); });
}

EditorPanel::Description BarcodeBIPADWin::MakeDescription()
{
    using namespace EditorPanel;
    EditorPanel::Description d =
        DescriptionOf<ZephralUPCA>(QStringLiteral("BIPAD"), QStringLiteral("BarcodeBIPADWin"),
                                   SymbologyEditorWindow::HasAdvancedSheet, QStringLiteral("BIPAD Settings"));
    // Its symbol marked BIPAD from the start: whose document it is.
    d.newEncoder = [] {
        auto upc = std::make_shared<ZephralUPCA>();
        upc->BIPAD = true;
        return upc;
    };
    d.editorEntries = {{QStringLiteral("BIPAD"), QStringLiteral("Yes")}, {QStringLiteral("NDC"), QStringLiteral("No")}};
    EditorPanel::WithSheet<BarcodeBIPADAdvancedWin>(d);
    EANUPCPanel::Column(d);

    // Three fields under their own captions instead of one "Content" caption.
    d.valueCaption.clear();
    d.firstTab = 12;
    d.previewTab = 33;
    const auto field = [](const char* name, const EditorPanel::Place& place, const char* hint, int length,
                          const char* captionName, const char* caption) {
        EditorPanel::Control c = DigitFieldControl(QString::fromLatin1(name), place, QString::fromLatin1(hint), length);
        c.caption = QString::fromLatin1(caption);
        c.captionName = QString::fromLatin1(captionName);
        c.captionPlace = {place.left, 14, place.width, 16};
        return c;
    };
    EditorPanel::Control vendor = field("VendorField", {20, 32, 78, 22}, "Vendor ID", 6, "StaticText1", "Vendor ID");
    EditorPanel::Control bipad = field("BipadField", {110, 32, 65, 22}, "BIPAD", 5, "StaticText2", "BIPAD");
    EditorPanel::Control issue = field("IssueField", {187, 32, 45, 22}, "Issue", kIssueTyped, "StaticText3", "Issue");
    // The vendor and BIPAD fields show and write the value, the issue field the add-on.
    vendor.keys = {QStringLiteral("Value")};
    bipad.keys = {QStringLiteral("Value")};
    issue.keys = {QStringLiteral("Add-On")};
    // Every apply marks the symbol BIPAD, a fresh encoder after a load or
    // Reset too. A document's text under the bars, which no control shows,
    // stays as written while the value is the one it was written with; a
    // new value is printed as its digits.
    vendor.apply = Typed<ZephralUPCA>([](ZephralUPCA& upc, const Values& values) {
        upc.BIPAD = true;
        const QString value =
            CompletedValue(values.Text(QStringLiteral("VendorField")), values.Text(QStringLiteral("BipadField")));
        const QString shown = upc.Value() == value ? upc.DisplayValue() : QString();
        upc.SetValue(value);
        upc.SetDisplayValue(shown);
    });
    vendor.load = Typed<ZephralUPCA>([](ZephralUPCA& upc) { return QVariant(upc.Value().left(6)); });
    bipad.load = Typed<ZephralUPCA>([](ZephralUPCA& upc) { return QVariant(upc.Value().mid(6, 5)); });
    issue.apply = Typed<ZephralUPCA>(
        [](ZephralUPCA& upc, const Values& values) { upc.SetAddOn(CompletedIssue(values.Text(kIssueField))); });
    issue.load = Typed<ZephralUPCA>([](ZephralUPCA& upc) { return QVariant(upc.AddOn()); });
    // A loaded five cut short draws no add-on: refused, as a batch's issue is.
    d.errorText = [](BarcodeBase&, const Values& values) {
        return IssueRefusal(values.Text(kIssueField)).value_or(QString());
    };
    d.controls = {vendor, bipad, issue};

    d.reset = EANUPCPanel::ResetSteps(
        {QStringLiteral("VendorField"), QStringLiteral("BipadField"), QStringLiteral("IssueField")});

    d.suggestedFileName = Typed<ZephralUPCA>([](ZephralUPCA& upc) { return upc.Value() + upc.AddOn(); });
    return d;
}
