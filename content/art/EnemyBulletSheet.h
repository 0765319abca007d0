#pragma once
// The enemy bullet sheet: every "EB_n" picture on one atlas texture, so all
// enemy bullets of one draw order go out in a single draw call.
namespace quelvar::content {

inline constexpr const char* ENEMY_BULLET_SHEET = "EnemyBulletSheet";

// Paints the sheet and registers the sprites "EB_1".."EB_<count>"; cheap to call again.
void RegisterEnemyBulletSheet();
// How many bullet pictures there are (gun templates use TypeIndex 1..this).
int EnemyBulletPictureCount();

}  // namespace quelvar::content
