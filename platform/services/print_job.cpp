#include "platform/services/print_job.h"

#include <cairo-pdf.h>
#include <fcntl.h>
#include <langinfo.h>
#include <locale.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "platform/runtime/text.h"
#include "platform/runtime/user_folders.h"
#include "platform/services/process.h"
#include "platform/services/service_util.h"

namespace services {
namespace {

constexpr double kMmPerInch = 25.4;

cairo_status_t write_to_fd(void* closure, const unsigned char* data, unsigned int length) {
    auto* job_fd = static_cast<std::pair<int, bool*>*>(closure);
    while (length > 0) {
        ssize_t n = ::write(job_fd->first, data, length);
        if (n < 0) {
            if (errno == EINTR) continue;
            *job_fd->second = true;
            return CAIRO_STATUS_WRITE_ERROR;
        }
        data += n;
        length -= static_cast<unsigned>(n);
    }
    return CAIRO_STATUS_SUCCESS;
}

std::string trim_line(std::string s) {
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r' || s.back() == ' ')) s.pop_back();
    return s;
}

// A file name from the document name: no path separators or control characters.
std::string file_base(std::string_view name) {
    std::string out;
    for (char c : rt::to_utf8(name)) {
        unsigned char u = static_cast<unsigned char>(c);
        if (u < 0x20 || c == '/' || c == '\\' || c == ':' || c == '*' || c == '?' || c == '"' || c == '<' ||
            c == '>' || c == '|') {
            out += '_';
        } else {
            out += c;
        }
    }
    while (!out.empty() && (out.front() == '.' || out.front() == ' ')) out.erase(0, 1);
    if (out.size() > 100) out.resize(100);
    return out.empty() ? "Printout" : out;
}

bool make_folders(const std::string& path, std::string& why) {
    if (path.empty()) {
        why = "no home folder";
        return false;
    }
    std::string sofar;
    size_t pos = 0;
    while (pos < path.size()) {
        size_t next = path.find('/', pos + 1);
        if (next == std::string::npos) next = path.size();
        sofar = path.substr(0, next);
        if (!sofar.empty() && ::mkdir(sofar.c_str(), 0755) != 0 && errno != EEXIST) {
            why = std::strerror(errno);
            return false;
        }
        pos = next;
    }
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        why = "not a folder";
        return false;
    }
    return true;
}

bool copy_file(const std::string& from, int to_fd, std::string& why) {
    int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) {
        why = std::strerror(errno);
        return false;
    }
    char buf[65536];
    bool ok = true;
    while (true) {
        ssize_t n = ::read(in, buf, sizeof buf);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            why = std::strerror(errno);
            ok = false;
            break;
        }
        ssize_t off = 0;
        while (off < n) {
            ssize_t w = ::write(to_fd, buf + off, static_cast<size_t>(n - off));
            if (w < 0) {
                if (errno == EINTR) continue;
                why = std::strerror(errno);
                ok = false;
                break;
            }
            off += w;
        }
        if (!ok) break;
    }
    ::close(in);
    return ok;
}

PrintResult make_result(PrintStatus s, std::string where, std::string message) {
    PrintResult r;
    r.status = s;
    r.where = std::move(where);
    r.message = rt::from_utf8(message);
    return r;
}

PrintResult save_pdf(const std::string& temp, const PrintSettings& settings) {
    std::string folder = settings.documents_folder.empty() ? documents_folder() : settings.documents_folder;
    std::string why;
    if (!make_folders(folder, why)) {
        return make_result(PrintStatus::Failed, folder,
                           "The printout could not be saved in the folder " + folder + " (" + why + ").");
    }
    const std::string base = file_base(settings.document_name);
    for (int n = 1; n < 1000; ++n) {
        std::string path = folder + "/" + base + (n == 1 ? "" : " (" + std::to_string(n) + ")") + ".pdf";
        int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            return make_result(PrintStatus::Failed, folder,
                               "The printout could not be saved in the folder " + folder + " (" +
                                   std::strerror(errno) + ").");
        }
        bool ok = copy_file(temp, fd, why);
        if (::close(fd) != 0 && ok) {
            ok = false;
            why = std::strerror(errno);
        }
        if (!ok) {
            ::unlink(path.c_str());
            return make_result(PrintStatus::Failed, folder,
                               "The printout could not be saved as " + path + " (" + why + ").");
        }
        return make_result(PrintStatus::Saved, path, "The printout was saved as " + path + ".");
    }
    return make_result(PrintStatus::Failed, folder,
                       "The printout could not be given a free name in " + folder + ".");
}

}  // namespace

