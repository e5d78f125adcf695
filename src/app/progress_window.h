#pragma once
// The Progress window: for a player and a period, how each note of the range is read (on a staff
// per clef and on a keyboard), answers and accuracy day by day, the median response time, and
// each drill and game's answers, accuracy, best score and time spent; printable and exportable.
#include "platform/form.h"
#include "settings/progress_figures.h"
#include "settings/progress_query.h"

#include <QColor>

class QComboBox;
class QLabel;
class QTableWidget;
class QVBoxLayout;
class QChartView;
class QPagedPaintDevice;

namespace tonmarra {

// The colour of a note answered with this accuracy; grey when never asked.
QColor accuracyColour(const NoteFigure* figure);
// "3 min", "1 h 05 min".
QString spentText(qint64 ms);

class ProgressWindow : public Form {
    Q_OBJECT
public:
    // `recordsPath` is the answer database to read.
    explicit ProgressWindow(QString recordsPath, QWidget* parent = nullptr);

    QComboBox* player = nullptr;
    QComboBox* period = nullptr;
    QLabel* recordingFor = nullptr;
    PictureBox* trebleStaff = nullptr;
    PictureBox* bassStaff = nullptr;
    PictureBox* keyboard = nullptr;
    QChartView* answersChart = nullptr;
    QChartView* timeChart = nullptr;
    QTableWidget* perWindow = nullptr;

    // Reads the records again for the chosen player and period and redraws everything.
    void refresh();
    const ProgressFigures& figures() const { return figures_; }
    // Draws the report on a printer (or PDF) page.
    void printTo(QPagedPaintDevice& device);

protected:
    void onUnload() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ProgressFilter filter() const;
    void drawStaff(PictureBox& box, int clef);
    void drawKeyboard();
    void fillCharts();
    void fillTable();
    void useChosenPlayer();
    void printReport();
    void exportAnswers();

    QString path_;
    QWidget* report_ = nullptr;
    ProgressFigures figures_;
};

} // namespace tonmarra
