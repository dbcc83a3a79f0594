#include "editor/panel/AddOnCompletion.h"

#include "engine/StringParsing.h"

namespace EditorPanel {

QString CompletedAddOn(const QString& text)
{
    if (text.size() > 4) return text.left(5);
    if (text.size() < 2) return {};
    return text.left(2);
}

QString BatchAddOn(const QString& text)
{
    return CompletedAddOn(StringParsing::FilterDigits(text));
}

} // namespace EditorPanel
