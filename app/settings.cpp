// Which control holds which setting, both ways.
#include "app/settings.h"

#include <string>

#include "app/properties.h"
#include "bot/power.h"
#include "bot/settingsstore.h"
#include "gameio/services.h"

namespace {
struct Box {
    Setting setting;
    Control control;
};
const Box CheckBoxes[] = {
    {Setting::ForceMove, 强力移动},       {Setting::ExclusiveTrial, 自动领取专属},
    {Setting::Revive, 重生技能},          {Setting::UltimateWithD, 选择框4},
    {Setting::UltimateMidLane, 选择框6},
};
const Box EditBoxes[] = {
    {Setting::LobbyWait, 编辑框1},
    {Setting::PickWait, 编辑框2},
    {Setting::UltimateSeconds, 编辑框3},
};

// What the automation would make of the box, inside the kept range: below 0
// waits no more than 0 does, and over a day is more than anyone means.
int32_t NumberInRange(Setting setting, const std::string& text) {
    int32_t number = TextToInt(text);
    if (number < SettingLowest(setting)) return SettingLowest(setting);
    if (number > SettingHighest(setting)) return SettingHighest(setting);
    return number;
}
}  // namespace

void ApplySavedSettings() {
    const SettingsRead read = LoadSettings();
    auto found = [&](Setting s) { return read.found[static_cast<int32_t>(s)]; };
    if (found(Setting::Hero)) {
        // Set both: only a click makes the radio boxes uncheck each other.
        bool iceGirl = read.values[Setting::Hero] == HeroIceGirlSetting;
        WriteChecked(单选框1, !iceGirl);
        WriteChecked(单选框2, iceGirl);
    }
    for (const Box& b : CheckBoxes)
        if (found(b.setting)) WriteChecked(b.control, read.values[b.setting] != 0);
    for (const Box& b : EditBoxes)
        if (found(b.setting)) WriteText(b.control, std::to_string(read.values[b.setting]));
    // The icon menu's item: no control holds it.
    if (found(Setting::KeepAwake)) ChooseKeepAwake(read.values[Setting::KeepAwake] != 0);
}

void SaveWindowSettings() {
    SettingValues values = DefaultSettings();
    // As the automation chooses: 奥特曼 unless its box is unchecked.
    values[Setting::Hero] = ReadChecked(单选框1) ? HeroUltramanSetting : HeroIceGirlSetting;
    for (const Box& b : CheckBoxes) values[b.setting] = ReadChecked(b.control);
    for (const Box& b : EditBoxes) values[b.setting] = NumberInRange(b.setting, ReadText(b.control));
    values[Setting::KeepAwake] = KeepAwakeChosen();
    SaveSettings(values);
}
