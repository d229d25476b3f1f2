// The run time's Printer draws its documents through print jobs of this layer: a PDF
// drawn through cairo, sent to a print queue or saved in the documents folder.
#pragma once

#include <string>

#include "platform/forms/printer.h"

namespace services {

// Installs the print jobs as the Printer's device (libplatform does this when it loads;
// tests that link the layers themselves call it).
void install_printer_service();

// What the Printer's DeviceName and the printer dialog call a destination: the queue's
// name, or kSaveAsPdf when documents are saved as PDF files.
inline constexpr const char* kSaveAsPdf = "Save as PDF";
std::string destination_name(const forms::PrinterSetup& setup);

}  // namespace services
