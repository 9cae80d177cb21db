#pragma once

class Effect;

// One set of the calendar editor's tool box settings: what pictures put on
// pages next get, what the selected page shows, or what every page of the
// shown calendar gets. The effect points into the loaded price list.
struct CalendarSettings {
    bool correction = true;
    Effect* effect = nullptr;
};
