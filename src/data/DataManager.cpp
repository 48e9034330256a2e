// DataManager: global and slot values with their save files, language, condition lists.
#include "data/DataManager.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>

#include "engine/base/Log.h"
#include "engine/files/FileLayer.h"
#include "engine/files/FileUtils.h"

using engine::DataList;
using engine::DataMap;
using engine::DataValue;
using engine::FileUtils;

DataMap DataManager::_globalValue;
DataMap DataManager::_independentValue;
int DataManager::curData = 1;
DataManager* DataManager::_dataManager = nullptr;

namespace {

const char kGlobalFile[] = "global_value.xml";
const char kGlobalDefault[] = "globalValue.xml";
const char kSlotDefault[] = "independentValue.xml";

// What loading a store found.
enum class Loaded {
    Read,            // the saved file
    Fresh,           // no file: the shipped defaults
    SetAside,        // a damaged file, moved aside: the shipped defaults
    KeptUnreadable,  // a file the system would not let us read, left where it is: the defaults
    KeptDamaged,     // a damaged file that could not be moved aside, left where it is: the defaults
};

bool keptAsFound(Loaded loaded) {
    return loaded == Loaded::KeptUnreadable || loaded == Loaded::KeptDamaged;
}

// The interface text that tells the player of a load that went wrong, or null.
const char* loadProblemKey(Loaded loaded) {
    switch (loaded) {
        case Loaded::SetAside:
            return "disk_set_aside";
        case Loaded::KeptUnreadable:
            return "disk_unreadable";
        case Loaded::KeptDamaged:
            return "disk_damaged";
        default:
            return nullptr;
    }
}

// Save files left where they are for this run (full path), with the text that says why.
std::map<std::string, const char*> keptFiles;

DataManager::ProblemListener problemListener;

// The interface text that names the cause of a failed write or removal.
const char* errorKey(int error) {
    switch (error) {
        case ENOSPC:
        case EDQUOT:
        case EFBIG:
            return "disk_full";
        case EROFS:
        case EACCES:
        case EPERM:
            return "disk_readonly";
        case EBUSY:
            return "disk_busy";
        default:
            return "disk_error";
    }
}

// A save that exists but does not parse holds the player's bytes: move it aside under a name
// that is still free instead of writing the defaults over it.
bool moveAside(const std::string& path) {
    std::string aside = path + ".corrupt";
    std::error_code ec;
    for (int n = 2; std::filesystem::exists(aside, ec) && n < 1000; ++n) {
        aside = path + ".corrupt." + std::to_string(n);
    }
    if (std::filesystem::exists(aside, ec)) {
        // Every name is taken: renaming would replace an earlier damaged copy.
        engine::logLine("SAVE", "too many damaged copies of " + path + " kept; leaving it where it is");
        return false;
    }
    if (FileUtils::getInstance()->getFileLayer()->rename(path, aside) != 0) {
        engine::logLine("SAVE", "cannot move the damaged " + path + " aside: " + std::strerror(errno));
        return false;
    }
    engine::logLine("SAVE", "damaged " + path + " kept as " + aside + "; starting it afresh");
    return true;
}

// Replaces `store` with the saved file or with the shipped defaults; writes nothing.
Loaded loadStore(const std::string& fileName, const char* defaultName, DataMap* store) {
    FileUtils* files = FileUtils::getInstance();
    const std::string full = files->getWritablePath() + fileName;
    Loaded loaded = Loaded::Fresh;
    engine::ReadFailure why = engine::ReadFailure::Missing;
    DataMap saved;
    if (files->isFileExist(full) && files->readValueMapFromFile(full, &saved, &why)) {
        // Kept earlier in the run, perhaps, but read now: it may be saved over like any other.
        keptFiles.erase(full);
        *store = std::move(saved);
        return Loaded::Read;
    }
    if (why == engine::ReadFailure::Unreadable) {
        loaded = Loaded::KeptUnreadable;
    } else if (why == engine::ReadFailure::Malformed) {
        // Moving it is a change to the folder too, which a copy of the game without the folder's
        // lock does not make.
        const bool movable = !files->isWritablePathHeldElsewhere() && moveAside(full);
        loaded = movable ? Loaded::SetAside : Loaded::KeptDamaged;
    }
    if (keptAsFound(loaded)) {
        engine::logLine("SAVE", "nothing will be written over " + full + " in this run");
        keptFiles[full] = loadProblemKey(loaded);
    } else {
        keptFiles.erase(full);  // gone, or moved aside, since it was kept
    }
    *store = files->getValueMapFromFile(defaultName);
    return loaded;
}

// Whether a store just loaded is to be written as its file at once: the shipped defaults in
// place of a file that is not there. Without the shipped defaults an empty file would stick for
// good; that is left to a later run.
bool writesDefaults(Loaded loaded, const DataMap& store) {
    return (loaded == Loaded::Fresh || loaded == Loaded::SetAside) && !store.empty();
}

// A stored setting outside its range (edited by hand, or by a later version of the game) reads
// as the nearest valid value; true when it had to be changed.
bool keepInRange(DataMap* store, const char* key, int low, int high) {
    auto it = store->find(key);
    if (it == store->end()) return false;
    const int64_t stored = it->second.asInt64();
    if (stored >= low && stored <= high) return false;
    it->second = stored < low ? low : high;
    engine::logLine("SAVE", std::string("the stored \"") + key + "\" " + std::to_string(stored) +
                                " is out of range; it reads as " + std::to_string(it->second.asInt()));
    return true;
}

// The global values, with every setting in range; `changed` tells whether the file needs writing.
Loaded loadGlobalStore(DataMap* store, bool* changed) {
    const Loaded loaded = loadStore(kGlobalFile, kGlobalDefault, store);
    const bool language = keepInRange(store, "lan", 0, 1);
    const bool music = keepInRange(store, "msc", 0, 1);
    *changed = language || music || writesDefaults(loaded, *store);
    return loaded;
}

}  // namespace

