#include "editor/EditorBatch.h"

#include "platform/MessageText.h"

namespace EditorBatch {

namespace {
WorkerFactory& Factory()
{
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

QString EntryNamed(const Entry& entry)
{
    QString named = QStringLiteral("value %1").arg(Platform::QuotedInMessage(entry.Barcode));
    if (entry.Line > 0) named += QStringLiteral(" at line %1").arg(entry.Line);
    return named;
}

} // namespace EditorBatch