PaperSize paper_a4() {
    return {"A4", 210, 297};
}
PaperSize paper_letter() {
    return {"Letter", 215.9, 279.4};
}

PaperSize default_paper() {
    if (const char* forced = std::getenv("TOLVAR_PAPER"); forced && *forced) {
        if (equals_nocase(forced, "letter")) return paper_letter();
        if (equals_nocase(forced, "a4")) return paper_a4();
    }
    PaperSize paper = paper_a4();
    if (locale_t loc = ::newlocale(LC_PAPER_MASK, "", static_cast<locale_t>(nullptr))) {
        // glibc gives the paper's size in millimetres as the word of the returned pointer.
        auto height =
            static_cast<unsigned>(reinterpret_cast<uintptr_t>(::nl_langinfo_l(_NL_PAPER_HEIGHT, loc)));
        auto width =
            static_cast<unsigned>(reinterpret_cast<uintptr_t>(::nl_langinfo_l(_NL_PAPER_WIDTH, loc)));
        if (height == 279 && width == 216) paper = paper_letter();
        ::freelocale(loc);
    }
    return paper;
}

std::vector<std::string> print_queues() {
    std::vector<std::string> queues;
    RunResult r = run_and_wait({"lpstat", "-e"}, std::chrono::seconds(5));
    if (!r.succeeded()) return queues;
    size_t pos = 0;
    while (pos < r.output.size()) {
        size_t end = r.output.find('\n', pos);
        if (end == std::string::npos) end = r.output.size();
        std::string name = trim_line(r.output.substr(pos, end - pos));
        pos = end + 1;
        if (!name.empty() && name[0] != '-' && name.find_first_of(" \t") == std::string::npos) {
            queues.push_back(name);
        }
    }
    return queues;
}

std::optional<std::string> default_print_queue() {
    auto queues = print_queues();
    if (queues.empty()) return std::nullopt;
    RunResult r = run_and_wait({"lpstat", "-d"}, std::chrono::seconds(5));
    if (r.succeeded()) {
        std::string out = trim_line(r.output);
        size_t colon = out.rfind(": ");
        if (colon != std::string::npos) {
            std::string name = out.substr(colon + 2);
            for (const auto& q : queues) {
                if (q == name) return q;
            }
        }
    }
    return queues.front();
}

std::string documents_folder() {
    // Without a home, the user's private folder: never a shared one others could read.
    std::string home = rt::home_folder();
    if (home.empty()) home = rt::private_temp_folder();
    if (home.empty()) return {};
    RunResult r = run_and_wait({"xdg-user-dir", "DOCUMENTS"}, std::chrono::seconds(5));
    if (r.succeeded()) {
        std::string dir = trim_line(r.output);
        // xdg-user-dir gives the home folder itself when no documents folder is set up.
        if (!dir.empty() && dir[0] == '/' && dir != home && dir != home + "/") return dir;
    }
    return home + "/Documents";
}

PrintJob::PrintJob(PrintSettings settings)
    : settings_(std::move(settings)),
      paper_(settings_.paper ? *settings_.paper : default_paper()),
      dpi_(settings_.dpi > 0 ? settings_.dpi : 600) {
    if (settings_.landscape) std::swap(paper_.width_mm, paper_.height_mm);
    cairo_matrix_init_scale(&base_, 72.0 / dpi_, 72.0 / dpi_);
    const double margin_px = settings_.margin_mm / kMmPerInch * dpi_;
    cairo_matrix_translate(&base_, margin_px, margin_px);
}

PrintJob::~PrintJob() {
    kill_doc();
}

double PrintJob::paper_width_twips() const {
    return paper_.width_mm / kMmPerInch * 1440.0;
}
double PrintJob::paper_height_twips() const {
    return paper_.height_mm / kMmPerInch * 1440.0;
}
double PrintJob::printable_left_twips() const {
    return settings_.margin_mm / kMmPerInch * 1440.0;
}
int PrintJob::printable_width_px() const {
    return static_cast<int>(std::lround((paper_.width_mm - 2 * settings_.margin_mm) / kMmPerInch * dpi_));
}
int PrintJob::printable_height_px() const {
    return static_cast<int>(std::lround((paper_.height_mm - 2 * settings_.margin_mm) / kMmPerInch * dpi_));
}

