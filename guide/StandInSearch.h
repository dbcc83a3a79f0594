#pragma once
// Stand-in for the guide's search: the search field whose results float in a
// list under it, and the keyword search's result set. The field asks its
// holder for results 500 ms after the text last changed to a non-empty text
// (and on gaining the focus with text in it); the holder fills the menu it is
// given. The search itself finds nothing until a scorer is installed. The
// real search field and search replace them.

#include "catalogue/Symbology.h"
#include "platform/forms/DesktopMenuItem.h"
#include "platform/forms/DesktopTextField.h"

#include <QPointer>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

class QListWidget;

namespace Platform {
class Timer;
}

namespace GuideStandIns {

// The menu a search fills: one item per result row.
class SearchResultMenu {
public:
    void AddMenu(const Platform::DesktopMenuItem& item) { mItems.push_back(item); }
    std::int64_t Count() const { return static_cast<std::int64_t>(mItems.size()); }
    const Platform::DesktopMenuItem& MenuAt(std::int64_t index) const { return mItems.at(std::size_t(index)); }

private:
    std::vector<Platform::DesktopMenuItem> mItems;
};

class NimbiSearchControl : public Platform::DesktopTextField {
    Q_OBJECT
public:
    explicit NimbiSearchControl(QWidget* parent = nullptr);
    ~NimbiSearchControl() override;

    // Fills the menu for the text; true shows it as the results, false closes them.
    std::function<bool(SearchResultMenu& menu)> Search;

    void CloseResults();
    bool ResultsOpen() const;
    const SearchResultMenu& BaseMenu() const { return mBaseMenu; }
    QString LastSearchValue() const { return mLastSearchValue; }
    // Chooses a row of the open results, as a click on it does.
    void PressResult(std::int64_t row);
    Platform::Timer* SearchTimer() const { return mSearchTimer; }

signals:
    void ResultPressed(const Platform::DesktopMenuItem& item);

protected:
    void focusInEvent(QFocusEvent* event) override;

private:
    void TextWasChanged();
    void RunSearch();
    void ShowResults();

    Platform::Timer* mSearchTimer;
    SearchResultMenu mBaseMenu;
    QString mLastSearchValue;
    QPointer<QListWidget> mResults;
};

} // namespace GuideStandIns