DataManager* DataManager::getInstance() {
    if (!_dataManager) {
        _dataManager = new DataManager();
        _dataManager->setUp();
        _dataManager->autorelease();
        _dataManager->retain();
    }
    return _dataManager;
}

void DataManager::destroyInstance() {
    if (_dataManager) {
        _dataManager->release();
        _dataManager = nullptr;
    }
    _globalValue.clear();
    _independentValue.clear();
    curData = 1;
    keptFiles.clear();
}

void DataManager::setProblemListener(ProblemListener listener) {
    problemListener = std::move(listener);
}

void DataManager::tell(std::initializer_list<const char*> keys) {
    std::string text;
    for (const char* key : keys) text += engine::lookup(uiText, key).asString();
    if (problemListener && !text.empty()) problemListener(text);
}

bool DataManager::writeStore(const DataMap& store, const std::string& fileName) {
    FileUtils* files = FileUtils::getInstance();
    const std::string full = files->getWritablePath() + fileName;
    auto kept = keptFiles.find(full);
    if (kept != keptFiles.end()) {
        engine::logLine("SAVE", "not writing over " + full + ": it is kept as it was found");
        tell({kept->second});
        return false;
    }
    int error = 0;
    if (files->writeValueMapToFile(store, full, &error)) return true;
    tell({"disk_save", errorKey(error)});
    return false;
}

bool DataManager::setUp() {
    // The language decides the texts the player is told of problems in, so the global file is
    // read first and written, if need be, once the texts are there.
    bool changed = false;
    const Loaded loaded = loadGlobalStore(&_globalValue, &changed);
    if (getGlobalValue("lau") != 0) {
        curLanguage = getGlobalValue("lan", 0);
    } else {
        _globalValue["lau"] = 1;
        _globalValue["lan"] = 1;
        curLanguage = 1;
        changed = true;
    }
    if (curLanguage == 0) {
        uiText = FileUtils::getInstance()->getValueMapFromFile("script/ui/uiText_en.xml");
    } else if (curLanguage == 1) {
        uiText = FileUtils::getInstance()->getValueMapFromFile("script/ui/uiText_zh.xml");
    }
    if (const char* problem = loadProblemKey(loaded)) tell({problem});
    if (FileUtils::getInstance()->isWritablePathHeldElsewhere()) {
        tell({"disk_shared"});
    } else if (changed && !keptAsFound(loaded)) {
        writeGlobalValueToFile();
    }
    return true;
}

