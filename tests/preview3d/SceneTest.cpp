/*
 * Checks how mock-up scenes are parsed, written back, ranked for a symbology and matched to their
 * photographs. Scenes come from dictionaries, JSON text, a builder or a packed table, and the
 * helpers below turn refusals, name lists and hand-built JPEG bytes into values that can be
 * compared. The scene table and the resources folder are process-wide state, so a test that
 * replaces either one puts the default back before it ends. Photo tests write their pictures into
 * a temporary folder first and only then ask for sizes or photos.
 */
#include "platform/DataTable.h"
#include "platform/Errors.h"
#include "platform/Picture.h"
#include "platform/ResourceLocator.h"
#include "preview3d/Quadrilateral.h"
#include "preview3d/Scene.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

using PhysicalPreview::PerspectiveQuadrilateral;
using PhysicalPreview::Scene;
using PhysicalPreview::SceneBuilder;
using PhysicalPreview::SceneSymbology;

namespace {

// Runs f and flattens a refusal to "KindName:Message", so one comparison covers both the kind and
// the text. An exception with no message leaves a bare trailing colon, as in "IOException:". Only
// Platform::RuntimeException and its subclasses are caught; anything else escapes and fails the
// test.
QString Refusal(const std::function<void()>& f)
{
    try {
        f();
    } catch (const Platform::RuntimeException& e) {
        return QString::fromLatin1(e.KindName()) + QLatin1Char(':') + e.Message();
    }
    // Holds no colon, so it cannot equal an expected "Kind:Message" text when f returns normally.
    return QStringLiteral("(nothing raised)");
}

QVariantMap Json(const char* text)
{
    // Text that does not parse, or whose top level is not an object, gives an empty map here
    // rather than an error, so a typo in a test's JSON shows up later as a missing key.
    return QJsonDocument::fromJson(text).object().toVariantMap();
}

QStringList Names(const std::vector<std::shared_ptr<Scene>>& scenes)
{
    QStringList names;
    for (const auto& s : scenes) {
        names << s->Name();
    }
    return names;
}

// Packs JSON into the stored form that UseSceneTable is given. A test can skip this step to supply
// bytes that are not a stored table.
QByteArray Packed(const char* json)
{
    return Platform::DataTable::Pack(QByteArray(json));
}

// A folder of mock-up photographs for the tests that read them.
class MockupFolder {
public:
    // Photos are looked up in a "Mockups" subfolder of the resources folder, so it is created
    // before the global setting is pointed here.
    MockupFolder()
    {
        QDir(mDir.path()).mkpath(QStringLiteral("Mockups"));
        Platform::ResourceLocator::SetResourcesFolder(mDir.path());
    }
    // The setting is cleared in the destructor body, which runs before mDir is destroyed and its
    // directory removed, so the setting does not outlive the folder.
    ~MockupFolder() { Platform::ResourceLocator::SetResourcesFolder(QString()); }
    QString Path(const QString& name) const { return mDir.path() + QStringLiteral("/Mockups/") + name; }
    // A failed ASSERT returns from this helper only. The calling test records the failure and
    // carries on with its next statement. The file is flushed and closed when f goes out of scope.
    void Write(const QString& name, const QByteArray& bytes) const
    {
        QFile f(Path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // The format argument decides the encoding, whatever the suffix of the name says, which lets a
    // test store a PNG under a .jpg name.
    void WriteImage(const QString& name, QSize size, const char* format, bool progressive = false) const
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        QImageWriter writer(Path(name), format);
        writer.setProgressiveScanWrite(progressive);
        ASSERT_TRUE(writer.write(image));
    }
    QString Root() const { return mDir.path(); }

private:
    // Removes the folder and its files when destroyed, so paths from Path() are good only while
    // this object lives.
    QTemporaryDir mDir;
};

// Two bytes, high byte first, as JPEG stores its markers and lengths: 0xFFC0 gives FF C0 and 17
// gives 00 11. Bits above the low sixteen are dropped.
QByteArray Be16(int v)
{
    return QByteArray(1, char((v >> 8) & 0xFF)) + QByteArray(1, char(v & 0xFF));
}

// A JPEG segment's length counts its own two bytes but not the marker, so length 16 means 14 bytes
// of payload and 18 bytes in all. The length must be at least 2. The filler 0x11 never looks like
// the 0xFF that starts a marker.
QByteArray Segment(int marker, int length)
{
    return Be16(marker) + Be16(length) + QByteArray(length - 2, '\x11');
}

// A frame header that states its size, with height stored before width. The length 17 is 2 for
// itself, 1 for the sample precision (8 bits), 2 for the height, 2 for the width and 10 filler
// bytes.
QByteArray Frame(int marker, int height, int width)
{
    return Be16(marker) + Be16(17) + QByteArray(1, 8) + Be16(height) + Be16(width) + QByteArray(10, '\x01');
}

} // namespace

TEST(SceneSymbology, PrioritiesAreNormalisedAndSorted)
{
    struct Case {
        std::int64_t given;
        std::int64_t stored;
    };
    // Values from 1000 up are kept, values strictly between -1000 and 1000 become 0, and values
    // from -1000 down are divided by 1000 and cut towards zero, so -2500 becomes -2.
    for (const Case& c :
         {Case{999, 0}, Case{-999, 0}, Case{1000, 1000}, Case{-1000, -1}, Case{-2500, -2}, Case{2999, 2999}}) {
        EXPECT_EQ(SceneSymbology(QStringLiteral("EAN-13"), c.given).Priority(), c.stored) << c.given;
    }
    const QVariantMap dictionary = SceneSymbology(QStringLiteral("X"), -2500).ToDictionary();
    EXPECT_EQ(dictionary.value(QStringLiteral("Priority")).toLongLong(), -2);
    // Reading normalises again. The stored -2 was written as it stands and now lies within the
    // range that becomes 0, so a negative priority does not survive a round trip.
    EXPECT_EQ(SceneSymbology::FromDictionary(&dictionary)->Priority(), 0);
    // The name is required, while a missing priority is accepted elsewhere as 0.
    const QVariantMap nameless = Json(R"({"Priority": 5})");
    EXPECT_EQ(Refusal([&] { SceneSymbology::FromDictionary(&nameless); }),
              QStringLiteral("InvalidArgumentException:Dictionary parse error."));
}

TEST(Scene, DictionaryDefaultsRequiredKeysAndSymbologyOrder)
{
    // Carries just the photo's name and size plus an unknown key, which is ignored. All the other
    // properties must fall back to defaults: black bars on white, nothing forced, and
    // quadrilaterals of eight zeros.
    const QVariantMap minimal = Json(R"({"PhotoResourceName": "none.jpg", "PhotoWidth": 1600, "PhotoHeight": 1200,
                                         "Comment": "ignored"})");
    const auto scene = Scene::FromDictionary(&minimal);
    EXPECT_EQ(scene->Name(), QString());
    EXPECT_EQ(scene->BarcodeColor(), Platform::MakeColorValue(0, 0, 0));
    EXPECT_EQ(scene->BarcodeBackgroundColor(), Platform::MakeColorValue(255, 255, 255));
    EXPECT_FALSE(scene->BarcodeColorForced() || scene->BarcodeBackgroundColorForced());
    EXPECT_EQ(scene->Barcode()->PointsArrayValue(), QVector<double>(8, 0.0));
    EXPECT_EQ(scene->Margin()->PointsArrayValue(), QVector<double>(8, 0.0));
    EXPECT_TRUE(scene->Symbologies().empty());
    EXPECT_EQ(scene->PhotoWidth(), 1600);
    EXPECT_EQ(scene->PhotoHeight(), 1200);

