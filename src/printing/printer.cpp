#include "printing/printer.h"

#include <QImage>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QWidget>

#include <algorithm>

namespace tonmarra {

namespace {
constexpr double kTwipsPerInch = 1440;
constexpr double kTwipsPerPixel = 15; // of the 96-dpi design size, which fixes fonts and pen widths

Printer* installed = nullptr;
constexpr double kWidgetPrintDpi = 300;
} // namespace

void drawWidgetOnPage(QPainter& painter, QWidget& widget, const QRectF& target) {
    const QSizeF size = widget.size();
    if (size.isEmpty() || target.isEmpty()) return;
    const double deviceDpi = painter.device() ? std::max(1, painter.device()->logicalDpiX()) : kWidgetPrintDpi;
    const double scale = target.width() / size.width() * std::min(1.0, kWidgetPrintDpi / deviceDpi);
    QImage picture((size * scale).toSize(), QImage::Format_RGB32);
    picture.fill(Qt::white);
    {
        QPainter p(&picture);
        p.scale(scale, scale);
        widget.render(&p, QPoint(), QRegion(), QWidget::DrawChildren);
    }
    painter.drawImage(target, picture);
}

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

bool renderPage(const Canvas& page, QPrinter& printer) {
    QPainter painter;
    if (!painter.begin(&printer)) return false; // no printer: nothing to report, as with any printer error
    const double dpiX = printer.logicalDpiX(), dpiY = printer.logicalDpiY();
    const ScaleRect& s = page.scale();
    page.replay(painter, QSizeF((s.x2 - s.x1) * dpiX / kTwipsPerInch, (s.y2 - s.y1) * dpiY / kTwipsPerInch));
    painter.end();
    return true;
}

QtPrinter::QtPrinter() : printer_(std::make_unique<QPrinter>(QPrinter::HighResolution)) {}
QtPrinter::~QtPrinter() = default;

void QtPrinter::setup() {
    QPrintDialog dialog(printer_.get());
    dialog.setWindowTitle(QStringLiteral("Printer Setup"));
    dialog.exec();
}

void QtPrinter::endDoc(const Canvas& page) {
    if (!renderPage(page, *printer_)) recoverFromFailedStart();
}

void QtPrinter::printWindow(QWidget& window) {
    QPainter painter;
    if (!painter.begin(printer_.get())) {
        recoverFromFailedStart();
        return;
    }
    const QRectF area = printer_->pageRect(QPrinter::DevicePixel);
    const double scale =
        std::min(area.width() / std::max(1, window.width()), area.height() / std::max(1, window.height()));
    drawWidgetOnPage(painter, window, QRectF(QPointF(0, 0), QSizeF(window.size()) * scale));
    painter.end();
}

// A print that could not start (no printer there) can leave Qt's printer "active" for good,
// refusing every later change, so not even the printer set-up could put it right. It is replaced
// by a fresh printer with the same settings.
void QtPrinter::recoverFromFailedStart() {
    if (printer_->printerState() != QPrinter::Active) return;
    auto fresh = std::make_unique<QPrinter>(QPrinter::HighResolution);
    fresh->setOutputFormat(printer_->outputFormat());
    if (printer_->outputFormat() == QPrinter::NativeFormat)
        fresh->setPrinterName(printer_->printerName());
    else
        fresh->setOutputFileName(printer_->outputFileName());
    fresh->setPageLayout(printer_->pageLayout());
    fresh->setCopyCount(printer_->copyCount());
    fresh->setColorMode(printer_->colorMode());
    fresh->setDuplex(printer_->duplex());
    printer_ = std::move(fresh);
}

Printer& printer() {
    static QtPrinter system;
    return installed ? *installed : system;
}

void setPrinter(Printer* p) {
    installed = p;
}

} // namespace tonmarra
