#include "platform/forms/MessageBoxes.h"

#include <QFontMetrics>
#include <QLabel>
#include <QMessageBox>
#include <QTextBoundaryFinder>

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

// The text with a break opportunity (a zero-width space) between the
// characters of each run of it that no line of the measure holds: the box
// wraps its labels between words only, and such a run would stand past its
// edge.
QString BreakableAtTheMeasure(const QString& text, const QFontMetrics& metrics)
{
    QString broken;
    QTextBoundaryFinder lines(QTextBoundaryFinder::Line, text);
    qsizetype from = 0;
    while (from < text.size()) {
        qsizetype to = lines.toNextBoundary();
        if (to < 0) to = text.size();
        const QString run = text.mid(from, to - from);
        if (metrics.horizontalAdvance(run) <= kMessageMeasure) {
            broken += run;
        } else {
            QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, run);
            qsizetype at = 0;
            for (qsizetype next = characters.toNextBoundary(); next > 0; next = characters.toNextBoundary()) {
                if (at > 0) broken += QChar(0x200B);
                broken += QStringView(run).mid(at, next - at);
                at = next;
            }
        }
        from = to;
    }
    return broken;
}

} // namespace

void SetUpMessageBox(QMessageBox& box, const MessageDialogRequest& request)
{
    box.setWindowTitle(request.Title);
    const QFontMetrics metrics(box.font());
    const QString message = BreakableAtTheMeasure(request.Message, metrics);
    box.setText(message);
    box.setInformativeText(BreakableAtTheMeasure(request.Explanation, metrics));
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
    // A message wider than the measure keeps no width of an earlier one.
    auto* messageLabel = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    auto* explanation = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel"));
    const auto oneLine = [](QLabel* label) { return label && !label->text().isEmpty() ? OneLineWidth(*label) : 0; };
    const int messageWidth = oneLine(messageLabel);
    const int width =
        std::max(std::min(messageWidth, kMessageMeasure), std::min(oneLine(explanation), kMessageMeasure));
    if (messageLabel) messageLabel->setMinimumWidth(messageWidth <= kMessageMeasure ? width : 0);
    if (explanation) explanation->setMinimumWidth(width);
    // A box on screen fits itself to its texts as each is set, before the
    // widths above: its message set once more fits it to them. An
    // explanation new to it is shown only at the next turn of the event
    // loop, and would be left out of the fit.
    if (box.isVisible()) {
        if (explanation && !request.Explanation.isEmpty()) explanation->show();
        box.setText(message);
    }
}

} // namespace Platform
