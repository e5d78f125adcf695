#pragma once
// The printed sheets: a page of empty grand staves, the "Sight Reading Fun" page of random whole
// notes, the scale sheet with its fingering and broken and solid chords, and a print-out of the
// active window. Each page is drawn whole on a page canvas, then ended as one print job.
#include "platform/canvas.h"

#include <QString>

namespace tonmarra {

// The page contents, drawn on a page from `newPrinterPage`.
void drawEmptyStaffPage(Canvas& printer);
// `date` as the heading shows it ("12-11-2026").
void drawFunPaperPage(Canvas& printer, int userLevel, const QString& date);
// A scale sheet for a ScaleName ("C", "F#m", "C mM") and the scale menu's caption of it.
void drawScaleSheet(Canvas& printer, bool bass, const QString& scaleName, const QString& title);

// The Print menu.
void print_empty_staff_command();
void print_fun_paper_command();
void print_scales_command();
void print_active_window_command();
void printer_setup_command();
void print_string_command();

} // namespace tonmarra
