// OCR faces: glyph procedure tables, advance widths, and registration of the
// shipped font files for the running process.
#include "engine/OCRFonts.h"
#include "platform/ResourceLocator.h"
#include "support/BrokenFaces.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QRawFont>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <memory>

using OCRFonts::Face;

namespace {

// Joins the path from the source directory, so the tests read the shipped font files whatever the
// working directory is.
QString SourceResources()
{
    return QDir(TestSupport::SourceDir()).filePath(QStringLiteral("resources"));
}

// The folder has to be set before Load, since Load looks for the font files below the folder set
// at that moment. It runs in the test process itself, so what it registers stays there for the
// tests that follow.
void LoadFromSourceTree()
{
    Platform::ResourceLocator::SetResourcesFolder(SourceResources());
    OCRFonts::Load();
}

// Holds copies of the strings, not fontconfig's own pointers, so a match stays valid after the
// font set it came from is destroyed.
struct FcMatch {
    QString family;
    QString postscript;
    QString file;
};

// Every face fontconfig lists under the family name.
std::vector<FcMatch> FontconfigFaces(const QString& family)
{
    std::vector<FcMatch> found;
    FcPattern* pattern = FcPatternCreate();
    const QByteArray name = family.toUtf8();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.constData()));
    // The closing nullptr ends the variable argument list; without it the call would read on past
    // its arguments. Only the properties named here are filled in the patterns that FcFontList
    // returns.
    FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, FC_POSTSCRIPT_NAME, FC_FILE, nullptr);
    FcFontSet* set = FcFontList(FcConfigGetCurrent(), pattern, objects);
    for (int i = 0; set && i < set->nfont; ++i) {
        // The pointers start as null because FcPatternGetString leaves them alone when a property
        // is missing; the QString made from a null pointer is then empty.
        FcChar8 *fam = nullptr, *ps = nullptr, *file = nullptr;
        // The strings still belong to the pattern, so they must be copied into QStrings before
        // FcFontSetDestroy below.
        FcPatternGetString(set->fonts[i], FC_FAMILY, 0, &fam);
        FcPatternGetString(set->fonts[i], FC_POSTSCRIPT_NAME, 0, &ps);
        FcPatternGetString(set->fonts[i], FC_FILE, 0, &file);
        found.push_back({QString::fromUtf8(reinterpret_cast<const char*>(fam)),
                         QString::fromUtf8(reinterpret_cast<const char*>(ps)),
                         QString::fromUtf8(reinterpret_cast<const char*>(file))});
    }
    if (set) FcFontSetDestroy(set);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    return found;
}

// Counts the fonts this process added for itself, apart from the system's set. That makes a second
// registration visible as a higher number.
int ApplicationFontCount()
{
    // Unlike the result of FcFontList, this set belongs to the configuration and must not be
    // destroyed here. It may be null when there are no application fonts, which counts as 0.
    FcFontSet* set = FcConfigGetFonts(FcConfigGetCurrent(), FcSetApplication);
    return set ? set->nfont : 0;
}

// Runs a scenario in a process of its own, where Load has not run yet. The
// scenario returns its failures as text (empty when all holds).
void InFreshProcess(const std::function<QString()>& scenario)
{
    // The qualified name matters: without it the call would find this wrapper again and recurse
    // without end.
    TestSupport::InFreshProcess(scenario);
}

// Global because a Qt message handler is a plain function pointer and can't carry state. Nothing
// clears the list, so a count taken from it holds only in a process that has collected nothing
// before.
QStringList gWarnings;
void CollectWarnings(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtWarningMsg) gWarnings << message;
}

// Walks the printable ASCII characters after the space; the space itself, 0x20, has an empty entry
// and would be reported. It returns text rather than using gtest checks, so that a scenario in
// another process can append the result to its own failures.
QString CheckGlyphTablesFilled()
{
    QString failures;
    for (int code = 0x21; code <= 0x7E; ++code) {
        if (OCRFonts::A(code).isEmpty()) failures += QStringLiteral("A lacks %1\n").arg(code);
        if (OCRFonts::B(code).isEmpty()) failures += QStringLiteral("B lacks %1\n").arg(code);
    }
    return failures;
}

} // namespace

