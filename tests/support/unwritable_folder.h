// A folder that refuses new files while the object lives, as a read-only folder refuses its
// user or a full disk refuses everyone. Permissions do not stop root (as CI runs), so for root
// a read-only folder is made immutable, and a full one is a small file system mounted over the
// folder (holding copies of its files) and filled to the brim. The folder is as it was after.
#pragma once

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

namespace test_support {

class UnwritableFolder {
  public:
    enum class Kind { read_only, full };

    UnwritableFolder(std::filesystem::path dir, Kind kind) : dir_(std::move(dir)), kind_(kind) {
        namespace fs = std::filesystem;
        std::error_code ec;
        fs::create_directories(dir_, ec);
        if (kind_ == Kind::read_only) {
            mode_ = fs::status(dir_, ec).permissions();
            fs::permissions(dir_,
                            fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec,
                            ec);
            if (::geteuid() == 0) immutable_ = set_immutable(true);
        } else if (::geteuid() == 0) {
            // The folder's files, copied into the small file system that covers it.
            std::vector<std::pair<std::string, std::string>> files;
            for (const auto& e : fs::directory_iterator(dir_, ec))
                if (e.is_regular_file()) files.emplace_back(e.path().filename().string(), read(e.path()));
            if (::mount("tmpfs", dir_.c_str(), "tmpfs", 0, "size=256k") == 0) {
                mounted_ = true;
                for (const auto& [name, bytes] : files) std::ofstream(dir_ / name, std::ios::binary) << bytes;
                // Filled: what is left of the last block is taken too.
                std::ofstream filler(dir_ / ".filler", std::ios::binary);
                const std::string block(4096, 'x');
                while (filler.write(block.data(), block.size())) {
                }
                filler.close();
                for (int i = 0;; ++i) {
                    std::ofstream small(dir_ / (".filler" + std::to_string(i)), std::ios::binary);
                    if (!small || !(small << 'x') || !small.flush()) break;
                }
            }
        }
    }
    ~UnwritableFolder() {
        namespace fs = std::filesystem;
        std::error_code ec;
        if (immutable_) set_immutable(false);
        if (kind_ == Kind::read_only) fs::permissions(dir_, mode_, ec);
        if (mounted_) ::umount2(dir_.c_str(), MNT_DETACH);
    }
    UnwritableFolder(const UnwritableFolder&) = delete;
    UnwritableFolder& operator=(const UnwritableFolder&) = delete;

    // True when a new file in the folder is refused: where the machine cannot make the folder
    // so (a full one needs root), the test has nothing to show.
    bool ready() const {
        const std::filesystem::path probe = dir_ / ".probe";
        std::ofstream out(probe, std::ios::binary);
        const bool written = out && (out << std::string(8192, 'x')) && out.flush();
        out.close();
        std::error_code ec;
        std::filesystem::remove(probe, ec);
        return !written;
    }

  private:
    static std::string read(const std::filesystem::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    bool set_immutable(bool on) {
        const int fd = ::open(dir_.c_str(), O_RDONLY | O_DIRECTORY);
        if (fd < 0) return false;
        int flags = 0;
        bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        if (done) {
            flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
            done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        ::close(fd);
        return done;
    }

    std::filesystem::path dir_;
    Kind kind_;
    std::filesystem::perms mode_ = std::filesystem::perms::owner_all;
    bool immutable_ = false;
    bool mounted_ = false;
};

}  // namespace test_support
