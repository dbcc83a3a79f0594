#include "editors/code128/BarcodeGS1128Win.h"

#include "editor/panel/EditorMakers.h"
#include "editors/code128/BarcodeGS1128AdvancedWin.h"
#include "editors/code128/Code128FamilyPanel.h"
#include "engine/BarcodeSettings.h"
#include "gs1/GS1ElementString.h"
#include "gs1/ValidatorErrorDescription.h"
#include "gs1/forms/GS1ElementStringListControl.h"
#include "symbologies/code128/ZephralGS1128.h"
#include "symbologies/common/ElementStringSettings.h"

#include <utility>

namespace {

const QString kValueList = QStringLiteral("ValueList");

// Whether the symbol takes the elements.
bool Fits(const EditorPanel::ElementList& elements)
{
    ZephralGS1128 probe;
    try {
        probe.SetValue(elements);
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

} // namespace

EditorPanel::Description BarcodeGS1128Win::MakeDescription()
{
    using namespace EditorPanel;
    EditorPanel::Description d =
        DescriptionOf<ZephralGS1128>(QStringLiteral("GS1-128"), QStringLiteral("BarcodeGS1128Win"),
                                     SymbologyEditorWindow::HasAdvancedSheet, QStringLiteral("GS1-128 Settings"));
    d.minimumWidth = 737;
    d.minimumHeight = 320;
    Code128FamilyPanel::Column<BarcodeGS1128AdvancedWin>(d, 312, 352);
    // Not marked SSCC-18: the SSCC-18 editor opens the documents marked so.
    d.editorEntries = {{QStringLiteral("SSCC-18"), QStringLiteral("No")}};
    // The size groups under the list; the factor caption is 150 wide like the resolution caption.
    Code128FamilyPanel::SizesBelow(d, EditorPanel::FactorFamily::Linear, 134, 312);
    d.factor.captionPlace.width = 150;

    // Keyboard order from the top: caption, list, separator, sizes, preview.
    d.valueCaption = QStringLiteral("Value");
    d.valueCaptionName = QStringLiteral("StaticText1");
    d.valueCaptionPlace = {20, 14, 100, 16};
    d.valueCaptionTab = 0;
    d.separatorTab = 2;
    d.resolution.tabIndex = 3;
    d.previewTab = 15;

    EditorPanel::Control list = ElementStringListControl(kValueList, {20, 32, 312, 90});
    list.tabIndex = 1;
    list.keys = {QStringLiteral("Element Application Identifier"), QStringLiteral("Element Data Field"),
                 QStringLiteral("Element Display Text")};
    // A list beyond the symbol's capacity leaves the encoder as it was; the
    // preview then shows why instead of the old symbol.
    list.dropFailures = true;
    list.apply = Typed<ZephralGS1128>(
        [](ZephralGS1128& code, const Values& values) { code.SetValue(values.Elements(kValueList)); });
    // A list beyond the capacity is kept as the list shows it: it is stored,
    // and a load shows it again (the encoder reading the rest) with the reason.
    auto beyond = std::make_shared<EditorPanel::ElementList>();
    list.load = Typed<ZephralGS1128>([beyond](ZephralGS1128& code) {
        if (!beyond->empty()) return QVariant::fromValue(std::exchange(*beyond, {}));
        return QVariant::fromValue(EditorPanel::ElementList(code.ElementStrings));
    });
    d.encoderSettings = [beyond](const std::shared_ptr<BarcodeSettings>& settings) {
        EditorPanel::ElementList read = SettingsText::ReadElementStrings(*settings);
        if (Fits(read)) return settings;
        *beyond = std::move(read);
        auto rest = std::make_shared<BarcodeSettings>(*settings);
        SettingsText::RemoveElementStrings(*rest);
        return rest;
    };
    d.storeExtras = [](BarcodeSettings& settings, const Values& values) {
        const EditorPanel::ElementList shown = values.Elements(kValueList);
        if (Fits(shown)) return;
        SettingsText::RemoveElementStrings(settings);
        SettingsText::AddElementStrings(settings, shown);
    };
    d.controls = {list};
    d.errorText = [](BarcodeBase&, const Values& values) {
        // An element GS1 validation refuses, as the render tool refuses it.
        if (const auto fault = GS1ElementStringMessages::ElementStringsFault(values.Elements(kValueList))) {
            return *fault;
        }
        ZephralGS1128 probe;
        try {
            probe.SetValue(values.Elements(kValueList));
        } catch (const std::exception& error) {
            return QString::fromUtf8(error.what());
        }
        return QString();
    };

    d.reset = WithSizeResets({ResetStep::Text(kValueList)}, FactorRow(0));

    // The elements as "(AI)data", in row order; display texts never reach the list.
    d.suggestedFileName =
        Typed<ZephralGS1128>([](ZephralGS1128& code) { return Code128FamilyPanel::ElementsName(code.ElementStrings); });
    return d;
}

GS1ElementStringListControl* BarcodeGS1128Win::ValueList() const
{
    return Control<GS1ElementStringListControl>(kValueList);
}
