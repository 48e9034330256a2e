// The game's value store: global values (settings of the installation, saved on every change),
// the independent values of the current save slot (saved when the story asks), the language
// with its interface texts, and the condition lists that test slot values.
//
// Every save that goes wrong is logged and told to the player through the problem listener, in
// the current language. A save file that exists but could not be read (the system refused it,
// or it is damaged and could not be moved aside) is kept: nothing is written over it in this run.
#pragma once

#include <functional>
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
    /// Loads the global values; false when the file is kept as it is (see getIndependentValueFromFile).
    bool getGlobalValueFromFile();
    /// False when the file could not be written (the player is told).
    bool writeGlobalValueToFile();
    int getGlobalValue(const std::string& key);
    int getGlobalValue(const std::string& key, int def);
    /// Stores the value and writes the global file at once. When the write fails the old value
    /// is put back, so that a setting in effect is always one that was stored, and false is
    /// returned (the player is told).
    bool setGlobalValue(const std::string& key, int value);

    // --- Independent values of the current slot ("independent_value_<n>.xml") -------------
    /// Loads the current slot: its file, or the shipped new-game values written as its file. A
    /// damaged file is first moved aside as "<name>.corrupt". False when the file is kept where
    /// it is instead (the system would not let us read it, or it is damaged and could not be
    /// moved aside): the values are then the new-game ones and nothing is written over the file.
    bool getIndependentValueFromFile();
    /// False when the file could not be written (the player is told).
    bool writeIndependentValueToFile();
    /// Writes the current slot's values into another slot's file (the save panel of a story
    /// scene); the current slot stays. False when it could not be written (the player is told).
    bool writeIndependentValueToSlot(int slot);
    /// Deletes a slot's file (the title's delete mode). True when no file is left: removed, or
    /// there was none. False when it is still there (the player is told).
    bool removeSlotFile(int slot);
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

    // --- Telling the player -------------------------------------------------------------------
    /// Receives what the player is to be told of a save that went wrong, in the current language
    /// (the application shows it on screen); none by default. Kept by destroyInstance().
    using ProblemListener = std::function<void(const std::string& text)>;
    static void setProblemListener(ProblemListener listener);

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
    /// Writes a store to a file of the writable directory, unless that file is kept; tells the
    /// player when it cannot.
    bool writeStore(const engine::DataMap& store, const std::string& fileName);
    /// Tells the player the interface texts of `keys`, one after the other.
    void tell(std::initializer_list<const char*> keys);

    int curLanguage = 0;
    engine::DataMap uiText;
};
