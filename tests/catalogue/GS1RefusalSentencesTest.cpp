// The refusals of the encoders of element strings, as the tool words them:
// each ends its last sentence with one full stop.
#include "catalogue/DocumentVerdict.h"
#include "engine/BarcodeSettings.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QList>
#include <QString>

#include <utility>

namespace {

QByteArray Elements(const QList<std::pair<QByteArray, QByteArray>>& elements)
{
    QByteArray lines;
    for (const auto& [ai, data] : elements) {
        lines += "% Element Application Identifier: " + ai + "\n% Element Data Field: " + data + "\n";
    }
    return lines;
}

QByteArray DataMatrixValue(const QByteArray& zintText)
{
    return "% Symbology: Data Matrix\n% Value: " + zintText.toBase64() + "\n% Input Mode: 2\n";
}

} // namespace

TEST(GS1RefusalSentences, EveryRefusalOfElementStringsEndsWithOneFullStop)
{
    const QByteArray upca = "% Symbology: UPC-A Plus GS1-128\n% Value: 03600029145\n";
    const QByteArray ean13 = "% Symbology: EAN-13 Plus GS1-128\n% Value: 590123412345\n";
    const QByteArray thirty(30, 'A');
    const struct {
        QByteArray settings;
        const char* words; // a part of the refusal that tells which it is
    } cases[] = {
        {"% Symbology: GS1-128\n" + Elements({{"01", "09501101530003"}, {"10", ""}}), "(10) has no data"},
        {"% Symbology: GS1-128\n" + Elements({{"", "ABC"}}), "an element has no application identifier"},
        {"% Symbology: GS1-128\n" + Elements({{"21", "X(Y"}}), "which opens the next element"},
        {"% Symbology: GS1-128\n" + Elements({{"21", "\xE9"}}), "outside the AI's character set"},
        {"% Symbology: GS1-128\n" + Elements({{"01", "09501101530004"}}), "Incorrect GS1 check digit"},
        {"% Symbology: GS1-128\n" + Elements({{"8110", "x"}}), "Data field is not in the required format"},
        {"% Symbology: GS1-128\n" + Elements({{"91", thirty}, {"92", thirty}, {"93", thirty}}),
         "carries at most 48 characters"},
        {"% Symbology: GS1-128\n% SSCC-18: Yes\n" + Elements({{"01", "09501101530003"}}), "not an SSCC"},
        {upca + Elements({{"9999", "123"}}), "is no AI of the coupon"},
        {upca + Elements({{"8100", "ABCDEF"}}), "(8100) takes 6 digits"},
        {upca + Elements({{"8110", ""}}), "(8110) has no data"},
        {ean13 + Elements({{"8100", "A B"}}), "(8100) takes 6 digits"},
        {ean13 + Elements({{"", "123456"}}), "an element has no application identifier"},
        {"% Symbology: DataBar Expanded\n", "Input is too short"},
        {"% Symbology: DataBar Expanded\n" + Elements({{"91", thirty}, {"92", thirty}, {"93", thirty}}),
         "Input is too long"},
        {"% Symbology: DataBar Expanded\n" + Elements({{"01", ""}}), "(01) has no data"},
        {"% Symbology: DataBar Expanded Stacked\n", "Input is too short"},
        {"% Symbology: DataBar Expanded Stacked\n" + Elements({{"21", "\xE9"}}), "outside the AI's character set"},
        {"% Symbology: Data Matrix\n" + Elements({{"01", ""}}), "(01) has no data"},
        {"% Symbology: Data Matrix\n" + Elements({{"21", "X(Y"}}), "which opens the next element"},
        {DataMatrixValue("[01]09501101530003[10]"), "(10) has no data"},
        {DataMatrixValue("[10]AB(1)"), "which opens the next element"},
        {DataMatrixValue("[10]A\x01"), "outside the AI's character set"},
        {DataMatrixValue("[99"), "digits in brackets"},
        {DataMatrixValue("[01]0950110153000"), "Data field must be 14 characters"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.settings.toStdString());
        const std::optional<QString> refusal = DocumentVerdict::Refusal(BarcodeSettings::FromString(c.settings));
        if (!refusal) {
            ADD_FAILURE() << "drawn";
            continue;
        }
        const std::string words = refusal->toStdString();
        EXPECT_TRUE(refusal->contains(QString::fromUtf8(c.words))) << words;
        EXPECT_TRUE(refusal->endsWith(u'.')) << words;
        EXPECT_FALSE(refusal->endsWith(QStringLiteral(".."))) << words;
        EXPECT_FALSE(refusal->contains(QStringLiteral(". ."))) << words;
    }
}
