#include "platform/FontSource.h"

#include <QFile>
#include <mutex>

#include <QHash>
#include <QMap>
#include <QSet>

#include <fontconfig/fontconfig.h>
#include <sys/stat.h>

#include <algorithm>

namespace Platform {

namespace {

// The first value of a multi-valued text property that accept takes (given
// the value and its position), else the first value.
template <class Accept>
QString ChosenValue(FcPattern* pattern, const char* object, const Accept& accept)
{
    QString first;
    for (int i = 0;; ++i) {
        FcChar8* value = nullptr;
        if (FcPatternGetString(pattern, object, i, &value) != FcResultMatch) {
            break;
        }
        const QString text = QString::fromUtf8(reinterpret_cast<const char*>(value));
        if (i == 0) {
            first = text;
        }
        if (accept(text, i)) {
            return text;
        }
    }
    return first;
}

// The value of a multi-valued text property whose language is English (the
// name Qt uses too), else the first one.
QString EnglishValue(FcPattern* pattern, const char* object, const char* langObject)
{
    return ChosenValue(pattern, object, [pattern, langObject](const QString&, int i) {
        FcChar8* lang = nullptr;
        return FcPatternGetString(pattern, langObject, i, &lang) == FcResultMatch &&
               qstrncmp(reinterpret_cast<const char*>(lang), "en", 2) == 0;
    });
}

QString StringValue(FcPattern* pattern, const char* object)
{
    FcChar8* value = nullptr;
    if (FcPatternGetString(pattern, object, 0, &value) != FcResultMatch) {
        return {};
    }
    return QString::fromUtf8(reinterpret_cast<const char*>(value));
}

// The human-readable full name: fonts often list their PostScript name as a
// full name too, so a different one is preferred.
QString DisplayName(FcPattern* pattern, const QString& postScriptName)
{
    return ChosenValue(pattern, FC_FULLNAME,
                       [&postScriptName](const QString& text, int) { return text != postScriptName; });
}

double DoubleValue(FcPattern* pattern, const char* object, double fallback)
{
    double value = 0;
    if (FcPatternGetDouble(pattern, object, 0, &value) == FcResultMatch) {
        return value;
    }
    int whole = 0;
    if (FcPatternGetInteger(pattern, object, 0, &whole) == FcResultMatch) {
        return whole;
    }
    return fallback;
}

// Outline formats drawn directly come before Type 1 copies of the same face.
int FormatPreference(const QString& format)
{
    if (format == QLatin1String("TrueType") || format == QLatin1String("CFF")) {
        return 0;
    }
    return 1;
}

struct FaceRecord {
    QString Family;
    QString Foundry;
    FontMember Member;
    FontFace Face;
    int Preference = 0;
};

class FontconfigSource final : public FontSource {
public:
    FontconfigSource() { Read(); }

    bool HasColorEmojiFont() override { return FontconfigHasColorEmojiFont(); }

    std::optional<QStringList> AvailableFontFamilies() override
    {
        if (!mRead) {
            return std::nullopt;
        }
        return mFamilies;
    }

    std::optional<QList<FontMember>> AvailableMembersOfFontFamily(const QString& family) override
    {
        const auto it = mMembers.constFind(family);
        if (it == mMembers.constEnd()) {
            return std::nullopt;
        }
        QList<FontMember> members;
        for (const auto& record : *it) {
            members.append(record.Member);
        }
        return members;
    }

    std::shared_ptr<const FontFace> FontWithName(const QString& postScriptName) override
    {
        const auto it = mFaces.constFind(postScriptName);
        if (it == mFaces.constEnd()) {
            return nullptr;
        }
        return std::make_shared<const FontFace>(it->Face);
    }

private:
    void Read()
    {
        FcPattern* pattern = FcPatternCreate();
        FcObjectSet* objects =
            FcObjectSetBuild(FC_FAMILY, FC_FAMILYLANG, FC_STYLE, FC_STYLELANG, FC_FULLNAME, FC_POSTSCRIPT_NAME,
                             FC_WEIGHT, FC_SLANT, FC_WIDTH, FC_FILE, FC_FONTFORMAT, FC_SCALABLE, FC_FOUNDRY, nullptr);
        FcFontSet* set = FcFontList(nullptr, pattern, objects);
        FcObjectSetDestroy(objects);
        FcPatternDestroy(pattern);
        if (!set) {
            return;
        }
        mRead = true;
        for (int i = 0; i < set->nfont; ++i) {
            Add(set->fonts[i]);
        }
        FcFontSetDestroy(set);
        // A family installed by several foundries (one face as OpenType and
        // as Type 1) is drawn from the file listed for the face, named with
        // its foundry as Qt names it; Qt would otherwise pick one itself.
        const auto drawnFrom = [&](FaceRecord& record) {
            if (mFoundries.value(record.Family).size() > 1 && !record.Foundry.isEmpty()) {
                record.Face.DrawingFamily = record.Family + QStringLiteral(" [") + record.Foundry + QLatin1Char(']');
            }
        };
        for (QList<FaceRecord>& members : mMembers) {
            for (FaceRecord& record : members) drawnFrom(record);
        }
        for (FaceRecord& record : mFaces) drawnFrom(record);
        mFamilies = mMembers.keys();
        std::sort(mFamilies.begin(), mFamilies.end(), [](const QString& a, const QString& b) {
            const int c = a.compare(b, Qt::CaseInsensitive);
            return c != 0 ? c < 0 : a < b;
        });
    }

