#pragma once
// The classes of the controls the guide window places: its search field, its
// three pages, and the keyword search behind the field. The details page and
// the search field are stand-ins with the surface the window uses until their
// own subsystems give them the window's events; swapping one is a change of
// its line here.

#include "camera/SymbologyBarcodeCamera.h"
#include "guide/StandInDetails.h"
#include "guide/StandInSearch.h"
#include "guide/grid/SymbologyTile.h"
#include "guide/grid/SymbologyTileGrid.h"

namespace Guide {

using SearchField = GuideStandIns::NimbiSearchControl;
using SearchMenu = GuideStandIns::SearchResultMenu;
using SymbologySearch = GuideStandIns::SymbologySearch;
using SymbologyResult = GuideStandIns::SymbologyResult;
using TileGrid = ::SymbologyTileGrid;
using Tile = ::SymbologyTile;
using Details = GuideStandIns::SymbologyDetails;
using Camera = ::SymbologyBarcodeCamera;

} // namespace Guide
