#pragma once
// Turns a symbol's own light margins off, where it has them.

#include "engine/BarcodeBase.h"
#include "symbologies/common/LinearEncoder.h"
#include "symbologies/twod/ZephralQRCode.h"
#include "symbologies/twod/ZephralZint.h"

// Whether the encoder has light margins of its own to turn off.
inline bool LightMarginsOff(BarcodeBase& encoder)
{
    if (auto* linear = dynamic_cast<Linear::MarginEncoder*>(&encoder)) {
        linear->SetQuietZones(false);
        return true;
    }
    if (auto* zint = dynamic_cast<ZephralZint*>(&encoder)) {
        zint->SetLightMargins(false);
        return true;
    }
    if (auto* qr = dynamic_cast<ZephralQRCode*>(&encoder)) {
        qr->SetLightMargins(false);
        return true;
    }
    return false;
}
