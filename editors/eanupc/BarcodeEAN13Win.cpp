#include "editors/eanupc/BarcodeEAN13Win.h"

#include "editors/eanupc/BarcodeEAN13AdvancedWin.h"
#include "engine/StringParsing.h"
#include "engine/ValueCalculations.h"
#include "symbologies/eanupc/ZephralEAN13.h"

namespace {

ZephralEAN13& AsEAN13(BarcodeBase& encoder)
{
    return dynamic_cast<ZephralEAN13&>(encoder);
}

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
    EditorPanel::Description d;
    d.catalogueName = QStringLiteral("EAN-13");
    d.windowClass = QStringLiteral("BarcodeEAN13Win");
    d.toolbarFlags = SymbologyEditorWindow::HasAdvancedSheet | SymbologyEditorWindow::SupportsBatch;
    d.preferenceKey = QStringLiteral("EAN-13 Settings");
    d.preview = {252, 0, 648, 500};
    d.separator = {20, 66, 212, 4};
    d.newEncoder = [] { return std::make_shared<ZephralEAN13>(); };

    d.value.kind = ValueArea::Kinds::SeveralFields;
    d.value.captionPlace = {20, 14, 100, 16};
    d.value.fields = {
        {QStringLiteral("ValueField"), {20, 32, 120, 22}, QStringLiteral("EAN-13 Value"),
         QStringLiteral("#############"), {}},
        {QStringLiteral("AddOnField"), {152, 32, 80, 22}, QStringLiteral("Add-On"), QStringLiteral("#####"), {}},
    };
    d.value.apply = [](BarcodeBase& encoder, const QStringList& texts) {
        ZephralEAN13& ean = AsEAN13(encoder);
        ean.SetValue(CompletedValue(texts.value(0)));
        ean.SetAddOn(CompletedAddOn(texts.value(1)));
    };
    d.value.load = [](BarcodeBase& encoder) {
        ZephralEAN13& ean = AsEAN13(encoder);
        return QStringList{ean.Value(), ean.AddOn()};
    };

    d.resolution.caption = QStringLiteral("Output Device Resolution");
    d.resolution.captionPlace = {20, 82, 150, 16};
    d.resolution.menu = {20, 101, 100, 20};
    d.resolution.field = {132, 100, 50, 22};
    d.resolution.unit = {194, 101, 25, 20};
    d.resolution.fieldMask = QStringLiteral("####");
    d.resolution.unitText = QStringLiteral("dpi");
    d.resolution.rows = {QStringLiteral("300 dpi"), QStringLiteral("600 dpi"), QStringLiteral("1200 dpi")};

    d.factor.captionPlace = {20, 134, 212, 16};
    d.factor.menu = {20, 153, 90, 20};
    d.factor.field = {122, 152, 55, 22};
    d.factor.unit = {189, 153, 25, 20};
    d.factor.fieldMask = QStringLiteral("9.9999");
    d.factor.unitText = QStringLiteral("mm");
    d.factor.initialFieldText = QStringLiteral("0.3300");

    d.barHeight.caption = QStringLiteral("Bar Height");
    d.barHeight.captionPlace = {20, 186, 100, 16};
    d.barHeight.menu = {20, 205, 90, 20};
    d.barHeight.field = {122, 204, 55, 22};
    d.barHeight.unit = {189, 205, 25, 20};
    d.barHeight.fieldMask = QStringLiteral("99.999");
    d.barHeight.unitText = QStringLiteral("mm");
    d.barHeight.rule = BarHeightGroup::Rules::MinimumInX;
    d.barHeight.minimum = 19.999999;

    d.reset = {
        {QStringLiteral("ValueField"), -1, {}},     {QStringLiteral("AddOnField"), -1, {}},
        {QStringLiteral("ResolutionMenu"), 1, {}},  {QStringLiteral("ResolutionField"), -1, {}},
        {QStringLiteral("FactorMenu"), 4, {}},      {QStringLiteral("BarHeightMenu"), 0, {}},
        {QStringLiteral("BarHeightField"), -1, {}},
    };

    d.suggestedFileName = [](BarcodeBase& encoder) {
        ZephralEAN13& ean = AsEAN13(encoder);
        return ean.Value() + ean.AddOn();
    };
    d.batchKeep = [](BarcodeBase& encoder) {
        ZephralEAN13& ean = AsEAN13(encoder);
        return QStringList{ean.Value(), ean.AddOn()};
    };
    d.batchApply = [](BarcodeBase& encoder, const EditorBatch::Entry& entry) {
        ZephralEAN13& ean = AsEAN13(encoder);
        ean.SetValue(ValueCalculations::AddGS1CheckDigit(
            StringParsing::ZeroPadRight(StringParsing::FilterDigits(entry.Barcode), 12)));
        ean.SetAddOn(BatchAddOn(entry.AddOn));
    };
    d.batchRestore = [](BarcodeBase& encoder, const QStringList& kept) {
        ZephralEAN13& ean = AsEAN13(encoder);
        ean.SetValue(kept.value(0));
        ean.SetAddOn(kept.value(1));
    };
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

bool BarcodeEAN13Win::EditorToolbarPressed(const QString& itemName)
{
    if (itemName != QLatin1String("AdvancedButton") || !GetFinishing()) {
        return false;
    }
    auto* sheet = Platform::DesktopWindow::Create<BarcodeEAN13AdvancedWin>(GetFinishing());
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->ShowModal(this);
    UpdatePreview(false);
    return true;
}
