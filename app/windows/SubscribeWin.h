#pragma once
// The newsletter subscription window, shown modally over the guide: the
// logo, one sentence of invitation, an address field and three buttons.
// "View Privacy Policy" opens the privacy page, "No Thanks" closes, and
// "Subscribe" checks the address's form and sends it, then closes.

#include "app/windows/NewsletterRequest.h"
#include "platform/forms/DesktopWindow.h"

#include <chrono>

namespace Platform {
class DesktopButton;
class DesktopCanvas;
class DesktopLabel;
class DesktopProgressWheel;
class DesktopTextField;
} // namespace Platform

class SubscribeWin : public Platform::DesktopWindow {
    Q_OBJECT
public:
    // The open window, else a new one (built, not yet shown).
    static SubscribeWin* Instance();

    Platform::DesktopLabel* StaticText1() const;
    Platform::DesktopButton* SubscribeBtn() const;
    Platform::DesktopButton* CancelBtn() const;
    Platform::DesktopLabel* EmailTxt() const;
    Platform::DesktopTextField* EmailFld() const;
    Platform::DesktopProgressWheel* ProgressWheel1() const;
    Platform::DesktopCanvas* Canvas1() const;
    Platform::DesktopButton* PrivacyBtn() const;

    // The limit on the subscription request: Newsletter::kTimeLimit unless set.
    std::chrono::milliseconds RequestTimeLimit() const { return mRequestTimeLimit; }
    void SetRequestTimeLimit(std::chrono::milliseconds limit) { mRequestTimeLimit = limit; }

protected:
    void CreateControls() override;
    // While the request runs the window stays open, unless the application quits.
    bool CancelClosing(bool appQuitting) override;

private:
    void SubscribeBtn_Pressed();
    void EmailFld_TextChanged();
    void PrivacyBtn_Pressed();
    void Event_Opening();

    bool mSending = false;
    std::chrono::milliseconds mRequestTimeLimit = Newsletter::kTimeLimit;
};
