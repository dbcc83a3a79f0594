// tessaly-render: draws the barcode that a settings text describes and writes
// it as an artwork file.
//
//   tessaly-render --settings FILE --out FILE [--format eps|pdf|png|tiff|bmp]
//   tessaly-render --help
//
// FILE holds a "%SETTINGS" block (or is an EPS file that carries one), which
// ends within its first 16 MiB, as the application reads a document; the
// file may be of any size. The "Library" entry (the name of one of its
// encoders, in any letter case; any other is refused), else the "Symbology"
// entry, selects the encoder; every entry is applied to it and to its artwork layer;
// "Output DPI" sets the resolution of pictures. The format comes from
// --format or the extension of the output file. Each option is given at most
// once and with a value that is not empty: one given again or empty, like an
// unknown one, is refused with the usage. Exit 0 when written; 2 with a
// one-line message on stderr for bad input (a value the encoder refuses, a
// symbol with nothing to draw, a picture too large to make, settings too
// large for an EPS file, arguments the usage does not allow), 1 when writing
// failed, a library the run needs cannot be loaded or too few files may be
// open at once to run; nothing is written in either case.

#include "catalogue/DocumentVerdict.h"
#include "catalogue/Generators.h"
#include "engine/ArtisticLayer.h"
#include "engine/BarcodeSettings.h"
#include "engine/BuiltInFaces.h"
#include "engine/OCRFonts.h"
#include "engine/RenderSurface.h"
#include "engine/SettingsBlock.h"
#include "engine/ZephralBarcodeGenerator.h"
#include "engine/ZephralFont.h"
#include "output/BarcodeOutput.h"
#include "output/OutputDialogs.h"
#include "output/OutputSupport.h"
#include "platform/DescriptorLimit.h"
#include "platform/Errors.h"
#include "platform/MessageText.h"
#include "platform/NameBytes.h"
#include "platform/Picture.h"
#include "platform/ProcessSignals.h"
#include "platform/RegularFile.h"
#include "platform/ResourceLocator.h"
#include "platform/WorkFolders.h"
#include "symbologies/twod/ZephralZint.h"

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

struct Failure {
    int code;
    QString message;
};

const char kUsage[] = "usage: tessaly-render --settings FILE --out FILE [--format eps|pdf|png|tiff|bmp]";

const char kHelpIntroduction[] = "Draws the barcode that a settings text describes and writes it as an artwork file.\n";
const char kHelpExit[] = "Exit status: 0 written; 2 bad input (the message names the key); 1 writing failed.\n";

// The most characters the tool prints of a text that is not its own (a
// library's exception, a toolkit's message).
constexpr qsizetype kMostForeign = 400;

void PrintLine(const QString& text)
{
    // One line for the terminal, never cut: a path the line names stands
    // whole, as PathInMessage wrote it, and each text from input in it was
    // quoted and cut where it was put in.
    const QByteArray bytes = (Platform::LineInMessage(text) + QLatin1Char('\n')).toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
}

// A text the tool did not compose, cut as a text from input is.
QString Foreign(const QString& text)
{
    return Platform::ShortMessageText(text, kMostForeign);
}

// Our own log lines and Qt's serious ones reach stderr; Qt's chatter about
// the session does not.
void Log(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    const bool ours = context.category && QByteArray(context.category).startsWith("tessaly");
    if (ours) {
        PrintLine(message);
    } else if (type == QtCriticalMsg || type == QtFatalMsg) {
        PrintLine(Foreign(message));
    }
}

[[noreturn]] void Fail(int code, const QString& message)
{
    throw Failure{code, message};
}

// The arguments, each the tool's (the toolkit takes none). A file name is
// read as UTF-8, every character kept, and bytes that are not would name
// another file: refused.
QStringList Arguments(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i) {
        const std::optional<QString> argument = Platform::ExactName(argv[i]);
        if (!argument) Fail(2, QStringLiteral("argument %1 is not UTF-8 text: file names are read as UTF-8").arg(i));
        arguments.append(*argument);
    }
    return arguments;
}

// Message boxes are kept for the one line the tool prints; file dialogs are
// cancelled.
class ConsoleDialogs : public BarcodeOutput::OutputDialogs {
public:
    Platform::MessageDialogButton ShowMessage(const Platform::MessageDialogRequest& request) override
    {
        mLast = request.Message;
        if (!request.Explanation.isEmpty()) mLast += QLatin1Char(' ') + request.Explanation;
        return Platform::MessageDialogButton::Cancel;
    }
    QString ShowFileDialog(const Platform::FileDialogRequest&) override { return {}; }
    const QString& Last() const { return mLast; }
    void Forget() { mLast.clear(); }

private:
    QString mLast;
};

