/*
 * Runs the frame common to the editor windows: it turns typing, menu commands, toolbar presses and
 * batch requests into work on one artwork layer, mFinishing. Typing arms a short timer whose
 * action applies the value; the commands that write the artwork, and toolbar presses, first apply
 * a value still waiting, so they work on what was typed last. Copy, print, save and send then pass
 * one refusal gate before the layer goes to the output functions. Preview requests end in one
 * render, put off by a timer of its own unless it is the first or is asked for at once. The
 * editors share a View menu, a cached preview pointer and a list of opened editors, while page
 * setup, batch worker and timers belong to each window.
 */
#include "editor/SymbologyEditorWindow.h"

#include "editor/BatchRowJudgement.h"

#include "catalogue/DocumentVerdict.h"
#include "catalogue/Symbology.h"
#include "editor/EditorToolbar.h"
#include "editor/SymbologyEditorViewMenu.h"
#include "editor/SymbologySettingsWindow.h"
#include "editor/menus/MainMenuBar.h"
#include "editor/panel/EditorDocument.h"
#include "engine/ArtisticLayer.h"
#include "output/BarcodeOutput.h"
#include "output/LocalApplication.h"
#include "output/SendTo.h"
#include "output/forms/Printing.h"
#include "platform/Errors.h"
#include "platform/Graphics.h"
#include "platform/MessageText.h"
#include "platform/Timer.h"
#include "platform/forms/Dialogs.h"
#include "preview3d/Scene.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <algorithm>
#include <optional>
#include <vector>

namespace {

// The preview control last found, for all editor windows together.
QPointer<EditorFrame::PreviewControl>& CachedPreview()
{
    // A QPointer turns null when the control is deleted, so a closed window's preview cannot be
    // reached through it. It may still point into another open window, which is why
    // GetZephralPreview compares the window before using it.
    static QPointer<EditorFrame::PreviewControl> preview;
    return preview;
}

// Kept by the menu bar; the reference goes when the bar does.
QPointer<SymbologyEditorViewMenu>& SharedViewMenu()
{
    static QPointer<SymbologyEditorViewMenu> menu;
    return menu;
}

// Restarts a single-shot countdown.
void Arm(Platform::Timer* timer)
{
    // A timer already in single-shot mode is reset, so its period counts from this call; from any
    // other mode, setting the mode starts the countdown. With a period of 100 ms, calls at 0, 40
    // and 80 ms give one action at about 180 ms.
    if (timer->RunMode() == Platform::Timer::RunModes::Single) {
        timer->Reset();
    } else {
        timer->SetRunMode(Platform::Timer::RunModes::Single);
    }
}

} // namespace

// The flags are tested bit by bit: 1 gives the advanced button, 2 the batch button, 3 both.
// Toolbar, page setup, preview timer and worker are not made here but in Event_Opening, so code
// that runs before the window opens must allow for their absence.
SymbologyEditorWindow::SymbologyEditorWindow(std::shared_ptr<ArtisticLayer> finishing,
                                             std::shared_ptr<Zephral::Symbology> symbology, std::uint64_t flags)
    : mFinishing(std::move(finishing)), mHasAdvancedButton((flags & HasAdvancedSheet) != 0),
      mHasVantrelButton((flags & SupportsBatch) != 0), mSymbology(std::move(symbology))
{
    setAttribute(Qt::WA_DeleteOnClose);
    if (mSymbology) {
        SetTitle(mSymbology->DisplayName().isEmpty() ? mSymbology->Name() : mSymbology->DisplayName());
    }
    // The value field's debounce exists from the start, so a keystroke is
    // never lost; it runs only while the window is open.
    mValueTimer = new Platform::Timer(this);
    mValueTimer->SetPeriod(ValueDelay);
    mValueTimer->SetRunMode(Platform::Timer::RunModes::Off);
    connect(mValueTimer, &Platform::Timer::Action, this, [this] { ValueChanged(); });

    // The subclass hooks are reached through these three handlers, which do the frame's own work
    // around them. A subclass should override the hook and leave the order to the handler.
    connect(this, &DesktopWindow::Opening, this, &SymbologyEditorWindow::Event_Opening);
    connect(this, &DesktopWindow::Activated, this, &SymbologyEditorWindow::Event_Activated);
    connect(this, &DesktopWindow::Closing, this, &SymbologyEditorWindow::Event_Closing);
    // The content area is a widget of its own, so its paint events reach this window only through
    // the filter; without it EditorPaint would not be called.
    ContentArea()->installEventFilter(this);
    BindMenuHandlers();
}

