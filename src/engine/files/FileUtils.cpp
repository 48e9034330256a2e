// FileUtils: where data is read from, where saves go, and how they are written safely.
#include "engine/files/FileUtils.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "engine/base/Log.h"
#include "engine/files/FileLayer.h"
#include "engine/files/Plist.h"

namespace fs = std::filesystem;

namespace engine {

namespace {

// Temporary files of an unfinished write start with this; a crash may leave one behind, and the
// next start of the game sweeps them away.
const char kTempPrefix[] = ".duskfall-tmp-";
// Held (flock) by the copy of the game that owns the save folder, for as long as it runs.
const char kLockName[] = ".duskfall.lock";

std::string withSlash(std::string directory) {
    if (directory.empty()) return directory;
    if (directory.back() != '/') directory += '/';
    return directory;
}

// A lexically normal absolute form, without following links.
fs::path absoluteNormal(const fs::path& p) {
    std::error_code ec;
    fs::path a = fs::absolute(p, ec);
    if (ec) a = p;
    return a.lexically_normal();
}

bool isWithin(const fs::path& path, const fs::path& root) {
    fs::path r = absoluteNormal(root);
    auto pi = path.begin();
    for (auto ri = r.begin(); ri != r.end(); ++ri) {
        if (ri->empty()) continue;  // the trailing "" of a directory written with "/"
        if (pi == path.end() || *pi != *ri) return false;
        ++pi;
    }
    return true;
}

// A relative name that stays below the directory it is resolved in; "" when it climbs out.
std::string confinedRelative(const std::string& name) {
    fs::path n = fs::path(name).lexically_normal();
    if (n.empty() || n == ".") return "";
    if (*n.begin() == "..") return "";
    return n.string();
}

bool isRegularFile(const fs::path& p) {
    std::error_code ec;
    return fs::is_regular_file(p, ec);
}

std::string defaultWritableDirectory() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // The XDG rules ignore a relative value.
    if (xdg && xdg[0] == '/') return withSlash(xdg) + "duskfall/";
    const char* home = std::getenv("HOME");
    if (!home || !home[0]) {
        const passwd* pw = getpwuid(getuid());
        home = pw ? pw->pw_dir : nullptr;
    }
    if (home && home[0]) return withSlash(home) + ".local/share/duskfall/";
    return withSlash(absoluteNormal("duskfall-data").string());
}

void sweepTemporaries(const std::string& directory) {
    std::error_code ec;
    for (fs::directory_iterator it(directory, ec), end; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        if (name.compare(0, sizeof kTempPrefix - 1, kTempPrefix) == 0 && it->is_regular_file()) {
            std::error_code removeError;
            fs::remove(it->path(), removeError);
        }
    }
}

bool writeAll(FileLayer& layer, int fd, const std::string& data) {
    const char* p = data.data();
    size_t left = data.size();
    while (left > 0) {
        ssize_t n = layer.write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) {
            // No progress and no error: a full device on some systems; retrying would spin.
            errno = ENOSPC;
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

// Never the mode of the file replaced: that may be anything, set-user-ID included, and through a
// link it is the mode of some other file altogether.
mode_t modeForNewFile() {
    mode_t mask = ::umask(0);
    ::umask(mask);
    return 0644 & ~mask;
}

}  // namespace

FileUtils* FileUtils::getInstance() {
    static FileUtils instance;
    return &instance;
}

FileUtils::FileUtils() : assetsRoot_("assets/"), layer_(FileLayer::system()) {}

void FileUtils::setFileLayer(FileLayer* layer) {
    layer_ = layer ? layer : FileLayer::system();
}

void FileUtils::setAssetsRoot(const std::string& directory) {
    kept_.clear();
    // Absolute from here on, so that a full path handed out stays valid wherever it is passed.
    assetsRoot_ = withSlash(absoluteNormal(directory.empty() ? "." : directory).string());
}

std::string FileUtils::findInside(const std::string& root, const std::string& name, std::string* refusal) {
    if (refusal) refusal->clear();
    const std::string relative = fs::path(name).is_absolute() ? "" : confinedRelative(name);
    if (relative.empty()) {
        if (refusal && !name.empty()) *refusal = "leaves the folder";
        return "";
    }
    const fs::path lexical = absoluteNormal(fs::path(root) / relative);
    if (!isRegularFile(lexical)) return "";
    // Links may point anywhere: the file counts as inside only where it really is.
    std::error_code ec;
    const fs::path real = fs::canonical(lexical, ec);
    const fs::path realRoot = ec ? fs::path() : fs::canonical(root, ec);
    if (ec || !isWithin(real, realRoot)) {
        if (refusal) *refusal = "is a link out of the folder";
        return "";
    }
    return lexical.string();
}

std::string FileUtils::fullPathForFilename(const std::string& name) const {
    if (name.empty()) return "";
    fs::path asked(name);
    std::string refusal;
    if (asked.is_absolute()) {
        const fs::path normal = asked.lexically_normal();
        std::string found;
        for (const std::string& root : {assetsRoot_, getWritablePath()})
            if (found.empty() && refusal.empty() && isWithin(normal, root))
                found = findInside(root, normal.lexically_relative(absoluteNormal(root)).string(), &refusal);
        if (found.empty() && refusal.empty() && !isWithin(normal, assetsRoot_) &&
            !isWithin(normal, getWritablePath()))
            refusal = "is outside the data and save folders";
        if (!refusal.empty()) logOnce("ASSET", "refused " + name + ": it " + refusal);
        return found;
    }
    // Full paths are absolute, so that handing one back in finds the same file.
    std::string found = findInside(assetsRoot_, name, &refusal);
    if (found.empty() && refusal.empty()) found = findInside(getWritablePath(), name, &refusal);
    if (!refusal.empty()) logOnce("ASSET", "refused " + name + ": it " + refusal);
    return found;
}

bool FileUtils::isFileExist(const std::string& nameOrPath) const {
    return !fullPathForFilename(nameOrPath).empty();
}

void FileUtils::prepareWritableDirectory() const {
    if (lockFd_ >= 0) ::close(lockFd_);  // the lock of the folder used before, if any
    lockFd_ = -1;
    heldElsewhere_ = false;
    std::error_code ec;
    fs::create_directories(writablePath_, ec);
    if (ec) {
        logOnce("FILE", "cannot create the save directory " + writablePath_ + ": " + ec.message());
        return;
    }
    const std::string lockPath = writablePath_ + kLockName;
    lockFd_ = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (lockFd_ < 0) {
        // A folder we cannot create a file in cannot take saves from any copy of the game either;
        // the writes will say why they fail.
        logOnce("FILE", "cannot open " + lockPath + ": " + std::strerror(errno));
        return;
    }
    int locked;
    do {
        locked = ::flock(lockFd_, LOCK_EX | LOCK_NB);
    } while (locked != 0 && errno == EINTR);
    if (locked != 0 && errno == EWOULDBLOCK) {
        heldElsewhere_ = true;
        logLine("FILE", "another copy of the game is using the save folder " + writablePath_ +
                            "; this one saves nothing");
        return;
    }
    sweepTemporaries(writablePath_);
}

std::string FileUtils::getWritablePath() const {
    if (writablePath_.empty()) {
        writablePath_ = defaultWritableDirectory();
        prepareWritableDirectory();
    } else {
        // Someone may have removed it while we run; saving must still work.
        std::error_code ec;
        if (!fs::is_directory(writablePath_, ec)) prepareWritableDirectory();
    }
    return writablePath_;
}

void FileUtils::setWritablePath(const std::string& directory) {
    writablePath_ = directory.empty() ? directory : withSlash(absoluteNormal(directory).string());
    if (!writablePath_.empty()) {
        prepareWritableDirectory();
    } else if (lockFd_ >= 0) {
        ::close(lockFd_);
        lockFd_ = -1;
        heldElsewhere_ = false;
    }
}

bool FileUtils::isWritablePathHeldElsewhere() const {
    getWritablePath();
    return heldElsewhere_;
}

bool FileUtils::refusedAsHeldElsewhere(const std::string& target, const char* what, int* error) const {
    // Only a folder already prepared can be held elsewhere; asking must not create the default one.
    if (!heldElsewhere_ || !isWithin(fs::path(target), writablePath_)) return false;
    logLine("FILE", std::string("could not ") + what + " " + target +
                        ": another copy of the game is using the save folder");
    if (error) *error = EBUSY;
    return true;
}

// Relative names of writes and removals live in the writable directory; absolute paths are the
// caller's choice. Either way a relative name may not climb out.
static std::string targetPath(const FileUtils& files, const std::string& path) {
    if (path.empty()) return "";
    if (fs::path(path).is_absolute()) return fs::path(path).lexically_normal().string();
    std::string relative = confinedRelative(path);
    return relative.empty() ? "" : files.getWritablePath() + relative;
}

bool FileUtils::removeFile(const std::string& path, int* error) {
    if (error) *error = 0;
    std::string target = targetPath(*this, path);
    if (target.empty() || !isRegularFile(target)) return false;
    if (refusedAsHeldElsewhere(target, "remove", error)) return false;
    kept_.erase(fs::path(target).lexically_normal().string());
    if (layer_->unlink(target) != 0) {
        const int err = errno;
        logLine("FILE", "could not remove " + target + ": " + std::strerror(err));
        if (error) *error = err;
        return false;
    }
    return true;
}

bool FileUtils::getContents(const std::string& nameOrPath, std::string* out) const {
    std::string full = fullPathForFilename(nameOrPath);
    return !full.empty() && layer_->readFile(full, out) == 0;
}

bool FileUtils::writeStringToFile(const std::string& data, const std::string& path, int* error) {
    std::string target = targetPath(*this, path);
    if (target.empty()) {
        logLine("FILE", "refused to write " + path);
        if (error) *error = EINVAL;
        return false;
    }
    if (refusedAsHeldElsewhere(target, "write", error)) return false;
    kept_.erase(fs::path(target).lexically_normal().string());
    fs::path targetPathObj(target);
    std::string directory = targetPathObj.parent_path().string();
    if (directory.empty()) directory = ".";
    std::string tempName = directory + "/" + kTempPrefix + targetPathObj.filename().string() + "-XXXXXX";
    FileLayer& layer = *layer_;

    auto failWith = [&](const char* step, int err, bool removeTemp) {
        if (removeTemp) layer.unlink(tempName);
        logLine("FILE", std::string("could not write ") + target + " (" + step + "): " + std::strerror(err));
        if (error) *error = err;
        return false;
    };

    int fd = layer.createTemp(&tempName);
    if (fd < 0) return failWith("create", errno, false);
    if (layer.fchmod(fd, modeForNewFile()) != 0 || !writeAll(layer, fd, data) || layer.fsync(fd) != 0) {
        int err = errno;
        layer.close(fd);
        return failWith("write", err, true);
    }
    if (layer.close(fd) != 0) return failWith("close", errno, true);
    if (layer.rename(tempName, target) != 0) return failWith("rename", errno, true);
    // The rename itself must reach the disk before we call the save done. If that sync fails the
    // new file is already in place for this run, so the write is not reported as failed.
    if (layer.syncDirectory(directory) != 0) {
        logOnce("FILE", "could not sync the folder of " + target + ": " + std::strerror(errno));
    }
    return true;
}

ReadFailure FileUtils::readValue(const std::string& nameOrPath, DataValue* out) const {
    *out = DataValue();
    std::string full = fullPathForFilename(nameOrPath);
    if (full.empty()) {
        logOnce("ASSET", "missing " + nameOrPath);
        return ReadFailure::Missing;
    }
    // Shipped data never changes while the game runs; its size and time of change tell if it did.
    struct stat st {};
    const bool shipped = isWithin(fs::path(full), assetsRoot_) &&
                         !isWithin(fs::path(full), getWritablePath()) && ::stat(full.c_str(), &st) == 0;
    const int64_t changedNs = int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    if (shipped) {
        auto kept = kept_.find(full);
        if (kept != kept_.end() && kept->second.changedNs == changedNs &&
            kept->second.size == uintmax_t(st.st_size)) {
            *out = kept->second.value;
            return ReadFailure::None;
        }
    }
    // A shipped file that read before and no longer does (an author is editing it while the game
    // runs) keeps its last good contents.
    auto lastGoodOr = [&](ReadFailure failure) {
        auto kept = kept_.find(full);
        if (!shipped || kept == kept_.end()) return failure;
        *out = kept->second.value;
        return ReadFailure::None;
    };
    std::string text;
    if (layer_->readFile(full, &text) != 0) {
        logOnce("ASSET", "cannot read " + full + ": " + std::strerror(errno));
        return lastGoodOr(ReadFailure::Unreadable);
    }
    PlistError error;
    const bool parsed = Plist::parse(text, out, &error);
    if (parsed && shipped) kept_[full] = KeptFile{*out, changedNs, uintmax_t(st.st_size)};
    if (!parsed) {
        logOnce("ASSET", full + ":" + std::to_string(error.line) + ": " + error.message);
        return lastGoodOr(ReadFailure::Malformed);
    }
    return ReadFailure::None;
}

bool FileUtils::readValueMapFromFile(const std::string& nameOrPath, DataMap* out, ReadFailure* why) const {
    DataValue value;
    out->clear();
    ReadFailure failure = readValue(nameOrPath, &value);
    if (failure == ReadFailure::None && value.getType() != DataValue::Type::MAP) {
        logOnce("ASSET", nameOrPath + ": the root is not a <dict>");
        failure = ReadFailure::Malformed;
    }
    if (why) *why = failure;
    if (failure != ReadFailure::None) return false;
    *out = std::move(value.asMap());
    return true;
}

DataMap FileUtils::getValueMapFromFile(const std::string& nameOrPath) const {
    DataMap map;
    readValueMapFromFile(nameOrPath, &map);
    return map;
}

DataList FileUtils::getValueVectorFromFile(const std::string& nameOrPath) const {
    DataValue value;
    if (readValue(nameOrPath, &value) != ReadFailure::None) return {};
    if (value.getType() != DataValue::Type::LIST) {
        logOnce("ASSET", nameOrPath + ": the root is not an <array>");
        return {};
    }
    return std::move(value.asList());
}

bool FileUtils::writeValueMapToFile(const DataMap& map, const std::string& path, int* error) {
    return writeStringToFile(Plist::serialize(DataValue(map)), path, error);
}

}  // namespace engine
