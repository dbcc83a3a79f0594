#pragma once
// A row of a popup menu as its event hands it over: text, tag and position.

#include <QString>
#include <QVariant>
#include <cstdint>

namespace Platform {

class DesktopMenuItem {
public:
    DesktopMenuItem() = default;
    DesktopMenuItem(QString text, QVariant tag = {}, std::int64_t index = -1)
        : mText(std::move(text)), mTag(std::move(tag)), mIndex(index)
    {
    }

    QString Text() const { return mText; }
    QVariant Tag() const { return mTag; }
    // The row's position in its menu; -1 for none.
    std::int64_t Index() const { return mIndex; }
    bool IsNull() const { return mIndex < 0; }

private:
    QString mText;
    QVariant mTag;
    std::int64_t mIndex = -1;
};

} // namespace Platform
