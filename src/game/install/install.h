// The game-specific layer of the port, put in place once, before the port reads its command line.
#pragma once

namespace gv2 {

void InstallGamePort();

// The setting "hd_fonts", on unless stored off.
bool HdFontsSettingOn();
void SetHdFontsSetting(bool on);

}  // namespace gv2
