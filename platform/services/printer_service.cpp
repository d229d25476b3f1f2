#include "platform/services/printer_service.h"

#include <memory>

#include "platform/services/print_job.h"

namespace services {

namespace {

class JobDevice : public forms::PrintDevice {
  public:
    explicit JobDevice(const forms::PrinterSetup& setup) : job_(settings_for(setup)) {}

    int dpi() const override { return job_.dpi(); }
    double sheet_width_twips() const override { return job_.paper_width_twips(); }
    double sheet_height_twips() const override { return job_.paper_height_twips(); }
    int printable_width_px() const override { return job_.printable_width_px(); }
    int printable_height_px() const override { return job_.printable_height_px(); }
    cairo_t* page() override { return job_.page(); }
    void new_page() override { job_.new_page(); }
    bool started() const override { return job_.started(); }
    forms::PrintOutcome end_doc() override {
        PrintResult r = job_.end_doc();
        forms::PrintOutcome o;
        switch (r.status) {
            case PrintStatus::Printed:
                o.status = forms::PrintOutcome::Status::Printed;
                break;
            case PrintStatus::Saved:
                o.status = forms::PrintOutcome::Status::Saved;
                break;
            case PrintStatus::Empty:
                o.status = forms::PrintOutcome::Status::Empty;
                break;
            case PrintStatus::Failed:
                o.status = forms::PrintOutcome::Status::Failed;
                break;
        }
        o.where = r.where;
        o.message = r.message;
        return o;
    }
    void kill_doc() override { job_.kill_doc(); }

  private:
    static PrintSettings settings_for(const forms::PrinterSetup& setup) {
        PrintSettings s;
        s.queue = setup.queue;
        s.to_file = setup.to_file;
        s.copies = setup.copies;
        if (!setup.document_name.empty()) s.document_name = setup.document_name;
        return s;
    }
    PrintJob job_;
};

// libplatform.so holds every object of this layer, so this runs when it loads.
const bool installed = (install_printer_service(), true);

}  // namespace

std::string destination_name(const forms::PrinterSetup& setup) {
    if (setup.to_file) return kSaveAsPdf;
    if (!setup.queue.empty()) return setup.queue;
    return default_print_queue().value_or(kSaveAsPdf);
}

void install_printer_service() {
    forms::PrintService s;
    s.open = [](const forms::PrinterSetup& setup) -> std::unique_ptr<forms::PrintDevice> {
        return std::make_unique<JobDevice>(setup);
    };
    s.device_name = destination_name;
    forms::install_print_service(std::move(s));
}

}  // namespace services
