#pragma once
// The command search put back as it stood, the converters' usual folders in
// it: a converter's lookup adds them once for the process, so a list saved
// before they were and put back would leave every later lookup without them.

#include "output/PostScriptToPDF.h"
#include "platform/PollingTimeoutShell.h"

#include <QStringList>

namespace TestSupport {

class CommandSearchKept {
public:
    CommandSearchKept()
    {
        BarcodeOutput::PostScriptToPDF::ToolPath(BarcodeOutput::PostScriptToPDF::PostScriptTools::Ps2pdf);
        mPath = Platform::MacCommandPathSearch::Path();
    }
    ~CommandSearchKept()
    {
        Platform::MacCommandPathSearch::Path() = mPath;
        Platform::MacCommandPathSearch::ClearCache();
    }
    CommandSearchKept(const CommandSearchKept&) = delete;
    CommandSearchKept& operator=(const CommandSearchKept&) = delete;

private:
    QStringList mPath;
};

} // namespace TestSupport
