// A batch row's drawing is judged on a PostScript surface that keeps no
// body: for every symbology of the catalogue, its sample value and values
// refused for their emptiness, their characters, their length and their
// letters, the surface without a body draws exactly where the whole one
// does, raises the same words and leaves the encoder the same fault; and
// the whole one's text is the one it always was.
#include "editors/support/EditorHarness.h"

#include "catalogue/DocumentVerdict.h"
#include "catalogue/Generators.h"
#include "catalogue/Symbology.h"
#include "editors/RegisterEditors.h"
#include "engine/ArtisticLayer.h"
#include "engine/BarcodeBase.h"
#include "engine/BarcodeSettings.h"
#include "engine/RenderSurface.h"
#include "output/BarcodeOutput.h"
#include "platform/Errors.h"
#include "support/ApplicationFonts.h"
#include "symbologies/common/LinearText.h"

#include <optional>
#include <string>

namespace {

class BatchRowDrawingTest : public EditorHarness::Harness {};

// What a drawing of the settings tells: whether it draws, the words it
// raises, the encoder's fault after it, and the surface's body.
struct Drawing {
    bool applied = false;
    bool drawn = false;
    std::optional<QString> raised;
    std::optional<QString> fault;
    QByteArray body;
};

Drawing Draw(Zephral::Generators kind, const std::shared_ptr<BarcodeSettings>& settings, bool bodiless)
{
    Drawing drawing;
    const auto generator = Zephral::BarcodeGenerator(kind);
    if (!generator) return drawing;
    ArtisticLayer layer(generator);
    try {
        layer.SetSettings(std::make_shared<BarcodeSettings>(*settings));
    } catch (const Platform::RuntimeException&) {
        return drawing;
    }
    const auto base = layer.GetBase();
    if (!base) return drawing;
    drawing.applied = true;
    std::optional<RenderSurface::Bodiless> scope;
    if (bodiless) scope.emplace();
    try {
        const auto surface = base->Render(RenderSurface::PostScriptText);
        drawing.drawn = surface != nullptr;
        if (surface) {
            EXPECT_EQ(surface->IsBodiless(), bodiless);
            drawing.body = surface->PostScript(true);
        }
    } catch (const Platform::RuntimeException& e) {
        drawing.raised = e.Message();
    }
    drawing.fault = base->DrawingFault();
    return drawing;
}

TEST_F(BatchRowDrawingTest, ADrawingWithoutItsBodyDrawsAndRefusesAsTheWholeOne)
{
    const QString kinds[][2] = {{"sample", QString()},
                                {"empty", QStringLiteral("")},
                                {"characters", QStringLiteral("\u00e9\u20ac\t~")},
                                {"length", QString(3000, QLatin1Char('9'))},
                                {"letters", QStringLiteral("ABCdef")}};
    int drawn = 0, refused = 0;
    for (const auto& record : Zephral::Symbology::Symbologies()) {
        if (!record) continue;
        const auto sample = BarcodeSettings::FromString(record->PreviewSettings().toLatin1());
        if (!sample) continue;
        const Zephral::Generators kind = DocumentVerdict::KindOf(*sample);
        if (kind == Zephral::Generators::None) continue;
        for (const auto& [what, value] : kinds) {
            auto settings = std::make_shared<BarcodeSettings>(*sample);
            if (what != QStringLiteral("sample")) settings->SetValue(QStringLiteral("Value"), value);
            SCOPED_TRACE(record->PreviewSettings().toStdString() + ", " + what.toStdString());
            const Drawing whole = Draw(kind, settings, false);
            const Drawing bare = Draw(kind, settings, true);
            ASSERT_EQ(whole.applied, bare.applied);
            if (!whole.applied) continue;
            EXPECT_EQ(bare.drawn, whole.drawn);
            EXPECT_EQ(bare.raised, whole.raised);
            EXPECT_EQ(bare.fault, whole.fault);
            if (whole.drawn) {
                // The whole surface writes the symbol; the bare one writes nothing of it.
                EXPECT_FALSE(whole.body.trimmed().isEmpty());
                EXPECT_EQ(bare.body.count('\n'), 1) << bare.body.toStdString();
                ++drawn;
            } else {
                ++refused;
            }
            // The judgement, which draws on the bare surface, takes the
            // sample and refuses a value the whole drawing refuses.
            const auto words = DocumentVerdict::Refusal(settings);
            if (what == QStringLiteral("sample") && whole.drawn && !whole.fault) {
                EXPECT_FALSE(words.has_value()) << words.value_or(QString()).toStdString();
            }
            if (whole.raised || !whole.drawn) {
                EXPECT_TRUE(words.has_value());
            }
        }
    }
    // Both sides of the table were met.
    EXPECT_GT(drawn, 0);
    EXPECT_GT(refused, 0);
}

// A row's picture at the writers' limit of 32767 pixels a side, of each
// linear symbol whose height holds its text's line (Code 128, and the
// two-width Code 39 and Codabar): the row check refuses it exactly where the
// picture drawn with its text's ink measured is too large, at the
// resolutions about that limit, also where the text's whole line would put
// it past.
TEST_F(BatchRowDrawingTest, ARowsPictureAtTheLimitIsRefusedWhereItsMeasuredTextPutsItPast)
{
    TestSupport::ReloadApplicationFonts();
    for (const auto& [name, row] :
         {std::pair{"Code 128", "123456789012"}, std::pair{"Code 39", "12"}, std::pair{"Codabar", "40156"}}) {
        SCOPED_TRACE(name);
        const EditorPanel::EditorRecord* record = nullptr;
        for (const EditorPanel::EditorRecord& candidate : Editors::EditorRecords()) {
            if (candidate.description.catalogueName == QLatin1String(name)) record = &candidate;
        }
        ASSERT_NE(record, nullptr);
        const QString value = QString::fromLatin1(row);
        StandardEditorWindow* editor = Open(*record);
        ASSERT_NE(editor, nullptr);
        const auto encoder = editor->Barcode();
        ASSERT_NE(encoder, nullptr);
        // Tall and narrow, so that its height reaches a side's limit before its
        // pixels reach the limit in all.
        encoder->SetXDimension(0.25);
        encoder->SetBarHeight(150);
        // The picture's fault at the resolution, as a writer draws the row.
        const auto fault = [&](std::int64_t dpi) {
            encoder->SetDPI(dpi);
            auto settings = std::make_shared<BarcodeSettings>(*encoder->SymbSettings());
            settings->SetValue(QStringLiteral("Value"), value);
            ArtisticLayer layer(Zephral::BarcodeGenerator(DocumentVerdict::KindOf(*settings)));
            layer.SetSettings(settings);
            return BarcodeOutput::PictureFault(layer);
        };
        // The first resolution whose picture is too large, found by halving.
        const auto first = [&](bool wholeLine) {
            std::int64_t within = 300, past = 30000;
            while (past - within > 1) {
                const std::int64_t middle = (within + past) / 2;
                std::optional<LinearText::InkBound> bound;
                if (wholeLine) bound.emplace();
                (fault(middle) ? past : within) = middle;
            }
            return past;
        };
        const std::int64_t measured = first(false);
        const std::int64_t wholeLine = first(true);
        ASSERT_LT(wholeLine, measured) << "the text's ink leaves blank rows under it";
        auto* writer = Writer(editor);
        ASSERT_NE(writer, nullptr);
        for (const std::int64_t dpi : {wholeLine - 1, wholeLine, measured - 1, measured}) {
            SCOPED_TRACE(dpi);
            const std::optional<QString> expected = fault(dpi);
            ASSERT_EQ(expected.has_value(), dpi >= measured);
            editor->VantrelStart();
            ASSERT_TRUE(writer->check);
            EditorBatch::Entry entry;
            entry.Barcode = value;
            entry.Line = 1;
            entry.Format = QStringLiteral("PNG");
            std::optional<QString> refused;
            try {
                writer->check(entry);
            } catch (const Platform::InvalidArgumentException& error) {
                refused = error.Message();
            }
            EXPECT_EQ(refused.has_value(), expected.has_value()) << refused.value_or(QString()).toStdString();
            if (refused) {
                EXPECT_TRUE(refused->contains(QStringLiteral(" pixels at %1 dpi is too large").arg(dpi)))
                    << refused->toStdString();
            }
        }
        editor->close();
    }
}

} // namespace
