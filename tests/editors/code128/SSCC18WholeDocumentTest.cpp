// The SSCC-18 editor as a view of its whole document. Documents of an SSCC
// (00) beside other elements, made from the AI table and the editor table:
// each order of their elements, a refused (00) at each place, a second
// valid (00), the editor's own empty-field (00), none at all; each opened,
// closed, or closed after Drop Refused Entry, then a new editor. The render
// tool's picture is the oracle: where the tool draws a document, the
// editor's preview and each file it writes (PNG, the EPS artwork through
// Ghostscript, PDF, BMP, TIFF) read with zxing-cpp as the tool's picture
// does, the PNG in the same pixels, and the EPS's settings block draws that
// picture; where it refuses one, the editor writes nothing. Closing keeps
// every valid element and a valid (00), in their order, the SSCC first, and
// stores what the tool draws; the next editor opens it unrefused.
#include "editors/support/EditorHarness.h"

#include "catalogue/DocumentVerdict.h"
#include "editor/preview/ZephralPreview.h"
#include "editors/RegisterEditors.h"
#include "engine/ArtisticLayer.h"
#include "engine/BarcodeSettings.h"
#include "engine/PictureFunctions.h"
#include "engine/SettingsText.h"
#include "gs1/ApplicationIdentifierMetadata.h"
#include "gs1/GS1ElementString.h"
#include "platform/Picture.h"
#include "settings/Preferences.h"
#include "support/ApplicationFonts.h"
#include "support/Oracles.h"
#include "support/TableTurn.h"
#include "support/TestSupport.h"
#include "symbologies/common/ElementStringSettings.h"

#include <QCoreApplication>
#include <QFile>
#include <QPainter>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

