// The document an editor keeps, reviewed against the layer's settings as the
// window reviews it: a change of one entry of a repeated block (a text
// object's, an element string's) writes the block as the layer holds it, so
// that the document reads as the layer does, every other object's entries
// with their own, and what closing stores gains the layer's entries it lacks
// each in its place; an entry refused as opened stays as written while
// another entry of its block changes, and the refusal stands; an entry a
// document's object lacks is stored in that object.
#include "catalogue/DocumentVerdict.h"
#include "editor/panel/EditorDocument.h"
#include "editor/panel/EditorPanelDescription.h"
#include "engine/ArtisticLayer.h"
#include "engine/BarcodeSettings.h"
#include "platform/Picture.h"
#include "support/ApplicationFonts.h"
#include "symbologies/code128/ZephralGS1128.h"
#include "symbologies/eanupc/ZephralEAN13.h"

#include <gtest/gtest.h>

namespace {

using EditorPanel::EditorDocument;

// A panel with no controls: every change comes from the layer.
class NoControls : public EditorPanel::Values {
public:
    QString Text(const QString&) const override { return {}; }
    int Row(const QString&) const override { return -1; }
    QVariant Tag(const QString&) const override { return {}; }
    QString RowText(const QString&) const override { return {}; }
    bool Checked(const QString&) const override { return false; }
    EditorPanel::ElementList Elements(const QString&) const override { return {}; }
    bool ElementIntent(const QString&) const override { return false; }
    Platform::DesktopControl* Widget(const QString&) const override { return nullptr; }
};

std::shared_ptr<BarcodeSettings> Lines(const QByteArray& lines)
{
    return BarcodeSettings::FromString("%SETTINGS\n" + lines);
}

// The layer's settings as the render tool reads the document.
QByteArray Read(const BarcodeSettings& document)
{
    try {
        return DocumentVerdict::Applied(std::make_shared<BarcodeSettings>(document))->Settings()->ToString();
    } catch (const DocumentVerdict::Refused& refused) {
        ADD_FAILURE() << "refused: " << refused.message.toStdString() << " in " << document.ToString().toStdString();
        return {};
    }
}

// The settings with the n-th entry of the key given another value.
std::shared_ptr<BarcodeSettings> With(const QByteArray& settings, const QString& key, int n, const QString& value)
{
    auto changed = std::make_shared<BarcodeSettings>();
    const auto read = BarcodeSettings::FromString(settings);
    int seen = 0;
    for (std::int64_t i = 0; i < read->Count(); ++i) {
        const bool hit = read->Key(i) == key && seen++ == n;
        changed->Add(read->Key(i), hit ? value : read->Value(i));
    }
    return changed;
}

TEST(EditorDocument, AChangeInARepeatedBlockKeepsEveryObjectWithItsOwnEntries)
{
    const QByteArray objects = "% Text Object Offset: 3\n% Text Object Text: Lot A\n"
                               "% Text Object Offset: 4\n% Text Object Flip: Yes\n% Text Object Text: Lot B\n";
    const struct {
        const char* what;
        QByteArray lines;
        QString key; // the entry changed, the n-th of its key
        int n;
        QString value;
    } cases[] = {
        {"a text object's size", "% Symbology: EAN-13\n% Value: 5901234123457\n" + objects,
         QStringLiteral("Text Object Offset"), 0, QStringLiteral("7.00000000")},
        {"an element string beside text objects",
         "% Symbology: GS1-128\n% Element Application Identifier: 01\n% Element Data Field: 09501101530003\n"
         "% Element Application Identifier: 10\n% Element Data Field: ABC123\n" +
             objects,
         QStringLiteral("Element Data Field"), 1, QStringLiteral("XYZ789")},
        {"element strings written without their display texts",
         "% Symbology: GS1-128\n% Element Application Identifier: 01\n% Element Data Field: 09501101530003\n"
         "% Element Application Identifier: 10\n% Element Data Field: ABC123\n",
         QStringLiteral("Element Data Field"), 1, QStringLiteral("XYZ789")},
    };
    NoControls values;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto document = Lines(c.lines);
        const QByteArray opened = Read(*document);
        const auto current = With(opened, c.key, c.n, c.value);
        ASSERT_NE(Read(*current), opened) << "the change reads as a change: " << current->ToString().toStdString();
        ZephralEAN13 encoder;
        EditorDocument shown = EditorDocument::Opened(document, encoder, values, {});
        ASSERT_FALSE(shown.Refused());
        shown.Review(*BarcodeSettings::FromString(opened), values);
        shown.Review(*current, values, true);
        EXPECT_EQ(Read(*shown.Document()).toStdString(), Read(*current).toStdString())
            << shown.Document()->ToString().toStdString();
        // Neighbour: no change leaves the document as written.
        EditorDocument unchanged = EditorDocument::Opened(document, encoder, values, {});
        unchanged.Review(*BarcodeSettings::FromString(opened), values);
        unchanged.Review(*BarcodeSettings::FromString(opened), values, true);
        EXPECT_EQ(unchanged.Document()->ToString().toStdString(), document->ToString().toStdString());
        // What closing stores gains the layer's entries the document lacks, each in its place.
        EXPECT_EQ(Read(*unchanged.Stored(*BarcodeSettings::FromString(opened))).toStdString(), opened.toStdString());
    }
}

