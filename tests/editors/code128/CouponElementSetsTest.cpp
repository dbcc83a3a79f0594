// The coupon editor opening documents of every ordered set of one to three
// element strings, of the identifiers its format rows write and two it does
// not take: a set the render tool draws is drawn alike (the editor's PNG and
// TIFF, and the tool's picture of the editor's EPS, pixel for pixel the
// tool's picture of the document; the GS1-128 part read by zxing-cpp as the
// document's elements; the EPS holding them in order), in a format row where
// one writes the set; a set the tool refuses is refused in its words and no
// writer writes it. TESSALY_COUPON_TABLE runs every set and prints the counts.
// A set no format row writes, in its own row of the format menu, chosen back
// after each format row, is drawn, written and stored as the tool draws it.
#include "editors/support/EditorHarness.h"

#include "editor/panel/EditorDocument.h"
#include "editors/code128/BarcodeGS1128CouponWin.h"
#include "engine/BarcodeSettings.h"
#include "gs1/GS1ElementString.h"
#include "gs1/ValidatorErrorDescription.h"
#include "platform/forms/DesktopPopupMenu.h"
#include "settings/Preferences.h"
#include "support/ApplicationFonts.h"
#include "support/TableTurn.h"
#include "support/TestSupport.h"
#include "symbologies/code128/GS1128CouponBase.h"
#include "symbologies/code128/ZephralUPCAPlusGS1128.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>

#include <algorithm>
#include <cstdlib>
#include <iostream>

