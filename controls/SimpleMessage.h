#pragma once
// The plain one-button message box: the text before the first two line ends
// is the headline, the rest the explanation.

#include <QString>

class QWidget;

namespace Controls {

void ShowSimpleMessage(const QString& text, QWidget* parent);

} // namespace Controls