bool DataManager::getGlobalValueFromFile() {
    bool changed = false;
    const Loaded loaded = loadGlobalStore(&_globalValue, &changed);
    if (const char* problem = loadProblemKey(loaded)) tell({problem});
    if (changed && !keptAsFound(loaded)) writeGlobalValueToFile();
    return !keptAsFound(loaded);
}

bool DataManager::writeGlobalValueToFile() {
    return writeStore(_globalValue, kGlobalFile);
}

int DataManager::getGlobalValue(const std::string& key) {
    return getGlobalValue(key, 0);
}

int DataManager::getGlobalValue(const std::string& key, int def) {
    const DataValue& value = engine::lookup(_globalValue, key);
    return value.isNull() ? def : value.asInt();
}

bool DataManager::setGlobalValue(const std::string& key, int value) {
    auto it = _globalValue.find(key);
    const DataValue before = it == _globalValue.end() ? DataValue() : it->second;
    _globalValue[key] = value;
    if (writeGlobalValueToFile()) return true;
    if (before.isNull()) {
        _globalValue.erase(key);
    } else {
        _globalValue[key] = before;
    }
    return false;
}

bool DataManager::getIndependentValueFromFile() {
    const Loaded loaded = loadStore(getSlotFileName(curData), kSlotDefault, &_independentValue);
    if (const char* problem = loadProblemKey(loaded)) tell({problem});
    if (writesDefaults(loaded, _independentValue)) writeIndependentValueToFile();
    return !keptAsFound(loaded);
}

bool DataManager::writeIndependentValueToFile() {
    return writeStore(_independentValue, getSlotFileName(curData));
}

bool DataManager::writeIndependentValueToSlot(int slot) {
    return writeStore(_independentValue, getSlotFileName(slot));
}

bool DataManager::removeSlotFile(int slot) {
    FileUtils* files = FileUtils::getInstance();
    const std::string full = files->getWritablePath() + getSlotFileName(slot);
    int error = 0;
    if (!files->removeFile(full, &error) && error != 0) {
        tell({"disk_delete", errorKey(error)});
        return false;
    }
    // The player chose to be rid of it: a slot kept as it was found may start afresh now.
    keptFiles.erase(full);
    return true;
}

DataMap DataManager::getIndependentValueMap() {
    return _independentValue;
}

int DataManager::getIndependentValue(const std::string& section, const std::string& key) {
    return getIndependentValue(section, key, 0);
}

int DataManager::getIndependentValue(const std::string& section, const std::string& key, int def) {
    const DataValue& value = engine::lookup(engine::lookup(_independentValue, section).asMap(), key);
    return value.isNull() ? def : value.asInt();
}

void DataManager::setIndependentValue(const std::string& section, const std::string& key, int value) {
    _independentValue[section].asMap()[key] = value;
}

std::string DataManager::getIndependentStringValue(const std::string& section, const std::string& key) {
    return engine::lookup(engine::lookup(_independentValue, section).asMap(), key).asString();
}

void DataManager::setIndependentStringValue(const std::string& section, const std::string& key,
                                            const std::string& value) {
    _independentValue[section].asMap()[key] = value;
}

void DataManager::setCurData(int slot) {
    curData = slot;
}

std::string DataManager::getSlotFileName(int slot) {
    char tail[32];
    std::snprintf(tail, sizeof tail, "%d.xml", slot);
    return std::string("independent_value_") + tail;
}

int DataManager::getCurLanguage() {
    return curLanguage;
}

DataMap DataManager::getUIText() {
    return uiText;
}

bool DataManager::isConfirmed(DataList list) {
    for (const DataValue& element : list) {
        std::string s = element.asString();
        size_t colon = s.find(':');
        size_t underscore = s.find('_');
        // Without both marks, or with the key's end before its start, there is no key to test:
        // such a condition never holds.
        if (colon == std::string::npos || underscore == std::string::npos || colon < underscore) return false;
        std::string section = s.substr(0, 5);
        std::string key = s.substr(underscore + 1, colon - underscore - 1);
        // atoi's reading of the tail, but saturating where atoi would overflow.
        int wanted = DataValue(s.substr(colon + 1)).asInt();
        if (getIndependentValue(section, key) != wanted) return false;
    }
    return true;
}