SymbologyEditorWindow::~SymbologyEditorWindow()
{
    // A window deleted without closing still never leaves its worker running.
    if (mVantrelTask) {
        // The callback is dropped before the worker is stopped, so a step still under way cannot
        // call into a window that is being destroyed. After a normal close the worker is already
        // gone and this block is skipped.
        mVantrelTask->SetBarcodeRequested(nullptr);
        if (mVantrelTask->IsRunning()) {
            mVantrelTask->Stop();
        }
    }
}

void SymbologyEditorWindow::BindMenuHandlers()
{
    const std::pair<const char*, bool (SymbologyEditorWindow::*)()> actions[] = {
        {"EditCopyPicture", &SymbologyEditorWindow::EditCopyPictureAction},
        {"EditCopyVectorGraphics", &SymbologyEditorWindow::EditCopyVectorGraphicsAction},
        {"FileClose", &SymbologyEditorWindow::FileCloseAction},
        {"FilePageSetup", &SymbologyEditorWindow::FilePageSetupAction},
        {"FilePrint", &SymbologyEditorWindow::FilePrintAction},
        {"FilePrintBarcodeReport", &SymbologyEditorWindow::FilePrintBarcodeReportAction},
        {"FileSaveAsBMP", &SymbologyEditorWindow::FileSaveAsBMPAction},
        {"FileSaveAsEPS", &SymbologyEditorWindow::FileSaveAsEPSAction},
        {"FileSaveAsPDF", &SymbologyEditorWindow::FileSaveAsPDFAction},
        {"FileSaveAsPNG", &SymbologyEditorWindow::FileSaveAsPNGAction},
        {"FileSaveAsTIFF", &SymbologyEditorWindow::FileSaveAsTIFFAction},
    };
    for (const auto& [name, action] : actions) {
        // The init-capture copies the member pointer into the lambda, because the handler is
        // called long after this local table has gone.
        AddMenuHandler(QString::fromLatin1(name), [this, action = action] { return (this->*action)(); });
    }
    using Types = BarcodeOutput::LocalApplication::ApplicationTypes;
    const std::pair<const char*, Types> sendTo[] = {
        {"FileSendToAcrobat", Types::Acrobat},         {"FileSendToDistiller", Types::Distiller},
        {"FileSendToIllustrator", Types::Illustrator}, {"FileSendToInDesign", Types::InDesign},
        {"FileSendToPhotoshop", Types::Photoshop},     {"FileSendToPreviewPaint", Types::Preview},
    };
    for (const auto& [name, type] : sendTo) {
        // The application type travels as an integer, since FileSendToAction takes one and turns
        // it back into an application itself.
        AddMenuHandler(QString::fromLatin1(name),
                       [this, type = type] { return FileSendToAction(static_cast<std::int64_t>(type)); });
    }
}

EditorToolbar* SymbologyEditorWindow::Toolbar() const
{
    return mToolbar.data();
}

// ---- Life cycle ----

namespace {

// The editors in the order they opened, while they are open.
std::vector<QPointer<SymbologyEditorWindow>>& OpenedEditors()
{
    static std::vector<QPointer<SymbologyEditorWindow>> editors;
    return editors;
}

// The step between cascaded editors: about a title bar's height.
constexpr int kCascadeStep = 26;
// What a frame larger than the screen keeps on it before the cascade starts again.
constexpr int kKeptOnScreen = 120;

// Whether a cascaded frame has run past the edge of the available area: a
// frame the area can hold must lie within it, a larger one keep a corner on it.
bool PastEdge(const QRect& frame, const QRect& available)
{
    // For an area at 0,0 of 1440 by 900, right() is 1439 and bottom() is 899. An 800 by 600 frame
    // must lie wholly inside, while a 1600 wide one is past the edge only once its left is beyond
    // 1319 or its top beyond 779.
    if (frame.width() <= available.width() && frame.height() <= available.height()) {
        return !available.contains(frame);
    }
    return frame.left() > available.right() - kKeptOnScreen || frame.top() > available.bottom() - kKeptOnScreen;
}

} // namespace