std::shared_ptr<ConsoleDialogs> gDialogs;

struct Options {
    QString settings;
    QString out;
    QString format;
    bool help = false;
};

// Every option the tool takes, in the order the help lists them.
struct Option {
    const char* name;
    const char* alias;       // another spelling, or null
    const char* value;       // what follows it, as the help names it; null for none
    const char* explanation; // its line in the help
    QString Options::*text;  // where its value goes; null for --help
};
const Option kOptions[] = {
    {"--settings", nullptr, "FILE", "a text holding a \"%SETTINGS\" block, or an EPS file saved by Tessaly",
     &Options::settings},
    {"--out", nullptr, "FILE", "the file to write; its extension gives the format unless --format does", &Options::out},
    {"--format", nullptr, "NAME", "eps, pdf, png, tiff (or tif) or bmp", &Options::format},
    {"--help", "-h", nullptr, "this text", nullptr},
};

QString HelpText()
{
    QString text = QString::fromLatin1(kUsage) + QStringLiteral("\n\n") + QString::fromLatin1(kHelpIntroduction) +
                   QLatin1Char('\n');
    for (const Option& option : kOptions) {
        QString named = QStringLiteral("  ") + QString::fromLatin1(option.name);
        if (option.value) named += QLatin1Char(' ') + QString::fromLatin1(option.value);
        text += named.leftJustified(19) + QLatin1Char(' ') + QString::fromUtf8(option.explanation) + QLatin1Char('\n');
    }
    // The names a refusal of an unknown symbology sends the user to.
    text += QStringLiteral("\nSymbologies, written \"Symbology: NAME\":\n");
    QString line = QStringLiteral(" ");
    for (const QString& name : DocumentVerdict::SymbologyNames()) {
        if (line.size() + name.size() + 2 > 79) {
            text += line + QLatin1Char('\n');
            line = QStringLiteral(" ");
        }
        line += QLatin1Char(' ') + name + QLatin1Char(',');
    }
    line.chop(1);
    text += line + QLatin1Char('\n');
    text += QStringLiteral("  and the generator's, written \"Library: %1\" with the \"Symbology ID\" and\n"
                           "  \"Symbology\" of one of them (\"Symbology ID: 40\" and \"Symbology: %2\").\n")
                .arg(ZephralZint::LibraryName, ZephralZint::SymbologyDescription(40));
    // The numbers a refusal of an unknown "Symbology ID" sends the user to.
    text +=
        QStringLiteral("\nThe generator's symbologies, written \"Symbology ID: NUMBER\" and \"Symbology: NAME\":\n");
    line = QStringLiteral(" ");
    // zint's numbers run below 256.
    for (std::int64_t number = 1; number < 256; ++number) {
        if (!ZephralZint::HasSymbology(number)) continue;
        const QString named = QStringLiteral("%1 %2").arg(number).arg(ZephralZint::SymbologyDescription(number));
        if (line.size() + named.size() + 2 > 79) {
            text += line + QLatin1Char('\n');
            line = QStringLiteral(" ");
        }
        line += QLatin1Char(' ') + named + QLatin1Char(',');
    }
    line.chop(1);
    text += line + QLatin1Char('\n');
    return text + QLatin1Char('\n') + QString::fromLatin1(kHelpExit);
}

// The options given, each at most once: an unknown one, one given again, one
// without its value or with an empty one and a run without a settings file or
// an output file are refused with the usage.
Options ParseArguments(const QStringList& args)
{
    Options options;
    std::vector<bool> given(std::size(kOptions), false);
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        const auto option = std::find_if(std::begin(kOptions), std::end(kOptions), [&](const Option& o) {
            return arg == QLatin1String(o.name) || (o.alias && arg == QLatin1String(o.alias));
        });
        if (option == std::end(kOptions)) Fail(2, QString::fromLatin1(kUsage));
        const auto seen = given.begin() + (option - std::begin(kOptions));
        if (*seen) Fail(2, QString::fromLatin1(kUsage));
        *seen = true;
        if (!option->text) {
            options.help = true;
            continue;
        }
        if (i + 1 >= args.size() || args[i + 1].isEmpty()) Fail(2, QString::fromLatin1(kUsage));
        options.*(option->text) = args[++i];
    }
    if (!options.help && (options.settings.isEmpty() || options.out.isEmpty())) {
        Fail(2, QString::fromLatin1(kUsage));
    }
    return options;
}