// An entry begins with a slash, the face's letter and the code as two hex digits: 252 in face B is
// 0xFC, hence "/BFC { ". Codes without a glyph and codes outside the table, negative ones
// included, must give an empty entry instead of failing.
TEST(OCRFontsGlyphs, EntriesSitAtTheirCodes)
{
    struct Case {
        Face face;
        std::int64_t code;
        const char* begins; // nullptr: the entry is empty
    } cases[] = {
        {Face::A, 0x21, "/A21 { "}, {Face::A, 'A', "/A41 { "}, {Face::A, 0x7E, "/A7E { "},
        {Face::B, '0', "/B30 { "},  {Face::B, 252, "/BFC { "}, // u with diaeresis
        {Face::A, 252, "/AFC { "},                             // the shipped OCR-A face has it too
        {Face::A, 32, nullptr},                                // space
        {Face::B, 32, nullptr},     {Face::A, 0, nullptr},     {Face::A, 0x85, nullptr}, // C1 control
        {Face::A, 256, nullptr},    {Face::B, 257, nullptr},                             // outside the table
        {Face::B, -1, nullptr},     {Face::A, 8364, nullptr},                            // euro sign
    };
    for (const Case& c : cases) {
        const QString& entry = OCRFonts::Glyph(c.face, c.code);
        SCOPED_TRACE(c.code);
        if (c.begins) {
            EXPECT_TRUE(entry.startsWith(QLatin1String(c.begins))) << entry.left(40).toStdString();
            EXPECT_TRUE(entry.endsWith(QLatin1String("\nc f } bd")));
        } else {
            EXPECT_TRUE(entry.isEmpty());
        }
        // An extent exists exactly where an entry does, so a caller may take either one as the
        // sign that a glyph is there.
        EXPECT_EQ(OCRFonts::HorizontalExtent(c.face, c.code).has_value(), c.begins != nullptr);
    }
    // Compares addresses, not texts: A and B must hand out the very string that Glyph does, not an
    // equal copy.
    EXPECT_EQ(&OCRFonts::A(0x41), &OCRFonts::Glyph(Face::A, 0x41));
    EXPECT_EQ(&OCRFonts::B(0x41), &OCRFonts::Glyph(Face::B, 0x41));
}

TEST(OCRFontsGlyphs, EveryEntryIsAWellFormedProcedureInGlyphUnits)
{
    // Asks for exactly two decimals, so "12.5" or "12" in a coordinate fails the line patterns
    // built from it.
    const QString num = QStringLiteral("(-?\\d+\\.\\d\\d)");
    const QRegularExpression first(QStringLiteral("^/([AB])([0-9A-F]{2}) \\{ %1 %1 m$").arg(num));
    const QRegularExpression point(QStringLiteral("^%1 %1 [ml]$").arg(num));
    // QString::arg replaces every occurrence of the lowest-numbered marker, so the one argument
    // fills all six places. A curve line thus holds three points.
    const QRegularExpression curve(QStringLiteral("^%1 %1 %1 %1 %1 %1 v$").arg(num));
    // The same number without anchors, for picking the coordinates out of a whole entry one after
    // the other.
    const QRegularExpression numbers(num);
    for (Face face : {Face::A, Face::B}) {
        const QChar letter = face == Face::A ? QLatin1Char('A') : QLatin1Char('B');
        for (int code = 0; code <= OCRFonts::LastCode; ++code) {
            const QString& entry = OCRFonts::Glyph(face, code);
            if (entry.isEmpty()) continue;
            SCOPED_TRACE(QStringLiteral("%1%2").arg(letter).arg(code, 2, 16).toStdString());
            EXPECT_FALSE(entry.contains(QLatin1Char('\r')));
            const QStringList lines = entry.split(QLatin1Char('\n'));
            // An ASSERT, because the code below takes the first and last lines as the frame and
            // needs at least one line between them; it ends the test at once where EXPECT would go
            // on.
            ASSERT_GE(lines.size(), 3);
            const auto head = first.match(lines.first());
            ASSERT_TRUE(head.hasMatch()) << lines.first().toStdString();
            EXPECT_EQ(head.captured(1), QString(letter));
            EXPECT_EQ(head.captured(2).toInt(nullptr, 16), code);
            EXPECT_EQ(lines.last(), QStringLiteral("c f } bd"));
            for (qsizetype i = 1; i + 1 < lines.size(); ++i) {
                const QString& line = lines[i];
                EXPECT_TRUE(line == QLatin1String("c") || point.match(line).hasMatch() || curve.match(line).hasMatch())
                    << line.toStdString();
                // A subpath starts only right after a closepath.
                if (line.endsWith(QLatin1String(" m"))) {
                    EXPECT_EQ(lines[i - 1], QStringLiteral("c"));
                }
            }
            // Coordinates stay within the em box (1000 units) with room for
            // descenders and accents; the x coordinates (every other number)
            // within the glyph's horizontal extent, up to their rounding.
            const std::optional<OCRFonts::Extent> extent = OCRFonts::HorizontalExtent(face, code);
            ASSERT_TRUE(extent);
            EXPECT_LT(extent->Left, extent->Right);
            bool x = true;
            // Telling x from y by turns works only because each line holds whole points, two
            // numbers for m and l and six for v. The flag therefore stands at x again at the start
            // of every line.
            for (auto it = numbers.globalMatch(entry.section(QLatin1Char('{'), 1)); it.hasNext(); x = !x) {
                const double v = it.next().captured(1).toDouble();
                EXPECT_GT(v, -400.0);
                EXPECT_LT(v, 1300.0);
                if (x) {
                    // Two decimals shift a value by at most 0.005. With a left edge of 12.344 the
                    // entry may say 12.34, which is below the edge but above 12.339 and so passes.
                    EXPECT_GE(v, extent->Left - 0.005);
                    EXPECT_LE(v, extent->Right + 0.005);
                }
            }
        }
    }
}