void SymbologyEditorWindow::CascadeFromLastEditor()
{
    auto& opened = OpenedEditors();
    // Deleted and closed editors are dropped here, at the next opening, not when they close. This
    // window is dropped too, so that one opened again moves to the end of the list instead of
    // standing in it twice.
    std::erase_if(opened, [this](const QPointer<SymbologyEditorWindow>& editor) {
        return !editor || editor == this || editor->IsClosed();
    });
    std::vector<SymbologyEditorWindow*> shown;
    for (SymbologyEditorWindow* editor : opened) {
        // A hidden editor keeps its place in the list but does not count for the placement, as
        // nobody would see the new window cover it.
        if (editor->isVisible()) {
            shown.push_back(editor);
        }
    }
    // The window is entered before the early return below, so that the first editor, which keeps
    // its own position, is there for the second to cascade from.
    opened.emplace_back(this);
    if (shown.empty()) {
        return;
    }
    // From the editor opened last that is still open, by frames; this
    // window's frame is the one it will have once shown, decoration and all.
    const QRect last = shown.back()->frameGeometry();
    QScreen* screen = shown.back()->screen() ? shown.back()->screen() : QGuiApplication::primaryScreen();
    const QRect available = screen ? screen->availableGeometry() : QRect();
    const QSize size = FrameOnScreen().size();
    const auto taken = [&shown](const QPoint& place) {
        return std::any_of(shown.begin(), shown.end(), [&place](const SymbologyEditorWindow* editor) {
            return editor->frameGeometry().topLeft() == place;
        });
    };
    // Past the screen's edge the cascade starts again at its top left corner,
    // or a step right along its top edge from a start an open editor has
    // taken; a place where an open editor stands is passed over.
    QPoint target = last.topLeft();
    // One more try than there are visible editors is enough to step past them along the diagonal.
    // With the last editor at 100,100 the first try is 126,126; if an editor stands there too, the
    // next is 152,152.
    for (std::size_t step = 0; step <= shown.size(); ++step) {
        target += QPoint(kCascadeStep, kCascadeStep);
        if (available.isValid() && PastEdge(QRect(target, size), available)) {
            target = available.topLeft();
            // The walk along the top edge stops while the next place would still fit, so the
            // target itself stays within the area even when each place on the way is taken. From a
            // corner at 0,25 the second try is 26,25.
            while (taken(target) && !PastEdge(QRect(target + QPoint(kCascadeStep, 0), size), available)) {
                target.rx() += kCascadeStep;
            }
        }
        if (!taken(target)) {
            break;
        }
    }
    // The window is moved by the difference between target and present position, not set to the
    // target, so any offset between Left() and pos() is kept.
    SetLeft(Left() + target.x() - pos().x());
    SetTop(Top() + target.y() - pos().y());
}

void SymbologyEditorWindow::Event_Opening()
{
    // The order below matters: the toolbar and menu bar come first because they affect the
    // window's measures and carry the View menu, the scenes are loaded before the menu that lists
    // them is filled, and timer and worker exist before EditorOpening, so the hook may ask for
    // previews.
    mPageSetup = std::make_unique<BarcodeOutput::PageSetup>();
    CreateToolbar();
    SetMenuBar(MainMenu::MainMenuBar::Instance());
    try {
        // No unified toolbar style here: the content height is kept.
        const std::int64_t height = Height();
        SetHeight(std::max(height, MinimumHeight()));
    } catch (const std::exception&) {
        // The window keeps the height it has.
    }
    LoadPreviewScenes();
    PopulateViewMenu();
    if (EditorFrame::PreviewControl* preview = GetZephralPreview()) {
        preview->SetShowControls(true);
    }
    mUpdatePreviewTimer = new Platform::Timer(this);
    mUpdatePreviewTimer->SetPeriod(PreviewDelay);
    mUpdatePreviewTimer->SetRunMode(Platform::Timer::RunModes::Off);
    connect(mUpdatePreviewTimer, &Platform::Timer::Action, this, &SymbologyEditorWindow::UpdatePreviewTimerAction);

    mVantrelTask = EditorBatch::CreateWorker();
    if (mVantrelTask) {
        // The worker's step may arrive after the window has gone.
        QPointer<SymbologyEditorWindow> self(this);
        mVantrelTask->SetBarcodeRequested([self](const QString& folder, const QString& fileName, const QString& format,
                                                 const EditorBatch::Entry* entry) {
            return self && self->VantrelBarcodeRequested(folder, fileName, format, entry);
        });
    }
    EditorOpening();
    // Placed last, so that a size the editor sets in its opening hook counts when the frame is
    // tested against the screen's edge.
    CascadeFromLastEditor();
}

void SymbologyEditorWindow::CreateToolbar()
{
    EditorToolbar* toolbar = nullptr;
    if (mHasAdvancedButton && mHasVantrelButton) {
        toolbar = new EditorToolbarMacAdvancedVantrel;
    } else if (mHasAdvancedButton) {
        toolbar = new EditorToolbarMacAdvanced;
    } else if (mHasVantrelButton) {
        toolbar = new EditorToolbarMacVantrel;
    } else {
        toolbar = new EditorToolbarMac;
    }
    mToolbar = toolbar;
    // The handler captures the window as a plain pointer, so Event_Closing must clear it for a
    // toolbar that outlives the close.
    toolbar->Pressed = [this](EditorToolbar&, const QString& item) { return ToolbarPressedHandler(item); };
    // The content area keeps its size when the toolbar comes in.
    const std::int64_t width = Width();
    const std::int64_t height = Height();
    addToolBar(Qt::TopToolBarArea, toolbar);
    toolbar->Open();
    SetContentSize(width, height);
}

