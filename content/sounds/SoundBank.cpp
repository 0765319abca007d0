#include "content/sounds/SoundBank.h"

#include <algorithm>
#include <atomic>
#include <functional>
#include <future>
#include <mutex>

#include "content/sounds/ClipCache.h"
#include "content/sounds/EffectSounds.h"
#include "content/sounds/MusicScores.h"
#include "content/sounds/WeaponSounds.h"
#include "engine/audio/AudioSource.h"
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

// Makes a clip; `stop` turns true when the run ends (a long recipe may give up: null).
using Make = std::function<std::shared_ptr<qv::AudioClip>(const std::atomic<bool>& stop)>;

// A music loop, rendered until the run ends.
Make Music(const char* path, qv::procedural::Sequence (*score)()) {
    return [path, score](const std::atomic<bool>& stop) {
        qv::procedural::Sequence sequence = score();
        sequence.stop = &stop;
        return MusicScores::Render(path, sequence);
    };
}

struct Recipe {
    std::string path;
    Make make;
    bool loop = false;
    float volume = 1.0f;
    // When it is made: before the first frame (the start screen's effects,
    // cheap), first on the worker (the menu music: long to make, and it may
    // start a few frames late), or after those on the worker.
    enum class When { BeforeFirstFrame, FirstOnWorker, Later } when = When::Later;
};

std::vector<Recipe> Recipes() {
    std::vector<Recipe> r;
    using When = Recipe::When;
    // Effects are short: made whole once begun.
    auto add = [&r](const char* path, std::function<std::shared_ptr<qv::AudioClip>()> make, bool loop, float volume,
                    When when = When::Later) {
        r.push_back({path, [make](const std::atomic<bool>&) { return make(); }, loop, volume, when});
    };
    auto music = [&r](const char* path, qv::procedural::Sequence (*score)(), When when = When::Later) {
        r.push_back({path, Music(path, score), true, MUSIC_VOLUME, when});
    };
    using B = SoundBank;
    music(B::MENU_MUSIC, MusicScores::Hangar, When::FirstOnWorker);
    music(B::BATTLE_MUSIC, MusicScores::Interceptor);
    music(B::BATTLE_MUSIC_2, MusicScores::Dreadnought);
    add(B::CLICK, [] { return EffectSounds::Click(B::CLICK); }, false, 0.7f, When::BeforeFirstFrame);
    add(B::SWITCH_VIEW, [] { return EffectSounds::SwitchView(B::SWITCH_VIEW); }, false, 0.5f, When::BeforeFirstFrame);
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

// The bank for the run. The start screen's effects are made on the first
// call; everything else on a worker thread, which hands each clip over as it
// is done (TakeReady, never waiting) and is waited for only when the whole
// bank is asked for (All).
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
        if (!collected) {
            collected = true;
            rest.wait();
            TakeReady();
        }
        return entries;
    }
    bool Collected() const { return collected; }
    // Moves the clips the worker has finished into their entries, never waiting.
    void TakeReady() {
        std::vector<std::pair<std::string, std::shared_ptr<qv::AudioClip>>> arrived;
        {
            std::lock_guard lock(shared->mutex);
            arrived.swap(shared->ready);
        }
        for (auto& [path, clip] : arrived) {
            for (SoundBank::Entry& entry : entries) {
                if (entry.path == path) entry.clip = std::move(clip);
            }
        }
    }
    const std::vector<std::string>& Early() const { return early; }
    SoundBank::Progress WorkerProgress() {
        Begin();
        return {shared->made.load(), workerTotal};
    }
    bool MadeOnWorkerFirst(const std::string& path) const {
        return std::find(early.begin(), early.end(), path) != early.end();
    }
    ~Bank() {
        // A run that ends early does not wait for sounds it will never play:
        // the worker stops after the clip it is making.
        shared->stop.store(true);
        if (rest.valid()) rest.wait();
    }

private:
    // What the worker and the main thread share.
    struct Shared {
        std::atomic<bool> stop{false};
        std::atomic<int> made{0};  // clips the worker has finished
        std::mutex mutex;
        std::vector<std::pair<std::string, std::shared_ptr<qv::AudioClip>>> ready;
    };

    void Begin() {
        if (begun) return;
        begun = true;
        std::vector<Recipe> first, later;
        for (Recipe& recipe : Recipes()) {
            entries.push_back({recipe.path, nullptr, recipe.loop, recipe.volume});
            switch (recipe.when) {
                case Recipe::When::BeforeFirstFrame:
                    entries.back().clip = CachedClip(recipe.path, [&] { return recipe.make(shared->stop); });
                    break;
                case Recipe::When::FirstOnWorker:
                    early.push_back(recipe.path);
                    first.push_back(std::move(recipe));
                    break;
                case Recipe::When::Later:
                    later.push_back(std::move(recipe));
                    break;
            }
        }
        first.insert(first.end(), std::make_move_iterator(later.begin()), std::make_move_iterator(later.end()));
        workerTotal = static_cast<int>(first.size());
        // The synthesiser draws from its own seeded streams, never the game's,
        // so making sounds on another thread changes nothing of a battle.
        rest = std::async(std::launch::async, [recipes = std::move(first), shared = shared] {
            for (const Recipe& recipe : recipes) {
                if (shared->stop.load()) return;
                std::shared_ptr<qv::AudioClip> clip = CachedClip(recipe.path, [&] { return recipe.make(shared->stop); });
                if (shared->stop.load()) return;  // the run is ending (the clip may be cut short)
                std::lock_guard lock(shared->mutex);
                // A recipe that made nothing leaves its stand-in; it still counts as done.
                if (clip != nullptr) shared->ready.emplace_back(recipe.path, std::move(clip));
                shared->made.fetch_add(1);
            }
        });
    }

    static std::unique_ptr<Bank>& Instance() {
        static std::unique_ptr<Bank> bank;
        return bank;
    }

    bool begun = false, collected = false;
    int workerTotal = 0;
    std::shared_ptr<Shared> shared = std::make_shared<Shared>();
    std::vector<SoundBank::Entry> entries;
    std::vector<std::string> early;  // made first on the worker, delivered as soon as they arrive
    std::future<void> rest;
};

