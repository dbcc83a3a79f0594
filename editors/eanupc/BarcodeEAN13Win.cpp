#include "editors/eanupc/BarcodeEAN13Win.h"

#include "editors/eanupc/BarcodeEAN13AdvancedWin.h"
#include "engine/ArtisticLayer.h"
#include "engine/StringParsing.h"
#include "engine/ValueCalculations.h"
#include "symbologies/eanupc/ZephralEAN13.h"

namespace {

// The batch generator's add-on: digits only; 5 from 5 on, 2 from 2 to 4, else none.
QString BatchAddOn(const QString& text)
{
    const QString digits = StringParsing::FilterDigits(text);
    if (digits.size() >= 5) return digits.left(5);
    if (digits.size() >= 2) return digits.left(2);
    return {};
}

} // namespace

QString BarcodeEAN13Win::CompletedValue(const QString& text)
{
    const QString digits = StringParsing::ZeroPadRight(text, 12);
    return digits + QString::number(ValueCalculations::GS1CheckDigit(digits));
}

QString BarcodeEAN13Win::CompletedAddOn(const QString& text)
{
    if (text.size() > 4) return text.left(5);
    if (text.size() < 2) return {};
    return text.left(2);
}

EditorPanel::Description BarcodeEAN13Win::MakeDescription()
{
    using namespace EditorPanel;
    EditorPanel::Description d = DescriptionOf<ZephralEAN13>();
    d.catalogueName = QStringLiteral("EAN-13");
    d.windowClass = QStringLiteral("BarcodeEAN13Win");
    d.toolbarFlags = SymbologyEditorWindow::HasAdvancedSheet | SymbologyEditorWindow::SupportsBatch;
    d.preferenceKey = QStringLiteral("EAN-13 Settings");
    d.preview = {252, 0, 648, 500};
    d.separator = {20, 66, 212, 4};
    d.sheet = [](std::shared_ptr<ArtisticLayer> layer) {
        return Platform::DesktopWindow::Create<BarcodeEAN13AdvancedWin>(std::move(layer));
    };

    d.valueCaptionPlace = {20, 14, 100, 16};
    EditorPanel::Control value = FieldControl(QStringLiteral("ValueField"), {20, 32, 120, 22},
                                              QStringLiteral("EAN-13 Value"), QStringLiteral("#############"));
    value.apply = Typed<ZephralEAN13>([](ZephralEAN13& ean, const Values& values) {
        ean.SetValue(CompletedValue(values.Text(QStringLiteral("ValueField"))));
    });
    value.load = Typed<ZephralEAN13>([](ZephralEAN13& ean) { return QVariant(ean.Value()); });
    EditorPanel::Control addOn = FieldControl(QStringLiteral("AddOnField"), {152, 32, 80, 22}, QStringLiteral("Add-On"),
                                              QStringLiteral("#####"));
    addOn.apply = Typed<ZephralEAN13>([](ZephralEAN13& ean, const Values& values) {
        ean.SetAddOn(CompletedAddOn(values.Text(QStringLiteral("AddOnField"))));
    });
    addOn.load = Typed<ZephralEAN13>([](ZephralEAN13& ean) { return QVariant(ean.AddOn()); });
    d.controls = {value, addOn};

    // The encoder keeps a custom bar height of at least 19.999999 X.
    StandardSizes(d, FactorFamily::EANUPC);

    d.reset = {
        ResetStep::Text(QStringLiteral("ValueField")),       ResetStep::Text(QStringLiteral("AddOnField")),
        ResetStep::Row(QStringLiteral("ResolutionMenu"), 1), ResetStep::Text(QStringLiteral("ResolutionField")),
        ResetStep::Row(QStringLiteral("FactorMenu"), 4),     ResetStep::Row(QStringLiteral("BarHeightMenu"), 0),
        ResetStep::Text(QStringLiteral("BarHeightField")),
    };

    d.suggestedFileName = Typed<ZephralEAN13>([](ZephralEAN13& ean) { return ean.Value() + ean.AddOn(); });
    d.batchKeep = Typed<ZephralEAN13>([](ZephralEAN13& ean) { return QStringList{ean.Value(), ean.AddOn()}; });
    d.batchApply = Typed<ZephralEAN13>([](ZephralEAN13& ean, const EditorBatch::Entry& entry, const Values&) {
        ean.SetValue(ValueCalculations::AddGS1CheckDigit(
            StringParsing::ZeroPadRight(StringParsing::FilterDigits(entry.Barcode), 12)));
        ean.SetAddOn(BatchAddOn(entry.AddOn));
    });
    d.batchRestore = Typed<ZephralEAN13>([](ZephralEAN13& ean, const QStringList& kept) {
        ean.SetValue(kept.value(0));
        ean.SetAddOn(kept.value(1));
    });
    d.batchTakesAddOn = true;
    return d;
}

BarcodeEAN13Win::BarcodeEAN13Win(std::shared_ptr<BarcodeSettings> settings, bool loadFromPrefs)
    : StandardEditorWindow(MakeDescription(), std::move(settings), loadFromPrefs)
{
}

BarcodeEAN13Win::BarcodeEAN13Win(EditorPanel::Description description, std::shared_ptr<BarcodeSettings> settings,
                                 bool loadFromPrefs)
    : StandardEditorWindow(std::move(description), std::move(settings), loadFromPrefs)
{
}

std::shared_ptr<ZephralEAN13> BarcodeEAN13Win::EAN13() const
{
    return std::dynamic_pointer_cast<ZephralEAN13>(Barcode());
}