void SymbologyEditorWindow::Event_Activated()
{
    PopulateViewMenu();
    EditorActivated();
}

bool SymbologyEditorWindow::CancelClosing(bool appQuitting)
{
    // The value goes in before the subclass is asked, so that its decision, such as whether there
    // are changes to save, rests on what the field shows. After closing, the timer is off and a
    // waiting value would be lost.
    ApplyPendingValue();
    return EditorCancelClosing(appQuitting);
}

void SymbologyEditorWindow::Event_Closing()
{
    // The hook runs while worker, timers and toolbar are all still there; everything after it
    // takes them away.
    EditorClosing();
    if (mVantrelTask) {
        if (mVantrelTask->IsRunning()) {
            mVantrelTask->Stop();
        }
        mVantrelTask->SetBarcodeRequested(nullptr);
        mVantrelTask.reset();
    }
    if (mUpdatePreviewTimer) {
        mUpdatePreviewTimer->SetRunMode(Platform::Timer::RunModes::Off);
        // The QPointer turns null with the deletion, so the tests of mUpdatePreviewTimer elsewhere
        // stay valid. The value timer is only switched off and goes with the window, its parent.
        delete mUpdatePreviewTimer.data();
    }
    if (mValueTimer) {
        mValueTimer->SetRunMode(Platform::Timer::RunModes::Off);
    }
    if (mToolbar) {
        mToolbar->Pressed = nullptr;
    }
}

bool SymbologyEditorWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ContentArea() && event->type() == QEvent::Paint) {
        // The painter must end before the widget paints itself, as Qt allows one active painter on
        // a widget. Being local to this block it ends on return, and returning false then lets the
        // content area's own painting go on, on top of what EditorPaint drew.
        QPainter painter(ContentArea());
        Platform::Graphics g(&painter);
        EditorPaint(g, static_cast<QPaintEvent*>(event)->rect());
        return false;
    }
    return DesktopWindow::eventFilter(watched, event);
}

bool SymbologyEditorWindow::ToolbarPressedHandler(const QString& itemName)
{
    // Every press sees the value typed just before it.
    ApplyPendingValue();
    return EditorToolbarPressed(itemName);
}

// ---- Preview ----

void SymbologyEditorWindow::ConnectSheet(SymbologySettingsWindow& sheet)
{
    // The sheet holds a weak pointer to the editor. Should the editor go first, the sheet gets an
    // empty string, which stands for no refusal.
    sheet.SetEditorRefusal([self = QPointer<SymbologyEditorWindow>(this)](const QStringList& chosen) {
        return self ? self->RefusalWithSheet(chosen) : QString();
    });
}

double SymbologyEditorWindow::BackingScaleFactor() const
{
    return devicePixelRatioF();
}

void SymbologyEditorWindow::UpdatePreview(bool immediately)
{
    if (IsClosed()) {
        return;
    }
    try {
        if (mFirstPreviewUpdate) {
            // Cleared before the render, so a first render that throws still uses up the immediate
            // one and later requests are delayed as usual.
            mFirstPreviewUpdate = false;
        } else if (!immediately) {
            // Before the window has opened there is no timer. A delayed request then ends in the
            // catch below and is dropped, while an immediate one still renders.
            if (!mUpdatePreviewTimer) {
                throw Platform::NilObjectException(QStringLiteral("No preview timer."));
            }
            Arm(mUpdatePreviewTimer);
            return;
        }
        Render();
    } catch (const std::exception&) {
        // The preview stays as it was.
    }
}

void SymbologyEditorWindow::Render()
{
    if (!mFinishing) {
        return;
    }
    EditorFrame::PreviewControl* preview = GetZephralPreview();
    if (!preview) {
        throw Platform::NilObjectException(QStringLiteral("No preview control."));
    }
    const double scale = EditorFrame::ClampedPreviewScale(BackingScaleFactor());
    // An input error goes before the empty value: with a message set, the preview is given the
    // message even when nothing would be written.
    if (mErrorMessage.isEmpty() && WritesNothing()) {
        preview->SetPreviewOfNothing(mFinishing, scale);
        return;
    }
    preview->SetPreview(mFinishing, scale, mErrorMessage);
}

