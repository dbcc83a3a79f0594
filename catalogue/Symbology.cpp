/*
 * Builds the symbology records from the catalogue table, keeps them in one shared list and answers
 * lookups, sample pictures and the user's favourites and last accesses. The list is loaded on
 * first use: the readers that work on the shared list call EnsureLoaded, while IsLoaded only
 * reports. Rows pass from ReadTable through Append and FromDictionary to Create, which checks the
 * generator name. User state is not in the records but in a replaceable store keyed by symbology
 * name. A sample picture is drawn on demand, with the user's name put in place of a placeholder
 * value, and then kept in its record.
 */
#include "catalogue/Symbology.h"

#include "catalogue/CatalogueTables.h"
#include "catalogue/SymbologyCollection.h"
#include "catalogue/SymbologyType.h"
#include "catalogue/TableSupport.h"
#include "engine/BarcodeBase.h"
#include "engine/BarcodeSettings.h"
#include "engine/PictureFunctions.h"
#include "engine/StringParsing.h"
#include "engine/ZephralBarcodeGenerator.h"
#include "engine/ZephralColor.h"
#include "platform/ColorValue.h"
#include "platform/Errors.h"
#include "platform/Picture.h"
#include "symbologies/code128/ZephralCode128.h"
#include "symbologies/code128/ZephralCode93.h"
#include "symbologies/common/LinearEncoder.h"
#include "symbologies/twod/ZephralQRCode.h"
#include "symbologies/twod/ZephralZint.h"
#include "symbologies/twowidth/ZephralCode39.h"

#include <QHash>
#include <QJsonArray>
#include <QPainter>

#include <cmath>
#include <pwd.h>
#include <unistd.h>