bool PrintJob::begin() {
    if (cr_) return true;
    if (!error_.empty()) return false;
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/tolvar-print-XXXXXX.pdf";
    fd_ = ::mkostemps(pattern.data(), 4, O_CLOEXEC);
    if (fd_ < 0) {
        error_ = std::string("cannot make a temporary file: ") + std::strerror(errno);
        return false;
    }
    temp_path_ = pattern;
    auto* closure = new std::pair<int, bool*>(fd_, &write_failed_);
    surface_ = cairo_pdf_surface_create_for_stream(write_to_fd, closure, paper_.width_mm / kMmPerInch * 72.0,
                                                   paper_.height_mm / kMmPerInch * 72.0);
    static cairo_user_data_key_t key;
    cairo_surface_set_user_data(surface_, &key, closure,
                                [](void* p) { delete static_cast<std::pair<int, bool*>*>(p); });
    if (cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS) {
        error_ = cairo_status_to_string(cairo_surface_status(surface_));
        close_surface();
        return false;
    }
    cairo_pdf_surface_set_metadata(surface_, CAIRO_PDF_METADATA_TITLE,
                                   rt::to_utf8(settings_.document_name).c_str());
    cairo_pdf_surface_set_metadata(surface_, CAIRO_PDF_METADATA_CREATOR, "tolvar99");
    cr_ = cairo_create(surface_);
    cairo_set_matrix(cr_, &base_);
    pages_ = 1;
    return true;
}

cairo_t* PrintJob::page() {
    return begin() ? cr_ : nullptr;
}

void PrintJob::new_page() {
    if (!begin()) return;
    cairo_show_page(cr_);
    cairo_set_matrix(cr_, &base_);
    ++pages_;
}

void PrintJob::close_surface() {
    if (cr_) {
        cairo_destroy(cr_);
        cr_ = nullptr;
    }
    if (surface_) {
        cairo_surface_finish(surface_);
        if (error_.empty() && cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS) {
            error_ = cairo_status_to_string(cairo_surface_status(surface_));
        }
        cairo_surface_destroy(surface_);
        surface_ = nullptr;
    }
    if (fd_ >= 0) {
        if (::close(fd_) != 0 && error_.empty()) error_ = std::strerror(errno);
        fd_ = -1;
    }
    if (write_failed_ && error_.empty()) error_ = "the temporary file could not be written";
}

void PrintJob::kill_doc() {
    close_surface();
    if (!temp_path_.empty()) {
        ::unlink(temp_path_.c_str());
        temp_path_.clear();
    }
    pages_ = 0;
    error_.clear();
    write_failed_ = false;
}

PrintResult PrintJob::end_doc() {
    if (!cr_) {
        std::string why = error_;
        kill_doc();
        if (!why.empty())
            return make_result(PrintStatus::Failed, {}, "The printout could not be made (" + why + ").");
        return make_result(PrintStatus::Empty, {}, "There was nothing to print.");
    }
    close_surface();
    PrintResult result;
    if (!error_.empty()) {
        result = make_result(PrintStatus::Failed, {}, "The printout could not be made (" + error_ + ").");
    } else {
        std::optional<std::string> queue;
        if (!settings_.to_file) {
            queue =
                settings_.queue.empty() ? default_print_queue() : std::optional<std::string>(settings_.queue);
        }
        if (queue && !queue->empty() && (*queue)[0] == '-') {
            result = make_result(PrintStatus::Failed, *queue, "There is no printer named " + *queue + ".");
        } else if (queue && !queue->empty()) {
            RunResult r =
                run_and_wait({"lp", "-d", *queue, "-n", std::to_string(std::max(settings_.copies, 1)), "-t",
                              rt::to_utf8(settings_.document_name), "--", temp_path_},
                             std::chrono::seconds(60));
            if (r.succeeded()) {
                result = make_result(PrintStatus::Printed, *queue,
                                     "The printout was sent to the printer " + *queue + ".");
            } else {
                std::string why = !r.started    ? "lp could not be started"
                                  : r.timed_out ? "lp did not finish"
                                                : trim_line(r.errors.substr(0, 300));
                if (why.empty()) why = "lp exit code " + std::to_string(r.exit_code);
                result = make_result(PrintStatus::Failed, *queue,
                                     "The printer " + *queue + " did not accept the printout (" + why + ").");
            }
        } else {
            result = save_pdf(temp_path_, settings_);
        }
    }
    kill_doc();
    return result;
}

}  // namespace services
