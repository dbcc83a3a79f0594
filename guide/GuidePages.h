#pragma once
// The classes of the controls the guide window places: its search field, its
// three pages, and the keyword search behind the field. Until their own
// subsystems are built these are stand-ins with the surface the window uses;
// swapping one is a change of its line here.

#include "guide/StandInCamera.h"
#include "guide/StandInDetails.h"
#include "guide/StandInSearch.h"
#include "guide/StandInTileGrid.h"

namespace Guide {

using SearchField = GuideStandIns::NimbiSearchControl;
using SearchMenu = GuideStandIns::SearchResultMenu;
using SymbologySearch = GuideStandIns::SymbologySearch;
using SymbologyResult = GuideStandIns::SymbologyResult;
using TileGrid = GuideStandIns::SymbologyTileGrid;
using Tile = GuideStandIns::SymbologyTile;
using Details = GuideStandIns::SymbologyDetails;
using Camera = GuideStandIns::SymbologyBarcodeCamera;

} // namespace Guide
