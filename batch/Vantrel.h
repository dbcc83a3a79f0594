#pragma once
// The batch worker. Go asks for the values and the output folder, then starts
// the thread, which hands the entries one at a time to the main thread as
// named steps: "Start", one "Barcode" per entry, "Stop", and after a run
// through the whole list "Message" and "OpenOutput". The thread never touches
// a window: each step is posted to the main thread's event loop and the
// thread waits on a condition variable until the main thread has handled it,
// so exactly one step is in flight. On the main thread the worker shows the
// progress window, raises BarcodeRequested once per entry (the owner writes
// the file), and ends with the completion message and the opened folder.
//
// Stopping is interrupt, wake, wait: the waiting thread wakes at once and
// ends without posting another step. A stopped run closes its progress
// window. While the main thread is inside a step (a message box of the owner
// runs its own event loop there) Go does nothing, so no second run starts.

#include "batch/EntryDrawing.h"
#include "batch/PDFBatch.h"
#include "batch/VantrelValue.h"
#include "controls/ProgressWindow.h"
#include "output/BarcodeOutput.h"
#include "platform/forms/DesktopWindow.h"

#include <QMutex>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QThread>
#include <QWaitCondition>
#include <atomic>
#include <deque>
#include <functional>
#include <memory>
#include <variant>

class ArtisticLayer;

namespace BarcodeVantrel {

class RunFolder;

// One posted step: its name and payload (an entry, the failure flag or a text).
struct Step {
    QString name;
    std::variant<std::monostate, std::shared_ptr<VantrelValue>, bool, QString> payload;
};

// What the value-list window gives: the entries, the naming scheme and the format.
struct ValueList {
    VantrelValueList values;
    QString namingScheme;
    QString outputFormat;
};

// Takes a generated list and asks for the output folder; false when no folder
// was chosen, and the value-list window then stays as the user left it.
using ListAccepted = std::function<bool(const ValueList& list)>;
// The owner's check of a row before anything is written (see EditorBatch::Worker).
using RowCheck = EditorBatch::Worker::RowCheck;
// Shows the value-list window over parent and hands each generated list with
// an entry to accept; true once accept took one, false when the window was
// cancelled or its list gave no entry. A list with a row check refuses
// (may be null) is not handed on.
using ValuePrompt = std::function<bool(const QString& symbologyName, bool supportsAddOn, bool supportsElementStrings,
                                       Platform::DesktopWindow* parent, const ListAccepted& accept,
                                       const RowCheck& check, const EditorBatch::CheckDigitRule& checkDigit,
                                       const EditorBatch::Worker::DocumentCheck& document)>;
// The value-list window in use; installed by the window's code.
void SetValuePrompt(ValuePrompt prompt);

// Shows the folder dialog; the chosen folder, made when missing, or empty
// text when cancelled or it cannot be had.
QString OutputFolder();

class Vantrel : public QThread, public std::enable_shared_from_this<Vantrel> {
    Q_OBJECT
public:
    Vantrel();
    // Stops a running thread first.
    ~Vantrel() override;

    // Events, raised on the main thread when a handler is attached. A missing
    // BarcodeRequested counts as a failed entry.
    std::function<bool(Vantrel& sender, const QString& folder, const QString& fileName, const QString& format,
                       const VantrelValue& entry)>
        BarcodeRequested;
    std::function<void(Vantrel& sender)> Started;
    std::function<void(Vantrel& sender, bool failed)> Stopped;
    // Told of every step as the main thread takes it, before handling it.
    std::function<void(const Step& step)> StepHandled;

    // The owner's artwork for an entry, drawn ahead of its request: the layer
    // the owner's BarcodeRequested hands to WriteFile, and how it sets that
    // layer up for an entry (merge fields aside, which the worker sets). Apply
    // runs on the main thread, on a copy of the layer of its own; the copy is
    // then drawn and encoded on the drawing threads, which write the bytes
    // into an unnamed file of the run's folder where it takes one, and
    // WriteFile names that file (or writes those bytes) when the layer it is
    // given draws as the copy did, else draws the layer itself. Without it
    // each entry is drawn in WriteFile.
    struct EntryArtwork {
        std::shared_ptr<ArtisticLayer> layer;
        std::function<void(ArtisticLayer& copy, const VantrelValue& entry)> apply;
    };
    EntryArtwork Artwork;
    // The owner's check of each row, which the value list asks before it hands
    // the list on; none checks nothing there.
    RowCheck CheckRow;
    // The owner's judgement of its document, which Generate and the range
    // dialog ask first; none refuses nothing.
    EditorBatch::Worker::DocumentCheck CheckDocument;
    // The owner's rule for the value list's Add GS1 Check Digits; none
    // appends the GS1 digit.
    EditorBatch::CheckDigitRule CheckDigit;

    // Resets the worker, prompts for values and folder over parent, and starts the thread.
    void Go(const QString& symbologyName, bool supportsAddOn, bool supportsElementStrings,
            Platform::DesktopWindow* parent);
    // Interrupts and wakes the thread and waits for its end; then writes the
    // PDF files still kept and closes the progress window.
    void Stop();

