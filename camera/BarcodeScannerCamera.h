#pragma once
// One camera the scanner can use, around one capture device of the camera
// service; listed afresh by Cameras and compared by the device's unique
// identifier, letter case ignored, never by object identity.

#include "platform/CameraService.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class BarcodeScannerCamera {
public:
    explicit BarcodeScannerCamera(Platform::CameraDevice device) : mDevice(std::move(device)) {}

    // The cameras usable now, in the system's order: devices that deliver
    // video (or muxed video) and are not suspended; at most limit of them
    // when limit > 0.
    static std::vector<std::shared_ptr<BarcodeScannerCamera>> Cameras(std::int64_t limit = 0);
    // Whether camera capture exists on this computer.
    static bool Available();
    static bool HasCamera() { return !Cameras(1).empty(); }

    const Platform::CameraDevice& Device() const { return mDevice; }
    QString DisplayName() const { return mDevice.displayName; }
    QString UniqueID() const { return mDevice.uniqueID; }
    // Whether the system's default camera is this one.
    bool IsDefault() const;
    // Linux knows no phones serving as the computer's camera.
    bool MacContinuityCamera() const { return false; }
    // The user's or the system's preferred camera, where the system prefers
    // the user's choice while that camera is usable and its own default
    // otherwise: of the cameras listed, at most one is preferred. The user's
    // choice is kept in the preferences ("Preferred Camera") for the next run.
    bool Preferred() const;
    // True makes it the user's preferred camera; false does nothing.
    void SetPreferred(bool value);

    // 0 for the same device; 1 for none.
    std::int64_t Compare(const BarcodeScannerCamera* other) const;

private:
    Platform::CameraDevice mDevice;
};

// Whether two cameras stand for the same device; none equals only none.
bool SameCamera(const std::shared_ptr<BarcodeScannerCamera>& a, const std::shared_ptr<BarcodeScannerCamera>& b);