    void Add(FcPattern* font)
    {
        FcBool scalable = FcFalse;
        if (FcPatternGetBool(font, FC_SCALABLE, 0, &scalable) == FcResultMatch && !scalable) {
            return;
        }
        FaceRecord record;
        record.Family = EnglishValue(font, FC_FAMILY, FC_FAMILYLANG);
        if (record.Family.isEmpty()) {
            return;
        }
        record.Member.PostScriptName = StringValue(font, FC_POSTSCRIPT_NAME);
        record.Member.StyleName = EnglishValue(font, FC_STYLE, FC_STYLELANG);
        const double weight = DoubleValue(font, FC_WEIGHT, FC_WEIGHT_REGULAR);
        const double slant = DoubleValue(font, FC_SLANT, FC_SLANT_ROMAN);
        const double width = DoubleValue(font, FC_WIDTH, FC_WIDTH_NORMAL);
        record.Member.Weight = WeightFromFontconfig(weight);
        std::int64_t traits = 0;
        if (slant >= FC_SLANT_ITALIC) {
            traits |= FontTraitItalic;
        }
        if (weight >= FC_WEIGHT_BOLD) {
            traits |= FontTraitBold;
        }
        if (width < FC_WIDTH_NORMAL) {
            traits |= FontTraitCondensed;
        } else if (width > FC_WIDTH_NORMAL) {
            traits |= FontTraitExpanded;
        }
        record.Member.Traits = traits;
        record.Face.DisplayName = DisplayName(font, record.Member.PostScriptName);
        // A face held in memory is listed under a name that is no path
        // (":qmemoryfonts/1"): it has no file.
        const QString file = StringValue(font, FC_FILE);
        if (file.startsWith(QLatin1Char('/'))) {
            record.Face.FilePath = file;
        }
        record.Face.DrawingFamily = record.Family;
        record.Face.DrawingStyle = record.Member.StyleName;
        record.Preference = FormatPreference(StringValue(font, FC_FONTFORMAT));
        record.Foundry = StringValue(font, FC_FOUNDRY);
        mFoundries[record.Family].insert(record.Foundry);

        // One member per PostScript name within a family; the same face is
        // often installed several times in different formats.
        auto& members = mMembers[record.Family];
        const auto same = std::find_if(members.begin(), members.end(), [&](const FaceRecord& r) {
            return r.Member.PostScriptName == record.Member.PostScriptName;
        });
        if (same != members.end()) {
            if (record.Preference < same->Preference) {
                *same = record;
            }
        } else {
            members.append(record);
        }
        const auto face = mFaces.constFind(record.Member.PostScriptName);
        if (face == mFaces.constEnd() || record.Preference < face->Preference) {
            mFaces.insert(record.Member.PostScriptName, record);
        }
    }

