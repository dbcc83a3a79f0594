#pragma once
// The text of a GS1 symbol as people read it: every element string written
// "(AI)data". Readers hand GS1 content over raw, the element strings run
// together with the group separator (0x1D) after variable-length fields.

#include <QString>

namespace GS1ReadText {

// The "(AI)data" form of raw GS1 content; a text already in that form, or
// one that is no valid raw element strings, comes back unchanged.
QString HumanReadable(const QString& raw);

} // namespace GS1ReadText
