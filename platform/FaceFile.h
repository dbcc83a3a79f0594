#pragma once
// Judges a font file by loading it as drawing does (FreeType, the library
// behind fontconfig and Qt's font engine): that it is a whole font, of the
// family it should be, with a glyph outline that leaves ink for each character
// drawing needs.

#include <QByteArray>
#include <QString>

namespace Platform::FaceFile {

struct Verdict {
    bool present = false; // something is at the path
    QString reason;       // why what is there cannot be used ("is empty"); empty when it can
    bool Usable() const { return present && reason.isEmpty(); }
};

// A face file read once: the verdict on the bytes read, and those very bytes
// when they can be used, so that the face is loaded from what was judged and
// never from the path again.
struct Face {
    Verdict verdict;
    QByteArray bytes; // empty unless verdict.Usable()
};

// The file at path read once and judged as a face of family drawing each of
// characters, with the bytes judged. The reason reads after the file's name:
// "is empty", "is not a font", "cannot be read: Permission denied", "is cut
// short", "is \"DejaVu Sans\", not Tessaly OCR-B", "has no glyph for \"#\"",
// "has no ink in its glyph for \"0\"" (an outline that encloses no area). A
// file is judged once for as long as it stays as it was (same file, size,
// times): until then the same bytes are given again.
Face Read(const QString& path, const QString& family, const QString& characters);

} // namespace Platform::FaceFile
