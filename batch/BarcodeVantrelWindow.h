#pragma once
// The batch value list: the user types values, adds numeric ranges, imports
// and exports tab-separated value files and adds GS1 check digits, picks the
// output format and the naming scheme, and presses Generate, which hands
// back one entry per row with a barcode value (its further columns as merge
// fields). Made for one prompt; its results stay readable after it closed.

#include "batch/VantrelValue.h"
#include "controls/DesktopIconLabel.h"
#include "editor/BatchRowJudgement.h"
#include "editor/EditorBatch.h"
#include "platform/forms/DesktopButton.h"
#include "platform/forms/DesktopLabel.h"
#include "platform/forms/DesktopListBox.h"
#include "platform/forms/DesktopPopupMenu.h"
#include "platform/forms/DesktopSeparator.h"
#include "platform/forms/DesktopWindow.h"

#include <QImage>
#include <QPointer>
#include <cstdint>
#include <functional>
#include <memory>

namespace ProgressWindow {
class ProgressWindow;
}

namespace BarcodeVantrel {
class RowJudging;
struct ValueList;
enum class OutputFormats;
using ListAccepted = std::function<bool(const ValueList& list)>;
} // namespace BarcodeVantrel

class BarcodeVantrelWindow : public Platform::DesktopWindow {
    Q_OBJECT
public:
    class BarcodeVantrelHeader_ : public DesktopIconLabel::DesktopIconLabel {
    public:
        BarcodeVantrelHeader_() = default;
    };

    BarcodeVantrelWindow(const QString& symbologyName, bool supportsAddOn, bool supportsElementStrings);
    // Waits for the judging threads, the rows not judged dropped.
    ~BarcodeVantrelWindow() override;

    // Empties the results, shows the window modally over parent and, once it
    // has closed, tells whether Values holds an entry.
    bool Prompt(Platform::DesktopWindow* parent);

    BarcodeVantrel::VantrelValueList Values;
    QString NamingScheme() const { return mNamingScheme; }
    QString OutputFormat() const { return mOutputFormat; }
    // Asked by Generate once the results hold a list with an entry; false
    // keeps the window open with its list and choices as they are.
    std::function<bool()> Accept;
    // Add GS1 Check Digits' rule for a plain value: the editor's, which the
    // batch worker hands on with the row check; none: the GS1 modulo-10
    // digit appended.
    EditorBatch::CheckDigitRule CheckDigit;
    // Asked by Generate of every entry, in row order, before the list is
    // accepted: the first entry it fails keeps the window open with its row
    // selected, and a message names the row's line, its value and why.
    EditorBatch::Worker::RowCheck CheckRow;
    // Asked by Generate and Add Numeric Range before anything else: a
    // document refused whatever its rows is told, and nothing is generated.
    EditorBatch::Worker::DocumentCheck CheckDocument;

    // The batch worker's value prompt: this window over parent, each list
    // with an entry that check passes handed to accept until it takes one,
    // Add GS1 Check Digits giving rows checkDigit's characters.
    static bool PromptForValues(const QString& symbologyName, bool supportsAddOn, bool supportsElementStrings,
                                Platform::DesktopWindow* parent, const BarcodeVantrel::ListAccepted& accept,
                                const EditorBatch::Worker::RowCheck& check = nullptr,
                                const EditorBatch::CheckDigitRule& checkDigit = nullptr,
                                const EditorBatch::Worker::DocumentCheck& document = nullptr);
    // The header's picture; the application installs its resource.
    static void SetHeaderPictureSource(std::function<QImage()> source);

    Platform::DesktopButton* NewButton() const;
    Platform::DesktopButton* ModifyButton() const;
    Platform::DesktopButton* DeleteButton() const;
    Platform::DesktopListBox* List() const;
    Platform::DesktopButton* AddNumericRangeButton() const;
    Platform::DesktopButton* ImportButton() const;
    Platform::DesktopButton* ExportButton() const;
    Platform::DesktopLabel* FormatLabel() const;
    Platform::DesktopPopupMenu* FormatMenu() const;
    Platform::DesktopLabel* NamingSchemeLabel() const;
    Platform::DesktopPopupMenu* NamingSchemeMenu() const;
    Platform::DesktopButton* GenerateButton() const;
    Platform::DesktopButton* CancelButton() const;
    Platform::DesktopLabel* DescriptionLabel() const;
    Platform::DesktopLabel* SettingsLabel() const;
    Platform::DesktopButton* AddCheckDigitButton() const;
    Platform::DesktopSeparator* Separator1() const;

    // The column headers of the list, in order.
    QStringList ColumnHeaders() const;

