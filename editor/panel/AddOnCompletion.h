#pragma once
// The 2- or 5-digit add-on of the EAN/UPC family from what a field or a
// batch row holds.

#include <QString>

namespace EditorPanel {

// A field's add-on: its first 5 characters from 5 on, none under 2, else its first 2.
QString CompletedAddOn(const QString& text);
// A batch row's add-on: the same of its digits only.
QString BatchAddOn(const QString& text);

} // namespace EditorPanel
