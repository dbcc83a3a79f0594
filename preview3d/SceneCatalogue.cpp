// The catalogue of mock-up scenes, loaded once from the built-in scene table.
#include "platform/DataTable.h"
#include "platform/Errors.h"
#include "preview3d/Scene.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>

namespace PhysicalPreview {

namespace SceneTables {
extern const char SceneTable[];
}

namespace {

// Holds the state behind every static query of Scene. Loaded is kept apart from Scenes because an
// empty list can also mean that a load has not happened or has failed.
struct Catalogue {
    bool Loaded = false;
    std::vector<std::shared_ptr<Scene>> Scenes;
    std::optional<QByteArray> Table;
    // Counts the records that were objects, refused ones included. It runs on across loads, since
    // neither a new table nor a reload sets it back.
    std::int64_t RecordsRead = 0;
};

Catalogue& Shared()
{
    static Catalogue catalogue;
    return catalogue;
}

void EnsureLoaded()
{
    if (!Shared().Loaded) {
        Scene::LoadScenes();
    }
}

} // namespace

// Swaps the source table and forgets the scenes built from the old one; nothing is parsed until
// the next query. Passing nullopt goes back to the built-in table.
void Scene::UseSceneTable(const std::optional<QByteArray>& stored)
{
    Shared().Table = stored;
    Shared().Loaded = false;
    Shared().Scenes.clear();
}

std::int64_t Scene::RecordsRead()
{
    return Shared().RecordsRead;
}

void Scene::LoadScenes()
{
    Catalogue& c = Shared();
    if (c.Loaded) {
        return;
    }
    try {
        const QByteArray stored = c.Table ? *c.Table : QByteArray(SceneTables::SceneTable);
        // At least 100000 bytes, or ten times the deciphered table.
        const QJsonDocument document = Platform::DataTable::UnpackJson(
            QStringLiteral("scenes"), stored, Platform::DataTable::OutputLimit::AtLeast(100000));
        // An attempt that stopped at a bad record leaves the scenes before it in the list, so a
        // retry must start from empty or they would appear twice.
        c.Scenes.clear();
        if (!document.isArray()) {
            return;
        }
        const QJsonArray records = document.array();
        for (qsizetype i = 0; i < records.size(); ++i) {
            const QJsonValue record = records.at(i);
            // A null entry is passed over without being counted, whereas any other entry that is
            // not an object ends the whole load.
            if (record.isNull()) {
                continue;
            }
            if (!record.isObject()) {
                throw Platform::InvalidArgumentException(QStringLiteral("Scene record is not an object."));
            }
            const QVariantMap dictionary = record.toObject().toVariantMap();
            ++c.RecordsRead;
            try {
                // Building a scene also fits it to its photograph, so loading the catalogue reads
                // the headers of picture files.
                c.Scenes.push_back(FromDictionary(&dictionary));
            } catch (const Platform::InvalidArgumentException&) {
                // A refused record is skipped.
            }
        }
        c.Loaded = true;
    } catch (const Platform::RuntimeException&) {
        // Stays unloaded; the next query loads again.
    }
}

std::vector<std::shared_ptr<Scene>> Scene::ForSymbology(const QString& name)
{
    EnsureLoaded();
    struct Match {
        std::shared_ptr<Scene> scene;
        std::int64_t key;
    };
    std::vector<Match> matches;
    for (std::size_t i = 0; i < Shared().Scenes.size(); ++i) {
        const auto& scene = Shared().Scenes[i];
        std::int64_t priority = 0;
        // The wildcard entry is looked up only when the scene does not list the name itself, so a
        // specific entry decides the priority.
        if (scene->HasSymbology(name, priority) || scene->HasSymbology(QStringLiteral("*"), priority)) {
            // Turns the priority round so that an ascending sort puts the highest first: priority
            // 10 gives 2147483637 and sorts ahead of priority 0 with 2147483647.
            matches.push_back({scene, std::int64_t(2147483647) - priority});
        }
    }
    // Sorting by name first and then stably by key leaves scenes of equal priority in name order.
    // Swapping the two sorts would make the name the main order.
    std::stable_sort(matches.begin(), matches.end(), [](const Match& a, const Match& b) {
        return a.scene->Name().compare(b.scene->Name(), Qt::CaseInsensitive) < 0;
    });
    std::stable_sort(matches.begin(), matches.end(), [](const Match& a, const Match& b) { return a.key < b.key; });
    std::vector<std::shared_ptr<Scene>> result;
    for (const Match& m : matches) {
        result.push_back(m.scene);
    }
    return result;
}

std::vector<std::shared_ptr<Scene>> Scene::Scenes()
{
    EnsureLoaded();
    return Shared().Scenes;
}

std::shared_ptr<Scene> Scene::SceneAt(std::int64_t index)
{
    EnsureLoaded();
    if (index < 0 || index >= std::int64_t(Shared().Scenes.size())) {
        throw Platform::OutOfBoundsException();
    }
    return Shared().Scenes[std::size_t(index)];
}

std::int64_t Scene::Count()
{
    EnsureLoaded();
    return std::int64_t(Shared().Scenes.size());
}

std::int64_t Scene::FirstIndex()
{
    EnsureLoaded();
    return 0;
}

std::int64_t Scene::LastIndex()
{
    EnsureLoaded();
    // An empty catalogue gives -1, below FirstIndex, so a loop from first to last runs zero times.
    return std::int64_t(Shared().Scenes.size()) - 1;
}

void Initialize()
{
    Scene::LoadScenes();
}

} // namespace PhysicalPreview
