// Linked into the test programs of the camera page and what stands on it: Qt
// Multimedia's media integration (the camera list and its device monitor),
// made once for the process and kept with its descriptors, is made before any
// test, so that it is none of the test's that first lists the cameras.
#include <QCameraDevice>
#include <QMediaDevices>
#include <gtest/gtest.h>

namespace {

class CamerasListed : public ::testing::Environment {
public:
    void SetUp() override { QMediaDevices::videoInputs(); }
};

[[maybe_unused]] const ::testing::Environment* const kCameras = ::testing::AddGlobalTestEnvironment(new CamerasListed);

} // namespace
