#include "batch/Vantrel.h"

#include "batch/BarcodeVantrelWindow.h"
#include "batch/LayerCopy.h"
#include "batch/Naming.h"
#include "batch/Writers.h"
#include "controls/ProgressWindow.h"
#include "engine/ArtisticLayer.h"
#include "engine/ArtisticTextObject.h"
#include "output/OutputSupport.h"
#include "platform/DesktopApplications.h"
#include "platform/Errors.h"
#include "platform/NameBytes.h"
#include "platform/forms/DesktopWindow.h"
#include "platform/forms/Dialogs.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>

#include <utility>

namespace BarcodeVantrel {

namespace {

ValuePrompt& CurrentValuePrompt()
{
    static ValuePrompt prompt;
    return prompt;
}

const QString kTitle = QStringLiteral("Barcode Vantrel");

} // namespace

void SetValuePrompt(ValuePrompt prompt)
{
    CurrentValuePrompt() = std::move(prompt);
}

QString OutputFolder()
{
    Platform::FileDialogRequest request;
    request.Kind = Platform::FileDialogRequest::Kinds::SelectFolder;
    // Without it the desktop's folder dialog is titled with the toolkit's own "Find Directory".
    request.PromptText = QStringLiteral("Choose the Folder for the Barcode Files");
    const QString chosen = Platform::Dialogs::Current().ShowFileDialog(request, nullptr);
    if (chosen.isEmpty()) return {};
    if (!QFileInfo::exists(chosen) && !QDir().mkpath(chosen)) return {};
    return chosen;
}

Vantrel::Vantrel() = default;

Vantrel::~Vantrel()
{
    if (isRunning()) Stop();
    CloseProgress();
}

QString Vantrel::CompletionMessage(int requested, int missing, const QString& reason)
{
    const QString head = kTitle + QStringLiteral("\n\n");
    if (missing <= 0) return head + QStringLiteral("All barcodes have been generated.");
    const QString files = missing == 1 ? QStringLiteral("1 file") : QStringLiteral("%1 files").arg(missing);
    QString text = head + QStringLiteral("%1 of %2 barcodes have been generated; %3 could not be written.")
                              .arg(std::max(0, requested - missing))
                              .arg(requested)
                              .arg(files);
    if (!reason.isEmpty()) text += QStringLiteral("\n\n") + reason;
    return text;
}

QString Vantrel::MakeName(const VantrelValue& value) const
{
    return BarcodeVantrel::MakeName(mNamingScheme, value);
}

std::size_t Vantrel::EntriesLeft() const
{
    QMutexLocker lock(&mMutex);
    return mVantrelValues.size();
}

// ---- Main thread: starting and stopping ----

void Vantrel::Go(const QString& symbologyName, bool supportsAddOn, bool supportsElementStrings,
                 Platform::DesktopWindow* parent)
{
    // A message box inside a step runs the event loop; a run is not restarted from there.
    if (mHandling > 0) return;
    Reset();
    mParentWindow = parent;
    if (!PromptForValues(symbologyName, supportsAddOn, supportsElementStrings)) return;
    mStopRequested = false;
    mRequested = 0;
    mMissing = 0;
    mFirstFailure.clear();
    mWritesEnded = false;
    mOutputReplaced = false;
    mFilesWritten = false;
    mPDFs.reset();
    mDrawnAhead = 0;
    start();
}

void Vantrel::Reset()
{
    if (isRunning()) Stop();
    mCanceled = false;
    mBarcodeRequestedReturnValue = false;
    {
        QMutexLocker lock(&mMutex);
        mVantrelValues.clear();
        mQueue.clear();
    }
    mOutputFolder.clear();
    mRunFolder.reset();
    CloseProgress();
    mParentWindow = nullptr;
}

void Vantrel::Stop()
{
    {
        QMutexLocker lock(&mMutex);
        mStopRequested = true;
        mWake.wakeAll();
    }
    wait();
    {
        QMutexLocker lock(&mMutex);
        mQueue.clear();
    }
    FinishFiles();
    CloseProgress();
    mStateRunning = false;
}

bool Vantrel::PromptForValues(const QString& symbologyName, bool supportsAddOn, bool supportsElementStrings)
{
    {
        QMutexLocker lock(&mMutex);
        mVantrelValues.clear();
    }
    const ValuePrompt prompt = CurrentValuePrompt();
    if (!prompt) return false;
    try {
        // Kept before the folder is asked for: a cancelled folder leaves them here until the next Go.
        const ListAccepted accept = [this](const ValueList& list) {
            if (list.values.empty()) return false;
            mNamingScheme = list.namingScheme;
            mOutputFormat = list.outputFormat;
            {
                QMutexLocker lock(&mMutex);
                mVantrelValues.clear();
                for (const auto& value : list.values) {
                    if (value) mVantrelValues.push_back(value->Clone());
                }
            }
            return PromptForFolder();
        };
        return prompt(symbologyName, supportsAddOn, supportsElementStrings, mParentWindow, accept, CheckRow, CheckDigit,
                      CheckDocument) &&
               !mOutputFolder.isEmpty() && EntriesLeft() > 0;
    } catch (const std::exception&) {
        return false;
    }
}

bool Vantrel::PromptForFolder()
{
    mOutputFolder.clear();
    mRunFolder.reset();
    try {
        const QString folder = OutputFolder();
        const QFileInfo info(folder);
        if (folder.isEmpty() || !info.exists() || !info.isDir()) return false;
        auto opened = std::make_shared<const RunFolder>(info.absoluteFilePath());
        if (opened->Descriptor() < 0) return false;
        mOutputFolder = opened->Path();
        mRunFolder = std::move(opened);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// ---- Worker thread ----

void Vantrel::DoUserInterfaceUpdate(Step step)
{
    bool post = false;
    {
        QMutexLocker lock(&mMutex);
        if (mStopRequested) throw Interrupted{};
        // Set before the post, so the main thread's clearing never comes first.
        mWaitingForUserInterfaceUpdate = true;
        mQueue.push_back(std::move(step));
        post = mQueue.size() == 1;
    }
    if (post) PostDelivery();
    QMutexLocker lock(&mMutex);
    while (mWaitingForUserInterfaceUpdate && !mStopRequested) {
        mWake.wait(&mMutex);
    }
    if (mStopRequested) throw Interrupted{};
}

void Vantrel::run()
{
    try {
        DoUserInterfaceUpdate({QStringLiteral("Start"), {}});
        bool failed = false;
        for (;;) {
            std::shared_ptr<VantrelValue> entry;
            {
                QMutexLocker lock(&mMutex);
                if (mVantrelValues.empty()) break;
                entry = std::move(mVantrelValues.front());
                mVantrelValues.pop_front();
            }
            DoUserInterfaceUpdate({QStringLiteral("Barcode"), entry});
            // Written by the main thread before it cleared the flag under the mutex.
            QMutexLocker lock(&mMutex);
            if (mCanceled) break;
            if (!mBarcodeRequestedReturnValue) {
                failed = true;
                break;
            }
            if (mWritesEnded) break;
        }
        DoUserInterfaceUpdate({QStringLiteral("Stop"), failed});
        int requested = 0;
        int missing = 0;
        QString reason;
        {
            QMutexLocker lock(&mMutex);
            if (failed || mCanceled) return;
            // The entries a run ended early did not reach are missing too.
            const int skipped = mWritesEnded ? int(mVantrelValues.size()) : 0;
            requested = mRequested + skipped;
            missing = mMissing + skipped;
            reason = mFirstFailure;
        }
        DoUserInterfaceUpdate({QStringLiteral("Message"), CompletionMessage(requested, missing, reason)});
        // An output folder that received nothing is not opened.
        if (requested == 0 || missing < requested) DoUserInterfaceUpdate({QStringLiteral("OpenOutput"), {}});
    } catch (const Interrupted&) {
        // Stopped from outside: no further step.
    }
}

// ---- Main thread: the steps ----

void Vantrel::DeliverSteps()
{
    std::vector<Step> steps;
    {
        QMutexLocker lock(&mMutex);
        steps.assign(std::make_move_iterator(mQueue.begin()), std::make_move_iterator(mQueue.end()));
        mQueue.clear();
    }
    if (steps.empty()) return;
    // An owner that lets go of the worker inside a step (its window closing
    // under a message box) does not free it under this call.
    const std::shared_ptr<Vantrel> keep = weak_from_this().lock();
    ++mHandling;
    Event_UserInterfaceUpdate(steps);
    --mHandling;
    if (steps.size() == 1 && steps.front().name == u"Barcode" && HandOnNextEntry()) return;
    {
        QMutexLocker lock(&mMutex);
        mWaitingForUserInterfaceUpdate = false;
        mWake.wakeAll();
    }
}

// After an entry's step, the worker would only take the next entry and post
// its step. Taken and posted here instead, the worker sleeps through the run's
// entries rather than being woken and waited for at each one (a wake-up on
// another processor can take longer than the step). The step still reaches
// this thread through its event loop, after whatever was posted before it; the
// worker is woken when the run leaves its entries, and finds why as it would
// have found it itself.
bool Vantrel::HandOnNextEntry()
{
    {
        QMutexLocker lock(&mMutex);
        if (mStopRequested || mCanceled || !mBarcodeRequestedReturnValue || mWritesEnded || mVantrelValues.empty() ||
            !mQueue.empty()) {
            return false;
        }
        mQueue.push_back({QStringLiteral("Barcode"), std::move(mVantrelValues.front())});
        mVantrelValues.pop_front();
    }
    PostDelivery();
    return true;
}

// From either thread: the main thread's event loop delivers the queued steps.
void Vantrel::PostDelivery()
{
    QMetaObject::invokeMethod(
        this, [this] { DeliverSteps(); }, Qt::QueuedConnection);
}

void Vantrel::Event_UserInterfaceUpdate(const std::vector<Step>& steps)
{
    for (const Step& step : steps) {
        if (mStopRequested) break;
        try {
            if (StepHandled) StepHandled(step);
            HandleStep(step);
        } catch (const std::exception&) {
            // A failure in one step is dropped; the run goes on with the flags as they are.
        }
    }
}

void Vantrel::HandleStep(const Step& step)
{
    if (step.name == u"Start") {
        mStateRunning = true;
        const OutputFormats format = FormatOf(mOutputFormat);
        const int threads = EntryDrawing::ThreadsToUse();
        if (Artwork.layer && Artwork.apply && format != OutputFormats::None && threads > 0) {
            mDrawing = std::make_unique<EntryDrawing>(format, threads, mRunFolder);
        }
        mDeferredIcons = std::make_unique<BarcodeOutput::DeferredDocumentIcons>();
        if (Started) Started(*this);
        const auto maximum = std::int64_t(EntriesLeft());
        auto* progress = Platform::DesktopWindow::Create<ProgressWindow::ProgressWindow>(
            maximum, true, QStringLiteral("Generating barcodes\u2026"));
        if (mParentWindow) {
            progress->setParent(mParentWindow, progress->windowFlags());
            progress->setWindowModality(Qt::WindowModal);
        }
        mProgress = progress;
        progress->Show();
        DrawAhead();
    } else if (step.name == u"Barcode") {
        if (mProgress && mProgress->Canceled()) {
            QMutexLocker lock(&mMutex);
            mCanceled = true;
            return;
        }
        const auto* entry = std::get_if<std::shared_ptr<VantrelValue>>(&step.payload);
        {
            QMutexLocker lock(&mMutex);
            mBarcodeRequestedReturnValue = false;
        }
        bool result = false;
        // A copy: the owner may detach its handler while it runs.
        const auto handler = BarcodeRequested;
        if (handler && entry && *entry) {
            mCurrent = mDrawing ? mDrawing->Take(entry->get()) : nullptr;
            DrawAhead();
            try {
                result = handler(*this, mOutputFolder, MakeName(**entry), mOutputFormat, **entry);
            } catch (...) {
                mCurrent.reset();
                throw;
            }
            mCurrent.reset();
        }
        {
            QMutexLocker lock(&mMutex);
            mBarcodeRequestedReturnValue = result;
        }
        if (mProgress) mProgress->SetValue(mProgress->Value() + 1);
    } else if (step.name == u"Stop") {
        FinishFiles();
        if (!mStateRunning) return;
        mStateRunning = false;
        CloseProgress();
        const bool* failed = std::get_if<bool>(&step.payload);
        if (Stopped) Stopped(*this, failed && *failed);
    } else if (step.name == u"Message") {
        const QString* text = std::get_if<QString>(&step.payload);
        if (!text || text->isEmpty()) return;
        Platform::MessageDialogRequest request;
        request.Message = *text;
        {
            QMutexLocker lock(&mMutex);
            if (mMissing > 0 || mWritesEnded) request.Icon = Platform::MessageDialogRequest::IconTypes::Caution;
        }
        Platform::Dialogs::Current().ShowMessage(request, mParentWindow);
    } else if (step.name == u"OpenOutput") {
        const QFileInfo folder(mOutputFolder);
        if (!mOutputFolder.isEmpty() && !mOutputReplaced && folder.exists() && folder.isDir()) {
            Platform::DesktopApplications::OpenWithDefault(folder.absoluteFilePath());
        }
    }
}

void Vantrel::WriteFile(const std::shared_ptr<ArtisticLayer>& layer, const QString& folder, const QString& fileName,
                        const QString& format)
{
    const OutputFormats kind = FormatOf(format);
    if (WriteDrawn(layer, folder, fileName, kind)) return;
    WriteFailure failure;
    bool missing = true;
    const std::shared_ptr<const RunFolder> target = FolderFor(folder, fileName, kind, failure);
    if (target && kind == OutputFormats::PDF) {
        missing = !KeepPDF([&](PDFBatch& pdfs) { return pdfs.Add(layer, target, fileName); }, failure);
    } else if (target) {
        missing = BarcodeVantrel::WriteFile(layer, *target, fileName, format, &failure).isEmpty();
    }
    Count(missing, failure);
}

std::shared_ptr<const RunFolder> Vantrel::FolderFor(const QString& folder, const QString& fileName,
                                                    OutputFormats format, WriteFailure& failure) const
{
    if (mRunFolder && folder == mRunFolder->Path()) return mRunFolder;
    // The run's files go into its own folder only.
    failure.reason = QStringLiteral("Cannot create %1: it is not in the folder chosen for this run.")
                         .arg(Platform::NameInMessage(QDir(folder).filePath(
                             CleanBaseName(fileName, FileExtension(format)) + u'.' + FileExtension(format))));
    return nullptr;
}

bool Vantrel::KeepPDF(const std::function<bool(PDFBatch& pdfs)>& add, WriteFailure& failure)
{
    if (!mPDFs) mPDFs = std::make_shared<PDFBatch>();
    const std::shared_ptr<PDFBatch> pdfs = mPDFs;
    bool kept = false;
    try {
        kept = add(*pdfs);
    } catch (const Platform::IOException& error) {
        kept = false;
        failure.reason = error.Message();
        failure.endsRun = EndsRun(error.ErrorNumber());
    }
    // An earlier file written meanwhile may have met a full disk.
    if (pdfs->Ended()) {
        QMutexLocker lock(&mMutex);
        mWritesEnded = true;
        if (mFirstFailure.isEmpty()) mFirstFailure = pdfs->FirstFailure();
    }
    return kept;
}

bool Vantrel::WriteDrawn(const std::shared_ptr<ArtisticLayer>& layer, const QString& folder, const QString& fileName,
                         OutputFormats format)
{
    if (!mCurrent || !mDrawing || !layer || layer != Artwork.layer || format != mDrawing->Format()) return false;
    // One file an entry: a second write of the entry is drawn from its layer.
    const std::shared_ptr<EntryDrawing::Drawn> drawn = std::move(mCurrent);
    mCurrent.reset();
    if (!drawn->copy) return false;
    mDrawing->Wait(*drawn);
    // The owner's layer set up otherwise than the copy is drawn as it is; so is
    // a picture that gave no bytes, whose writer finds why.
    if (drawn->failed || !SameDrawing(DrawingOf(*layer), drawn->drawing)) return false;
    if (format != OutputFormats::PDF && drawn->bytes.isEmpty()) return false;
    ++mDrawnAhead;
    WriteFailure failure;
    bool missing = true;
    const std::shared_ptr<const RunFolder> target = FolderFor(folder, fileName, format, failure);
    if (target && format == OutputFormats::PDF) {
        missing =
            !KeepPDF([&](PDFBatch& pdfs) { return pdfs.Add(drawn->bytes, drawn->copy, target, fileName); }, failure);
    } else if (target) {
        QString path;
        try {
            path = WriteNewFile(*target, fileName, FileExtension(format), drawn->bytes, std::move(drawn->file));
        } catch (const Platform::IOException& error) {
            failure.reason = error.Message();
            failure.endsRun = EndsRun(error.ErrorNumber());
        }
        missing = path.isEmpty();
        // The copy is done with: the icons are drawn from it beside the run.
        if (!missing) BarcodeOutput::Support::AttachDocumentIconDrawnLater(path, drawn->copy);
    }
    Count(missing, failure);
    return true;
}

void Vantrel::Count(bool missing, const WriteFailure& failure)
{
    QMutexLocker lock(&mMutex);
    ++mRequested;
    if (!missing) {
        mFilesWritten = true;
        return;
    }
    ++mMissing;
    if (mFirstFailure.isEmpty()) mFirstFailure = failure.reason;
    if (failure.endsRun) mWritesEnded = true;
}

void Vantrel::DrawAhead()
{
    if (!mDrawing || !Artwork.layer || !Artwork.apply) return;
    // The worker waits while a step is handled: the list does not move meanwhile.
    std::vector<std::shared_ptr<VantrelValue>> next;
    {
        QMutexLocker lock(&mMutex);
        const std::size_t end = std::min(mVantrelValues.size(), mDrawing->MostInFlight());
        for (std::size_t i = mDrawing->InFlight(); i < end; ++i) next.push_back(mVantrelValues[i]);
    }
    for (const std::shared_ptr<VantrelValue>& entry : next) {
        std::shared_ptr<ArtisticLayer> copy = IndependentCopy(Artwork.layer);
        if (copy && entry) {
            try {
                Artwork.apply(*copy, *entry);
                // As the owner lends them to its own text objects.
                const auto fields = std::make_shared<const ArtisticTextObject::MergeFieldList>(*entry->MergeFields());
                for (const auto& object : copy->TextObjects()) {
                    if (object) object->SetMergeFields(fields);
                }
            } catch (const std::exception&) {
                copy.reset();
            }
        }
        mDrawing->Add(entry, std::move(copy));
    }
}

void Vantrel::FinishFiles()
{
    // The drawings not written are dropped; the icons of the files written are finished.
    mCurrent.reset();
    if (mDrawing) {
        const std::unique_ptr<EntryDrawing> drawing = std::move(mDrawing);
        drawing->Finish();
    }
    if (mPDFs) {
        // Taken first: a call made while the conversion is awaited finds none.
        const std::shared_ptr<PDFBatch> pdfs = std::move(mPDFs);
        mPDFs.reset();
        const PDFBatch::Outcome outcome = pdfs->Flush();
        QMutexLocker lock(&mMutex);
        mMissing += outcome.missing;
        if (outcome.missing > 0 && mFirstFailure.isEmpty()) mFirstFailure = outcome.firstFailure;
        if (outcome.ended) mWritesEnded = true;
    }
    mDeferredIcons.reset();
    bool written = false;
    {
        QMutexLocker lock(&mMutex);
        written = std::exchange(mFilesWritten, false);
    }
    // Every file of the run is made: its new files reach the disk together,
    // not one sync a file, through the folder they went into. The folder is
    // then let go, and its path is not opened when it has come to name
    // another folder or none.
    if (mRunFolder) {
        if (written && !CurrentFolderSync()(*mRunFolder)) {
            qWarning().noquote() << "The batch files in" << Platform::NameInMessage(mRunFolder->Path())
                                 << "could not be synced to the disk";
        }
        mOutputReplaced = mRunFolder->NameError() != 0;
        mRunFolder.reset();
    }
}

void Vantrel::CloseProgress()
{
    if (mProgress) {
        ProgressWindow::ProgressWindow* progress = mProgress;
        mProgress = nullptr;
        progress->Close();
        progress->deleteLater();
    }
}

// ---- The editors' worker ----

namespace {

class EditorWorker : public EditorBatch::Worker {
public:
    EditorWorker() : mVantrel(new Vantrel, [](Vantrel* vantrel) { vantrel->deleteLater(); })
    {
        mVantrel->BarcodeRequested = [this](Vantrel&, const QString& folder, const QString& fileName,
                                            const QString& format, const VantrelValue& value) {
            // A copy: the owner may let go of this worker while its handler runs.
            const auto handler = BarcodeRequested();
            if (!handler) return false;
            const EditorBatch::Entry entry = value.ToEntry();
            return handler(folder, fileName, format, &entry);
        };
    }
    ~EditorWorker() override
    {
        mVantrel->BarcodeRequested = nullptr;
        mVantrel->Stop();
    }

    void Go(const QString& title, bool takesAddOn, bool takesElementStrings, Platform::DesktopWindow* parent) override
    {
        mVantrel->Go(title, takesAddOn, takesElementStrings, parent);
    }
    bool IsRunning() const override { return mVantrel->isRunning(); }
    void Stop() override { mVantrel->Stop(); }
    void WriteFile(const std::shared_ptr<ArtisticLayer>& layer, const QString& folder, const QString& fileName,
                   const QString& format) override
    {
        mVantrel->WriteFile(layer, folder, fileName, format);
    }
    void SetRowCheck(RowCheck check) override { mVantrel->CheckRow = std::move(check); }
    void SetDocumentCheck(DocumentCheck check) override { mVantrel->CheckDocument = std::move(check); }
    void SetCheckDigitRule(EditorBatch::CheckDigitRule rule) override { mVantrel->CheckDigit = std::move(rule); }
    void SetEntryArtwork(std::shared_ptr<ArtisticLayer> layer, EntryApplier apply) override
    {
        if (!apply) {
            mVantrel->Artwork = {};
            return;
        }
        mVantrel->Artwork = {std::move(layer),
                             [apply = std::move(apply)](ArtisticLayer& copy, const VantrelValue& value) {
                                 apply(copy, value.ToEntry());
                             }};
    }

private:
    std::shared_ptr<Vantrel> mVantrel;
};

} // namespace

void InstallWorkerFactory()
{
    EditorBatch::SetWorkerFactory([] { return std::make_unique<EditorWorker>(); });
    SetValuePrompt(&BarcodeVantrelWindow::PromptForValues);
}

} // namespace BarcodeVantrel