    // In turn: a missing width, a Barcode that is text instead of an object, and a width that is a
    // list. The same texts are then passed to FromJSON, which reports its own message instead of
    // the dictionary's.
    const char* refused[] = {
        R"({"PhotoResourceName": "a.jpg", "PhotoHeight": 1200})",
        R"({"PhotoResourceName": "a.jpg", "PhotoWidth": 1, "PhotoHeight": 1, "Barcode": "EAN-13"})",
        R"({"PhotoResourceName": "a.jpg", "PhotoWidth": [1], "PhotoHeight": 1})",
    };
    for (const char* text : refused) {
        const QVariantMap d = Json(text);
        EXPECT_EQ(Refusal([&] { Scene::FromDictionary(&d); }),
                  QStringLiteral("InvalidArgumentException:Dictionary parse error."))
            << text;
        EXPECT_EQ(Refusal([&] { Scene::FromJSON(QString::fromUtf8(text)); }),
                  QStringLiteral("InvalidArgumentException:JSON parse error."))
            << text;
    }
    // A scene inside a list is refused even though the scene itself is complete, and so is text
    // that does not parse.
    for (const char* text : {"[{\"PhotoResourceName\": \"a.jpg\", \"PhotoWidth\": 1, \"PhotoHeight\": 1}]", "{"}) {
        EXPECT_EQ(Refusal([&] { Scene::FromJSON(QString::fromUtf8(text)); }),
                  QStringLiteral("InvalidArgumentException:JSON parse error."));
    }

