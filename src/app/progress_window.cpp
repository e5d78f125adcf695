#include "app/progress_window.h"

#include "notation/pitch.h"
#include "notation/staff_painter.h"
#include "platform/dialogs.h"
#include "platform/safe_file.h"
#include "platform/shell.h"
#include "printing/printer.h"
#include "settings/app_state.h"
#include "settings/extra_settings.h"
#include "settings/progress_query.h"
#include "settings/progress_recorder.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineSeries>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScrollArea>
#include <QStandardPaths>
#include <QTableWidget>
#include <QValueAxis>
#include <QVBoxLayout>

#include <algorithm>
#include <map>

namespace tonmarra {

namespace {

// Drill-scale room for one note and its accidental.
constexpr int kNoteSpacing = 1150;
constexpr int kStaffLeft = 2000;
constexpr int kStaffTop = 1470;
constexpr int kStaffHeight = 5200;

const QString kMenuItem = QStringLiteral("mnuOP_progress");

std::vector<KeyIndex> rangeKeys(int clef) {
    const Clef c = clef == 1 ? Clef::Bass : Clef::Treble;
    const bool naturals = appState().note_type == int(NoteType::Natural);
    std::vector<KeyIndex> keys;
    for (int k = noteRangeLow(c); k <= noteRangeHigh(c); ++k)
        if (!naturals || isWhiteKey(k)) keys.push_back(KeyIndex(k));
    return keys;
}

const NoteFigure* figureOf(const ProgressFigures& f, int clef, int key) {
    for (const NoteFigure& n : f.notes)
        if (n.clef == clef && n.key == key) return &n;
    return nullptr;
}

// The answers of every clef (and of the games without one) for a key, for the keyboard.
NoteFigure keyFigure(const ProgressFigures& f, int key) {
    NoteFigure sum{-1, key, 0, 0, 0};
    for (const NoteFigure& n : f.notes) {
        if (n.key != key) continue;
        sum.answers += n.answers;
        sum.right += n.right;
        sum.medianMs = std::max(sum.medianMs, n.medianMs);
    }
    return sum;
}

QString percent(double fraction) {
    return QString::number(qRound(fraction * 100)) + QLatin1Char('%');
}

QLabel* heading(const QString& text) {
    auto* label = new QLabel(text);
    QFont f = label->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.2);
    label->setFont(f);
    return label;
}

} // namespace

QColor accuracyColour(const NoteFigure* figure) {
    if (!figure || figure->answers == 0) return QColor(190, 190, 190);
    const double a = figure->accuracy();
    if (a >= 0.9) return QColor(0, 160, 0);
    if (a >= 0.6) return QColor(230, 170, 0);
    return QColor(210, 0, 0);
}

