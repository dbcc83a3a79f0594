// The guide window's sections: the sidebar's rows and events, what each
// section shows, the details and camera pages, editor opening, and the
// search field's results.

#include "guide/SymbologyGuideWindow.h"

#include "catalogue/Generators.h"
#include "catalogue/Symbology.h"
#include "catalogue/SymbologyCollection.h"
#include "catalogue/forms/OpenEditor.h"
#include "controls/MBSExtensions.h"
#include "controls/PictureGroup.h"
#include "editor/menus/MenuCommands.h"
#include "guide/GuidePictures.h"
#include "guide/SearchListing.h"
#include "guide/SymbologySectionListBox.h"
#include "guide/SymbologySections.h"
#include "platform/Errors.h"

namespace {

// Turns a choice in the sidebar or the search field into what the window shows. A sidebar choice
// leads to LoadSelectedSection, which switches to the camera page or fills the grid page by
// showing and hiding one shared set of tiles, made by LoadAllSymbologies when the grid has none. A
// pressed search result goes to LoadDetails instead. The row's text is the key throughout: it is
// compared with the names below or looked up as a collection, so a renamed row must still match
// one of them.
const QString kBarcodeCamera = QStringLiteral("Barcode Camera");
const QString kFavorites = QStringLiteral("Favorites");
const QString kAllSymbologies = QStringLiteral("All Symbologies");

// Case is ignored, so "favorites" matches "Favorites".
bool Equal(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

struct SectionRow {
    const char* text;
    const char* picture;
    // True for a row that is left out when the QRCode generator is not available.
    bool needsQRCode;
};

// The sidebar's sections, top to bottom; the category texts are the names of
// catalogue collections.
constexpr SectionRow kSectionRows[] = {
    {"Favorites", "Symbology_Guide_IconsFavorites", false},
    {"All Symbologies", "Symbology_Guide_IconsAll_Symbologies", false},
    {"Retail", "Symbology_Guide_IconsRetail", false},
    {"Books & Periodicals", "Symbology_Guide_IconsBooks_and_Periodicals", false},
    {"Selling Online", "Symbology_Guide_IconsSelling_Online", false},
    {"Inventory", "Symbology_Guide_IconsInventory", false},
    {"Shipping & Logistics", "Symbology_Guide_IconsShipping_and_Logistics", false},
    {"QR Codes", "Symbology_Guide_IconsQR_Codes", true},
    {"Coupons & DataBar", "Symbology_Guide_IconsCoupons_and_DataBar", false},
    {"Specialty", "Symbology_Guide_IconsSpecialty", false},
    {"Barcode Camera", "fathinvideo24", false},
};

} // namespace

void SymbologyGuideWindow::Sections_Opening(SymbologySections* sections)
{
    std::int64_t allSymbologies = -1;
    for (const SectionRow& row : kSectionRows) {
        if (row.needsQRCode && !Zephral::Available(Zephral::Generators::QRCode)) {
            continue;
        }
        const auto picture = GuidePictures::Picture(QString::fromLatin1(row.picture));
        sections->AddRow(Controls::PictureGroup::FromGrayTemplate(picture, 0), QString::fromUtf8(row.text));
        // The index is read back from the list once the row is in it, because a skipped row moves
        // up those behind it. Without such a row in the table, -1 would be selected.
        if (QLatin1String(row.text) == kAllSymbologies) {
            allSymbologies = sections->SectionList()->LastAddedRowIndex();
        }
    }
    sections->SetSelectedRowIndex(allSymbologies);
}

void SymbologyGuideWindow::Sections_Help(SymbologySections* sections)
{
    Q_UNUSED(sections);
    MainMenu::GotoTessalyURL(QStringLiteral("guide/help/7"));
}

void SymbologyGuideWindow::Sections_SelectionChanged(SymbologySections* sections)
{
    Q_UNUSED(sections);
    LoadSelectedSection();
}

void SymbologyGuideWindow::Sections_FocusSection(SymbologySections* sections)
{
    Q_UNUSED(sections);
    // Focus goes to the page that is showing. A new state needs its own case here, or nothing
    // takes the focus.
    switch (mState) {
    case States::GridPage: Grid()->SetFocus(); break;
    case States::DetailsPage: Details()->SetFocus(); break;
    case States::CameraPage: Scanner()->SetFocus(); break;
    }
}

// Shows the page for the selected row. The tiles stay in the grid from one section to the next,
// and a section is made by rewriting their visibility and, for some sections, their popularity.
void SymbologyGuideWindow::LoadSelectedSection()
{
    // A failure while reading the row's text or switching to the camera falls through to the grid
    // page.
    try {
        if (Equal(Sections()->SelectedRowText(), kBarcodeCamera)) {
            ChangeState(States::CameraPage);
            return;
        }
    } catch (const std::exception&) {
    }
    ChangeState(States::GridPage);
    Guide::TileGrid* grid = Grid();
    // Hidden tiles count here too. After a section without matches the tiles are hidden but still
    // there, and must not be made again.
    if (grid->Count(false) == 0) {
        LoadAllSymbologies();
    }
    const QString text = Sections()->SelectedRowText();
    grid->SetTitle(text);
    grid->SetEmptyMessage(QStringLiteral("No Symbologies"));
    const std::vector<Guide::Tile*> tiles = grid->Tiles(false);
    try {
        // With no row text the tiles keep the visibility they had.
        if (text.isEmpty()) {
        } else if (Equal(text, kFavorites)) {
            for (Guide::Tile* tile : tiles) {
                tile->SetVisible(tile->Symbology()->Favorite());
            }
        } else if (Equal(text, kAllSymbologies)) {
            for (Guide::Tile* tile : tiles) {
                tile->SetVisible(true);
                // Clears the ranking a collection section may have left, so that its order does
                // not carry over into the full list.
                tile->SetPopularity(0);
            }
        } else {
            const auto collection = Zephral::SymbologyCollection::Lookup(text);
            for (Guide::Tile* tile : tiles) {
                const std::int64_t position = collection->IndexOf(tile->Symbology());
                if (position < 0) {
                    tile->SetVisible(false);
                } else {
                    tile->SetVisible(true);
                    // Earlier in the collection means a higher value: of 5 symbologies, position 0
                    // gets 5 and position 4 gets 1, which hands Sort the collection's order.
                    tile->SetPopularity(collection->SymbologyCount() - position);
                }
            }
        }
    } catch (const Platform::RuntimeException&) {
        // A collection that cannot be looked up shows as an empty section, not as the tiles of the
        // section before.
        for (Guide::Tile* tile : tiles) {
            tile->SetVisible(false);
        }
    }
    if (grid->Count(true) > 0) {
        grid->Sort();
    }
}

// Makes the tiles hidden; LoadSelectedSection then shows those that belong to its section.
void SymbologyGuideWindow::LoadAllSymbologies()
{
    Guide::TileGrid* grid = Grid();
    std::vector<Guide::Tile*> tiles;
    try {
        grid->RemoveAllTiles();
        for (const auto& symbology : Zephral::Symbology::Symbologies()) {
            // A symbology whose tile cannot be made goes without one.
            if (Guide::Tile* tile = Guide::Tile::FromSymbology(symbology, 0)) {
                tiles.push_back(tile);
                tile->SetVisible(false);
            }
        }
    } catch (const std::exception&) {
        // The grid has not been given these tiles yet, so they are deleted here. It stays empty,
        // and the next section chosen tries again.
        qDeleteAll(tiles);
        return;
    }
    try {
        grid->AddAllTiles(tiles);
        grid->Sort();
    } catch (const std::exception&) {
    }
}

void SymbologyGuideWindow::LoadDetails(const std::shared_ptr<Zephral::Symbology>& symbology)
{
    // The state changes first, so that the details page is the current one when it takes the value
    // and the focus.
    ChangeState(States::DetailsPage);
    Details()->SetValue(symbology);
    Details()->SetFocus();
}

void SymbologyGuideWindow::LoadBarcodeCamera()
{
    ChangeState(States::CameraPage);
    Scanner()->SetFocus();
}

// A failure to open is dropped here and not reported to the caller.
void SymbologyGuideWindow::OpenSymbologyEditor(const std::shared_ptr<Zephral::Symbology>& symbology)
{
    try {
        Zephral::OpenEditor(symbology);
    } catch (const std::exception&) {
    }
}

void SymbologyGuideWindow::SelectSectionWithText(const QString& text)
{
    Sections()->SelectRowWithText(text);
}

void SymbologyGuideWindow::SymbologySearchField_Opening(Guide::SearchField* field)
{
    MBSExtensions::setControlSize(*field, MBSExtensions::NSControlSize::Large);
}

// Lists the leading results in the order the search gave them. True means the search ran, even
// when nothing is listed; false means something threw on the way.
bool SymbologyGuideWindow::SymbologySearchField_Search(Guide::SearchField* field, Guide::SearchMenu& menu)
{
    try {
        const auto search = Guide::SymbologySearch::Search(field->Text());
        std::vector<SearchListing::Score> scores;
        for (const auto& result : search->Results) {
            // Scores are gathered in the order of the results, so that the count returned below
            // can be used as an index limit on both.
            scores.push_back({result->Normalized(), result->Raw()});
        }
        const std::size_t listed = SearchListing::ListedCount(scores);
        for (std::size_t i = 0; i < listed; ++i) {
            const auto symbology = search->Results[i]->Symb();
            // The tag carries the symbology itself to SymbologySearchField_ResultPressed. Both
            // sides must use the same shared pointer type, or the tag reads back as null.
            menu.AddMenu(Platform::DesktopMenuItem(symbology->Name(), QVariant::fromValue(symbology),
                                                   static_cast<std::int64_t>(i)));
        }
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

void SymbologyGuideWindow::SymbologySearchField_ResultPressed(Guide::SearchField* field,
                                                              const Platform::DesktopMenuItem& item)
{
    Q_UNUSED(field);
    try {
        const auto symbology = item.Tag().value<std::shared_ptr<Zephral::Symbology>>();
        // QVariant gives a null pointer for a tag of another type, and the press then does
        // nothing.
        if (!symbology) {
            return;
        }
        LoadDetails(symbology);
    } catch (const std::exception&) {
    }
}