    // An explicit null differs from a missing key. A missing Barcode gives a quadrilateral of
    // zeros, but null leaves the scene without one: reading still succeeds, and the accessor
    // raises when it is called.
    const QVariantMap withNull =
        Json(R"({"PhotoResourceName": "a.jpg", "PhotoWidth": 1, "PhotoHeight": 1, "Barcode": null})");
    const auto noBarcode = Scene::FromDictionary(&withNull);
    EXPECT_THROW(noBarcode->Barcode(), Platform::NilObjectException);

    // Entries are sorted by priority, highest first, with ties broken by name ignoring case:
    // "ean-13" precedes "UPC-A" at 2000, although a plain character comparison would put capitals
    // first. "Code 128" has no priority and ends last with 0. The bare text and the nameless entry
    // are skipped without refusing the scene; were it kept, the nameless one would lead with 5000.
    const QVariantMap listed = Json(R"({"PhotoResourceName": "a.jpg", "PhotoWidth": 1, "PhotoHeight": 1,
        "Symbologies": [{"Name": "UPC-A", "Priority": 2000}, {"Name": "ean-13", "Priority": 2000},
                        {"Name": "Code 128"}, "QR Code", {"Priority": 5000}]})");
    QStringList order;
    for (const auto& e : Scene::FromDictionary(&listed)->Symbologies()) {
        order << e->Name;
    }
    EXPECT_EQ(order, (QStringList{"ean-13", "UPC-A", "Code 128"}));

    QVariantMap texts = minimal;
    // A real QStringList is accepted as plain names, each with priority 0, and keeps its given
    // order; sorting by name would have put "EAN-13" first.
    texts.insert(QStringLiteral("Symbologies"), QStringList{"UPC-A", "EAN-13"});
    QStringList textOrder;
    for (const auto& e : Scene::FromDictionary(&texts)->Symbologies()) {
        textOrder << e->Name;
        EXPECT_EQ(e->Priority(), 0);
    }
    EXPECT_EQ(textOrder, (QStringList{"UPC-A", "EAN-13"}));
    // The same kind of names read from JSON arrive as a generic variant list, not a QStringList,
    // so each is treated as a malformed entry and the result is empty.
    const QVariantMap jsonNames = Json(R"({"PhotoResourceName": "a.jpg", "PhotoWidth": 1, "PhotoHeight": 1,
                                           "Symbologies": ["EAN-13", "UPC-A"]})");
    EXPECT_TRUE(Scene::FromDictionary(&jsonNames)->Symbologies().empty());
}

TEST(Scene, ColourTexts)
{
    struct Case {
        const char* text;
        Platform::ColorValue colour;
    };
    // The last pair in the text is opacity, while the colour value's fourth number is
    // transparency, so 0x80 (128) becomes 255 - 128 = 127 and FF becomes 0. The leading # is
    // optional. Texts without six or eight digits give opaque black, and "#FFF" is not expanded to
    // white.
    const Case cases[] = {
        {"#00FF00", Platform::MakeColorValue(0, 255, 0)},   {"00FF00", Platform::MakeColorValue(0, 255, 0)},
        {"#00FF00FF", Platform::MakeColorValue(0, 255, 0)}, {"#00FF0080", Platform::MakeColorValue(0, 255, 0, 127)},
        {"#FFF", Platform::MakeColorValue(0, 0, 0)},        {"", Platform::MakeColorValue(0, 0, 0)},
        {"#", Platform::MakeColorValue(0, 0, 0)},           {"#00FF00FF00", Platform::MakeColorValue(0, 0, 0)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Scene::RGBAToColor(QString::fromLatin1(c.text)), c.colour) << c.text;
    }
    EXPECT_EQ(Scene::ColorToRGBA(Platform::MakeColorValue(255, 255, 255)), QStringLiteral("#FFFFFFFF"));
    // The inversion also applies on writing: transparency 255 becomes 00, and 128 becomes 127,
    // which is 7F.
    EXPECT_EQ(Scene::ColorToRGBA(Platform::MakeColorValue(0, 0, 0, 255)), QStringLiteral("#00000000"));
    EXPECT_EQ(Scene::ColorToRGBA(Platform::MakeColorValue(255, 0, 0, 128)), QStringLiteral("#FF00007F"));
}

