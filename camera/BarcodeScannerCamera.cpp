#include "camera/BarcodeScannerCamera.h"

#include "settings/Preferences.h"

#include <exception>

using Platform::CameraService;

namespace {

bool SameID(const QString& a, const QString& b)
{
    return !a.isEmpty() && a.compare(b, Qt::CaseInsensitive) == 0;
}

// The user's choice: the service's for this run, else the one the preferences
// kept from an earlier run.
QString UserPreferredID(const CameraService& service)
{
    const QString id = service.UserPreferredCamera();
    if (!id.isEmpty() || !Preferences::Prefs()) {
        return id;
    }
    return Preferences::PreferredCamera();
}

// The camera the system prefers as the user meets it: the user's choice
// while that camera is usable, else the system's recommendation. The
// service's recommendation need not follow the user's choice (Linux's
// default video input does not), so the choice is looked for here.
QString SystemPreferredID(const CameraService& service)
{
    const QString user = UserPreferredID(service);
    if (!user.isEmpty()) {
        for (const auto& camera : BarcodeScannerCamera::Cameras(0)) {
            if (SameID(user, camera->UniqueID())) {
                return camera->UniqueID();
            }
        }
    }
    return service.SystemPreferredCamera();
}

} // namespace

bool BarcodeScannerCamera::Available()
{
    return CameraService::Current().Available();
}

std::vector<std::shared_ptr<BarcodeScannerCamera>> BarcodeScannerCamera::Cameras(std::int64_t limit)
{
    std::vector<std::shared_ptr<BarcodeScannerCamera>> cameras;
    if (!Available()) {
        return cameras;
    }
    try {
        for (const Platform::CameraDevice& device : CameraService::Current().Devices()) {
            if ((!device.video && !device.muxed) || device.suspended) {
                continue;
            }
            cameras.push_back(std::make_shared<BarcodeScannerCamera>(device));
            if (limit > 0 && static_cast<std::int64_t>(cameras.size()) >= limit) {
                break;
            }
        }
    } catch (const std::exception&) {
        // The cameras listed so far.
    }
    return cameras;
}

bool BarcodeScannerCamera::IsDefault() const
{
    return Available() && SameID(CameraService::Current().SystemPreferredCamera(), mDevice.uniqueID);
}

bool BarcodeScannerCamera::Preferred() const
{
    try {
        const CameraService& service = CameraService::Current();
        return SameID(UserPreferredID(service), mDevice.uniqueID) ||
               SameID(SystemPreferredID(service), mDevice.uniqueID);
    } catch (const std::exception&) {
        return false;
    }
}

void BarcodeScannerCamera::SetPreferred(bool value)
{
    if (!value) {
        return;
    }
    try {
        CameraService::Current().SetUserPreferredCamera(mDevice.uniqueID);
        if (Preferences::Prefs() && Preferences::PreferredCamera() != mDevice.uniqueID) {
            Preferences::SetPreferredCamera(mDevice.uniqueID);
        }
    } catch (const std::exception&) {
    }
}

std::int64_t BarcodeScannerCamera::Compare(const BarcodeScannerCamera* other) const
{
    if (!other) {
        return 1;
    }
    return mDevice.uniqueID.compare(other->mDevice.uniqueID, Qt::CaseInsensitive);
}

bool SameCamera(const std::shared_ptr<BarcodeScannerCamera>& a, const std::shared_ptr<BarcodeScannerCamera>& b)
{
    if (!a || !b) {
        return !a && !b;
    }
    return a->Compare(b.get()) == 0;
}
