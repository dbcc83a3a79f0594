#pragma once
// The monotonic microsecond clock that times sightings of scanned barcodes:
// microseconds since the computer started, as a double. While a
// ManualTimerClock exists it reads that clock instead (its milliseconds times
// 1000), so timers and sighting ages move together in tests.

namespace Platform {

double MicrosecondClock();

} // namespace Platform
