// tessaly-mockups: draws the product mock-up photographs (boxes, a carton, a
// book cover, a bottle, a can and a shelf tag) with shading and perspective,
// and writes Scenes.json, the scene table that lists where on each picture the
// barcode and its margin lie. A flat face of known real size (millimetres) is
// mapped onto the picture with QTransform::quadToQuad, so the quadrilaterals
// are the exact images of the face's label and barcode rectangles.
//
//   tessaly-mockups <output folder>

#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QSaveFile>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>

namespace {

// Ties a flat surface in millimetres, measured from its top left corner, to the picture's pixels.
// The order of the corners must match the one FaceTransform builds, or the artwork and the
// recorded points come out turned or mirrored.
struct Face {
    QSizeF size;       // real size of the flat face, millimetres
    QPolygonF corners; // where its corners lie on the picture (TL, TR, BR, BL)
    QRectF label;      // the light label area around the barcode, on the face (mm)
    // No drawing function paints a barcode here: the area stays blank on the picture and goes into
    // the scene table.
    QRectF barcode;    // the barcode's own area, on the face (mm)
};

struct Entry {
    const char* name;
    int priority;
};

// One picture and its table record. The scenes in main fill this by position, so a field added in
// the middle shifts the values after it; the last field can be left out, as most scenes do.
struct SceneSpec {
    const char* name;
    const char* file;
    QSize size;
    // Applied to the corner points and to the recorded photo size alike, so the two stay in step.
    // At 2.0 a 1200 by 1000 picture is recorded as 2400 by 2000, and a point at (420, 330) as
    // (840, 660).
    double recordScale; // the table records the corners at this multiple of the picture's size
    std::vector<Entry> symbologies;
    // Null leaves both background keys out of the record.
    const char* background = nullptr; // forced background colour, "#RRGGBBAA"
    // Paints the whole picture and returns the face in the place where it was drawn; main derives
    // the recorded quadrilaterals from that result.
    std::function<Face(QPainter&, const QSize&)> draw;
    bool progressive = false;
};

// Maps millimetres on the face to picture pixels. FaceArt draws through it and Mapped records
// through it, which is why the table agrees with the drawn label.
QTransform FaceTransform(const Face& face)
{
    // Same corner order as Face::corners. For the retail box the flat corner (240, 230) lands on
    // the picture at (940, 930).
    const QPolygonF flat{QPointF(0, 0), QPointF(face.size.width(), 0), QPointF(face.size.width(), face.size.height()),
                         QPointF(0, face.size.height())};
    QTransform t;
    if (!QTransform::quadToQuad(flat, face.corners, t)) {
        std::fprintf(stderr, "tessaly-mockups: a face that is no quadrilateral\n");
        // Callers get no failure to handle: corners that cannot be mapped end the program before
        // this picture is written.
        std::exit(1);
    }
    return t;
}

// The horizon is a fraction of the height: 0.62 on a picture 1050 high puts the table's edge at y
// = 651. The two rectangles together cover the picture, so this has to be painted before anything
// else.
void Backdrop(QPainter& p, const QSize& size, QColor wall, QColor table, double horizon)
{
    QLinearGradient g(0, 0, 0, size.height() * horizon);
    g.setColorAt(0, wall.lighter(115));
    g.setColorAt(1, wall.darker(110));
    p.fillRect(QRectF(0, 0, size.width(), size.height() * horizon), g);
    QLinearGradient t(0, size.height() * horizon, 0, size.height());
    t.setColorAt(0, table.darker(115));
    t.setColorAt(1, table.lighter(110));
    p.fillRect(QRectF(0, size.height() * horizon, size.width(), size.height() * (1 - horizon)), t);
}

// Soft shadow made of six faint layers that add up, darkest over the base and fading outwards. The
// brush is left at the shadow's colour, so the caller sets its own before drawing on.
void Shadow(QPainter& p, const QPolygonF& base, double spread)
{
    QPainterPath path;
    path.addPolygon(base);
    for (int i = 6; i >= 1; --i) {
        // Half of a stroke lies outside the outline, so spread is the farthest reach in pixels: at
        // 18 the widths run from 36 down to 6, and the widest goes 18 beyond the base.
        p.setPen(QPen(QColor(0, 0, 0, 10), spread * i / 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(QColor(0, 0, 0, 12));
        p.drawPath(path);
    }
    p.setPen(Qt::NoPen);
}

// Light runs from 0 to 1 and sets both ends of the gradient. At 0.2 the start is lighter(105) and
// the end darker(124); at 1.0 the end keeps the plain colour, as darker(100) changes nothing.
void ShadedPolygon(QPainter& p, const QPolygonF& poly, QColor colour, double light, QPointF from, QPointF to)
{
    QLinearGradient g(from, to);
    g.setColorAt(0, colour.lighter(int(100 + 25 * light)));
    g.setColorAt(1, colour.darker(int(100 + 30 * (1 - light))));
    // This outline pen stays set on the painter afterwards.
    p.setPen(QPen(colour.darker(160), 1.5));
    p.setBrush(g);
    p.drawPolygon(poly);
}

// Artwork on a flat face: stripes, a brand line and the light label.
void FaceArt(QPainter& p, const Face& face, QColor accent, const QString& brand, const QString& line)
{
    p.save();
    // From here until restore, coordinates, corner radii and font pixel sizes are millimetres on
    // the face, and the text takes on the face's perspective.
    p.setTransform(FaceTransform(face), true);
    p.setPen(Qt::NoPen);
    p.setBrush(accent);
    p.drawRect(QRectF(0, face.size.height() * 0.08, face.size.width(), face.size.height() * 0.06));
    p.setBrush(accent.lighter(130));
    p.drawRect(QRectF(0, face.size.height() * 0.16, face.size.width(), face.size.height() * 0.02));
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setBold(true);
    // Estimates a bold letter at 0.8 of the font size and lets the brand fill 85% of the width.
    // NORTHERN on a face 150 wide gives 127.5 / 6.4, about 19.9, which wins over 27.6 from the
    // height, so the size is 19. An empty brand counts as one letter to avoid dividing by zero.
    const double fitting = face.size.width() * 0.85 / (0.8 * double(std::max<qsizetype>(1, brand.size())));
    font.setPixelSize(std::max(1, int(std::min(face.size.height() * 0.12, fitting))));
    p.setFont(font);
    p.setPen(accent.darker(150));
    p.drawText(
        QRectF(face.size.width() * 0.06, face.size.height() * 0.22, face.size.width() * 0.9, face.size.height() * 0.16),
        Qt::AlignLeft | Qt::AlignVCenter, brand);
    font.setBold(false);
    // Needs a face at least 20 mm high to reach 1, since QFont refuses a pixel size of 0. The
    // lowest face drawn this way is 80 mm, which gives 4.
    font.setPixelSize(int(face.size.height() * 0.05));
    p.setFont(font);
    p.setPen(QColor(60, 60, 60));
    p.drawText(
        QRectF(face.size.width() * 0.06, face.size.height() * 0.40, face.size.width() * 0.9, face.size.height() * 0.1),
        Qt::AlignLeft | Qt::AlignVCenter, line);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(250, 250, 248));
    // Painted last so that no stripe or text shows through the label area, which main records as
    // the margin.
    p.drawRoundedRect(face.label, 1.5, 1.5);
    p.restore();
}

// A box standing on the table: a front face, a side face and a top.
Face Box(QPainter& p, const QSize& size, QColor colour, const QString& brand, QPolygonF front, QPointF depth,
         QSizeF real, QRectF label, QRectF barcode)
{
    Backdrop(p, size, QColor(214, 208, 198), QColor(150, 118, 86), 0.62);
    // The side shares the front's right edge and the top its upper edge, each pushed back by
    // depth. With a depth of (230, -80) the retail box's corner (960, 300) goes back to (1190,
    // 220), so the box is seen from above and from the right.
    const QPolygonF side{front[1], front[1] + depth, front[2] + depth, front[2]};
    const QPolygonF top{front[0], front[0] + depth, front[1] + depth, front[1]};
    Shadow(p, QPolygonF{front[3], front[2], front[2] + depth, front[3] + depth}, 18);
    ShadedPolygon(p, top, colour, 1.0, top[0], top[2]);
    ShadedPolygon(p, side, colour.darker(125), 0.2, side[0], side[1]);
    // The front comes after the top and side, so its outline covers the edges they share.
    ShadedPolygon(p, front, colour, 0.7, front[0], front[2]);
    Face face{real, front, label, barcode};
    FaceArt(p, face, colour.darker(170), brand, QStringLiteral("Net wt. 500 g"));
    return face;
}

Face RetailBox(QPainter& p, const QSize& size)
{
    // The barcode spans 148 to 212 mm across and the label 140 to 220, which leaves a light margin
    // of 8 mm at the left and right and 6 mm above and below.
    return Box(p, size, QColor(226, 120, 60), QStringLiteral("CRISPIES"),
               QPolygonF{QPointF(300, 250), QPointF(960, 300), QPointF(940, 930), QPointF(320, 900)}, QPointF(230, -80),
               QSizeF(240, 230), QRectF(140, 160, 80, 55), QRectF(148, 166, 64, 43));
}

Face SmallBox(QPainter& p, const QSize& size)
{
    return Box(p, size, QColor(70, 130, 190), QStringLiteral("Tea"),
               QPolygonF{QPointF(420, 330), QPointF(840, 360), QPointF(830, 780), QPointF(430, 760)}, QPointF(170, -70),
               QSizeF(120, 120), QRectF(58, 78, 56, 38), QRectF(62, 81, 48, 32));
}

Face ShippingCarton(QPainter& p, const QSize& size)
{
    Face face = Box(p, size, QColor(186, 146, 98), QStringLiteral("FRAGILE"),
                    QPolygonF{QPointF(180, 210), QPointF(900, 260), QPointF(890, 960), QPointF(200, 930)},
                    QPointF(300, -110), QSizeF(400, 380), QRectF(150, 250, 230, 110), QRectF(160, 262, 210, 86));
    return face;
}

Face BookCover(QPainter& p, const QSize& size)
{
    Backdrop(p, size, QColor(120, 120, 130), QColor(96, 64, 40), 0.30);
    const QPolygonF cover{QPointF(330, 140), QPointF(1040, 200), QPointF(1000, 960), QPointF(280, 900)};
    Shadow(p, cover, 22);
    ShadedPolygon(p, cover, QColor(40, 70, 110), 0.6, cover[0], cover[2]);
    // Pages along the lower edge.
    p.setBrush(QColor(240, 236, 222));
    // Still outlined with the pen ShadedPolygon left behind, a darker shade of the cover. The
    // strip hangs from the cover's lower edge, corners 3 and 2, and is 14 pixels deep.
    p.drawPolygon(QPolygonF{cover[3], cover[2], cover[2] + QPointF(6, 14), cover[3] + QPointF(6, 14)});
    Face face{QSizeF(150, 230), cover, QRectF(88, 184, 56, 38), QRectF(91, 187, 50, 32)};
    FaceArt(p, face, QColor(230, 190, 80), QStringLiteral("NORTHERN"), QStringLiteral("A novel"));
    return face;
}

// Draws the bottle and the can, which differ in width, top and outline but share the shading and
// the label band. The path runs clockwise from the top left.
Face Cylinder(QPainter& p, const QSize& size, QColor body, QColor label, const QString& brand, bool bottle)
{
    Backdrop(p, size, QColor(200, 210, 214), QColor(170, 170, 166), 0.7);
    const double cx = size.width() * 0.5;
    const double w = bottle ? 420 : 460;
    const double top = bottle ? 80 : 200;
    const double bottom = size.height() - 120;
    QLinearGradient g(cx - w / 2, 0, cx + w / 2, 0);
    g.setColorAt(0, body.darker(170));
    g.setColorAt(0.35, body.lighter(140));
    g.setColorAt(1, body.darker(200));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 40));
    p.drawEllipse(QPointF(cx + 40, bottom + 10), w * 0.6, 30);
    p.setBrush(g);
    QPainterPath shape;
    if (bottle) {
        shape.moveTo(cx - 60, top);
        shape.lineTo(cx + 60, top);
        // Both control points lie at the same height, so the shoulder leaves the neck and meets
        // the side vertically, without a kink. On the bottle it widens from x = 560 at y = 80 to x
        // = 710 at y = 400.
        shape.cubicTo(cx + 60, top + 160, cx + w / 2, top + 160, cx + w / 2, top + 320);
    } else {
        shape.moveTo(cx - w / 2, top);
        shape.lineTo(cx + w / 2, top);
    }
    shape.lineTo(cx + w / 2, bottom);
    // A quadratic curve reaches half way to its control point, so the base sags 20 pixels in the
    // middle and the label band's edges below sag 15.
    shape.quadTo(cx, bottom + 40, cx - w / 2, bottom);
    if (bottle) {
        shape.lineTo(cx - w / 2, top + 320);
        shape.cubicTo(cx - w / 2, top + 160, cx - 60, top + 160, cx - 60, top);
    } else {
        shape.lineTo(cx - w / 2, top);
    }
    p.drawPath(shape);
    // The label band, shaded like the body.
    const double lt = bottle ? top + 420 : top + 120;
    const double lb = bottom - 80;
    QLinearGradient lg(cx - w / 2, 0, cx + w / 2, 0);
    lg.setColorAt(0, label.darker(160));
    lg.setColorAt(0.4, label.lighter(115));
    lg.setColorAt(1, label.darker(190));
    QPainterPath band;
    band.moveTo(cx - w / 2, lt);
    band.quadTo(cx, lt + 30, cx + w / 2, lt);
    band.lineTo(cx + w / 2, lb);
    band.quadTo(cx, lb + 30, cx - w / 2, lb);
    band.closeSubpath();
    p.setBrush(lg);
    p.drawPath(band);
    // The barcode's part of the label faces the camera and reads as flat: a
    // slightly turned quadrilateral near the middle of the band.
    const QPolygonF patch{QPointF(cx - 70, lt + 60), QPointF(cx + 150, lt + 72), QPointF(cx + 146, lt + 72 + 240),
                          QPointF(cx - 74, lt + 60 + 236)};
    // The face is this patch and not the whole band, so the sizes in millimetres hold for the
    // patch alone. On the bottle it starts at (430, 560), inside a band that runs from x = 290 to
    // 710.
    Face face{QSizeF(70, 80), patch, QRectF(4, 10, 62, 44), QRectF(7, 13, 56, 38)};
    FaceArt(p, face, label.darker(200), brand, QString());
    return face;
}

