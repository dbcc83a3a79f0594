#pragma once
// The stored forms of the AI table and its pattern document, packed from
// resources/data/gs1 at build time.

namespace Zephral::GS1Tables {

extern const char ApplicationIdentifierTable[];
extern const char PatternTable[];

} // namespace Zephral::GS1Tables
