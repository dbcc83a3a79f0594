// Every editor of the editor table closed with each of its options changed
// (each row of each menu of its panel, the input types of a content area
// among them, each check box), its stored defaults holding besides entries
// of no document of the editor (an unknown key, the entries the tool does
// not read in any editor's stored defaults) and, before each entry of a
// key the tool reads once, one of the key in other letters: a new editor
// made from them shows the options it was closed with (closed untouched, it
// stores the same defaults again), and writes, through every writer, only
// entries the render tool reads, as the tool reads them (no entry of a key
// more often than the tool's own reading of the file holds the key); the
// settings it carries are the stored entries the tool reads, as stored; its
// picture is the tool's picture of its EPS, each EPS reopened from File >
// Open draws the tool's picture and writes the same block again, no writer
// refuses it, and the stored entries of no document stay in the store as
// they were. The regular run takes one option of each editor, turning with the
// commit, and every input type of a content area;
// TESSALY_OWN_ENTRIES_TABLE=1 takes every option and prints each editor's
// counts.
#include "editors/support/EditorHarness.h"

#include "catalogue/DocumentVerdict.h"
#include "editors/RegisterEditors.h"
#include "engine/ArtisticLayer.h"
#include "engine/BarcodeBase.h"
#include "engine/BarcodeSettings.h"
#include "engine/SettingsText.h"
#include "gs1/forms/GS1ElementStringTextAreaDesktopControl.h"
#include "platform/forms/DesktopCheckBox.h"
#include "platform/forms/DesktopPopupMenu.h"
#include "settings/Preferences.h"
#include "support/ApplicationFonts.h"
#include "support/TableTurn.h"
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QFile>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <optional>