TEST(OCRFontsGlyphs, AdvanceIsTheShippedFontsAdvance)
{
    // Raster text through the font file and PostScript text through the tables
    // must come out equally wide.
    for (Face face : {Face::A, Face::B}) {
        const QString file = QDir(SourceResources())
                                 .filePath(QStringLiteral("Fonts/") +
                                           (face == Face::A ? OCRFonts::FontFileNameA : OCRFonts::FontFileNameB));
        // Loads the file directly, without registering it. At 1000 pixels per em the advances come
        // out in thousandths of the em, the unit of the glyph tables, and compare without scaling.
        const QRawFont raw(file, 1000.0);
        ASSERT_TRUE(raw.isValid()) << file.toStdString();
        EXPECT_EQ(raw.familyName(), OCRFonts::FamilyName(face));
        // A digit, a wide letter and a narrow one are all held against a single advance per face,
        // so this also shows that they share one width.
        for (const char* text : {"0", "W", "i"}) {
            const QList<quint32> glyphs = raw.glyphIndexesForString(QString::fromLatin1(text));
            const QList<QPointF> advances = raw.advancesForGlyphIndexes(glyphs);
            ASSERT_EQ(advances.size(), 1);
            EXPECT_NEAR(advances[0].x(), OCRFonts::Advance(face), 1e-6);
        }
    }
}

TEST(OCRFontsRegistration, BothFacesAreFoundByTheirNames)
{
    LoadFromSourceTree();
    // An ASSERT, since all the checks below would fail for the same reason if Load had not
    // completed.
    ASSERT_TRUE(OCRFonts::Loaded());
    struct Case {
        Face face;
        const char* family;
        const char* postscript;
        const char* file;
    } cases[] = {
        {Face::A, "Tessaly OCR-A", "TessalyOCRA", "TessalyOCRA.ttf"},
        {Face::B, "Tessaly OCR-B", "TessalyOCRB", "TessalyOCRB.ttf"},
    };
    // Must be read after Load, because the list is a snapshot and would lack families registered
    // later.
    const QStringList qtFamilies = QFontDatabase::families();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.family);
        EXPECT_EQ(OCRFonts::FamilyName(c.face), QLatin1String(c.family));
        EXPECT_EQ(OCRFonts::PostScriptName(c.face), QLatin1String(c.postscript));
        EXPECT_TRUE(OCRFonts::Activated(c.face));
        EXPECT_TRUE(OCRFonts::FontFile(c.face).endsWith(QLatin1String("/Fonts/") + QLatin1String(c.file)));

        const auto faces = FontconfigFaces(QLatin1String(c.family));
        ASSERT_FALSE(faces.empty());
        // Looks at every match, not just the first: a copy of the same family installed on disk
        // would be listed with an absolute path and fail here.
        for (const FcMatch& m : faces) {
            EXPECT_EQ(m.postscript, QLatin1String(c.postscript));
            // Held in memory, under a name that is no path.
            EXPECT_FALSE(m.file.startsWith(QLatin1Char('/'))) << m.file.toStdString();
        }
        EXPECT_TRUE(qtFamilies.contains(QLatin1String(c.family)));
        // Qt draws with the shipped face itself, not a substitute.
        const QFont font(QLatin1String(c.family), 40);
        // QFontInfo reports the font that was really chosen, while QFont would merely repeat the
        // requested name.
        EXPECT_EQ(QFontInfo(font).family(), QLatin1String(c.family));
        // The 40 above is in points, so the pixel size is asked for instead of assumed. If the
        // advance were 600 units at 50 pixels, ten digits would measure 10 * 600 * 50 / 1000 = 300
        // pixels.
        EXPECT_NEAR(QFontMetricsF(font).horizontalAdvance(QStringLiteral("0123456789")),
                    10 * OCRFonts::Advance(c.face) * QFontInfo(font).pixelSize() / 1000.0, 0.5);
    }
}

