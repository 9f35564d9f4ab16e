#pragma once
// An ad network as the facade sees it: its identifiers and the decisions every network shares
// (may a request be made now, is a load worth starting, which network's banner wins). The
// adapters GoogleAds and VideoAds add their SDK's calls on top: each of their operations runs
// the base rule first and stops with false when it says false.
//
// Entries of this type are configured in the "Ads" asset; at start-up the facade replaces each
// by its adapter. Adapters are always owned by a std::shared_ptr (their SDK notifications hold
// them weakly), and all their operations run on the main thread.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "engine/core/Reflector.h"

namespace sc {

class AdsNetwork : public std::enable_shared_from_this<AdsNetwork> {
 public:
  enum class ID : int32_t { NONE = 0, GOOGLEADS = 1, VIDEOADS = 2 };

  ID NetworkID = ID::NONE;
  // For the second network, its game identifier.
  std::string AppID;
  // Ad unit or placement identifiers; empty means the network offers no advert of that format.
  std::string BannerID;
  std::string InterstitialID;
  std::string RewardedID;
  std::string AppOpenID;

  // The network whose banner is on screen; NONE when none is.
  static ID ActiveBanner();
  static void ActiveBanner(ID value);

  AdsNetwork() = default;
  // Copies the identifiers only (how the facade turns a configured entry into its adapter).
  AdsNetwork(const AdsNetwork& old);
  AdsNetwork& operator=(const AdsNetwork&) = delete;
  virtual ~AdsNetwork() = default;

  virtual void Initialize();
  // The SDK is ready: queues the four preloads (banner, interstitial, rewarded, app-open),
  // which then run one per frame.
  virtual void OnInitializationComplete();
  virtual bool isInitialized() const;
  virtual bool LoadBanner();
  virtual bool ShowBanner();
  virtual bool LoadInterstitial();
  virtual bool ShowInterstitial();
  virtual bool LoadRewarded();
  virtual bool ShowRewarded();
  virtual bool LoadAppOpen();
  virtual bool ShowAppOpen();
  virtual bool HasBanner() const;
  virtual bool HasInterstitial() const;
  virtual bool HasAppOpen() const;
  virtual bool HasRewarded() const;
  virtual void HideBanner();

  static void Reflect(Reflector<AdsNetwork>& r);

 protected:
  // "<NetworkID> : <operation>".
  void WriteLog(std::string_view operation) const;
  // Runs `fn` with this network on the main thread: now when called there, otherwise as a job
  // on the main-thread queue (dropped if the network is gone by then).
  template <class Self, class F>
  static void OnMainThread(const std::weak_ptr<Self>& self, F fn);

 private:
  bool MayLoad(const std::string& id, bool ready) const;
  bool MayShow(const std::string& id, bool ready) const;
};

const char* ToString(AdsNetwork::ID id);

template <>
struct EnumNames<AdsNetwork::ID> {
  static constexpr std::pair<AdsNetwork::ID, const char*> values[] = {
      {AdsNetwork::ID::NONE, "NONE"},
      {AdsNetwork::ID::GOOGLEADS, "GOOGLEADS"},
      {AdsNetwork::ID::VIDEOADS, "VIDEOADS"}};
};

namespace detail {
bool IsMainThreadForAds();
void QueueAdsJob(std::function<void()> job);
}  // namespace detail

template <class Self, class F>
void AdsNetwork::OnMainThread(const std::weak_ptr<Self>& self, F fn) {
  auto job = [self, fn = std::move(fn)]() mutable {
    if (auto s = self.lock()) fn(*s);
  };
  if (detail::IsMainThreadForAds()) {
    job();
  } else {
    detail::QueueAdsJob(std::move(job));
  }
}

// Configured entries load as plain AdsNetwork records holding the identifiers; a copy of an
// entry (or an adapter) is a plain record with the same identifiers.
template <>
struct FieldTraits<std::shared_ptr<AdsNetwork>> {
  static constexpr bool kPlain = false;
  static std::string Label() { return "AdsNetwork"; }
  static void Copy(std::shared_ptr<AdsNetwork>& dst, const std::shared_ptr<AdsNetwork>& src,
                   const RefRemap&) {
    dst = src ? std::make_shared<AdsNetwork>(*src) : nullptr;
  }
  static bool Load(std::shared_ptr<AdsNetwork>& out, const detail::JsonValue& v,
                   detail::JsonLoadContext& ctx) {
    auto entry = std::make_shared<AdsNetwork>();
    if (!detail::LoadStructFields(entry.get(), detail::StructFields<AdsNetwork>(), v, ctx))
      return false;
    out = std::move(entry);
    return true;
  }
};

}  // namespace sc
