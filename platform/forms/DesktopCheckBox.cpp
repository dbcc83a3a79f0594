#include "platform/forms/DesktopCheckBox.h"

#include <QFontMetrics>
#include <QStyle>
#include <QStyleOptionButton>
#include <algorithm>

namespace Platform {

DesktopCheckBox::DesktopCheckBox(QWidget* parent) : QCheckBox(parent), DesktopControl(this)
{
    connect(this, &QCheckBox::stateChanged, this, &DesktopCheckBox::ValueChanged, Qt::DirectConnection);
}

DesktopCheckBox::VisualStates DesktopCheckBox::VisualState() const
{
    switch (checkState()) {
    case Qt::Checked: return VisualStates::Checked;
    case Qt::PartiallyChecked: return VisualStates::Indeterminate;
    default: return VisualStates::Unchecked;
    }
}

void DesktopCheckBox::SetVisualState(VisualStates state)
{
    if (state == VisualStates::Indeterminate) {
        setTristate(true);
        setCheckState(Qt::PartiallyChecked);
    } else {
        setCheckState(state == VisualStates::Checked ? Qt::Checked : Qt::Unchecked);
    }
}

} // namespace Platform

namespace Platform {

int DesktopCheckBox::TextOverflow(const QFont& font) const
{
    if (text().isEmpty()) {
        return 0;
    }
    QStyleOptionButton option;
    initStyleOption(&option);
    const int indicator = style()->pixelMetric(QStyle::PM_IndicatorWidth, &option, this) +
                          style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, &option, this);
    const QSize needed = QFontMetrics(font).size(Qt::TextShowMnemonic, text());
    return std::max(indicator + needed.width() - width(), needed.height() - height());
}

} // namespace Platform
