#pragma once
// A batch row check whose judgement by the tool is set apart from the
// editor's own rules, so that the rows' judgements can run on other threads
// while the main thread reads the list.

#include "editor/EditorBatch.h"
#include "platform/Errors.h"

#include <functional>

namespace EditorBatch {

// Raised by a row's judgement for a refusal of the document that the row
// leaves standing (the tool refuses the row's document as it refuses the
// document, for an entry the row does not end): no row of the document can
// be written, and the batch is refused whole in the document's words.
class DocumentRefused : public Platform::InvalidArgumentException {
public:
    using InvalidArgumentException::InvalidArgumentException;
    const char* KindName() const override { return "DocumentRefused"; }
};

// The tool's judgement of one row as its file carries it, made ready on the
// main thread and run on any thread, touching nothing of the editor's:
// raises Platform::InvalidArgumentException with the tool's words for a row
// the tool refuses; any other failure refuses the row too.
using RowJudgement = std::function<void()>;

// Held in a Worker::RowCheck. Rules applies the editor's own rules to the
// row on the main thread, raising as a row check does, at the cost of the
// rules alone. Prepare applies them too and gives the tool's judgement of
// the row to run later on any thread; none where nothing is left to judge
// (the row's file carries what the last prepared row's does). Begin, where
// given, is asked before the first row of each reading of a list. Asked as a
// plain row check, it prepares the row and judges it at once.
struct JudgedRowCheck {
    std::function<void(const Entry& entry)> rules;
    std::function<RowJudgement(const Entry& entry)> prepare;
    std::function<void()> begin;

    void operator()(const Entry& entry) const
    {
        if (!prepare) return;
        if (const RowJudgement judge = prepare(entry)) judge();
    }
};

// The judged check a row check holds; null for a check of another kind.
inline const JudgedRowCheck* JudgedCheckOf(const Worker::RowCheck& check)
{
    return check ? check.target<JudgedRowCheck>() : nullptr;
}

} // namespace EditorBatch
