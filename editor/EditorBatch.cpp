/*
 * Holds the one worker factory shared by the whole process, and the helpers that judge and name
 * batch entries. CreateWorker runs whatever factory was installed last, so a window's worker
 * depends on SetWorkerFactory having been called earlier.
 */
#include "editor/EditorBatch.h"

#include "engine/ArtisticLayer.h"
#include "engine/ArtisticTextObject.h"
#include "engine/SettingsText.h"
#include "platform/Errors.h"
#include "platform/MessageText.h"

namespace EditorBatch {

namespace {
WorkerFactory& Factory()
{
    // Built on first use, so a factory can be installed even while other static objects are still
    // being set up.
    static WorkerFactory factory;
    return factory;
}
} // namespace

void SetWorkerFactory(WorkerFactory factory)
{
    Factory() = std::move(factory);
}

std::unique_ptr<Worker> CreateWorker()
{
    return Factory() ? Factory()() : nullptr;
}

bool RowReplaces(const QString& key)
{
    for (const char* replaced : {"Value", "Add-On", "Display Value", "Element Application Identifier",
                                 "Element Data Field", "Element Display Text"}) {
        if (SettingsText::SameKey(key, QString::fromLatin1(replaced))) return true;
    }
    return false;
}

QString EntryNamed(const Entry& entry)
{
    QString named = QStringLiteral("value %1").arg(Platform::QuotedInMessage(entry.Barcode));
    if (entry.Line > 0) named += QStringLiteral(" at line %1").arg(entry.Line);
    return named;
}

// Goes through the layer's text objects in order and throws at the first one that puts in a
// refused cell; later objects are then not looked at.
void RequirePrintedCells(const ArtisticLayer& layer, const Entry& entry)
{
    if (entry.MergeFields.empty()) return;
    for (const auto& object : layer.TextObjects()) {
        if (!object || object->RawText().isEmpty()) continue;
        std::optional<std::size_t> refused;
        // The filled text itself is dropped; the call serves to learn, through the callback, which
        // fields the text puts in. The first refused index is kept, so the message names that cell
        // even if further ones are refused.
        object->TextFilledFrom(entry.MergeFields, [&](std::size_t field) {
            if (!refused && ArtisticTextObject::TextFault(entry.MergeFields[field].second)) refused = field;
        });
        if (!refused) continue;
        const auto& [name, value] = entry.MergeFields[*refused];
        throw Platform::InvalidArgumentException(
            QStringLiteral("The %1 cell: %2.")
                .arg(Platform::QuotedInMessage(name), ArtisticTextObject::TextFault(value).value_or(QString())));
    }
}

} // namespace EditorBatch
