#include "content/sounds/SoundBank.h"

#include <atomic>
#include <functional>
#include <future>
#include <mutex>

#include "content/sounds/ClipCache.h"
#include "content/sounds/EffectSounds.h"
#include "content/sounds/MusicScores.h"
#include "content/sounds/WeaponSounds.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "game/base/GameConfig.h"

namespace quelvar::content {
namespace {
// How loud each kind sits in the mix: the music under everything, the loops
// that run for whole battles (guns, beam hum) well below the one-shots.
constexpr float MUSIC_VOLUME = 0.55f;
constexpr float GUN_VOLUME = 0.32f;
constexpr float HUM_VOLUME = 0.35f;

using Make = std::function<std::shared_ptr<qv::AudioClip>()>;

struct Recipe {
    std::string path;
    Make make;
    bool loop = false;
    float volume = 1.0f;
    bool atStart = false;  // the start screen plays it: made before the first frame
};

std::vector<Recipe> Recipes() {
    std::vector<Recipe> r;
    auto add = [&r](const char* path, Make make, bool loop, float volume, bool atStart = false) {
        r.push_back({path, std::move(make), loop, volume, atStart});
    };
    using B = SoundBank;
    add(B::MENU_MUSIC, [] { return MusicScores::Render(B::MENU_MUSIC, MusicScores::Hangar()); }, true, MUSIC_VOLUME,
        true);
    add(B::BATTLE_MUSIC, [] { return MusicScores::Render(B::BATTLE_MUSIC, MusicScores::Interceptor()); }, true,
        MUSIC_VOLUME);
    add(B::BATTLE_MUSIC_2, [] { return MusicScores::Render(B::BATTLE_MUSIC_2, MusicScores::Dreadnought()); }, true,
        MUSIC_VOLUME);
    add(B::CLICK, [] { return EffectSounds::Click(B::CLICK); }, false, 0.7f, true);
    add(B::SWITCH_VIEW, [] { return EffectSounds::SwitchView(B::SWITCH_VIEW); }, false, 0.5f, true);
    for (int i = 0; i < B::LARGE_EXPLOSIONS; ++i)
        add(B::LARGE_EXPLOSION[i], [i] { return EffectSounds::LargeExplosion(B::LARGE_EXPLOSION[i], i); }, false,
            0.8f);
    for (int i = 0; i < B::SMALL_EXPLOSIONS; ++i)
        add(B::SMALL_EXPLOSION[i], [i] { return EffectSounds::SmallExplosion(B::SMALL_EXPLOSION[i], i); }, false,
            0.6f);
    for (int i = 0; i < B::GUN_SOUNDS; ++i)
        add(B::CANON[i], [i] { return WeaponSounds::Canon(B::CANON[i], i); }, true, GUN_VOLUME);
    add(B::ELECTRIC, [] { return WeaponSounds::Electric(B::ELECTRIC); }, false, 0.5f);
    add(B::LAZER_TARGET, [] { return WeaponSounds::LazerTarget(B::LAZER_TARGET); }, false, 0.45f);
    add(B::LAZER_HIT, [] { return WeaponSounds::LazerHit(B::LAZER_HIT); }, false, 0.4f);
    add(B::LAZER, [] { return WeaponSounds::Lazer(B::LAZER); }, false, 0.5f);
    add(B::LAZER_LINE, [] { return WeaponSounds::LazerLine(B::LAZER_LINE); }, false, 0.5f);
    add(B::LAZER_NLINE, [] { return WeaponSounds::LazerNLine(B::LAZER_NLINE); }, true, HUM_VOLUME);
    add(B::PLAYER_HIT, [] { return EffectSounds::PlayerHit(B::PLAYER_HIT); }, false, 0.55f);
    add(B::GET_ITEM, [] { return EffectSounds::GetItem(B::GET_ITEM); }, false, 0.6f);
    add(B::HOMMING_EXPLOSION, [] { return EffectSounds::HommingExplosion(B::HOMMING_EXPLOSION); }, false, 0.5f);
    add(B::HOMMING_FLY, [] { return EffectSounds::HommingFly(B::HOMMING_FLY); }, false, 0.35f);
    add(B::PLAYER_EXPLOSION, [] { return EffectSounds::PlayerExplosion(B::PLAYER_EXPLOSION); }, false, 0.9f);
    return r;
}

// The bank for the run. The start screen's clips are made on the first call;
// the rest on a worker thread, collected (waiting for it if need be) the
// first time they are asked for.
class Bank {
public:
    static Bank& Get() {
        if (!Instance()) Instance() = std::make_unique<Bank>();
        return *Instance();
    }
    static void Reset() { Instance().reset(); }
    const std::vector<SoundBank::Entry>& Started() {
        Begin();
        return entries;
    }
    const std::vector<SoundBank::Entry>& All() {
        Begin();
        Collect();
        return entries;
    }
    bool Collected() const { return collected; }
    ~Bank() {
        // A run that ends early does not wait for sounds it will never play:
        // the worker stops after the clip it is making.
        stop->store(true);
        if (rest.valid()) rest.wait();
    }

private:
    void Begin() {
        if (begun) return;
        begun = true;
        std::vector<Recipe> recipes = Recipes();
        std::vector<Recipe> later;
        for (Recipe& recipe : recipes) {
            entries.push_back({recipe.path, nullptr, recipe.loop, recipe.volume});
            if (recipe.atStart) {
                entries.back().clip = CachedClip(recipe.path, recipe.make);
            } else {
                later.push_back(std::move(recipe));
            }
        }
        // The synthesiser draws from its own seeded streams, never the game's,
        // so making sounds on another thread changes nothing of a battle.
        rest = std::async(std::launch::async, [later = std::move(later), stop = stop] {
            std::vector<std::pair<std::string, std::shared_ptr<qv::AudioClip>>> made;
            for (const Recipe& recipe : later) {
                if (stop->load()) break;
                made.emplace_back(recipe.path, CachedClip(recipe.path, recipe.make));
            }
            return made;
        });
    }
    void Collect() {
        if (collected) return;
        collected = true;
        for (auto& [path, clip] : rest.get()) {
            for (SoundBank::Entry& entry : entries) {
                if (entry.path == path) entry.clip = std::move(clip);
            }
        }
    }