TEST(Scene, BuilderLookupsAndTheJsonRoundTrip)
{
    // One quadrilateral serves as both barcode and margin, so the change made after Build tests
    // whether each was copied.
    auto quad = std::make_shared<PerspectiveQuadrilateral>(10, 20, 110, 25, 105, 80, 5, 75);
    quad->PhysicalSize = QSizeF(0.05, 0.03);
    SceneBuilder builder;
    builder.SetName(QStringLiteral("Attic"))
        .Photo(QStringLiteral("attic.jpg"), 1600, 1200)
        .SetBarcode(quad)
        .SetMargin(quad)
        .Foreground(Platform::MakeColorValue(10, 20, 30), true)
        .Background(Platform::MakeColorValue(200, 210, 220, 5), false)
        .SetSymbologies(QStringList{"A", "B"})
        .SetSymbologies(Scene::SymbologyList{std::make_shared<SceneSymbology>(QStringLiteral("UPC-A"), 2000),
                                             std::make_shared<SceneSymbology>(QStringLiteral("ean-13"), 3000),
                                             std::make_shared<SceneSymbology>(QStringLiteral("EAN-13"), 2999)});
    const auto scene = builder.Build();
    quad->TopLeft() = QPointF(-1, -1);
    EXPECT_EQ(scene->Barcode()->TopLeft(), QPointF(10, 20)); // the build copied it
    // The left edge is 5 from the bottom left corner, the right edge 110, the top 20 and the
    // bottom 80, which gives 105 by 60. Had the margin still shared the caller's quadrilateral,
    // the moved corner would have pulled the bounds out to -1.
    EXPECT_EQ(scene->MarginBounds(), QRectF(5, 20, 105, 60));
    // A starting value that no entry has shows whether the out parameter was written. It is set on
    // a match and left alone otherwise.
    std::int64_t priority = 7;
    EXPECT_TRUE(scene->HasSymbology(QStringLiteral("EAN-13"), priority));
    // Lookup ignores case, so "EAN-13" finds the "ean-13" entry at 3000 and not the exact spelling
    // at 2999.
    EXPECT_EQ(priority, 3000);
    priority = 7;
    EXPECT_FALSE(scene->HasSymbology(QStringLiteral("Code 39"), priority));
    EXPECT_EQ(priority, 7);
    EXPECT_EQ(scene->SortPriority(QStringLiteral("EAN-13")), 3000);
    // The group is the priority in whole thousands, 2000 giving 2. A symbology that is not listed
    // gives 0.
    EXPECT_EQ(scene->SortPriorityGroup(QStringLiteral("UPC-A")), 2);
    EXPECT_EQ(scene->SortPriorityGroup(QStringLiteral("Code 39")), 0);

    // The trip must keep the forced flag, the background's transparency and the physical size as
    // well as the points.
    const auto back = Scene::FromJSON(scene->ToJSON());
    EXPECT_EQ(back->Name(), QStringLiteral("Attic"));
    EXPECT_EQ(back->BarcodeColor(), Platform::MakeColorValue(10, 20, 30));
    EXPECT_TRUE(back->BarcodeColorForced());
    EXPECT_EQ(back->BarcodeBackgroundColor(), Platform::MakeColorValue(200, 210, 220, 5));
    EXPECT_EQ(back->Barcode()->PointsArrayValue(), scene->Barcode()->PointsArrayValue());
    EXPECT_EQ(back->Barcode()->PhysicalSize, QSizeF(0.05, 0.03));
    QStringList order;
    for (const auto& e : back->Symbologies()) {
        order << e->Name;
    }
    EXPECT_EQ(order, (QStringList{"ean-13", "EAN-13", "UPC-A"})); // sorted on reading

    SceneBuilder missing;
    // Nothing has been set on this builder, so Build raises rather than returning a half-filled
    // scene.
    EXPECT_THROW(missing.Build(), Platform::NilObjectException);
}

