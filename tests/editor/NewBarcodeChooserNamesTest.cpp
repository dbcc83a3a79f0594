// The New Barcode chooser over the built-in catalogue: every row names one
// symbology, no two rows read the same, no row is the name of a kind or a
// collection of symbologies, and the other names people know a symbology by
// lead to that symbology.

#include "catalogue/Initialize.h"
#include "catalogue/Symbology.h"
#include "catalogue/SymbologyCollection.h"
#include "catalogue/SymbologyType.h"
#include "editor/NewBarcodeWindow.h"
#include "platform/forms/DesktopListBox.h"

#include <QHash>
#include <QPointer>
#include <gtest/gtest.h>

using namespace Platform;

namespace {

// Two names read the same when they have the same letters and digits in the
// same order, whatever the letter case, blanks and punctuation between them.
QString Reading(const QString& text)
{
    QString letters;
    for (const QChar c : text) {
        if (c.isLetterOrNumber()) {
            letters += c.toCaseFolded();
        }
    }
    return letters;
}

class NewBarcodeChooserNames : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Initialize reads the built-in collections and types.
        Zephral::Initialize();
        chooser = NewBarcodeWindow::Instance();
        chooser->Show();
    }
    void TearDown() override
    {
        if (chooser) {
            chooser->Close();
        }
    }

    // Each row's text with the symbology it opens.
    QList<std::pair<QString, std::shared_ptr<Zephral::Symbology>>> Rows() const
    {
        QList<std::pair<QString, std::shared_ptr<Zephral::Symbology>>> rows;
        DesktopListBox* list = chooser->SymbologyList();
        for (std::int64_t row = 0; row < list->RowCount(); ++row) {
            rows.append({list->CellTextAt(row), list->RowTagAt(row).value<std::shared_ptr<Zephral::Symbology>>()});
        }
        return rows;
    }

    QPointer<NewBarcodeWindow> chooser;
};

TEST_F(NewBarcodeChooserNames, NoTwoRowsReadTheSame)
{
    const auto rows = Rows();
    ASSERT_GT(rows.size(), Zephral::Symbology::Count());
    QHash<QString, QString> seen;
    for (const auto& [text, symbology] : rows) {
        ASSERT_TRUE(symbology) << text.toStdString();
        const QString reading = Reading(text);
        EXPECT_FALSE(seen.contains(reading))
            << '"' << text.toStdString() << "\" reads as \"" << seen.value(reading).toStdString() << '"';
        seen.insert(reading, text);
    }
}

TEST_F(NewBarcodeChooserNames, NoRowNamesAKindOrACollection)
{
    QHash<QString, QString> categories;
    for (const auto& type : Zephral::SymbologyType::Types()) {
        for (const QString& name : type->Names()) {
            categories.insert(Reading(name), QStringLiteral("the kind ") + type->Names().first());
        }
    }
    for (const auto& collection : Zephral::SymbologyCollection::Collections()) {
        categories.insert(Reading(collection->Name()), QStringLiteral("the collection ") + collection->Name());
        for (const QString& keyword : collection->Keywords()) {
            categories.insert(Reading(keyword), QStringLiteral("a keyword of ") + collection->Name());
        }
    }
    ASSERT_TRUE(categories.contains(Reading(QStringLiteral("2D"))));
    for (const auto& [text, symbology] : Rows()) {
        EXPECT_FALSE(categories.contains(Reading(text)))
            << '"' << text.toStdString() << "\" of " << symbology->Name().toStdString() << " is "
            << categories.value(Reading(text)).toStdString();
    }
}

TEST_F(NewBarcodeChooserNames, OtherNamesOpenTheirSymbology)
{
    struct Case {
        const char* row;
        const char* symbology;
    };
    const Case cases[] = {
        {"ECC 200", "Data Matrix"},
        {"JAN-13", "EAN-13"},
        {"JAN-8", "EAN-8"},
        {"UCC/EAN-128", "GS1-128"},
        {"EAN-128", "GS1-128"},
        {"Code 3 of 9", "Code 39"},
        {"NW-7", "Codabar"},
        {"ITF", "Interleaved 2 of 5"},
        {"RSS-14", "DataBar Omnidirectional"},
        {"Bookland EAN", "ISBN"},
        {"Portable Data File", "PDF417"},
        {"Quick Response Code", "QR Code"},
        {"UPC-A NDC", "UPC-A National Drug Code"},
        {"GS1 DataBar Expanded", "DataBar Expanded"},
    };
    const auto rows = Rows();
    for (const Case& c : cases) {
        int found = 0;
        for (const auto& [text, symbology] : rows) {
            if (text == QLatin1String(c.row)) {
                ++found;
                EXPECT_EQ(symbology->Name(), QLatin1String(c.symbology)) << c.row;
            }
        }
        EXPECT_EQ(found, 1) << c.row;
    }
}

} // namespace
