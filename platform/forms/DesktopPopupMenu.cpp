#include "platform/forms/DesktopPopupMenu.h"

#include "platform/Errors.h"
#include "platform/forms/SystemColors.h"

#include <QFontMetrics>
#include <QResizeEvent>
#include <QSignalBlocker>
#include <QStyleOptionComboBox>
#include <QStylePainter>

#include <algorithm>

namespace Platform {

DesktopPopupMenu::DesktopPopupMenu(QWidget* parent) : QComboBox(parent), DesktopControl(this)
{
    connect(
        this, &QComboBox::currentIndexChanged, this,
        [this](int index) {
            FitMarkedRow();
            emit SelectionChanged(ItemAt(index));
        },
        Qt::DirectConnection);
}

void DesktopPopupMenu::InsertQuietly(int index, const QString& text, const QVariant& tag, bool separator)
{
    const int selected = currentIndex();
    {
        const QSignalBlocker blocker(this);
        if (separator) {
            insertSeparator(index);
        } else {
            insertItem(index, text, tag);
        }
        // QComboBox selects the first row added; keep the selection as it was.
        setCurrentIndex(selected < 0 ? -1 : (index <= selected ? selected + 1 : selected));
    }
    FitMarkedRow();
}

void DesktopPopupMenu::AddRow(const QString& text, const QVariant& tag)
{
    InsertQuietly(count(), text, tag, false);
}

void DesktopPopupMenu::AddRows(const QStringList& texts)
{
    for (const QString& text : texts) {
        AddRow(text);
    }
}

void DesktopPopupMenu::AddSeparator()
{
    InsertQuietly(count(), {}, {}, true);
}

void DesktopPopupMenu::AddRowAt(std::int64_t index, const QString& text, const QVariant& tag)
{
    if (index < 0 || index > count()) {
        throw OutOfBoundsException();
    }
    InsertQuietly(static_cast<int>(index), text, tag, false);
}

void DesktopPopupMenu::RemoveRowAt(std::int64_t index)
{
    CheckIndex(index);
    const int selected = currentIndex();
    if (selected == index) {
        // The selection goes with the row: no neighbour takes its place.
        {
            const QSignalBlocker blocker(this);
            removeItem(static_cast<int>(index));
            setCurrentIndex(-1);
        }
        emit SelectionChanged(DesktopMenuItem());
        return;
    }
    const QSignalBlocker blocker(this);
    removeItem(static_cast<int>(index));
    setCurrentIndex(selected > index ? selected - 1 : selected);
}

void DesktopPopupMenu::RemoveAllRows()
{
    const bool hadSelection = currentIndex() >= 0;
    {
        const QSignalBlocker blocker(this);
        clear();
    }
    if (hadSelection) {
        emit SelectionChanged(DesktopMenuItem());
    }
}

void DesktopPopupMenu::CheckIndex(std::int64_t index) const
{
    if (index < 0 || index >= count()) {
        throw OutOfBoundsException();
    }
}

QString DesktopPopupMenu::RowTextAt(std::int64_t index) const
{
    CheckIndex(index);
    return itemText(static_cast<int>(index));
}

QVariant DesktopPopupMenu::RowTagAt(std::int64_t index) const
{
    CheckIndex(index);
    return itemData(static_cast<int>(index));
}

void DesktopPopupMenu::SetRowTagAt(std::int64_t index, const QVariant& tag)
{
    CheckIndex(index);
    setItemData(static_cast<int>(index), tag);
}

bool DesktopPopupMenu::RowIsSeparator(std::int64_t index) const
{
    CheckIndex(index);
    return itemData(static_cast<int>(index), Qt::AccessibleDescriptionRole).toString() == QLatin1String("separator");
}

void DesktopPopupMenu::SetSelectedRowIndex(std::int64_t index)
{
    if (index < -1 || index >= count()) {
        throw OutOfBoundsException();
    }
    setCurrentIndex(static_cast<int>(index));
}

QString DesktopPopupMenu::SelectedRowText() const
{
    return currentIndex() < 0 ? QString() : currentText();
}

DesktopMenuItem DesktopPopupMenu::ItemAt(int index) const
{
    if (index < 0 || index >= count()) {
        return {};
    }
    return DesktopMenuItem(itemText(index), itemData(index), index);
}

DesktopMenuItem DesktopPopupMenu::SelectedRow() const
{
    return ItemAt(currentIndex());
}

void DesktopPopupMenu::SelectRowWithTag(const QVariant& tag)
{
    for (int i = 0; i < count(); ++i) {
        if (!RowIsSeparator(i) && itemData(i) == tag) {
            setCurrentIndex(i);
            return;
        }
    }
    throw InvalidArgumentException(QStringLiteral("No row has the tag %1.").arg(tag.toString()));
}

void DesktopPopupMenu::SelectRowWithText(const QString& text)
{
    for (int i = 0; i < count(); ++i) {
        if (!RowIsSeparator(i) && itemText(i).compare(text, Qt::CaseInsensitive) == 0) {
            setCurrentIndex(i);
            return;
        }
    }
    throw InvalidArgumentException(QStringLiteral("No row reads %1.").arg(text));
}

void DesktopPopupMenu::SetKeptEnding(const QString& ending)
{
    mKeptEnding = ending;
    FitMarkedRow();
    update();
}

QColor DesktopPopupMenu::RejectedColorOn(const std::vector<QColor>& backgrounds, QPalette::ColorRole text) const
{
    // Where the appearance's rejected colour stands out too little (a light
    // button in a dark appearance), moved towards the text colour until it reads.
    return SystemColors::TowardsContrast(SystemColors::RejectedTextColor().Value(), palette().color(text), backgrounds,
                                         SystemColors::kLegibleContrast);
}

bool DesktopPopupMenu::Marked(const QString& row) const
{
    return !mKeptEnding.isEmpty() && row.endsWith(mKeptEnding);
}

bool DesktopPopupMenu::MarkedRowSelected() const
{
    return Marked(SelectedRowText());
}

std::pair<int, bool> DesktopPopupMenu::Room() const
{
    const QWidget* parent = parentWidget();
    const int own = mOwnWidth.value_or(width());
    if (!parent) return {own, true};
    // Up to the parent's edge, less the margin on the menu's left; beside a
    // control, up to a gap of 4 points before it.
    constexpr int gap = 4;
    const QRect placed = geometry();
    int right = parent->width() - placed.left();
    bool beside = false;
    for (const QObject* child : parent->children()) {
        const auto* sibling = qobject_cast<const QWidget*>(child);
        if (!sibling || sibling == this || sibling->isWindow() || !sibling->isVisibleTo(parent)) continue;
        const QRect other = sibling->geometry();
        if (other.left() >= placed.left() + own && other.top() <= placed.bottom() && other.bottom() >= placed.top()) {
            right = std::min(right, other.left() - gap);
            beside = true;
        }
    }
    return {std::max(right - placed.left(), own), beside};
}

void DesktopPopupMenu::FitMarkedRow()
{
    if (mFitting) return;
    mFitting = true;
    const int own = mOwnWidth.value_or(width());
    int wanted = own;
    const QString row = SelectedRowText();
    if (MarkedRowSelected() && WidthShowing(row) > own) {
        const auto [room, beside] = Room();
        // Beside a control the menu keeps the gap its owner left while it
        // shows the text's first character before the mark.
        const QString begun = row.left(1) + QChar(0x2026) + mKeptEnding;
        if (!beside || WidthShowing(begun) > own) {
            wanted = std::clamp(WidthShowing(row), own, room);
        }
        // Never narrower than the mark alone, whatever the room.
        wanted = std::max(wanted, WidthShowing(mKeptEnding.trimmed()));
    }
    if (wanted != own) {
        mOwnWidth = own;
        mFittedWidth = wanted;
    } else {
        mOwnWidth.reset();
    }
    if (wanted != width()) resize(wanted, height());
    mFitting = false;
}

void DesktopPopupMenu::resizeEvent(QResizeEvent* event)
{
    QComboBox::resizeEvent(event);
    // Placed anew by its owner (not the width it was widened to): that is its own width.
    if (mFitting || (mOwnWidth && event->size().width() == mFittedWidth)) return;
    mOwnWidth.reset();
    FitMarkedRow();
}

void DesktopPopupMenu::showEvent(QShowEvent* event)
{
    QComboBox::showEvent(event);
    FitMarkedRow();
}

int DesktopPopupMenu::LabelWidth() const
{
    QStyleOptionComboBox option;
    initStyleOption(&option);
    // The style draws the label a point inside each end of its field.
    return style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this).width() - 2;
}