Face BottleLabel(QPainter& p, const QSize& size)
{
    return Cylinder(p, size, QColor(60, 120, 70), QColor(240, 226, 190), QStringLiteral("Olive"), true);
}

Face CanLabel(QPainter& p, const QSize& size)
{
    return Cylinder(p, size, QColor(180, 180, 186), QColor(200, 40, 50), QStringLiteral("Cola"), false);
}

Face ShelfTag(QPainter& p, const QSize& size)
{
    Backdrop(p, size, QColor(236, 236, 232), QColor(120, 120, 124), 0.55);
    // The shelf edge, seen straight on.
    p.fillRect(QRectF(0, size.height() * 0.55, size.width(), 90), QColor(90, 90, 96));
    // 800 by 440 pixels for 100 by 55 mm is 8 pixels per millimetre both ways, so the mapping is a
    // plain scaling and the 9 mm font below comes out 72 pixels high.
    const QRectF tag(200, 300, 800, 440);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 50));
    p.drawRoundedRect(tag.translated(8, 10), 12, 12);
    p.setBrush(QColor(255, 240, 170));
    p.drawRoundedRect(tag, 12, 12);
    // No separate light label is painted here: the barcode area shows the tag's own yellow, (255,
    // 240, 170), the same colour as the scene's forced background #FFF0AAFF. Change the two
    // together.
    Face face{QSizeF(100, 55), QPolygonF{tag.topLeft(), tag.topRight(), tag.bottomRight(), tag.bottomLeft()},
              QRectF(4, 22, 60, 30), QRectF(6, 24, 56, 26)};
    p.save();
    p.setTransform(FaceTransform(face), true);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setBold(true);
    font.setPixelSize(9);
    p.setFont(font);
    p.setPen(QColor(40, 40, 40));
    p.drawText(QRectF(5, 3, 90, 14), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Oat Biscuits"));
    font.setPixelSize(12);
    p.setFont(font);
    p.setPen(QColor(180, 20, 20));
    p.drawText(QRectF(63, 22, 36, 30), Qt::AlignCenter, QStringLiteral("2.49"));
    p.restore();
    return face;
}

