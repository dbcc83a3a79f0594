#pragma once
// A process that draws only with the built-in OCR faces can do without the
// system's fontconfig configuration and its font list: reading them is most of
// the start-up of a one-file render. The configuration made here holds no
// system fonts and carries the rendering rules the system's configuration
// applies to these faces (antialiasing, slight hinting, the default LCD filter,
// synthetic bold and oblique), so Qt's font engine gets the same options.

#include <QString>

class BarcodeSettings;

typedef struct _FcConfig FcConfig;

namespace OCRFonts {

// A new fontconfig configuration with the rendering rules and no fonts; the
// caller owns it (FcConfigDestroy).
FcConfig* NewBuiltInFacesConfig();

// Makes that configuration the process's current one, before anything has
// read fontconfig; Load then registers the two faces into it. False, with
// nothing changed, when a face's file is missing or cannot be used (the
// fallback face is a system one) or a configuration of the user's or the environment's could
// apply; the system's configuration is then read as before.
bool UseOnlyBuiltInFaces();

// Whether a settings text draws with the built-in faces only: every entry
// naming a font ("... Font") names "OCR-A" or "OCR-B", and there is no text
// object (its face is a system one unless it names an OCR face).
bool DrawsWithBuiltInFacesOnly(const BarcodeSettings& settings);

} // namespace OCRFonts
