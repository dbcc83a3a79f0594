#pragma once
// The 2- or 5-digit add-on of the EAN/UPC family from what a field or a
// batch row holds.

#include <QString>

namespace EditorPanel {

// A field's add-on, or a batch row's once its digits are checked
// (BatchRows::RequireAddOn): its first 5 characters from 5 on, none under 2,
// else its first 2.
QString CompletedAddOn(const QString& text);

} // namespace EditorPanel