namespace Zephral {

namespace {

using Catalogue = TableSupport::LoadedRecords<Symbology>;

Catalogue& TheCatalogue()
{
    // Made on the first call, so it does not depend on the order in which static objects of other
    // source files are initialised.
    static Catalogue catalogue(CatalogueTables::SymbologyTable);
    return catalogue;
}

void EnsureLoaded()
{
    if (!TheCatalogue().loaded) {
        Symbology::LoadSymbologies();
    }
}

} // namespace

// An array gives one text per element and a lone string a list of one, so "A" and ["A"] read
// alike; null, a number or an object gives an empty list.
QStringList VariantStringArrayValue(const QJsonValue& value)
{
    QStringList result;
    if (value.isArray()) {
        for (const QJsonValue& element : value.toArray()) {
            result << TableSupport::Text(element);
        }
    } else if (value.isString()) {
        result << value.toString();
    }
    return result;
}

std::shared_ptr<Symbology> Symbology::Create(const QString& name, const QString& displayName,
                                             const QStringList& alternateNames, const QString& shortDescription,
                                             const QString& description, const QStringList& applications,
                                             const QString& previewValue, const QString& previewSettings,
                                             const QString& generatorName)
{
    std::shared_ptr<Symbology> record(new Symbology);
    record->mName = name;
    record->mDisplayName = displayName;
    record->mAlternateNames = alternateNames;
    record->mShortDescription = shortDescription;
    record->mDescription = description;
    record->mApplications = applications;
    record->mPreviewValue = previewValue;
    record->mPreviewSettings = previewSettings;
    Generators kind = Generators::None;
    StringValue(kind, generatorName);
    // The kind starts as None and is still None after a name that matches no generator. The
    // exception type matters: Append catches InvalidArgumentException and skips the row, where
    // another type would end the whole load.
    if (kind == Generators::None) {
        throw Platform::InvalidArgumentException(QStringLiteral("Invalid generator name."), 0);
    }
    record->mGenerator = kind;
    return record;
}

std::shared_ptr<Symbology> Symbology::FromDictionary(const QJsonObject& dictionary)
{
    const QStringList applications = VariantStringArrayValue(TableSupport::Required(dictionary, "applications"));
    const QStringList alternateNames = VariantStringArrayValue(TableSupport::Required(dictionary, "alternateNames"));
    const QString name = TableSupport::Text(TableSupport::Required(dictionary, "name"));
    const QString displayName = TableSupport::Text(TableSupport::Required(dictionary, "displayName"));
    const QString shortDescription = TableSupport::Text(TableSupport::Required(dictionary, "shortDescription"));
    const QString description = TableSupport::Text(TableSupport::Required(dictionary, "description"));
    const QString previewValue = TableSupport::Text(TableSupport::Required(dictionary, "previewValue"));
    const QString previewSettings = TableSupport::Text(TableSupport::Required(dictionary, "previewSettings"));
    const QString generatorName = TableSupport::Text(TableSupport::Required(dictionary, "generatorName"));
    return Create(name, displayName, alternateNames, shortDescription, description, applications, previewValue,
                  previewSettings, generatorName);
}

// ---------------------------------------------------------------------------
// Availability and the user's state

namespace {

// The default user state, held only for the life of the process. Its keys are compared exactly,
// letter case included, which works because the records pass their own stored name and not text
// typed by a user.
struct MemoryPreferences {
    QHash<QString, bool> favorites;
    QHash<QString, QDateTime> lastAccess;
};

MemoryPreferences& Memory()
{
    static MemoryPreferences memory;
    return memory;
}

SymbologyPreferenceStore MemoryStore()
{
    // The callbacks below all reach the one static Memory(), so it is emptied here: each store
    // made by this function starts with no favourites and no accesses, and any earlier memory
    // store loses its entries as well.
    Memory() = {};
    return {
        [](const QString& name) { return Memory().favorites.value(name, false); },
        [](const QString& name, bool value) { Memory().favorites.insert(name, value); },
        [](const QString& name) -> std::optional<QDateTime> {
            // A name never recorded gives nullopt and not an invalid QDateTime, so callers can
            // tell it from a recorded time.
            const auto it = Memory().lastAccess.constFind(name);
            return it == Memory().lastAccess.constEnd() ? std::nullopt : std::optional<QDateTime>(*it);
        },
        [](const QString& name, const std::optional<QDateTime>& when) {
            if (when) {
                Memory().lastAccess.insert(name, *when);
            } else {
                Memory().lastAccess.remove(name);
            }
        },
    };
}

SymbologyPreferenceStore& Store()
{
    static SymbologyPreferenceStore store = MemoryStore();
    return store;
}

} // namespace

void SetSymbologyPreferenceStore(SymbologyPreferenceStore store)
{
    // The accessors below call the four functions without testing them, and calling an empty
    // std::function throws. A store lacking even one is therefore replaced as a whole by the
    // memory store, so passing a default-made one resets the state.
    if (!store.favorite || !store.setFavorite || !store.lastAccess || !store.setLastAccess) {
        store = MemoryStore();
    }
    Store() = std::move(store);
}

bool Symbology::Available() const
{
    // A generator that fails while being probed counts as unavailable, so Append drops its row and
    // the load goes on.
    try {
        return Zephral::Available(mGenerator);
    } catch (const std::exception&) {
        return false;
    }
}

bool Symbology::Favorite() const
{
    // The state is looked up by name on each call, so replacing the store takes effect at once for
    // records already loaded.
    return Store().favorite(mName);
}

void Symbology::SetFavorite(bool value)
{
    Store().setFavorite(mName, value);
}

std::optional<QDateTime> Symbology::LastAccess() const
{
    return Store().lastAccess(mName);
}

void Symbology::SetLastAccess(const std::optional<QDateTime>& when)
{
    Store().setLastAccess(mName, when);
}

// ---------------------------------------------------------------------------
// Sample picture and personalisation

std::shared_ptr<Platform::Picture> Symbology::Preview()
{
    // Only a finished picture is kept. The failures below return null without storing anything, so
    // the next call tries again. A picture once kept is not redrawn when SetUserNameSource changes
    // the name.
    if (mPreview) {
        return mPreview;
    }
    if (mPreviewSettings.isEmpty()) {
        return nullptr;
    }
    try {
        const std::shared_ptr<ZephralBarcodeGenerator> generator = BarcodeGenerator(mGenerator);
        const std::shared_ptr<BarcodeSettings> settings = BarcodeSettings::FromString(mPreviewSettings.toLatin1());
        if (!generator || !settings) {
            return nullptr;
        }
        generator->SetSymbSettings(settings);
        // The generic generator draws no sample it would draw otherwise than its settings ask.
        if (auto* zint = mGenerator == Generators::Zint ? dynamic_cast<ZephralZint*>(generator.get()) : nullptr;
            zint && zint->SettingsMismatch(*settings)) {
            return nullptr;
        }
        // Must come after the settings are applied, because it replaces only a placeholder value
        // they have set, and before drawing, so that the name appears in the picture.
        Personalize(generator);
        const std::shared_ptr<Platform::Picture> picture = PictureFunctions::BarcodePicture(generator, 400);
        const auto* encoder = dynamic_cast<const BarcodeBase*>(generator.get());
        // Millimetres to pixels at the 400 dpi used for the picture: an X-dimension of 0.254 mm is
        // 0.01 inch, or 4 pixels, so a 10-module zone becomes 40 pixels on each side. Rounding
        // waits until after the multiplication, so a module of 4.3 pixels gives 43 and not 40.
        const double module = encoder ? encoder->XDimension() / 25.4 * 400 : 0;
        // A module size that is infinite or not a number becomes 0, since lround has no meaningful
        // result for it; the picture then gets no zone.
        const QSizeF zone = QuietZoneModules(mGenerator, *generator) * (std::isfinite(module) ? module : 0);
        mPreview =
            WithQuietZone(picture, *generator, QSize(int(std::lround(zone.width())), int(std::lround(zone.height()))));
        return mPreview;
    } catch (const std::exception&) {
        return nullptr;
    }
}

// Gives the light margin in modules, the width for each of the left and right sides and the height
// for each of top and bottom.
QSizeF Symbology::QuietZoneModules(Generators kind, const ZephralBarcodeGenerator& generator)
{
    // Encoders that draw their own light margins need none added.
    if (const auto* linear = dynamic_cast<const Linear::MarginEncoder*>(&generator); linear && linear->QuietZones()) {
        return {0, 0};
    }
    if (const auto* qr = dynamic_cast<const ZephralQRCode*>(&generator); qr && qr->LightMargins()) {
        return {0, 0};
    }
    if (const auto* zint = dynamic_cast<const ZephralZint*>(&generator); zint && zint->LightMargins()) {
        return {0, 0};
    }
    // There is no default label, so a kind without a case gets no zone, and a compiler's switch
    // warning can point it out.
    switch (kind) {
    case Generators::EAN13:
    case Generators::ISBN:
    case Generators::ISMN:
    case Generators::ISSN:
    // EAN-13 needs 11 modules on the left but only 7 on the right; one width serves both sides, so
    // the larger is used.
    case Generators::EAN13PlusGS1128: return {11, 0};
    case Generators::UPCA:
    case Generators::UPCE:
    case Generators::UPCAPlusGS1128: return {9, 0};
    case Generators::EAN8: return {7, 0};
    case Generators::Codabar:
    case Generators::Code39:
    case Generators::Code93:
    case Generators::Code128:
    case Generators::GS1128:
    case Generators::Interleaved2of5:
    case Generators::ITF14: return {10, 0};
    case Generators::DataBarExpanded:
    case Generators::DataBarExpandedStacked:
    case Generators::DataBarLimited:
    case Generators::DataBarOmnidirectional:
    case Generators::DataBarStacked:
    case Generators::DataBarStackedOmnidirectional:
    case Generators::DataBarTruncated:
    case Generators::DataMatrix:
    case Generators::Zint: return {1, 1};
    case Generators::PDF417: return {2, 2};
    case Generators::QRCode: return {4, 4};
    case Generators::None: break;
    }
    return {0, 0};
}

// Returns a larger copy with the margin around the picture, or the very picture passed in when
// there is nothing to add or the result would be too large. Callers must not assume they got a new
// object.
std::shared_ptr<Platform::Picture> Symbology::WithQuietZone(const std::shared_ptr<Platform::Picture>& picture,
                                                            const ZephralBarcodeGenerator& generator,
                                                            const QSize& pixels)
{
    const auto* encoder = dynamic_cast<const BarcodeBase*>(&generator);
    // QSize::isNull holds only when both sides are 0, so a zone of 40 by 0 pixels still gets its
    // frame: a 300 by 100 picture becomes 380 by 100, drawn at (40, 0).
    if (!picture || !encoder || pixels.width() < 0 || pixels.height() < 0 || pixels.isNull()) {
        return picture;
    }
    const std::int64_t width = picture->Width() + 2 * pixels.width();
    const std::int64_t height = picture->Height() + 2 * pixels.height();
    if (!Platform::Picture::SizeAllowed(width, height)) {
        return picture;
    }
    auto framed = std::make_shared<Platform::Picture>(width, height);
    // Keeping the resolution keeps the printed size of the bars; only the margin adds to the
    // picture's dimensions.
    framed->SetHorizontalResolution(picture->HorizontalResolution());
    framed->SetVerticalResolution(picture->VerticalResolution());
    // The margin takes the symbol's own background, and is transparent when the symbol has none or
    // is drawn transparent, so no visible edge separates the two.
    const QColor background = encoder->ColorBack() && !encoder->Transparent()
                                  ? Platform::ToQColor(encoder->ColorBack()->ColorValue())
                                  : QColor(Qt::transparent);
    framed->Image().fill(background);
    QPainter painter(&framed->Image());
    painter.drawImage(QPoint(pixels.width(), pixels.height()), picture->Image());
    return framed;
}

namespace {

// Names worked out once and then reused. The flags are needed because an empty name is a valid
// result, meaning that no usable name was found, and must not be confused with one not yet asked
// for.
struct UserNames {
    std::function<QString()> source;
    QString fullName;
    bool fullNameLoaded = false;
    QString firstName;
    bool firstNameLoaded = false;
};

UserNames& Names()
{
    static UserNames names;
    return names;
}

// The full name in the password database entry of the user running the
// program, else the login name.
QString SystemUserName()
{
    // getpwuid returns storage that a later call may overwrite, so the fields are copied into a
    // QString here and the pointer is not kept.
    const passwd* entry = getpwuid(getuid());
    if (!entry) {
        throw Platform::IOException(QStringLiteral("The user is not in the password database."));
    }
    // The field holds comma-separated parts, of which the first is the full name: "Jane Doe,Room
    // 4" gives "Jane Doe".
    QString name =
        entry->pw_gecos ? QString::fromLocal8Bit(entry->pw_gecos).section(QLatin1Char(','), 0, 0) : QString();
    if (name.trimmed().isEmpty() && entry->pw_name) {
        name = QString::fromLocal8Bit(entry->pw_name);
    }
    return name;
}

bool OneOf(const QString& value, std::initializer_list<const char*> placeholders)
{
    for (const char* placeholder : placeholders) {
        if (value.compare(QLatin1String(placeholder), Qt::CaseInsensitive) == 0) {
            return true;
        }
    }
    return false;
}

} // namespace

void Symbology::SetUserNameSource(std::function<QString()> source)
{
    // Clears the cached names and their flags along with the old source, so the next request asks
    // the new one. The reset has to come first, as it would otherwise wipe the source just set. An
    // empty source goes back to the password database.
    Names() = {};
    Names().source = std::move(source);
}

QString Symbology::UserFullName()
{
    UserNames& names = Names();
    if (names.fullNameLoaded) {
        return names.fullName;
    }
    try {
        const QString name = (names.source ? names.source() : SystemUserName()).trimmed();
        const QString allowed = QStringLiteral(" ") + StringParsing::StringCharRange(QStringConverter::Utf8, 'A', 'Z') +
                                StringParsing::StringCharRange(QStringConverter::Utf8, 'a', 'z');
        // Only unaccented letters and spaces are accepted: "Jane Doe" passes, while "user1"
        // becomes an empty name and leaves samples unpersonalised. That empty result is cached
        // like any other, whereas an exception leaves the flag unset and the source is asked again
        // next time.
        names.fullName = StringParsing::IsCharsetSubset(name, allowed) ? name : QString();
        names.fullNameLoaded = true;
        return names.fullName;
    } catch (const std::exception&) {
        return {};
    }
}

QString Symbology::UserFirstName()
{
    UserNames& names = Names();
    if (!names.firstNameLoaded) {
        names.firstNameLoaded = true;
        // The full name is already trimmed, so the part before the first space is empty only when
        // the full name is: "Jane Doe" gives "Jane".
        names.firstName = UserFullName().section(QLatin1Char(' '), 0, 0);
    }
    return names.firstName;
}

// Puts the user's name into a sample, but only where the encoder still holds one of the listed
// placeholder values; any other value is left as it is. It never throws a standard exception, so a
// name the encoder refuses does not cost the sample.
void Symbology::Personalize(const std::shared_ptr<ZephralBarcodeGenerator>& generator)
{
    try {
        const QString fullName = UserFullName();
        if (fullName.isEmpty()) {
            return;
        }
        const QString firstName = UserFirstName();
        if (firstName.isEmpty()) {
            return;
        }
        ZephralBarcodeGenerator* encoder = generator.get();
        if (!encoder) {
            return;
        }
        // Comparing typeid matches the exact class, which makes the static_cast valid and leaves
        // encoders derived from these three untouched, where dynamic_cast would include them.
        if (typeid(*encoder) == typeid(ZephralCode39)) {
            auto* code39 = static_cast<ZephralCode39*>(encoder);
            if (OneOf(code39->Value(), {"HELLO", "NAME", "FIRSTNAME", "YOURNAME"})) {
                // Code 39's basic character set has capital letters only, hence the upper case
                // here and not in the branches below.
                code39->SetValue(firstName.toUpper());
            }
        } else if (typeid(*encoder) == typeid(ZephralCode93)) {
            auto* code93 = static_cast<ZephralCode93*>(encoder);
            if (OneOf(code93->Value(), {"Hello", "Name", "FirstName", "YourName"})) {
                code93->SetValue(firstName);
            }
        } else if (typeid(*encoder) == typeid(ZephralCode128)) {
            auto* code128 = static_cast<ZephralCode128*>(encoder);
            if (OneOf(code128->Value(), {"Hello", "Hello there", "Hello, there", "Hello, there.", "Name", "FullName",
                                         "Full Name", "YourName", "Your Name"})) {
                // This branch alone uses the full name with its spaces: "Hello" becomes "Jane Doe"
                // here but "Jane" in Code 93.
                code128->SetValue(fullName);
            }
        }
    } catch (const std::exception&) {
        // The encoder keeps the value it has.
    }
}

// ---------------------------------------------------------------------------
// Records

int Symbology::Compare(const Symbology* other) const
{
    // A null record sorts before every real one. Names differing only in letter case compare
    // equal, the same rule by which Append finds duplicates.
    if (!other) {
        return 1;
    }
    return QString::compare(mName, other->mName, Qt::CaseInsensitive);
}

namespace {

// Appends a record under the table's rules: a generator name of no kind, a
// record whose encoder cannot be made and a name already listed are passed
// over; other faults pass on and end the load.
void Append(QList<std::shared_ptr<Symbology>>& list, const QJsonObject& element)
{
    try {
        std::shared_ptr<Symbology> record = Symbology::FromDictionary(element);
        // Tested before the duplicate check, so a record that cannot be used does not claim its
        // name and a later row of the same name can still be listed.
        if (!record->Available()) {
            return;
        }
        for (const auto& listed : list) {
            if (listed->Name().compare(record->Name(), Qt::CaseInsensitive) == 0) {
                // Caught just below, so the first row of a name stays and later ones are dropped.
                // Alternate names are not compared here; Lookup settles those by order.
                throw Platform::InvalidArgumentException(QStringLiteral("Duplicate internal symbology name."));
            }
        }
        list.append(record);
    } catch (const Platform::InvalidArgumentException&) {
        // The element is passed over.
    }
}

} // namespace

void Symbology::LoadSymbologies()
{
    TheCatalogue().Load(&Symbology::ReadTable);
}

CatalogueTables::Records<Symbology> Symbology::ReadTable(const CatalogueTables::Source& source)
{
    CatalogueTables::Records<Symbology> records;
    // Load gets one callback that empties the list and one that adds a row. Both work on the local
    // records, so the list in use is not touched while the table is being read, and duplicates are
    // judged within this reading alone.
    records.complete = CatalogueTables::Load(
        QStringLiteral("symbologies"), source, CatalogueTables::kSymbologyMinimum, [&records] { records.list.clear(); },
        [&records](const QJsonObject& element) { Append(records.list, element); });
    return records;
}

bool Symbology::IsLoaded()
{
    // Does not start a load, unlike the readers below.
    return TheCatalogue().loaded;
}

std::shared_ptr<Symbology> Symbology::Lookup(const QString& text)
{
    EnsureLoaded();
    return Lookup(TheCatalogue().list, text);
}

std::shared_ptr<Symbology> Symbology::Lookup(const QList<std::shared_ptr<Symbology>>& list, const QString& text)
{
    // Names are tried through the whole list before any alternate name. If the first record has
    // the alternate "X" and the fifth is named "X", the text "X" gives the fifth. Among
    // alternates, the earliest record wins.
    for (const auto& record : list) {
        if (record->mName.compare(text, Qt::CaseInsensitive) == 0) {
            return record;
        }
    }
    for (const auto& record : list) {
        for (const QString& alternate : record->AlternateNames()) {
            if (alternate.compare(text, Qt::CaseInsensitive) == 0) {
                return record;
            }
        }
    }
    // No match is an exception and never a null record, so callers need a handler and not a null
    // test.
    throw Platform::InvalidArgumentException();
}

QList<std::shared_ptr<Symbology>> Symbology::Symbologies()
{
    EnsureLoaded();
    // The list is returned by value but its records are shared: removing an item from it leaves
    // the catalogue as it is, while a change to a record is seen everywhere.
    return TheCatalogue().list;
}

std::shared_ptr<Symbology> Symbology::SymbologyAt(std::int64_t index)
{
    EnsureLoaded();
    return TableSupport::ItemAt(TheCatalogue().list, index);
}

std::int64_t Symbology::Count()
{
    EnsureLoaded();
    // Counts the records kept, without the rows Append passed over, so it can be smaller than the
    // number of rows in the table.
    return TheCatalogue().list.size();
}

} // namespace Zephral
