// tessaly-render: draws the barcode that a settings text describes and writes
// it as an artwork file.
//
//   tessaly-render --settings FILE --out FILE [--format eps|pdf|png|tiff|bmp]
//
// FILE holds a "%SETTINGS" block (or is an EPS file that carries one). The
// "Library" entry, else the "Symbology" entry, selects the encoder; every
// entry is applied to it and to its artwork layer; "Output DPI" sets the
// resolution of pictures. The format comes from --format or the extension of
// the output file. Exit 0 when written; 2 with a one-line message on stderr
// for bad input, 1 when writing failed; nothing is written in either case.

#include "catalogue/Generators.h"
#include "engine/ArtisticLayer.h"
#include "engine/BarcodeSettings.h"
#include "engine/OCRFonts.h"
#include "engine/ZephralBarcodeGenerator.h"
#include "output/BarcodeOutput.h"
#include "platform/Errors.h"
#include "platform/forms/Dialogs.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>
#include <map>
#include <optional>

namespace {

struct Failure {
    int code;
    QString message;
};

// Our own log lines and Qt's serious ones reach stderr; Qt's chatter about
// the session does not.
void Log(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    const bool ours = context.category && QByteArray(context.category).startsWith("tessaly");
    if (ours || type == QtCriticalMsg || type == QtFatalMsg) {
        std::fprintf(stderr, "%s\n", qPrintable(message));
    }
}

[[noreturn]] void Fail(int code, const QString& message) { throw Failure{code, message}; }

// Message boxes become lines on stderr; file dialogs are cancelled.
class ConsoleDialogs : public Platform::Dialogs {
public:
    Platform::MessageDialogButton ShowMessage(const Platform::MessageDialogRequest& request, QWidget*) override
    {
        QString text = request.Message;
        if (!request.Explanation.isEmpty()) text += QLatin1Char(' ') + request.Explanation;
        std::fprintf(stderr, "tessaly-render: %s\n", qPrintable(text.simplified()));
        return Platform::MessageDialogButton::Cancel;
    }
    QString ShowFileDialog(const Platform::FileDialogRequest&, QWidget*) override { return {}; }
};

struct Options {
    QString settings;
    QString out;
    QString format;
};

Options ParseArguments(const QStringList& args)
{
    Options options;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        QString* target = arg == QLatin1String("--settings") ? &options.settings
                          : arg == QLatin1String("--out")    ? &options.out
                          : arg == QLatin1String("--format") ? &options.format
                                                             : nullptr;
        if (!target || i + 1 >= args.size()) {
            Fail(2, QStringLiteral("usage: tessaly-render --settings FILE --out FILE [--format eps|pdf|png|tiff|bmp]"));
        }
        *target = args[++i];
    }
    if (options.settings.isEmpty() || options.out.isEmpty()) {
        Fail(2, QStringLiteral("usage: tessaly-render --settings FILE --out FILE [--format eps|pdf|png|tiff|bmp]"));
    }
    return options;
}

// The block from the first "%SETTINGS" line up to the first line that does
// not begin with "%".
QByteArray SettingsBlock(const QByteArray& text)
{
    QByteArray block;
    bool inside = false;
    for (QByteArray line : text.split('\n')) {
        if (line.endsWith('\r')) line.chop(1);
        if (!inside) {
            inside = line.startsWith("%SETTINGS");
            continue;
        }
        if (!line.startsWith('%')) break;
        block += line + '\n';
    }
    if (!inside) Fail(2, QStringLiteral("the settings file holds no %SETTINGS block"));
    return block;
}

std::shared_ptr<ZephralBarcodeGenerator> GeneratorFor(const BarcodeSettings& settings)
{
    Zephral::Generators kind = Zephral::Generators::None;
    Zephral::StringValue(kind, settings.Value(QStringLiteral("Library")));
    if (kind == Zephral::Generators::None) {
        Zephral::StringValue(kind, settings.Value(QStringLiteral("Symbology")));
    }
    if (kind == Zephral::Generators::None) {
        Fail(2, QStringLiteral("unknown symbology \"%1\"").arg(settings.Value(QStringLiteral("Symbology"))));
    }
    auto generator = Zephral::BarcodeGenerator(kind);
    if (!generator) {
        Fail(2, QStringLiteral("no encoder for \"%1\" in this build").arg(Zephral::StringValue(kind)));
    }
    return generator;
}

using Writer = std::function<bool(const std::shared_ptr<ArtisticLayer>&, const QString&, const QString&)>;

const std::map<QString, Writer>& Writers()
{
    static const std::map<QString, Writer> writers = {
        {QStringLiteral("eps"), BarcodeOutput::SaveEPS},   {QStringLiteral("pdf"), BarcodeOutput::SavePDF},
        {QStringLiteral("png"), BarcodeOutput::SavePNG},   {QStringLiteral("tiff"), BarcodeOutput::SaveTIFF},
        {QStringLiteral("tif"), BarcodeOutput::SaveTIFF},  {QStringLiteral("bmp"), BarcodeOutput::SaveBMP},
    };
    return writers;
}

void Run(const Options& options)
{
    const QString format = (options.format.isEmpty() ? QFileInfo(options.out).suffix() : options.format).toLower();
    const auto writer = Writers().find(format);
    if (writer == Writers().end()) {
        Fail(2, QStringLiteral("unknown output format \"%1\"").arg(format));
    }
    QFile in(options.settings);
    if (!in.open(QIODevice::ReadOnly)) {
        Fail(2, QStringLiteral("cannot read %1: %2").arg(options.settings, in.errorString()));
    }
    const auto settings = BarcodeSettings::FromString(SettingsBlock(in.readAll()));
    if (!settings) Fail(2, QStringLiteral("the settings block cannot be read"));

    auto generator = GeneratorFor(*settings);
    OCRFonts::Load();
    auto layer = std::make_shared<ArtisticLayer>(generator);
    layer->SetSettings(settings);

    // The writer puts the file into an empty folder of our own under its
    // exact name; it is moved into place only when complete.
    QTemporaryDir folder;
    if (!folder.isValid()) Fail(1, QStringLiteral("no temporary folder: %1").arg(folder.errorString()));
    const QString name = QFileInfo(options.out).completeBaseName();
    if (!writer->second(layer, name.isEmpty() ? QStringLiteral("barcode") : name, folder.path())) {
        Fail(1, QStringLiteral("the %1 file was not written").arg(format));
    }
    const QStringList written = QDir(folder.path()).entryList(QDir::Files);
    if (written.size() != 1) Fail(1, QStringLiteral("the %1 file was not written").arg(format));
    const QString made = folder.filePath(written.first());
    if (QFileInfo::exists(options.out) && !QFile::remove(options.out)) {
        Fail(1, QStringLiteral("cannot replace %1").arg(options.out));
    }
    if (!QFile::rename(made, options.out) && !QFile::copy(made, options.out)) {
        Fail(1, QStringLiteral("cannot write %1").arg(options.out));
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    qInstallMessageHandler(Log);
    QApplication app(argc, argv);
    Platform::Dialogs::SetCurrent(std::make_shared<ConsoleDialogs>());
    try {
        Run(ParseArguments(app.arguments().mid(1)));
        return 0;
    } catch (const Failure& failure) {
        std::fprintf(stderr, "tessaly-render: %s\n", qPrintable(failure.message));
        return failure.code;
    } catch (const Platform::RuntimeException& e) {
        std::fprintf(stderr, "tessaly-render: %s\n", qPrintable(e.Message().simplified()));
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tessaly-render: %s\n", e.what());
        return 1;
    }
}