    QString NamingScheme() const { return mNamingScheme; }
    QString OutputFormat() const { return mOutputFormat; }
    QString OutputFolderPath() const { return mOutputFolder; }
    // The entry's base file name under the naming scheme.
    QString MakeName(const VantrelValue& value) const;

    // Writes the owner's file for the current entry; a file that is not made
    // is counted, and the completion message says how many are missing and
    // why the first of them was not written. A full disk or a folder that
    // cannot be written ends the run after this entry. The files of a run go
    // into the output folder as it was opened when chosen: a folder whose
    // path comes to name another (or nothing) ends the run with that reason.
    void WriteFile(const std::shared_ptr<ArtisticLayer>& layer, const QString& folder, const QString& fileName,
                   const QString& format);

    // State, for the owner and tests.
    std::size_t EntriesLeft() const;
    bool Canceled() const { return mCanceled; }
    bool StateRunning() const { return mStateRunning; }
    ProgressWindow::ProgressWindow* Progress() const { return mProgress; }
    Platform::DesktopWindow* ParentWindow() const { return mParentWindow; }
    int FilesMissing() const { return mMissing; }
    // Files of the latest run written as drawn ahead.
    int FilesDrawnAhead() const { return mDrawnAhead; }

    // The completion text for files requested and missing, with the reason
    // the first missing file was not written, when known.
    static QString CompletionMessage(int requested, int missing, const QString& reason = {});

protected:
    void run() override;

private:
    struct Interrupted {};
    void Reset();
    // The values, then the folder; a cancelled folder goes back to the values.
    bool PromptForValues(const QString& symbologyName, bool supportsAddOn, bool supportsElementStrings);
    bool PromptForFolder();
    // Worker thread: posts one step and waits until the main thread has handled it.
    void DoUserInterfaceUpdate(Step step);
    // Main thread.
    void DeliverSteps();
    bool HandOnNextEntry();
    void PostDelivery();
    void Event_UserInterfaceUpdate(const std::vector<Step>& steps);
    void HandleStep(const Step& step);
    void FinishFiles();
    void CloseProgress();
    // Queues the drawing of the entries next in the list, up to the drawing threads' limit.
    void DrawAhead();
    // Writes the current entry's file as drawn ahead; false when it must be drawn from layer.
    bool WriteDrawn(const std::shared_ptr<ArtisticLayer>& layer, const QString& folder, const QString& fileName,
                    OutputFormats format);
    // Keeps a PDF for the run's conversion through add; false when it is missing.
    bool KeepPDF(const std::function<bool(PDFBatch& pdfs)>& add, WriteFailure& failure);
    // Counts one file requested, and its failure.
    void Count(bool missing, const WriteFailure& failure);
    // The run's own folder where folder is its path; else none, and failure
    // says why the file is not made.
    std::shared_ptr<const RunFolder> FolderFor(const QString& folder, const QString& fileName, OutputFormats format,
                                               WriteFailure& failure) const;

    mutable QMutex mMutex;
    QWaitCondition mWake;
    std::deque<Step> mQueue;
    bool mWaitingForUserInterfaceUpdate = false;
    std::atomic<bool> mStopRequested{false};

    std::deque<std::shared_ptr<VantrelValue>> mVantrelValues;
    bool mBarcodeRequestedReturnValue = false;
    bool mCanceled = false;
    bool mStateRunning = false;
    QString mNamingScheme;
    QString mOutputFormat;
    QString mOutputFolder;
    // The output folder opened once it was chosen, until the run's files are
    // finished, and whether its path then named another folder or none.
    std::shared_ptr<const RunFolder> mRunFolder;
    bool mOutputReplaced = false;
    QPointer<Platform::DesktopWindow> mParentWindow;
    QPointer<ProgressWindow::ProgressWindow> mProgress;
    int mHandling = 0;

    // Shared: a step may stop the run (and finish the files) while a PDF group is awaited.
    std::shared_ptr<PDFBatch> mPDFs;
    // Whether the run's folder received a file, synced once at the run's end.
    bool mFilesWritten = false;
    // The run's thumbnails, encoded and stored beside it until its files are finished.
    std::unique_ptr<BarcodeOutput::DeferredDocumentIcons> mDeferredIcons;
    // The run's drawing threads, with Artwork set, and the current entry's drawing.
    std::unique_ptr<EntryDrawing> mDrawing;
    std::shared_ptr<EntryDrawing::Drawn> mCurrent;
    int mDrawnAhead = 0;
    int mRequested = 0;
    int mMissing = 0;
    QString mFirstFailure;     // why the first missing file was not written
    bool mWritesEnded = false; // no later file of the folder can be written
};

// Makes the editors' batch workers with this worker and the value-list window
// as their value prompt; called once at start-up.
void InstallWorkerFactory();

} // namespace BarcodeVantrel
