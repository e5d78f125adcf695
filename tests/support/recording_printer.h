#pragma once
#include "printing/printer.h"

#include <QWidget>
#include <vector>

namespace tonmarra::test {

// A printer that keeps every page it is sent and counts set-up dialogs and window print-outs;
// it installs itself for its lifetime.
class RecordingPrinter final : public Printer {
public:
    RecordingPrinter() { setPrinter(this); }
    ~RecordingPrinter() override { setPrinter(nullptr); }
    RecordingPrinter(const RecordingPrinter&) = delete;
    RecordingPrinter& operator=(const RecordingPrinter&) = delete;

    void setup() override { ++setups; }
    void endDoc(const Canvas& page) override { pages.push_back(page.primitives()); }
    void printWindow(QWidget& window) override { windows.push_back(&window); }

    std::vector<std::vector<Primitive>> pages;
    std::vector<QWidget*> windows;
    int setups = 0;
};

} // namespace tonmarra::test
