#pragma once
// The 2- or 5-digit add-on of the EAN/UPC family from what a field holds.

#include <QString>

namespace EditorPanel {

// A field's add-on as it is typed: its first 5 characters from 5 on, none
// under 2, else its first 2. A batch row's add-on is written as it stands or
// not at all (BatchRows::RequireAddOn).
QString CompletedAddOn(const QString& text);

} // namespace EditorPanel
