#include "games/hall_of_fame.h"

#include "games/hall_of_fame_window.h"
#include "platform/dialogs.h"
#include "platform/pointer.h"
#include "settings/progress_recorder.h"
#include "sound/sound_player.h"

#include <algorithm>
#include <limits>

namespace tonmarra {

namespace {

struct ListRow {
    HallList AppState::*field;
    const char* gameWord;
    const char* clefWord; // empty: the list serves both clefs
};
constexpr std::array<ListRow, kHallLists> kLists{{
    {&AppState::hall_note_bass, "Note Game", "Bass "},
    {&AppState::hall_note_treble, "Note Game", "Treble "},
    {&AppState::hall_piano, "Piano Game", ""},
    {&AppState::hall_drive_bass, "Drive Game", "Bass "},
    {&AppState::hall_drive_treble, "Drive Game", "Treble "},
}};

constexpr std::array<const char*, kFlagCount> kCountries{
    "AUSTRALIA",   "AUSTRIA",     "BRAZIL",      "CANADA",         "DENMARK", "FINLAND",
    "FRANCE",      "GERMANY",     "IRELAND",     "ITALY",          "JAPAN",   "MEXICO",
    "Netherlands", "NORWAY",      "NEW ZEALAND", "PORTUGAL",       "RUSSIA",  "SPAIN",
    "SWEDEN",      "Switzerland", "TURKEY",      "UNITED KINGDOM", "ICELAND", "U. S. A.",
};

int clampList(int list) {
    return std::clamp(list, 0, kHallLists - 1);
}

int listToDisplay = 0;
HallOfFameScreens installedScreens;
std::function<void()> recordKeeper;

void keepRecords() {
    if (recordKeeper) recordKeeper();
}

std::int16_t toScore(int score) {
    return std::int16_t(std::clamp<int>(score, std::numeric_limits<std::int16_t>::min(),
                                        std::numeric_limits<std::int16_t>::max()));
}

} // namespace

int hallListFor(HallGame game, Clef clef) {
    switch (game) {
    case HallGame::Note:
        return clef == Clef::Bass ? kHallNoteBass : kHallNoteTreble;
    case HallGame::Piano:
        return kHallPiano;
    case HallGame::Drive:
        return clef == Clef::Bass ? kHallDriveBass : kHallDriveTreble;
    }
    return kHallPiano;
}

HallList& hallList(int list) {
    return appState().*kLists[std::size_t(clampList(list))].field;
}

QString hallHeading(int list) {
    const ListRow& row = kLists[std::size_t(clampList(list))];
    const QString clef = QString::fromLatin1(row.clefWord);
    const QString separator = clef.isEmpty() ? QString() : QStringLiteral(" - ");
    return QString::fromLatin1(row.gameWord) + QStringLiteral(" ") + QStringLiteral("Hall of Fame") +
           separator + clef;
}

QString hallLabelCaption(const HallEntry& entry) {
    const QString score =
        entry.score < 0 ? QString::number(entry.score) : QStringLiteral(" ") + QString::number(entry.score);
    return entry.name + QStringLiteral("\r\n") + score;
}

QString flagCountry(int i) {
    if (i < 0 || i >= kFlagCount) return {};
    return QString::fromLatin1(kCountries[std::size_t(i)]);
}

QString flagTune(int i) {
    return QStringLiteral("flg") + QString::number(i + 1);
}

int qualifyingRank(const HallList& list, int score) {
    for (int i = 0; i < kHallRanks; ++i)
        if (list[std::size_t(i)].score < score) return i;
    return -1;
}

void insertHallEntry(HallList& list, int rank, const QString& name, std::int16_t score) {
    if (rank < 0 || rank >= kHallRanks) return;
    for (int i = kHallRanks - 1; i > rank; --i)
        list[std::size_t(i)] = list[std::size_t(i - 1)];
    list[std::size_t(rank)] = {name, score};
}

void clearAllHallLists() {
    for (int list = 0; list < kHallLists; ++list)
        hallList(list).fill(HallEntry{});
}

int hallListToDisplay() {
    return listToDisplay;
}

void setHallListToDisplay(int list) {
    listToDisplay = clampList(list);
}

void setHallOfFameScreens(HallOfFameScreens screens) {
    installedScreens = std::move(screens);
}

void setRecordKeeper(std::function<void()> keep) {
    recordKeeper = std::move(keep);
}

namespace {

QString askName() {
    return installedScreens.askName ? installedScreens.askName() : askHallName();
}

void showHallOfFame() {
    if (installedScreens.showHallOfFame)
        installedScreens.showHallOfFame();
    else
        showHallOfFameWindow();
}

} // namespace

namespace {

// The answer records name a game as its window does.
void recordGameScore(int list, int points) {
    switch (list) {
    case kHallNoteTreble:
    case kHallNoteBass:
        recordScore(QStringLiteral("Note Game"), list == kHallNoteBass ? 1 : 0, points);
        break;
    case kHallDriveTreble:
    case kHallDriveBass:
        recordScore(QStringLiteral("Note Drive Game"), list == kHallDriveBass ? 1 : 0, points);
        break;
    default:
        recordScore(QStringLiteral("Piano Game"), -1, points);
        break;
    }
}

} // namespace

int submit_score(int score, int list) {
    stopMidi();
    const std::int16_t points = toScore(score);
    recordGameScore(list, points);
    HallList& entries = hallList(list);
    const int rank = qualifyingRank(entries, points);
    if (rank < 0) return -1;
    show_busy_pointer();
    playMidi(QStringLiteral("hall_of.mid"));
    const QString name = askName();
    // The answer records of this computer are kept under the name last entered here.
    setPlayerName(name);
    // Looked up again: the name window runs the event loop, but the list stays where it is.
    insertHallEntry(hallList(list), rank, name, points);
    keepRecords();
    show_busy_pointer();
    setHallListToDisplay(list);
    showHallOfFame();
    return rank;
}

void show_list(int list) {
    show_busy_pointer();
    setHallListToDisplay(list);
    showHallOfFame();
}

bool reset_all() {
    const QString title = QStringLiteral("Reset Hall of Fame");
    const QString first = QStringLiteral("Reset Hall of Fame?") + QStringLiteral("\r\n\r\n") +
                          QStringLiteral("Erase ALL Hall of Fame records?");
    // Both questions default to No: a hasty Return must not wipe every record.
    if (dialogs().message(first, MsgButtons::YesNoDefaultNo, MsgIcon::Stop, title) != MsgResult::Yes)
        return false;
    const QString second = QStringLiteral("Do you really want to erase ALL Hall of Fame records?");
    if (dialogs().message(second, MsgButtons::YesNoDefaultNo, MsgIcon::Question, title) != MsgResult::Yes)
        return false;
    clearAllHallLists();
    keepRecords();
    return true;
}

} // namespace tonmarra