TEST(SceneCatalogue, ScenesForASymbologyBestFirst)
{
    // Eight records, of which six load: "Refused" has no photo name and the last is null, and
    // neither stops the rest. The name "*" matches any symbology, so K and B turn up in every
    // lookup below.
    Scene::UseSceneTable(Packed(R"([
        {"Name": "K", "PhotoResourceName": "k.jpg", "PhotoWidth": 10, "PhotoHeight": 10,
         "Symbologies": [{"Name": "EAN-13", "Priority": 3000}, {"Name": "*", "Priority": 5000}]},
        {"Name": "B", "PhotoResourceName": "b.jpg", "PhotoWidth": 10, "PhotoHeight": 10,
         "Symbologies": [{"Name": "*", "Priority": 2000}]},
        {"Name": "C", "PhotoResourceName": "c.jpg", "PhotoWidth": 10, "PhotoHeight": 10,
         "Symbologies": [{"Name": "UPC-A", "Priority": 4000}]},
        {"Name": "Wharf", "PhotoResourceName": "w.jpg", "PhotoWidth": 10, "PhotoHeight": 10,
         "Symbologies": [{"Name": "ITF-14", "Priority": 2000}]},
        {"Name": "Attic", "PhotoResourceName": "a.jpg", "PhotoWidth": 10, "PhotoHeight": 10,
         "Symbologies": [{"Name": "ITF-14", "Priority": 2000}]},
        {"Name": "Low", "PhotoResourceName": "l.jpg", "PhotoWidth": 10, "PhotoHeight": 10,
         "Symbologies": [{"Name": "ITF-14", "Priority": 500}]},
        {"Name": "Refused", "PhotoWidth": 10, "PhotoHeight": 10},
        null
    ])"));
    EXPECT_EQ(Scene::Count(), 6);
    EXPECT_EQ(Names(Scene::ForSymbology(QStringLiteral("EAN-13"))), (QStringList{"K", "B"}));
    EXPECT_EQ(Names(Scene::ForSymbology(QStringLiteral("ean-13"))), (QStringList{"K", "B"}));
    EXPECT_EQ(Names(Scene::ForSymbology(QStringLiteral("Code 39"))), (QStringList{"K", "B"}));
    // K ranks by its "*" at 5000, ahead of C's own 4000 and B's "*" at 2000. C is listed for this
    // symbology only, so it is absent from the lookups above.
    EXPECT_EQ(Names(Scene::ForSymbology(QStringLiteral("UPC-A"))), (QStringList{"K", "C", "B"}));
    // Attic, B and Wharf tie at 2000 and fall into name order, whether they match by name or by
    // "*". Low's 500 was normalised to 0, which puts it last but does not remove it.
    EXPECT_EQ(Names(Scene::ForSymbology(QStringLiteral("ITF-14"))), (QStringList{"K", "Attic", "B", "Wharf", "Low"}));
    const auto first = Scene::ForSymbology(QStringLiteral("EAN-13"));
    const auto second = Scene::ForSymbology(QStringLiteral("EAN-13"));
    // Lookups hand out the same scene objects instead of building new ones, so a change made
    // through one result is seen through the other.
    EXPECT_EQ(first[0], second[0]);
    // The counter shows that a second load of an already loaded table reads no records again.
    const std::int64_t read = Scene::RecordsRead();
    Scene::LoadScenes();
    EXPECT_EQ(Scene::RecordsRead(), read);
    // Valid indices end at Count() - 1. This refusal has no message, hence the bare colon.
    EXPECT_EQ(Refusal([] { Scene::SceneAt(Scene::Count()); }), QStringLiteral("OutOfBoundsException:"));
    // Goes back to the built-in table, since the replacement is shared by the tests that run after
    // this one.
    Scene::UseSceneTable(std::nullopt);
}

