#pragma once
// Shared pieces of the book, music and serial symbol tests: the OCR texts of a
// PostScript body with their places and faces.

#include <QByteArray>
#include <QString>
#include <vector>

namespace BooksTest {

struct DrawnText {
    double x = 0, y = 0, angle = 0;
    char face = 0; // 'A' or 'B'
    QString text;  // the characters that have glyphs (blanks have none)
};

// Every OCR text of a body, in drawing order.
std::vector<DrawnText> OCRTexts(const QByteArray& body);

// The first text whose characters begin with start; a text of face 0 when none.
DrawnText TextStarting(const QByteArray& body, const QString& start);

} // namespace BooksTest