namespace {

using Zephral::ApplicationIdentifierMetadata;

const QString kIdentifier = QStringLiteral("Element Application Identifier");
const QString kDataField = QStringLiteral("Element Data Field");
const QString kDisplayText = QStringLiteral("Element Display Text");
const QString kSSCC = QStringLiteral("00");

// An element as written: its identifier, its data, its display text.
struct Element {
    QString identifier;
    QString data;
    QString display;
    bool operator==(const Element& other) const { return identifier == other.identifier && data == other.data; }
};
using Elements = std::vector<Element>;

Element Written(const QString& identifier, const QString& data)
{
    return {identifier, data, GS1ElementString(identifier, data, {}).DisplayText()};
}

std::string Named(const Elements& elements)
{
    QString named;
    for (const Element& element : elements) named += QStringLiteral("(%1)%2 ").arg(element.identifier, element.data);
    return named.trimmed().toStdString();
}

Elements ElementsOf(const BarcodeSettings& settings)
{
    Elements elements;
    for (const auto& element : SettingsText::ReadElementStrings(settings))
        elements.push_back({element->ApplicationIdentifier(), element->DataField(), element->DisplayText()});
    return elements;
}

// The GS1 check digit of the digits, by the rule's arithmetic: weights 3
// and 1 from the right.
QChar CheckDigit(const QString& digits)
{
    int sum = 0;
    for (qsizetype i = 0; i < digits.size(); ++i) {
        const int weight = (digits.size() - i) % 2 == 1 ? 3 : 1;
        sum += weight * digits.at(i).digitValue();
    }
    return QChar(u'0' + (10 - sum % 10) % 10);
}

// A picture on white with a margin about it, as a print of it shows it.
QImage OnWhite(const QImage& picture)
{
    if (picture.isNull()) return picture;
    const int margin = 20;
    QImage white(picture.size() + QSize(2 * margin, 2 * margin), QImage::Format_RGB32);
    white.fill(Qt::white);
    QPainter painter(&white);
    painter.drawImage(margin, margin, picture);
    painter.end();
    return white;
}

enum class Way { Opened, Closed, Dropped };

const char* WayName(Way way)
{
    return way == Way::Opened ? "opened" : way == Way::Closed ? "closed" : "Drop, closed";
}

// One row of the table: the outputs that agree with the tool's picture of
// the document shown, of how many; the valid elements kept and lost; the
// valid SSCC kept.
struct Row {
    int agreeing = 0;
    int outputs = 0;
    int kept = 0;
    int lost = 0;
    bool ssccKept = true;
    std::string drop;
};

// The regular run takes one case in kPeriod.
constexpr std::size_t kPeriod = 24;

class SSCC18WholeDocumentTest : public EditorHarness::Harness {
protected:
    void SetUp() override
    {
        Harness::SetUp();
        // The faces the application registers at start-up, which the render tool has too.
        TestSupport::ReloadApplicationFonts();
    }
    const EditorPanel::EditorRecord& Record()
    {
        // The editor table's editor whose documents are marked SSCC-18.
        for (const EditorPanel::EditorRecord& record : Editors::EditorRecords()) {
            for (const auto& entry : record.description.editorEntries) {
                if (entry.key == QLatin1String("SSCC-18") && entry.value == QLatin1String("Yes")) return record;
            }
        }
        ADD_FAILURE() << "no SSCC-18 editor";
        return Editors::EditorRecords().front();
    }
    std::shared_ptr<BarcodeSettings> Restarted(const EditorPanel::EditorRecord& record)
    {
        prefs.reset();
        prefs = std::make_unique<EditorTests::TestPreferences>(prefsDir.filePath(QStringLiteral("prefs.json")));
        return BarcodeSettings::FromBase64(
            Preferences::Prefs()->StringValue(record.description.preferenceKey).toLatin1());
    }
    static void Closed(StandardEditorWindow* editor)
    {
        editor->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // The elements of the documents: the editor's own empty-field SSCC, two
    // SSCCs of the AI table's length with their check digits worked out, the
    // second written with another check digit as the editor writes a typed
    // one (spaces in its display text), and the first two AIs of letters of
    // the AI table that the tool draws after an SSCC; beside the entries of
    // the editor's fresh document.
    struct Pool {
        BarcodeSettings base;
        Element empty, valid, other, refused, a, b;
    };
    Pool pool;
    void MakePool(const EditorPanel::EditorRecord& record)
    {
        pool.base = DrawnFreshDocument(record);
        const Elements own = ElementsOf(pool.base);
        ASSERT_EQ(own.size(), 1u) << pool.base.ToString().toStdString();
        ASSERT_EQ(own.front().identifier, kSSCC);
        SettingsText::RemoveElementStrings(pool.base);
        pool.empty = own.front();
        const auto sscc = ApplicationIdentifierMetadata::Lookup(kSSCC);
        ASSERT_TRUE(sscc);
        const qsizetype digits = sscc->MinimumFieldLength() - 1;
        QString first, second;
        for (qsizetype i = 0; i < digits; ++i) {
            first += QChar(char16_t(u'0' + (i + 1) % 10));
            second += QChar(char16_t(u'0' + (digits - i + 5) % 10));
        }
        pool.valid = Written(kSSCC, first + CheckDigit(first));
        pool.other = Written(kSSCC, second + CheckDigit(second));
        QString wrong = pool.other.data;
        wrong.back() = QChar(u'0' + (wrong.back().digitValue() + 1) % 10);
        pool.refused = {kSSCC, wrong, QStringLiteral("(00)%1 %2 %3").arg(wrong.left(1), wrong.mid(1, 7), wrong.mid(8))};
        ASSERT_TRUE(Draws({pool.valid}));
        ASSERT_TRUE(Draws({pool.other}));
        ASSERT_FALSE(Draws({pool.refused}));
        Elements letters;
        for (int n = 1; n < 100 && letters.size() < 2; ++n) {
            const QString ai = QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
            const auto metadata = ApplicationIdentifierMetadata::Lookup(ai);
            if (!metadata || metadata->IsNumeric() || metadata->MaximumFieldLength() < 4) continue;
            const Element element = Written(ai, letters.empty() ? QStringLiteral("AB12") : QStringLiteral("XY34"));
            if (Draws({pool.valid, element})) letters.push_back(element);
        }
        ASSERT_EQ(letters.size(), 2u);
        pool.a = letters[0];
        pool.b = letters[1];
    }
    bool Draws(const Elements& elements) { return !DocumentVerdict::Judged(With(pool.base, elements)); }
    std::shared_ptr<BarcodeSettings> With(const BarcodeSettings& base, const Elements& elements)
    {
        auto document = std::make_shared<BarcodeSettings>(base);
        for (const Element& element : elements) {
            document->Add(kIdentifier, element.identifier);
            document->Add(kDataField, element.data);
            document->Add(kDisplayText, element.display);
        }
        return document;
    }
    // The text of the tool's picture of the settings; nullopt where it draws none.
    std::optional<QString> ToolText(const QByteArray& settings, QImage* picture = nullptr)
    {
        const ToolVerdict tool = Tool(settings);
        if (tool.exitCode != 0 || tool.picture.isNull()) return std::nullopt;
        if (picture) *picture = tool.picture;
        return TestSupport::DecodeOne(tool.picture).text;
    }
    // Each output of the editor against the tool's picture of the document
    // it shows: the agreeing ones, of how many.
    std::pair<int, int> Agreeing(StandardEditorWindow* editor, const BarcodeSettings& document)
    {
        QImage picture;
        const std::optional<QString> text = ToolText(document.ToString(), &picture);
        int agreeing = 0, outputs = 0;
        const auto count = [&](bool agrees, const char* what) {
            ++outputs;
            agreeing += agrees;
            EXPECT_TRUE(agrees) << what << " against the tool's picture ("
                                << (text ? text->toStdString() : std::string("refused")) << ")\n"
                                << document.ToString().toStdString();
        };
        // What the preview draws, four times finer than on a screen.
        ZephralPreview::ZephralPreview* preview = editor->GetZephralPreview();
        EXPECT_NE(preview, nullptr);
        const bool showsError = !preview || !preview->ErrorMessage().isEmpty();
        const std::shared_ptr<ArtisticLayer> layer = preview ? preview->PreviewFinishing() : nullptr;
        const std::shared_ptr<Platform::Picture> shown =
            layer && !showsError ? PictureFunctions::BarcodePreview(layer, 4 * preview->ScaleFactor()) : nullptr;
        if (text) {
            count(editor->ErrorMessage().isEmpty() && shown &&
                      TestSupport::DecodeOne(OnWhite(shown->Image())).text == *text,
                  "the preview");
        } else {
            count(!editor->ErrorMessage().isEmpty() && showsError, "the preview's refusal");
        }
        for (const char* command :
             {"FileSaveAsPNG", "FileSaveAsEPS", "FileSaveAsPDF", "FileSaveAsBMP", "FileSaveAsTIFF"}) {
            const QString kind = QString::fromLatin1(command).mid(10).toLower();
            const QString path = Save(editor, QString::fromLatin1(command), QStringLiteral("written.") + kind);
            if (!text) {
                count(path.isEmpty(), command);
            } else if (path.isEmpty()) {
                count(false, command);
            } else if (kind == QLatin1String("png")) {
                count(TestSupport::Differing(QImage(path).convertToFormat(QImage::Format_RGB32), picture) == 0,
                      command);
            } else if (kind == QLatin1String("eps") || kind == QLatin1String("pdf")) {
                // The artwork as printed; the EPS's settings block as the tool draws it.
                const QImage gsPicture = OnWhite(TestSupport::GhostscriptPicture(path, 400));
                bool agrees = TestSupport::DecodeOne(gsPicture).text == *text;
                if (kind == QLatin1String("eps")) {
                    QFile file(path);
                    agrees = agrees && file.open(QIODevice::ReadOnly) && ToolText(file.readAll()) == text;
                }
                count(agrees, command);
            } else {
                count(TestSupport::DecodeOne(OnWhite(QImage(path))).text == *text, command);
            }
            if (!path.isEmpty()) QFile::remove(path);
        }
        return {agreeing, outputs};
    }
};

TEST_F(SSCC18WholeDocumentTest, EachDocumentIsDrawnAsTheToolDrawsItAndClosingKeepsItsValidElements)
{
    // Whole with TESSALY_SSCC_TABLE (which prints the table), else one case
    // in kPeriod, turning with the commit.
    const bool whole = std::getenv("TESSALY_SSCC_TABLE") != nullptr;
    TestSupport::TableSample sample(kPeriod, whole);
    SCOPED_TRACE(TestSupport::TableTurnTrace());
    const EditorPanel::EditorRecord& record = Record();
    ASSERT_NO_FATAL_FAILURE(MakePool(record));
    const auto& [base, empty, valid, other, refused, a, b] = pool;
    const auto draws = [&](const Elements& elements) { return Draws(elements); };

    // The documents: each order of a set, and a refused (00) at each place of each order.
    std::vector<Elements> documents;
    const auto orders = [&](Elements set) {
        std::sort(set.begin(), set.end(),
                  [](const Element& x, const Element& y) { return x.identifier + x.data < y.identifier + y.data; });
        do {
            documents.push_back(set);
        } while (std::next_permutation(set.begin(), set.end(), [](const Element& x, const Element& y) {
            return x.identifier + x.data < y.identifier + y.data;
        }));
    };
    const auto refusedAtEachPlace = [&](const Elements& set) {
        const std::size_t from = documents.size();
        orders(set);
        const std::vector<Elements> ordered(documents.begin() + std::ptrdiff_t(from), documents.end());
        documents.resize(from);
        for (const Elements& order : ordered) {
            for (std::size_t place = 0; place <= order.size(); ++place) {
                Elements with = order;
                with.insert(with.begin() + std::ptrdiff_t(place), refused);
                documents.push_back(with);
            }
        }
    };
    orders({valid, a, b});
    orders({empty, a});
    orders({valid, other, a});
    refusedAtEachPlace({valid, a, b});
    refusedAtEachPlace({a, b});
    orders({a, b});

    int taken = 0;
    for (const Elements& elements : documents) {
        const auto document = With(base, elements);
        const bool drawn = draws(elements);
        // What closing keeps: a document the tool draws as it stands; else
        // every valid element in its order, the first SSCC moved first, the
        // editor's empty-field SSCC first where the document holds none.
        Elements validOnes;
        for (const Element& element : elements) {
            if (!(element == refused)) validOnes.push_back(element);
        }
        Elements expected = validOnes;
        if (!drawn) {
            const auto sscc =
                std::find_if(expected.begin(), expected.end(), [&](const Element& e) { return e.identifier == kSSCC; });
            if (sscc == expected.end()) {
                expected.insert(expected.begin(), empty);
            } else {
                std::rotate(expected.begin(), sscc, sscc + 1);
            }
        }
        ASSERT_TRUE(draws(expected)) << Named(expected);
        const bool holdsSSCC =
            std::any_of(validOnes.begin(), validOnes.end(), [&](const Element& e) { return e.identifier == kSSCC; });
        for (const Way way : {Way::Opened, Way::Closed, Way::Dropped}) {
            if (!sample.Next()) continue;
            ++taken;
            const std::string name = Named(elements) + ", " + WayName(way);
            SCOPED_TRACE(name);
            Row row;
            StandardEditorWindow* editor = Open(record, document);
            ASSERT_NE(editor, nullptr);
            clock.Advance(1000);
            EXPECT_EQ(editor->ErrorMessage().isEmpty(), drawn) << editor->ErrorMessage().toStdString();
            if (way == Way::Opened) {
                std::tie(row.agreeing, row.outputs) = Agreeing(editor, *document);
                Closed(editor);
                Restarted(record);
            } else {
                if (way == Way::Dropped && !editor->HasMenuHandler(QStringLiteral("EditDropRefusedEntry"))) {
                    row.drop = drawn ? "nothing to drop" : "not offered";
                } else if (way == Way::Dropped) {
                    const QString words = editor->ErrorMessage();
                    const bool ended = editor->RunMenuHandler(QStringLiteral("EditDropRefusedEntry"));
                    clock.Advance(1000);
                    // Its answer is whether the refusal it named is gone.
                    EXPECT_EQ(ended, editor->ErrorMessage() != words) << editor->ErrorMessage().toStdString();
                    EXPECT_EQ(editor->ErrorMessage().toStdString(), "") << "what is left draws";
                    row.drop = std::string(ended ? "true" : "false") +
                               (editor->ErrorMessage().isEmpty() ? ", drawn" : ", refused");
                    // The document as Drop left it, drawn by the editor as the tool draws it.
                    const auto left = editor->GetFinishing()->SavedSettings();
                    EXPECT_EQ(Named(ElementsOf(*left)), Named(expected));
                }
                Closed(editor);
                const auto stored = Restarted(record);
                ASSERT_TRUE(stored);
                const auto verdict = DocumentVerdict::Judged(stored);
                EXPECT_FALSE(verdict) << "the tool draws what is stored: " << verdict->message.toStdString() << "\n"
                                      << stored->ToString().toStdString();
                const Elements got = ElementsOf(*stored);
                EXPECT_EQ(Named(got), Named(expected)) << stored->ToString().toStdString();
                for (const Element& element : validOnes)
                    ++(std::find(got.begin(), got.end(), element) != got.end() ? row.kept : row.lost);
                // A valid SSCC the document held is what the symbol begins with.
                row.ssccKept =
                    !holdsSSCC ||
                    (!got.empty() && std::find(validOnes.begin(), validOnes.end(), got.front()) != validOnes.end() &&
                     got.front().identifier == kSSCC);
                EXPECT_TRUE(row.ssccKept) << Named(got);
                StandardEditorWindow* next = Open(record);
                ASSERT_NE(next, nullptr);
                clock.Advance(1000);
                EXPECT_EQ(next->ErrorMessage().toStdString(), "") << "the next editor opens unrefused";
                const auto nextDocument = next->GetFinishing()->SavedSettings();
                EXPECT_EQ(Named(ElementsOf(*nextDocument)), Named(expected));
                std::tie(row.agreeing, row.outputs) = Agreeing(next, *nextDocument);
                Closed(next);
                Restarted(record);
            }
            if (whole) {
                std::cout << Named(elements) << '\t' << WayName(way) << "\tas the tool " << row.agreeing << '/'
                          << row.outputs;
                if (way != Way::Opened) {
                    std::cout << "\tkept " << row.kept << "\tlost " << row.lost << "\tSSCC kept "
                              << (holdsSSCC ? (row.ssccKept ? "yes" : "no") : "-");
                }
                if (!row.drop.empty()) std::cout << "\tDrop " << row.drop;
                std::cout << '\n';
            }
        }
    }
    EXPECT_GT(taken, 0);
}

// A refused SSCC after the elements of another AI, the document holding no
// other: closing gives it way to the editor's own in its place, which
// leaves the document refused for its order (the tool says so), and then
// puts that SSCC first. What is stored is drawn, every other element kept.
TEST_F(SSCC18WholeDocumentTest, ClosingGoesOnUntilTheToolDrawsTheDocument)
{
    const EditorPanel::EditorRecord& record = Record();
    ASSERT_NO_FATAL_FAILURE(MakePool(record));
    int cases = 0;
    for (const Elements& others : {Elements{pool.a}, Elements{pool.a, pool.b}, Elements{pool.b, pool.a}}) {
        for (std::size_t place = 1; place <= others.size(); ++place) {
            Elements elements = others;
            elements.insert(elements.begin() + std::ptrdiff_t(place), pool.refused);
            SCOPED_TRACE(Named(elements));
            Elements givenWay = elements;
            givenWay[place] = pool.empty;
            ASSERT_FALSE(Draws(givenWay)) << "the SSCC given way to still stands after another element";
            Elements expected = others;
            expected.insert(expected.begin(), pool.empty);
            ASSERT_TRUE(Draws(expected));
            ++cases;
            StandardEditorWindow* editor = Open(record, With(pool.base, elements));
            ASSERT_NE(editor, nullptr);
            clock.Advance(1000);
            EXPECT_FALSE(editor->ErrorMessage().isEmpty()) << "opened refused";
            Closed(editor);
            const auto stored = Restarted(record);
            ASSERT_TRUE(stored);
            const auto verdict = DocumentVerdict::Judged(stored);
            EXPECT_FALSE(verdict) << verdict->message.toStdString() << "\n" << stored->ToString().toStdString();
            EXPECT_EQ(Named(ElementsOf(*stored)), Named(expected));
            QImage stand, drawn;
            ASSERT_TRUE(ToolText(stored->ToString(), &drawn));
            ASSERT_TRUE(ToolText(With(pool.base, expected)->ToString(), &stand));
            EXPECT_EQ(TestSupport::Differing(drawn, stand), 0) << "the tool's picture of what is stored";
        }
    }
    EXPECT_GT(cases, 0);
}

TEST(SSCC18WholeDocumentSample, AnyPeriodOfTurnsTakesEveryCaseOnce)
{
    EXPECT_EQ(TestSupport::SampleFault(kPeriod), "");
}

} // namespace
