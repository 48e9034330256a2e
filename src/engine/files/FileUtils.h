// File access of the engine: a search path (the assets root) for reading shipped data, the
// writable directory for saves, atomic and durable writes, and property lists.
//
// Reads are confined to the assets root and the writable directory: a name that climbs out
// (".." components) or an absolute path outside both is refused and reads as missing. Relative
// names are looked up in the assets root first, then in the writable directory.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

#include "engine/files/DataValue.h"

namespace engine {

class FileLayer;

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

    /// The writable directory, ending in "/"; created when missing. Default:
    /// $XDG_DATA_HOME/duskfall/, else ~/.local/share/duskfall/.
    std::string getWritablePath() const;
    void setWritablePath(const std::string& directory);
    /// Removes a file (a relative name is taken in the writable directory); a missing file is
    /// fine (returns false).
    bool removeFile(const std::string& path);

    /// Reads a whole file found through fullPathForFilename; false when missing or refused.
    bool getContents(const std::string& nameOrPath, std::string* out) const;
    /// Writes `data` to `path` (a relative name is taken in the writable directory) atomically:
    /// a temporary file in the same directory, flushed and fsynced, renamed over the target,
    /// then the directory fsynced. On failure the old file is left as it was; the failure is
    /// reported once on stderr and false is returned.
    bool writeStringToFile(const std::string& data, const std::string& path);

    /// A property list as a map or a list; missing, malformed or of another root kind gives an
    /// empty one (malformed files are reported once with the file name and line). Shipped files
    /// (under the assets root, outside the writable directory) are parsed once and kept: the
    /// game reads some of them on every scene, role and talk. A kept file is read again when its
    /// size or time of change differs, or after a write through this class; saves are never kept.
    /// A kept file that has changed and no longer reads gives its last good contents.
    DataMap getValueMapFromFile(const std::string& nameOrPath) const;
    DataList getValueVectorFromFile(const std::string& nameOrPath) const;
    /// Like getValueMapFromFile, but says whether the file was there and held a dictionary, so
    /// that a damaged save can be told from an empty one.
    bool readValueMapFromFile(const std::string& nameOrPath, DataMap* out) const;
    /// Writes a map as an XML property list, atomically.
    bool writeValueMapToFile(const DataMap& map, const std::string& path);

    /// The system calls that writes go through; null puts the real ones back. The layer is not
    /// owned and must outlive its use.
    void setFileLayer(FileLayer* layer);
    FileLayer* getFileLayer() const { return layer_; }

private:
    FileUtils();
    bool readValue(const std::string& nameOrPath, DataValue* out) const;
    struct KeptFile {
        DataValue value;
        int64_t changedNs;
        uintmax_t size;
    };
    std::string assetsRoot_;
    mutable std::unordered_map<std::string, KeptFile> kept_;
    mutable std::string writablePath_;
    FileLayer* layer_;
};

}  // namespace engine