    bool mRead = false;
    QStringList mFamilies;
    QMap<QString, QList<FaceRecord>> mMembers;
    QHash<QString, FaceRecord> mFaces;
    QHash<QString, QSet<QString>> mFoundries; // by family
};

// Each key's registrations still held, the latest last, with the lock that
// guards them. Never destroyed: a registration may be let go as the process ends.
template <typename Entry>
struct RegistrationTable {
    std::mutex lock;
    QHash<QString, QList<Entry>> entries;
};

template <typename Entry>
RegistrationTable<Entry>& TableOf()
{
    static auto* const table = new RegistrationTable<Entry>;
    return *table;
}

// Takes its entry out of its table as it goes.
template <typename Entry>
struct Registration {
    explicit Registration(QString k) : key(std::move(k)) {}
    Registration(const Registration&) = delete;
    Registration& operator=(const Registration&) = delete;
    ~Registration()
    {
        RegistrationTable<Entry>& table = TableOf<Entry>();
        const std::lock_guard<std::mutex> locked(table.lock);
        const auto it = table.entries.find(key);
        if (it == table.entries.end()) return;
        it->removeIf([this](const Entry& entry) { return entry.registration == this; });
        if (it->isEmpty()) table.entries.erase(it);
    }
    const QString key;
};

// A name stands for its latest registration.
struct FaceNameEntry {
    const void* registration;
    QString family;
    QString style;
};

} // namespace

std::shared_ptr<FontSource> FontconfigFontSource()
{
    return std::make_shared<FontconfigSource>();
}

bool FontconfigHasColorEmojiFont()
{
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddBool(pattern, FC_COLOR, FcTrue);
    FcObjectSet* objects = FcObjectSetBuild(FC_CHARSET, nullptr);
    FcFontSet* set = FcFontList(nullptr, pattern, objects);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    if (!set) {
        return false;
    }
    bool found = false;
    for (int i = 0; i < set->nfont && !found; ++i) {
        FcCharSet* characters = nullptr;
        found = FcPatternGetCharSet(set->fonts[i], FC_CHARSET, 0, &characters) == FcResultMatch &&
                FcCharSetHasChar(characters, 0x26A0);
    }
    FcFontSetDestroy(set);
    return found;
}

std::int64_t WeightFromFontconfig(double fontconfigWeight)
{
    const double openType = FcWeightToOpenTypeDouble(fontconfigWeight);
    if (openType < 0) {
        return 5;
    }
    struct Step {
        double Below;
        std::int64_t Weight;
    };
    static const Step steps[] = {
        {150, 2}, {250, 3}, {350, 4}, {450, 5}, {550, 6}, {650, 8}, {750, 9}, {850, 10},
    };
    for (const Step& step : steps) {
        if (openType < step.Below) {
            return step.Weight;
        }
    }
    return 11;
}

FaceRegistration RegisterFaceName(const QString& name, const QString& family, const QString& style)
{
    if (name.isEmpty()) return nullptr;
    auto registration = std::make_shared<const Registration<FaceNameEntry>>(name);
    const std::lock_guard<std::mutex> locked(TableOf<FaceNameEntry>().lock);
    TableOf<FaceNameEntry>().entries[name].append({registration.get(), family, style});
    return registration;
}

namespace {

// What tells one file at a path from another that replaced it or was written
// over it: its identity, size and times, to the nanosecond.
struct FileStamp {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = -1;
    timespec modified{};
    timespec changed{};

    bool operator==(const FileStamp& o) const
    {
        return device == o.device && inode == o.inode && size == o.size && modified.tv_sec == o.modified.tv_sec &&
               modified.tv_nsec == o.modified.tv_nsec && changed.tv_sec == o.changed.tv_sec &&
               changed.tv_nsec == o.changed.tv_nsec;
    }
};

// The empty stamp where nothing stands at the path.
FileStamp StampOf(const QString& path)
{
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0) return {};
    return {status.st_dev, status.st_ino, status.st_size, status.st_mtim, status.st_ctim};
}

// A face is read from its latest registration. Bytes registered from memory
// are held by no registration.
struct FaceBytesEntry {
    const void* registration;
    QString path;
    std::optional<QByteArray> bytes; // read from path when asked
    FileStamp stamp;                 // of the file the bytes were read from
};

QString FaceKey(const QString& family, const QString& style)
{
    return family.toCaseFolded() + QLatin1Char('\n') + style.toCaseFolded();
}

} // namespace

FaceRegistration RegisterFaceFile(const QString& family, const QString& style, const QString& path)
{
    if (family.isEmpty() || path.isEmpty()) return nullptr;
    auto registration = std::make_shared<const Registration<FaceBytesEntry>>(FaceKey(family, style));
    const std::lock_guard<std::mutex> locked(TableOf<FaceBytesEntry>().lock);
    QList<FaceBytesEntry>& entries = TableOf<FaceBytesEntry>().entries[registration->key];
    // The same file registered again (the catalogue loaded again) keeps what was read of it.
    FaceBytesEntry entry{registration.get(), path, std::nullopt, {}};
    const auto same =
        std::find_if(entries.crbegin(), entries.crend(), [&](const FaceBytesEntry& e) { return e.path == path; });
    if (same != entries.crend()) {
        entry.bytes = same->bytes;
        entry.stamp = same->stamp;
    }
    entries.append(entry);
    return registration;
}