namespace {

// One option of a panel: a menu's row (a content area's input type menu
// where typeMenu is set) or a check box flipped, by the control's place
// among the window's controls.
struct Option {
    std::int64_t position;
    bool typeMenu = false;
    std::int64_t row = -1; // -1: a check box
    QString label;
};

Platform::DesktopPopupMenu* MenuOf(StandardEditorWindow& editor, const Option& option)
{
    QObject* control = option.position < editor.ControlCount() ? editor.ControlAt(option.position) : nullptr;
    if (option.typeMenu) {
        auto* area = dynamic_cast<GS1ElementStringTextAreaDesktopControl*>(control);
        return area ? area->TypeMenu() : nullptr;
    }
    return dynamic_cast<Platform::DesktopPopupMenu*>(control);
}

bool Usable(const StandardEditorWindow& editor, QWidget* widget)
{
    return widget && widget->isVisibleTo(&editor) && widget->isEnabled();
}

// Every option of the editor's panel as it stands: each row of each menu but
// the one selected, a separator or a Custom row (which opens a field), each
// check box.
std::vector<Option> OptionsOf(StandardEditorWindow& editor)
{
    std::vector<Option> options;
    for (std::int64_t i = 0; i < editor.ControlCount(); ++i) {
        QObject* control = editor.ControlAt(i);
        std::vector<std::pair<Platform::DesktopPopupMenu*, bool>> menus;
        if (auto* menu = dynamic_cast<Platform::DesktopPopupMenu*>(control)) menus.emplace_back(menu, false);
        if (auto* area = dynamic_cast<GS1ElementStringTextAreaDesktopControl*>(control)) {
            menus.emplace_back(area->TypeMenu(), true);
        }
        for (const auto& [menu, typeMenu] : menus) {
            if (!Usable(editor, menu)) continue;
            for (std::int64_t r = 0; r < menu->RowCount(); ++r) {
                if (r == menu->SelectedRowIndex() || menu->RowIsSeparator(r) ||
                    menu->RowTextAt(r).startsWith(QLatin1String("Custom"))) {
                    continue;
                }
                options.push_back({i, typeMenu, r,
                                   (typeMenu ? QStringLiteral("input type") : menu->Name()) +
                                       QStringLiteral(" row \"%1\"").arg(menu->RowTextAt(r))});
            }
        }
        if (auto* box = dynamic_cast<Platform::DesktopCheckBox*>(control); box && Usable(editor, box)) {
            options.push_back({i, false, -1, box->Name() + QStringLiteral(" flipped")});
        }
    }
    return options;
}

// The options the panel shows: each menu's row (a content area's input type
// among them) and each check box, by the control's place.
QString Choices(StandardEditorWindow& editor)
{
    QStringList shown;
    for (std::int64_t i = 0; i < editor.ControlCount(); ++i) {
        QObject* control = editor.ControlAt(i);
        auto* menu = dynamic_cast<Platform::DesktopPopupMenu*>(control);
        if (auto* area = dynamic_cast<GS1ElementStringTextAreaDesktopControl*>(control)) menu = area->TypeMenu();
        if (menu && Usable(editor, menu)) shown << QStringLiteral("%1: %2").arg(menu->Name(), menu->SelectedRowText());
        if (auto* box = dynamic_cast<Platform::DesktopCheckBox*>(control); box && Usable(editor, box)) {
            shown << QStringLiteral("%1: %2").arg(box->Name(),
                                                  box->Value() ? QStringLiteral("on") : QStringLiteral("off"));
        }
    }
    return shown.join(QLatin1Char('\n'));
}

// Whether the render tool reads each entry of a settings block, as its own
// reading of the block tells (the settings block of the EPS it writes of
// it): of each key, no more entries than that reading holds of the key, the
// last ones, which the first are read over.
std::vector<bool> ReadByTool(const BarcodeSettings& block, const BarcodeSettings& reading)
{
    std::vector<bool> read(std::size_t(block.Count()));
    for (std::int64_t i = 0; i < block.Count(); ++i) {
        const QString key = block.Key(i);
        std::int64_t held = 0, after = 0;
        for (std::int64_t r = 0; r < reading.Count(); ++r) held += SettingsText::SameKey(reading.Key(r), key);
        for (std::int64_t j = i + 1; j < block.Count(); ++j) after += SettingsText::SameKey(block.Key(j), key);
        read[std::size_t(i)] = after < held;
    }
    return read;
}

// The entries of the block the tool does not read, as "key: value".
QStringList UnreadEntries(const BarcodeSettings& block, const BarcodeSettings& reading)
{
    const std::vector<bool> read = ReadByTool(block, reading);
    QStringList unread;
    for (std::int64_t i = 0; i < block.Count(); ++i) {
        if (!read[std::size_t(i)]) unread << block.Key(i) + QStringLiteral(": ") + block.Value(i);
    }
    return unread;
}

// The settings, each entry of a key the tool reads once (by its reading of
// them) after an entry of the key in other letters with the same value: the
// entries that choose the encoder (the tool reads their first), an
// element's and a text object's aside.
BarcodeSettings LetterCaseVariants(const BarcodeSettings& settings, const BarcodeSettings& reading)
{
    const std::vector<bool> read = ReadByTool(settings, reading);
    BarcodeSettings varied;
    for (std::int64_t i = 0; i < settings.Count(); ++i) {
        const QString key = settings.Key(i);
        std::int64_t entries = 0;
        for (std::int64_t j = 0; j < settings.Count(); ++j) entries += SettingsText::SameKey(settings.Key(j), key);
        if (read[std::size_t(i)] && entries == 1 && !SettingsText::SameKey(key, QStringLiteral("Library")) &&
            !SettingsText::SameKey(key, QStringLiteral("Symbology")) && !SettingsText::IsElementKey(key) &&
            !ArtisticLayer::IsTextObjectKey(key)) {
            varied.Add(key.toLower() == key ? key.toUpper() : key.toLower(), settings.Value(i));
        }
        varied.Add(key, settings.Value(i));
    }
    return varied;
}

class EditorOwnEntriesTest : public EditorHarness::SheetsHarness {
protected:
    void SetUp() override
    {
        SheetsHarness::SetUp();
        // The faces the application registers at start-up, which the render tool has too.
        TestSupport::ReloadApplicationFonts();
    }
    static std::shared_ptr<BarcodeSettings> Stored(const QString& key)
    {
        return BarcodeSettings::FromBase64(Preferences::Prefs()->StringValue(key).toLatin1());
    }
    static void Store(const QString& key, const BarcodeSettings& settings)
    {
        ASSERT_TRUE(Preferences::SetTextWithinLimit(key, QString::fromLatin1(settings.ToBase64())).words.isEmpty());
    }
    // The tool's reading of a settings block; an empty one where it refuses it.
    BarcodeSettings Reading(const BarcodeSettings& block)
    {
        const auto read = BarcodeSettings::FromString(ToolBlock(block.ToString()));
        return read ? *read : BarcodeSettings();
    }
    void CloseAll(StandardEditorWindow* editor)
    {
        if (editor) editor->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

// What one case met.
struct Met {
    bool inFile = false;        // an entry the tool does not read in a file or the writers' settings
    bool foreignInFile = false; // of those, a stored entry of no document of the editor
    bool otherwise = false;     // reopened, drawn otherwise than the tool draws the file, or written otherwise
    bool refused = false;       // a writer refused, or the reopened editor refused what the tool draws
    bool notDrawn = false;      // the new editor's document is one the tool refuses too: nothing to judge
    bool storeLost = false;     // a stored entry of no document was not kept in the store
    bool unlike = false;        // the new editor's picture is not the tool's
    bool fromStore = false;     // the new editor's document is not the stored entries the tool reads
    bool choices = false;       // the new editor, closed untouched, stores other defaults than it was made from
};

TEST_F(EditorOwnEntriesTest, ANewEditorsFilesCarryWhatTheToolReadsAfterEachOptionChangedAndClosed)
{
    const bool whole = std::getenv("TESSALY_OWN_ENTRIES_TABLE") != nullptr;
    SCOPED_TRACE(TestSupport::TableTurnTrace());
    // The defaults a drawn document of each editor leaves, and the keys of
    // the entries of them that the tool does not read, over the whole table,
    // with the keys the editors declare their own.
    std::vector<std::optional<BarcodeSettings>> seeds;
    std::vector<BarcodeSettings> readings;
    std::vector<QString> ownKeys;
    const auto addOwn = [&ownKeys](const QString& key) {
        if (std::none_of(ownKeys.begin(), ownKeys.end(),
                         [&](const QString& k) { return SettingsText::SameKey(k, key); }))
            ownKeys.push_back(key);
    };
    for (const EditorPanel::EditorRecord& record : Editors::EditorRecords()) {
        seeds.emplace_back();
        readings.emplace_back();
        if (record.description.preferenceKey.isEmpty()) continue;
        SCOPED_TRACE(record.description.windowClass.toStdString());
        const BarcodeSettings drawn = DrawnFreshDocument(record);
        CloseAll(Open(record, std::make_shared<BarcodeSettings>(drawn)));
        const auto seeded = Stored(record.description.preferenceKey);
        ASSERT_TRUE(seeded);
        seeds.back() = *seeded;
        readings.back() = Reading(*seeded);
        for (const QString& entry : UnreadEntries(*seeded, readings.back()))
            addOwn(entry.section(QStringLiteral(": "), 0, 0));
        for (const QString& key : record.description.editorKeys) addOwn(key);
        Preferences::Prefs()->RemoveKey(record.description.preferenceKey);
    }
    std::size_t editorIndex = 0;
    for (const EditorPanel::EditorRecord& record : Editors::EditorRecords()) {
        const EditorPanel::Description& d = record.description;
        const std::string name = d.windowClass.toStdString();
        SCOPED_TRACE(name);
        const std::optional<BarcodeSettings>& seeded = seeds[editorIndex];
        if (d.preferenceKey.isEmpty()) {
            ++editorIndex;
            continue;
        }
        ASSERT_TRUE(seeded);
        // The defaults a drawn document left, each entry of a key the tool
        // reads once after an entry of the key in other letters with its
        // value, which the tool reads over (the entries that choose the
        // encoder, whose first it reads, an element's and a text object's
        // aside), with the entries of no document of this editor beside them.
        BarcodeSettings seed = LetterCaseVariants(*seeded, readings[editorIndex]);
        std::vector<std::pair<QString, QString>> foreign{{QStringLiteral("Zz Unknown"), QStringLiteral("7")}};
        for (const QString& key : ownKeys) {
            if (!seed.HasKey(key) && !d.editorKeys.contains(key, Qt::CaseInsensitive))
                foreign.emplace_back(key, QStringLiteral("1"));
        }
        for (const auto& [key, value] : foreign) seed.Add(key, value);

        StandardEditorWindow* probe = nullptr;
        Store(d.preferenceKey, seed);
        probe = Open(record);
        ASSERT_NE(probe, nullptr);
        clock.Advance(1000);
        const std::vector<Option> options = OptionsOf(*probe);
        CloseAll(probe);

        int taken = 0, inFile = 0, foreignInFile = 0, otherwise = 0, refused = 0, notDrawn = 0, storeLost = 0,
            unlike = 0, fromStore = 0, choices = 0;
        const std::size_t turn = TestSupport::TableTurn() + editorIndex++;
        for (std::size_t o = 0; o < options.size(); ++o) {
            // A content area's input types are few, each reading the content its own way.
            if (!whole && !options[o].typeMenu && !TestSupport::Sampled(o, options.size(), turn)) continue;
            const Option& option = options[o];
            SCOPED_TRACE(option.label.toStdString());
            ++taken;
            Met met;
            // The entries a file or the writers' settings carry that the tool
            // does not read, by its reading of them.
            const auto note = [&](const BarcodeSettings& carriedBy, const BarcodeSettings& reading) {
                const QStringList unread = UnreadEntries(carriedBy, reading);
                for (const QString& entry : unread) {
                    const bool ofStore = std::any_of(foreign.begin(), foreign.end(), [&](const auto& kept) {
                        return entry == kept.first + QStringLiteral(": ") + kept.second;
                    });
                    (ofStore ? met.foreignInFile : met.inFile) = true;
                }
                return unread;
            };
            // Closed with the option changed.
            Store(d.preferenceKey, seed);
            StandardEditorWindow* editor = Open(record);
            ASSERT_NE(editor, nullptr);
            clock.Advance(1000);
            if (option.row >= 0) {
                Platform::DesktopPopupMenu* menu = MenuOf(*editor, option);
                ASSERT_NE(menu, nullptr);
                menu->SetSelectedRowIndex(option.row);
            } else {
                auto* box = dynamic_cast<Platform::DesktopCheckBox*>(editor->ControlAt(option.position));
                ASSERT_NE(box, nullptr);
                box->SetValue(!box->Value());
            }
            clock.Advance(1000);
            // Refused, what it stores is the typed value, which a stored
            // choice of the editor's own may read otherwise.
            const bool closedRefused = !editor->ErrorMessage().isEmpty();
            const QString closedChoices = Choices(*editor);
            CloseAll(editor);
            const auto stored = Stored(d.preferenceKey);
            ASSERT_TRUE(stored);
            for (const auto& [key, value] : foreign) {
                met.storeLost |= stored->Value(key) != value;
            }

            // A new editor from them, through every writer.
            StandardEditorWindow* fresh = Open(record);
            ASSERT_NE(fresh, nullptr);
            clock.Advance(1000);
            const QString freshChoices = Choices(*fresh);
            const auto carried = fresh->GetFinishing()->SavedSettings();
            if (!fresh->ErrorMessage().isEmpty() && Tool(carried->ToString()).exitCode != 0) {
                met.notDrawn = true;
            } else {
                // The settings Copy, Print, Send To, Export, the drag and a
                // batch carry: the stored entries the tool reads, as stored,
                // and no entry it does not read.
                const BarcodeSettings storedReading = Reading(*stored);
                const std::vector<bool> readStored = ReadByTool(*stored, storedReading);
                BarcodeSettings read;
                for (std::int64_t i = 0; i < stored->Count(); ++i) {
                    if (readStored[std::size_t(i)]) read.Add(stored->Key(i), stored->Value(i));
                }
                met.fromStore = carried->ToString() != read.ToString();
                EXPECT_EQ(carried->ToString().toStdString(), read.ToString().toStdString())
                    << "the new editor's document is not the stored entries the tool reads";
                const QStringList unreadCarried = note(*carried, met.fromStore ? Reading(*carried) : storedReading);
                EXPECT_TRUE(unreadCarried.isEmpty())
                    << "the carried settings hold " << unreadCarried.join(", ").toStdString();
                const QString eps = Save(fresh, QStringLiteral("FileSaveAsEPS"), QStringLiteral("fresh.eps"));
                const QString png = Save(fresh, QStringLiteral("FileSaveAsPNG"), QStringLiteral("fresh.png"));
                met.refused |= eps.isEmpty() || png.isEmpty();
                if (!eps.isEmpty()) {
                    const QByteArray block = SettingsBlock(eps);
                    const auto written = BarcodeSettings::FromString(block);
                    QByteArray file;
                    if (QFile f(eps); f.open(QIODevice::ReadOnly)) file = f.readAll();
                    const auto fileReading = BarcodeSettings::FromString(ToolBlock(file));
                    const QStringList unread = note(*written, fileReading ? *fileReading : BarcodeSettings());
                    EXPECT_TRUE(unread.isEmpty()) << "the EPS carries " << unread.join(", ").toStdString();
                    const ToolVerdict tool = Tool(file);
                    if (tool.exitCode == 0 && !png.isEmpty()) {
                        met.unlike |= TestSupport::Differing(QImage(png).convertToFormat(QImage::Format_RGB32),
                                                             tool.picture) != 0;
                    }
                    // The file reopened, as the tool reads it.
                    StandardEditorWindow* reopened = OpenFromFileMenu(eps);
                    if (!reopened) {
                        met.refused = true;
                    } else {
                        clock.Advance(1000);
                        const QString again =
                            Save(reopened, QStringLiteral("FileSaveAsEPS"), QStringLiteral("again.eps"));
                        const QString againPng =
                            Save(reopened, QStringLiteral("FileSaveAsPNG"), QStringLiteral("again.png"));
                        if (tool.exitCode == 0) {
                            met.refused |= !reopened->ErrorMessage().isEmpty() || again.isEmpty() || againPng.isEmpty();
                            EXPECT_EQ(reopened->ErrorMessage().toStdString(), "") << "the tool draws the file";
                        }
                        if (!again.isEmpty()) {
                            const QByteArray againBlock = SettingsBlock(again);
                            // Its reading is the first file's, whose block it is to be.
                            note(*BarcodeSettings::FromString(againBlock),
                                 fileReading ? *fileReading : BarcodeSettings());
                            met.otherwise |= againBlock != block;
                            EXPECT_EQ(againBlock.toStdString(), block.toStdString()) << "written again as opened";
                        }
                        if (tool.exitCode == 0 && !againPng.isEmpty()) {
                            met.otherwise |=
                                TestSupport::Differing(QImage(againPng).convertToFormat(QImage::Format_RGB32),
                                                       tool.picture) != 0;
                        }
                        QFile::remove(again);
                        QFile::remove(againPng);
                        CloseAll(reopened);
                    }
                    EXPECT_EQ(tool.exitCode, 0) << tool.message.toStdString();
                }
                QFile::remove(eps);
                QFile::remove(png);
            }
            CloseAll(fresh);
            // Closed untouched, it stores what the unrefused editor it was made after stored.
            const auto storedAgain = closedRefused ? stored : Stored(d.preferenceKey);
            met.choices = !storedAgain || storedAgain->ToString() != stored->ToString();
            EXPECT_EQ((storedAgain ? storedAgain->ToString() : QByteArray()).toStdString(),
                      stored->ToString().toStdString())
                << "the new editor showing\n"
                << freshChoices.toStdString() << "\nafter one closed showing\n"
                << closedChoices.toStdString() << "\nstores other defaults";
            EXPECT_FALSE(met.storeLost) << "a stored entry of no document was not kept:\n"
                                        << stored->ToString().toStdString();
            EXPECT_FALSE(met.refused) << "a writer refused, or the reopened editor";
            EXPECT_FALSE(met.otherwise) << "the reopened file is read otherwise";
            EXPECT_FALSE(met.unlike) << "the new editor's picture is not the tool's";
            inFile += met.inFile;
            foreignInFile += met.foreignInFile;
            otherwise += met.otherwise;
            refused += met.refused;
            notDrawn += met.notDrawn;
            storeLost += met.storeLost;
            unlike += met.unlike;
            fromStore += met.fromStore;
            choices += met.choices;
        }
        // The next editor starts from nothing stored.
        Preferences::Prefs()->RemoveKey(d.preferenceKey);
        if (whole) {
            std::cout << name << "\toptions " << taken << "\town entry in a file " << inFile
                      << "\tother stored entry in a file " << foreignInFile << "\tread back otherwise " << otherwise
                      << "\trefused " << refused << "\tpicture unlike " << unlike << "\tstore entry lost " << storeLost
                      << "\tnew document otherwise " << fromStore << "\tstored otherwise again " << choices
                      << "\ttool refuses too " << notDrawn << '\n';
        }
    }
}

// Each editor's options are one block of the sample, its period their count.
TEST(EditorOwnEntriesSample, AnyPeriodOfTurnsTakesEveryOptionOnce)
{
    for (std::size_t options = 1; options <= 64; ++options) EXPECT_EQ(TestSupport::SampleFault(options), "");
    EXPECT_EQ(TestSupport::SampleFault(128), "");
}

} // namespace