namespace {

using Element = std::pair<QString, QString>;
using Elements = std::vector<Element>;

// One in kStride sets in the regular run, turning with the commit.
constexpr std::size_t kStride = 6;
// The UPC-A part's light margin ends 104 modules from the left edge.
constexpr double kUPCModules = 104;
constexpr double kX = 0.33;
constexpr int kDPI = 300;

class CouponElementSetsTest : public EditorHarness::Harness {
protected:
    void SetUp() override
    {
        Harness::SetUp();
        // The faces the application registers at start-up, which the render tool has too.
        TestSupport::ReloadApplicationFonts();
    }
    BarcodeGS1128CouponWin* OpenCoupon(std::shared_ptr<BarcodeSettings> settings = nullptr)
    {
        return dynamic_cast<BarcodeGS1128CouponWin*>(
            Open(EditorPanel::RecordOf<BarcodeGS1128CouponWin>(), std::move(settings)));
    }
    static Platform::DesktopPopupMenu* FormatMenu(StandardEditorWindow* editor)
    {
        return editor->Control<Platform::DesktopPopupMenu>(QStringLiteral("FormatMenu"));
    }
    // The identifiers each format row writes, in order, as the editor's rows give them.
    std::vector<QStringList> FormatRows()
    {
        std::vector<QStringList> rows;
        BarcodeGS1128CouponWin* editor = OpenCoupon();
        Platform::DesktopPopupMenu* menu = FormatMenu(editor);
        for (std::int64_t row = 0; row < menu->RowCount(); ++row) {
            menu->SetSelectedRowIndex(row);
            clock.Advance(1000);
            QStringList identifiers;
            for (const auto& element : editor->Encoder()->ElementStrings) {
                identifiers << element->ApplicationIdentifier();
            }
            rows.push_back(identifiers);
        }
        editor->close();
        return rows;
    }
    static QString Named(const Elements& elements)
    {
        QString name;
        for (const auto& [ai, data] : elements) name += QLatin1Char('(') + ai + QLatin1Char(')') + data;
        return name;
    }
    static QByteArray Document(const Elements& elements)
    {
        QByteArray lines =
            "% Symbology: UPC-A Plus GS1-128\n% Value: 036000291452\n% Output DPI: " + QByteArray::number(kDPI) + "\n";
        for (const auto& [ai, data] : elements) {
            lines += "% Element Application Identifier: " + ai.toLatin1() +
                     "\n% Element Data Field: " + data.toLatin1() + "\n";
        }
        return lines;
    }
    // The GS1-128 part of a picture of the coupon at kDPI, as zxing-cpp reads it.
    static TestSupport::Decoded CompanionRead(const QImage& picture)
    {
        const int left = static_cast<int>(kUPCModules * kX / 25.4 * kDPI);
        return TestSupport::DecodeOne(picture.copy(left, 0, picture.width() - left, picture.height()), false);
    }
    static QString ElementString(const Elements& elements)
    {
        QStringList strings;
        for (const auto& [ai, data] : elements) strings << ai + data;
        return strings.join(QChar(29));
    }
    // The file's contents, the file removed.
    static QByteArray Taken(const QString& path)
    {
        QByteArray bytes;
        if (QFile file(path); !path.isEmpty() && file.open(QIODevice::ReadOnly)) bytes = file.readAll();
        if (!path.isEmpty()) QFile::remove(path);
        return bytes;
    }
};

TEST_F(CouponElementSetsTest, EverySetOfElementsTheToolDrawsTheEditorDrawsAndEveryOtherItRefusesInItsWords)
{
    const bool table = std::getenv("TESSALY_COUPON_TABLE") != nullptr;
    SCOPED_TRACE(TestSupport::TableTurnTrace());
    const std::vector<QStringList> formats = FormatRows();
    ASSERT_FALSE(formats.empty());
    // The identifiers of the format rows, in their order, with data of
    // their lengths; then two the coupon does not take, with valid data.
    Elements pool;
    for (const QStringList& row : formats) {
        for (const QString& ai : row) {
            if (std::any_of(pool.begin(), pool.end(), [&](const Element& e) { return e.first == ai; })) continue;
            const qsizetype digits = GS1128CouponBase::OfferCodeDigits(ai);
            pool.push_back({ai, digits > 0 ? QStringLiteral("5123456789").left(digits) : QStringLiteral("12345678")});
        }
    }
    for (const Element& other : {Element{QStringLiteral("17"), QStringLiteral("251231")},
                                 Element{QStringLiteral("10"), QStringLiteral("ABC123")}}) {
        ASSERT_FALSE(GS1ElementStringMessages::ElementStringFault(other.first, other.second)) << "valid data";
        pool.push_back(other);
    }
    // Every ordered set of one to three of them.
    std::vector<Elements> sets;
    const std::function<void(const Elements&)> extend = [&](const Elements& set) {
        if (!set.empty()) sets.push_back(set);
        if (set.size() == 3) return;
        for (const Element& element : pool) {
            if (std::find(set.begin(), set.end(), element) != set.end()) continue;
            Elements longer = set;
            longer.push_back(element);
            extend(longer);
        }
    };
    extend({});

    const QString gs(QChar(29));
    const double pixels = kX / 25.4 * kDPI;
    TestSupport::TableSample sample(kStride, table);
    int drawn = 0, alike = 0, refused = 0, refusedInWords = 0;
    for (std::size_t index = 0; index < sets.size(); ++index) {
        if (!sample.Next()) continue;
        const Elements& set = sets[index];
        SCOPED_TRACE(Named(set).toStdString());
        const QByteArray lines = Document(set);
        const ToolVerdict tool = Tool("%SETTINGS\n" + lines);
        BarcodeGS1128CouponWin* editor = OpenCoupon(Settings(lines));
        ASSERT_NE(editor, nullptr);
        clock.Advance(1000);
        if (tool.exitCode != 0) {
            ++refused;
            ASSERT_EQ(tool.exitCode, 2) << tool.message.toStdString();
            const QString words = EditorPanel::EditorDocument::AsShown(tool.message);
            EXPECT_TRUE(editor->ErrorMessage().startsWith(words))
                << editor->ErrorMessage().toStdString() << "\nthe tool: " << words.toStdString();
            const QString eps = Save(editor, QStringLiteral("FileSaveAsEPS"), QStringLiteral("refused.eps"));
            const QString png = Save(editor, QStringLiteral("FileSaveAsPNG"), QStringLiteral("refused.png"));
            EXPECT_TRUE(eps.isEmpty() && png.isEmpty()) << "a writer wrote what the tool refuses";
            Taken(eps);
            Taken(png);
            if (editor->ErrorMessage().startsWith(words) && eps.isEmpty() && png.isEmpty()) ++refusedInWords;
            editor->close();
            continue;
        }
        ++drawn;
        ASSERT_FALSE(tool.picture.isNull());
        EXPECT_EQ(editor->ErrorMessage().toStdString(), "");
        // A set a format row writes shows in that row; any other in none of them.
        QStringList identifiers;
        for (const auto& element : set) identifiers << element.first;
        identifiers.sort();
        const bool ofARow = std::any_of(formats.begin(), formats.end(), [&](QStringList row) {
            row.sort();
            return row == identifiers;
        });
        Platform::DesktopPopupMenu* menu = FormatMenu(editor);
        EXPECT_EQ(menu->SelectedRowIndex() < static_cast<std::int64_t>(formats.size()), ofARow)
            << menu->SelectedRowText().toStdString();

        const QString pngPath = Save(editor, QStringLiteral("FileSaveAsPNG"), QStringLiteral("coupon.png"));
        const QImage png = QImage(pngPath).convertToFormat(QImage::Format_RGB32);
        Taken(pngPath);
        const QString tiffPath = Save(editor, QStringLiteral("FileSaveAsTIFF"), QStringLiteral("coupon.tif"));
        const QImage tiff = QImage(tiffPath).convertToFormat(QImage::Format_RGB32);
        Taken(tiffPath);
        const QString epsPath = Save(editor, QStringLiteral("FileSaveAsEPS"), QStringLiteral("coupon.eps"));
        const QByteArray block = epsPath.isEmpty() ? QByteArray() : SettingsBlock(epsPath);
        const QByteArray eps = Taken(epsPath);
        ASSERT_FALSE(png.isNull());
        ASSERT_FALSE(eps.isEmpty());
        const ToolVerdict ofEPS = Tool(eps);
        EXPECT_EQ(ofEPS.exitCode, 0) << ofEPS.message.toStdString();
        const std::int64_t pngDiffers = TestSupport::Differing(png, tool.picture);
        const std::int64_t epsDiffers =
            ofEPS.picture.isNull() ? -1 : TestSupport::Differing(ofEPS.picture, tool.picture);
        EXPECT_EQ(pngDiffers, 0) << "pixels of the editor's PNG unlike the tool's picture of the document: "
                                 << png.width() << "x" << png.height() << " beside " << tool.picture.width() << "x"
                                 << tool.picture.height();
        EXPECT_EQ(epsDiffers, 0) << "pixels of the tool's picture of the editor's EPS unlike the document's";
        const std::int64_t tiffDiffers = TestSupport::Differing(tiff, tool.picture);
        EXPECT_EQ(tiffDiffers, 0) << "pixels of the editor's TIFF unlike the tool's picture of the document";
        // The EPS holds the document's elements in order.
        Elements saved;
        if (const auto written = BarcodeSettings::FromString(block)) {
            for (std::int64_t i = 0; i < written->Count(); ++i) {
                if (written->Key(i) == QStringLiteral("Element Application Identifier")) {
                    saved.push_back({written->Value(i), QString()});
                } else if (written->Key(i) == QStringLiteral("Element Data Field") && !saved.empty()) {
                    saved.back().second = written->Value(i);
                }
            }
        }
        EXPECT_EQ(Named(saved).toStdString(), Named(set).toStdString()) << "the EPS's elements";
        // The GS1-128 part reads as the document's elements, FNC1 between them.
        const QImage part = png.copy(static_cast<int>(kUPCModules * pixels), 0,
                                     png.width() - static_cast<int>(kUPCModules * pixels), png.height());
        const TestSupport::Decoded read = TestSupport::DecodeOne(part, false);
        QStringList strings;
        for (const auto& [ai, data] : set) strings << ai + data;
        EXPECT_TRUE(read.valid);
        EXPECT_EQ(read.symbologyIdentifier.toStdString(), "]C1");
        EXPECT_EQ(read.text.toStdString(), strings.join(gs).toStdString());
        if (pngDiffers == 0 && epsDiffers == 0 && tiffDiffers == 0 && read.text == strings.join(gs)) ++alike;
        editor->close();
    }
    if (table) {
        std::cout << "sets " << sets.size() << ": the tool draws " << drawn << ", the editor's picture the tool's in "
                  << alike << "; the tool refuses " << refused << ", the editor in its words " << refusedInWords
                  << "\n";
    }
}

// A document's own row stays in the format menu after a format row is
// chosen; chosen back, it shows, draws and writes the document's elements as
// opened (the copied picture, the PNG and the tool's picture of the EPS are
// the tool's picture of the document, read as its elements), and closing on
// it stores settings the tool draws alike, which the next editor opens in
// that row again.
TEST_F(CouponElementSetsTest, ADocumentsOwnRowChosenBackAfterAnyFormatRowDrawsAndStoresItsElements)
{
    const TestSupport::ClipboardKept clipboardKept;
    const std::vector<QStringList> formats = FormatRows();
    ASSERT_FALSE(formats.empty());
    const Elements documents[] = {
        {{QStringLiteral("8100"), QStringLiteral("512345")}, {QStringLiteral("8101"), QStringLiteral("5123456789")}},
        {{QStringLiteral("8101"), QStringLiteral("5123456789")},
         {QStringLiteral("21"), QStringLiteral("12345678")},
         {QStringLiteral("8100"), QStringLiteral("512345")}},
    };
    for (const Elements& set : documents) {
        const QByteArray lines = Document(set);
        const ToolVerdict tool = Tool("%SETTINGS\n" + lines);
        ASSERT_EQ(tool.exitCode, 0) << tool.message.toStdString();
        ASSERT_FALSE(tool.picture.isNull());
        for (std::size_t format = 0; format < formats.size(); ++format) {
            SCOPED_TRACE(Named(set).toStdString() + " after " + formats[format].join(QLatin1Char('+')).toStdString());
            BarcodeGS1128CouponWin* editor = OpenCoupon(Settings(lines));
            ASSERT_NE(editor, nullptr);
            clock.Advance(1000);
            Platform::DesktopPopupMenu* menu = FormatMenu(editor);
            const QString own = menu->SelectedRowText();
            ASSERT_GE(menu->SelectedRowIndex(), static_cast<std::int64_t>(formats.size())) << own.toStdString();
            const QString opened = EditorHarness::PanelState(*editor);

            menu->SetSelectedRowIndex(static_cast<std::int64_t>(format));
            clock.Advance(1000);
            QStringList identifiers;
            for (const auto& element : editor->Encoder()->ElementStrings) {
                identifiers << element->ApplicationIdentifier();
            }
            EXPECT_EQ(identifiers, formats[format]) << "the format row's elements";
            // Written under the format row: the document takes its elements.
            const ToolVerdict ofFormat =
                Tool(Taken(Save(editor, QStringLiteral("FileSaveAsEPS"), QStringLiteral("format.eps"))));
            EXPECT_EQ(ofFormat.exitCode, 0) << ofFormat.message.toStdString();
            std::int64_t back = -1;
            for (std::int64_t row = 0; row < menu->RowCount(); ++row) {
                if (menu->RowTextAt(row) == own) back = row;
            }
            if (back < 0) {
                ADD_FAILURE() << "the document's row is gone";
                editor->close();
                continue;
            }
            menu->SetSelectedRowIndex(back);
            clock.Advance(1000);
            EXPECT_EQ(editor->ErrorMessage().toStdString(), "");
            EXPECT_EQ(EditorHarness::PanelState(*editor).toStdString(), opened.toStdString());

            ASSERT_TRUE(editor->RunMenuHandler(QStringLiteral("EditCopyPicture")));
            const QImage copied = QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32);
            const QImage png =
                QImage::fromData(Taken(Save(editor, QStringLiteral("FileSaveAsPNG"), QStringLiteral("own.png"))))
                    .convertToFormat(QImage::Format_RGB32);
            const ToolVerdict ofEPS =
                Tool(Taken(Save(editor, QStringLiteral("FileSaveAsEPS"), QStringLiteral("own.eps"))));
            EXPECT_EQ(ofEPS.exitCode, 0) << ofEPS.message.toStdString();
            EXPECT_EQ(TestSupport::Differing(copied, tool.picture), 0) << "the copied picture";
            EXPECT_EQ(TestSupport::Differing(png, tool.picture), 0) << "the PNG";
            EXPECT_EQ(TestSupport::Differing(ofEPS.picture, tool.picture), 0) << "the tool's picture of the EPS";
            const TestSupport::Decoded read = CompanionRead(png);
            EXPECT_EQ(read.symbologyIdentifier.toStdString(), "]C1");
            EXPECT_EQ(read.text.toStdString(), ElementString(set).toStdString());
            editor->close();

            const auto stored = Preferences::GS1_128_Coupon_Settings();
            ASSERT_NE(stored, nullptr);
            const ToolVerdict ofStored = Tool(stored->ToString());
            EXPECT_EQ(ofStored.exitCode, 0) << ofStored.message.toStdString();
            EXPECT_EQ(TestSupport::Differing(ofStored.picture, tool.picture), 0) << "the stored settings' picture";
            BarcodeGS1128CouponWin* next = OpenCoupon();
            ASSERT_NE(next, nullptr);
            clock.Advance(1000);
            EXPECT_EQ(FormatMenu(next)->SelectedRowText().toStdString(), own.toStdString()) << "the next editor";
            next->close();
        }
    }
}

TEST(CouponElementSetsSample, AnyPeriodOfTurnsTakesEverySetOnce)
{
    EXPECT_EQ(TestSupport::SampleFault(kStride), "");
}

} // namespace
