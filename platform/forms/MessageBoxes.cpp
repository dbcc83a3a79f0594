#include "platform/forms/MessageBoxes.h"

#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QTextBoundaryFinder>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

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

// Whether the text holds a run between break opportunities that no line of
// the measure holds: a label wraps between words only, and would stand such
// a run past the box's edge.
bool HasRunPastTheMeasure(const QString& text, const QFontMetrics& metrics)
{
    QTextBoundaryFinder lines(QTextBoundaryFinder::Line, text);
    qsizetype from = 0;
    while (from < text.size()) {
        qsizetype to = lines.toNextBoundary();
        if (to < 0) to = text.size();
        if (metrics.horizontalAdvance(text.mid(from, to - from)) > kMessageMeasure) return true;
        from = to;
    }
    return false;
}

// The text laid out at the width for the label's paint device, broken
// between words and, within a run no line holds, between its characters;
// each line of the text a paragraph. Drawn at the origin where a painter is
// given. Its height.
int LayOut(QLabel& label, int width, QPainter* painter, const QPointF& origin)
{
    const QString text = label.text();
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    qreal y = 0;
    for (const QString& paragraph : text.split(QLatin1Char('\n'))) {
        QTextLayout layout(paragraph, label.font(), &label);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            line.setPosition(QPointF(0, y));
            y += line.height();
        }
        layout.endLayout();
        if (painter) layout.draw(painter, origin);
    }
    return static_cast<int>(std::ceil(y));
}

// A label whose text holds a run no line of the measure holds: it keeps the
// text as given, for a screen reader and a copy to read, and is drawn
// broken within that run, at the measure and the height its lines take.
class WrappedAnywhere : public QObject {
public:
    explicit WrappedAnywhere(QLabel& label) : QObject(&label)
    {
        setObjectName(kName);
        label.installEventFilter(this);
        const QMargins margins = label.contentsMargins();
        const int width = kMessageMeasure;
        label.setFixedSize(width + margins.left() + margins.right(),
                           LayOut(label, width, nullptr, {}) + margins.top() + margins.bottom());
    }
    // Ends the drawing of the label's earlier text, its size with it.
    static void End(QLabel& label)
    {
        if (QObject* drawn = Of(label)) {
            delete drawn;
            label.setMinimumSize(0, 0);
            label.setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        }
    }

    // The label's drawing, or null.
    static QObject* Of(const QLabel& label) { return label.findChild<QObject*>(kName, Qt::FindDirectChildrenOnly); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Paint) return false;
        auto* label = static_cast<QLabel*>(watched);
        QPainter painter(label);
        painter.setPen(label->palette().color(label->foregroundRole()));
        const QRect area = label->contentsRect();
        LayOut(*label, area.width(), &painter, area.topLeft());
        return true;
    }

private:
    static constexpr QLatin1String kName{"tessalyWrappedAnywhere"};
};

// The label shows the text as given, drawn broken within a run no line of
// the measure holds.
void ShowWhole(QLabel* label, const QFontMetrics& metrics)
{
    if (!label) return;
    WrappedAnywhere::End(*label);
    if (label->textFormat() != Qt::RichText && !Qt::mightBeRichText(label->text()) &&
        HasRunPastTheMeasure(label->text(), metrics)) {
        new WrappedAnywhere(*label);
    }
}

} // namespace

void SetUpMessageBox(QMessageBox& box, const MessageDialogRequest& request)
{
    box.setWindowTitle(request.Title);
    const QFontMetrics metrics(box.font());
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
    // A message wider than the measure keeps no width of an earlier one.
    auto* messageLabel = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    auto* explanation = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel"));
    ShowWhole(messageLabel, metrics);
    ShowWhole(explanation, metrics);
    const auto oneLine = [](QLabel* label) { return label && !label->text().isEmpty() ? OneLineWidth(*label) : 0; };
    const int messageWidth = oneLine(messageLabel);
    const int width =
        std::max(std::min(messageWidth, kMessageMeasure), std::min(oneLine(explanation), kMessageMeasure));
    const auto widen = [](QLabel* label, int minimum) {
        if (label && !WrappedAnywhere::Of(*label)) label->setMinimumWidth(minimum);
    };
    widen(messageLabel, messageWidth <= kMessageMeasure ? width : 0);
    widen(explanation, width);
    // A box on screen fits itself to its texts as each is set, before the
    // widths above: its message set once more fits it to them. An
    // explanation new to it is shown only at the next turn of the event
    // loop, and would be left out of the fit.
    if (box.isVisible()) {
        if (explanation && !request.Explanation.isEmpty()) explanation->show();
        box.setText(request.Message);
    }
}

} // namespace Platform
