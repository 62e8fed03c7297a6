// Level choice, persisted progress and the end of a level.
#include "game/core/GameManager.h"

#include "engine/core/Reflect.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/platform/AnalyticsClient.h"
#include "engine/platform/Haptics.h"
#include "game/core/Level.h"
#include "game/core/ReadAhead.h"
#include "game/ui/UIManager.h"

#include <limits>
#include <optional>
#include <string>

namespace tether::game {

namespace {
constexpr const char* kLevelKey = "Level";
constexpr const char* kCoinsKey = "Coins";
constexpr const char* kHapticKey = "HapticEnabled";

// Stored values may have been edited by hand; sums saturate rather than overflow.
int SaturatingAdd(int a, int b) {
    long long sum = static_cast<long long>(a) + b;
    if (sum > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (sum < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(sum);
}
}  // namespace

TETHER_COMPONENT(GameManager, Component) {
    TETHER_FIELD(_listTutorials);
    TETHER_FIELD(_listLevels);
    TETHER_FIELD_RANGE(_coinsAddByLvl, 0, 100000);
    TETHER_FIELD(_levelErrorScreen);
    TETHER_OP(Init);
    TETHER_OP(ResetProgress);
    TETHER_OP(SkipLevel);
    TETHER_OP(OnLevelStarted);
    TETHER_OP(OnLevelFinished);
    TETHER_OP(PlayHaptic);
}

void GameManager::Awake() {
    SetInstance();
}

void GameManager::Start() {
    Init();
}

Prefs* GameManager::prefs() const {
    return engine().GetService<Prefs>();
}

// Persisted values are read on every query and written on every assignment: no cache.
int GameManager::LevelNum() const {
    Prefs* p = prefs();
    int n = p ? p->GetInt(kLevelKey, 0) : 0;
    // A negative number can only come from a damaged or hand-edited store; it would index
    // before the first template, so it reads as the first level.
    return n < 0 ? 0 : n;
}

void GameManager::SetLevelNum(int value) {
    if (Prefs* p = prefs()) p->SetInt(kLevelKey, value);
    LevelChanged.Raise();
}

int GameManager::Coins() const {
    Prefs* p = prefs();
    return p ? p->GetInt(kCoinsKey, 0) : 0;
}

void GameManager::SetCoins(int value) {
    if (Prefs* p = prefs()) p->SetInt(kCoinsKey, value);
}

bool GameManager::HapticEnabled() const {
    Prefs* p = prefs();
    return (p ? p->GetInt(kHapticKey, 1) : 1) == 1;
}

void GameManager::SetHapticEnabled(bool value) {
    if (Prefs* p = prefs()) p->SetInt(kHapticKey, value ? 1 : 0);
}

Level* GameManager::CurrentLevel() const {
    return _curLevel.Get();
}

void GameManager::RemoveLevel() {
    if (GameObject* old = _curLevelObject.Get()) {
        old->SetActive(false);
        scene().Destroy(*old);
    }
    _curLevel.Reset();
    _curLevelObject.Reset();
    _levelError.clear();
    if (UILevelError* screen = _levelErrorScreen.Get()) screen->Hide();
    _curLevelFile.clear();
    _levelFinished = false;
}

void GameManager::Init() {
    RemoveLevel();

    const int n = LevelNum();
    const int t = static_cast<int>(_listTutorials.size());
    const int m = static_cast<int>(_listLevels.size());
    if (n < t) {
        CreateLevel(_listTutorials[n]);
        _curLevelType = LevelType::Tutorial;
        _curDisplayLevel = n;
    } else if (m > 0) {
        CreateLevel(_listLevels[(n - t) % m]);
        _curLevelType = LevelType::Main;
        _curDisplayLevel = n - t;
    }

    if (UIManager* ui = UIManager::Instance()) ui->ChangeState(UIState::Start);
    // Over the start screen, so a level that is not there cannot be started.
    if (!_levelError.empty())
        if (UILevelError* screen = _levelErrorScreen.Get()) screen->ShowError(_levelError);
}

void GameManager::CreateLevel(const TemplateRef& level) {
    // Kept also when the file cannot be built, so a reload can try the fixed file again.
    _curLevelFile = level.path;
    SceneLoader* loader = engine().loader();
    GameObject* root =
        loader ? loader->Instantiate(level.path, Vec3(0.0f), Quat(1, 0, 0, 0), nullptr) : nullptr;
    if (!root) {
        // The loader has logged each error; the screen shows the first few.
        std::string why = loader ? loader->LastError() : std::string();
        std::string shown;
        int lines = 0;
        for (std::size_t at = 0; at < why.size() && lines < 3; ++lines) {
            std::size_t nl = why.find('\n', at);
            shown += why.substr(at, nl == std::string::npos ? nl : nl - at + 1);
            at = nl == std::string::npos ? why.size() : nl + 1;
        }
        while (!shown.empty() && shown.back() == '\n') shown.pop_back();
        if (shown.empty()) shown = level.path + ":1:1: the level cannot be created";
        _levelError = shown;
        ++_refusedLevels;
        Log::Error("GameManager: level ", level.path,
                   " cannot be built; showing the error screen (retry, or go on to the next "
                   "level)");
        return;
    }
    _curLevelObject = Ref<GameObject>(root);
    _curLevel = Ref<Level>(root->GetComponent<Level>());
    if (!_curLevel) Log::Error("GameManager: level ", level.path, " has no Level at its root");
    // What the level makes in play (its enemies' shots, markers) is read while its start
    // screen is up, so the first shot parses nothing. After the loading screen it is all
    // read already, and each step costs a lookup.
    StopRoutine(_readAhead);
    _readAhead = StartRoutine(ReadAheadFrom(engine(), level.path));
}

void GameManager::SkipLevel() {
    SetLevelNum(SaturatingAdd(LevelNum(), 1));
    Init();
}

bool GameManager::ReloadLevel() {
    if (_curLevelFile.empty()) return false;
    TemplateRef level{_curLevelFile};
    RemoveLevel();
    CreateLevel(level);
    if (!_levelError.empty())
        if (UILevelError* screen = _levelErrorScreen.Get()) screen->ShowError(_levelError);
    UIManager* ui = UIManager::Instance();
    StopRoutine(_replayPhase);
    if (ui && ui->CurrentState() == UIState::ActionPhase)
        _replayPhase = StartRoutine(Co_StartActionPhaseAgain());
    return _curLevel.Get() != nullptr;
}

Routine GameManager::Co_StartActionPhaseAgain() {
    // The new level's parts subscribe before their first frame; after it, they hear the start.
    co_await WaitFrame{};
    UIManager* ui = UIManager::Instance();
    if (ui && ui->CurrentState() == UIState::ActionPhase) OnLevelStarted();
}

void GameManager::ResetProgress() {
    SetLevelNum(0);
    Init();
}

void GameManager::OnLevelStarted() {
    OnStartActionPhase.Raise();
}

void GameManager::OnLevelFinished(bool success) {
    // One end per level: a death after a wired win, or a second tap on a test button, would
    // otherwise pay twice, skip a level or report a failure right after the success.
    if (_levelFinished) return;
    _levelFinished = true;
    if (success) {
        {
            // The level and the coins of a win reach the file in one save, or neither does.
            std::optional<Prefs::Batch> save;
            if (Prefs* p = prefs()) save.emplace(*p);
            SetLevelNum(SaturatingAdd(LevelNum(), 1));
            SetCoins(SaturatingAdd(Coins(), _coinsAddByLvl));
        }
        if (UIManager* ui = UIManager::Instance()) ui->ChangeState(UIState::Finish);
    } else {
        if (UIManager* ui = UIManager::Instance()) ui->ChangeState(UIState::Lose);
    }
    // Read after the advance: a won level reports the next level's 1-based number.
    std::string progression = "level_" + std::to_string(static_cast<long long>(LevelNum()) + 1);
    if (auto* analytics = engine().GetService<AnalyticsClient>())
        analytics->SendProgression(success ? ProgressionStatus::Complete : ProgressionStatus::Fail,
                                   progression);
}

void GameManager::PlayHaptic(HapticKind kind) {
    if (!HapticEnabled()) return;
    auto pattern = ToHapticPattern(kind);
    Haptics* haptics = engine().GetService<Haptics>();
    if (pattern && haptics) haptics->Play(*pattern);
}

}  // namespace tether::game
