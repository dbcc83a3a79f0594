/*
 * Calls the start-up loads in sequence on the calling thread; an exception leaving one of them
 * means the later ones are not called.
 */
#include "catalogue/Initialize.h"

#include "catalogue/Symbology.h"
#include "catalogue/SymbologyCollection.h"
#include "catalogue/SymbologyType.h"
#include "engine/ZephralFont.h"
#include "gs1/ApplicationIdentifierMetadata.h"

namespace Zephral {

void Initialize()
{
    ZephralFont::Reload();
    ApplicationIdentifierMetadata::LoadInBackground();
    Symbology::LoadSymbologies();
    SymbologyCollection::LoadCollections();
    SymbologyType::LoadTypes();
}

} // namespace Zephral
