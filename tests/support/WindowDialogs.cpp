// Linked into the test programs of the window code: the writers show their
// save dialog and message boxes through the platform's dialogs, as in the
// application, so that the tests script them there.
#include "output/forms/WindowDialogs.h"

namespace {

const bool kWindowDialogs = (BarcodeOutput::UseWindowDialogs(), true);

} // namespace
