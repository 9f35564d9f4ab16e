/*
 * Holds the decisions the adapters consult before calling their SDK: whether a load or show may go
 * ahead, and which network's banner wins. A refused show asks every network to load that format
 * through the Ads facade, except when a banner is refused on rank. The active banner is one record
 * shared by all networks, and ShowBanner and Ads::HideBanner call each other to hand it over.
 */
#include "game/ads/AdsNetwork.h"

#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "game/ads/Ads.h"
#include "game/core/MainThreadQueue.h"

namespace sc {

namespace {
AdsNetwork::ID g_activeBanner = AdsNetwork::ID::NONE;

// Position of `id` in `order`, -1 when absent.
int PositionOf(const std::vector<std::shared_ptr<AdsNetwork>>& order, AdsNetwork::ID id) {
  // Entries are dereferenced unchecked, which holds because GetMediation leaves out null ones.
  for (size_t i = 0; i < order.size(); ++i)
    if (order[i]->NetworkID == id) return static_cast<int>(i);
  return -1;
}
}  // namespace

namespace detail {
bool IsMainThreadForAds() { return MainThread::IsMainThread(); }
void QueueAdsJob(std::function<void()> job) { MainThreadQueue::AddJob(std::move(job)); }
}  // namespace detail

const char* ToString(AdsNetwork::ID id) {
  const char* name = detail::EnumToName(id);
  // Never null, so WriteLog can build a std::string from the result even for a value outside the
  // enum's names.
  return name ? name : "UNKNOWN";
}

AdsNetwork::ID AdsNetwork::ActiveBanner() { return g_activeBanner; }
void AdsNetwork::ActiveBanner(ID value) { g_activeBanner = value; }

AdsNetwork::AdsNetwork(const AdsNetwork& old)
    : std::enable_shared_from_this<AdsNetwork>(),
      NetworkID(old.NetworkID),
      AppID(old.AppID),
      BannerID(old.BannerID),
      InterstitialID(old.InterstitialID),
      RewardedID(old.RewardedID),
      AppOpenID(old.AppOpenID) {}

void AdsNetwork::Reflect(Reflector<AdsNetwork>& r) {
  r.Field("NetworkID", &AdsNetwork::NetworkID)
      .Required()
      .Field("AppID", &AdsNetwork::AppID)
      .Field("BannerID", &AdsNetwork::BannerID)
      .Field("InterstitialID", &AdsNetwork::InterstitialID)
      .Field("RewardedID", &AdsNetwork::RewardedID)
      .Field("AppOpenID", &AdsNetwork::AppOpenID);
}

void AdsNetwork::WriteLog(std::string_view operation) const {
  Log::Info(std::string(ToString(NetworkID)) + " : " + std::string(operation));
}

bool AdsNetwork::MayLoad(const std::string& id, bool ready) const {
  // The order matters: an empty identifier stops before Ads::Check, so a format the network does
  // not offer writes no offline log line. An advert that is already ready is not loaded again.
  return !id.empty() && Ads::Check() && isInitialized() && !ready;
}

bool AdsNetwork::MayShow(const std::string& id, bool ready) const {
  return !id.empty() && Ads::Check() && isInitialized() && ready;
}

void AdsNetwork::Initialize() { WriteLog("Initialize"); }

void AdsNetwork::OnInitializationComplete() {
  WriteLog("OnInitializationComplete");
  // Held weakly, so queued preloads neither keep the network alive nor run after it is gone.
  std::weak_ptr<AdsNetwork> self = weak_from_this();
  auto load = [self](bool (AdsNetwork::*op)()) {
    return [self, op] {
      // The member pointers name virtual methods, so the adapter's override runs, not the base
      // rule alone.
      if (auto s = self.lock()) ((*s).*op)();
    };
  };
  MainThreadQueue::AddJob(load(&AdsNetwork::LoadBanner), load(&AdsNetwork::LoadInterstitial),
                          load(&AdsNetwork::LoadRewarded), load(&AdsNetwork::LoadAppOpen));
}

// Keeps a plain configured entry from loading or showing anything, since MayLoad and MayShow both
// require true.
bool AdsNetwork::isInitialized() const { return false; }

bool AdsNetwork::LoadBanner() {
  WriteLog("LoadBanner");
  return MayLoad(BannerID, HasBanner());
}

bool AdsNetwork::ShowBanner() {
  WriteLog("ShowBanner");
  if (!MayShow(BannerID, HasBanner())) {
    Ads::LoadBanner();
    return false;
  }
  const ID active = ActiveBanner();
  // No ranking is needed when no other network is recorded as active. The second test also ends
  // the nested call that Ads::HideBanner makes below.
  if (active == ID::NONE || active == NetworkID) return true;
  std::vector<std::shared_ptr<AdsNetwork>> order;
  if (Ads* ads = Ads::Inst()) order = ads->config.GetMediation(AdFormat::BANNER, {});
  const int a = PositionOf(order, active);
  const int s = PositionOf(order, NetworkID);
  // A lower position ranks higher. With the order GOOGLEADS, VIDEOADS and VIDEOADS active,
  // GOOGLEADS compares 1 < 0 and takes over; the other way round 0 < 1 refuses.
  if (a < s) return false;  // the banner on screen ranks higher
  Ads::HideBanner(NetworkID);
  // Ads::HideBanner has normally recorded this already, but it returns early when the asset cannot
  // be loaded.
  ActiveBanner(NetworkID);
  return true;
}

bool AdsNetwork::LoadInterstitial() {
  WriteLog("LoadInterstitial");
  return MayLoad(InterstitialID, HasInterstitial());
}

bool AdsNetwork::ShowInterstitial() {
  WriteLog("ShowInterstitial");
  // True only permits the show; the adapter's override then makes the SDK call.
  if (MayShow(InterstitialID, HasInterstitial())) return true;
  Ads::LoadInterstitial();
  return false;
}

bool AdsNetwork::LoadRewarded() {
  WriteLog("LoadRewarded");
  return MayLoad(RewardedID, HasRewarded());
}

bool AdsNetwork::ShowRewarded() {
  WriteLog("ShowRewarded");
  if (MayShow(RewardedID, HasRewarded())) return true;
  Ads::LoadRewarded();
  return false;
}

bool AdsNetwork::LoadAppOpen() {
  WriteLog("LoadAppOpen");
  return MayLoad(AppOpenID, HasAppOpen());
}

bool AdsNetwork::ShowAppOpen() {
  WriteLog("ShowAppOpen");
  if (MayShow(AppOpenID, HasAppOpen())) return true;
  Ads::LoadAppOpen();
  return false;
}

bool AdsNetwork::HasBanner() const { return false; }
bool AdsNetwork::HasInterstitial() const { return false; }
bool AdsNetwork::HasAppOpen() const { return false; }
bool AdsNetwork::HasRewarded() const { return false; }

void AdsNetwork::HideBanner() {
  // Clears the record whichever network it named, so a caller that wants another one active must
  // set it afterwards.
  ActiveBanner(ID::NONE);
  WriteLog("HideBanner");
}

}  // namespace sc
