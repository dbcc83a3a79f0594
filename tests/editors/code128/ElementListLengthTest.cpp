// A list of element strings past what a GS1-128 symbol carries: the
// refusal counts every element of the list, in the encoder, in the render
// tool's words and as each editor with an element list shows them; a long
// refused list opens refused, its preview telling the refusal without the
// picture of the symbol it would make.
#include "editors/support/EditorHarness.h"

#include "catalogue/DocumentVerdict.h"
#include "catalogue/Generators.h"
#include "editor/preview/ZephralPreview.h"
#include "editors/code128/BarcodeGS1128CouponWin.h"
#include "editors/code128/BarcodeGS1128Win.h"
#include "editors/code128/BarcodeSSCC18Win.h"
#include "engine/ArtisticLayer.h"
#include "engine/BarcodeSettings.h"
#include "gs1/ApplicationIdentifierMetadata.h"
#include "platform/Errors.h"
#include "symbologies/common/LinearLimits.h"

#include <QFile>
#include <QImage>

#include <fstream>
#include <string>
#include <vector>

namespace {

using Zephral::ApplicationIdentifierMetadata;

struct Element {
    QString ai;
    QString data;
};

// An element of that many letters (digits for a numeric AI), within the
// length the AI table gives its data field.
Element Letters(const char* ai, qsizetype count, char letter = 'Q')
{
    const QString identifier = QString::fromLatin1(ai);
    const auto metadata = ApplicationIdentifierMetadata::Lookup(identifier);
    const bool numeric = metadata && metadata->IsNumeric();
    if (metadata) {
        EXPECT_LE(count, metadata->MaximumFieldLength()) << ai << " holds fewer characters";
    }
    return {identifier, QString(count, numeric ? QLatin1Char('7') : QLatin1Char(letter))};
}

Element Written(const char* ai, const char* data)
{
    return {QString::fromLatin1(ai), QString::fromLatin1(data)};
}

// The characters of AIs and data the symbol would carry.
qsizetype Characters(const std::vector<Element>& elements)
{
    qsizetype characters = 0;
    for (const Element& element : elements) characters += element.ai.size() + element.data.size();
    return characters;
}

QByteArray Lines(const QByteArray& head, const std::vector<Element>& elements)
{
    QByteArray lines = head;
    for (const Element& element : elements) {
        lines += "% Element Application Identifier: " + element.ai.toLatin1() +
                 "\n% Element Data Field: " + element.data.toLatin1() + "\n% Element Display Text: (" +
                 element.ai.toLatin1() + ")" + element.data.toLatin1() + "\n";
    }
    return lines;
}

const QByteArray kGS1128 = "% Symbology: GS1-128\n";
const QByteArray kSSCC18 = "% Symbology: GS1-128\n% SSCC-18: Yes\n";
const QByteArray kCoupon = "% Symbology: UPC-A Plus GS1-128\n% Value: 036000291452\n";

// The words of the length refusal.
QString LengthWords(qsizetype characters)
{
    return QStringLiteral("A GS1-128 symbol carries at most 48 characters of application identifiers and data; "
                          "these element strings have %1.")
        .arg(characters);
}

// A field of the process's status in kB (VmHWM, the peak resident memory
// since ResetPeakMemory; VmRSS, the memory resident now); -1 where the
// system does not tell.
qint64 StatusKB(const char* field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string prefix = std::string(field) + ":";
    while (std::getline(status, line)) {
        if (line.rfind(prefix, 0) == 0) return std::stoll(line.substr(prefix.size()));
    }
    return -1;
}

// Where the system takes it, the peak starts again from the memory resident
// now; else it stays the process's, which bounds the growth from above.
void ResetPeakMemory()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

class ElementListLengthTest : public EditorHarness::Harness {};

TEST_F(ElementListLengthTest, TheRefusalCountsEveryElementOfTheListInTheEncoderTheToolAndTheEditor)
{
    struct Case {
        const char* name;
        EditorPanel::EditorRecord record;
        QByteArray head;
        std::vector<Element> elements;
    };
    const auto gs1 = EditorPanel::RecordOf<BarcodeGS1128Win>();
    const auto sscc = EditorPanel::RecordOf<BarcodeSSCC18Win>();
    const auto coupon = EditorPanel::RecordOf<BarcodeGS1128CouponWin>();
    const Element first = Written("00", "106141411234567897");
    const Element second = Written("00", "006141410000000012");
    const std::vector<Case> cases = {
        // One past the capacity, the last element passing it.
        {"GS1-128, 49", gs1, kGS1128, {Letters("10", 20), Letters("21", 20), Letters("91", 3)}},
        // Past it from the fourth element of five on.
        {"GS1-128, 68",
         gs1,
         kGS1128,
         {Letters("91", 2), Letters("92", 14), Letters("93", 14), Letters("94", 14), Letters("95", 14)}},
        {"GS1-128, 116",
         gs1,
         kGS1128,
         {Letters("91", 2), Letters("92", 14), Letters("93", 14), Letters("94", 14), Letters("95", 14),
          Letters("96", 14), Letters("97", 14), Letters("98", 14)}},
        {"SSCC-18, 68",
         sscc,
         kSSCC18,
         {first, second, Letters("91", 2, 'A'), Letters("92", 2, 'A'), Letters("93", 2, 'A'), Letters("94", 2, 'A'),
          Letters("95", 2, 'A'), Letters("96", 2, 'A'), Letters("97", 2, 'A')}},
        {"SSCC-18, 198",
         sscc,
         kSSCC18,
         {first, Letters("91", 20), Letters("92", 20), Letters("93", 20), Letters("94", 20), Letters("95", 20),
          Letters("96", 20), Letters("97", 20), Letters("98", 22)}},
        {"coupon, 64",
         coupon,
         kCoupon,
         {Written("8101", "1234567890"), Letters("21", 20), Written("8100", "712345"), Written("8102", "07"),
          Letters("21", 10)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const qsizetype characters = Characters(c.elements);
        ASSERT_GT(characters, LinearLimits::GS1128DataCharacters);
        const QString words = LengthWords(characters);
        const QByteArray lines = Lines(c.head, c.elements);

        // The encoder reading the settings refuses them so.
        const auto settings = Settings(lines);
        ASSERT_NE(settings, nullptr);
        QString encoder;
        try {
            auto layer = std::make_shared<ArtisticLayer>(Zephral::BarcodeGenerator(DocumentVerdict::KindOf(*settings)));
            layer->SetSettings(settings);
        } catch (const Platform::RuntimeException& refused) {
            encoder = refused.Message();
        }
        EXPECT_EQ(encoder, words);

        // The render tool, and its judgement in this process.
        const ToolVerdict tool = Tool("%SETTINGS\n" + lines);
        EXPECT_EQ(tool.exitCode, 2);
        EXPECT_TRUE(tool.message.endsWith(words)) << tool.message.toStdString();
        const auto judged = DocumentVerdict::Judged(settings);
        ASSERT_TRUE(judged);
        EXPECT_TRUE(judged->message.endsWith(words)) << judged->message.toStdString();

        // The editor opened with the document, and its preview.
        StandardEditorWindow* editor = Open(c.record, Settings(lines));
        ASSERT_NE(editor, nullptr);
        clock.Advance(1000);
        EXPECT_EQ(editor->PanelDescription().windowClass, c.record.description.windowClass);
        EXPECT_TRUE(editor->ErrorMessage().contains(words)) << editor->ErrorMessage().toStdString();
        ZephralPreview::ZephralPreview* preview = editor->GetZephralPreview();
        ASSERT_NE(preview, nullptr);
        EXPECT_TRUE(preview->ErrorMessage().contains(words)) << preview->ErrorMessage().toStdString();
        editor->close();
    }
}

// Two hundred elements, as a user's EPS file opened from the desktop: the
// SSCC-18 editor opens refused in the tool's words and its preview tells the
// refusal without making the picture of the refused symbol, whose bars grow
// with the list (2 GB of pixels here).
TEST_F(ElementListLengthTest, ALongRefusedDocumentOpensRefusedWithoutThePictureOfItsSymbol)
{
    std::vector<Element> elements{Written("00", "106141411234567897")};
    const char* letters[] = {"91", "92", "93", "94", "95", "96", "97", "98", "99"};
    for (int i = 1; i < 200; ++i) elements.push_back(Letters(letters[i % 9], 2, 'A'));
    const QByteArray lines = Lines(kSSCC18, elements);
    const QString path = dir.filePath(QStringLiteral("long.eps"));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("%!PS-Adobe-3.0 EPSF-3.0\n%%Creator: Tessaly 26.2\n%%EndComments\n\n%SETTINGS\n" + lines +
                   "\n0 0 moveto\n");
    }
    const ToolVerdict tool = Tool("%SETTINGS\n" + lines);
    ASSERT_EQ(tool.exitCode, 2);
    const QString words = LengthWords(20 + 199 * 4);
    EXPECT_TRUE(tool.message.endsWith(words)) << tool.message.toStdString();

    ResetPeakMemory();
    const qint64 before = StatusKB("VmRSS");
    StandardEditorWindow* editor = Reopen(path);
    ASSERT_NE(editor, nullptr);
    clock.Advance(1000);
    const qint64 peak = StatusKB("VmHWM");
    EXPECT_EQ(editor->PanelDescription().windowClass,
              EditorPanel::RecordOf<BarcodeSSCC18Win>().description.windowClass);
    // The tool's words, begun as a sentence.
    QString sentence = tool.message;
    sentence[0] = sentence[0].toUpper();
    EXPECT_TRUE(editor->ErrorMessage().startsWith(sentence)) << editor->ErrorMessage().toStdString();
    ZephralPreview::ZephralPreview* preview = editor->GetZephralPreview();
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->ErrorMessage(), editor->ErrorMessage());
    EXPECT_EQ(preview->DimensionsDisplayValue(), QString()) << "nothing measured beside the error";
    // The preview as painted: the error's grey words on white, no black bar.
    preview->repaint();
    const QImage shown = preview->grab().toImage();
    int black = 0, grey = 0;
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            const int gray = qGray(shown.pixel(x, y));
            black += gray < 40;
            grey += gray >= 40 && gray < 160;
        }
    }
    EXPECT_EQ(black, 0);
    EXPECT_GT(grey, 0) << "the error's words drawn";
    if (before > 0 && peak > 0) {
        // The refused symbol's picture alone would take 2 GB.
        EXPECT_LT(peak - before, 1024 * 1024) << "kB more resident at the opening's peak";
    }
    editor->close();
}

} // namespace
