// The 2-D encoders encode again exactly when what makes the symbol changes:
// the value, the size, the error correction, the shape of the modules, the
// light margins zint draws. A resolution, a colour or a module size leaves
// the encoding as it was, however often the symbol is measured and drawn.
#include "engine/ZephralColor.h"
#include "gs1/GS1ElementString.h"
#include "platform/Picture.h"
#include "symbologies/common/SymbolEncodings.h"
#include "symbologies/twod/ZephralDataMatrix.h"
#include "symbologies/twod/ZephralPDF417.h"
#include "symbologies/twod/ZephralQRCode.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

struct Change {
    const char* name;
    std::function<void(BarcodeBase&)> apply;
    bool encodesAgain;
};

template <class Encoder>
std::function<void(BarcodeBase&)> On(std::function<void(Encoder&)> apply)
{
    return [apply](BarcodeBase& encoder) { apply(dynamic_cast<Encoder&>(encoder)); };
}

// What a render asks of an encoder: both sizes, then the picture.
void MeasureAndDraw(BarcodeBase& encoder)
{
    ASSERT_GT(encoder.MillimeterWidth(), 0);
    ASSERT_GT(encoder.MillimeterHeight(), 0);
    ASSERT_NE(encoder.GeneratePicture(), nullptr);
}

// Each change on a fresh encoder holding the value, measured and drawn once
// before it and twice after it.
void ExpectEncodings(const std::function<std::shared_ptr<BarcodeBase>()>& make, const std::vector<Change>& changes)
{
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        const std::shared_ptr<BarcodeBase> encoder = make();
        encoder->SetDPI(300);
        const std::int64_t first = SymbolEncodings::Total();
        MeasureAndDraw(*encoder);
        MeasureAndDraw(*encoder);
        EXPECT_EQ(SymbolEncodings::Total() - first, 1);
        const std::int64_t before = SymbolEncodings::Total();
        change.apply(*encoder);
        MeasureAndDraw(*encoder);
        MeasureAndDraw(*encoder);
        EXPECT_EQ(SymbolEncodings::Total() - before, change.encodesAgain ? 1 : 0);
    }
}

// The changes that no symbol of any of them sees.
std::vector<Change> Unseen()
{
    return {
        {"resolution", [](BarcodeBase& e) { e.SetDPI(600); }, false},
        {"foreground", [](BarcodeBase& e) { e.SetColorFront(ZephralColor::RedColor()); }, false},
        {"background", [](BarcodeBase& e) { e.SetColorBack(ZephralColor::BlueColor()); }, false},
        {"width adjustment", [](BarcodeBase& e) { e.SetWidthAdjustment(1); }, false},
    };
}

std::vector<Change> With(std::vector<Change> seen)
{
    for (Change& unseen : Unseen()) seen.push_back(std::move(unseen));
    return seen;
}

} // namespace

TEST(TwoDEncodingReuse, DataMatrixEncodesAgainOnlyForWhatMakesItsSymbol)
{
    using DM = ZephralDataMatrix;
    ExpectEncodings(
        [] {
            auto dm = std::make_shared<DM>();
            dm->SetValue(QStringLiteral("Lot 4711, best before 2027"));
            return dm;
        },
        With({
            {"same value", On<DM>([](DM& dm) { dm.SetValue(dm.Value()); }), false},
            {"value", On<DM>([](DM& dm) { dm.SetValue(QStringLiteral("Lot 4712, best before 2027")); }), true},
            {"element strings", On<DM>([](DM& dm) {
                 dm.SetElements({std::make_shared<GS1ElementString>(QStringLiteral("01"),
                                                                    QStringLiteral("09501101530003"), QString())});
             }),
             true},
            {"square sizes", On<DM>([](DM& dm) { dm.SetSizeMode(DM::SizeModes::AutomaticSquare); }), true},
            {"rectangular sizes", On<DM>([](DM& dm) { dm.SetSizeMode(DM::SizeModes::AutomaticDMRE); }), true},
            {"fixed size", On<DM>([](DM& dm) { dm.SetSizeMode(DM::SizeModes::Fixed), dm.SetFixedSize(10); }), true},
            {"round modules", On<DM>([](DM& dm) { dm.SetDottyMode(true); }), true},
            {"light margins", On<DM>([](DM& dm) { dm.SetLightMargins(!dm.LightMargins()); }), true},
        }));
}

TEST(TwoDEncodingReuse, PDF417EncodesAgainOnlyForWhatMakesItsSymbol)
{
    using P = ZephralPDF417;
    ExpectEncodings(
        [] {
            auto pdf = std::make_shared<P>();
            pdf->SetValue(QStringLiteral("Lot 4711, best before 2027"));
            return pdf;
        },
        With({
            {"same value", On<P>([](P& p) { p.SetValue(p.Value()); }), false},
            {"value", On<P>([](P& p) { p.SetValue(QStringLiteral("Lot 4712, best before 2027")); }), true},
            {"columns", On<P>([](P& p) { p.SetOptionColumns(5); }), true},
            {"rows", On<P>([](P& p) { p.SetOptionRows(20); }), true},
            {"error correction", On<P>([](P& p) { p.SetErrorCorrectionLevel(5); }), true},
            {"light margins", On<P>([](P& p) { p.SetLightMargins(!p.LightMargins()); }), true},
            {"bar height", On<P>([](P& p) { p.SetBarHeight(20); }), true},
        }));
}

TEST(TwoDEncodingReuse, QRCodeEncodesAgainOnlyForWhatMakesItsSymbol)
{
    using Q = ZephralQRCode;
    ExpectEncodings(
        [] {
            auto qr = std::make_shared<Q>();
            qr->SetValue(QStringLiteral("Lot 4711, best before 2027"));
            return qr;
        },
        With({
            {"same value", On<Q>([](Q& q) { q.SetValue(q.Value()); }), false},
            {"value", On<Q>([](Q& q) { q.SetValue(QStringLiteral("Lot 4712, best before 2027")); }), true},
            {"module size", On<Q>([](Q& q) { q.SetXDimension(1.016); }), false},
            {"error correction", On<Q>([](Q& q) { q.SetErrorCorrection(Q::QRecLevel::LevelH); }), true},
            // The quiet zone is drawn around the modules libqrencode made.
            {"light margins", On<Q>([](Q& q) { q.SetLightMargins(!q.LightMargins()); }), false},
        }));
}
