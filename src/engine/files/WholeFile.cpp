// Bounded reads and checked writes of whole files.
#include "engine/files/WholeFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "engine/files/FileUtils.h"

namespace engine {

namespace {

// Reads whole files up to a size limit and writes them with failures reported as text.
// readWholeFile() opens and examines the path, then readAll() gathers the bytes; "-" goes straight
// to readAll(). writeWholeFile() goes by what the path already is: a device or pipe is written
// directly, a regular or new file goes through FileUtils.
std::string sizeName(size_t bytes) {
    // The default limit of 67108864 bytes gives "64 MiB"; 1000 gives "1000 bytes".
    return bytes % (size_t(1) << 20) == 0 ? std::to_string(bytes >> 20) + " MiB"
                                          : std::to_string(bytes) + " bytes";
}

bool readAll(int fd, size_t limit, std::string* out, std::string* error) {
    // Bytes gather here and reach out only at the end of input, so a failed read leaves it alone.
    std::string data;
    char buffer[1 << 16];
    while (true) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            *error = errno == EISDIR ? "a folder" : std::strerror(errno);
            return false;
        }
        if (n == 0) break;
        // Checked before appending: with a limit of 10 and 8 bytes held, 3 more are refused.
        // Exactly 10 pass. This also bounds pipes and devices, whose size is not known beforehand.
        if (data.size() + size_t(n) > limit) {
            *error = "larger than " + sizeName(limit);
            errno = EFBIG;
            return false;
        }
        data.append(buffer, size_t(n));
    }
    *out = std::move(data);
    return true;
}

}  // namespace

bool readWholeFile(const std::string& path, std::string* out, std::string* error, size_t limit) {
    std::string reason;
    // Lets the code below write a reason without testing for null.
    if (!error) error = &reason;
    if (path == "-") return readAll(STDIN_FILENO, limit, out, error);
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        *error = std::strerror(errno);
        return false;
    }
    struct stat st {};
    bool ok = false;
    int err = 0;
    if (::fstat(fd, &st) != 0) {
        err = errno;
        *error = std::strerror(err);
    } else if (S_ISDIR(st.st_mode)) {
        err = EISDIR;
        *error = "a folder";
    } else if (S_ISREG(st.st_mode) && uintmax_t(st.st_size) > limit) {
        err = EFBIG;
        *error = "larger than " + sizeName(limit);
    } else {
        ok = readAll(fd, limit, out, error);
        err = errno;
    }
    ::close(fd);
    // close() may change errno, so the value saved before it is put back for the caller.
    errno = err;
    return ok;
}

bool writeWholeFile(const std::string& path, const std::string& data, std::string* error) {
    std::string reason;
    if (!error) error = &reason;
    struct stat st {};
    // stat() follows links, so a link to a device counts as one. A path that does not exist takes
    // the file route below.
    if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        if (S_ISDIR(st.st_mode)) {
            *error = "a folder";
            return false;
        }
        // Replacing a device or a pipe with a file would be wrong even where it is allowed.
        const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
        if (fd < 0) {
            *error = std::strerror(errno);
            return false;
        }
        for (size_t done = 0; done < data.size();) {
            const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
            if (n < 0 && errno == EINTR) continue;
            // A write of zero bytes counts as a full device; retrying it could loop forever.
            if (n <= 0) {
                *error = n < 0 ? std::strerror(errno) : std::strerror(ENOSPC);
                ::close(fd);
                return false;
            }
            done += size_t(n);
        }
        // Some write errors only show up on closing.
        if (::close(fd) != 0) {
            *error = std::strerror(errno);
            return false;
        }
        return true;
    }
    std::error_code ec;
    const std::filesystem::path absolute = std::filesystem::absolute(path, ec);
    if (ec) {
        *error = ec.message();
        return false;
    }
    // The file layer says what went wrong on stderr; the caller says what was being written.
    if (!FileUtils::getInstance()->writeStringToFile(data, absolute.string())) {
        *error = "not written (the line above says why)";
        return false;
    }
    return true;
}

}  // namespace engine