bool SymbologyEditorWindow::WritesNothing()
{
    // The encoder may still draw start and stop characters around an empty
    // value, which Save and Copy refuse; any other value the editor judges as
    // it is typed.
    return DocumentVerdict::WritesNothing(mFinishing);
}

void SymbologyEditorWindow::UpdatePreviewTimerAction()
{
    // Must pass true: false would only arm the timer again, and the delayed render would be put
    // off for ever.
    UpdatePreview(true);
}

EditorFrame::PreviewControl* SymbologyEditorWindow::GetZephralPreview()
{
    EditorFrame::PreviewControl* cached = CachedPreview().data();
    // All three conditions are needed, because the cache is shared by the editors and may hold
    // another window's control, or one of this window's that is now hidden. The search below takes
    // the first preview control whether visible or not, and caches it for the next call.
    if (cached && cached->window() == this && cached->isVisible()) {
        return cached;
    }
    for (std::int64_t i = 0; i < ControlCount(); ++i) {
        if (auto* preview = dynamic_cast<EditorFrame::PreviewControl*>(ControlAt(i))) {
            CachedPreview() = preview;
            return preview;
        }
    }
    return nullptr;
}

// ---- Value field ----

void SymbologyEditorWindow::ValueEdited()
{
    // A change that arrives after closing is ignored, so it cannot start again the timer that
    // Event_Closing switched off.
    if (mValueTimer && !IsClosed()) {
        Arm(mValueTimer);
    }
}

bool SymbologyEditorWindow::ValueChangePending() const
{
    // The timer's run mode is the only record that a change is waiting; there is no separate flag
    // to keep in step with it.
    return mValueTimer && mValueTimer->RunMode() != Platform::Timer::RunModes::Off;
}

void SymbologyEditorWindow::ApplyPendingValue()
{
    if (ValueChangePending()) {
        // Switched off before ValueChanged runs, so the timer cannot apply the same change a
        // second time, and a call back into this method from within finds nothing pending.
        mValueTimer->SetRunMode(Platform::Timer::RunModes::Off);
        ValueChanged();
    }
}

std::optional<QString> SymbologyEditorWindow::OutputRefusal()
{
    // The input error comes first since it is what the editor already shows; the document is
    // judged only when there is none. Without a layer, or with an empty refusal text, the answer
    // is nullopt, which callers read as free to write.
    if (!mErrorMessage.isEmpty()) return mErrorMessage;
    if (!mFinishing) return std::nullopt;
    // What the render tool would refuse of the settings a file carries (the
    // document as it stands) is not written either: the tool's words,
    // beginning as a sentence does.
    const std::optional<QString> refusal = DocumentVerdict::Refusal(mFinishing->SavedSettings());
    if (!refusal || refusal->isEmpty()) return std::nullopt;
    return EditorPanel::EditorDocument::AsShown(*refusal);
}

bool SymbologyEditorWindow::RefuseOutput()
{
    const std::optional<QString> message = OutputRefusal();
    if (!message) {
        return false;
    }
    Platform::MessageDialogRequest request;
    request.Message = *message;
    Platform::Dialogs::Current().ShowMessage(request, this);
    return true;
}

void SymbologyEditorWindow::RefuseOutputWhileInError() const
{
    // Throws where RefuseOutput shows a dialog, so a batch can report the row itself. Only the
    // input error is tested here, not the render tool's verdict on the document.
    if (!mErrorMessage.isEmpty()) {
        throw Platform::InvalidArgumentException(mErrorMessage);
    }
}

// ---- File and Edit commands ----

bool SymbologyEditorWindow::EditCopyPictureAction()
{
    ApplyPendingValue();
    // A refused command still returns true: the user has seen the reason, and the command counts
    // as handled. The other output commands do the same.
    if (RefuseOutput()) return true;
    BarcodeOutput::CopyPicture(mFinishing);
    return true;
}

bool SymbologyEditorWindow::EditCopyVectorGraphicsAction()
{
    ApplyPendingValue();
    if (RefuseOutput()) return true;
    BarcodeOutput::CopyPDF(mFinishing);
    return true;
}

bool SymbologyEditorWindow::FileCloseAction()
{
    // No value is applied here, because CancelClosing does so for each way of closing that asks
    // it.
    Close();
    return true;
}

bool SymbologyEditorWindow::FilePageSetupAction()
{
    // Normally made when the window opens; made here only if the command comes earlier. The
    // choices stay in this object, which both print commands pass on, so they last as long as the
    // window.
    if (!mPageSetup) {
        mPageSetup = std::make_unique<BarcodeOutput::PageSetup>();
    }
    BarcodeOutput::PageSetupDialog(*mPageSetup, nullptr);
    return true;
}

