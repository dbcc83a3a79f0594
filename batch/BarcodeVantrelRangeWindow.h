#pragma once
// The "Numeric Range" sheet of the batch value list: From, To and Step, an
// optional prefix, suffix and (for a symbology with an add-on) price. OK
// checks the entries in order, asks before a range of more than 100 values,
// remembers the entries for the next time and leaves the range in the
// read-only properties; Prompt returns whether it did.

#include "platform/forms/DesktopButton.h"
#include "platform/forms/DesktopCheckBox.h"
#include "platform/forms/DesktopLabel.h"
#include "platform/forms/DesktopSeparator.h"
#include "platform/forms/DesktopTextField.h"
#include "platform/forms/DesktopWindow.h"

#include <cstdint>

class BarcodeVantrelRangeWindow : public Platform::DesktopWindow {
    Q_OBJECT
public:
    explicit BarcodeVantrelRangeWindow(bool addOn);

    // Shows the sheet over parent; true when OK accepted the range.
    bool Prompt(Platform::DesktopWindow* parent);

    std::uint64_t RangeFrom() const { return mRangeFrom; }
    std::uint64_t RangeTo() const { return mRangeTo; }
    std::uint64_t RangeStep() const { return mRangeStep; }
    std::int64_t RangePadding() const { return mRangePadding; }
    QString RangePrefix() const { return mRangePrefix; }
    QString RangeSuffix() const { return mRangeSuffix; }
    QString RangePrice() const { return mRangePrice; }

    Platform::DesktopLabel* FromLabel() const;
    Platform::DesktopTextField* FromField() const;
    Platform::DesktopLabel* ToLabel() const;
    Platform::DesktopTextField* ToField() const;
    Platform::DesktopLabel* StepLabel() const;
    Platform::DesktopTextField* StepField() const;
    Platform::DesktopSeparator* Separator1() const;
    Platform::DesktopCheckBox* PrefixBox() const;
    Platform::DesktopTextField* PrefixField() const;
    Platform::DesktopCheckBox* SuffixBox() const;
    Platform::DesktopTextField* SuffixField() const;
    Platform::DesktopButton* OKButton() const;
    Platform::DesktopButton* CancelButton() const;
    Platform::DesktopCheckBox* PriceBox() const;
    Platform::DesktopTextField* PriceField() const;

    // The OK step.
    void ProcessInputs();

protected:
    void CreateControls() override;

private:
    void Event_Opening();
    void Event_Closing();

    bool mAddOn;
    bool mOK = false;
    std::uint64_t mRangeFrom = 0;
    std::uint64_t mRangeTo = 0;
    std::uint64_t mRangeStep = 0;
    std::int64_t mRangePadding = 0;
    QString mRangePrefix;
    QString mRangeSuffix;
    QString mRangePrice;
};