void RegisterFaceBytes(const QString& family, const QString& style, const QByteArray& bytes)
{
    if (family.isEmpty() || bytes.isEmpty()) return;
    const std::lock_guard<std::mutex> locked(TableOf<FaceBytesEntry>().lock);
    QList<FaceBytesEntry>& entries = TableOf<FaceBytesEntry>().entries[FaceKey(family, style)];
    entries.removeIf([](const FaceBytesEntry& e) { return e.registration == nullptr; });
    entries.append({nullptr, QString(), bytes, {}});
}

QByteArray FaceBytes(const QString& family, const QString& style)
{
    // The file's stamp is read and the file read again outside the lock, so
    // that threads drawing text at once do not wait on each other's calls.
    QString key = FaceKey(family, style);
    const void* registration = nullptr;
    QString path;
    std::optional<QByteArray> bytes;
    FileStamp stamp;
    {
        const std::lock_guard<std::mutex> locked(TableOf<FaceBytesEntry>().lock);
        auto it = TableOf<FaceBytesEntry>().entries.constFind(key);
        // A face registered from memory under its family alone.
        if (it == TableOf<FaceBytesEntry>().entries.constEnd()) {
            key = FaceKey(family, QString());
            it = TableOf<FaceBytesEntry>().entries.constFind(key);
        }
        if (it == TableOf<FaceBytesEntry>().entries.constEnd()) return {};
        const FaceBytesEntry& latest = it->constLast();
        if (latest.path.isEmpty()) return latest.bytes.value_or(QByteArray());
        registration = latest.registration;
        path = latest.path;
        bytes = latest.bytes;
        stamp = latest.stamp;
    }
    // A file is read again once it has been replaced or written over.
    const FileStamp now = StampOf(path);
    if (bytes && now == stamp) return *bytes;
    QFile file(path);
    const QByteArray read = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    const std::lock_guard<std::mutex> locked(TableOf<FaceBytesEntry>().lock);
    const auto it = TableOf<FaceBytesEntry>().entries.find(key);
    if (it != TableOf<FaceBytesEntry>().entries.end()) {
        for (FaceBytesEntry& entry : *it) {
            if (entry.registration != registration) continue;
            entry.bytes = read;
            entry.stamp = now;
        }
    }
    return read;
}

QStringList FaceRegistrations()
{
    QStringList held;
    {
        const std::lock_guard<std::mutex> locked(TableOf<FaceNameEntry>().lock);
        for (auto it = TableOf<FaceNameEntry>().entries.cbegin(); it != TableOf<FaceNameEntry>().entries.cend(); ++it) {
            for (const FaceNameEntry& entry : *it) {
                held << QStringLiteral("name %1: %2, %3").arg(it.key(), entry.family, entry.style);
            }
        }
    }
    {
        const std::lock_guard<std::mutex> locked(TableOf<FaceBytesEntry>().lock);
        for (auto it = TableOf<FaceBytesEntry>().entries.cbegin(); it != TableOf<FaceBytesEntry>().entries.cend();
             ++it) {
            for (const FaceBytesEntry& entry : *it) {
                const QString from =
                    entry.path.isEmpty()
                        ? QStringLiteral("%1 bytes in memory").arg(entry.bytes ? entry.bytes->size() : 0)
                        : entry.path;
                held << QStringLiteral("face %1: %2")
                            .arg(QString(it.key()).replace(QLatin1Char('\n'), QLatin1String(", ")), from);
            }
        }
    }
    held.sort();
    return held;
}

QFont FontForFaceName(const QString& name)
{
    QFont font;
    std::unique_lock<std::mutex> locked(TableOf<FaceNameEntry>().lock);
    const auto it = TableOf<FaceNameEntry>().entries.constFind(name);
    if (it != TableOf<FaceNameEntry>().entries.constEnd()) {
        const FaceNameEntry latest = it->constLast();
        locked.unlock();
        font.setFamily(latest.family);
        font.setStyleName(latest.style);
    } else {
        locked.unlock();
        font.setFamily(name);
    }
    font.setStyleStrategy(QFont::StyleStrategy(QFont::NoFontMerging | QFont::PreferOutline));
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

} // namespace Platform
