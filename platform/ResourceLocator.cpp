/*
 * Finds the resources folder by surveying a fixed list of candidate paths and judging each that
 * exists by whether its required font files load. A folder set by the caller bypasses the choice
 * among candidates. Nothing found is cached, so a query that judges reads the font files again and
 * sees changes on disk. The judging helpers feed both the choice of folder and the messages, so
 * the two apply the same test.
 */
#include "platform/ResourceLocator.h"

#include "platform/FaceFile.h"
#include "platform/NameBytes.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace Platform {

namespace {
QString& Override()
{
    // Empty means that no folder is set, which is what the queries test before they search.
    // Returned by reference, so SetResourcesFolder assigns straight into it.
    static QString folder;
    return folder;
}

// Beside the executable, a build tree, an installed tree.
constexpr const char* kCandidates[] = {"resources", "../resources", "../share/tessaly/resources"};

// What the engine's fonts code reads (OCRFonts::FontItem of each face),
// with the family each face is of.
struct RequiredFace {
    const char* item;
    const char* family;
};
// Judge, RequiredItems and ReadItem all walk this table, so a face added here is required
// everywhere, and missing lists keep its order.
constexpr RequiredFace kRequiredFaces[] = {
    {"Fonts/TessalyOCRA.ttf", "Tessaly OCR-A"},
    {"Fonts/TessalyOCRB.ttf", "Tessaly OCR-B"},
};

// The characters the OCR texts draw, as the built-in glyph tables hold
// them: the printable ASCII ones.
const QString& DrawnCharacters()
{
    // Built once, on first use: the 94 characters from '!' (33) to '~' (126). The space is not
    // among them, so a face is not asked for it.
    static const QString characters = [] {
        QString text;
        for (char c = '!'; c <= '~'; ++c) text += QLatin1Char(c);
        return text;
    }();
    return characters;
}

// Of one folder: the required items it lacks or cannot use, and why each of
// those that are there cannot be used.
struct Judgement {
    QStringList missing;
    QMap<QString, QString> reasons;
};

// The empty name is ruled out first because QDir takes it for the working directory, which must
// never be searched.
bool IsFolder(const QString& folder)
{
    return !folder.isEmpty() && QFileInfo(folder).isDir();
}

// One required face's file in a folder, judged, with the bytes judged.
FaceFile::Face ReadFace(const QString& folder, const RequiredFace& face)
{
    return FaceFile::Read(QDir(folder).filePath(QString::fromLatin1(face.item)), QString::fromLatin1(face.family),
                          DrawnCharacters());
}

// The verdict on one required face's file in a folder.
FaceFile::Verdict JudgeFace(const QString& folder, const RequiredFace& face)
{
    return ReadFace(folder, face).verdict;
}

// Three outcomes are told apart: when the folder is none, every item is missing without a reason;
// a file that is absent is missing without a reason; a file that is there but unusable is missing
// with one. Lacking relies on this to word its list.
Judgement Judge(const QString& folder)
{
    Judgement judgement;
    const bool isFolder = IsFolder(folder);
    for (const RequiredFace& face : kRequiredFaces) {
        const QString item = QString::fromLatin1(face.item);
        if (!isFolder) {
            judgement.missing << item;
            continue;
        }
        const FaceFile::Verdict verdict = JudgeFace(folder, face);
        if (verdict.Usable()) continue;
        judgement.missing << item;
        if (verdict.present) judgement.reasons.insert(item, verdict.reason);
    }
    return judgement;
}

struct Candidate {
    QString folder; // absolute, cleaned
    bool exists = false;
    Judgement judged;
};

// A folder that does not exist is kept with an empty Judgement, so an empty missing list means
// complete only together with exists. Chosen tests both for that reason.
std::vector<Candidate> Survey(const QStringList& folders)
{
    std::vector<Candidate> survey;
    for (const QString& folder : folders) {
        const bool exists = QFileInfo(folder).isDir();
        survey.push_back({folder, exists, exists ? Judge(folder) : Judgement()});
    }
    return survey;
}

// For /opt/app/bin this gives /opt/app/bin/resources, /opt/app/resources and
// /opt/app/share/tessaly/resources, in the order of preference. The ".." is removed from the text
// alone, without looking at the disk.
QStringList CandidatesBeside(const QString& executableFolder)
{
    const QDir exe(executableFolder);
    QStringList folders;
    for (const char* candidate : kCandidates) {
        folders << QDir::cleanPath(exe.absoluteFilePath(QString::fromLatin1(candidate)));
    }
    return folders;
}

// The first complete folder, else the first that exists; null when none does.
const Candidate* Chosen(const std::vector<Candidate>& survey)
{
    // The pointer returned leads into survey, so the caller must keep the vector alive and
    // unchanged while using it.
    for (const Candidate& c : survey) {
        if (c.exists && c.judged.missing.isEmpty()) return &c;
    }
    for (const Candidate& c : survey) {
        if (c.exists) return &c;
    }
    return nullptr;
}

// Every folder that exists with what it lacks, when none is complete.
std::vector<ResourceLocator::IncompleteFolder> IncompleteOf(const std::vector<Candidate>& survey)
{
    const Candidate* chosen = Chosen(survey);
    // Chosen prefers a complete folder, so a chosen one that lacks something proves that no
    // candidate is complete.
    if (!chosen || chosen->judged.missing.isEmpty()) {
        return {};
    }
    std::vector<ResourceLocator::IncompleteFolder> incomplete;
    for (const Candidate& c : survey) {
        if (c.exists) incomplete.push_back({c.folder, c.judged.missing, c.judged.reasons});
    }
    return incomplete;
}

} // namespace