bool SymbologyEditorWindow::FilePrintAction()
{
    ApplyPendingValue();
    if (RefuseOutput()) return true;
    BarcodeOutput::Print(mFinishing, mPageSetup.get());
    return true;
}

bool SymbologyEditorWindow::FilePrintBarcodeReportAction()
{
    ApplyPendingValue();
    if (RefuseOutput()) return true;
    BarcodeOutput::PrintBarcodeReport(mFinishing, mPageSetup.get());
    return true;
}

namespace {

using Saver = bool (*)(const std::shared_ptr<ArtisticLayer>&, const QString&, const QString&);

// The savers report what they detect themselves; a file that cannot be
// written is reported here, so a failed save never looks like a saved file.
bool SaveAs(SymbologyEditorWindow& window, Saver saver)
{
    try {
        window.ApplyPendingValue();
        if (window.RefuseOutput()) return true;
        saver(window.GetFinishing(), window.GetSuggestedFileName(), QString());
    } catch (const Platform::IOException& error) {
        Platform::MessageDialogRequest request;
        request.Message = QStringLiteral("Cannot save file\n\n") + error.Message();
        Platform::Dialogs::Current().ShowMessage(request, &window);
    } catch (const std::exception&) {
        // Counted as handled.
    }
    return true;
}

} // namespace

bool SymbologyEditorWindow::FileSaveAsBMPAction()
{
    return SaveAs(*this, &BarcodeOutput::SaveBMP);
}
bool SymbologyEditorWindow::FileSaveAsEPSAction()
{
    return SaveAs(*this, &BarcodeOutput::SaveEPS);
}
bool SymbologyEditorWindow::FileSaveAsPDFAction()
{
    return SaveAs(*this, &BarcodeOutput::SavePDF);
}
bool SymbologyEditorWindow::FileSaveAsPNGAction()
{
    return SaveAs(*this, &BarcodeOutput::SavePNG);
}
bool SymbologyEditorWindow::FileSaveAsTIFFAction()
{
    return SaveAs(*this, &BarcodeOutput::SaveTIFF);
}

bool SymbologyEditorWindow::FileSendToAction(std::int64_t applicationType)
{
    ApplyPendingValue();
    if (RefuseOutput()) return true;
    BarcodeOutput::SendTo(mFinishing, BarcodeOutput::LocalApplication::Application(applicationType));
    return true;
}

// ---- Batch ----

void SymbologyEditorWindow::VantrelStart()
{
    if (!mHasVantrelButton || !mVantrelTask) {
        return;
    }
    // The waiting value is applied before the artwork and checks are handed over, and Go comes
    // last, so the worker starts with everything set.
    ApplyPendingValue();
    mVantrelTask->SetEntryArtwork(mFinishing, BatchEntryApplier());
    // The editor's own check, then the cells its text objects print.
    QPointer<SymbologyEditorWindow> self(this);
    // The check is kept in a local for the whole set-up, as judged is obtained from it. The
    // lambdas below copy the parts they need and do not depend on it afterwards.
    const EditorBatch::Worker::RowCheck own = BatchRowCheck();
    if (const EditorBatch::JudgedRowCheck* judged = EditorBatch::JudgedCheckOf(own)) {
        // The tool's judgement of the row kept apart; a row whose cells are
        // refused is judged first, so that the tool's refusal comes first
        // as it would row by row.
        EditorBatch::JudgedRowCheck check;
        check.begin = judged->begin;
        check.rules = [self, rules = judged->rules](const EditorBatch::Entry& entry) {
            if (rules) rules(entry);
            if (self && self->mFinishing) EditorBatch::RequirePrintedCells(*self->mFinishing, entry);
        };
        // Returns the judgement for the worker to run later, or null when the editor has none to
        // make.
        check.prepare = [self, prepare = judged->prepare](const EditorBatch::Entry& entry) {
            EditorBatch::RowJudgement judge = prepare ? prepare(entry) : nullptr;
            if (self && self->mFinishing) {
                try {
                    EditorBatch::RequirePrintedCells(*self->mFinishing, entry);
                } catch (...) {
                    // For a row refused both by the tool and for its cells, judge() throws first
                    // and its error replaces the one about the cells. If the tool accepts the row,
                    // the rethrow below passes on the error about the cells.
                    if (judge) judge();
                    throw;
                }
            }
            return judge;
        };
        mVantrelTask->SetRowCheck(std::move(check));
    } else {
        // Without a separate judgement one function does both: the editor's check first, then the
        // cells, and the first to throw gives the row's reason.
        mVantrelTask->SetRowCheck([self, check = own](const EditorBatch::Entry& entry) {
            if (check) check(entry);
            if (self && self->mFinishing) EditorBatch::RequirePrintedCells(*self->mFinishing, entry);
        });
    }
    mVantrelTask->SetCheckDigitRule(BatchCheckDigit());
    mVantrelTask->SetDocumentCheck(
        [self]() -> std::optional<QString> { return self ? self->BatchDocumentRefusal() : std::nullopt; });
    mVantrelTask->Go(Title(), BatchTakesAddOn(), BatchTakesElementStrings(), this);
}

