#pragma once
// Coupon symbol: a UPC-A symbol and a GS1-128 symbol carrying the coupon's element strings.

#include "symbologies/code128/GS1128CouponBase.h"

class ZephralUPCAPlusGS1128 : public GS1128CouponBase {
public:
    static const QString Name;

    ZephralUPCAPlusGS1128();

    std::shared_ptr<RenderSurface> Render(std::int64_t type) override;
    // The value's rule is the leading symbol's.
    std::optional<ValueRule> WrittenValueRule() const override;
    QString ReportTitle() override { return QStringLiteral("GS1-128 Coupon Barcode Report"); }

    // Empty, or 11 digits and their check digit; a twelfth character given is dropped
    // and the check digit computed.
    virtual QString UPCValue() const { return pUPCValue; }
    virtual void SetUPCValue(const QString& value);

    // Element order of a digit in a number set, as EANUPC::SetPattern gives it.
    static QString UPCSetPattern(const QString& set);

protected:
    double AutomaticTextSize() const override { return 7; }
    double LeadingModules() const override { return 104; }
    QString SymbologyName() const override { return Name; }
    QString StoredValue() const override { return pUPCValue; }
    void ApplyValue(const QString& value) override { SetUPCValue(value); }

private:
    QString pUPCValue;
};
