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
#include "editors/support/ElementLists.h"

#include "catalogue/DocumentVerdict.h"
#include "editor/preview/ZephralPreview.h"
#include "editors/RegisterEditors.h"
#include "engine/ArtisticLayer.h"
#include "engine/BarcodeSettings.h"
#include "engine/PictureFunctions.h"
#include "engine/SettingsText.h"
#include "gs1/ApplicationIdentifierMetadata.h"
#include "gs1/GS1ElementString.h"
#include "platform/Errors.h"
#include "platform/Picture.h"
#include "settings/Preferences.h"
#include "support/ApplicationFonts.h"
#include "support/Oracles.h"
#include "support/TableTurn.h"
#include "support/TestSupport.h"
#include "symbologies/common/ElementStringSettings.h"
#include "symbologies/common/LinearLimits.h"

#include <QCoreApplication>
#include <QFile>
#include <QPainter>

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <iostream>
#include <iterator>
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

using ElementLists::Named;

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

// The symbol's capacity in characters of identifiers and data, and what
// the elements hold of them.
constexpr qsizetype kCapacity = LinearLimits::GS1128DataCharacters;

qsizetype Characters(const Elements& elements)
{
    qsizetype characters = 0;
    for (const Element& element : elements) characters += element.identifier.size() + element.data.size();
    return characters;
}

int SSCCs(const Elements& elements)
{
    return int(std::count_if(elements.begin(), elements.end(), [](const Element& e) { return e.identifier == kSSCC; }));
}

