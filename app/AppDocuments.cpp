// Documents: opening EPS files made with Tessaly through the settings block
// they carry, and new documents.

#include "app/App.h"
#include "app/AppPrivate.h"
#include "app/SingleInstance.h"
#include "app/TessalyApplication.h"
#include "catalogue/DocumentVerdict.h"
#include "catalogue/Generators.h"
#include "engine/BarcodeSettings.h"
#include "engine/SettingsBlock.h"
#include "symbologies/twod/ZephralZint.h"

#include "platform/Errors.h"
#include "platform/MessageText.h"
#include "platform/NameBytes.h"
#include "platform/RegularFile.h"
#include "platform/forms/DesktopWindow.h"

#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QScopeGuard>
#include <QThread>

#include <utility>

using AppPrivate::ShowText;
using Platform::DesktopWindow;

namespace {

// A file that could not be read as a document; the message says why, as a
// sentence. A block too large for the readers may be of a file Tessaly made
// (an older version wrote any block), so it is not called foreign.
class UnreadableDocument : public Platform::IOException {
public:
    UnreadableDocument(const QString& message, bool foreign = true) : IOException(message), mForeign(foreign) {}
    bool Foreign() const { return mForeign; }

private:
    bool mForeign;
};

// The symbology that settings of a kind no editor opens draw, as a message
// names it: the generic generator's by the symbology they give it.
QString SymbologyDrawn(Zephral::Generators kind, const BarcodeSettings& settings)
{
    const QString name = Platform::QuotedInMessage(Zephral::StringValue(kind));
    if (kind != Zephral::Generators::Zint) return name;
    try {
        if (const auto generator = Zephral::BarcodeGenerator(kind)) {
            generator->SetSymbSettings(std::make_shared<BarcodeSettings>(settings));
            if (const auto* zint = dynamic_cast<const ZephralZint*>(generator.get())) {
                return Platform::QuotedInMessage(ZephralZint::SymbologyDescription(zint->Symbology())) +
                       QStringLiteral(" drawn by the ") + name;
            }
        }
    } catch (const Platform::RuntimeException&) {
        // Named by the generator alone.
    }
    return name;
}

// Settings Tessaly writes whose kind no editor opens (the EAN-13 coupon, the
// generic generator's symbols) are refused saying so: the file is Tessaly's.
void RefuseKindWithoutEditor(const BarcodeSettings& settings)
{
    const Zephral::Generators kind = DocumentVerdict::KindOf(settings);
    if (kind == Zephral::Generators::None) return;
    try {
        App::EditorClassFor(settings);
    } catch (const Platform::InvalidArgumentException&) {
        throw UnreadableDocument(
            QStringLiteral("Tessaly made this file, but no editor of Tessaly opens its symbology, %1.")
                .arg(SymbologyDrawn(kind, settings)),
            false);
    }
}

} // namespace

void App::AddWaitingDocuments(const QStringList& paths)
{
    // A launch without documents asks for the guide, as a new document would.
    if (paths.isEmpty()) {
        mWaitingDocuments.emplace_back(std::nullopt);
    }
    for (const QString& path : paths) {
        mWaitingDocuments.emplace_back(path);
    }
}

void App::OpenDocuments(const QStringList& paths)
{
    AddWaitingDocuments(paths);
    OpenWaitingDocuments();
}

void App::ReceiveLaterLaunches(SingleInstance& instance)
{
    mInstance = &instance;
    // However many launches were received at once, none opens a document in
    // the handler that received it: what waits is the paths, once each.
    QObject::connect(&instance, &SingleInstance::DocumentsReceived, this, [this](const QStringList& paths) {
        TessalyApplication::Guarded([&] {
            AddWaitingDocuments(paths);
            PostWaitingDocuments();
            return true;
        });
    });
}

void App::HoldDocumentsUntilStart()
{
    mHoldingDocuments = true;
}

