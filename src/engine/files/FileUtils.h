// File access of the engine: a search path (the assets root) for reading shipped data, the
// writable directory for saves, atomic and durable writes, and property lists.
//
// The writable directory is held with an advisory lock (".duskfall.lock", flock) for the life of
// the process. A second copy of the game on the same folder finds it taken: it reads as usual but
// writes and removes nothing there (EBUSY), and leaves the first copy's temporary files alone.
//
// Reads are confined to the assets root and the writable directory: a name that climbs out
// (".." components), an absolute path outside both, or a file whose resolved path (symbolic
// links followed) leaves the root it was found in is refused, said once on stderr, and reads as
// missing. Relative names are looked up in the assets root first, then in the writable directory.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

#include "engine/files/DataValue.h"

namespace engine {

class FileLayer;

/// Why a read gave nothing.
enum class ReadFailure {
    None,
    /// Not there, not a regular file, or a name that is refused.
    Missing,
    /// There, but the system would not hand over its bytes (permission denied, an I/O error).
    Unreadable,
    /// Read, but not a property list of the kind asked for.
    Malformed,
};

class FileUtils {
public:
    static FileUtils* getInstance();

    /// The root that relative names are searched in ("assets" or --assets DIR).
    void setAssetsRoot(const std::string& directory);
    const std::string& getAssetsRoot() const { return assetsRoot_; }
    /// The full path of a shipped file or a file in the writable directory, or "" when it does
    /// not exist or the name is refused.
    std::string fullPathForFilename(const std::string& name) const;
    bool isFileExist(const std::string& nameOrPath) const;
    /// The absolute path of the regular file `name` (relative) inside `root`, or "" when there is
    /// none or it is refused; `refusal` (when given) then says why a file that is there was
    /// refused ("leaves the folder", "is a link out of the folder"), and is "" for a missing one.
    /// The content checker refuses by the same rule.
    static std::string findInside(const std::string& root, const std::string& name,
                                  std::string* refusal = nullptr);

    /// The writable directory, ending in "/"; created when missing. Default:
    /// $XDG_DATA_HOME/duskfall/, else ~/.local/share/duskfall/.
    std::string getWritablePath() const;
    void setWritablePath(const std::string& directory);
    /// True when another process (a second copy of the game) holds the writable directory's
    /// lock: this one then refuses every write and removal there.
    bool isWritablePathHeldElsewhere() const;
    /// Removes a file (a relative name is taken in the writable directory). True when a file was
    /// removed; false when there was none, or when the removal failed: then it is logged and
    /// `error` (when given) gets its errno, which stays 0 for a file that was not there.
    bool removeFile(const std::string& path, int* error = nullptr);

    /// Reads a whole file found through fullPathForFilename; false when missing, refused, or
    /// larger than kMaxReadFileBytes (WholeFile.h).
    bool getContents(const std::string& nameOrPath, std::string* out) const;
    /// Writes `data` to `path` (a relative name is taken in the writable directory) atomically:
    /// a temporary file in the same directory, flushed and fsynced, renamed over the target,
    /// then the directory fsynced. A new file's mode is 0644 less the umask, whatever the file it
    /// replaces had. On failure the old file is left as it was, every failure is logged, `error`
    /// (when given) gets its errno and false is returned.
    bool writeStringToFile(const std::string& data, const std::string& path, int* error = nullptr);

    /// A property list as a map or a list; missing, malformed or of another root kind gives an
    /// empty one (malformed files are reported once with the file name and line). Shipped files
    /// (under the assets root, outside the writable directory) are parsed once and kept: the
    /// game reads some of them on every scene, role and talk. A kept file is read again when its
    /// size or time of change differs, or after a write through this class; saves are never kept.
    /// A kept file that has changed and no longer reads gives its last good contents.
    DataMap getValueMapFromFile(const std::string& nameOrPath) const;
    DataList getValueVectorFromFile(const std::string& nameOrPath) const;
    /// Like getValueMapFromFile, but says whether the file was there and held a dictionary, and
    /// (in `why`, when given) what stood in the way, so that a damaged save can be told from an
    /// empty one and from one the system would not let us read.
    bool readValueMapFromFile(const std::string& nameOrPath, DataMap* out, ReadFailure* why = nullptr) const;
    /// Writes a map as an XML property list, atomically (as writeStringToFile).
    bool writeValueMapToFile(const DataMap& map, const std::string& path, int* error = nullptr);

    /// The system calls that writes go through; null puts the real ones back. The layer is not
    /// owned and must outlive its use.
    void setFileLayer(FileLayer* layer);
    FileLayer* getFileLayer() const { return layer_; }

private:
    FileUtils();
    ReadFailure readValue(const std::string& nameOrPath, DataValue* out) const;
    /// Creates the writable directory, takes its lock and, once held, sweeps the temporary files
    /// an earlier run left.
    void prepareWritableDirectory() const;
    /// A write or removal of `target` that must not happen because another copy holds the folder.
    bool refusedAsHeldElsewhere(const std::string& target, const char* what, int* error) const;
    struct KeptFile {
        DataValue value;
        int64_t changedNs;
        uintmax_t size;
    };
    std::string assetsRoot_;
    mutable std::unordered_map<std::string, KeptFile> kept_;
    mutable std::string writablePath_;
    mutable int lockFd_ = -1;
    mutable bool heldElsewhere_ = false;
    FileLayer* layer_;
};

}  // namespace engine