// Flattens the corners into x, y, x, y and so on, in the order of the polygon; a quadrilateral
// gives eight numbers.
QJsonArray Corners(const QPolygonF& quad, double scale)
{
    QJsonArray points;
    for (const QPointF& c : quad) {
        points.append(c.x() * scale);
        points.append(c.y() * scale);
    }
    return points;
}

// Maps the corners one by one, because QTransform::mapRect would return an upright bounding
// rectangle and lose the slant and perspective.
QPolygonF Mapped(const Face& face, const QRectF& r)
{
    const QTransform t = FaceTransform(face);
    return QPolygonF{t.map(r.topLeft()), t.map(r.topRight()), t.map(r.bottomRight()), t.map(r.bottomLeft())};
}

} // namespace

int main(int argc, char** argv)
{
    // Has to exist before text is drawn, as Qt's fonts need it. It also takes Qt's own options,
    // such as -platform offscreen, out of argc, so the count is checked after it.
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: tessaly-mockups <output folder>\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    // Succeeds if the folder is already there. One that cannot be made shows up below, when the
    // first picture fails to write.
    QDir().mkpath(folder);

    const std::vector<SceneSpec> scenes = {
        {"Retail Box",
         "retail-box.jpg",
         QSize(1400, 1050),
         1.0,
         {{"EAN-13", 3000}, {"UPC-A", 3000}, {"EAN-8", 2000}, {"UPC-E", 2000}},
         nullptr,
         RetailBox},
        {"Small Box",
         "small-box.jpg",
         QSize(1200, 1000),
         2.0,
         {{"UPC-E", 3000}, {"EAN-8", 3000}, {"UPC-A", 2000}, {"EAN-13", 2000}},
         nullptr,
         SmallBox,
         true},
        {"Book Cover",
         "book-cover.jpg",
         QSize(1300, 1050),
         1.0,
         {{"ISBN", 3000}, {"ISMN", 3000}, {"ISSN", 2000}},
         nullptr,
         BookCover},
        {"Shipping Carton",
         "shipping-carton.jpg",
         QSize(1400, 1050),
         1.0,
         {{"ITF-14", 3000},
          {"GS1-128", 3000},
          {"SSCC-18", 3000},
          {"Code 128", 2000},
          {"Code 39", 2000},
          {"Interleaved 2 of 5", 2000},
          {"*", 1000}},
         nullptr,
         ShippingCarton},
        {"Bottle Label",
         "bottle-label.jpg",
         QSize(1000, 1300),
         1.0,
         {{"DataBar Omnidirectional", 2000},
          {"DataBar Stacked Omnidirectional", 2000},
          {"DataBar Expanded", 2000},
          {"DataBar Expanded Stacked", 2000},
          {"DataBar Truncated", 2000},
          {"DataBar Stacked", 2000},
          {"EAN-13", 1000},
          {"UPC-A", 1000}},
         nullptr,
         BottleLabel},
        {"Can Label",
         "can-label.jpg",
         QSize(1000, 1200),
         1.0,
         {{"UPC-A", 2000}, {"EAN-13", 2000}, {"EAN-8", 1000}, {"DataBar Omnidirectional", 1000}},
         nullptr,
         CanLabel},
        {"Shelf Tag",
         "shelf-tag.png",
         QSize(1200, 1000),
         1.0,
         {{"Code 128", 2000},
          {"Code 93", 2000},
          {"Codabar", 2000},
          {"QR Code", 2000},
          {"Data Matrix", 2000},
          {"PDF417", 2000},
          {"DataBar Limited", 2000},
          {"DataBar Expanded", 1000},
          {"EAN-8", 1000}},
         "#FFF0AAFF",
         ShelfTag},
    };

    QJsonArray table;
    for (const SceneSpec& spec : scenes) {
        QImage image(spec.size, QImage::Format_RGB32);
        // A new QImage holds undefined pixels until it is filled.
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        const Face face = spec.draw(painter, spec.size);
        // Finishes the painting before the image is written.
        painter.end();

        const QString path = folder + QLatin1Char('/') + QString::fromLatin1(spec.file);
        QImageWriter writer(path);
        // The shelf tag is a PNG and skips these JPEG settings.
        if (path.endsWith(QLatin1String(".jpg"))) {
            writer.setQuality(86);
            writer.setProgressiveScanWrite(spec.progressive);
        }
        if (!writer.write(image)) {
            std::fprintf(stderr, "tessaly-mockups: cannot write %s\n", qPrintable(path));
            // Stops at the first failure. Pictures already written stay, and an existing
            // Scenes.json is left as it was, since the table is written after the last picture.
            return 1;
        }

        // Points are scaled picture pixels, whereas the physical size is in metres and takes no
        // scale: the retail box's 64 by 43 mm become 0.064 and 0.043.
        QJsonObject barcode{
            {QStringLiteral("Points"), Corners(Mapped(face, face.barcode), spec.recordScale)},
            {QStringLiteral("PhysicalSize"), QJsonArray{face.barcode.width() / 1000.0, face.barcode.height() / 1000.0}},
            {QStringLiteral("Anchor"), 101}};
        QJsonObject margin{
            {QStringLiteral("Points"), Corners(Mapped(face, face.label), spec.recordScale)},
            {QStringLiteral("PhysicalSize"), QJsonArray{face.label.width() / 1000.0, face.label.height() / 1000.0}},
            {QStringLiteral("Anchor"), 101}};
        QJsonArray symbologies;
        for (const Entry& e : spec.symbologies) {
            symbologies.append(QJsonObject{{QStringLiteral("Name"), QString::fromLatin1(e.name)},
                                           {QStringLiteral("Priority"), e.priority}});
        }
        QJsonObject record{{QStringLiteral("Name"), QString::fromLatin1(spec.name)},
                           {QStringLiteral("PhotoResourceName"), QString::fromLatin1(spec.file)},
                           {QStringLiteral("PhotoWidth"), qint64(spec.size.width() * spec.recordScale)},
                           {QStringLiteral("PhotoHeight"), qint64(spec.size.height() * spec.recordScale)},
                           {QStringLiteral("Symbologies"), symbologies},
                           {QStringLiteral("Barcode"), barcode},
                           {QStringLiteral("Margin"), margin}};
        if (spec.background) {
            record.insert(QStringLiteral("BarcodeBackgroundColor"), QString::fromLatin1(spec.background));
            record.insert(QStringLiteral("BarcodeBackgroundColorForced"), true);
        }
        table.append(record);
    }
    QSaveFile out(folder + QStringLiteral("/Scenes.json"));
    const QByteArray json = QJsonDocument(table).toJson(QJsonDocument::Indented);
    // QSaveFile writes to a temporary file and puts it in place on commit, so a failed open or a
    // short write leaves no half-written table behind.
    if (!out.open(QIODevice::WriteOnly) || out.write(json) != json.size() || !out.commit()) {
        std::fprintf(stderr, "tessaly-mockups: cannot write Scenes.json\n");
        return 1;
    }
    return 0;
}
