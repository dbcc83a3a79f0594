// Every field of every editor that has a length: a paste it cannot hold whole
// is refused in the field's words, the field, the encoder and the preview as
// they were; a paste that fills it exactly is taken whole.
#include "editors/support/EditorHarness.h"

#include "controls/FilteringDesktopTextField.h"
#include "editors/RegisterEditors.h"
#include "editors/eanupc/BarcodeEAN8Win.h"
#include "engine/BarcodeBase.h"
#include "platform/forms/DesktopTextField.h"
#include "symbologies/eanupc/ZephralEAN8.h"

namespace {

using EditorHarness::Harness;

class LimitedFieldPasteTest : public Harness {};

QString Refusal(std::int64_t would, std::int64_t maximum)
{
    return QStringLiteral("The pasted text was not taken.\n\nWith it the field would hold %1 characters, and it holds "
                          "at most %2. The field is unchanged.")
        .arg(would)
        .arg(maximum);
}

// A character the field takes as typed, as many times as it holds: the
// value below keeps them all.
QChar TakenCharacter(const Platform::DesktopTextField& field)
{
    QString candidates = QStringLiteral("1A");
    if (const auto* filtering = dynamic_cast<const Controls::FilteringDesktopTextField*>(&field)) {
        candidates = filtering->Charset();
        candidates.prepend(QStringLiteral("1A"));
    }
    for (const QChar c : candidates) {
        if (!field.Takes(QString(c))) continue;
        if (!field.KeptCharactersFault(QString(int(field.MaximumCharactersAllowed()), c))) return c;
    }
    return {};
}

TEST_F(LimitedFieldPasteTest, APasteALimitedFieldCannotHoldWholeIsRefusedInEveryEditor)
{
    int fields = 0;
    ForEachEnterableField([&](StandardEditorWindow& window, Platform::DesktopTextField& shown) {
        StandardEditorWindow* editor = &window;
        Platform::DesktopTextField* field = &shown;
        const std::int64_t maximum = field->MaximumCharactersAllowed();
        if (maximum <= 0 || maximum > 400) return;
        const QChar taken = TakenCharacter(*field);
        if (taken.isNull()) return;
        ++fields;
        const QString before = field->Text();
        const QString error = editor->ErrorMessage();
        const QByteArray settings = editor->GetFinishing()->Settings()->ToString();
        const std::size_t told = dialogs->Messages().size();
        field->SelectAll();
        Paste(field, QString(int(maximum + 1), taken));
        clock.Advance(1000);
        EXPECT_EQ(field->Text(), before);
        ASSERT_EQ(dialogs->Messages().size(), told + 1);
        const Platform::MessageDialogRequest& message = dialogs->Messages().back();
        EXPECT_EQ((message.Message + "\n\n" + message.Explanation).toStdString(),
                  Refusal(maximum + 1, maximum).toStdString());
        EXPECT_EQ(editor->ErrorMessage(), error);
        EXPECT_EQ(editor->GetFinishing()->Settings()->ToString(), settings) << "nothing applied";

        // Its valid neighbour: as many as it holds, taken whole where the
        // field has no mask of places.
        if (field->ValidationMask().isEmpty()) {
            field->SelectAll();
            Paste(field, QString(int(maximum), taken));
            EXPECT_EQ(field->Text(), QString(int(maximum), taken));
            EXPECT_EQ(dialogs->Messages().size(), told + 1);
            field->SelectAll();
            Paste(field, before.isEmpty() ? QString(taken) : before);
            clock.Advance(1000);
        }
    });
    EXPECT_GT(fields, 0);
}

// The EAN-8 value: nine digits pasted are another number's eight when cut;
// refused, the field keeps its number, and eight digits draw.
TEST_F(LimitedFieldPasteTest, NineDigitsPastedOverTheEAN8ValueAreRefused)
{
    StandardEditorWindow* editor = Open(EditorPanel::RecordOf<BarcodeEAN8Win>());
    Platform::DesktopTextField* field = editor->ValueField();
    field->SelectAll();
    Paste(field, QStringLiteral("55123457"));
    clock.Advance(50);
    ASSERT_EQ(field->Text(), "55123457");
    for (const char* pasted : {"963850741", "5512-3457-99"}) {
        SCOPED_TRACE(pasted);
        field->SelectAll();
        Paste(field, QString::fromLatin1(pasted));
        clock.Advance(50);
        EXPECT_EQ(field->Text(), "55123457");
        EXPECT_EQ(std::dynamic_pointer_cast<ZephralEAN8>(editor->Barcode())->Value(), "55123457");
        ASSERT_FALSE(dialogs->Messages().empty());
        // Refused whole: for its length, or for a character the field does not take.
        const QString words = dialogs->Messages().back().Message + "\n\n" + dialogs->Messages().back().Explanation;
        if (QString::fromLatin1(pasted).contains(QLatin1Char('-'))) {
            EXPECT_EQ(words.toStdString(), "The pasted text was not taken.\n\nThe field does not take \"-\": it takes "
                                           "digits. The field is unchanged.");
        } else {
            EXPECT_EQ(words.toStdString(), Refusal(9, 8).toStdString());
        }
    }
    field->SelectAll();
    Paste(field, QStringLiteral("96385074"));
    clock.Advance(50);
    EXPECT_EQ(field->Text(), "96385074");
    const QString png = Save(editor, QStringLiteral("FileSaveAsPNG"), QStringLiteral("ean8.png"));
    ASSERT_FALSE(png.isEmpty());
    EXPECT_EQ(DecodePNG(png).text, "96385074");
    QFile::remove(png);
}

} // namespace
