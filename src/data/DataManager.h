// The game's value store: global values (settings of the installation, saved on every change),
// the independent values of the current save slot (saved when the story asks), the language
// with its interface texts, and the condition lists that test slot values.
#pragma once

#include <string>

#include "engine/files/DataValue.h"
#include "engine/scene/Node.h"

class DataManager : public engine::Node {
public:
    /// The single instance; made on first use, which loads the global values and decides the
    /// language. It lives for the whole process.
    static DataManager* getInstance();
    /// Drops the instance and empties both stores, so that the next getInstance() starts as a
    /// fresh process would (tests and automated runs that restart the game in-process).
    static void destroyInstance();

    bool setUp() override;

    // --- Global values ("global_value.xml") ------------------------------------------------
    void getGlobalValueFromFile();
    void writeGlobalValueToFile();
    int getGlobalValue(const std::string& key);
    int getGlobalValue(const std::string& key, int def);
    /// Stores the value and writes the global file at once.
    void setGlobalValue(const std::string& key, int value);

    // --- Independent values of the current slot ("independent_value_<n>.xml") -------------
    void getIndependentValueFromFile();
    void writeIndependentValueToFile();
    engine::DataMap getIndependentValueMap();
    int getIndependentValue(const std::string& section, const std::string& key);
    int getIndependentValue(const std::string& section, const std::string& key, int def);
    /// Changes memory only; the slot file is written when a caller asks for it.
    void setIndependentValue(const std::string& section, const std::string& key, int value);
    std::string getIndependentStringValue(const std::string& section, const std::string& key);
    void setIndependentStringValue(const std::string& section, const std::string& key,
                                   const std::string& value);
    /// Makes `slot` current; loads and writes nothing.
    void setCurData(int slot);
    /// "independent_value_" + slot + ".xml": the name of a slot's file in the writable directory.
    static std::string getSlotFileName(int slot);

    // --- Language ---------------------------------------------------------------------------
    int getCurLanguage();
    engine::DataMap getUIText();

    // --- Conditions -------------------------------------------------------------------------
    /// True when every "sectn_key:number" of the list equals the stored slot value; an empty
    /// list holds.
    bool isConfirmed(engine::DataList list);

    static engine::DataMap _globalValue;
    static engine::DataMap _independentValue;
    static int curData;
    static DataManager* _dataManager;

private:
    DataManager() = default;

    int curLanguage = 0;
    engine::DataMap uiText;
};
