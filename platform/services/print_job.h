// A print job: pages drawn through cairo into a PDF, then sent to the system's print
// queue (lp -d <queue> -n <copies> <file>) when there is one, or else saved as a PDF file with a
// name of its own in the user's documents folder.
//
// The page is addressed as a printer: `dpi` printer pixels per inch (600 by default),
// the origin at the top left of the printable area (the sheet less an unprintable margin
// on each side). The drawing layer draws on page() in those units.
#pragma once

#include <cairo.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace services {

struct PaperSize {
    std::string name;  // "A4", "Letter"
    double width_mm = 210;
    double height_mm = 297;
};

PaperSize paper_a4();
PaperSize paper_letter();
// The paper of this user: TOLVAR_PAPER ("a4" or "letter") when set, else the locale's
// paper (LC_PAPER), else A4.
PaperSize default_paper();

struct PrintSettings {
    std::optional<PaperSize> paper;  // nothing: default_paper()
    int dpi = 600;
    double margin_mm = 6.35;  // unprintable margin on each side (a quarter inch)
    bool landscape = false;
    int copies = 1;                          // copies the queue prints (lp -n); 1 when less
    std::string queue;                       // print queue; empty: the system's default queue
    bool to_file = false;                    // save a PDF even when there is a queue
    std::string documents_folder;            // Linux folder for saved PDFs; empty: documents_folder()
    std::string document_name = "Printout";  // job title and base of the file name (code text)
};

enum class PrintStatus {
    Printed,  // handed to the print queue
    Saved,    // saved as a PDF file
    Empty,    // nothing was drawn, nothing was sent
    Failed,   // the queue refused the job or the file could not be written
};

struct PrintResult {
    PrintStatus status = PrintStatus::Failed;
    std::string where;    // the queue name, or the saved file's Linux path
    std::string message;  // for the user, in the code's text (Windows-1252)
    bool ok() const { return status == PrintStatus::Printed || status == PrintStatus::Saved; }
};

// The queues that `lpstat -e` lists; none when there is no lpstat or no queue.
std::vector<std::string> print_queues();
// The system's default queue (lpstat -d), else the first queue; nothing when none.
std::optional<std::string> default_print_queue();
// The user's documents folder: `xdg-user-dir DOCUMENTS`, else ~/Documents (the home as
// rt::home_folder gives it; without one, in the user's private temporary folder); "" when
// there is none.
std::string documents_folder();

class PrintJob {
  public:
    explicit PrintJob(PrintSettings settings = {});
    ~PrintJob();  // a job that was not ended is discarded
    PrintJob(const PrintJob&) = delete;
    PrintJob& operator=(const PrintJob&) = delete;

    // Geometry.
    int dpi() const { return dpi_; }
    double twips_per_pixel() const { return 1440.0 / dpi_; }
    const PaperSize& paper() const { return paper_; }
    double paper_width_twips() const;
    double paper_height_twips() const;
    double printable_left_twips() const;
    int printable_width_px() const;
    int printable_height_px() const;

    // The cairo context of the current page, in printer pixels from the printable
    // area's top left. The first call begins the document and its first page. Nothing
    // when the PDF could not be begun (error() says why).
    cairo_t* page();
    // The transform page() starts every page with.
    const cairo_matrix_t& base_matrix() const { return base_; }
    // Ends the current page and begins the next (begins the document first when
    // nothing was drawn yet, leaving a blank first sheet, as a printer does).
    void new_page();
    bool started() const { return cr_ != nullptr; }
    // Pages begun so far.
    int page_count() const { return pages_; }
    const std::string& error() const { return error_; }

    // Ends the document and sends it to its destination. A job never begun is Empty.
    PrintResult end_doc();
    // Discards the document; nothing is sent.
    void kill_doc();

    // The PDF file while the job is open (for tests); empty otherwise.
    const std::string& temp_file() const { return temp_path_; }

  private:
    bool begin();
    void close_surface();

    PrintSettings settings_;
    PaperSize paper_;
    int dpi_;
    cairo_surface_t* surface_ = nullptr;
    cairo_t* cr_ = nullptr;
    cairo_matrix_t base_{};
    int fd_ = -1;
    int pages_ = 0;
    bool write_failed_ = false;
    std::string temp_path_;
    std::string error_;
};

}  // namespace services
