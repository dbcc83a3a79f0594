// The editor window that settings call for, and its construction.

#include "app/App.h"

#include "catalogue/Generators.h"
#include "catalogue/OpenEditor.h"
#include "platform/Errors.h"

using Platform::DesktopWindow;

namespace {

bool IsYes(const BarcodeSettings& settings, const QString& key)
{
    return settings.Value(key).compare(QLatin1String("Yes"), Qt::CaseInsensitive) == 0;
}

const QString kUnsupported = QStringLiteral("Unsupported barcode type.");

} // namespace

DesktopWindow* App::ConstructEditor(const QString& className, const std::shared_ptr<BarcodeSettings>& settings,
                                    bool loadFromPrefs)
{
    Zephral::EditorRequest request;
    request.Settings = settings;
    request.LoadFromPrefs = loadFromPrefs;
    return Zephral::ConstructEditor(className, request);
}

QString App::EditorClassFor(const BarcodeSettings& settings)
{
    using Zephral::Generators;
    Generators generator = Generators::None;
    if (settings.HasKey(QStringLiteral("Library"))) {
        Zephral::StringValue(generator, settings.Value(QStringLiteral("Library")));
    }
    if (generator == Generators::None && settings.HasKey(QStringLiteral("Symbology"))) {
        Zephral::StringValue(generator, settings.Value(QStringLiteral("Symbology")));
    }
    switch (generator) {
    case Generators::Codabar: return QStringLiteral("BarcodeCodabarWin");
    case Generators::Code39: return QStringLiteral("BarcodeCode39Win");
    case Generators::Code93: return QStringLiteral("BarcodeCode93Win");
    case Generators::Code128: return QStringLiteral("BarcodeCode128Win");
    case Generators::EAN8: return QStringLiteral("BarcodeEAN8Win");
    case Generators::EAN13: return QStringLiteral("BarcodeEAN13Win");
    case Generators::GS1128:
        return IsYes(settings, QStringLiteral("SSCC-18")) ? QStringLiteral("BarcodeSSCC18Win")
                                                          : QStringLiteral("BarcodeGS1128Win");
    case Generators::UPCAPlusGS1128: return QStringLiteral("BarcodeGS1128CouponWin");
    case Generators::Interleaved2of5: return QStringLiteral("BarcodeInterleaved2of5Win");
    case Generators::ISBN: return QStringLiteral("BarcodeISBNWin");
    case Generators::ISMN: return QStringLiteral("BarcodeISMNWin");
    case Generators::ISSN: return QStringLiteral("BarcodeISSNWin");
    case Generators::ITF14: return QStringLiteral("BarcodeITF14Win");
    case Generators::QRCode: return QStringLiteral("BarcodeQRCodeWin");
    case Generators::UPCA:
        if (IsYes(settings, QStringLiteral("NDC"))) {
            return QStringLiteral("BarcodeUPCANDCWin");
        }
        return IsYes(settings, QStringLiteral("BIPAD")) ? QStringLiteral("BarcodeBIPADWin")
                                                        : QStringLiteral("BarcodeUPCAWin");
    case Generators::UPCE: return QStringLiteral("BarcodeUPCEWin");
    case Generators::DataBarExpanded: return QStringLiteral("BarcodeDataBarExpandedWin");
    case Generators::DataBarExpandedStacked: return QStringLiteral("BarcodeDataBarExpandedStackedWin");
    case Generators::DataBarLimited: return QStringLiteral("BarcodeDataBarLimitedWin");
    case Generators::DataBarOmnidirectional: return QStringLiteral("BarcodeDataBarOmnidirectionalWin");
    case Generators::DataBarStacked: return QStringLiteral("BarcodeDataBarStackedWin");
    case Generators::DataBarStackedOmnidirectional: return QStringLiteral("BarcodeDataBarStackedOmnidirectionalWin");
    case Generators::DataBarTruncated: return QStringLiteral("BarcodeDataBarTruncatedWin");
    case Generators::DataMatrix: return QStringLiteral("BarcodeDataMatrixWin");
    case Generators::PDF417: return QStringLiteral("BarcodePDF417Win");
    case Generators::None:
    case Generators::EAN13PlusGS1128:
    case Generators::Zint:
        break;
    }
    throw Platform::InvalidArgumentException(kUnsupported);
}