// Needs a process of its own because it checks the state before the first Load, and other tests
// here load the faces in the shared one.
TEST(OCRFontsRegistration, SecondLoadRegistersNothingMore)
{
    InFreshProcess([] {
        Platform::ResourceLocator::SetResourcesFolder(SourceResources());
        QString failures;
        if (OCRFonts::Loaded()) failures += "loaded before Load\n";
        OCRFonts::Load();
        const int registered = ApplicationFontCount();
        // Each of the two files once in fontconfig's application set.
        if (registered != 2) failures += QStringLiteral("%1 application faces\n").arg(registered);
        const QString fileA = OCRFonts::FontFile(Face::A);
        OCRFonts::Load();
        if (ApplicationFontCount() != registered) failures += "second Load registered again\n";
        if (OCRFonts::FontFile(Face::A) != fileA) failures += "second Load looked again\n";
        if (!OCRFonts::Activated(Face::A) || !OCRFonts::Activated(Face::B)) failures += "not activated\n";
        return failures;
    });
}

// Load must complete and keep the expected path even when a file is absent, and one warning has to
// cover all that is missing. The glyph tables don't depend on the files, so they must be full in
// every case.
TEST(OCRFontsRegistration, MissingFilesLeaveTablesFilledAndAreLoggedOnce)
{
    struct Case {
        const char* name;
        bool fontsFolder;
        bool fileB;
    } cases[] = {
        {"only OCR-B present", true, true},
        {"empty Fonts folder", true, false},
        {"no Fonts folder", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InFreshProcess([&c] {
            QTemporaryDir dir;
            // In the last case not even the folder is made, so a missing directory is covered as
            // well as an empty one.
            if (c.fontsFolder) QDir(dir.path()).mkpath(QStringLiteral("Fonts"));
            if (c.fileB) {
                QFile::copy(QDir(SourceResources()).filePath(QStringLiteral("Fonts/TessalyOCRB.ttf")),
                            QDir(dir.path()).filePath(QStringLiteral("Fonts/TessalyOCRB.ttf")));
            }
            Platform::ResourceLocator::SetResourcesFolder(dir.path());
            // Installed just around Load, so that messages from the setup or from later checks
            // don't count. Passing nullptr afterwards puts Qt's default handler back.
            qInstallMessageHandler(CollectWarnings);
            OCRFonts::Load();
            qInstallMessageHandler(nullptr);

            QString failures;
            if (!OCRFonts::Loaded()) failures += "Load did not complete\n";
            if (OCRFonts::Activated(Face::A)) failures += "A activated\n";
            if (OCRFonts::Activated(Face::B) != c.fileB) failures += "B activation wrong\n";
            const QString expectedA = QDir(dir.path()).filePath(QStringLiteral("Fonts/TessalyOCRA.ttf"));
            if (OCRFonts::FontFile(Face::A) != expectedA) failures += "A's file reference not kept\n";
            // The branches are chained so that gWarnings[0] is read only when there is exactly one
            // warning. The last one fails on equality: naming OCR-B is wrong when its file is
            // there, and so is leaving it out when the file is missing.
            if (gWarnings.size() != 1)
                failures += QStringLiteral("%1 warnings\n").arg(gWarnings.size());
            else if (!gWarnings[0].contains(OCRFonts::FamilyNameA))
                failures += "warning does not name OCR-A\n";
            else if (gWarnings[0].contains(OCRFonts::FamilyNameB) == c.fileB)
                failures += "warning wrong about B\n";
            failures += CheckGlyphTablesFilled();
            return failures;
        });
    }
}

TEST(OCRFontsRegistration, UnloadUnregistersWhatLoadRegistered)
{
    InFreshProcess([] {
        QString failures;
        OCRFonts::Unload(); // before Load: nothing to do
        if (OCRFonts::Loaded() || OCRFonts::Activated(Face::A)) failures += "Unload changed state\n";

        Platform::ResourceLocator::SetResourcesFolder(SourceResources());
        OCRFonts::Load();
        // Without this check the empty lists after Unload would prove nothing, since the face
        // might never have been listed.
        if (FontconfigFaces(OCRFonts::FamilyNameA).empty()) failures += "A not listed after Load\n";
        OCRFonts::Unload();
        // Asks three places for each face: the engine's own flag, fontconfig and Qt's database.
        // Unregistering from one of them alone would leave the face usable through another.
        for (Face face : {Face::A, Face::B}) {
            if (OCRFonts::Activated(face)) failures += "still activated\n";
            if (!FontconfigFaces(OCRFonts::FamilyName(face)).empty()) failures += "still listed\n";
            if (QFontDatabase::families().contains(OCRFonts::FamilyName(face))) failures += "Qt still has it\n";
        }
        // Loaded says that Load has run, not that the faces are registered now, so it stays true
        // after Unload.
        if (!OCRFonts::Loaded()) failures += "Loaded went back\n";
        failures += CheckGlyphTablesFilled();
        return failures;
    });
}

namespace {

// The text in OCR-B as the surfaces draw it, black on white.
QImage DrawnInOCRB(const QString& text)
{
    // A fixed size and position let two drawings be compared pixel by pixel. The fill is needed
    // because a new QImage has undefined contents.
    QImage image(520, 72, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    QFont font(OCRFonts::FamilyNameB);
    // Pixels rather than points, so the size doesn't depend on the screen's resolution.
    font.setPixelSize(40);
    font.setHintingPreference(QFont::PreferNoHinting);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(8, 52, text);
    return image;
}

// The same drawn by a thread of its own, whose font engines and FreeType
// faces are its own, as a batch's worker draws.
QImage DrawnInOCRBByAThread(const QString& text)
{
    QImage image;
    // The caller owns what QThread::create returns. The thread writes to the local image by
    // reference, so wait must come before the return and before the pointer deletes the thread.
    std::unique_ptr<QThread> thread(QThread::create([&] { image = DrawnInOCRB(text); }));
    thread->start();
    thread->wait();
    return image;
}

// Guards the comparisons of drawings: two blank images are equal too, so equality means something
// only once ink has been seen.
bool HasInk(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != qRgb(255, 255, 255)) return true;
        }
    }
    return false;
}

} // namespace

