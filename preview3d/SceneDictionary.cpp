// The dictionary and JSON form of a scene and of its symbology entries.
#include "platform/Errors.h"
#include "preview3d/Quadrilateral.h"
#include "preview3d/Scene.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <cmath>

namespace PhysicalPreview {

namespace {

// Signals a bad value inside this unit. It has no base class, so the FromDictionary methods must
// catch it by name; they turn it into an InvalidArgumentException.
struct ParseError {};

// Compares keys without regard to case, one by one in map order. If two keys differ only in case,
// the first in that order wins, so "NAME" is taken before "Name". The result points into the
// dictionary and holds only while that map lives unchanged; nullptr means the key is missing, not
// that its value is null.
const QVariant* Find(const QVariantMap& dictionary, const char* key)
{
    const QString wanted = QString::fromLatin1(key);
    for (auto it = dictionary.constBegin(); it != dictionary.constEnd(); ++it) {
        if (it.key().compare(wanted, Qt::CaseInsensitive) == 0) {
            return &it.value();
        }
    }
    return nullptr;
}

// Lets through the types that have a plain text or number form. A JSON null, a list or a map is
// refused, so a key that is present with null is an error, not a default.
bool IsScalar(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::QString:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Bool: return true;
    default: return false;
    }
}

QString Text(const QVariant& value)
{
    if (!IsScalar(value)) {
        throw ParseError();
    }
    return value.toString();
}

std::int64_t Integer(const QVariant& value)
{
    if (!IsScalar(value)) {
        throw ParseError();
    }
    // Floating values are handled apart because QVariant would round them, while the cast drops
    // the fraction: 2.7 becomes 2 and -2.7 becomes -2.
    if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float) {
        const double v = value.toDouble();
        // The bound lies just under the 64-bit limit of about 9.22e18. Casting a larger value, an
        // infinity or a NaN would be undefined behaviour.
        if (!std::isfinite(v) || std::fabs(v) > 9.2e18) {
            throw ParseError();
        }
        return std::int64_t(v);
    }
    bool ok = false;
    const std::int64_t v = value.toLongLong(&ok);
    if (!ok) {
        // Text that is not a whole number gets a second reading as a floating value, so "12.7"
        // gives 12 and "1e3" gives 1000.
        const double d = value.toString().toDouble(&ok);
        if (!ok || !std::isfinite(d) || std::fabs(d) > 9.2e18) {
            throw ParseError();
        }
        return std::int64_t(d);
    }
    return v;
}

bool Boolean(const QVariant& value)
{
    if (!IsScalar(value)) {
        throw ParseError();
    }
    // For text, QVariant takes an empty string, "0" and "false" in any case as false, and
    // everything else as true.
    return value.toBool();
}

// Keeps three cases apart: a missing key gives a default quadrilateral, an explicit null gives
// nullptr, and a value that is not a map is a parse error. With a nullptr, ScaleScene leaves the
// scene at the size in its record.
std::shared_ptr<PerspectiveQuadrilateral> Quadrilateral(const QVariantMap& dictionary, const char* key)
{
    const QVariant* value = Find(dictionary, key);
    if (!value) {
        return std::make_shared<PerspectiveQuadrilateral>();
    }
    if (value->isNull()) {
        return nullptr;
    }
    if (value->typeId() != QMetaType::QVariantMap) {
        throw ParseError();
    }
    const QJsonObject object = QJsonObject::fromVariantMap(value->toMap());
    return PerspectiveQuadrilateral::FromDictionary(&object);
}

// Throws the public exception type instead of ParseError because RGBAToColor can also be called
// outside FromDictionary, where nothing would translate a ParseError.
int Hex(const QString& pair)
{
    bool ok = false;
    const int v = pair.toInt(&ok, 16);
    if (!ok) {
        throw Platform::InvalidArgumentException(QStringLiteral("Dictionary parse error."));
    }
    return v;
}

} // namespace

