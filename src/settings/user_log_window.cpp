#include "settings/user_log_window.h"

#include "platform/canvas.h"
#include "platform/clock.h"
#include "platform/return_button.h"
#include "platform/shell.h"
#include "platform/single_window.h"
#include "platform/text_colours.h"
#include "settings/app_state.h"

#include <QLabel>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>

namespace tonmarra {

namespace {

constexpr int kZoneColumns = 14;
constexpr int kWidthTwips = 8820;
constexpr int kHeightTwips = 6015;
constexpr int kTopTwips = 650;
constexpr int kMarginTwips = 120;
constexpr double kLogPointSize = 9.75, kSmallestPointSize = 7;

// Lowest overall percentage of each rating band.
constexpr std::array<int, 4> kBandFloors{0, 25, 50, 75};

// Headings, this session and the earlier ones, each readable on the dark red.
const QColor kDarkRed = textColours(TextOnColour::UserLogHeading).groundColour();
const QColor kYellow = textColours(TextOnColour::UserLogHeading).textColour();
const QColor kCurrent = textColours(TextOnColour::UserLogCurrent).textColour();
const QColor kEarlier = textColours(TextOnColour::UserLogEarlier).textColour();

// A number as the classic number-to-text conversion writes it: a blank before a non-negative one.
QString signedText(int n) {
    return n >= 0 ? QStringLiteral(" %1").arg(n) : QString::number(n);
}

// The window's labels read from the left.
QLabel* makeLabel(QWidget* parent, const QString& text, QColor colour, double pointSize) {
    QLabel* label = makeTextLabel(parent, text, colour, pointSize);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return label;
}

QLabel* makeImage(QWidget* parent, const QString& picture) {
    QLabel* image = makePictureLabel(parent);
    image->setPixmap(QPixmap::fromImage(loadPicture(picture)));
    return image;
}

} // namespace

int roundedPercent(int part, int whole) {
    if (whole == 0) return 0;
    const long long numerator = 100LL * part;
    if (numerator < 0 || whole < 0) return int(std::nearbyint(double(numerator) / whole));
    long long quotient = numerator / whole;
    const long long twiceRest = 2 * (numerator % whole);
    if (twiceRest > whole || (twiceRest == whole && quotient % 2 != 0)) ++quotient;
    return int(quotient);
}

QString percentageLine(int trebleAnswers, int trebleCorrect, int bassAnswers, int bassCorrect) {
    const int treble = roundedPercent(trebleCorrect, trebleAnswers);
    const int bass = roundedPercent(bassCorrect, bassAnswers);
    const int overall = roundedPercent(trebleCorrect + bassCorrect, trebleAnswers + bassAnswers);
    return QStringLiteral("Treble ") + signedText(treble) + QStringLiteral("%,  Bass ") + signedText(bass) +
           QStringLiteral("%,  Overall ") + signedText(overall) + QStringLiteral("%");
}

int ratingBand(int overallPercent) {
    int band = 0;
    for (int b = 0; b < int(kBandFloors.size()); ++b)
        if (overallPercent >= kBandFloors[b]) band = b;
    return band;
}

QString ratingPictureName(int band) {
    return QStringLiteral("log_rating%1.png").arg(band);
}

double printZoneWidth(const Canvas& canvas) {
    static const QString sample = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    return kZoneColumns * canvas.textWidth(sample) / sample.size();
}

double nextPrintZone(double x, double zoneWidth) {
    if (zoneWidth <= 0) return x;
    return (std::floor(x / zoneWidth + 1e-9) + 1) * zoneWidth;
}

void printInZones(Canvas& canvas, const QStringList& items) {
    const double zone = printZoneWidth(canvas);
    for (qsizetype i = 0; i < items.size(); ++i) {
        const bool last = i + 1 == items.size();
        if (last) {
            canvas.print(items[i], true);
            break;
        }
        if (!items[i].isEmpty()) canvas.print(items[i], false);
        canvas.currentX = nextPrintZone(canvas.currentX, zone);
    }
    if (items.isEmpty()) canvas.print(QString(), true);
}

QString readableClefPair(const QString& field) {
    static const QRegularExpression pair(QStringLiteral("^\\s*(\\d+)\\s*T\\s*,\\s*(\\d+)\\s*B\\s*$"));
    const QRegularExpressionMatch m = pair.match(field);
    if (!m.hasMatch()) return field;
    return m.captured(1) + QStringLiteral(" treble, ") + m.captured(2) + QStringLiteral(" bass");
}

std::vector<double> columnLefts(const Canvas& canvas, const std::vector<QStringList>& rows, double gap) {
    std::vector<double> widths;
    for (const QStringList& row : rows) {
        if (widths.size() < std::size_t(row.size())) widths.resize(std::size_t(row.size()), 0.0);
        for (qsizetype i = 0; i < row.size(); ++i)
            widths[std::size_t(i)] = std::max(widths[std::size_t(i)], canvas.textWidth(row[i]));
    }
    std::vector<double> lefts;
    double x = canvas.scale().x1;
    for (double w : widths) {
        lefts.push_back(x);
        x += w + gap;
    }
    return lefts;
}

void printInColumns(Canvas& canvas, const QStringList& items, const std::vector<double>& lefts) {
    for (qsizetype i = 0; i < items.size() && std::size_t(i) < lefts.size(); ++i) {
        canvas.currentX = lefts[std::size_t(i)];
        const bool last = i + 1 == items.size();
        if (!items[i].isEmpty() || last) canvas.print(items[i], last);
    }
    if (items.isEmpty()) canvas.print(QString(), true);
}

// ---- the window ----

user_log* user_log::instance() {
    static QPointer<user_log> window;
    return single(window);
}

user_log::user_log() : Form(FormKind::Modal) {
    destroyOnUnload = false;
    setCaption(QStringLiteral("User Log"));
    setDesignSizeTwips(kWidthTwips, kHeightTwips);
    setFixedSize(designSizePx().toSize());
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setBackColour(kDarkRed);
    canvas().foreColour = kYellow;
    canvas().setFont(QStringLiteral("Liberation Sans"), 9.75, true);

    Label1 = makeLabel(this, QStringLiteral("Current Session"), kCurrent, 12);
    place(Label1, 120, 120, 2295, 330);
    Label2 = makeLabel(this, QStringLiteral("Previous Sessions"), kEarlier, 12);
    place(Label2, 2640, 120, 2655, 330);
    Label3 = makeLabel(this, QStringLiteral("T = Treble   B = Bass"), kYellow, 12);
    place(Label3, 5520, 120, 3135, 330);
    Label4 = makeLabel(this, QString(), kCurrent, 13.5);
    place(Label4, 480, 5400, 6255, 375);

    Image4 = makeImage(this, kLogNotebookPicture);
    place(Image4, 0, 5400, 480, 480);
    const std::array<QLabel**, 4> ratings{&Image5, &Image1, &Image2, &Image3};
    for (int band = 0; band < 4; ++band) {
        *ratings[band] = makeImage(this, ratingPictureName(band));
        place(*ratings[band], 6840, 5280, 480, 480);
        (*ratings[band])->hide();
    }

    Command1 = new QPushButton(QStringLiteral("&OK"), this);
    pressOnReturn(this, Command1);
    place(Command1, 7440, 5280, 1215, 495);
    connect(Command1, &QPushButton::clicked, this, [this] { hideForm(); });
}

void user_log::onLoad() {
    trim_system_menu(this);
}

void user_log::form_activate() {
    for (QLabel* picture : ratingPictures())
        picture->hide();
    move((screenWidthTwips() - kWidthTwips) / 2 / 15, kTopTwips / 15);
    Canvas& c = canvas();
    c.cls();

    const AppState& state = appState();
    const LogRecord current = sessionRecord(state, clock());

    // The counts read as words here; the file keeps its own short form.
    const auto recordLine = [](const LogRecord& r) {
        return QStringList{readableClefPair(r.fields[LogRecord::Incorrect]),
                           readableClefPair(r.fields[LogRecord::Correct]), r.fields[LogRecord::StartTime],
                           r.fields[LogRecord::EndTime],
                           r.fields[LogRecord::Date] + QString(4, u' ') + r.fields[LogRecord::Elapsed]};
    };
    const QStringList minutesLine{QString(), QString(), QString(), QString(),
                                  QString(19, u' ') + QStringLiteral("Minutes")};
    const QStringList headingLine{QStringLiteral(" Incorrect"), QStringLiteral("  Correct"),
                                  QStringLiteral("Start Time"), QStringLiteral("End Time"),
                                  QStringLiteral("Date") + QString(11, u' ') + QStringLiteral("Elapsed")};
    const std::vector<LogRecord>& stored = earlierSessions();
    std::vector<QStringList> rows{minutesLine, headingLine, recordLine(current)};
    for (const LogRecord& record : stored)
        rows.push_back(recordLine(record));
    // Columns as wide as their texts; a log of large counts gets a smaller font rather than
    // running off the window.
    std::vector<double> lefts;
    for (double points = kLogPointSize;; points -= 0.5) {
        c.setFont(QStringLiteral("Liberation Sans"), points, true);
        lefts = columnLefts(c, rows, c.textWidth(QStringLiteral("  ")));
        double lastWidth = 0;
        for (const QStringList& row : rows)
            lastWidth = std::max(lastWidth, c.textWidth(row.back()));
        const double right = lefts.back() + lastWidth;
        if (right <= kWidthTwips - kMarginTwips || points <= kSmallestPointSize) break;
    }

    c.foreColour = kYellow;
    c.print(QString());
    c.print(QString());
    printInColumns(c, minutesLine, lefts);
    printInColumns(c, headingLine, lefts);
    c.foreColour = kCurrent;
    printInColumns(c, recordLine(current), lefts);

    Label4->setText(
        percentageLine(state.treble_answers, state.treble_correct, state.bass_answers, state.bass_correct));
    const int overall =
        roundedPercent(state.treble_correct + state.bass_correct, state.treble_answers + state.bass_answers);
    ratingPictures()[std::size_t(ratingBand(overall))]->show();

    c.foreColour = kEarlier;
    for (const LogRecord& record : stored)
        printInColumns(c, recordLine(record), lefts);
}

void user_log::onQueryUnload(bool& cancel) {
    // Closing only hides the window; it redraws itself whenever it is shown again.
    cancel = true;
    hideForm();
}

void user_log::showEvent(QShowEvent* event) {
    Form::showEvent(event);
    form_activate();
}

} // namespace tonmarra
