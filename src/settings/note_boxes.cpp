#include "settings/note_boxes.h"

#include "settings/progress_query.h"
#include "settings/progress_store.h"

namespace tonmarra {

namespace {

std::size_t row(int clef) {
    return clef == 0 ? 0 : clef == 1 ? 1 : 2;
}

bool validKey(int key) {
    return key >= 0 && key < NoteBoxes::kKeys;
}

} // namespace

int NoteBoxes::box(int clef, int key) const {
    return validKey(key) ? boxes_[row(clef)][std::size_t(key)] : 0;
}

void NoteBoxes::answered(int clef, int key, bool right, bool skipped, int responseMs) {
    if (!validKey(key)) return;
    signed char& b = boxes_[row(clef)][std::size_t(key)];
    if (!right || skipped)
        b = 0;
    else if (responseMs <= kSlowMs && b < kBoxes - 1)
        ++b;
}

void NoteBoxes::answered(const AnswerRecord& a) {
    answered(a.clef, a.askedKey, a.right, a.skipped, a.responseMs);
}

void NoteBoxes::clear() {
    boxes_ = {};
}

double NoteBoxes::weight(int clef, int key) const {
    return double(1 << (kBoxes - 1 - box(clef, key)));
}

NoteBoxes& noteBoxes() {
    static NoteBoxes boxes;
    return boxes;
}

void reloadNoteBoxes(const QString& player) {
    NoteBoxes& boxes = noteBoxes();
    boxes.clear();
    if (!progressStore().isOpen()) return;
    progressStore().flush();
    ProgressFilter filter;
    filter.player = player;
    for (const AnswerRecord& a : readAnswers(progressStore().path(), filter))
        boxes.answered(a);
}

} // namespace tonmarra
