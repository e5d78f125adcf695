#pragma once
#include <QString>
#include <array>

namespace tonmarra {

// The 45 classical pieces the program ships.
constexpr int kCatalogueSize = 45;

struct CatalogueEntry {
    QString stem;     // the piece is stem + ".mid" in the data folder
    QString composer;
    QString title;
};

// Entry 0..44 of the catalogue.
CatalogueEntry catalogue_lookup(int index);

// Fills appState().catalogue_sorted_titles / catalogue_sorted_index (positions 1..45) in
// ascending character-code order of the titles.
void sort_catalogue();

} // namespace tonmarra
