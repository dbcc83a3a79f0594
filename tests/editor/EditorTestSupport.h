/*
 * Lets editor tests drive real windows and observe what they do. Code39Editor shares one encoder
 * with its layer, so a value set from the field, the settings or a batch is the value its preview
 * and its files are drawn from. ScriptedWorker posts an entry from its own thread to the thread
 * that built it, waits for the answer and goes on only if that was true. What happened is kept in
 * a BatchLog held by shared pointer, which a test can still read when window and worker are gone.
 */
#pragma once
// A recording preview, a Code 39 editor and a scripted batch worker for the
// editor framework tests.

#include "catalogue/Symbology.h"
#include "editor/EditorBatch.h"
#include "editor/EditorPreview.h"
#include "editor/SymbologyEditorWindow.h"
#include "editor/menus/MainMenuBar.h"
#include "editor/preview/ZephralPreviewVariants.h"
#include "engine/ArtisticLayer.h"
#include "engine/BarcodeSettings.h"
#include "output/BarcodeOutput.h"
#include "platform/Errors.h"
#include "platform/UserDefaultsFile.h"
#include "platform/UserDefaultsStore.h"
#include "platform/forms/DesktopMenuBar.h"
#include "platform/forms/DesktopTextField.h"
#include "settings/NSUserDefaults.h"
#include "settings/Preferences.h"
#include "symbologies/twowidth/ZephralCode39.h"

#include <QCoreApplication>
#include <QPointer>
#include <gtest/gtest.h>

#include <QMutex>
#include <QThread>
#include <QWaitCondition>
#include <atomic>
#include <functional>
#include <memory>
#include <vector>