// The settings block of the file's beginning, read as the application reads a document.
QByteArray SettingsBlockOf(const QByteArray& beginning)
{
    const SettingsBlock::Found block = SettingsBlock::ReadBeginning(beginning);
    if (!block.opened) Fail(2, QStringLiteral("the settings file holds no %SETTINGS block"));
    if (block.fault) Fail(2, *block.fault);
    return block.text;
}

bool IsPicture(const QString& format)
{
    return format != QLatin1String("eps") && format != QLatin1String("pdf");
}

// A raster format needs a resolution and a picture the writers can make.
void RequirePicture(ArtisticLayer& layer, const QString& format)
{
    const auto base = layer.GetBase();
    if (!base || base->DPI() < 1) {
        Fail(2, QStringLiteral("\"Output DPI\" must be a positive number for a %1 picture").arg(format));
    }
    if (const auto fault = Platform::Picture::SizeFault(layer.PixelWidth(), layer.PixelHeight(), base->DPI())) {
        Fail(2, *fault);
    }
}

// Whether RequirePicture passes, without a message.
bool PictureCanBeMade(ArtisticLayer& layer)
{
    try {
        const auto base = layer.GetBase();
        return base && base->DPI() >= 1 && Platform::Picture::SizeAllowed(layer.PixelWidth(), layer.PixelHeight());
    } catch (const Platform::RuntimeException&) {
        return false;
    }
}

using Writer = std::function<bool(const std::shared_ptr<ArtisticLayer>&, const QString&, const QString&)>;

const std::map<QString, Writer>& Writers()
{
    static const std::map<QString, Writer> writers = {
        {QStringLiteral("eps"), BarcodeOutput::SaveEPS},  {QStringLiteral("pdf"), BarcodeOutput::SavePDF},
        {QStringLiteral("png"), BarcodeOutput::SavePNG},  {QStringLiteral("tiff"), BarcodeOutput::SaveTIFF},
        {QStringLiteral("tif"), BarcodeOutput::SaveTIFF}, {QStringLiteral("bmp"), BarcodeOutput::SaveBMP},
    };
    return writers;
}

// The format as given: --format, else the output file's extension.
QString WrittenFormat(const Options& options)
{
    return options.format.isEmpty() ? QFileInfo(options.out).suffix() : options.format;
}

QString FormatOf(const Options& options)
{
    return WrittenFormat(options).toLower();
}

// The settings file as read before the application was made, so that the
// document drawn is the one that chose it.
struct EarlyRead {
    QString path;
    QByteArray bytes;
};
std::optional<EarlyRead> gEarlyRead;

// The beginning of the settings file, where its block lies, of a file of any
// size: as much as the application reads of a document.
QByteArray ReadSettingsFile(const QString& path)
{
    if (gEarlyRead && gEarlyRead->path == path) return gEarlyRead->bytes;
    // Opened without waiting, and only a regular file is read.
    const auto in = Platform::RegularFile::ReadBeginning(path, SettingsBlock::ReadLimit);
    if (!in.Ok()) {
        Fail(2, QStringLiteral("cannot read %1: %2").arg(Platform::NameInMessage(path), in.error));
    }
    return in.bytes;
}

// Whether the run can do without the GUI application: an EPS of a matrix
// symbol that draws no text (QR Code, Data Matrix, PDF417), whose settings
// name no face but the built-in ones and hold no text object and no colour
// bars. Its PostScript needs neither a font engine nor a picture, and the font
// catalogue comes from fontconfig alone. Arguments or settings this does not
// fully understand keep the GUI application.
bool NeedsNoGuiApplication(int argc, char** argv)
{
    Options options;
    try {
        options = ParseArguments(Arguments(argc, argv));
    } catch (const Failure&) {
        return false; // the run refuses them
    }
    if (options.help || FormatOf(options) != QLatin1String("eps")) return false;
    const auto in = Platform::RegularFile::ReadBeginning(options.settings, SettingsBlock::ReadLimit);
    if (!in.Ok()) return false;
    gEarlyRead = EarlyRead{options.settings, in.bytes};
    std::shared_ptr<BarcodeSettings> settings;
    try {
        settings = BarcodeSettings::FromString(SettingsBlockOf(in.bytes));
    } catch (...) {
        return false; // the run reports it
    }
    if (!settings || !OCRFonts::DrawsWithBuiltInFacesOnly(*settings)) return false;
    for (std::int64_t i = 0; i < settings->Count(); ++i) {
        if (settings->Key(i).contains(QLatin1String("Color Bars"), Qt::CaseInsensitive)) return false;
    }
    const Zephral::Generators kind = DocumentVerdict::KindOf(*settings);
    return kind == Zephral::Generators::QRCode || kind == Zephral::Generators::DataMatrix ||
           kind == Zephral::Generators::PDF417;
}