// The last pair is opacity, the reverse of the transparency held in the colour value. Red 255,
// green 128, blue 0 with transparency 0 gives "#FF8000FF".
QString Scene::ColorToRGBA(Platform::ColorValue color)
{
    // Pads to two digits so that each channel keeps its place: 10 becomes "0A".
    const auto two = [](int v) { return QStringLiteral("%1").arg(v, 2, 16, QLatin1Char('0')).toUpper(); };
    return QLatin1Char('#') + two(Platform::ColorRed(color)) + two(Platform::ColorGreen(color)) +
           two(Platform::ColorBlue(color)) + two(255 - Platform::ColorTransparency(color));
}

// Reads what ColorToRGBA writes; the leading # may be left out. A wrong length gives black without
// an error, but a wrong digit in text of the right length throws.
Platform::ColorValue Scene::RGBAToColor(const QString& text)
{
    QString t = text;
    if (t.startsWith(QLatin1Char('#'))) {
        t.remove(0, 1);
    }
    // Six digits carry no opacity, so FF is added, which becomes transparency 0 below.
    if (t.size() == 6) {
        t += QStringLiteral("FF");
    }
    if (t.size() != 8) {
        return Platform::MakeColorValue(0, 0, 0);
    }
    return Platform::MakeColorValue(std::uint8_t(Hex(t.mid(0, 2))), std::uint8_t(Hex(t.mid(2, 2))),
                                    std::uint8_t(Hex(t.mid(4, 2))), std::uint8_t(255 - Hex(t.mid(6, 2))));
}

QVariantMap SceneSymbology::ToDictionary() const
{
    QVariantMap dictionary;
    dictionary.insert(QStringLiteral("Name"), Name);
    dictionary.insert(QStringLiteral("Priority"), qint64(mPriority));
    return dictionary;
}

// The name is required and the priority falls back to 0. A null dictionary is reported in the same
// way as a missing name.
std::shared_ptr<SceneSymbology> SceneSymbology::FromDictionary(const QVariantMap* dictionary)
{
    try {
        if (!dictionary) {
            throw ParseError();
        }
        const QVariant* name = Find(*dictionary, "Name");
        if (!name) {
            throw ParseError();
        }
        const QVariant* priority = Find(*dictionary, "Priority");
        return std::make_shared<SceneSymbology>(Text(*name), priority ? Integer(*priority) : 0);
    } catch (const ParseError&) {
        throw Platform::InvalidArgumentException(QStringLiteral("Dictionary parse error."));
    }
}

// Builds a scene from a record. Colours, flags and the name keep the values of a new Scene when
// their keys are missing, while the three photo fields must be present. Whatever goes wrong, the
// caller sees a single InvalidArgumentException, which lets the catalogue skip the record and go
// on.
std::shared_ptr<Scene> Scene::FromDictionary(const QVariantMap* dictionary)
{
    try {
        std::shared_ptr<Scene> scene(new Scene);
        if (!dictionary) {
            throw ParseError();
        }
        const QVariantMap& d = *dictionary;
        if (const QVariant* v = Find(d, "BarcodeBackgroundColor")) {
            scene->mBarcodeBackgroundColor = RGBAToColor(Text(*v));
        }
        if (const QVariant* v = Find(d, "BarcodeBackgroundColorForced")) {
            scene->mBarcodeBackgroundColorForced = Boolean(*v);
        }
        if (const QVariant* v = Find(d, "BarcodeColor")) {
            scene->mBarcodeColor = RGBAToColor(Text(*v));
        }
        if (const QVariant* v = Find(d, "BarcodeColorForced")) {
            scene->mBarcodeColorForced = Boolean(*v);
        }
        scene->mBarcode = Quadrilateral(d, "Barcode");
        scene->mMargin = Quadrilateral(d, "Margin");
        if (const QVariant* v = Find(d, "Name")) {
            scene->mName = Text(*v);
        }
        const QVariant* height = Find(d, "PhotoHeight");
        const QVariant* resource = Find(d, "PhotoResourceName");
        const QVariant* width = Find(d, "PhotoWidth");
        if (!height || !resource || !width) {
            throw ParseError();
        }
        scene->mPhotoHeight = Integer(*height);
        scene->mPhotoResourceName = Text(*resource);
        scene->mPhotoWidth = Integer(*width);
        if (const QVariant* v = Find(d, "Symbologies")) {
            // Symbologies come either as a list of maps with name and priority or as a plain list
            // of names. A value of any other type leaves the scene without entries.
            if (v->typeId() == QMetaType::QVariantList) {
                for (const QVariant& item : v->toList()) {
                    if (item.typeId() != QMetaType::QVariantMap) {
                        continue;
                    }
                    const QVariantMap entry = item.toMap();
                    // An entry without a name is skipped, but a name or priority of an unusable
                    // type raises ParseError and refuses the whole scene.
                    const QVariant* name = Find(entry, "Name");
                    if (!name) {
                        continue;
                    }
                    const QVariant* priority = Find(entry, "Priority");
                    scene->mSymbologies.push_back(
                        std::make_shared<SceneSymbology>(Text(*name), priority ? Integer(*priority) : 0));
                }
                // The stable sort keeps entries that SortDelegate ranks equal in the order of the
                // record.
                std::stable_sort(scene->mSymbologies.begin(), scene->mSymbologies.end(),
                                 [](const auto& a, const auto& b) { return SceneSymbology::SortDelegate(a, b) < 0; });
            } else if (v->typeId() == QMetaType::QStringList) {
                // Bare names all get priority 0 and stay in the order given. JSON arrays arrive as
                // QVariantList, so this branch serves callers that build the dictionary
                // themselves.
                for (const QString& name : v->toStringList()) {
                    scene->mSymbologies.push_back(std::make_shared<SceneSymbology>(name, 0));
                }
            }
        }
        // Must come last: it compares the photo size just read with the real file and scales both
        // quadrilaterals.
        scene->ScaleScene();
        return scene;
    } catch (const ParseError&) {
    } catch (const Platform::RuntimeException&) {
    }
    // Both empty handlers above fall through to here, so the cause of the failure is not passed
    // on.
    throw Platform::InvalidArgumentException(QStringLiteral("Dictionary parse error."));
}

