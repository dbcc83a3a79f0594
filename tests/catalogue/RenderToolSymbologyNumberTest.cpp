// A "Symbology ID" in a settings text of an encoder of a symbology of its own
// on zint (every generator kind built on the generic zint generator): the
// tool refuses one that names another symbology, or none, naming the entry in
// the verdict's words, and draws the document's own symbology where it names
// that one, read back by zxing-cpp as that symbology.

#include "RenderToolRun.h"
#include "catalogue/Generators.h"
#include "engine/ZephralBarcodeGenerator.h"
#include "support/Oracles.h"
#include "support/TestSupport.h"
#include "support/ZintSymbologyNumbers.h"
#include "symbologies/twod/ZephralZint.h"

#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <typeinfo>

namespace {

// zxing-cpp's names of the symbologies, by zint's numbers.
const std::map<int, QString> kFormats = {{BARCODE_DATAMATRIX, QStringLiteral("DataMatrix")},
                                         {BARCODE_PDF417, QStringLiteral("PDF417")}};

TEST(RenderToolSymbologyNumber, AnotherSymbologysNumberIsRefusedAndTheOwnOneDraws)
{
    int kinds = 0;
    for (auto value = std::int64_t(Zephral::Generators::None) + 1;; ++value) {
        const auto kind = Zephral::Generators(value);
        const QString name = Zephral::StringValue(kind);
        if (name.isEmpty()) break;
        const auto generator = Zephral::BarcodeGenerator(kind);
        const auto* zint = dynamic_cast<const ZephralZint*>(generator.get());
        if (!zint || typeid(*zint) == typeid(ZephralZint)) continue;
        ++kinds;
        const int own = int(zint->Symbology());
        ASSERT_TRUE(kFormats.count(own)) << name.toStdString() << " draws zint's " << own;
        const QByteArray lines = "% Symbology: " + name.toLatin1() + "\n% Value: MTIzNDU2\n% Output DPI: 300\n";
        // The neighbour without the entry, then each number.
        std::vector<TestSupport::ZintSymbologyNumber> numbers = {{{}, own, "no entry"}};
        for (const auto& n : TestSupport::ZintSymbologyNumbers(own)) numbers.push_back(n);
        for (const TestSupport::ZintSymbologyNumber& n : numbers) {
            SCOPED_TRACE(name.toStdString() + ", " + n.what + " " + n.written.toStdString());
            const QByteArray document = n.written.isEmpty() ? lines : lines + "% Symbology ID: " + n.written + "\n";
            QTemporaryDir dir;
            const RenderToolRun::ToolRun run = RenderToolRun::Render(dir, document, "png");
            const QString out = dir.filePath("out.png");
            if (n.zint == own) {
                EXPECT_EQ(run.exitCode, 0) << run.error.toStdString();
                const TestSupport::Decoded read = TestSupport::DecodeOne(TestSupport::OnWhite(QImage(out), 20));
                EXPECT_EQ(read.format.toStdString(), kFormats.at(own).toStdString());
                EXPECT_EQ(read.text.toStdString(), "123456");
                continue;
            }
            const QString reason =
                n.written.toLongLong() == 0
                    ? QStringLiteral("\"%1\" %2").arg(QString::fromLatin1(n.written), RenderToolRun::kWhole)
                    : QStringLiteral("\"%1\" %2, not %3: it takes %4, zint's number of %3, or no \"Symbology ID\" "
                                     "entry")
                          .arg(QString::fromLatin1(n.written),
                               n.zint ? "names " + ZephralZint::SymbologyDescription(n.zint)
                                      : QStringLiteral("names no symbology"),
                               name)
                          .arg(own);
            EXPECT_EQ(run.exitCode, 2);
            EXPECT_EQ(run.error.trimmed().toStdString(),
                      QStringLiteral("tessaly-render: the %1 encoder refuses \"Symbology ID\": %2.")
                          .arg(name, reason)
                          .toStdString());
            EXPECT_FALSE(QFileInfo::exists(out));
        }
    }
    EXPECT_GT(kinds, 0);
}

} // namespace
