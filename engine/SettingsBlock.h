#pragma once
// The settings block of a document: the lines after the first line that opens
// with "%SETTINGS" (any letter case) that begin with "%", each ended by LF.
// Lines end at LF, CR or CR LF. The lines before the opener are skipped
// whatever bytes they hold (a DOS EPS binary header included); a NUL in a line
// of the block makes the document no text file.

#include <QByteArray>
#include <QString>

#include <optional>

namespace SettingsBlock {

// The one limit of the block, which every writer of a document keeps to and
// every reader takes: the lines before the block, the block and the line that
// ends it lie within the first MaximumScanBytes of the document, whatever
// the document's size. A reader reads ReadLimit bytes of a file, one more
// than it scans, to tell whether there is more.
inline constexpr qsizetype MaximumScanBytes = 16 * 1024 * 1024;
inline constexpr qsizetype ReadLimit = MaximumScanBytes + 1;

struct Found {
    // Whether an opener was found.
    bool opened = false;
    // The block's lines, each followed by LF; empty when there are none.
    QByteArray text;
    // Why the block cannot be read: "The file is not a text file." or
    // TooLargeText(); nullopt when it can.
    std::optional<QString> fault;
    // Whether the fault is that the block runs past what a reader scans.
    bool tooLarge = false;
};

// The block in bytes, the beginning of a document; complete tells whether
// they are the whole document. A block that runs to the end of an incomplete
// beginning is too large.
Found Read(const QByteArray& bytes, bool complete);
// The block in the beginning of a file read as at most ReadLimit bytes: the
// whole file when it holds no more than MaximumScanBytes.
Found ReadBeginning(const QByteArray& beginning);

// What a reader says of a block that does not end within the scan.
QString TooLargeText();

// Why a document whose lines before its block take before bytes, and whose
// block with the lines around it takes block bytes, cannot be written,
// naming where the settings would end (the two together) and the limit;
// nullopt when every reader takes it. Before::AtLeast: the lines before the
// block take before bytes or more (the artwork not yet measured), and the
// words name the end as the earliest it can be.
enum class Before { Exact, AtLeast };
std::optional<QString> WriteFault(qsizetype before, qsizetype block, Before measured = Before::Exact);

} // namespace SettingsBlock
