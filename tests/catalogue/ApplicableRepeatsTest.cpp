// Coupon documents of long lists of a few coupon elements repeated (an
// (8110) at half of the places, offers of each kind, serial numbers, other
// (8110)s, of several lengths), past what GS1-128 carries:
// the entries the layer cannot take are those it cannot take in the same
// list written so that no two elements are alike (each element's keys in a
// case of its own, which the layer reads as the same keys), which is set
// aside one round at a time, each entry by its own judgement. More than 16
// entries go, and the 17th to go is of an element repeated after it, so
// that an entry's going takes its repeats' with it. What is kept the layer
// takes, and each entry set aside the layer cannot take after what is kept
// before it.
#include "catalogue/DocumentVerdict.h"
#include "catalogue/Generators.h"
#include "engine/ArtisticLayer.h"
#include "engine/BarcodeSettings.h"
#include "engine/OCRFonts.h"
#include "platform/Errors.h"
#include "symbologies/common/ElementStringSettings.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>

#include <algorithm>
#include <cctype>
#include <random>
#include <vector>

namespace {

struct Element {
    QByteArray identifier;
    QByteArray data;
    bool operator==(const Element& other) const = default;
};

// The key with its letters' case turned where the bits of variant say, from
// its first letter on; variant 0 is the key as the editors write it.
QByteArray InCase(QByteArray key, unsigned variant)
{
    for (char& c : key) {
        if (!std::isalpha(static_cast<unsigned char>(c))) continue;
        if (variant & 1u)
            c = std::isupper(static_cast<unsigned char>(c)) ? char(std::tolower(c)) : char(std::toupper(c));
        variant >>= 1;
    }
    return key;
}

// The coupon document; distinct, each element's keys in a case of its own.
std::shared_ptr<BarcodeSettings> Coupon(const std::vector<Element>& elements, bool distinct)
{
    QByteArray text = "% Symbology: UPC-A Plus GS1-128\n% Value: 036000291452\n";
    for (std::size_t e = 0; e < elements.size(); ++e) {
        const unsigned variant = distinct ? unsigned(e) + 1 : 0;
        text += "% " + InCase("Element Application Identifier", variant) + ": " + elements[e].identifier + "\n% " +
                InCase("Element Data Field", variant) + ": " + elements[e].data + "\n";
    }
    return BarcodeSettings::FromString(text);
}

// Whether the layer takes the settings, as an editor's loads them.
bool Takes(const std::shared_ptr<BarcodeSettings>& settings)
{
    try {
        ArtisticLayer(Zephral::BarcodeGenerator(DocumentVerdict::KindOf(*settings))).SetSettings(settings);
        return true;
    } catch (const Platform::RuntimeException&) {
        return false;
    }
}

TEST(ApplicableRepeatsTest, RepeatedCouponElementsGoAsTheyGoWhereNoTwoAreAlike)
{
    OCRFonts::Load(); // as at start-up, before any encoder makes its settings
    std::mt19937 random(1842);
    const auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
    const auto digits = [&](int length) {
        QByteArray text;
        for (int i = 0; i < length; ++i) text += char('0' + pick(10));
        return text;
    };
    int reached = 0;
    for (int turn = 0; turn < 12; ++turn) {
        // A few elements, each taken alone, repeated in any order.
        std::vector<Element> few{{"8110", digits(4 + pick(20))}};
        for (int kinds = 2 + pick(3); int(few.size()) < kinds;) {
            switch (pick(5)) {
            case 0: few.push_back({"8100", digits(6)}); break;
            case 1: few.push_back({"8101", digits(10)}); break;
            case 2: few.push_back({"8102", digits(2)}); break;
            case 3: few.push_back({"21", digits(1 + pick(20))}); break;
            default: few.push_back({"8110", digits(4 + pick(20))}); break;
            }
        }
        std::vector<Element> elements;
        // Half of them the (8110), the others of the rest.
        for (int count = 40 + pick(40); int(elements.size()) < count;)
            elements.push_back(few[pick(2) == 0 ? 0 : std::size_t(1 + pick(int(few.size()) - 1))]);
        std::string named;
        for (const Element& element : elements)
            named += "(" + element.identifier.toStdString() + ")" + element.data.toStdString() + " ";
        SCOPED_TRACE(named);
        const auto document = Coupon(elements, false);
        const auto distinct = Coupon(elements, true);
        std::vector<std::int64_t> gone, goneApart;
        const auto kept = DocumentVerdict::Applicable(document, {}, &gone);
        const auto keptApart = DocumentVerdict::Applicable(distinct, {}, &goneApart);
        EXPECT_EQ(gone, goneApart) << "the entries set aside, by place";
        EXPECT_TRUE(Takes(kept)) << kept->ToString().toStdString();
        EXPECT_TRUE(Takes(keptApart)) << keptApart->ToString().toStdString();
        // The entries set aside from elements that keep their others: those
        // the layer could not take beside the elements before them, found by
        // place, one a round, until past the 16th a repeated element's goes
        // with its repeats' after it.
        std::sort(gone.begin(), gone.end());
        const auto entries = SettingsText::ElementEntries(*document);
        std::vector<std::size_t> partly; // of each such entry, its element
        for (std::size_t e = 0; e < entries.size(); ++e) {
            for (const std::int64_t i : entries[e]) {
                const bool goes = std::binary_search(gone.begin(), gone.end(), i);
                const bool whole = std::all_of(entries[e].begin(), entries[e].end(), [&](std::int64_t j) {
                    return std::binary_search(gone.begin(), gone.end(), j);
                });
                if (goes && !whole) partly.push_back(e);
            }
        }
        if (partly.size() < 17) continue;
        const std::size_t element = partly[16];
        reached += std::any_of(elements.begin() + std::ptrdiff_t(element) + 1, elements.end(),
                               [&](const Element& later) { return later == elements[element]; });
    }
    EXPECT_GE(reached, 10) << "lists whose repeats go with an entry past the 16th";
}

// Coupon documents of an (8110), then many elements of identifiers the
// coupon does not take ((10), (91)), each of other data or a few alike,
// with a display text now and then, past what GS1-128 carries (and a list
// of which one element holds several data fields): the entries
// set aside are those the layer, given the document's entries one after
// another, cannot take after those it kept before them.
TEST(ApplicableRepeatsTest, ElementsPastTheLengthGoAsTheLayerTakingOneEntryAfterAnotherSays)
{
    OCRFonts::Load();
    std::mt19937 random(1843);
    const auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
    // Then one of several data fields, read as its last: past 16 entries
    // gone, its long field goes and a short one follows, so that a later
    // element of the same keys has room for a long last field only after it
    // read as its short one.
    QByteArray several = "% Symbology: UPC-A Plus GS1-128\n% Value: 036000291452\n"
                         "% Element Application Identifier: 8110\n% Element Data Field: " +
                         QByteArray(16, '1') + "\n";
    for (int i = 0; i < 17; ++i)
        several += "% Element Application Identifier: 91\n% Element Data Field: " + QByteArray(25, 'Q') +
                   QByteArray::number(10000 + i) + "\n";
    several += "% Element Application Identifier: 91\n% Element Data Field: AAAAAAAA\n% Element Data Field: " +
               QByteArray(30, 'B') + "\n% Element Data Field: Z\n% Element Display Text: (91)Z\n" +
               "% Element Application Identifier: 91\n% Element Data Field: AAAAAAAA\n% Element Data Field: " +
               QByteArray(20, 'C') + "\n";
    for (int turn = 0; turn < 7; ++turn) {
        QByteArray text = turn == 0 ? several
                                    : QByteArray("% Symbology: UPC-A Plus GS1-128\n% Value: 036000291452\n"
                                                 "% Element Application Identifier: 8110\n"
                                                 "% Element Data Field: 106141416543213500110000310123196000\n");
        for (int count = turn == 0 ? 0 : 30 + pick(60), i = 0; i < count; ++i) {
            const QByteArray data = pick(4) == 0 ? QByteArray("AB") : "AB" + QByteArray::number(pick(100000));
            text += "% Element Application Identifier: " + QByteArray(pick(3) ? "10" : "91") +
                    "\n% Element Data Field: " + data + "\n";
            if (pick(3) == 0) text += "% Element Display Text: (10)" + data + "\n";
        }
        const auto document = BarcodeSettings::FromString(text);
        SCOPED_TRACE(text.toStdString());
        // The oracle: the symbology's entries, then each entry kept where the
        // layer takes it after those kept.
        std::vector<std::int64_t> expected;
        auto taken = std::make_shared<BarcodeSettings>();
        for (std::int64_t i = 0; i < document->Count(); ++i) {
            auto with = std::make_shared<BarcodeSettings>(*taken);
            with->Add(document->Key(i), document->Value(i));
            if (Takes(with)) {
                taken = with;
            } else {
                expected.push_back(i);
            }
        }
        ASSERT_GT(expected.size(), 16u) << "more entries go than are judged one by one";
        std::vector<std::int64_t> gone;
        const auto kept = DocumentVerdict::Applicable(document, {}, &gone);
        std::sort(gone.begin(), gone.end());
        EXPECT_EQ(gone, expected);
        EXPECT_EQ(kept->ToString(), taken->ToString());
    }
}

} // namespace
