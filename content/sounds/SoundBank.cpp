#include "content/sounds/SoundBank.h"

#include <functional>

#include "content/sounds/EffectSounds.h"
#include "content/sounds/MusicScores.h"
#include "content/sounds/WeaponSounds.h"
#include "engine/core/Log.h"

namespace quelvar::content {
namespace {
// How loud each kind sits in the mix: the music under everything, the loops
// that run for whole battles (guns, beam hum) well below the one-shots.
constexpr float MUSIC_VOLUME = 0.55f;
constexpr float GUN_VOLUME = 0.32f;
constexpr float HUM_VOLUME = 0.35f;

std::vector<SoundBank::Entry> Build() {
    std::vector<SoundBank::Entry> bank;
    auto add = [&bank](const char* path, std::shared_ptr<qv::AudioClip> clip, bool loop, float volume) {
        bank.push_back({path, std::move(clip), loop, volume});
    };
    add(SoundBank::MENU_MUSIC, MusicScores::Render(SoundBank::MENU_MUSIC, MusicScores::Hangar()), true,
        MUSIC_VOLUME);
    add(SoundBank::BATTLE_MUSIC, MusicScores::Render(SoundBank::BATTLE_MUSIC, MusicScores::Interceptor()),
        true, MUSIC_VOLUME);
    add(SoundBank::BATTLE_MUSIC_2, MusicScores::Render(SoundBank::BATTLE_MUSIC_2, MusicScores::Dreadnought()),
        true, MUSIC_VOLUME);
    add(SoundBank::CLICK, EffectSounds::Click(SoundBank::CLICK), false, 0.7f);
    add(SoundBank::SWITCH_VIEW, EffectSounds::SwitchView(SoundBank::SWITCH_VIEW), false, 0.5f);
    for (int i = 0; i < SoundBank::LARGE_EXPLOSIONS; ++i) {
        add(SoundBank::LARGE_EXPLOSION[i], EffectSounds::LargeExplosion(SoundBank::LARGE_EXPLOSION[i], i),
            false, 0.8f);
    }
    for (int i = 0; i < SoundBank::SMALL_EXPLOSIONS; ++i) {
        add(SoundBank::SMALL_EXPLOSION[i], EffectSounds::SmallExplosion(SoundBank::SMALL_EXPLOSION[i], i),
            false, 0.6f);
    }
    for (int i = 0; i < SoundBank::GUN_SOUNDS; ++i) {
        add(SoundBank::CANON[i], WeaponSounds::Canon(SoundBank::CANON[i], i), true, GUN_VOLUME);
    }
    add(SoundBank::ELECTRIC, WeaponSounds::Electric(SoundBank::ELECTRIC), false, 0.5f);
    add(SoundBank::LAZER_TARGET, WeaponSounds::LazerTarget(SoundBank::LAZER_TARGET), false, 0.45f);
    add(SoundBank::LAZER_HIT, WeaponSounds::LazerHit(SoundBank::LAZER_HIT), false, 0.4f);
    add(SoundBank::LAZER, WeaponSounds::Lazer(SoundBank::LAZER), false, 0.5f);
    add(SoundBank::LAZER_LINE, WeaponSounds::LazerLine(SoundBank::LAZER_LINE), false, 0.5f);
    add(SoundBank::LAZER_NLINE, WeaponSounds::LazerNLine(SoundBank::LAZER_NLINE), true, HUM_VOLUME);
    add(SoundBank::PLAYER_HIT, EffectSounds::PlayerHit(SoundBank::PLAYER_HIT), false, 0.55f);
    add(SoundBank::GET_ITEM, EffectSounds::GetItem(SoundBank::GET_ITEM), false, 0.6f);
    add(SoundBank::HOMMING_EXPLOSION, EffectSounds::HommingExplosion(SoundBank::HOMMING_EXPLOSION), false,
        0.5f);
    add(SoundBank::HOMMING_FLY, EffectSounds::HommingFly(SoundBank::HOMMING_FLY), false, 0.35f);
    add(SoundBank::PLAYER_EXPLOSION, EffectSounds::PlayerExplosion(SoundBank::PLAYER_EXPLOSION), false, 0.9f);
    return bank;
}

SoundManager::Source Source(SoundManager& manager, const std::string& field, const char* path) {
    const SoundBank::Entry* entry = SoundBank::Find(path);
    if (entry == nullptr) {
        qv::Log::Error(std::string("[SoundBank] No clip ") + path + " for " + field);
        return {};
    }
    return manager.AddSource(field, entry->clip, entry->loop, entry->volume);
}

// The sources of an array, each on a child named after the field and its index.
void SourceArray(SoundManager& manager, std::vector<SoundManager::Source>& field, const char* name,
                 const auto& paths) {
    field.clear();
    for (std::size_t i = 0; i < paths.size(); ++i)
        field.push_back(Source(manager, name + std::to_string(i), paths[i]));
}
}  // namespace

const std::vector<SoundBank::Entry>& SoundBank::Entries() {
    static const std::vector<Entry> bank = Build();
    return bank;
}

const SoundBank::Entry* SoundBank::Find(const std::string& path) {
    for (const Entry& entry : Entries()) {
        if (entry.path == path) return &entry;
    }
    return nullptr;
}

void SoundBank::RegisterAll() {
    for (const Entry& entry : Entries()) {
        qv::RegisterAudioClip(entry.path, entry.clip);
    }
}

void SoundBank::Equip(SoundManager& m) {
    m.menuBGM = Source(m, "menuBGM", MENU_MUSIC);
    m.ingameBGM = Source(m, "ingameBGM", BATTLE_MUSIC);
    m.ingameBGM_1 = Source(m, "ingameBGM_1", BATTLE_MUSIC_2);
    m.btnClick = Source(m, "btnClick", CLICK);
    m.swicthView = Source(m, "swicthView", SWITCH_VIEW);
    SourceArray(m, m.largeExpolosions, "largeExpolosions", LARGE_EXPLOSION);
    SourceArray(m, m.smallExpolosions, "smallExpolosions", SMALL_EXPLOSION);
    SourceArray(m, m.playerCanons, "playerCanons", CANON);
    m.playerElectric = Source(m, "playerElectric", ELECTRIC);
    m.playerLazerTarger = Source(m, "playerLazerTarger", LAZER_TARGET);
    m.playerLazerHit = Source(m, "playerLazerHit", LAZER_HIT);
    m.playerLazer = Source(m, "playerLazer", LAZER);
    m.playerLazerLine = Source(m, "playerLazerLine", LAZER_LINE);
    m.playerLazerNLine = Source(m, "playerLazerNLine", LAZER_NLINE);
    m.playerHit = Source(m, "playerHit", PLAYER_HIT);
    m.playeraGetItem = Source(m, "playeraGetItem", GET_ITEM);
    m.hommingExplosion = Source(m, "hommingExplosion", HOMMING_EXPLOSION);
    m.hommingFly = Source(m, "hommingFly", HOMMING_FLY);
    m.playerExplosion = Source(m, "playerExplosion", PLAYER_EXPLOSION);
}

}  // namespace quelvar::content