TEST(SceneCatalogue, AFailedLoadIsTriedAgainAndAnEmptyTableIsLoaded)
{
    // Packed correctly, but the top level is an object and not a list. Loading gives no scenes
    // instead of raising, and LastIndex is then -1 while FirstIndex stays 0, so a loop from first
    // to last does not run.
    Scene::UseSceneTable(Packed(R"({"Name": "not a list"})"));
    EXPECT_EQ(Scene::Count(), 0);
    EXPECT_EQ(Scene::LastIndex(), -1);
    EXPECT_EQ(Scene::FirstIndex(), 0);
    EXPECT_TRUE(Scene::ForSymbology(QStringLiteral("EAN-13")).empty());
    // These bytes were never packed, so this fails at unpacking, an earlier step than the wrong
    // shape above, with the same visible result.
    Scene::UseSceneTable(QByteArray("not a stored table"));
    EXPECT_EQ(Scene::Count(), 0);
    Scene::UseSceneTable(Packed("[]"));
    // Taken after the table is set and compared after Count() has needed it: an empty list adds
    // nothing to the records read.
    const std::int64_t read = Scene::RecordsRead();
    EXPECT_EQ(Scene::Count(), 0);
    EXPECT_EQ(Scene::RecordsRead(), read);
    Scene::UseSceneTable(std::nullopt);
}

TEST(ScenePhotos, JpegSizesFromTheirMarkers)
{
    MockupFolder folder;
    struct Case {
        const char* name;
        QByteArray bytes;
        const char* marker; // the marker walk's refusal, or nothing
        QSizeF size;
    };
    const QByteArray soi = Be16(0xFFD8);
    // The segments before a frame must be stepped over by their lengths. 0xFFC4 lies among the
    // frame marker numbers but is a Huffman table, so taking it for a frame would read a size out
    // of its filler. The refused files have no frame, a height of 0, a frame cut off right after
    // its length, and a segment claiming 65535 bytes with only 20 present.
    const Case cases[] = {
        {"app-dqt.jpg",
         soi + Segment(0xFFE0, 16) + Segment(0xFFDB, 67) + Frame(0xFFC0, 1200, 1600),
         nullptr,
         {1600, 1200}},
        {"progressive.JPG", soi + Segment(0xFFC4, 30) + Frame(0xFFC2, 480, 640), nullptr, {640, 480}},
        {"no-frame.jpg", soi + Segment(0xFFE0, 16) + Segment(0xFFDB, 67), "File is malformed JPEG.", {}},
        {"zero-height.jpg", soi + Frame(0xFFC0, 0, 640), "File is malformed JPEG.", {}},
        {"truncated.jpg", soi + Segment(0xFFE0, 16) + Be16(0xFFC0) + Be16(17), "File is malformed JPEG.", {}},
        {"long-segment.jpg", soi + Be16(0xFFE0) + Be16(0xFFFF) + QByteArray(20, 'x'), "File is malformed JPEG.", {}},
    };
    for (const Case& c : cases) {
        folder.Write(QString::fromLatin1(c.name), c.bytes);
        const QString path = folder.Path(QString::fromLatin1(c.name));
        if (c.marker) {
            EXPECT_EQ(Refusal([&] { Scene::PictureSizeFromJPEGMarker(path); }),
                      QStringLiteral("InvalidArgumentException:") + QString::fromLatin1(c.marker))
                << c.name;
            // PictureSize turns the walk's refusal into an IOException with an empty message, so
            // the reason is available only from the marker walk itself.
            EXPECT_EQ(Refusal([&] { Scene::PictureSize(path); }), QStringLiteral("IOException:")) << c.name;
        } else {
            EXPECT_EQ(Scene::PictureSizeFromJPEGMarker(path), c.size) << c.name;
            EXPECT_EQ(Scene::PictureSize(path), c.size) << c.name;
        }
    }
    // A PNG named as a JPEG: refused by the walk, and no other reader is tried.
    folder.WriteImage(QStringLiteral("png-inside.jpg"), QSize(30, 20), "png");
    EXPECT_EQ(Refusal([&] { Scene::PictureSizeFromJPEGMarker(folder.Path(QStringLiteral("png-inside.jpg"))); }),
              QStringLiteral("InvalidArgumentException:File does not begin with JPEG signature."));
    EXPECT_EQ(Refusal([&] { Scene::PictureSize(folder.Path(QStringLiteral("png-inside.jpg"))); }),
              QStringLiteral("IOException:"));
    folder.WriteImage(QStringLiteral("real.png"), QSize(30, 20), "png");
    EXPECT_EQ(Scene::PictureSize(folder.Path(QStringLiteral("real.png"))), QSizeF(30, 20));
    // A PNG's size comes from its header: the chunks up to the picture data's
    // chunk give it, without the data itself (a picture that cannot be decoded).
    QFile png(folder.Path(QStringLiteral("real.png")));
    ASSERT_TRUE(png.open(QIODevice::ReadOnly));
    const QByteArray whole = png.readAll();
    // This finds the chunk's type name, and adding 4 below cuts just after those letters, leaving
    // every earlier chunk whole and none of the picture data.
    const qsizetype data = whole.indexOf("IDAT");
    ASSERT_GT(data, 0);
    folder.Write(QStringLiteral("header-only.png"), whole.left(data + 4));
    // Confirms that the cut file really cannot be decoded, so the size checked next must have come
    // from the header alone.
    EXPECT_TRUE(QImage(folder.Path(QStringLiteral("header-only.png"))).isNull());
    EXPECT_EQ(Scene::PictureSize(folder.Path(QStringLiteral("header-only.png"))), QSizeF(30, 20));
    // A file from a real encoder, to set beside the hand-built bytes. The sides differ, so
    // swapping height and width would fail.
    folder.WriteImage(QStringLiteral("real-progressive.jpg"), QSize(33, 21), "jpeg", true);
    EXPECT_EQ(Scene::PictureSizeFromJPEGMarker(folder.Path(QStringLiteral("real-progressive.jpg"))), QSizeF(33, 21));
}

