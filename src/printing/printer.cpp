#include "printing/printer.h"

#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QWidget>

namespace tonmarra {

namespace {
constexpr double kTwipsPerInch = 1440;
constexpr double kTwipsPerPixel = 15; // of the 96-dpi design size, which fixes fonts and pen widths

Printer* installed = nullptr;
} // namespace

Canvas newPrinterPage() {
    Canvas page;
    page.setScale(0, 0, kPageWidthTwips, kPageHeightTwips);
    page.setDesignSize(QSizeF(kPageWidthTwips / kTwipsPerPixel, kPageHeightTwips / kTwipsPerPixel));
    page.setFont(QStringLiteral("Arial"), 12);
    page.foreColour = Qt::black;
    page.fillColour = Qt::black;
    page.fillSolid = true;
    page.drawWidth = 1;
    return page;
}

void renderPage(const Canvas& page, QPrinter& printer) {
    QPainter painter;
    if (!painter.begin(&printer)) return; // no printer: nothing to report, as with any printer error
    const double dpiX = printer.logicalDpiX(), dpiY = printer.logicalDpiY();
    const ScaleRect& s = page.scale();
    page.replay(painter, QSizeF((s.x2 - s.x1) * dpiX / kTwipsPerInch, (s.y2 - s.y1) * dpiY / kTwipsPerInch));
    painter.end();
}

QtPrinter::QtPrinter() : printer_(std::make_unique<QPrinter>(QPrinter::HighResolution)) {}
QtPrinter::~QtPrinter() = default;

void QtPrinter::setup() {
    QPrintDialog dialog(printer_.get());
    dialog.setWindowTitle(QStringLiteral("Printer Setup"));
    dialog.exec();
}

void QtPrinter::endDoc(const Canvas& page) {
    renderPage(page, *printer_);
}

void QtPrinter::printWindow(QWidget& window) {
    QPainter painter;
    if (!painter.begin(printer_.get())) return;
    const QRectF area = printer_->pageRect(QPrinter::DevicePixel);
    const double scale =
        std::min(area.width() / std::max(1, window.width()), area.height() / std::max(1, window.height()));
    painter.scale(scale, scale);
    window.render(&painter);
    painter.end();
}

Printer& printer() {
    static QtPrinter system;
    return installed ? *installed : system;
}

void setPrinter(Printer* p) {
    installed = p;
}

} // namespace tonmarra