namespace EditorTests {

// Windows made for one test, closed and deleted after it, with the
// application's menu bar in place.
class WindowsFixture : public ::testing::Test {
protected:
    void SetUp() override { Platform::DesktopMenuBar::SetApplicationMenuBar(MainMenu::MainMenuBar::Instance()); }
    void TearDown() override
    {
        // A window the test has already deleted has a null pointer here and is skipped.
        for (auto& window : windows) {
            if (window) window->close();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // A window of class T, built and shown.
    template <class T, class... Args>
    T* Open(Args&&... args)
    {
        T* window = Platform::DesktopWindow::Create<T>(std::forward<Args>(args)...);
        // Tracked before it is shown, so TearDown closes it even if the test stops early. The
        // pointer returned gives the caller no ownership.
        windows.emplace_back(window);
        window->Show();
        return window;
    }

    std::vector<QPointer<Platform::DesktopWindow>> windows;
};

// Preferences in a file of their own for the life of the object; the
// previews open with the stored view settings.
class TestPreferences {
public:
    // Load and Release act on preferences shared by the whole process, so two of these objects
    // must not overlap. Windows that read preferences have to be gone before this one is.
    explicit TestPreferences(const QString& file)
    {
        Preferences::Load(std::make_shared<Defaults::NSUserDefaults>(
            std::make_shared<Platform::UserDefaultsStore>(std::make_shared<Platform::UserDefaultsFile>(file))));
    }
    ~TestPreferences() { Preferences::Release(); }
    // A copy would release the preferences a second time.
    TestPreferences(const TestPreferences&) = delete;
    TestPreferences& operator=(const TestPreferences&) = delete;
};

// A preview variant that records every render it is asked for, with the
// layer's width at that moment.
template <class Variant>
class Recording : public Variant {
public:
    struct Render {
        double scale;
        QString error;
        double widthMm;
    };
    using ZephralPreview::ZephralPreview::SetPreview;
    // Records before drawing, and takes the width now because the layer is shared and may change
    // later; without a layer the width is 0. The using declaration above keeps the base's other
    // overloads visible, which this override would otherwise hide.
    void SetPreview(const std::shared_ptr<ArtisticLayer>& layer, double scale, const QString& error) override
    {
        renders.push_back({scale, error, layer ? layer->MillimeterWidth() : 0.0});
        Variant::SetPreview(layer, scale, error);
    }

    std::vector<Render> renders;
};
using RecordingPreview = Recording<ZephralPreview::ZephralPreviewEditor>;
using RecordingSheetPreview = Recording<ZephralPreview::ZephralPreviewSettings>;

inline std::shared_ptr<Zephral::Symbology> Code39Symbology()
{
    return Zephral::Symbology::Create("Code 39", "Code 39", {}, "", "", {}, "", "", "Code 39");
}

// A minimal editor over the Code 39 encoder: a value field applied 50 ms
// after the last keystroke, and a preview.
class Code39Editor : public SymbologyEditorWindow {
public:
    // Creates the encoder first and delegates, so that the private constructor can hand the same
    // object to the layer and to code39.
    explicit Code39Editor(std::uint64_t flags = 3, std::shared_ptr<BarcodeSettings> settings = nullptr,
                          bool withPreview = true)
        : Code39Editor(std::make_shared<ZephralCode39>(), flags, std::move(settings), withPreview)
    {
    }

    std::shared_ptr<ZephralCode39> code39;
    // Stays null when the editor is made without a preview.
    RecordingPreview* preview = nullptr;
    Platform::DesktopTextField* valueField = nullptr;
    std::shared_ptr<BarcodeSettings> settings;
    double backingScale = 1.0;
    std::vector<QString> toolbarPresses;
    std::function<bool(const QString&)> onToolbar;
    int activations = 0;

    double BackingScaleFactor() const override { return backingScale; }
    QString GetSuggestedFileName() override { return code39->Value(); }
    using SymbologyEditorWindow::SetErrorMessage;

protected:
    void CreateControls() override
    {
        SetContentSize(600, 400);
        if (withPreview) {
            preview = new RecordingPreview;
            // The preview spans 40 to 400, the bottom of the content; the value field above it
            // ends at 10 + 22 = 32.
            preview->SetBounds(0, 40, 600, 360);
            AddControl(preview);
        }
        valueField = new Platform::DesktopTextField;
        valueField->SetBounds(10, 10, 300, 22);
        AddControl(valueField);
        connect(valueField, &Platform::DesktopTextField::TextChanged, this, [this] { ValueEdited(); });
    }
    void EditorOpening() override
    {
        // Given settings supply the value themselves; the fixed one is set only without them.
        // Either way the field is then filled from the encoder, so the two agree.
        if (settings) {
            GetFinishing()->SetSettings(settings);
        } else {
            code39->SetValue(QStringLiteral("TESSALY39"));
        }
        // Without the blocker, filling the field would count as typing and start a delayed update
        // on top of the one made here.
        const QSignalBlocker block(valueField);
        valueField->SetText(code39->Value());
        UpdatePreview(false);
    }
    void EditorActivated() override { ++activations; }
    void ValueChanged() override
    {
        code39->SetValue(valueField->Text());
        UpdatePreview(false);
    }
    bool EditorToolbarPressed(const QString& item) override
    {
        toolbarPresses.push_back(item);
        // With no handler set the press is recorded and reported as not handled.
        return onToolbar && onToolbar(item);
    }
    QString BatchValue() const override { return code39->Value(); }
    // Changes the encoder only: the value field keeps its text during a batch, and no preview is
    // asked for here.
    void SetBatchValue(const QString& value) override { code39->SetValue(value); }

private:
    // The base is initialised before the members, so the layer gets its copy of the pointer before
    // the encoder is moved into code39.
    Code39Editor(std::shared_ptr<ZephralCode39> encoder, std::uint64_t flags, std::shared_ptr<BarcodeSettings> s,
                 bool preview)
        : SymbologyEditorWindow(std::make_shared<ArtisticLayer>(encoder), Code39Symbology(), flags),
          code39(std::move(encoder)), settings(std::move(s)), withPreview(preview)
    {
    }
    bool withPreview = true;
};

// What a scripted batch saw, kept beyond the worker's life.
struct BatchLog {
    std::vector<QString> textsWhileWriting;
    std::vector<QString> valuesWhileWriting;
    std::vector<bool> results;
    // This flag and the step counter are atomic because the worker's thread writes them while the
    // test reads them.
    std::atomic<bool> threadEnded{false};
    std::atomic<int> stepsPosted{0};
    int goes = 0;
    bool destroyedWhileRunning = false;
};

// A worker thread that posts one step per entry to the main thread and waits
// for its answer, as the batch generator does; files are PNG pictures.
class ScriptedWorker : public EditorBatch::Worker {
public:
    // Takes its own copy of the entries, so later changes in the test do not reach it. The context
    // object belongs to the constructing thread, and there the steps will run.
    ScriptedWorker(QString folder, std::vector<EditorBatch::Entry> entries, std::shared_ptr<BatchLog> log)
        : mFolder(std::move(folder)), mEntries(std::move(entries)), mLog(std::move(log)),
          mContext(std::make_unique<QObject>())
    {
    }
    ~ScriptedWorker() override
    {
        // Destroying a QThread that still runs ends the program, so the slip is noted in the log
        // and the thread is stopped first.
        if (IsRunning()) {
            mLog->destroyedWhileRunning = true;
            Stop();
        }
    }

    void Go(const QString&, bool, bool, Platform::DesktopWindow*) override
    {
        ++mLog->goes;
        // A worker serves one run: mStop is not cleared here, so a run started after Stop would
        // end before its first entry.
        mThread.reset(QThread::create([this] { Run(); }));
        mThread->start();
    }
    bool IsRunning() const override { return mThread && mThread->isRunning(); }
    void Stop() override
    {
        {
            // The lock is released before the wait below, because Run needs the mutex to see mStop
            // and finish. Stop does not depend on the pending step being answered, so the main
            // thread may call it.
            QMutexLocker lock(&mMutex);
            mStop = true;
        }
        mWake.wakeAll();
        if (mThread) {
            mThread->wait();
        }
    }
    void WriteFile(const std::shared_ptr<ArtisticLayer>& layer, const QString& folder, const QString& fileName,
                   const QString&) override
    {
        // Texts and value are noted before the file is written, so a failed write leaves its trace
        // in the log as well.
        for (const auto& object : layer->TextObjects()) {
            mLog->textsWhileWriting.push_back(object->Text());
        }
        mLog->valuesWhileWriting.push_back(std::dynamic_pointer_cast<ZephralCode39>(layer->GetBarcode())->Value());
        if (!BarcodeOutput::SavePNG(layer, fileName, folder)) {
            throw Platform::IOException(QStringLiteral("Cannot write the batch file."));
        }
    }

private:
    void Run()
    {
        for (std::size_t i = 0; i < mEntries.size(); ++i) {
            {
                QMutexLocker lock(&mMutex);
                if (mStop) break;
                // Cleared before the step is posted. Cleared afterwards, it could wipe out an
                // answer already given, and the worker would wait until stopped.
                mHandled = false;
            }
            const EditorBatch::Entry entry = mEntries[i];
            const QString name = entry.Barcode;
            QMetaObject::invokeMethod(
                mContext.get(),
                [this, entry, name] {
                    // The callback runs before the mutex is taken, since it may lead to Stop,
                    // which locks the same mutex. With no callback set the answer is false, which
                    // ends the batch. The entry is the step's own copy, valid only during the
                    // call.
                    const bool result = BarcodeRequested() && BarcodeRequested()(mFolder, name, "PNG", &entry);
                    QMutexLocker lock(&mMutex);
                    mResult = result;
                    mHandled = true;
                    mLog->results.push_back(result);
                    mWake.wakeAll();
                },
                Qt::QueuedConnection);
            // Counted after posting, so a test that reads 1 knows the first step is in the queue.
            ++mLog->stepsPosted;
            QMutexLocker lock(&mMutex);
            // Checks both flags again after a wake-up or 100 ms, so neither a spurious wake-up nor
            // a missed one matters.
            while (!mHandled && !mStop) {
                mWake.wait(&mMutex, 100);
            }
            // The lock from the wait is still held, so both flags are read consistently. A false
            // answer to the first of two entries leaves stepsPosted at 1.
            if (mStop || !mResult) break;
        }
        // Set however the loop ends, also with no entries. IsRunning may stay true for a moment
        // longer.
        mLog->threadEnded = true;
    }

    QString mFolder;
    std::vector<EditorBatch::Entry> mEntries;
    std::shared_ptr<BatchLog> mLog;
    std::unique_ptr<QObject> mContext;
    std::unique_ptr<QThread> mThread;
    QMutex mMutex;
    QWaitCondition mWake;
    // This flag and the two below are shared by both threads and guarded by mMutex.
    bool mStop = false;
    bool mHandled = false;
    bool mResult = false;
};

} // namespace EditorTests