void SymbologyEditorWindow::VantrelRequest(const QString& folder, const QString& fileName, const QString& format,
                                           const EditorBatch::Entry* entry)
{
    if (!mHasVantrelButton || !entry) {
        return;
    }
    if (!mVantrelTask) {
        throw Platform::NilObjectException(QStringLiteral("No batch generator."));
    }
    // The entry is written through the editor's own encoder, so the value must be put back on both
    // ways out. With 123 in the editor and 456 in the entry, the editor holds 123 again whether
    // the file was written or the entry refused.
    const QString kept = BatchValue();
    try {
        ApplyBatchEntry(*entry);
        mVantrelTask->WriteFile(mFinishing, folder, fileName, format);
    } catch (...) {
        SetBatchValue(kept);
        throw;
    }
    SetBatchValue(kept);
}

bool SymbologyEditorWindow::VantrelBarcodeRequested(const QString& folder, const QString& fileName,
                                                    const QString& format, const EditorBatch::Entry* entry)
{
    try {
        if (!entry) {
            throw Platform::NilObjectException(QStringLiteral("No batch entry."));
        }
        // Cells are checked before the merge fields are set, so a refused row does not touch the
        // text objects.
        if (mFinishing) EditorBatch::RequirePrintedCells(*mFinishing, *entry);
        // The list is copied into shared storage, so the text objects do not depend on the entry,
        // which belongs to the caller. They must be cleared after success and failure alike, or
        // the editor's preview would go on showing the last row's cells.
        VantrelSetMergeFields(std::make_shared<const ArtisticTextObject::MergeFieldList>(entry->MergeFields));
        VantrelRequest(folder, fileName, format, entry);
        VantrelSetMergeFields(nullptr);
        return true;
    } catch (const std::exception& error) {
        VantrelSetMergeFields(nullptr);
        Platform::MessageDialogRequest request;
        request.Message = QStringLiteral("Barcode Vantrel\n\nAn error occurred while generating ") +
                          (entry ? EditorBatch::EntryNamed(*entry) : QStringLiteral("a value")) + QStringLiteral(".");
        // A value the editor refuses (the encoder's error text) says why.
        const auto* refused = dynamic_cast<const Platform::InvalidArgumentException*>(&error);
        if (refused && !refused->Message().isEmpty()) {
            request.Message += QStringLiteral("\n\n") + refused->Message();
        }
        Platform::Dialogs::Current().ShowMessage(request, this);
        return false;
    }
}

void SymbologyEditorWindow::VantrelSetMergeFields(std::shared_ptr<const ArtisticTextObject::MergeFieldList> fields)
{
    if (!mFinishing) {
        return;
    }
    auto& objects = mFinishing->TextObjects();
    // All text objects share the one list; a null pointer takes the fields away again.
    for (std::size_t i = 0; i < objects.size(); ++i) {
        if (objects[i]) {
            objects[i]->SetMergeFields(fields);
        }
    }
}

// ---- View menu ----

void SymbologyEditorWindow::CreateViewMenu()
{
    try {
        Platform::DesktopMenuBar* bar = Platform::DesktopMenuBar::ApplicationMenuBar();
        // At most one menu exists for the application, so a second call does nothing. It starts
        // without scenes, which come when an editor opens or is activated.
        if (SharedViewMenu() || !bar) {
            return;
        }
        SharedViewMenu() = new SymbologyEditorViewMenu(bar, -1);
        SharedViewMenu()->LoadScenes({}, QString());
    } catch (const std::exception&) {
        // The editors go without their View menu.
    }
}

SymbologyEditorViewMenu* SymbologyEditorWindow::ViewMenu()
{
    return SharedViewMenu().data();
}

std::vector<std::shared_ptr<PhysicalPreview::Scene>> SymbologyEditorWindow::GetScenesForSymbology() const
{
    if (!mSymbology) {
        throw Platform::NilObjectException();
    }
    return PhysicalPreview::Scene::ForSymbology(mSymbology->Name());
}

