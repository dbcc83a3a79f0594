/*
 * Searches a short while after the user stops typing and shows the hits in a list floating under
 * the field. Text changes and focus gains arm a one-shot timer; when it fires, the holder's Search
 * callback fills a menu, which is stored and copied into the list row by row. List rows and menu
 * rows share the same index, so a click can be turned back into the menu item it stands for and
 * sent out.
 */
#include "guide/StandInSearch.h"

#include "platform/Timer.h"

#include <QFocusEvent>
#include <QListWidget>
#include <algorithm>

namespace GuideStandIns {

NimbiSearchControl::NimbiSearchControl(QWidget* parent)
    : DesktopTextField(parent), mSearchTimer(new Platform::Timer(this))
{
    setClearButtonEnabled(true);
    mSearchTimer->SetPeriod(500);
    mSearchTimer->SetRunMode(Platform::Timer::RunModes::Off);
    connect(mSearchTimer, &Platform::Timer::Action, this, &NimbiSearchControl::RunSearch);
    connect(this, &DesktopTextField::TextChanged, this, &NimbiSearchControl::TextWasChanged);
}

NimbiSearchControl::~NimbiSearchControl()
{
    // The list is made without a parent, so no Qt parent deletes it. Deleting null does nothing if
    // no search ever showed one.
    delete mResults.data();
}

void NimbiSearchControl::TextWasChanged()
{
    if (Text().isEmpty()) {
        mSearchTimer->SetRunMode(Platform::Timer::RunModes::Off);
        CloseResults();
        return;
    }
    mSearchTimer->SetRunMode(Platform::Timer::RunModes::Single);
    mSearchTimer->Reset();
}

void NimbiSearchControl::focusInEvent(QFocusEvent* event)
{
    DesktopTextField::focusInEvent(event);
    if (!Text().isEmpty()) {
        mSearchTimer->SetRunMode(Platform::Timer::RunModes::Single);
        mSearchTimer->Reset();
    }
}

void NimbiSearchControl::RunSearch()
{
    SearchResultMenu menu;
    if (Search && Search(menu)) {
        mBaseMenu = menu;
        // Menu and text are stored together and stay as they were when a later search returns
        // false.
        mLastSearchValue = Text();
        ShowResults();
    } else {
        CloseResults();
    }
}

void NimbiSearchControl::ShowResults()
{
    if (!mResults) {
        // A floating list that never takes the focus from the field.
        mResults = new QListWidget;
        mResults->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
        mResults->setAttribute(Qt::WA_ShowWithoutActivating);
        mResults->setFocusPolicy(Qt::NoFocus);
        connect(mResults, &QListWidget::itemClicked, this,
                [this](QListWidgetItem* item) { PressResult(mResults->row(item)); });
    }
    mResults->clear();
    if (mBaseMenu.Count() == 0) {
        mResults->hide();
        return;
    }
    for (std::int64_t row = 0; row < mBaseMenu.Count(); ++row) {
        mResults->addItem(mBaseMenu.MenuAt(row).Text());
    }
    // The list is 1 to 12 rows tall: 30 results at 18 pixels a row give 12 * 18 + 4 = 220 pixels.
    const int rows = static_cast<int>(std::clamp<std::int64_t>(mBaseMenu.Count(), 1, 12));
    mResults->setGeometry(QRect(mapToGlobal(QPoint(0, height() + 2)),
                                QSize(width(), rows * mResults->sizeHintForRow(0) + 4)));
    mResults->show();
}

void NimbiSearchControl::CloseResults()
{
    if (mResults && mResults->isVisible()) {
        mResults->hide();
    }
}

bool NimbiSearchControl::ResultsOpen() const
{
    return mResults && mResults->isVisible();
}

void NimbiSearchControl::PressResult(std::int64_t row)
{
    if (!ResultsOpen() || row < 0 || row >= mBaseMenu.Count()) {
        return;
    }
    // Built as a local before the signal goes out, so a handler that starts a new search and
    // replaces mBaseMenu leaves this item unchanged.
    const Platform::DesktopMenuItem item(mBaseMenu.MenuAt(row).Text(), mBaseMenu.MenuAt(row).Tag(), row);
    CloseResults();
    emit ResultPressed(item);
}

} // namespace GuideStandIns
