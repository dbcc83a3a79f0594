// The encoder class of each generator kind that the program carries. Each
// encoder family adds its line here when it joins.

#include "catalogue/Generators.h"

#include "symbologies/books/ZephralISBN.h"
#include "symbologies/books/ZephralISMN.h"
#include "symbologies/books/ZephralISSN.h"
#include "symbologies/code128/ZephralCode128.h"
#include "symbologies/code128/ZephralCode93.h"
#include "symbologies/code128/ZephralEAN13PlusGS1128.h"
#include "symbologies/code128/ZephralGS1128.h"
#include "symbologies/code128/ZephralUPCAPlusGS1128.h"
#include "symbologies/databar/ZephralDataBarExpanded.h"
#include "symbologies/databar/ZephralDataBarExpandedStacked.h"
#include "symbologies/databar/ZephralDataBarLimited.h"
#include "symbologies/databar/ZephralDataBarOmnidirectional.h"
#include "symbologies/databar/ZephralDataBarStacked.h"
#include "symbologies/databar/ZephralDataBarStackedOmnidirectional.h"
#include "symbologies/databar/ZephralDataBarTruncated.h"
#include "symbologies/eanupc/ZephralEAN13.h"
#include "symbologies/eanupc/ZephralEAN8.h"
#include "symbologies/eanupc/ZephralUPCA.h"
#include "symbologies/eanupc/ZephralUPCE.h"
#include "symbologies/twod/ZephralDataMatrix.h"
#include "symbologies/twod/ZephralPDF417.h"
#include "symbologies/twod/ZephralQRCode.h"
#include "symbologies/twod/ZephralZint.h"
#include "symbologies/twowidth/ZephralCodabar.h"
#include "symbologies/twowidth/ZephralCode39.h"
#include "symbologies/twowidth/ZephralITF14.h"
#include "symbologies/twowidth/ZephralInterleaved2of5.h"

namespace Zephral {

namespace {
template <class Encoder>
void Register(Generators kind)
{
    RegisterGenerator(kind, [] { return std::make_shared<Encoder>(); });
}
} // namespace

void RegisterBuiltInGenerators()
{
    Register<ZephralCodabar>(Generators::Codabar);
    Register<ZephralCode39>(Generators::Code39);
    Register<ZephralCode93>(Generators::Code93);
    Register<ZephralCode128>(Generators::Code128);
    Register<ZephralEAN8>(Generators::EAN8);
    Register<ZephralEAN13>(Generators::EAN13);
    Register<ZephralGS1128>(Generators::GS1128);
    Register<ZephralUPCAPlusGS1128>(Generators::UPCAPlusGS1128);
    Register<ZephralEAN13PlusGS1128>(Generators::EAN13PlusGS1128);
    Register<ZephralInterleaved2of5>(Generators::Interleaved2of5);
    Register<ZephralISBN>(Generators::ISBN);
    Register<ZephralISMN>(Generators::ISMN);
    Register<ZephralISSN>(Generators::ISSN);
    Register<ZephralITF14>(Generators::ITF14);
    Register<ZephralQRCode>(Generators::QRCode);
    Register<ZephralUPCA>(Generators::UPCA);
    Register<ZephralUPCE>(Generators::UPCE);
    Register<DataBar::ZephralDataBarExpanded>(Generators::DataBarExpanded);
    Register<DataBar::ZephralDataBarExpandedStacked>(Generators::DataBarExpandedStacked);
    Register<DataBar::ZephralDataBarLimited>(Generators::DataBarLimited);
    Register<DataBar::ZephralDataBarOmnidirectional>(Generators::DataBarOmnidirectional);
    Register<DataBar::ZephralDataBarStacked>(Generators::DataBarStacked);
    Register<DataBar::ZephralDataBarStackedOmnidirectional>(Generators::DataBarStackedOmnidirectional);
    Register<DataBar::ZephralDataBarTruncated>(Generators::DataBarTruncated);
    Register<ZephralZint>(Generators::Zint);
    Register<ZephralDataMatrix>(Generators::DataMatrix);
    Register<ZephralPDF417>(Generators::PDF417);
}

} // namespace Zephral