TEST(ScenePhotos, ScenesAreFittedToThePhotographThatShips)
{
    MockupFolder folder;
    folder.WriteImage(QStringLiteral("half.jpg"), QSize(1500, 1000), "jpeg");
    folder.WriteImage(QStringLiteral("flat.png"), QSize(1600, 600), "png");
    struct Case {
        const char* photo;
        std::int64_t width;
        std::int64_t height;
        double x;
        double y;
        QSize after;
    };
    // x and y are the factors expected on the points, each axis on its own. A stated 3000 by 2000
    // against a real 1500 by 1000 halves both, so (100, 200) becomes (50, 100); for flat.png only
    // the height halves. A stated size of 0 gives no ratio, so size and points stay as given, and
    // a missing photo also leaves the scene unchanged.
    const Case cases[] = {
        {"half.jpg", 3000, 2000, 0.5, 0.5, {1500, 1000}},
        {"flat.png", 1600, 1200, 1, 0.5, {1600, 600}},
        {"half.jpg", 0, 0, 1, 1, {0, 0}},
        {"missing.jpg", 800, 600, 1, 1, {800, 600}},
        {"half.jpg", 1500, 1000, 1, 1, {1500, 1000}},
    };
    for (const Case& c : cases) {
        const QString text = QStringLiteral(R"({"PhotoResourceName": "%1", "PhotoWidth": %2, "PhotoHeight": %3,
            "Barcode": {"Points": [100, 200, 300, 200, 300, 400, 100, 400]},
            "Margin": {"Points": [50, 150, 350, 150, 350, 450, 50, 450]}})")
                                 .arg(QString::fromLatin1(c.photo))
                                 .arg(c.width)
                                 .arg(c.height);
        const auto scene = Scene::FromJSON(text);
        EXPECT_EQ(scene->PhotoWidth(), c.after.width()) << c.photo;
        EXPECT_EQ(scene->PhotoHeight(), c.after.height()) << c.photo;
        EXPECT_EQ(scene->Barcode()->TopLeft(), QPointF(100 * c.x, 200 * c.y)) << c.photo;
        EXPECT_EQ(scene->Margin()->BottomRight(), QPointF(350 * c.x, 450 * c.y)) << c.photo;
    }
}

