#pragma once
// The PDF files of a batch, converted together: each entry's PostScript is
// kept in a private folder, and one Ghostscript run turns a whole group of
// them into one PDF per file. The files are then written in the order they
// were added. When the group run fails, or gives another number of files,
// each file is converted on its own as the single writer does.

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <memory>
#include <vector>

class ArtisticLayer;
namespace Platform {
class Picture;
}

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
    };

    // Keeps the artwork's PDF for folder and name; false when it draws no page.
    // A full group is converted at once and its outcome added to Flush's.
    bool Add(const std::shared_ptr<ArtisticLayer>& layer, const QString& folder, const QString& name);
    int Pending() const { return int(mPending.size()); }
    // Converts and writes every file still kept.
    Outcome Flush();

    // The Ghostscript arguments of one group run.
    static QStringList GroupArguments(const QString& outputPattern, const QStringList& inputs);

private:
    struct Kept {
        QString source; // the PostScript in the private folder
        QString folder;
        QString name;
        std::shared_ptr<Platform::Picture> icon;
    };
    void ConvertGroup();
    bool ConvertTogether(const QString& outputFolder);

    std::unique_ptr<QTemporaryDir> mFolder;
    std::vector<Kept> mPending;
    Outcome mOutcome;
    int mCount = 0;
};

} // namespace BarcodeVantrel
