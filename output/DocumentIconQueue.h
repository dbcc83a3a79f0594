#pragma once
// The background threads of DeferredDocumentIcons (BarcodeOutput.h).

#include <QString>
#include <functional>

namespace BarcodeOutput::DocumentIconQueue {

// Runs job on a background thread and gives true while a DeferredDocumentIcons
// lives; gives false, running nothing, otherwise. Jobs of one key run one
// after the other, in the order posted. Waits while the queue is full.
bool Post(const QString& key, std::function<void()> job);

} // namespace BarcodeOutput::DocumentIconQueue