    static std::unique_ptr<Bank>& Instance() {
        static std::unique_ptr<Bank> bank;
        return bank;
    }

    bool begun = false, collected = false;
    std::shared_ptr<std::atomic<bool>> stop = std::make_shared<std::atomic<bool>>(false);
    std::vector<SoundBank::Entry> entries;
    std::future<std::vector<std::pair<std::string, std::shared_ptr<qv::AudioClip>>>> rest;
};

// Puts the later clips into the sources that were made without them, and
// registers them, when they are first needed: a scene beyond the menus.
class PendingSounds : public qv::Component {
public:
    std::vector<std::pair<qv::Ref<qv::AudioSource>, std::string>> waiting;

    void Awake() override {
        qv::Ref<PendingSounds> self = this;
        token = world().Scenes().sceneLoaded.Subscribe([self](int) {
            if (PendingSounds* p = self.Get()) p->OnSceneLoaded();
        });
    }
    void OnDestroy() override { world().Scenes().sceneLoaded.Unsubscribe(token); }

private:
    void OnSceneLoaded() {
        const std::string scene = world().Scenes().ActiveSceneName();
        if (scene == GameConfig::SceneName::BOOT || scene == GameConfig::SceneName::MAINMENU) return;
        SoundBank::RegisterAll();
        for (auto& [source, path] : waiting) {
            const SoundBank::Entry* entry = SoundBank::Find(path);
            if (qv::AudioSource* s = source.Get(); s != nullptr && entry != nullptr) s->SetClip(entry->clip);
        }
        waiting.clear();
    }
    decltype(qv::SceneManager::sceneLoaded)::Token token{};
};

SoundManager::Source Source(SoundManager& manager, PendingSounds& pending, const std::string& field,
                            const char* path) {
    for (const SoundBank::Entry& entry : Bank::Get().Started()) {
        if (entry.path != path) continue;
        qv::AudioSource* source = manager.AddSource(field, entry.clip, entry.loop, entry.volume);
        if (entry.clip == nullptr && source != nullptr) pending.waiting.emplace_back(source, path);
        return source;
    }
    qv::Log::Error(std::string("[SoundBank] No clip ") + path + " for " + field);
    return {};
}

// The sources of an array, each on a child named after the field and its index.
void SourceArray(SoundManager& manager, PendingSounds& pending, std::vector<SoundManager::Source>& field,
                 const char* name, const auto& paths) {
    field.clear();
    for (std::size_t i = 0; i < paths.size(); ++i)
        field.push_back(Source(manager, pending, name + std::to_string(i), paths[i]));
}
}  // namespace

const std::vector<SoundBank::Entry>& SoundBank::Entries() {
    return Bank::Get().All();
}

const SoundBank::Entry* SoundBank::Find(const std::string& path) {
    for (const Entry& entry : Entries()) {
        if (entry.path == path) return &entry;
    }
    return nullptr;
}

void SoundBank::Reset() {
    Bank::Reset();
}

void SoundBank::RegisterAll() {
    // Before the rest is collected only the start screen's clips are there to register.
    for (const Entry& entry : Bank::Get().Collected() ? Bank::Get().All() : Bank::Get().Started()) {
        if (entry.clip != nullptr) qv::RegisterAudioClip(entry.path, entry.clip);
    }
}

void SoundBank::Equip(SoundManager& m) {
    PendingSounds& p = *m.gameObject().AddComponent<PendingSounds>();
    m.menuBGM = Source(m, p, "menuBGM", MENU_MUSIC);
    m.ingameBGM = Source(m, p, "ingameBGM", BATTLE_MUSIC);
    m.ingameBGM_1 = Source(m, p, "ingameBGM_1", BATTLE_MUSIC_2);
    m.btnClick = Source(m, p, "btnClick", CLICK);
    m.swicthView = Source(m, p, "swicthView", SWITCH_VIEW);
    SourceArray(m, p, m.largeExpolosions, "largeExpolosions", LARGE_EXPLOSION);
    SourceArray(m, p, m.smallExpolosions, "smallExpolosions", SMALL_EXPLOSION);
    SourceArray(m, p, m.playerCanons, "playerCanons", CANON);
    m.playerElectric = Source(m, p, "playerElectric", ELECTRIC);
    m.playerLazerTarger = Source(m, p, "playerLazerTarger", LAZER_TARGET);
    m.playerLazerHit = Source(m, p, "playerLazerHit", LAZER_HIT);
    m.playerLazer = Source(m, p, "playerLazer", LAZER);
    m.playerLazerLine = Source(m, p, "playerLazerLine", LAZER_LINE);
    m.playerLazerNLine = Source(m, p, "playerLazerNLine", LAZER_NLINE);
    m.playerHit = Source(m, p, "playerHit", PLAYER_HIT);
    m.playeraGetItem = Source(m, p, "playeraGetItem", GET_ITEM);
    m.hommingExplosion = Source(m, p, "hommingExplosion", HOMMING_EXPLOSION);
    m.hommingFly = Source(m, p, "hommingFly", HOMMING_FLY);
    m.playerExplosion = Source(m, p, "playerExplosion", PLAYER_EXPLOSION);
}

}  // namespace quelvar::content
