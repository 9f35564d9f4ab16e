/*
 * Shows a promoted app on an icon while keeping icons from picking the same one. OnEnable blanks
 * the icon and schedules Choose, which either claims its index in the shared list and calls Show,
 * or draws another index and tries again later. The ticket taken at enable travels with each
 * delayed call, so a later enable or disable voids it. Store links are checked as package names
 * before they are opened.
 */
#include "game/decor/CPIcon.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Engine.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/math/Random.h"
#include "engine/services/Platform.h"
#include "engine/ui/Sprite.h"

namespace sc {
namespace {

constexpr float kFirstWaitMin = 0.1f, kFirstWaitMax = 0.5f;  // seconds
constexpr double kRetryWait = 0.5;                           // seconds between draws
constexpr size_t kMaxPackageLength = 255;

// The claims outlive scenes but not the engine: a fresh engine starts with none.
class UsedApps final : public EngineSystem {
 public:
  static UsedApps& Get() {
    static UsedApps* used = [] {
      auto* u = new UsedApps();  // lives as long as the engine's system list
      Engine::AddSystem(u);
      return u;
    }();
    return *used;
  }
  // The object itself stays registered; only the claims are dropped.
  void OnEngineReset() override { indices.clear(); }

  std::vector<int> indices;
};

// The cast matters because isalpha and isalnum are undefined for negative char values, which
// non-ASCII bytes can be.
bool IsNameStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; }
bool IsNamePart(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_'; }

}  // namespace

const std::vector<int>& CPIcon::used() { return UsedApps::Get().indices; }

bool CPIcon::IsPackageName(std::string_view link) {
  if (link.empty() || link.size() > kMaxPackageLength) return false;
  int names = 0;
  size_t at = 0;
  // Running while at equals the size lets a trailing dot yield an empty name, which is refused.
  // For "a.b", at goes 0, 2, 4 and two names are counted.
  while (at <= link.size()) {
    const size_t dot = std::min(link.find('.', at), link.size());
    const std::string_view name = link.substr(at, dot - at);
    if (name.empty() || !IsNameStart(name.front())) return false;
    if (!std::all_of(name.begin(), name.end(), IsNamePart)) return false;
    ++names;
    at = dot + 1;
  }
  return names >= 2;
}

bool CPIcon::OpenStorePage(std::string_view link) {
  if (!IsPackageName(link)) {
    Log::Warning("CPIcon: refused to open the store page of \"" + detail::PrintableURL(link) +
                 "\" (not a package identifier)");
    return false;
  }
  return Platform::OpenURL(std::string(kStoreDetails) + std::string(link));
}

void CPIcon::OnEnable() {
  Behaviour::OnEnable();
  const int ticket = ++ticket_;
  showing_ = false;
  if (img) img->gameObject()->SetActive(false);
  if (btn) btn->onClick.RemoveAllListeners();
  // With no apps the icon stays blank, and chosen_ stays false so that a later enable can still
  // make the random first choice.
  if (apps.empty()) return;
  if (!chosen_ && randomFirst) index_ = Random::Range(0, static_cast<int>(apps.size()));
  chosen_ = true;
  // Whole milliseconds, the fraction dropped.
  const int ms = static_cast<int>(Random::Range(kFirstWaitMin, kFirstWaitMax) * 1000.f);
  Ref<CPIcon> self(this);
  MainThread::After(ms / 1000.0, [self, ticket] {
    if (self) self->Choose(ticket);
  });
}

void CPIcon::OnDisable() {
  Behaviour::OnDisable();
  // Voids a Choose still waiting, which would otherwise carry a matching ticket if the icon were
  // enabled again.
  ++ticket_;
  UsedApps::Get().indices.clear();
}

void CPIcon::Choose(int ticket) {
  if (ticket != ticket_ || !isActiveAndEnabled() || apps.empty()) return;
  // The list may have shrunk since the last choice.
  if (index_ < 0 || index_ >= static_cast<int>(apps.size())) index_ = 0;
  std::vector<int>& claimed = UsedApps::Get().indices;
  if (std::find(claimed.begin(), claimed.end(), index_) != claimed.end()) {
    // The new draw is tested only at the next try, since another icon may claim it in the
    // meantime. While every app is claimed the icon stays blank and keeps trying.
    index_ = Random::Range(0, static_cast<int>(apps.size()));
    Ref<CPIcon> self(this);
    MainThread::After(kRetryWait, [self, ticket] {
      if (self) self->Choose(ticket);
    });
    return;
  }
  claimed.push_back(index_);
  Show();
}

void CPIcon::Show() {
  const App& app = apps[static_cast<size_t>(index_)];
  if (img) {
    img->color(app.sprite.background);
    img->gameObject()->SetActive(true);
  }
  if (emblem) {
    emblem->gameObject()->SetActive(!app.sprite.emblem.empty());
    emblem->sprite(Sprite::Shape(app.sprite.emblem));
    emblem->color(app.sprite.emblemColor);
  }
  if (letter) letter->text(app.sprite.letter);
  if (caption) caption->text(app.Name);
  if (btn) {
    // Show runs again after each enable, so old listeners are removed to keep one click from
    // opening several pages. The new one holds its own copy of the link and does not depend on
    // `apps` staying unchanged.
    btn->onClick.RemoveAllListeners();
    btn->onClick.AddListener([link = app.Link] { OpenStorePage(link); });
  }
  showing_ = true;
}

}  // namespace sc