void App::OpenWaitingDocuments()
{
    // One opening at a time: a box shown for one document runs its own event
    // loop, in which a later launch's documents are only queued behind it.
    if (mOpeningDocuments || mHoldingDocuments || mWaitingDocuments.empty()) {
        return;
    }
    {
        mOpeningDocuments = true;
        const auto opened = qScopeGuard([this] { mOpeningDocuments = false; });
        try {
            const std::optional<QString> next = std::move(mWaitingDocuments.front());
            mWaitingDocuments.pop_front();
            if (next) {
                Event_DocumentOpened(*next);
            } else {
                Event_DocumentCreated();
            }
        } catch (...) {
            // The application is ending (or failed): nothing more is opened.
            mWaitingDocuments.clear();
            throw;
        }
    }
    if (mWaitingDocuments.empty()) {
        // What's New in front of the guide or the documents the start opened, with the keyboard.
        if (const QPointer<DesktopWindow> whatsNew = std::exchange(mWhatsNewAtStart, nullptr);
            whatsNew && whatsNew->isVisible()) {
            whatsNew->Show();
        }
        // The last window may have gone while they opened, or none of them
        // showed one: the application then quits, where an event loop runs
        // for the quit to end.
        if (QThread::currentThread()->loopLevel() > 0) LastWindowGone();
        return;
    }
    PostWaitingDocuments();
}

void App::PostWaitingDocuments()
{
    // The next document opens in a turn of the event loop of its own, so that
    // the windows, a later launch and a quit signal are answered between any two.
    if (mWaitingPosted) {
        return;
    }
    mWaitingPosted = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            mWaitingPosted = false;
            try {
                OpenWaitingDocuments();
            } catch (const EndOfApplication&) {
                // The event loop has been told to end.
            } catch (const std::exception& error) {
                Event_UnhandledException(error);
            }
        },
        Qt::QueuedConnection);
}

void App::Event_DocumentOpened(const QString& path)
{
    if (path.isEmpty()) {
        return;
    }
    const QFileInfo info(path);
    if (info.fileName().compare(QLatin1String("--quit"), Qt::CaseInsensitive) == 0) {
        return;
    }
    try {
        if (!info.exists()) {
            ShowText(QStringLiteral("File ") + Platform::NameInMessage(info.absoluteFilePath()) +
                     QStringLiteral(" not found."));
            return;
        }
        if (!OpenEditor(path)) {
            throw Platform::IOException();
        }
    } catch (const std::exception& failure) {
        // The reason the file itself could not be read follows the explanation.
        const auto* unreadable = dynamic_cast<const UnreadableDocument*>(&failure);
        if (unreadable && !unreadable->Foreign()) {
            ShowText(QStringLiteral("Unable to open EPS file."), unreadable->Message());
            return;
        }
        ShowText(QStringLiteral("Unable to open EPS file."),
                 QStringLiteral("Tessaly can only open EPS files made with Tessaly.") +
                     (unreadable ? QStringLiteral("\n\n") + unreadable->Message() : QString()));
    }
}

void App::Event_DocumentCreated()
{
    if (!mQuittingDuringStartup) {
        ShowGuide();
    }
}

QByteArray App::ReadSettingsBlock(const QString& path)
{
    // Opened without waiting: a FIFO or a device in the file's place is refused, never read.
    const auto file = Platform::RegularFile::ReadBeginning(path, SettingsBlock::ReadLimit);
    if (!file.Ok()) {
        throw UnreadableDocument(file.explanation);
    }
    const SettingsBlock::Found block = SettingsBlock::ReadBeginning(file.bytes);
    if (block.fault) {
        throw UnreadableDocument(*block.fault, !block.tooLarge);
    }
    return block.text;
}

DesktopWindow* App::OpenEditor(const QString& epsPath)
{
    const QByteArray text = ReadSettingsBlock(epsPath);
    if (text.isEmpty()) {
        throw Platform::InvalidArgumentException(QStringLiteral("Cannot find barcode settings within file."));
    }
    const std::shared_ptr<BarcodeSettings> settings = BarcodeSettings::FromString(text);
    if (settings) RefuseKindWithoutEditor(*settings);
    return OpenEditor(settings);
}

DesktopWindow* App::OpenEditor(const std::shared_ptr<BarcodeSettings>& settings)
{
    if (!settings) {
        throw Platform::NilObjectException();
    }
    // A constructed editor comes up on the screen, as one opened from the menus does.
    DesktopWindow* window = ConstructEditor(EditorClassFor(*settings), settings, false);
    if (window) {
        window->Show();
    }
    return window;
}