void Run(const Options& options)
{
    const QString format = FormatOf(options);
    const auto writer = Writers().find(format);
    if (writer == Writers().end()) {
        Fail(2, QStringLiteral("unknown output format %1").arg(Platform::QuotedInMessage(WrittenFormat(options))));
    }
    const auto settings = BarcodeSettings::FromString(SettingsBlockOf(ReadSettingsFile(options.settings)));
    if (!settings) Fail(2, QStringLiteral("the settings block cannot be read"));
    // A document drawn with the built-in faces only does without the system's
    // font configuration and font list.
    if (OCRFonts::DrawsWithBuiltInFacesOnly(*settings)) OCRFonts::UseOnlyBuiltInFaces();
    // The OCR faces are registered (and fontconfig read) only when some text
    // needs a font; a symbol without text never loads one.
    ZephralFont::SetBeforeFirstLoad([] { OCRFonts::Load(); });
    const auto layer = DocumentVerdict::Applied(settings);
    // A symbol alone shows by itself in the written file whether it draws:
    // the PostScript test drawing is made first only for a PDF, when no
    // picture can be made (so that a symbol with nothing to draw is named as
    // that), or when artwork around the symbol would be written without it;
    // and after a file that failed or an EPS without its drawing.
    const bool picture = IsPicture(format);
    const bool eps = format == QLatin1String("eps");
    // Settings too large for the document's readers are refused before
    // anything is drawn; an artwork without a size is named by its drawing.
    if (eps) {
        std::optional<QString> fault;
        try {
            fault = BarcodeOutput::SettingsFault(layer);
        } catch (const Platform::RuntimeException&) {
        }
        if (fault) Fail(2, *fault);
    }
    if (layer->UsingArtisticLayer() || (picture ? !PictureCanBeMade(*layer) : !eps)) {
        DocumentVerdict::RequireDrawing(*settings, *layer->GetBase());
    }
    if (picture) RequirePicture(*layer, format);

    // The writer puts the file into an empty folder of our own beside the
    // destination, under its exact name; it replaces the destination in one
    // rename only when complete, so the old file stays until then. As a save
    // does, it writes through a link and keeps the replaced file's mode; a
    // destination that is no regular file is refused.
    // The folder is named as text; the file itself keeps its name's bytes.
    const QByteArray replaced = BarcodeOutput::Support::ReplacedFile(options.out);
    const qsizetype slash = replaced.lastIndexOf('/');
    const std::optional<QString> replacedFolder = Platform::ExactName(slash < 0    ? QByteArray(".")
                                                                      : slash == 0 ? QByteArray("/")
                                                                                   : replaced.left(slash));
    if (!replacedFolder) {
        Fail(1, QStringLiteral("Cannot write %1: its link leads into a folder whose name is not UTF-8 text")
                    .arg(Platform::NameInMessage(options.out)));
    }
    const QString destination = QFileInfo(*replacedFolder).absoluteFilePath();
    // Reached by the short path of its descriptor: a destination of any
    // length the system takes is written.
    const BarcodeOutput::DescribedWorkFolder folder(destination, BarcodeOutput::RenderFolderPrefix);
    if (!folder.isValid())
        Fail(1, QStringLiteral("no work folder beside %1: %2")
                    .arg(Platform::NameInMessage(options.out), folder.errorString()));
    // A PDF is converted in the private temporary folder: one that cannot be
    // made is named, not the output the conversion would have written.
    if (format == QLatin1String("pdf")) {
        try {
            BarcodeOutput::PrivateTemporaryFolder();
        } catch (const Platform::IOException& e) {
            Fail(1, e.Message());
        }
    }
    const QString name = QFileInfo(options.out).completeBaseName();
    const QString notWritten = QStringLiteral("the %1 file was not written").arg(format);
    // Only a message the writer shows explains its failure.
    gDialogs->Forget();
    bool done = false;
    try {
        done = writer->second(layer, name.isEmpty() ? QStringLiteral("barcode") : name, folder.path());
    } catch (const Platform::RuntimeException& e) {
        if (picture || eps) DocumentVerdict::RequireDrawing(*settings, *layer->GetBase());
        // The writer names the file it made in the work folder; the user knows the one they named.
        if (e.ErrorNumber() != 0) {
            Fail(1, QStringLiteral("Cannot write %1: %2")
                        .arg(Platform::NameInMessage(options.out),
                             QString::fromLocal8Bit(std::strerror(int(e.ErrorNumber())))));
        }
        throw;
    }
    if (!done) {
        if (picture || eps) DocumentVerdict::RequireDrawing(*settings, *layer->GetBase());
        Fail(1, QStringLiteral("%1: %2").arg(Platform::NameInMessage(options.out),
                                             gDialogs->Last().isEmpty() ? notWritten : gDialogs->Last()));
    }
    // The work folder holds only its lock and what the writer made, under the
    // name asked for, which may begin with a dot. A listing that fails is no
    // file unwritten.
    int unlisted = 0;
    const std::optional<std::vector<std::string>> written = folder.files(unlisted);
    if (!written) {
        Fail(1, QStringLiteral("Cannot write %1: the folder it was written in cannot be read (%2)")
                    .arg(Platform::NameInMessage(options.out), QString::fromLocal8Bit(std::strerror(unlisted))));
    }
    if (written->size() != 1) Fail(1, notWritten);
    // Decoded after the folder, where a leading byte order mark is kept as a character of the name.
    const QString made =
        QFile::decodeName(QFile::encodeName(folder.path()) + '/' + QByteArray::fromStdString(written->front()));
    if (eps) {
        QFile document(made);
        if (!document.open(QIODevice::ReadOnly) || document.size() < 6 || !document.seek(document.size() - 6) ||
            document.read(6) != "%%EOF\n") {
            // A symbol with nothing to draw leaves the document without its drawing.
            DocumentVerdict::RequireDrawing(*settings, *layer->GetBase());
            Fail(1, QStringLiteral("the eps document is incomplete"));
        }
    }
    BarcodeOutput::Support::MoveReplacing(made, options.out);
}

} // namespace