// The elements a symbol carries as zxing-cpp reads them: each identifier
// and its data, in order (the separators after a variable length left out).
QString Carried(const Elements& elements)
{
    QString carried;
    for (const Element& element : elements) carried += element.identifier + element.data;
    return carried;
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

enum class Way { Opened, Closed, Dropped, Typed, Batch };

const char* WayName(Way way)
{
    switch (way) {
    case Way::Opened: return "opened";
    case Way::Closed: return "closed";
    case Way::Dropped: return "Drop, closed";
    case Way::Typed: return "typed, closed";
    case Way::Batch: return "batch of 3 rows";
    }
    return "";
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

// The regular run takes one case in kPeriod, of the table past the
// capacity one in kCapacityPeriod.
constexpr std::size_t kPeriod = 24;
constexpr std::size_t kCapacityPeriod = 48;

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
    // The elements of the documents: the editor's own empty-field SSCC, two
    // SSCCs of the AI table's length with their check digits worked out, the
    // second written with another check digit as the editor writes a typed
    // one (spaces in its display text), and the first two AIs of letters of
    // the AI table that the tool draws after an SSCC; beside the entries of
    // the editor's fresh document.
    struct Pool {
        BarcodeSettings base;
        Element empty, valid, other, refused, a, b, c, typed;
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
        // A third of letters, longer, and an SSCC of the digits reversed.
        for (int n = pool.b.identifier.toInt() + 1; n < 100 && pool.c.identifier.isEmpty(); ++n) {
            const QString ai = QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
            const auto metadata = ApplicationIdentifierMetadata::Lookup(ai);
            if (!metadata || metadata->IsNumeric() || metadata->MaximumFieldLength() < 10) continue;
            const Element element = Written(ai, QStringLiteral("ABCDEFGH12"));
            if (Draws({pool.valid, element})) pool.c = element;
        }
        ASSERT_FALSE(pool.c.identifier.isEmpty());
        QString reversed = first;
        std::reverse(reversed.begin(), reversed.end());
        pool.typed = Written(kSSCC, reversed + CheckDigit(reversed));
        ASSERT_TRUE(Draws({pool.typed}));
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
    TESSALY_SKIP_WITHOUT_PROGRAM("gs");
    // Whole with TESSALY_SSCC_TABLE (which prints the table), else one case
    // in kPeriod, turning with the commit.
    const bool whole = std::getenv("TESSALY_SSCC_TABLE") != nullptr;
    TestSupport::TableSample sample(kPeriod, whole);
    SCOPED_TRACE(TestSupport::TableTurnTrace());
    const EditorPanel::EditorRecord& record = Record();
    ASSERT_NO_FATAL_FAILURE(MakePool(record));
    const auto& [base, empty, valid, other, refused, a, b, c, typed] = pool;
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
        // The field's SSCC, the first (00): typed, a refused one becomes
        // valid, any other refused.
        const auto field =
            std::find_if(elements.begin(), elements.end(), [&](const Element& e) { return e.identifier == kSSCC; });
        for (const Way way : {Way::Opened, Way::Closed, Way::Dropped, Way::Typed}) {
            Elements closing = elements;
            if (way == Way::Typed) {
                if (field == elements.end()) continue;
                Element& edited = closing[std::size_t(field - elements.begin())];
                edited = edited == refused ? typed : refused;
                if (Characters(closing) > kCapacity) continue;
            }
            const bool drawnClosing = draws(closing);
            // What closing keeps: a document the tool draws as it stands; else
            // every valid element in its order, the first SSCC moved first, the
            // editor's empty-field SSCC first where the document holds none.
            Elements validOnes;
            for (const Element& element : closing) {
                if (!(element == refused)) validOnes.push_back(element);
            }
            Elements expected = validOnes;
            if (!drawnClosing) {
                const auto sscc = std::find_if(expected.begin(), expected.end(),
                                               [&](const Element& e) { return e.identifier == kSSCC; });
                if (sscc == expected.end()) {
                    expected.insert(expected.begin(), empty);
                } else {
                    std::rotate(expected.begin(), sscc, sscc + 1);
                }
            }
            ASSERT_TRUE(draws(expected)) << Named(expected);
            const bool holdsSSCC = std::any_of(validOnes.begin(), validOnes.end(),
                                               [&](const Element& e) { return e.identifier == kSSCC; });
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
                if (way == Way::Typed) {
                    auto* text = dynamic_cast<Platform::DesktopTextField*>(
                        editor->PanelValues().Widget(record.description.openingFocus));
                    ASSERT_NE(text, nullptr);
                    text->SetText(QString());
                    Type(text, closing[std::size_t(field - elements.begin())].display.mid(4));
                    clock.Advance(1000);
                    EXPECT_EQ(editor->ErrorMessage().isEmpty(), drawnClosing) << editor->ErrorMessage().toStdString();
                }
                if (way == Way::Dropped && !editor->HasMenuHandler(QStringLiteral("EditDropRefusedEntry"))) {
                    row.drop = drawn ? "nothing to drop" : "not offered";
                    EXPECT_TRUE(drawn) << "Drop is offered where closing ends the refusal";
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

// What a document past the capacity may keep, by the rule: its valid
// elements in their order, the first SSCC moved first (the editor's own
// empty-field one first where it holds none), then the fewest of the others
// left out that make it fit, a valid SSCC kept where another would do.
struct Keeping {
    Elements order;
    std::size_t count = 0;
    int ssccs = 0;
    // Whether the elements are such a choice: of the order, in it, the same
    // first, as many, with as many SSCCs, within the capacity.
    bool Takes(const Elements& got) const
    {
        if (got.size() != count || SSCCs(got) != ssccs || Characters(got) > kCapacity) return false;
        if (got.empty() || !(got.front() == order.front())) return false;
        std::size_t at = 0;
        for (const Element& element : got) {
            while (at < order.size() && !(order[at] == element)) ++at;
            if (at++ >= order.size()) return false;
        }
        return true;
    }
};

Keeping KeepingOf(const Elements& valid, const Element& empty)
{
    Keeping keeping;
    keeping.order = valid;
    const auto sscc = std::find_if(keeping.order.begin(), keeping.order.end(),
                                   [](const Element& e) { return e.identifier == kSSCC; });
    if (sscc == keeping.order.end()) {
        keeping.order.insert(keeping.order.begin(), empty);
    } else {
        std::rotate(keeping.order.begin(), sscc, sscc + 1);
    }
    const std::size_t others = keeping.order.size() - 1;
    for (std::size_t left = 0; left <= others && keeping.count == 0; ++left) {
        for (unsigned mask = 0; mask < (1u << others); ++mask) {
            if (std::size_t(std::popcount(mask)) != left) continue;
            Elements kept{keeping.order.front()};
            for (std::size_t e = 0; e < others; ++e) {
                if (!(mask & (1u << e))) kept.push_back(keeping.order[e + 1]);
            }
            if (Characters(kept) > kCapacity) continue;
            keeping.count = kept.size();
            keeping.ssccs = std::max(keeping.ssccs, SSCCs(kept));
        }
    }
    return keeping;
}

// The SSCC a batch row of these 17 digits carries, its check digit worked out.
Element RowElement(const QString& digits)
{
    return Written(kSSCC, digits + CheckDigit(digits));
}

// Documents past the symbol's capacity, of 3 to 6 elements: valid SSCCs,
// a second one, a refused one at each place, elements of letters; each
// opened, typed (the field's SSCC refused, or a refused one made valid),
// closed, Drop Refused Entry until the editor draws, or batched with 3
// rows, and the editor after it. The editor's encoder holds the whole
// document and refuses it as the tool does; what closing and Drop leave is
// what the tool draws, the most valid elements the rule keeps; a batch
// writes a row only where the tool draws the row's document.
TEST_F(SSCC18WholeDocumentTest, PastTheCapacityTheWholeDocumentIsHeldAndGivesWayByTheFewestElements)
{
    TESSALY_SKIP_WITHOUT_PROGRAM("gs");
    // Whole with TESSALY_SSCC_TABLE (which prints the table), else one case
    // in kCapacityPeriod, turning with the commit.
    const bool whole = std::getenv("TESSALY_SSCC_TABLE") != nullptr;
    TestSupport::TableSample sample(kCapacityPeriod, whole);
    SCOPED_TRACE(TestSupport::TableTurnTrace());
    const EditorPanel::EditorRecord& record = Record();
    ASSERT_NO_FATAL_FAILURE(MakePool(record));
    const auto& [base, empty, valid, other, refused, a, b, c, typed] = pool;
    const auto less = [](const Element& x, const Element& y) { return x.identifier + x.data < y.identifier + y.data; };
    std::vector<Elements> documents;
    const auto orders = [&](Elements set) {
        std::vector<Elements> made;
        std::sort(set.begin(), set.end(), less);
        do {
            made.push_back(set);
        } while (std::next_permutation(set.begin(), set.end(), less));
        return made;
    };
    const auto refusedAtEachPlace = [&](const std::vector<Elements>& ordered) {
        for (const Elements& order : ordered) {
            for (std::size_t place = 0; place <= order.size(); ++place) {
                Elements with = order;
                with.insert(with.begin() + std::ptrdiff_t(place), refused);
                documents.push_back(with);
            }
        }
    };
    for (const Elements& order : orders({valid, other, a, b})) documents.push_back(order);
    for (const Elements& order : orders({valid, other, c})) documents.push_back(order);
    refusedAtEachPlace(orders({valid, other}));
    refusedAtEachPlace(orders({valid, other, a}));
    refusedAtEachPlace(orders({valid, a, b, c}));
    refusedAtEachPlace(orders({a, b, c}));
    // Of six elements, each turn of one order.
    Elements turned{valid, a, other, b, c};
    std::vector<Elements> turns;
    for (std::size_t t = 0; t < turned.size(); ++t) {
        turns.push_back(turned);
        std::rotate(turned.begin(), turned.begin() + 1, turned.end());
    }
    refusedAtEachPlace(turns);
    std::erase_if(documents, [](const Elements& elements) { return Characters(elements) <= kCapacity; });
    // Three rows of SSCCs the tool draws alone.
    std::vector<Element> rows;
    for (const char* digits : {"00614141000000001", "30614141999999999", "00000000000000001"})
        rows.push_back(RowElement(QString::fromLatin1(digits)));
    for (const Element& row : rows) ASSERT_TRUE(Draws({row}));

    const auto isRefused = [&](const Element& e) { return e == refused; };
    const auto validOf = [&](const Elements& elements) {
        Elements kept;
        std::copy_if(elements.begin(), elements.end(), std::back_inserter(kept),
                     [&](const Element& e) { return !isRefused(e); });
        return kept;
    };
    // The element the field edits: the first SSCC, valid or not.
    const auto fieldPlace = [](const Elements& elements) {
        return std::find_if(elements.begin(), elements.end(), [](const Element& e) { return e.identifier == kSSCC; }) -
               elements.begin();
    };
    // Whether the tool draws the settings as the elements: the picture's
    // elements as zxing-cpp reads them.
    const auto drawsAs = [&](const BarcodeSettings& settings, const Elements& elements) {
        const std::optional<QString> text = ToolText(settings.ToString());
        return text && QString(*text).remove(QChar(0x1d)) == Carried(elements);
    };
    int taken = 0, lostInAll = 0, dropTrueRefused = 0, filesWrittenRefused = 0;
    for (const Elements& elements : documents) {
        const auto document = With(base, elements);
        ASSERT_GT(Characters(elements), kCapacity);
        const ToolVerdict tool = Tool(document->ToString());
        ASSERT_NE(tool.exitCode, 0) << "the tool refuses " << Named(elements);
        const bool onlyLength = std::none_of(elements.begin(), elements.end(), isRefused);
        if (onlyLength) {
            ASSERT_NE(tool.message.indexOf(QStringLiteral("these element strings have %1").arg(Characters(elements))),
                      -1)
                << tool.message.toStdString();
        }
        for (const Way way : {Way::Opened, Way::Typed, Way::Closed, Way::Dropped, Way::Batch}) {
            if (!sample.Next()) continue;
            ++taken;
            const std::string name = Named(elements) + ", " + WayName(way);
            SCOPED_TRACE(name);
            // The document the way closes: the field's SSCC typed refused,
            // or a refused one typed valid.
            Elements closing = elements;
            const std::ptrdiff_t field = fieldPlace(elements);
            if (way == Way::Typed)
                closing[std::size_t(field)] = isRefused(elements[std::size_t(field)]) ? typed : refused;
            const Elements validOnes = validOf(closing);
            const Keeping keeping = KeepingOf(validOnes, empty);
            ASSERT_GT(keeping.count, 0u);
            StandardEditorWindow* editor = Open(record, document);
            ASSERT_NE(editor, nullptr);
            clock.Advance(1000);
            EXPECT_NE(editor->ErrorMessage().toStdString(), "") << "refused as the tool refuses it";
            if (onlyLength) {
                // The tool's words, begun as a sentence.
                QString words = tool.message;
                words[0] = words[0].toUpper();
                EXPECT_TRUE(editor->ErrorMessage().startsWith(words)) << editor->ErrorMessage().toStdString();
            }
            // The encoder holds every element of the document, a refused
            // SSCC the field shows as written left out.
            Elements held = elements;
            if (isRefused(held[std::size_t(field)])) held.erase(held.begin() + field);
            EXPECT_EQ(Named(ElementsOf(*editor->Barcode()->SymbSettings())), Named(held)) << "the encoder's elements";
            Row row;
            int files = -1;
            if (way == Way::Opened) {
                std::tie(row.agreeing, row.outputs) = Agreeing(editor, *document);
                Closed(editor);
                Restarted(record);
            } else if (way == Way::Batch) {
                EditorHarness::RecordingWriter* writer = Writer(editor);
                ASSERT_NE(writer, nullptr);
                const std::size_t before = writer->saved.size();
                editor->VantrelStart();
                bool run = !writer->documentCheck || !writer->documentCheck();
                for (const Element& element : rows) {
                    EditorBatch::Entry entry;
                    entry.Barcode = element.data;
                    try {
                        if (run && writer->check) writer->check(entry);
                    } catch (const Platform::InvalidArgumentException&) {
                        run = false;
                    }
                }
                int drawnRows = 0;
                for (std::size_t r = 0; r < rows.size(); ++r) {
                    Elements rowElements = elements;
                    rowElements[std::size_t(field)] = rows[r];
                    drawnRows += Draws(rowElements);
                    EditorBatch::Entry entry;
                    entry.Barcode = rows[r].data;
                    const std::size_t was = writer->saved.size();
                    if (run && BatchRow(editor, entry) && writer->saved.size() > was) {
                        // What the file carries: the row's document, as the tool draws it.
                        EXPECT_TRUE(drawsAs(*writer->saved.back(), rowElements))
                            << writer->saved.back()->ToString().toStdString();
                        const Elements got = ElementsOf(*writer->saved.back());
                        for (const Element& element : validOf(rowElements))
                            ++(std::find(got.begin(), got.end(), element) != got.end() ? row.kept : row.lost);
                    }
                }
                files = int(writer->saved.size() - before);
                EXPECT_EQ(files, drawnRows) << "a row is written where the tool draws the row's document";
                filesWrittenRefused += files - drawnRows;
                Closed(editor);
                Restarted(record);
            } else {
                if (way == Way::Typed) {
                    auto* text = dynamic_cast<Platform::DesktopTextField*>(
                        editor->PanelValues().Widget(record.description.openingFocus));
                    ASSERT_NE(text, nullptr);
                    text->SetText(QString());
                    Type(text, closing[std::size_t(field)].display.mid(4));
                    clock.Advance(1000);
                    EXPECT_NE(editor->ErrorMessage().toStdString(), "") << "still refused";
                }
                if (way == Way::Dropped) {
                    // Each Drop's answer is whether what it leaves is drawn.
                    std::string drops;
                    for (int turn = 0; turn < 4 && !editor->ErrorMessage().isEmpty(); ++turn) {
                        if (!editor->HasMenuHandler(QStringLiteral("EditDropRefusedEntry"))) {
                            drops += "not offered";
                            break;
                        }
                        const bool ended = editor->RunMenuHandler(QStringLiteral("EditDropRefusedEntry"));
                        clock.Advance(1000);
                        const auto left = editor->GetFinishing()->SavedSettings();
                        const bool drawn = drawsAs(*left, ElementsOf(*left));
                        EXPECT_EQ(ended, drawn) << left->ToString().toStdString();
                        EXPECT_EQ(editor->ErrorMessage().isEmpty(), drawn) << editor->ErrorMessage().toStdString();
                        dropTrueRefused += ended && !drawn;
                        drops += std::string(drops.empty() ? "" : ", ") + (ended ? "true" : "false") +
                                 (drawn ? " drawn" : " refused");
                    }
                    row.drop = drops;
                    EXPECT_EQ(editor->ErrorMessage().toStdString(), "") << "Drop ends the refusal";
                    const Elements left = ElementsOf(*editor->GetFinishing()->SavedSettings());
                    EXPECT_TRUE(keeping.Takes(left)) << Named(left) << " of " << Named(keeping.order);
                }
                Closed(editor);
                const auto stored = Restarted(record);
                ASSERT_TRUE(stored);
                const Elements got = ElementsOf(*stored);
                EXPECT_TRUE(drawsAs(*stored, got)) << "the tool draws what is stored\n"
                                                   << stored->ToString().toStdString();
                EXPECT_TRUE(keeping.Takes(got)) << Named(got) << " of " << Named(keeping.order) << ", keeping "
                                                << keeping.count << " with " << keeping.ssccs << " SSCCs";
                for (const Element& element : validOnes)
                    ++(std::find(got.begin(), got.end(), element) != got.end() ? row.kept : row.lost);
                StandardEditorWindow* next = Open(record);
                ASSERT_NE(next, nullptr);
                clock.Advance(1000);
                EXPECT_EQ(next->ErrorMessage().toStdString(), "") << "the next editor opens unrefused";
                const auto nextDocument = next->GetFinishing()->SavedSettings();
                EXPECT_EQ(Named(ElementsOf(*nextDocument)), Named(got));
                std::tie(row.agreeing, row.outputs) = Agreeing(next, *nextDocument);
                Closed(next);
                Restarted(record);
            }
            // The valid elements no choice of the rule keeps.
            const int mustLose = way == Way::Opened || way == Way::Batch
                                     ? 0
                                     : int(validOnes.size() + (SSCCs(validOnes) == 0 ? 1 : 0) - keeping.count);
            lostInAll += row.lost - mustLose;
            if (whole) {
                std::cout << Named(elements) << '\t' << WayName(way) << "\tas the tool " << row.agreeing << '/'
                          << row.outputs;
                if (way != Way::Opened)
                    std::cout << "\tkept " << row.kept << "\tlost " << row.lost << " (rule " << mustLose << ")";
                if (files >= 0) std::cout << "\tfiles " << files;
                if (!row.drop.empty()) std::cout << "\tDrop " << row.drop;
                std::cout << '\n';
            }
        }
    }
    if (whole) {
        std::cout << documents.size() << " documents, " << taken << " cases; valid elements lost beyond the rule's "
                  << lostInAll << "; Drop true while refused " << dropTrueRefused << "; files written of refused rows "
                  << filesWrittenRefused << '\n';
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

// An element standing first where the symbol takes an SSCC: the first
// SSCC after it that the tool draws alone goes before it, a refused one
// staying in its place; the editor's own where none is drawn.
TEST_F(SSCC18WholeDocumentTest, AnElementStandingFirstIsPutAfterTheFirstValidSSCC)
{
    const EditorPanel::EditorRecord& record = Record();
    ASSERT_NO_FATAL_FAILURE(MakePool(record));
    const BarcodeSettings fresh = *With(pool.base, {pool.empty});
    Elements ssccs{pool.refused, pool.valid, pool.other};
    std::sort(ssccs.begin(), ssccs.end(), [](const Element& x, const Element& y) { return x.data < y.data; });
    int cases = 0;
    do {
        for (std::size_t count = 1; count <= ssccs.size(); ++count) {
            Elements elements{pool.a};
            elements.insert(elements.end(), ssccs.begin(), ssccs.begin() + std::ptrdiff_t(count));
            SCOPED_TRACE(Named(elements));
            ++cases;
            const auto document = With(pool.base, elements);
            const std::vector<std::int64_t> standing = SettingsText::ElementEntries(*document).front();
            const SettingsText::PlacedEntries placed =
                SettingsText::ElementPutBefore(*document, standing, kSSCC, fresh);
            auto put = std::make_shared<BarcodeSettings>();
            for (const auto& [key, value] : placed.entries) put->Add(key, value);
            // The rule's answer: the first drawn alone moved first, else the editor's own.
            Elements expected = elements;
            const auto drawn =
                std::find_if(expected.begin() + 1, expected.end(), [&](const Element& e) { return Draws({e}); });
            if (drawn == expected.end()) {
                expected.insert(expected.begin(), pool.empty);
            } else {
                std::rotate(expected.begin(), drawn, drawn + 1);
            }
            EXPECT_EQ(Named(ElementsOf(*put)), Named(expected));
        }
    } while (std::next_permutation(ssccs.begin(), ssccs.end(),
                                   [](const Element& x, const Element& y) { return x.data < y.data; }));
    EXPECT_GT(cases, 0);
}

TEST(SSCC18WholeDocumentSample, AnyPeriodOfTurnsTakesEveryCaseOnce)
{
    EXPECT_EQ(TestSupport::SampleFault(kPeriod), "");
    EXPECT_EQ(TestSupport::SampleFault(kCapacityPeriod), "");
}

} // namespace
