#pragma once
// Judges a font file by loading it as drawing does (FreeType, the library
// behind fontconfig and Qt's font engine): that it is a whole font, of the
// family it should be, with a glyph outline for each character drawing needs.

#include <QString>

namespace Platform::FaceFile {

struct Verdict {
    bool present = false; // something is at the path
    QString reason;       // why what is there cannot be used ("is empty"); empty when it can
    bool Usable() const { return present && reason.isEmpty(); }
};

// The verdict on the file at path as a face of family drawing each of
// characters. The reason reads after the file's name: "is empty", "is not a
// font", "cannot be read: Permission denied", "is cut short", "is \"DejaVu
// Sans\", not Tessaly OCR-B", "has no glyph for \"#\"". A file is judged once
// for as long as it stays as it was (same file, size, times).
Verdict Judge(const QString& path, const QString& family, const QString& characters);

} // namespace Platform::FaceFile