QString spentText(qint64 ms) {
    const qint64 minutes = (ms + 30'000) / 60'000;
    if (minutes < 60) return QString::number(minutes) + QStringLiteral(" min");
    return QString::number(minutes / 60) + QStringLiteral(" h ") +
           QStringLiteral("%1 min").arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

ProgressWindow::ProgressWindow(QString recordsPath, QWidget* parent)
    : Form(FormKind::TopLevel, parent), path_(std::move(recordsPath)) {
    setCaption(QStringLiteral("Progress"));
    setDesignSizeTwips(15 * 1000, 15 * 720);
    setBackColour(Qt::white);

    auto* outer = new QVBoxLayout(this);
    auto* controls = new QHBoxLayout;
    controls->addWidget(new QLabel(QStringLiteral("Player:")));
    player = new QComboBox;
    player->setEditable(true);
    player->setMinimumContentsLength(14);
    controls->addWidget(player);
    auto* record = new QPushButton(QStringLiteral("&Record answers as this player"));
    controls->addWidget(record);
    controls->addSpacing(20);
    controls->addWidget(new QLabel(QStringLiteral("Period:")));
    period = new QComboBox;
    period->addItems({QStringLiteral("Today"), QStringLiteral("This week"), QStringLiteral("This month"),
                      QStringLiteral("All")});
    period->setCurrentIndex(1);
    controls->addWidget(period);
    controls->addStretch();
    auto* print = new QPushButton(QStringLiteral("&Print…"));
    auto* exportButton = new QPushButton(QStringLiteral("&Export…"));
    auto* close = new QPushButton(QStringLiteral("&Close"));
    controls->addWidget(print);
    controls->addWidget(exportButton);
    controls->addWidget(close);
    outer->addLayout(controls);
    recordingFor = new QLabel;
    outer->addWidget(recordingFor);

    report_ = new QWidget;
    report_->setAutoFillBackground(true);
    QPalette pal = report_->palette();
    pal.setColor(QPalette::Window, Qt::white);
    report_->setPalette(pal);
    auto* body = new QVBoxLayout(report_);
    body->addWidget(heading(QStringLiteral("Notes: green right, orange sometimes, red often missed, grey not asked; "
                                           "circled: slowest")));
    trebleStaff = new PictureBox;
    bassStaff = new PictureBox;
    keyboard = new PictureBox;
    for (PictureBox* box : {trebleStaff, bassStaff, keyboard}) {
        box->setBackColour(Qt::white);
        box->setMinimumHeight(box == keyboard ? 110 : 150);
        body->addWidget(box);
    }
    trebleStaff->installEventFilter(this);
    bassStaff->installEventFilter(this);
    body->addWidget(heading(QStringLiteral("Answers per day")));
    answersChart = new QChartView;
    answersChart->setMinimumHeight(240);
    answersChart->setRenderHint(QPainter::Antialiasing);
    body->addWidget(answersChart);
    timeChart = new QChartView;
    timeChart->setMinimumHeight(200);
    timeChart->setRenderHint(QPainter::Antialiasing);
    body->addWidget(timeChart);
    body->addWidget(heading(QStringLiteral("Drills and games")));
    perWindow = new QTableWidget(0, 5);
    perWindow->setHorizontalHeaderLabels({QStringLiteral("Drill or game"), QStringLiteral("Answers"),
                                          QStringLiteral("Right"), QStringLiteral("Best score"),
                                          QStringLiteral("Time spent")});
    perWindow->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    perWindow->verticalHeader()->hide();
    perWindow->setEditTriggers(QAbstractItemView::NoEditTriggers);
    perWindow->setMinimumHeight(180);
    body->addWidget(perWindow);

    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setWidget(report_);
    outer->addWidget(scroll, 1);

    progressStore().flush();
    QStringList players = readPlayers(path_);
    const QString current = extraSettings().player_name;
    if (!players.contains(current)) players.prepend(current);
    player->addItems(players);
    player->setCurrentText(current);

    connect(player, &QComboBox::currentTextChanged, this, [this] { refresh(); });
    connect(period, &QComboBox::currentIndexChanged, this, [this] { refresh(); });
    connect(record, &QPushButton::clicked, this, [this] { useChosenPlayer(); });
    connect(print, &QPushButton::clicked, this, [this] { printReport(); });
    connect(exportButton, &QPushButton::clicked, this, [this] { exportAnswers(); });
    connect(close, &QPushButton::clicked, this, [this] { unloadForm(); });
    refresh();
}

void ProgressWindow::onUnload() {
    if (shell()) shell()->setMenuEnabled(kMenuItem, true);
}

bool ProgressWindow::eventFilter(QObject* watched, QEvent* event) {
    // The staves are drawn for their box's shape.
    if (event->type() == QEvent::Resize && (watched == trebleStaff || watched == bassStaff))
        drawStaff(*static_cast<PictureBox*>(watched), watched == bassStaff ? 1 : 0);
    return Form::eventFilter(watched, event);
}

ProgressFilter ProgressWindow::filter() const {
    ProgressFilter f;
    f.player = player->currentText().trimmed();
    f.fromMs = periodStartMs(Period(std::clamp(period->currentIndex(), 0, 3)), QDateTime::currentDateTime());
    return f;
}

void ProgressWindow::refresh() {
    progressStore().flush();
    const ProgressFilter f = filter();
    figures_ = progressFigures(readAnswers(path_, f), readScores(path_, f));
    const QString current = extraSettings().player_name;
    recordingFor->setText(QStringLiteral("Answers are recorded for: ") +
                          (current.isEmpty() ? QStringLiteral("(no name yet)") : current));
    drawStaff(*trebleStaff, 0);
    drawStaff(*bassStaff, 1);
    drawKeyboard();
    fillCharts();
    fillTable();
}

void ProgressWindow::drawStaff(PictureBox& box, int clef) {
    const std::vector<KeyIndex> keys = rangeKeys(clef);
    const std::vector<int> slow = slowestNotes(figures_, clef);
    Canvas& c = box.canvas();
    c.cls();
    const int width = kStaffLeft + int(keys.size()) * kNoteSpacing + 400;
    // A unit is as long across as down, so the heads keep their shape in any box: the staff runs
    // on to the right of a wide box, and a narrow one leaves room below.
    const double boxAspect = double(std::max(1, box.width())) / std::max(1, box.height());
    const double across = std::max<double>(width, kStaffHeight * boxAspect);
    c.setScale(0, 0, across, across / boxAspect);
    drawDrillStaff(c, kStaffTop, 0, 0, across);
    drawDrillClef(c, kStaffTop, 0, 0, 0, clef == 1 ? Clef::Bass : Clef::Treble);
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const int key = keys[i];
        const int x = kStaffLeft + int(i) * kNoteSpacing + kNoteSpacing / 2;
        const bool black = !isWhiteKey(key);
        const int letterKey = black ? key - 1 : key;
        const int y = drillStaffY(letterKey, clef == 1 ? Clef::Bass : Clef::Treble);
        const NoteFigure* f = figureOf(figures_, clef, key);
        const QColor colour = accuracyColour(f);
        drawDrillNote(c, x, y, black ? QStringLiteral("C#") : QStringLiteral("C"), -1, -1, 0, false);
        // The painter drew the head in palette colours; the accuracy colour goes over it.
        c.fillSolid = true;
        c.foreColour = c.fillColour = colour;
        c.circle(x, y, 370, {}, 0.5);
        if (std::find(slow.begin(), slow.end(), key) != slow.end()) {
            c.fillSolid = false;
            c.drawWidth = 3;
            c.foreColour = QColor(120, 0, 160);
            c.circle(x, y, 560, {}, 0.75);
            c.drawWidth = 1;
        }
        c.fillSolid = false;
        c.foreColour = Qt::black;
        c.setFont(QStringLiteral("Arial"), 7);
        c.currentX = x - 330;
        c.currentY = 4250;
        c.print(keyLabel(key));
        if (f && f->answers) {
            c.currentX = x - 330;
            c.currentY = 4700;
            c.print(percent(f->accuracy()));
        }
    }
    const int pxWidth = box.width() > 0 ? box.width() : 900;
    box.setMinimumHeight(std::clamp(pxWidth * kStaffHeight / std::max(width, 1), 110, 200));
}

void ProgressWindow::drawKeyboard() {
    // The white keys from the lowest to the highest note of both ranges.
    const int lo = std::min(noteRangeLow(Clef::Bass), noteRangeLow(Clef::Treble));
    const int hi = std::max(noteRangeHigh(Clef::Bass), noteRangeHigh(Clef::Treble));
    std::vector<int> whites;
    for (int k = lo; k <= hi; ++k)
        if (isWhiteKey(k)) whites.push_back(k);
    Canvas& c = keyboard->canvas();
    c.cls();
    const double keyW = 100, keyH = 520;
    c.setScale(0, 0, keyW * double(whites.size()) + 2, keyH + 120);
    c.fillSolid = true;
    for (std::size_t i = 0; i < whites.size(); ++i) {
        const NoteFigure f = keyFigure(figures_, whites[i]);
        c.fillColour = accuracyColour(f.answers ? &f : nullptr);
        if (!f.answers) c.fillColour = Qt::white;
        c.foreColour = Qt::black;
        c.box(double(i) * keyW, 0, double(i + 1) * keyW, keyH);
    }
    for (std::size_t i = 0; i + 1 < whites.size(); ++i) {
        const int black = whites[i] + 1;
        if (isWhiteKey(black)) continue;
        const NoteFigure f = keyFigure(figures_, black);
        c.fillColour = f.answers ? accuracyColour(&f) : QColor(30, 30, 30);
        c.foreColour = Qt::black;
        c.box(double(i + 1) * keyW - 32, 0, double(i + 1) * keyW + 32, keyH * 0.6);
    }
    c.fillSolid = false;
    c.setFont(QStringLiteral("Arial"), 6);
    for (std::size_t i = 0; i < whites.size(); ++i) {
        if (letterOf(whites[i]) != QLatin1Char('C')) continue;
        c.foreColour = Qt::black;
        c.currentX = double(i) * keyW + 15;
        c.currentY = keyH + 10;
        c.print(keyLabel(whites[i]));
    }
}

void ProgressWindow::fillCharts() {
    QStringList days;
    auto* answered = new QBarSet(QStringLiteral("Answers"));
    auto* accuracy = new QLineSeries;
    accuracy->setName(QStringLiteral("Right (%)"));
    auto* median = new QLineSeries;
    median->setName(QStringLiteral("Median response time (s)"));
    // A single day is a single point: without markers its line would not show.
    accuracy->setPointsVisible(true);
    median->setPointsVisible(true);
    int most = 1;
    double slowest = 1;
    for (std::size_t i = 0; i < figures_.days.size(); ++i) {
        const DayFigure& d = figures_.days[i];
        days << d.day.toString(QStringLiteral("d MMM"));
        *answered << d.answers;
        most = std::max(most, d.answers);
        accuracy->append(double(i), d.accuracy() * 100);
        median->append(double(i), d.medianMs / 1000.0);
        slowest = std::max(slowest, d.medianMs / 1000.0);
    }

    auto* chart = new QChart;
    auto* bars = new QBarSeries;
    bars->append(answered);
    chart->addSeries(bars);
    chart->addSeries(accuracy);
    auto* dayAxis = new QBarCategoryAxis;
    dayAxis->append(days);
    chart->addAxis(dayAxis, Qt::AlignBottom);
    auto* countAxis = new QValueAxis;
    countAxis->setRange(0, most);
    countAxis->setLabelFormat(QStringLiteral("%d"));
    countAxis->setTitleText(QStringLiteral("Answers"));
    chart->addAxis(countAxis, Qt::AlignLeft);
    auto* percentAxis = new QValueAxis;
    percentAxis->setRange(0, 100);
    percentAxis->setLabelFormat(QStringLiteral("%d%%"));
    percentAxis->setTitleText(QStringLiteral("Right"));
    chart->addAxis(percentAxis, Qt::AlignRight);
    bars->attachAxis(dayAxis);
    bars->attachAxis(countAxis);
    accuracy->attachAxis(dayAxis);
    accuracy->attachAxis(percentAxis);
    chart->setTitle(QStringLiteral("Answers per day and how many were right"));
    chart->legend()->setAlignment(Qt::AlignBottom);
    QChart* old = answersChart->chart();
    answersChart->setChart(chart);
    delete old;

    auto* timeChartData = new QChart;
    timeChartData->addSeries(median);
    auto* timeDays = new QBarCategoryAxis;
    timeDays->append(days);
    timeChartData->addAxis(timeDays, Qt::AlignBottom);
    auto* seconds = new QValueAxis;
    seconds->setRange(0, slowest * 1.1);
    seconds->setTitleText(QStringLiteral("Seconds"));
    timeChartData->addAxis(seconds, Qt::AlignLeft);
    median->attachAxis(timeDays);
    median->attachAxis(seconds);
    timeChartData->setTitle(QStringLiteral("Median response time"));
    timeChartData->legend()->hide();
    old = timeChart->chart();
    timeChart->setChart(timeChartData);
    delete old;
}

void ProgressWindow::fillTable() {
    perWindow->setRowCount(int(figures_.windows.size()));
    for (int row = 0; row < int(figures_.windows.size()); ++row) {
        const WindowFigure& w = figures_.windows[std::size_t(row)];
        const QStringList cells{w.window, QString::number(w.answers), w.answers ? percent(w.accuracy()) : QString(),
                                w.hasScore ? QString::number(w.bestScore) : QString(), spentText(w.spentMs)};
        for (int col = 0; col < cells.size(); ++col) {
            auto* item = new QTableWidgetItem(cells[col]);
            if (col > 0) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            perWindow->setItem(row, col, item);
        }
    }
}

void ProgressWindow::useChosenPlayer() {
    const QString name = player->currentText().trimmed();
    if (name.isEmpty()) return;
    setPlayerName(name);
    refresh();
}

void ProgressWindow::printTo(QPagedPaintDevice& device) {
    QPainter painter(&device);
    const QString name = player->currentText().trimmed();
    const QString title = QStringLiteral("Progress of ") + (name.isEmpty() ? QStringLiteral("(no name)") : name) +
                          QStringLiteral(" - ") + period->currentText();
    QFont font = painter.font();
    font.setPointSize(14);
    font.setBold(true);
    painter.setFont(font);
    const QRect page = painter.viewport();
    painter.drawText(QRect(0, 0, page.width(), page.height() / 20), Qt::AlignLeft | Qt::AlignVCenter, title);
    const QSize size = report_->size();
    const double scale = std::min(double(page.width()) / size.width(),
                                  double(page.height() * 19 / 20) / size.height());
    drawWidgetOnPage(painter, *report_, QRectF(QPointF(0, page.height() / 20), QSizeF(size) * scale));
}

void ProgressWindow::printReport() {
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(QStringLiteral("Progress"));
    QPrintDialog dialog(&printer, this);
    dialog.setWindowTitle(QStringLiteral("Print…"));
    if (dialog.exec() != QDialog::Accepted) return;
    printTo(printer);
}

void ProgressWindow::exportAnswers() {
    // Offered in the documents folder: the program's own folder is hidden from a parent looking
    // for the file afterwards.
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) folder = QDir::homePath();
    const QString file = QFileDialog::getSaveFileName(this, QStringLiteral("Export…"),
                                                      QDir(folder).filePath(QStringLiteral("progress.csv")),
                                                      QStringLiteral("CSV files (*.csv)"));
    if (file.isEmpty()) return;
    progressStore().flush();
    QString error;
    if (!replaceFileChecked(file, answersCsv(readAnswers(path_, filter())), &error))
        dialogs().message(QStringLiteral("The answers could not be written to \"") + file +
                              QStringLiteral("\".\r\n\r\n") + error,
                          MsgButtons::Ok, MsgIcon::Exclamation);
}

} // namespace tonmarra
