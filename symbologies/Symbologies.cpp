// Symbology encoders; one sub-folder per family.
