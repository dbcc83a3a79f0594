#include "platform/ResourceLocator.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace Platform {

namespace {
QString& Override()
{
    static QString folder;
    return folder;
}

// Beside the executable, a build tree, an installed tree.
constexpr const char* kCandidates[] = {"resources", "../resources", "../share/tessaly/resources"};

// What the engine's fonts code reads (OCRFonts::FontsItem and its face files).
constexpr const char* kRequiredItems[] = {"Fonts/TessalyOCRA.ttf", "Fonts/TessalyOCRB.ttf"};

struct Candidate {
    QString folder; // absolute, cleaned
    bool exists = false;
    QStringList missing;
};

std::vector<Candidate> Survey(const QStringList& folders)
{
    std::vector<Candidate> survey;
    for (const QString& folder : folders) {
        const bool exists = QFileInfo(folder).isDir();
        survey.push_back({folder, exists, exists ? ResourceLocator::MissingItems(folder) : QStringList()});
    }
    return survey;
}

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
    for (const Candidate& c : survey) {
        if (c.exists && c.missing.isEmpty()) return &c;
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
    if (!chosen || chosen->missing.isEmpty()) {
        return {};
    }
    std::vector<ResourceLocator::IncompleteFolder> incomplete;
    for (const Candidate& c : survey) {
        if (c.exists) incomplete.push_back({c.folder, c.missing});
    }
    return incomplete;
}

QString Quoted(const QString& folder)
{
    return QLatin1Char('"') + QDir::toNativeSeparators(folder) + QLatin1Char('"');
}
} // namespace

const QStringList& ResourceLocator::RequiredItems()
{
    static const QStringList items = [] {
        QStringList list;
        for (const char* item : kRequiredItems) {
            list << QString::fromLatin1(item);
        }
        return list;
    }();
    return items;
}

QStringList ResourceLocator::MissingItems(const QString& folder)
{
    const bool isFolder = !folder.isEmpty() && QFileInfo(folder).isDir();
    QStringList missing;
    for (const QString& item : RequiredItems()) {
        if (!isFolder || !QFileInfo(QDir(folder).filePath(item)).isFile()) {
            missing << item;
        }
    }
    return missing;
}

QString ResourceLocator::ResourcesFolder()
{
    if (!Override().isEmpty()) {
        return Override();
    }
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
    if (!Chosen(survey)) {
        QStringList quoted;
        for (const QString& folder : searched) {
            quoted << Quoted(folder);
        }
        return QStringLiteral("no resources folder: looked for %1").arg(quoted.join(QStringLiteral(", ")));
    }
    QStringList lacking;
    for (const IncompleteFolder& folder : IncompleteOf(survey)) {
        lacking << QStringLiteral("%1 lacks %2").arg(Quoted(folder.folder), folder.missing.join(QStringLiteral(", ")));
    }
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
    return folder.isEmpty() ? QString() : QDir(folder).filePath(relativePath);
}

} // namespace Platform
