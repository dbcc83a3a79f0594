// Every key an editor's encoder reads (the render tool's reader, walked from
// the encoder's own tables), in every editor of the editor table, written in
// a spelling of its own that the reader takes as the fresh editor's value
// (another letter case, a number with one more digit or without its unit):
// the editor opens it unrefused, and keeps the entry as written through a
// change of the panel, Save As and closing, the saved document read as the
// editor holds it. An entry the change itself gives another value is written
// as the encoder then holds it.
#include "editors/support/EditorHarness.h"

#include "catalogue/DocumentVerdict.h"
#include "editors/RegisterEditors.h"
#include "engine/ArtisticLayer.h"
#include "engine/BarcodeBase.h"
#include "engine/BarcodeSettings.h"
#include "platform/forms/DesktopPopupMenu.h"
#include "settings/Preferences.h"

#include <QFile>
#include <QRegularExpression>

#include <cstdlib>
#include <iostream>

namespace {

using EditorHarness::Harness;

class DocumentSpellingsTest : public Harness {};

// Other spellings of a value as settings texts write them.
QStringList Spellings(const QString& own)
{
    QStringList spellings;
    const auto add = [&](const QString& text) {
        if (text != own && !spellings.contains(text)) spellings << text;
    };
    add(own.toLower());
    add(own.toUpper());
    static const QRegularExpression number(QStringLiteral("^(-?\\d*\\.\\d+|-?\\d+)( mm| X| pt)?$"));
    if (const QRegularExpressionMatch m = number.match(own); m.hasMatch()) {
        const QString digits = m.captured(1), unit = m.captured(2);
        add((digits.contains(QLatin1Char('.')) ? digits + QLatin1Char('0') : digits + QStringLiteral(".0")) + unit);
        if (unit == QLatin1String(" mm")) add(digits);
        if (digits.startsWith(QLatin1Char('.'))) add(QLatin1Char('0') + digits + unit);
    }
    return spellings;
}

// The layer's settings as the render tool reads the document; empty when it refuses it.
QByteArray Read(const BarcodeSettings& document)
{
    try {
        return DocumentVerdict::Applied(std::make_shared<BarcodeSettings>(document))->Settings()->ToString();
    } catch (const DocumentVerdict::Refused&) {
        return {};
    }
}

int Count(const BarcodeSettings& settings, const QString& key)
{
    int count = 0;
    for (std::int64_t i = 0; i < settings.Count(); ++i) count += settings.Key(i).compare(key, Qt::CaseInsensitive) == 0;
    return count;
}

TEST_F(DocumentSpellingsTest, EveryKeyWrittenInASpellingOfItsOwnIsKeptAsWritten)
{
    const bool table = std::getenv("TESSALY_SPELLINGS_TABLE") != nullptr;
    int kept = 0;
    for (const EditorPanel::EditorRecord& record : Editors::EditorRecords()) {
        const EditorPanel::Description& d = record.description;
        SCOPED_TRACE(d.windowClass.toStdString());
        const BarcodeSettings neighbour = DrawnFreshDocument(record);
        const QByteArray reading = Read(neighbour);
        ASSERT_FALSE(reading.isEmpty()) << "the fresh editor's document draws: " << neighbour.ToString().toStdString();
        QStringList keys;
        for (const QString& key : d.newEncoder()->ReadKeys()) {
            if (!keys.contains(key, Qt::CaseInsensitive)) keys << key;
        }
        for (const QString& key : keys) {
            if (Count(neighbour, key) != 1) continue;
            for (const QString& spelling : Spellings(neighbour.Value(key))) {
                BarcodeSettings document = neighbour;
                document.SetValue(key, spelling);
                // Only a spelling the tool reads as the same value.
                if (Read(document) != reading) continue;
                SCOPED_TRACE(key.toStdString() + ": \"" + spelling.toStdString() + "\"");
                const QByteArray entry = QStringLiteral("% %1: %2\n").arg(key, spelling).toUtf8();

                StandardEditorWindow* editor = Open(record, std::make_shared<BarcodeSettings>(document));
                clock.Advance(1000);
                EXPECT_EQ(editor->ErrorMessage().toStdString(), "");
                // A change of the panel: another row of the resolution menu.
                const QString held = DocumentVerdict::LastValue(*editor->GetFinishing()->Settings(), key);
                if (key.compare(QLatin1String("Output DPI"), Qt::CaseInsensitive) != 0 &&
                    EditorHarness::ChooseAnotherResolution(*editor)) {
                    clock.Advance(1000);
                }
                const auto current = editor->GetFinishing()->Settings();
                const QString now = DocumentVerdict::LastValue(*current, key);
                // The change gave the entry another value: the encoder's.
                const QByteArray expected = now == held ? entry : QStringLiteral("% %1: %2\n").arg(key, now).toUtf8();

                const QString eps = Save(editor, QStringLiteral("FileSaveAsEPS"), QStringLiteral("spelling.eps"));
                ASSERT_FALSE(eps.isEmpty());
                const QByteArray saved = SettingsBlock(eps);
                QFile::remove(eps);
                EXPECT_TRUE(saved.contains(expected)) << saved.toStdString();
                const auto savedSettings = BarcodeSettings::FromString(saved);
                ASSERT_TRUE(savedSettings);
                EXPECT_EQ(Read(*savedSettings).toStdString(), current->ToString().toStdString())
                    << "the tool reads what Save wrote as the editor holds it";
                editor->close();
                const auto stored =
                    BarcodeSettings::FromBase64(Preferences::Prefs()->StringValue(d.preferenceKey).toLatin1());
                ASSERT_TRUE(stored);
                EXPECT_TRUE(stored->ToString().contains(expected)) << "closing: " << stored->ToString().toStdString();
                kept += saved.contains(expected);
                if (table) {
                    std::cout << d.windowClass.toStdString() << '\t' << key.toStdString() << "\t\""
                              << spelling.toStdString() << "\"\t" << (saved.contains(expected) ? "kept" : "rewritten")
                              << '\n';
                }
            }
        }
    }
    EXPECT_GT(kept, 0);
}

} // namespace
