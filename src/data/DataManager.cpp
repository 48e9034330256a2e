// DataManager: global and slot values with their save files, language, condition lists.
#include "data/DataManager.h"

#include <cstdio>
#include <filesystem>

#include "engine/base/Log.h"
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
        engine::logOnce("SAVE", "too many damaged copies of " + path + " kept; leaving it where it is");
        return false;
    }
    std::filesystem::rename(path, aside, ec);
    if (ec) {
        engine::logOnce("SAVE", "cannot move the damaged " + path + " aside: " + ec.message());
        return false;
    }
    engine::logLine("SAVE", "damaged " + path + " kept as " + aside + "; starting it afresh");
    return true;
}

// Replaces `store` with the saved file, or with the shipped default, which then becomes the
// saved file.
void loadStore(const std::string& fileName, const char* defaultName, DataMap* store) {
    FileUtils* files = FileUtils::getInstance();
    std::string full = files->getWritablePath() + fileName;
    if (files->isFileExist(full)) {
        DataMap saved;
        if (files->readValueMapFromFile(full, &saved)) {
            *store = std::move(saved);
            return;
        }
        if (!moveAside(full)) {
            // Never overwrite what we could not move: play on from the defaults in memory.
            *store = files->getValueMapFromFile(defaultName);
            return;
        }
    }
    DataMap defaults;
    bool shipped = files->readValueMapFromFile(defaultName, &defaults);
    *store = std::move(defaults);
    // Without the shipped defaults an empty file would stick for good; leave it to a later run.
    if (shipped) files->writeValueMapToFile(*store, full);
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
}

bool DataManager::setUp() {
    getGlobalValueFromFile();
    if (getGlobalValue("lau") != 0) {
        curLanguage = getGlobalValue("lan", 0);
    } else {
        setGlobalValue("lau", 1);
        curLanguage = 1;
        setGlobalValue("lan", 1);
    }
    if (curLanguage == 0) {
        uiText = FileUtils::getInstance()->getValueMapFromFile("script/ui/uiText_en.xml");
    } else if (curLanguage == 1) {
        uiText = FileUtils::getInstance()->getValueMapFromFile("script/ui/uiText_zh.xml");
    }
    return true;
}

void DataManager::getGlobalValueFromFile() {
    loadStore(kGlobalFile, kGlobalDefault, &_globalValue);
}

void DataManager::writeGlobalValueToFile() {
    FileUtils* files = FileUtils::getInstance();
    files->writeValueMapToFile(_globalValue, files->getWritablePath() + kGlobalFile);
}

int DataManager::getGlobalValue(const std::string& key) {
    return getGlobalValue(key, 0);
}

int DataManager::getGlobalValue(const std::string& key, int def) {
    const DataValue& value = engine::lookup(_globalValue, key);
    return value.isNull() ? def : value.asInt();
}

void DataManager::setGlobalValue(const std::string& key, int value) {
    _globalValue[key] = value;
    writeGlobalValueToFile();
}

void DataManager::getIndependentValueFromFile() {
    loadStore(getSlotFileName(curData), kSlotDefault, &_independentValue);
}

void DataManager::writeIndependentValueToFile() {
    FileUtils* files = FileUtils::getInstance();
    files->writeValueMapToFile(_independentValue, files->getWritablePath() + getSlotFileName(curData));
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