// Documents the tool draws whose objects (text objects, element strings)
// leave out entries the layer writes, standing before the value and the
// other entries: what closing stores, as opened and after a change
// elsewhere, puts each entry the document lacks into the object the tool
// reads it with (a text object's before its text), and reads as the layer.
// The layer draws a text object in a face of the application's.
class EditorDocumentObjects : public TestSupport::ApplicationFontsSuite {};

TEST_F(EditorDocumentObjects, WhatClosingStoresPutsEachEntryItLacksIntoItsOwnObject)
{
    const QByteArray documents[] = {
        "% Symbology: Code 128\n% Text Object Side: 2\n% Text Object Text: Lot 7\n% Value: ABC\n",
        "% Symbology: EAN-13\n% Text Object Offset: 3\n% Text Object Text: Lot A\n% Value: 5901234123457\n"
        "% Text Object Flip: Yes\n% Text Object Text: Lot B\n",
        "% Symbology: GS1-128\n% Text Object Text: Lot\n% Element Application Identifier: 01\n"
        "% Element Data Field: 09501101530003\n% Element Application Identifier: 10\n"
        "% Element Data Field: ABC123\n% Output DPI: 300\n",
    };
    NoControls values;
    for (const QByteArray& lines : documents) {
        SCOPED_TRACE(lines.toStdString());
        const auto document = Lines(lines);
        ASSERT_FALSE(DocumentVerdict::Judged(document)) << "the tool draws the document";
        // The layer as an editor holds it: each text object with the face it draws in.
        const QByteArray opened =
            Read(*Lines(QByteArray(lines).replace("% Text Object Text: ", "% Text Object Text Font: OCR-B\n"
                                                                          "% Text Object Text: ")));
        const auto changed = With(opened, QStringLiteral("Output DPI"), 0, QStringLiteral("600"));
        ASSERT_NE(Read(*changed), opened);
        for (const auto& current : {BarcodeSettings::FromString(opened), changed}) {
            ZephralEAN13 encoder;
            EditorDocument shown = EditorDocument::Opened(document, encoder, values, {});
            ASSERT_FALSE(shown.Refused());
            shown.Review(*BarcodeSettings::FromString(opened), values);
            shown.Review(*current, values);
            const auto stored = shown.Stored(*current);
            const auto judged = DocumentVerdict::Judged(stored);
            EXPECT_FALSE(judged) << judged->message.toStdString() << "\n" << stored->ToString().toStdString();
            EXPECT_EQ(Read(*stored).toStdString(), Read(*current).toStdString());
        }
    }
}

TEST(EditorDocument, ARefusedEntryOfABlockStaysAsWrittenWhileAnotherOfItsEntriesChanges)
{
    const QByteArray head = "% Symbology: EAN-13\n% Value: 5901234123457\n";
    const auto document = Lines(head + "% Text Object Side: 9\n% Text Object Text: Lot A\n"
                                       "% Text Object Side: 2\n% Text Object Text: Lot B\n");
    const auto refusal = DocumentVerdict::Judged(document);
    ASSERT_TRUE(refusal);
    EXPECT_EQ(refusal->key, QStringLiteral("Text Object Side"));
    // The layer as the editor holds it: the refused side as one it draws.
    const QByteArray opened = Read(*Lines(head + "% Text Object Side: 1\n% Text Object Text: Lot A\n"
                                                 "% Text Object Side: 2\n% Text Object Text: Lot B\n"));
    const auto moved = With(opened, QStringLiteral("Text Object Offset"), 1, QStringLiteral("2.00000000"));
    ASSERT_NE(Read(*moved), opened);
    NoControls values;
    ZephralEAN13 encoder;
    EditorDocument shown = EditorDocument::Opened(document, encoder, values, {});
    ASSERT_TRUE(shown.Refused());
    shown.Review(*BarcodeSettings::FromString(opened), values);
    shown.Review(*moved, values, true);
    EXPECT_TRUE(shown.Refused()) << "the refused side was not changed";
    EXPECT_EQ(shown.Message(), EditorDocument::AsShown(refusal->message) + EditorDocument::DropHint());
    const QByteArray written = shown.Document()->ToString();
    EXPECT_TRUE(written.contains("% Text Object Side: 9\n")) << written.toStdString();
    EXPECT_TRUE(written.contains("% Text Object Offset: 2.00000000\n")) << written.toStdString();
}

