#pragma once
// Coupon symbol: an EAN-13 symbol and a GS1-128 symbol carrying the coupon's element strings.

#include "symbologies/code128/GS1128CouponBase.h"

class ZephralEAN13PlusGS1128 : public GS1128CouponBase {
public:
    static const QString Name;

    ZephralEAN13PlusGS1128();

    std::shared_ptr<RenderSurface> Render(std::int64_t type) override;
    // The value's rule is the leading symbol's.
    std::optional<ValueRule> WrittenValueRule() const override;
    QString ReportTitle() override { return QStringLiteral("GS1-128 Coupon 99 Barcode Report"); }

    // Empty, or 12 digits and their check digit; a thirteenth character given is dropped
    // and the check digit computed.
    virtual QString EANValue() const { return pEANValue; }
    virtual void SetEANValue(const QString& value);

    // Number sets of the twelve symbol characters for a leading digit; empty for others.
    static QString EANNumberSets(std::int64_t leadingDigit);
    // Element order of a digit in a number set, as EANUPC::SetPattern gives it.
    static QString EANSetPattern(const QString& set);

protected:
    double LeadingModules() const override { return 106; }
    QString SymbologyName() const override { return Name; }
    QString StoredValue() const override { return pEANValue; }
    void ApplyValue(const QString& value) override { SetEANValue(value); }

private:
    QString pEANValue;
};
