#pragma once
// The PDF files of a batch, converted together: each entry's PostScript is
// kept in a private folder, and one Ghostscript run turns a whole group of
// them into one PDF per file. The files are then written in the order they
// were added. When the group run fails, gives another number of files or a
// file that is not a whole PDF, each file is converted on its own as the
// single writer does. A file whose conversion the system stopped (a full disk,
// the file-size limit) or whose group's folder it could not make is missing
// with that reason.
//
// The conversion of a group runs on a thread of its own while the next group
// is made; waiting for it (before the next group starts, and in Flush) keeps
// the event loop running, so that the windows go on answering. The files are
// written on the calling thread.

#include "platform/WorkFolders.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <QThread>
#include <memory>
#include <vector>

class ArtisticLayer;
namespace BarcodeVantrel {
class RunFolder;
}
namespace Platform {
class IOException;
class Picture;
} // namespace Platform

namespace BarcodeVantrel {

class PDFBatch {
public:
    // Files converted in one run at most.
    static constexpr int GroupSize = 100;

    PDFBatch();
    ~PDFBatch();
    PDFBatch(const PDFBatch&) = delete;
    PDFBatch& operator=(const PDFBatch&) = delete;

    struct Outcome {
        std::vector<QString> written; // paths, in the order the files were added
        int missing = 0;              // files that could not be made
        QString firstFailure;         // why the first file that could not be written was not
        bool ended = false;           // a full disk or a folder that cannot be written: no later file is tried
    };

    // Keeps the artwork's PDF for folder and name; false when it draws no page.
    // A full group is converted at once and its outcome added to Flush's.
    // The file goes into the folder a run opened (see RunFolder).
    bool Add(const std::shared_ptr<ArtisticLayer>& layer, std::shared_ptr<const RunFolder> folder, const QString& name);
    // The same with the artwork's PostScript made already (PDFSource) and a
    // copy of the artwork for the icon, which nothing else changes any more.
    bool Add(const QByteArray& document, std::shared_ptr<ArtisticLayer> artwork,
             std::shared_ptr<const RunFolder> folder, const QString& name);
    int Pending() const { return int(mPending.size()); }
    // Whether a file could not be written for a reason every later file meets too
    // (the files after it are counted missing, not tried), and why.
    bool Ended() const { return mOutcome.ended; }
    QString FirstFailure() const { return mOutcome.firstFailure; }
    // Converts and writes every file still kept.
    Outcome Flush();

    // The Ghostscript arguments of one group run.
    static QStringList GroupArguments(const QString& outputPattern, const QStringList& inputs);

private:
    struct Kept {
        QString source; // the PostScript in the private folder
        std::shared_ptr<const RunFolder> folder;
        QString name;
        // A copy of the artwork as it was, for the document icon, drawn once
        // the file is written; else the picture drawn at once.
        std::shared_ptr<ArtisticLayer> artwork;
        std::shared_ptr<Platform::Picture> icon;
    };
    // The converters' paths and time-out, found on the calling thread.
    struct Tools {
        QString gs;
        QStringList singles; // ps2pdf, then pstopdf, where found
        std::int64_t timeOut = 0;
    };
    // A file's PDF, or the error with which the system stopped its conversion
    // or refused its group's folder (0 when it did neither).
    struct Converted {
        QByteArray pdf;
        int error = 0;
    };
    // A group handed to a conversion thread, and what it made of each file.
    struct Conversion {
        std::vector<Kept> files;
        std::vector<Converted> results;
        std::unique_ptr<QThread> thread;
    };
    // Keeps the document in the private folder for the file; a full group is converted.
    bool Keep(const QByteArray& document, Kept kept);
    // Hands the pending files to a conversion thread, after the one before has finished.
    void ConvertGroup();
    // Waits for the running conversion, the event loop running, and writes its files.
    void FinishConversion();
    // Writes one converted file with its icon; its path, empty when it is missing.
    QString WriteConverted(Kept& file, const Converted& converted);
    // Why the file could not be converted, the system's error naming the private folder.
    Platform::IOException ConversionFailure(const Kept& file, int error) const;
    // On the conversion thread.
    static void Convert(Conversion& conversion, const QString& folder, const Tools& tools);
    static bool ConvertTogether(const std::vector<Kept>& files, const QString& outputFolder, const Tools& tools);
    static Converted ConvertOne(const Kept& file, const QString& output, const Tools& tools);

    std::unique_ptr<BarcodeOutput::WorkFolder> mFolder;
    std::vector<Kept> mPending;
    std::shared_ptr<Conversion> mRunning;
    Outcome mOutcome;
    int mCount = 0;
};

} // namespace BarcodeVantrel