// The panel's own fault, its words ended by a full stop or not, is followed
// by what ends the entry as sentences are: the fault's ended by one full stop.
TEST(EditorDocument, APanelFaultAndWhatEndsItsEntryReadAsTwoSentences)
{
    const auto document = Lines("% Symbology: EAN-13\n% Value: 5901234123457\n% Text Object Text: Lot A\n");
    ASSERT_FALSE(DocumentVerdict::Judged(document));
    NoControls values;
    ZephralEAN13 encoder;
    for (const char* words : {"The panel takes no lot", "The panel takes no lot.", "The panel takes no lot. "}) {
        SCOPED_TRACE(words);
        const EditorDocument::PanelFault fault = [words](const BarcodeSettings&) {
            return std::optional(std::pair(QString::fromLatin1(words), QStringLiteral("Text Object Text")));
        };
        const EditorDocument shown = EditorDocument::Opened(document, encoder, values, {}, {}, fault);
        ASSERT_TRUE(shown.Refused());
        EXPECT_EQ(shown.Message().toStdString(),
                  "The panel takes no lot. Drop Refused Entry in the Edit menu removes it.");
    }
}

} // namespace

// Entries standing before, between and after a block's objects (text
// objects, element strings), in spellings of their own: a change inside the
// block writes the block's entries as the layer holds them, each object in
// its place, and every other entry as written where it stands; the document
// reads, and draws, as the layer does.
TEST(EditorDocument, EntriesBesideARepeatedBlockStayAsWrittenThroughAChangeInsideIt)
{
    struct Kind {
        const char* what;
        QString prefix; // of the block's keys
        QByteArray head;
        std::vector<QByteArray> objects;
        QString key; // the entry changed, the n-th of its key
        int n;
        QString value;
    };
    const Kind kinds[] = {
        {"text objects",
         QStringLiteral("Text Object "),
         "% Symbology: EAN-13\n% Value: 5901234123457\n",
         {"% Text Object Offset: 3\n% Text Object Text: Lot A\n",
          "% Text Object Offset: 4\n% Text Object Flip: Yes\n% Text Object Text: Lot B\n"},
         QStringLiteral("Text Object Offset"),
         0,
         QStringLiteral("7.00000000")},
        {"element strings",
         QStringLiteral("Element "),
         "% Symbology: GS1-128\n",
         {"% Element Application Identifier: 01\n% Element Data Field: 09501101530003\n",
          "% Element Application Identifier: 10\n% Element Data Field: ABC123\n"},
         QStringLiteral("Element Data Field"),
         1,
         QStringLiteral("XYZ789")},
    };
    // Entries the reader takes in spellings the layer writes otherwise.
    const QByteArray beside = "% X-Dimension: .3123456789 mm\n% Human Readable: yes\n";
    enum Where { Before, Between, After };
    NoControls values;
    for (const Kind& kind : kinds) {
        for (const Where where : {Before, Between, After}) {
            SCOPED_TRACE(std::string(kind.what) + (where == Before    ? ", before"
                                                   : where == Between ? ", between"
                                                                      : ", after"));
            const QByteArray lines = kind.head + (where == Before ? beside : QByteArray()) + kind.objects[0] +
                                     (where == Between ? beside : QByteArray()) + kind.objects[1] +
                                     (where == After ? beside : QByteArray());
            const auto document = Lines(lines);
            const QByteArray opened = Read(*document);
            const auto current = With(opened, kind.key, kind.n, kind.value);
            ASSERT_NE(Read(*current), opened) << "the change reads as a change";
            ZephralEAN13 encoder;
            EditorDocument shown = EditorDocument::Opened(document, encoder, values, {});
            ASSERT_FALSE(shown.Refused());
            shown.Review(*BarcodeSettings::FromString(opened), values);
            shown.Review(*current, values, true);

            // The layer's block: its entries from the first to the last of the
            // block's keys, an object beginning at each entry of its first key.
            std::int64_t first = -1, last = -1;
            for (std::int64_t i = 0; i < current->Count(); ++i) {
                const QString k = current->Key(i);
                if (k.startsWith(kind.prefix, Qt::CaseInsensitive)) {
                    if (first < 0) first = i;
                    last = i;
                }
            }
            ASSERT_GE(first, 0);
            std::vector<QByteArray> objects;
            for (std::int64_t i = first; i <= last; ++i) {
                if (current->Key(i) == current->Key(first)) objects.emplace_back();
                objects.back() += "% " + current->Key(i).toUtf8() + ": " + current->Value(i).toUtf8() + "\n";
            }
            ASSERT_EQ(objects.size(), 2u);
            const QByteArray expected = "%SETTINGS\n" + kind.head + (where == Before ? beside : QByteArray()) +
                                        objects[0] + (where == Between ? beside : QByteArray()) + objects[1] +
                                        (where == After ? beside : QByteArray());
            EXPECT_EQ(shown.Document()->ToString().toStdString(), expected.toStdString());
            EXPECT_EQ(Read(*shown.Document()).toStdString(), Read(*current).toStdString());
            // Drawn as the layer draws.
            const auto drawn = DocumentVerdict::Applied(std::make_shared<BarcodeSettings>(*shown.Document()));
            const auto layer = DocumentVerdict::Applied(current);
            const auto picture = drawn->GeneratePicture(), wanted = layer->GeneratePicture();
            ASSERT_TRUE(picture && wanted);
            EXPECT_EQ(picture->Image(), wanted->Image());
        }
    }
}