// A second of silence: what a source holds while its clip is still being
// made, so the manager can start it (and ask whether it plays) as if the
// clip were there. A looping source loops it.
std::shared_ptr<const qv::AudioClip> Silence() {
    static const std::shared_ptr<const qv::AudioClip> silence = [] {
        auto clip = std::make_shared<qv::AudioClip>();
        clip->name = "Silence";
        clip->sampleRate = 44100;
        clip->channels = 1;
        clip->samples.assign(44100, 0.0f);
        return clip;
    }();
    return silence;
}

// Puts the worker's clips into the sources that hold the stand-in. The menu
// music goes in the first frame that finds it made; the rest, and the music
// if it is not there yet, when a scene beyond the menus loads, so the
// battle's sounds arrive at a fixed point of a seeded run. A source that was
// playing its stand-in starts the clip at volume 0 and is raised to its
// volume a frame later, so the mixer's ramp fades it in without a click.
class PendingSounds : public qv::Component {
public:
    struct Waiting {
        qv::Ref<qv::AudioSource> source;
        std::string path;
    };
    std::vector<Waiting> waiting;

    void Awake() override {
        qv::Ref<PendingSounds> self = this;
        token = world().Scenes().sceneLoaded.Subscribe([self](int) {
            if (PendingSounds* p = self.Get()) p->OnSceneLoaded();
        });
    }
    void OnDestroy() override { world().Scenes().sceneLoaded.Unsubscribe(token); }

    void Update() override {
        for (auto& [source, volume] : fading) {
            if (qv::AudioSource* s = source.Get()) s->SetVolume(volume);
        }
        fading.clear();
        Bank& bank = Bank::Get();
        if (std::none_of(waiting.begin(), waiting.end(), [&](const Waiting& w) { return bank.MadeOnWorkerFirst(w.path); }))
            return;
        bank.TakeReady();
        for (const std::string& path : bank.Early()) Deliver(path);
    }

private:
    void OnSceneLoaded() {
        const std::string scene = world().Scenes().ActiveSceneName();
        if (scene == GameConfig::SceneName::BOOT || scene == GameConfig::SceneName::MAINMENU) return;
        for (const SoundBank::Entry& entry : SoundBank::Entries()) Deliver(entry.path);
        SoundBank::RegisterAll();
    }
    void Deliver(const std::string& path) {
        const SoundBank::Entry* entry = nullptr;
        for (const SoundBank::Entry& e : Bank::Get().Started()) {
            if (e.path == path && e.clip != nullptr) entry = &e;
        }
        if (entry == nullptr) return;
        qv::RegisterAudioClip(entry->path, entry->clip);
        for (auto it = waiting.begin(); it != waiting.end();) {
            if (it->path != path) {
                ++it;
                continue;
            }
            if (qv::AudioSource* s = it->source.Get()) {
                const bool wasPlaying = s->IsPlaying();
                s->SetClip(entry->clip);
                if (wasPlaying) {
                    const float volume = s->Volume();
                    s->SetVolume(0);
                    s->Play();
                    fading.emplace_back(it->source, volume);
                }
            }
            it = waiting.erase(it);
        }
    }

    std::vector<std::pair<qv::Ref<qv::AudioSource>, float>> fading;
    decltype(qv::SceneManager::sceneLoaded)::Token token{};
};

SoundManager::Source Source(SoundManager& manager, PendingSounds& pending, const std::string& field,
                            const char* path) {
    for (const SoundBank::Entry& entry : Bank::Get().Started()) {
        if (entry.path != path) continue;
        // A stand-in until the clip arrives: the manager may start a source
        // before its clip is delivered (both hear the scene load, the
        // manager first), and the delivery then starts the real clip.
        const std::shared_ptr<const qv::AudioClip> clip = entry.clip != nullptr ? entry.clip : Silence();
        qv::AudioSource* source = manager.AddSource(field, clip, entry.loop, entry.volume);
        if (entry.clip == nullptr && source != nullptr) pending.waiting.push_back({source, path});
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

SoundBank::Progress SoundBank::WorkerProgress() {
    return Bank::Get().WorkerProgress();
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
