/*
 * Cuts typed text to an add-on: "1234" gives "12", "123456" gives "12345".
 */
#include "editor/panel/AddOnCompletion.h"

namespace EditorPanel {

QString CompletedAddOn(const QString& text)
{
    if (text.size() > 4) return text.left(5);
    if (text.size() < 2) return {};
    return text.left(2);
}

} // namespace EditorPanel