int main(int argc, char** argv)
{
    // As many descriptors as the system allows; where even those are too few
    // to run, said in one line before any file is touched.
    if (!Platform::RaiseDescriptorLimitFor("tessaly-render", Platform::kRenderToolDescriptors)) return 1;
    // A write beyond the file-size limit fails with EFBIG and is reported as
    // any failed write is, rather than ending the run without a word.
    Platform::FailWritesBeyondFileSizeLimit();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    qInstallMessageHandler(Log);
    // Pictures and fonts need a GUI application; no widget is ever made, so
    // not a widget application. A document that needs neither has a core
    // application: the platform plugin and the font database are most of the
    // start-up.
    // Every argument is the tool's: the toolkit is given the program's name
    // alone, so that a name such as "-platform" is taken as a name.
    int toolkitArgc = 1;
    char* toolkitArgv[] = {argv[0], nullptr};
    const std::unique_ptr<QCoreApplication> app(NeedsNoGuiApplication(argc, argv)
                                                    ? new QCoreApplication(toolkitArgc, toolkitArgv)
                                                    : new QGuiApplication(toolkitArgc, toolkitArgv));
    // Without its fonts the text would be left out of the artwork unsaid.
    if (const QString missing = Platform::ResourceLocator::MissingFolderMessage(); !missing.isEmpty()) {
        PrintLine(QStringLiteral("tessaly-render: ") + missing);
        return 1;
    }
    gDialogs = std::make_shared<ConsoleDialogs>();
    BarcodeOutput::OutputDialogs::SetCurrent(gDialogs);
    // The file is made in a folder of our own and moved; the user's thumbnail
    // cache is not ours to fill from a command.
    BarcodeOutput::SetDocumentIconsWritten(false);
    // Files go into a folder always: no modifier key is asked for (of a GUI
    // application that may have none).
    BarcodeOutput::SetOptionKeyProbe([] { return false; });
    try {
        const Options options = ParseArguments(Arguments(argc, argv));
        if (options.help) {
            const QByteArray help = HelpText().toUtf8();
            std::fwrite(help.constData(), 1, size_t(help.size()), stdout);
            return 0;
        }
        Run(options);
        // The file is in place and nothing else is left to do: the process
        // ends without tearing down the font and GUI state it will not use
        // again. A sanitized build ends normally, so that leaks are checked.
#ifndef __SANITIZE_ADDRESS__
        std::fflush(nullptr);
        std::_Exit(0);
#endif
        return 0;
    } catch (const Failure& failure) {
        PrintLine(QStringLiteral("tessaly-render: ") + failure.message);
        return failure.code;
    } catch (const DocumentVerdict::Refused& refused) {
        PrintLine(QStringLiteral("tessaly-render: ") + refused.message);
        return refused.code;
    } catch (const Platform::RuntimeException& e) {
        PrintLine(QStringLiteral("tessaly-render: ") + e.Message());
        return 1;
    } catch (const std::exception& e) {
        PrintLine(QStringLiteral("tessaly-render: ") + Foreign(QString::fromLocal8Bit(e.what())));
        return 1;
    }
}