// The faces are registered from the bytes judged at start, so that a face
// file emptied, rewritten or replaced while the process runs changes nothing
// drawn: digits never drawn before, by the thread that drew at start and by a
// new one, come out as a thread drew them before the change, in OCR-B.
TEST(OCRFontsRegistration, AFaceFileChangedAfterLoadChangesNothingDrawn)
{
    for (const TestSupport::FaceFileChange& c : TestSupport::FaceFileChanges()) {
        SCOPED_TRACE(c.what);
        InFreshProcess([&c] {
            QTemporaryDir dir;
            const QDir fonts(QDir(dir.path()).filePath(QStringLiteral("Fonts")));
            QDir().mkpath(fonts.path());
            const QDir shipped(QDir(SourceResources()).filePath(QStringLiteral("Fonts")));
            // Works on copies in the temporary folder, so the change made below never touches the
            // shipped files.
            for (const QString& file : {OCRFonts::FontFileNameA, OCRFonts::FontFileNameB}) {
                QFile::copy(shipped.filePath(file), fonts.filePath(file));
            }
            Platform::ResourceLocator::SetResourcesFolder(dir.path());
            OCRFonts::Load();
            QString failures;
            if (!OCRFonts::Activated(Face::B))
                return QStringLiteral("OCR-B not registered: %1").arg(OCRFonts::Problem(Face::B));
            const QString digits = QStringLiteral("5901234123457");
            // As at start: the face in use by this thread, its digits but "0"
            // not yet drawn here; the drawing before the change by a thread
            // of its own.
            DrawnInOCRB(QStringLiteral("0"));
            // Drawn by another thread so that this one meets the digits for the first time after
            // the change; drawing them here would let glyphs it had kept hide a difference.
            const QImage before = DrawnInOCRBByAThread(digits);
            if (!HasInk(before)) failures += "nothing drawn before the change\n";
            QFile other(shipped.filePath(OCRFonts::FontFileNameA));
            // The order within the condition counts: the bytes are read only if the file opened,
            // and the change gets the path of the copied OCR-B face together with OCR-A's bytes.
            if (!other.open(QIODevice::ReadOnly) || !c.change(fonts.filePath(OCRFonts::FontFileNameB), other.readAll()))
                return QStringLiteral("the file could not be changed");
            if (DrawnInOCRB(digits) != before) failures += "drawn otherwise by the thread that drew at start\n";
            if (DrawnInOCRBByAThread(digits) != before) failures += "drawn otherwise by a new thread\n";
            // Another face's digits differ from these.
            if (DrawnInOCRB(QStringLiteral("5901234123456")) == before) failures += "the comparison tells nothing\n";
            return failures;
        });
    }
}
