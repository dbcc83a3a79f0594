#pragma once
// The classes of the controls the guide window places: its search field, its
// three pages, and the keyword search behind the field.

#include "camera/SymbologyBarcodeCamera.h"
#include "guide/NimbiSearchControl.h"
#include "guide/SymbologySearch.h"
#include "guide/grid/SymbologyDetails.h"
#include "guide/grid/SymbologyTile.h"
#include "guide/grid/SymbologyTileGrid.h"

namespace Guide {

using SearchField = ::NimbiSearchControl;
using SearchMenu = ::SearchResultMenu;
using SymbologySearch = ::SymbologySearch;
using SymbologyResult = ::SymbologyResult;
using TileGrid = ::SymbologyTileGrid;
using Tile = ::SymbologyTile;
using Details = ::SymbologyDetails;
using Camera = ::SymbologyBarcodeCamera;

} // namespace Guide
