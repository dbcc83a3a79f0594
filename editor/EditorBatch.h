#pragma once
// The editor's side of the batch generator: a worker thread that, on the
// main thread, asks its editor window for one output file per entry.

#include "engine/ArtisticTextObject.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class ArtisticLayer;
namespace Platform {
class DesktopWindow;
}

namespace EditorBatch {

// One entry of a batch: the value, its add-on, its merge fields by column
// name, its line in the value list (1 the first; 0 when not known), and the
// output format chosen for its file as the list names it ("EPS", "PNG"; empty
// when none is chosen yet).
struct Entry {
    QString Barcode;
    QString AddOn;
    ArtisticTextObject::MergeFieldList MergeFields;
    std::int64_t Line = 0;
    QString Format = QString();
};

// Whether a row's value and add-on stand in for a settings entry of the key:
// the value, its display text, the add-on and the element strings; never
// another entry (a colour, a size, a font).
bool RowReplaces(const QString& key);

// How a message names an entry: value "5901234123458" at line 12 (the line
// left out when it is not known).
QString EntryNamed(const Entry& entry);

// A batch row's value with the check character its symbol gives, as the
// value list's Add GS1 Check Digits makes it; nullopt when the row cannot
// have one.
using CheckDigitRule = std::function<std::optional<QString>(const QString& row)>;

// Fails an entry with a cell that a text object of the layer would print
// otherwise than written: a merge field its text puts in that holds a
// character text objects do not keep (ArtisticTextObject::TextFault), named
// by its column: "The \"Lot\" cell: \"Café\" holds \"é\", which a text object
// does not keep: it takes the characters from space to tilde." A cell no
// text puts in is not judged.
void RequirePrintedCells(const ArtisticLayer& layer, const Entry& entry);

class Worker {
public:
    // Raised on the main thread once per entry (entry may be null); false
    // stops the batch after that entry.
    using BarcodeRequestedHandler =
        std::function<bool(const QString& folder, const QString& fileName, const QString& format, const Entry* entry)>;

    virtual ~Worker() = default;

    // Asks for the entries and the output folder over parent, then starts the worker.
    virtual void Go(const QString& title, bool takesAddOn, bool takesElementStrings,
                    Platform::DesktopWindow* parent) = 0;
    virtual bool IsRunning() const = 0;
    // Interrupts the worker, wakes it and waits until its thread has ended; no
    // request is raised after it returns.
    virtual void Stop() = 0;
    // Writes one file of the layer in the named format into the folder.
    virtual void WriteFile(const std::shared_ptr<ArtisticLayer>& layer, const QString& folder, const QString& fileName,
                           const QString& format) = 0;
    // Sets a copy of the editor's artwork up for an entry as the editor's
    // request sets up its own (merge fields aside); on the main thread.
    using EntryApplier = std::function<void(ArtisticLayer& copy, const Entry& entry)>;
    // The layer the requests write and how an entry goes into a copy of it,
    // so that the worker may draw entries ahead on copies; without apply
    // each entry is drawn in its request.
    virtual void SetEntryArtwork(std::shared_ptr<ArtisticLayer> layer, EntryApplier apply)
    {
        (void)layer;
        (void)apply;
    }
    // The editor's check of a row by the rules its request applies before it
    // draws (its characters, digit counts, number system, check digit,
    // add-on, the symbol's capacity, the cells its text objects print),
    // raising Platform::InvalidArgumentException with the reason for a row
    // it refuses. The value list asks it of every row, its merge fields
    // given, before anything is written. On the main thread.
    using RowCheck = std::function<void(const Entry& entry)>;
    virtual void SetRowCheck(RowCheck check) { (void)check; }
    // The editor's judgement of its document, asked before the rows: the
    // reason a batch of it would be refused whatever its rows (an entry the
    // rows do not replace), nullopt when the rows may go on. On the main
    // thread.
    using DocumentCheck = std::function<std::optional<QString>()>;
    virtual void SetDocumentCheck(DocumentCheck check) { (void)check; }
    // The editor's rule for Add GS1 Check Digits in the value list, handed
    // to the list as the row check is; none appends the GS1 digit.
    virtual void SetCheckDigitRule(CheckDigitRule rule) { (void)rule; }

    void SetBarcodeRequested(BarcodeRequestedHandler handler) { mBarcodeRequested = std::move(handler); }
    const BarcodeRequestedHandler& BarcodeRequested() const { return mBarcodeRequested; }

private:
    BarcodeRequestedHandler mBarcodeRequested;
};

// Makes the worker of each new editor window; the batch generator installs it.
using WorkerFactory = std::function<std::unique_ptr<Worker>()>;
void SetWorkerFactory(WorkerFactory factory);
// A new worker, or none while no factory is installed.
std::unique_ptr<Worker> CreateWorker();

} // namespace EditorBatch
