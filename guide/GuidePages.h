#pragma once
// The classes of the controls the guide window places: its search field, its
// three pages, and the keyword search behind the field. The details page,
// the search field and the camera page are stand-ins with the surface the
// window uses until their own subsystems give them the window's events;
// swapping one is a change of its line here.

#include "guide/StandInCamera.h"
#include "guide/StandInSearch.h"
#include "guide/SymbologySearch.h"
#include "guide/grid/SymbologyDetails.h"
#include "guide/grid/SymbologyTile.h"
#include "guide/grid/SymbologyTileGrid.h"

namespace Guide {

using SearchField = GuideStandIns::NimbiSearchControl;
using SearchMenu = GuideStandIns::SearchResultMenu;
using SymbologySearch = ::SymbologySearch;
using SymbologyResult = ::SymbologyResult;
using TileGrid = ::SymbologyTileGrid;
using Tile = ::SymbologyTile;
using Details = ::SymbologyDetails;
using Camera = GuideStandIns::SymbologyBarcodeCamera;

} // namespace Guide