void SymbologyEditorWindow::LoadPreviewScenes()
{
    try {
        if (EditorFrame::PreviewControl* preview = GetZephralPreview()) {
            // Old scenes go first, so loading twice does not list them twice. If the window has no
            // symbology, the next line throws and the preview stays without scenes; that throw
            // also guards the use of mSymbology after it.
            preview->RemoveScenes();
            const auto scenes = GetScenesForSymbology();
            preview->AddScenes(&scenes, mSymbology->Name());
        }
    } catch (const std::exception&) {
        // The preview goes without scenes.
    }
}

std::shared_ptr<PhysicalPreview::Scene> SymbologyEditorWindow::SelectedScene()
{
    try {
        EditorFrame::PreviewControl* preview = GetZephralPreview();
        // An index below 0 means that no scene is selected, and the caller gets null.
        if (preview && preview->SceneIndex() >= 0) {
            return preview->SceneAt(preview->SceneIndex());
        }
    } catch (const std::exception&) {
    }
    return nullptr;
}

void SymbologyEditorWindow::PopulateViewMenu()
{
    try {
        // The shared menu goes with the menu bar that owns it, so it may have to be made again on
        // this window's bar.
        if (!SharedViewMenu()) {
            if (!MenuBar()) {
                SetMenuBar(MainMenu::MainMenuBar::Instance());
            }
            SharedViewMenu() = new SymbologyEditorViewMenu(MenuBar(), -1);
        }
        SharedViewMenu()->SetParentWindow(this);
        std::vector<std::shared_ptr<PhysicalPreview::Scene>> scenes;
        // Caught separately, so that a window without a symbology still becomes the menu's window,
        // with an empty scene list, instead of leaving the previous editor's scenes there.
        try {
            scenes = GetScenesForSymbology();
        } catch (const std::exception&) {
        }
        SharedViewMenu()->LoadScenes(scenes, mSymbology ? mSymbology->Name() : QString());
    } catch (const std::exception&) {
        // The View menu stays as it was.
    }
}

ZephralPreview::ViewModes SymbologyEditorWindow::ViewMode()
{
    try {
        if (EditorFrame::PreviewControl* preview = GetZephralPreview()) {
            return preview->ViewMode();
        }
    } catch (const std::exception&) {
    }
    return ZephralPreview::ViewModes::Blank;
}

void SymbologyEditorWindow::ViewMenuHandler(const QString& caption,
                                            const std::shared_ptr<PhysicalPreview::Scene>& scene)
{
    try {
        EditorFrame::PreviewControl* preview = GetZephralPreview();
        if (!preview) {
            return;
        }
        // A given scene decides alone and the caption is not read; only without one is the caption
        // turned into a view mode.
        if (scene) {
            preview->SelectScene(scene);
            preview->SetViewMode(ZephralPreview::ViewModes::Scene);
            return;
        }
        ZephralPreview::ViewModes mode = ZephralPreview::ViewModes::Blank;
        Zephral::StringValue(mode, caption);
        preview->SetViewMode(mode);
    } catch (const std::exception&) {
    }
}

void SymbologyEditorWindow::StepView(std::int64_t step)
{
    using Modes = ZephralPreview::ViewModes;
    try {
        EditorFrame::PreviewControl* preview = GetZephralPreview();
        if (!preview) return;
        // The cycle of views: Checkerboard at -1, the scenes at their indexes,
        // Blank at the scene count. A scene view without a scene stands
        // between Checkerboard and the first scene.
        const std::int64_t blank = preview->SceneCount();
        const Modes mode = preview->ViewMode();
        const std::int64_t index = preview->SceneIndex();
        // With 3 scenes blank is 3: one step forwards from Checkerboard gives 0, the first scene,
        // and one step back from Blank gives 2, the last. A scene view at index -1 needs its own
        // case backwards, or it would give -2 and wrap to Blank instead of reaching Checkerboard.
        std::int64_t target = mode == Modes::Checkerboard ? -1 + step
                              : mode == Modes::Blank      ? blank + step
                              : index == -1 && step < 0   ? -1
                                                          : index + step;
        // Closes the circle at both ends: with 3 scenes, Blank forwards gives 4 and becomes
        // Checkerboard, and Checkerboard backwards gives -2 and becomes Blank. With no scenes
        // blank is 0, and steps of one alternate between the two.
        if (target > blank) {
            target = -1;
        } else if (target < -1) {
            target = blank;
        }
        if (target == -1) {
            preview->SetViewMode(Modes::Checkerboard);
        } else if (target == blank) {
            // Leaving the scenes forwards clears the scene.
            if (mode == Modes::Scene) preview->SetSceneIndex(-1);
            preview->SetViewMode(Modes::Blank);
        } else {
            preview->SetViewMode(Modes::Scene);
            preview->SetSceneIndex(target);
        }
    } catch (const std::exception&) {
    }
}
