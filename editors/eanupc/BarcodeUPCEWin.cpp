#include "editors/eanupc/BarcodeUPCEWin.h"

#include "engine/StringParsing.h"
#include "symbologies/eanupc/ZephralUPCE.h"

QString BarcodeUPCEWin::CompletedValue(const QString& text)
{
    if (text.size() == 6 && StringParsing::IsDigits(text)) {
        return QLatin1Char('0') + text;
    }
    return QLatin1Char('0') + StringParsing::ZeroPadRight(text, 7).mid(1);
}

EditorPanel::Description BarcodeUPCEWin::MakeDescription()
{
    using namespace EditorPanel;
    EditorPanel::Description d = DescriptionOf<ZephralUPCE>();
    d.catalogueName = QStringLiteral("UPC-E");
    d.windowClass = QStringLiteral("BarcodeUPCEWin");
    d.toolbarFlags = SymbologyEditorWindow::SupportsBatch;
    d.preferenceKey = QStringLiteral("UPC-E Settings");
    d.preview = {252, 0, 648, 500};
    d.previewTab = 30;
    d.separator = {20, 66, 212, 4};

    d.valueCaptionPlace = {20, 14, 100, 16};
    EditorPanel::Control value =
        DigitFieldControl(QStringLiteral("ValueField"), {20, 32, 90, 22}, QStringLiteral("UPC-E Value"), 8);
    value.apply = Typed<ZephralUPCE>([](ZephralUPCE& upce, const Values& values) {
        upce.SetValue(CompletedValue(values.Text(QStringLiteral("ValueField"))));
    });
    value.load = Typed<ZephralUPCE>([](ZephralUPCE& upce) { return QVariant(upce.Value()); });
    d.controls = {value};

    // The encoder keeps a custom bar height of at least 19.999999 X.
    StandardSizes(d, FactorFamily::EANUPC);

    d.reset = {
        ResetStep::Text(QStringLiteral("ValueField")),      ResetStep::Row(QStringLiteral("ResolutionMenu"), 1),
        ResetStep::Text(QStringLiteral("ResolutionField")), ResetStep::Row(QStringLiteral("FactorMenu"), 4),
        ResetStep::Row(QStringLiteral("BarHeightMenu"), 0), ResetStep::Text(QStringLiteral("BarHeightField")),
    };

    d.suggestedFileName = Typed<ZephralUPCE>([](ZephralUPCE& upce) { return upce.Value(); });
    d.batchKeep = Typed<ZephralUPCE>([](ZephralUPCE& upce) { return QStringList{upce.Value()}; });
    d.batchApply = Typed<ZephralUPCE>([](ZephralUPCE& upce, const EditorBatch::Entry& entry, const Values&) {
        upce.SetValue(CompletedValue(StringParsing::FilterDigits(entry.Barcode)));
    });
    d.batchRestore =
        Typed<ZephralUPCE>([](ZephralUPCE& upce, const QStringList& kept) { upce.SetValue(kept.value(0)); });
    return d;
}

BarcodeUPCEWin::BarcodeUPCEWin(std::shared_ptr<BarcodeSettings> settings, bool loadFromPrefs)
    : StandardEditorWindow(MakeDescription(), std::move(settings), loadFromPrefs)
{
}

std::shared_ptr<ZephralUPCE> BarcodeUPCEWin::UPCE() const
{
    return std::dynamic_pointer_cast<ZephralUPCE>(Barcode());
}