TEST(ScenePhotos, PhotoFailuresAndTheOneEntryCache)
{
    // Builds a scene that differs only in its photo name. Each call returns a separate object, so
    // a picture shared between two of them must come from a cache outside the scene.
    const auto named = [](const char* name) {
        SceneBuilder b;
        b.SetBarcode(std::make_shared<PerspectiveQuadrilateral>())
            .SetMargin(std::make_shared<PerspectiveQuadrilateral>())
            .Photo(QString::fromLatin1(name), 0, 0);
        return b.Build();
    };
    {
        QTemporaryDir empty;
        Platform::ResourceLocator::SetResourcesFolder(empty.path());
        EXPECT_EQ(Refusal([&] { named("a.jpg")->Photo(); }),
                  QStringLiteral("IOException:Cannot find Mockups resources."));
        Platform::ResourceLocator::SetResourcesFolder(QString());
    }
    MockupFolder folder;
    folder.WriteImage(QStringLiteral("one.jpg"), QSize(40, 30), "jpeg");
    folder.WriteImage(QStringLiteral("two.png"), QSize(20, 10), "png");
    folder.Write(QStringLiteral("broken.jpg"), QByteArray("not a picture"));
    EXPECT_EQ(Refusal([&] { named("")->Photo(); }), QStringLiteral("IOException:Missing photo resource name."));
    // The second name leads to a file that exists, yet it is refused because it steps out of the
    // folder and back in. All three give the same message as a photo that is simply absent.
    for (const char* name : {"nothing.jpg", "../Mockups/one.jpg", "Mockups"}) {
        EXPECT_EQ(Refusal([&] { named(name)->Photo(); }),
                  QStringLiteral("IOException:Cannot find mockup photo resource."))
            << name;
    }
    EXPECT_EQ(Refusal([&] { named("broken.jpg")->Photo(); }),
              QStringLiteral("IOException:Cannot open mockup photo resource."));

    const auto one = named("one.jpg");
    const auto first = one->Photo();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->Width(), 40);
    EXPECT_EQ(one->Photo(), first);
    EXPECT_EQ(named("ONE.JPG")->Photo(), first); // names differing in letter case share the entry
    // The cache holds one picture, so loading this one pushes out one.jpg.
    EXPECT_EQ(named("two.png")->Photo()->Width(), 20);
    // A fresh load of the same file. Because first still holds the old picture, the new one cannot
    // reuse its address, which makes the inequality below reliable.
    const auto again = one->Photo();
    EXPECT_NE(again, first);
    EXPECT_EQ(again->Width(), 40);
}

TEST(SceneCatalogue, TheBuiltInTableLoadsEveryScene)
{
    Scene::UseSceneTable(std::nullopt);
    QFile source(TestSupport::SourceDir() + QStringLiteral("/resources/Mockups/Scenes.json"));
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    const QJsonArray records = QJsonDocument::fromJson(source.readAll()).array();
    // Compared with the JSON source, so a record that the loader refuses shows up as a count that
    // is too low.
    ASSERT_EQ(Scene::Count(), records.size());
    QSet<QString> names;
    for (const auto& scene : Scene::Scenes()) {
        names << scene->Name();
        const auto photo = scene->Photo();
        ASSERT_TRUE(photo) << qPrintable(scene->Name());
        // Fitted to the photograph that ships.
        EXPECT_EQ(photo->Width(), scene->PhotoWidth()) << qPrintable(scene->Name());
        EXPECT_EQ(photo->Height(), scene->PhotoHeight()) << qPrintable(scene->Name());
        const QRectF bounds = scene->Barcode()->Bounds();
        // The barcode area must lie wholly within the photo, edges included, after any fitting has
        // moved its points.
        EXPECT_TRUE(QRectF(0, 0, photo->Width(), photo->Height()).contains(bounds)) << qPrintable(scene->Name());
        EXPECT_GT(scene->Barcode()->PhysicalSize.width(), 0);
    }
    EXPECT_TRUE(names.contains(QStringLiteral("Retail Box")));
    EXPECT_TRUE(names.contains(QStringLiteral("Small Box")));
    // Every family the table serves has a scene of its own, best first.
    struct Case {
        const char* symbology;
        const char* first;
    };
    const Case cases[] = {{"EAN-13", "Retail Box"},
                          {"UPC-E", "Small Box"},
                          {"ISBN", "Book Cover"},
                          {"ITF-14", "Shipping Carton"},
                          {"DataBar Omnidirectional", "Bottle Label"},
                          {"QR Code", "Shelf Tag"},
                          {"Code 93", "Shelf Tag"}};
    for (const Case& c : cases) {
        const auto scenes = Scene::ForSymbology(QString::fromLatin1(c.symbology));
        // Stops the test before front() is called on an empty vector, which would be undefined.
        ASSERT_FALSE(scenes.empty()) << c.symbology;
        EXPECT_EQ(scenes.front()->Name(), QString::fromLatin1(c.first)) << c.symbology;
    }
    EXPECT_EQ(Names(Scene::ForSymbology(QStringLiteral("UPC-A"))).first(), QStringLiteral("Retail Box"));
}