int DesktopPopupMenu::WidthShowing(const QString& text) const
{
    // The field grows with the menu; the arrow and the frame keep their size.
    // The font cuts a text a little wider than its advance: the least width
    // it keeps whole.
    const QFontMetrics metrics = fontMetrics();
    int whole = std::max(0, metrics.horizontalAdvance(text) - 2);
    while (metrics.elidedText(text, Qt::ElideRight, whole) != text) ++whole;
    return width() - LabelWidth() + whole;
}

QString DesktopPopupMenu::DisplayedText() const
{
    QStyleOptionComboBox option;
    initStyleOption(&option);
    const QString text = option.currentText;
    const int width = LabelWidth();
    const QFontMetrics metrics = fontMetrics();
    if (metrics.elidedText(text, Qt::ElideRight, width) == text) return text;
    if (mKeptEnding.isEmpty() || !text.endsWith(mKeptEnding) || text.size() == mKeptEnding.size()) {
        return metrics.elidedText(text, Qt::ElideRight, width);
    }
    const QString before = text.left(text.size() - mKeptEnding.size());
    const int room = width - metrics.horizontalAdvance(mKeptEnding);
    // The mark is never cut: alone where nothing of the text fits before it.
    if (room <= metrics.horizontalAdvance(QChar(0x2026))) return mKeptEnding.trimmed();
    return metrics.elidedText(before, Qt::ElideRight, room) + mKeptEnding;
}

void DesktopPopupMenu::paintEvent(QPaintEvent* event)
{
    if (mKeptEnding.isEmpty()) {
        QComboBox::paintEvent(event);
        return;
    }
    // As QComboBox paints itself, with the text as it fits.
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    option.currentText = DisplayedText();
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    painter.setPen(palette().color(QPalette::Text));
    if (MarkedRowSelected()) {
        // Styles draw the label with the pen or in the button text colour.
        const QColor rejected = RejectedColorOn({palette().color(QPalette::Button)}, QPalette::ButtonText);
        painter.setPen(rejected);
        for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
            option.palette.setColor(group, QPalette::ButtonText, rejected);
            option.palette.setColor(group, QPalette::Text, rejected);
        }
    }
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}

void DesktopPopupMenu::showPopup()
{
    // The list's marked rows in the rejected colour of the appearance in force now.
    const QColor rejected =
        RejectedColorOn({palette().color(QPalette::Base), palette().color(QPalette::Window)}, QPalette::Text);
    for (int i = 0; i < count(); ++i) {
        const QVariant shown = Marked(itemText(i)) ? QVariant(QBrush(rejected)) : QVariant();
        if (itemData(i, Qt::ForegroundRole) != shown) setItemData(i, shown, Qt::ForegroundRole);
    }
    QComboBox::showPopup();
}

} // namespace Platform
