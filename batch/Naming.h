#pragma once
// How a batch names its files: the base name an entry gets from the naming
// scheme, the free file for a base name in the output folder, and the add-on
// text the EAN and UPC editors encode for an entry.

#include <QString>
#include <functional>

namespace BarcodeVantrel {

class VantrelValue;

// The naming schemes the value-list window offers, in its row order.
inline constexpr const char* NamingSchemes[] = {"[barcode]-[add on]", "[barcode]#[add on]", "[barcode] [add on]",
                                                "[barcode][add on]", "[barcode]"};

// The scheme with "[barcode]" and then "[add on]" replaced by the entry's
// values; the barcode value alone when the scheme or the add-on is empty.
QString MakeName(const QString& scheme, const VantrelValue& value);

// Numbered names run from "name 2" to "name 10000".
inline constexpr int LastFileNumber = 10000;

// Whether a path is taken (a file, folder or link of that name exists).
using TakenTest = std::function<bool(const QString& path)>;
bool PathTaken(const QString& path);

// The base name as it goes into a file name: ":", "/", "\" and control
// characters removed, white space trimmed, leading "." and "-" dropped,
// "barcode" when nothing is left, and cut so that the longest numbered name
// with the extension stays within 255 bytes.
QString CleanBaseName(const QString& name, const QString& extension);

// A path in folder that is not taken: the cleaned name with the extension
// (a "." is put before one that lacks it), else "name 2", "name 3" ... up to
// LastFileNumber. Each call searches from the plain name, so a gap is filled
// first. Raises Platform::IOException naming the plain name's path: with the
// system's reason and error number when folder cannot be looked in (ENOENT
// for one that is gone, ENOTDIR for a path that is no folder), and with
// EEXIST when every name up to LastFileNumber is taken.
QString GetFile(const QString& folder, const QString& name, const QString& extension,
                const TakenTest& taken = PathTaken);

// The add-on digits an editor encodes: none, the first 2 or the first 5 of
// the value's ASCII digits.
QString FormatAddOn(const QString& value);

} // namespace BarcodeVantrel
