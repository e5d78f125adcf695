#pragma once
// The printer behind the printed sheets. Every sheet is drawn on a page canvas in twips and handed
// over whole with `endDoc`; the set-up dialog and the print-out of a window go through the same
// object, so tests install a recorder and no real dialog or printer is ever touched.
#include "platform/canvas.h"

#include <QSizeF>
#include <QString>
#include <memory>

class QPainter;
class QPrinter;
class QRectF;
class QWidget;

namespace tonmarra {

// The page every sheet is drawn for: US Letter in twips. A printer with a smaller page clips the
// parts outside it, as a printer would.
inline constexpr double kPageWidthTwips = 12240;
inline constexpr double kPageHeightTwips = 15840;

// A fresh page with the printer's defaults: twips from the top left of the printable area, a
// plain 12-point Arial, black, solid black fill, line width 1.
Canvas newPrinterPage();
// Draws a page onto a printer's current page, twips mapped at the printer's resolution; false
// when the printer could not start.
bool renderPage(const Canvas& page, QPrinter& printer);

// Draws a widget as it is shown into `target` (the painter's device pixels). Widgets render through
// a picture of the target's pixels; at a printer's 1200 dpi that is half a gigabyte a page and
// seconds with the program frozen, so the picture is made at 300 dpi, which prints as sharp.
void drawWidgetOnPage(QPainter& painter, QWidget& widget, const QRectF& target);

class Printer {
public:
    virtual ~Printer() = default;
    // The printer set-up dialog.
    virtual void setup() = 0;
    // Ends the document: the page goes to the printer as one job.
    virtual void endDoc(const Canvas& page) = 0;
    // Prints a window as it is shown on the screen, scaled to the page width.
    virtual void printWindow(QWidget& window) = 0;
};

// The system printer through Qt: the platform's print dialog and a QPrinter kept between jobs.
class QtPrinter final : public Printer {
public:
    QtPrinter();
    ~QtPrinter() override;
    void setup() override;
    void endDoc(const Canvas& page) override;
    void printWindow(QWidget& window) override;
    QPrinter& device() { return *printer_; }

private:
    void recoverFromFailedStart();

    std::unique_ptr<QPrinter> printer_;
};

Printer& printer();
void setPrinter(Printer* p); // nullptr restores the system printer

} // namespace tonmarra
