#include "editors/eanupc/BarcodeEAN8Win.h"

#include "editors/eanupc/BarcodeEAN8AdvancedWin.h"
#include "engine/StringParsing.h"
#include "engine/ValueCalculations.h"
#include "symbologies/eanupc/ZephralEAN8.h"

QString BarcodeEAN8Win::CompletedValue(const QString& text)
{
    return ValueCalculations::AddGS1CheckDigit(StringParsing::ZeroPadRight(text, 7));
}

EditorPanel::Description BarcodeEAN8Win::MakeDescription()
{
    using namespace EditorPanel;
    EditorPanel::Description d = DescriptionOf<ZephralEAN8>();
    d.catalogueName = QStringLiteral("EAN-8");
    d.windowClass = QStringLiteral("BarcodeEAN8Win");
    d.toolbarFlags = SymbologyEditorWindow::HasAdvancedSheet | SymbologyEditorWindow::SupportsBatch;
    d.preferenceKey = QStringLiteral("EAN-8 Settings");
    d.preview = {239, 0, 661, 500};
    d.previewTab = 30;
    d.separator = {20, 66, 199, 4};
    d.sheet = [](std::shared_ptr<ArtisticLayer> layer) {
        return Platform::DesktopWindow::Create<BarcodeEAN8AdvancedWin>(std::move(layer));
    };

    d.valueCaptionPlace = {20, 14, 100, 16};
    EditorPanel::Control value =
        DigitFieldControl(QStringLiteral("ValueField"), {20, 32, 90, 22}, QStringLiteral("EAN-8 Value"), 8);
    value.apply = Typed<ZephralEAN8>([](ZephralEAN8& ean, const Values& values) {
        ean.SetValue(CompletedValue(values.Text(QStringLiteral("ValueField"))));
    });
    value.load = Typed<ZephralEAN8>([](ZephralEAN8& ean) { return QVariant(ean.Value()); });
    d.controls = {value};

    // The column is 199 points wide; the encoder keeps a custom bar height of at least 19.999999 X.
    StandardSizes(d, FactorFamily::EANUPC, 82, 199);

    d.reset = {
        ResetStep::Text(QStringLiteral("ValueField")),      ResetStep::Row(QStringLiteral("ResolutionMenu"), 1),
        ResetStep::Text(QStringLiteral("ResolutionField")), ResetStep::Row(QStringLiteral("FactorMenu"), 4),
        ResetStep::Row(QStringLiteral("BarHeightMenu"), 0), ResetStep::Text(QStringLiteral("BarHeightField")),
    };

    d.suggestedFileName = Typed<ZephralEAN8>([](ZephralEAN8& ean) { return ean.Value(); });
    d.batchKeep = Typed<ZephralEAN8>([](ZephralEAN8& ean) { return QStringList{ean.Value()}; });
    d.batchApply = Typed<ZephralEAN8>([](ZephralEAN8& ean, const EditorBatch::Entry& entry, const Values&) {
        ean.SetValue(CompletedValue(StringParsing::FilterDigits(entry.Barcode)));
    });
    d.batchRestore = Typed<ZephralEAN8>([](ZephralEAN8& ean, const QStringList& kept) { ean.SetValue(kept.value(0)); });
    return d;
}

BarcodeEAN8Win::BarcodeEAN8Win(std::shared_ptr<BarcodeSettings> settings, bool loadFromPrefs)
    : StandardEditorWindow(MakeDescription(), std::move(settings), loadFromPrefs)
{
}

std::shared_ptr<ZephralEAN8> BarcodeEAN8Win::EAN8() const
{
    return std::dynamic_pointer_cast<ZephralEAN8>(Barcode());
}
