#include "sound/catalogue.h"

#include "settings/app_state.h"

namespace tonmarra {

namespace {

// Composers, one per letter of the catalogue.
enum Composer { A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U };
constexpr const char* kComposers[] = {
    "Franz Schubert",          // A
    "Johannes Brahms",         // B
    "Ludwig van Beethoven",    // C
    "Joseph Haydn",            // D
    "Johann Strauss II",       // E
    "Johann Sebastian Bach",   // F
    "Claude Debussy",          // G
    "Johann Pachelbel",        // H
    "Frederic Chopin",         // I
    "Jean Sibelius",           // J
    "Jules Massenet",          // K
    "Zdenek Fibich",           // L
    "Franz Liszt",             // M
    "Gioachino Rossini",       // N
    "George Frideric Handel",  // O
    "Anton Rubinstein",        // P
    "Wolfgang Amadeus Mozart", // Q
    "Scott Joplin",            // R
    "Aram Khachaturian",       // S
    "Pyotr Ilyich Tchaikovsky",// T
    "Leon Jessel",             // U
};

struct Row {
    const char* stem;
    const char* title;
    Composer composer;
};

constexpr Row kCatalogue[kCatalogueSize] = {
    {"march", "March Militaire", A},
    {"lullaby", "Lullaby", B},
    {"furelise", "Fur Elise", C},
    {"surprise", "Surprise Symphony", D},
    {"moonlte1", "Moonlight (1) Sonata", C},
    {"bluedanu", "Blue Danube Waltz", E},
    {"jesu", "Jesu, Joy of Man's Desiring", F},
    {"odetojoy", "Ode to Joy", C},
    {"clair", "Clair de Lune", G},
    {"canon_d", "Canon in D", H},
    {"nocturne", "Nocturne", I},
    {"fantasie", "Fantasie Impromptu", I},
    {"finlandi", "Finlandia", J},
    {"meditate", "Meditation", K},
    {"polonais", "Polonaise", I},
    {"poem", "Poem", L},
    {"liebestr", "Liebestraum", M},
    {"wil_tell", "William Tell", N},
    {"largo", "Largo", O},
    {"melody_f", "Melody in F", P},
    {"mil_pol", "Military Polonaise", I},
    {"pathetic", "Pathetique Sonata", C},
    {"Sonatina", "Sonatina In G", C},
    {"Sonatin2", "Sonatina In G (2)", C},
    {"patheti2", "Pathetique Sonata (2)", C},
    {"minuet_g", "Minuet In G", C},
    {"moonlte2", "Moonlight (2)", C},
    {"moonlte3", "Moonlight (3)", C},
    {"presto", "The Hunt - Presto", C},
    {"sonata_c", "Sonata In C", Q},
    {"entertn", "The Entertainer", R},
    {"mlrag", "Maple Leaf Rag", R},
    {"saber", "Sabre Dance", S},
    {"flwrwltz", "Waltz of the Flowers", T},
    {nullptr, nullptr, C}, // 34..40: the seven bagatelles, named below
    {nullptr, nullptr, C},
    {nullptr, nullptr, C},
    {nullptr, nullptr, C},
    {nullptr, nullptr, C},
    {nullptr, nullptr, C},
    {nullptr, nullptr, C},
    {"rondo_c", "Rondo in C", C},
    {"barber", "Barber of Seville", N},
    {"impromt", "Impromptu in Gb", A},
    {"wooden", "Parade - Wooden Soldier", U},
};

} // namespace

CatalogueEntry catalogue_lookup(int index) {
    if (index < 0 || index >= kCatalogueSize) return {};
    const Row& r = kCatalogue[index];
    const QString composer = QString::fromLatin1(kComposers[r.composer]);
    if (index >= 34 && index <= 40) {
        const QString n = QString::number(index - 33);
        return {QStringLiteral("bagatl") + n, composer, QStringLiteral("Seven Bagatelles ") + n};
    }
    return {QString::fromLatin1(r.stem), composer, QString::fromLatin1(r.title)};
}

void sort_catalogue() {
    AppState& s = appState();
    std::array<QString, kCatalogueSize + 1> w;
    for (int i = 1; i <= kCatalogueSize; ++i) {
        w[i] = catalogue_lookup(i - 1).title;
        s.catalogue_sorted_titles[i] = w[i];
    }
    // Selection sort with "Z" as the sentinel and "*" marking titles already taken; the
    // comparison is by character code.
    int pos = 0;
    for (int i = 1; i <= kCatalogueSize; ++i) {
        QString best = QStringLiteral("Z");
        for (int j = 1; j <= kCatalogueSize; ++j) {
            if (w[j] == QLatin1String("*")) continue;
            if (QString::compare(w[j], best, Qt::CaseSensitive) < 0) {
                best = w[j];
                pos = j;
            }
        }
        s.catalogue_sorted_titles[i] = best;
        s.catalogue_sorted_index[i] = static_cast<std::int16_t>(pos);
        w[pos] = QStringLiteral("*");
    }
}

} // namespace tonmarra
