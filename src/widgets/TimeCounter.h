// The in-game calendar of outdoor scenes (1800 frames an hour) with its evening and night veils
// and day or night music. The calendar and the period are shared by the whole process.
#pragma once

#include "engine/scene/Node.h"

namespace engine {
class DrawNode;
}

class TimeCounter : public engine::Node {
public:
    struct GameTime {
        int frames = 0, ticks = 0, hour = 0, day = 1, month = 1;
    };

    ENGINE_CREATE_FUNC(TimeCounter)
    bool setUp() override;
    void stepFrame(float dt) override;

    /// Sets the hour; an hour not later than the current one passes midnight into the next day,
    /// and hour 24 is midnight, hour 0 of the next day.
    static void setTime(int newHour);
    /// The calendar from the current slot's "basic" hour, day and month; a stored hour of 24 or
    /// more counts on into the next day, as the running clock would have.
    static void loadCalendar();

    /// How far the veils fade in: the evening's orange, the night's blue.
    static constexpr uint8_t kEveningOpacity = 50;
    static constexpr uint8_t kNightOpacity = 165;

    static GameTime gameTime;
    static int gamePeriod;  // 0 day, 1 evening, 2 night
    static const int monthArray[12];
    static bool playMusic;

    int shownHour = 0;
    engine::DrawNode* nightShade = nullptr;
    engine::DrawNode* eveningShade = nullptr;

protected:
    TimeCounter() = default;

private:
    /// The next day, into the next month (and year) at once after a month's last day.
    static void nextDay();
    /// Hours of 24 and more become hours of the following days.
    static void passMidnights();
    /// Fades the veils to the period's and plays its music (day and night have their own).
    void enterPeriod(int period);
};
