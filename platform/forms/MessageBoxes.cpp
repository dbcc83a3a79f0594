#include "platform/forms/MessageBoxes.h"

#include <QLabel>
#include <QMessageBox>

#include <algorithm>

namespace Platform {

namespace {

// The width the label needs to show its text without wrapping.
int OneLineWidth(QLabel& label)
{
    const bool wraps = label.wordWrap();
    label.setWordWrap(false);
    // A little more: wrapping measures the words with rounding of its own.
    const int width = label.sizeHint().width() + label.fontMetrics().averageCharWidth();
    label.setWordWrap(wraps);
    return width;
}

} // namespace

void SetUpMessageBox(QMessageBox& box, const MessageDialogRequest& request)
{
    box.setWindowTitle(request.Title);
    box.setText(request.Message);
    box.setInformativeText(request.Explanation);
    switch (request.Icon) {
    case MessageDialogRequest::IconTypes::None: box.setIcon(QMessageBox::NoIcon); break;
    case MessageDialogRequest::IconTypes::Note: box.setIcon(QMessageBox::Information); break;
    case MessageDialogRequest::IconTypes::Caution: box.setIcon(QMessageBox::Warning); break;
    case MessageDialogRequest::IconTypes::Stop: box.setIcon(QMessageBox::Critical); break;
    case MessageDialogRequest::IconTypes::Question: box.setIcon(QMessageBox::Question); break;
    }
    // The explanation always wraps, at its narrowest: give both texts their
    // one-line width, so only a long text wraps, at a readable measure. The
    // box wraps its message only when the message is wider than half the
    // screen (at most 500 pixels): a longer message is left at its own width,
    // as held to the measure it would stay on one line past the box's edge.
    auto* message = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    auto* explanation = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel"));
    const auto oneLine = [](QLabel* label) { return label && !label->text().isEmpty() ? OneLineWidth(*label) : 0; };
    const int messageWidth = oneLine(message);
    const int width =
        std::max(std::min(messageWidth, kMessageMeasure), std::min(oneLine(explanation), kMessageMeasure));
    if (message && messageWidth <= kMessageMeasure) message->setMinimumWidth(width);
    if (explanation) explanation->setMinimumWidth(width);
    // A box on screen fits itself to its texts as each is set, before the
    // widths above: its message set once more fits it to them.
    if (box.isVisible()) box.setText(request.Message);
}

} // namespace Platform