const QStringList& ResourceLocator::RequiredItems()
{
    static const QStringList items = [] {
        QStringList list;
        for (const RequiredFace& face : kRequiredFaces) {
            list << QString::fromLatin1(face.item);
        }
        return list;
    }();
    return items;
}

QStringList ResourceLocator::MissingItems(const QString& folder)
{
    return Judge(folder).missing;
}

QString ResourceLocator::ItemProblem(const QString& folder, const QString& item)
{
    return ReadItem(folder, item).problem;
}

// The problem and the bytes come from a single read, so the bytes handed out are those that were
// judged. A name outside the table gives neither, and ItemProblem is then empty as it is for a
// usable item.
ResourceLocator::ItemContents ResourceLocator::ReadItem(const QString& folder, const QString& item)
{
    for (const RequiredFace& face : kRequiredFaces) {
        if (item != QLatin1String(face.item)) continue;
        const FaceFile::Face read = IsFolder(folder) ? ReadFace(folder, face) : FaceFile::Face();
        if (read.verdict.Usable()) return {{}, read.bytes};
        return {read.verdict.present ? read.verdict.reason : QStringLiteral("is missing"), {}};
    }
    return {};
}

QStringList ResourceLocator::Lacking(const IncompleteFolder& folder)
{
    QStringList lacking;
    for (const QString& item : folder.missing) {
        const auto reason = folder.reasons.constFind(item);
        // An item without a reason is simply not there, and its name alone says enough. Both texts
        // go in by one call of arg, so a "%2" within a file name is not taken for a place to fill.
        lacking << (reason == folder.reasons.constEnd() ? item : QStringLiteral("%1 (it %2)").arg(item, *reason));
    }
    return lacking;
}

QString ResourceLocator::ResourcesFolder()
{
    // A set folder is returned as given, neither checked for existence nor judged;
    // MissingFolderMessage is what reports its state.
    if (!Override().isEmpty()) {
        return Override();
    }
    // Qt knows the executable's folder only once the application object exists.
    if (!QCoreApplication::instance()) {
        return {};
    }
    return ResourcesFolderFor(QCoreApplication::applicationDirPath());
}

QString ResourceLocator::ResourcesFolderFor(const QString& executableFolder)
{
    if (executableFolder.isEmpty()) {
        return {};
    }
    const std::vector<Candidate> survey = Survey(CandidatesBeside(executableFolder));
    const Candidate* chosen = Chosen(survey);
    // The canonical path has its symbolic links resolved, so it can differ from the same folder's
    // name in SearchedFolders.
    return chosen ? QFileInfo(chosen->folder).canonicalFilePath() : QString();
}

QStringList ResourceLocator::SearchedFolders()
{
    if (!Override().isEmpty()) {
        return {Override()};
    }
    if (!QCoreApplication::instance()) {
        return {};
    }
    return CandidatesBeside(QCoreApplication::applicationDirPath());
}

std::vector<ResourceLocator::IncompleteFolder> ResourceLocator::IncompleteFolders()
{
    return IncompleteOf(Survey(SearchedFolders()));
}

QString ResourceLocator::MissingFolderMessage()
{
    const QStringList searched = SearchedFolders();
    if (searched.isEmpty()) {
        return QStringLiteral("no resources folder: the executable's folder is not known");
    }
    const std::vector<Candidate> survey = Survey(searched);
    // With no folder found, the places searched are all there is to name; past this point at least
    // one exists.
    if (!Chosen(survey)) {
        QStringList quoted;
        for (const QString& folder : searched) {
            quoted << NameInMessage(folder);
        }
        return QStringLiteral("no resources folder: looked for %1").arg(quoted.join(QStringLiteral(", ")));
    }
    QStringList lacking;
    for (const IncompleteFolder& folder : IncompleteOf(survey)) {
        lacking << QStringLiteral("%1 lacks %2")
                       .arg(NameInMessage(folder.folder), Lacking(folder).join(QStringLiteral(", ")));
    }
    // IncompleteOf gives nothing when a complete folder was found, hence no message.
    if (lacking.isEmpty()) {
        return {};
    }
    return (lacking.size() == 1 ? QStringLiteral("incomplete resources folder: ")
                                : QStringLiteral("incomplete resources folders: ")) +
           lacking.join(QStringLiteral("; "));
}

void ResourceLocator::SetResourcesFolder(const QString& folder)
{
    Override() = folder;
}

QString ResourceLocator::Item(const QString& relativePath)
{
    const QString folder = ResourcesFolder();
    // Without this test an empty folder would make the path relative to the working directory.
    return folder.isEmpty() ? QString() : QDir(folder).filePath(relativePath);
}

} // namespace Platform
