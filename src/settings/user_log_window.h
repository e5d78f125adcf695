#pragma once
// The user log window: the current session's figures and the sessions stored in "qorvi.ss".
#include "platform/form.h"
#include "settings/user_log.h"

#include <QString>
#include <QStringList>
#include <array>
#include <vector>

class QLabel;
class QPushButton;

namespace tonmarra {

class Canvas;

// ---- rules ----

// 100 x part / whole rounded to the nearest integer, halves to even; 0 when whole is 0.
int roundedPercent(int part, int whole);
// The text of `Label4`: "Treble  80%,  Bass  0%,  Overall  80%".
QString percentageLine(int trebleAnswers, int trebleCorrect, int bassAnswers, int bassCorrect);
// Which rating picture the overall percentage earns: 0 (keep trying) to 3 (excellent).
int ratingBand(int overallPercent);
// The shipped picture of each rating band, and of the notebook beside the percentages.
QString ratingPictureName(int band);
inline const QString kLogNotebookPicture = QStringLiteral("log_notebook.png");

// Print zones are 14 character columns wide, a column being the font's average character.
double printZoneWidth(const Canvas& canvas);
// The start of the first zone after x.
double nextPrintZone(double x, double zoneWidth);
// Prints the items on one line of the canvas at its current position, each after the first
// starting at the next print zone, and ends the line.
void printInZones(Canvas& canvas, const QStringList& items);

// "16 treble, 2 bass" for a count of the log file ("16  T,2   B"); any other text unchanged.
QString readableClefPair(const QString& field);
// The left of each column, so that every text of `rows` fits its column with `gap` after it.
std::vector<double> columnLefts(const Canvas& canvas, const std::vector<QStringList>& rows, double gap);
// Prints the items on one line of the canvas, item i at column i, and ends the line.
void printInColumns(Canvas& canvas, const QStringList& items, const std::vector<double>& lefts);

// ---- the window ----

class user_log : public Form {
    Q_OBJECT
public:
    user_log();
    // Created at first use, afterwards only hidden and shown again.
    static user_log* instance();

    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr; // the percentages
    QLabel* Image4 = nullptr;
    QLabel* Image5 = nullptr; // rating pictures, worst to best: Image5, Image1, Image2, Image3
    QLabel* Image1 = nullptr;
    QLabel* Image2 = nullptr;
    QLabel* Image3 = nullptr;
    QPushButton* Command1 = nullptr;

    // The rating pictures in band order.
    std::array<QLabel*, 4> ratingPictures() const { return {Image5, Image1, Image2, Image3}; }

    // The Activate event: redraws the window from the session counters and the log file.
    void form_activate();

protected:
    void onLoad() override;
    void onActivate() override { form_activate(); }
    void onQueryUnload(bool& cancel) override;
    void showEvent(QShowEvent* event) override;
};

} // namespace tonmarra