    // The handlers, as the controls reach them.
    void NewButton_Pressed();
    void ModifyButton_Pressed();
    void DeleteButton_Pressed();
    void List_SelectionChanged();
    void List_Opening();
    bool List_KeyDown(const QString& key);
    bool List_CellKeyDown(std::int64_t row, std::int64_t column, const QString& key);
    void AddNumericRangeButton_Pressed();
    void ImportButton_Pressed() { Import(); }
    void ExportButton_Pressed() { Export(); }
    void FormatMenu_Opening();
    // The selected format row's format; None without a selection.
    BarcodeVantrel::OutputFormats SelectedFormat() const;
    void GenerateButton_Pressed() { Generate(); }
    void CancelButton_Pressed() { Close(); }
    void AddCheckDigitButton_Pressed() { AddCheckDigits(); }

protected:
    void CreateControls() override;

private:
    ::DesktopIconLabel::DesktopIconLabel* BarcodeVantrelHeader() const;
    void Event_Opening();
    void SetDescription();
    bool CheckState();
    // False, after telling why, while CheckDocument refuses the document.
    bool DocumentTaken();
    // Tells that no row of the document can be generated, for the reason.
    void TellDocumentRefused(const QString& reason);
    // Values from the list's rows, each with its line, each checked by
    // CheckRow as it is read; false, with Values empty, at the first it
    // fails. Every CheckSliceMs of checking the event loop turns, the user's
    // input taken but for what would edit the list; a list edited meanwhile
    // (by a timer or a queued call) gives false after saying so, a window
    // closed meanwhile (Cancel, Escape) false alone. A check
    // that sets the tool's judgement apart (EditorBatch::JudgedRowCheck) has
    // its rules asked here of every row, and the first JudgedBeforeFolder
    // rows prepared for their judgement (CheckRest prepares the others), each
    // row's judgement queued on the judging threads (mJudging), which
    // RowsJudged waits for.
    static constexpr double CheckSliceMs = 16;
    bool ReadValues();
    // The rows of Values past the first JudgedBeforeFolder prepared for
    // their judgement, as ReadValues prepares the first; false after telling
    // the first refused (or as TurnDuringCheck says).
    bool CheckRest();
    // The same of the rows not yet prepared before end.
    bool PrepareRows(std::size_t end);
    // The rules alone of a check that judges apart asked of the row at place;
    // false after telling why when they fail it, or the first row before it
    // the tool refuses.
    bool RowRuled(const EditorBatch::JudgedRowCheck& judged, const EditorBatch::Entry& entry, std::size_t place);
    // Lets the event loop turn during the check; false, as ReadValues says,
    // when the list was edited or the window closed meanwhile.
    bool TurnDuringCheck();
    // False, after selecting its row and telling why, when CheckRow fails the entry.
    bool RowTaken(const EditorBatch::Entry& entry);
    // The same of a check that judges apart: the row at place in Values
    // queued for its judgement, else the first row before it the tool
    // refuses told, else the row.
    bool RowPrepared(const EditorBatch::JudgedRowCheck& judged, const EditorBatch::Entry& entry, std::size_t place);
    // Selects the entry's row and tells why it cannot be generated; a
    // refusal of the document (EditorBatch::DocumentRefused) is told as the
    // document's, no row selected.
    void TellRowRefused(const EditorBatch::Entry& entry, const QString& reason, bool document = false);
    // Waits, the event loop turning, until the rows of Values before end are
    // judged; false, after telling the first refused, when one is (or as
    // TurnDuringCheck says). True without judging threads.
    bool RowsJudged(std::size_t end);
    // Drops the judgements not made and lets the check start afresh.
    void EndJudging();
    // The rows judged before the folder is asked for; the others are judged
    // once it is asked, before the list is handed on.
    static constexpr std::size_t JudgedBeforeFolder = 1000;
    void Generate();
    void Import();
    void Export();
    void AddCheckDigits();
    // The confirmation, its explanation ending in left (what is left as it stands) when given.
    bool CheckDigitsConfirm(const QString& left);
    // Why Add GS1 Check Digits leaves the entry's value as it stands: the
    // row check's refusal of it, else that it ends in its check character
    // already, else that it is no value short of one.
    QString CheckDigitLeftReason(const EditorBatch::Entry& entry) const;
    void UpdateColumnHeaders(const QStringList& names);
    void UpdateColumnWidths();
    void RemoveSelectedRows();
    void SelectRemembered(Platform::DesktopPopupMenu* menu, const QString& text);
    std::int64_t FixedColumns() const { return mSupportsAddOn ? 2 : 1; }

    QString mSymbologyName;
    bool mSupportsAddOn;
    bool mSupportsElementStrings;
    QString mNamingScheme;
    QString mOutputFormat;
    // True while Generate checks the rows and asks what follows: Generate and
    // the commands that edit the list do nothing then.
    bool mChecking = false;
    // Counts every change of the list's rows, cells and columns, through
    // mListEdits, a member and so gone before the list is.
    std::uint64_t mListRevision = 0;
    QObject mListEdits;
    // The list's revision and whether the window was shown when the check
    // began.
    std::uint64_t mCheckedRevision = 0;
    bool mCheckedShown = false;
    QString mCheckedFormat;
    // The rows of Values prepared for their judgement, from the first on.
    std::size_t mPrepared = 0;
    // The rows' judgements by the tool during Generate.
    std::unique_ptr<BarcodeVantrel::RowJudging> mJudging;
    // The check shown as it runs, from its first turn of the event loop:
    // the rows read and judged of twice the list's rows. Its Cancel ends the
    // check with nothing generated and the list left open.
    QPointer<ProgressWindow::ProgressWindow> mCheckProgress;
    std::size_t mCheckRows = 0;
    std::size_t mRowsRead = 0;
    void ShowCheckProgress();
    void CloseCheckProgress();
};
