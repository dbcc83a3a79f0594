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
    // one-line width, so only a long text wraps, at a readable measure.
    int width = 0;
    for (const char* name : {"qt_msgbox_label", "qt_msgbox_informativelabel"}) {
        if (auto* label = box.findChild<QLabel*>(QLatin1String(name)); label && !label->text().isEmpty()) {
            width = std::max(width, std::min(OneLineWidth(*label), kMessageMeasure));
        }
    }
    for (const char* name : {"qt_msgbox_label", "qt_msgbox_informativelabel"}) {
        if (auto* label = box.findChild<QLabel*>(QLatin1String(name))) {
            // The box wraps its message only when the message is wider than
            // half the screen (at most 500 pixels): held to the measure, a long
            // one would stay on one line and run past the box's edge.
            const bool longMessage = label->objectName() == QLatin1String("qt_msgbox_label") &&
                                     !label->text().isEmpty() && OneLineWidth(*label) > kMessageMeasure;
            if (!longMessage) label->setMinimumWidth(width);
        }
    }
}

} // namespace Platform