std::shared_ptr<Scene> Scene::FromJSON(const QString& text)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        throw Platform::InvalidArgumentException(QStringLiteral("JSON parse error."));
    }
    const QVariantMap dictionary = document.object().toVariantMap();
    // Rewords a refused dictionary so that callers of FromJSON meet the same message for bad
    // syntax and for bad content.
    try {
        return FromDictionary(&dictionary);
    } catch (const Platform::RuntimeException&) {
        throw Platform::InvalidArgumentException(QStringLiteral("JSON parse error."));
    }
}

// Writes the keys that FromDictionary reads, in types it accepts, so the result can be read back.
// Sizes and quadrilaterals are those after fitting to the photograph, not necessarily those of the
// source record.
QVariantMap Scene::ToDictionary() const
{
    QVariantMap d;
    d.insert(QStringLiteral("Name"), mName);
    d.insert(QStringLiteral("PhotoResourceName"), mPhotoResourceName);
    d.insert(QStringLiteral("PhotoWidth"), qint64(mPhotoWidth));
    d.insert(QStringLiteral("PhotoHeight"), qint64(mPhotoHeight));
    QVariantList symbologies;
    for (const auto& entry : mSymbologies) {
        if (!entry) {
            throw Platform::NilObjectException();
        }
        symbologies << entry->ToDictionary();
    }
    d.insert(QStringLiteral("Symbologies"), symbologies);
    d.insert(QStringLiteral("BarcodeBackgroundColor"), ColorToRGBA(mBarcodeBackgroundColor));
    d.insert(QStringLiteral("BarcodeBackgroundColorForced"), mBarcodeBackgroundColorForced);
    d.insert(QStringLiteral("BarcodeColor"), ColorToRGBA(mBarcodeColor));
    d.insert(QStringLiteral("BarcodeColorForced"), mBarcodeColorForced);
    d.insert(QStringLiteral("Barcode"), Barcode()->ToDictionary().toVariantMap());
    d.insert(QStringLiteral("Margin"), Margin()->ToDictionary().toVariantMap());
    return d;
}

QString Scene::ToJSON() const
{
    return QString::fromUtf8(
        QJsonDocument(QJsonObject::fromVariantMap(ToDictionary())).toJson(QJsonDocument::Indented));
}

} // namespace PhysicalPreview
